// Printing of the drawing view: one page showing the print area (a rectangle of the sheet as large
// as the printer's printable page times the print factor) scaled to fill the page, with the print
// dialog's black-and-white option, and print preview.
#include <cmath>
#include <filesystem>

#include "document/TessarayDoc.h"
#include "platform/Strings.h"
#include "platform/gdi/DC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Print.h"
#include "platform/ui/ScrollBar.h"
#include "resources/ResourceIds.h"
#include "view/TessarayView.h"
#include "view/dialogs/PrintBWDialog.h"

namespace {

double EffectiveFactor(double factor) {
    return factor > 0 ? factor : 1.0;
}

// What the printer context reports of its page.
CPrinterCaps CapsOf(CDC& dc) {
    CPrinterCaps caps;
    caps.dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    caps.dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    caps.printable = CSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    caps.printingOffset = CPoint(dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY));
    return caps;
}

}  // namespace

void MTessarayView::RegisterPrintCommands() {
    CCommandMap& map = Commands();
    auto enabled = [](CCmdUI* ui) { ui->Enable(TRUE); };
    map.OnCommand(
        ID_FILE_PRINT, [this] { OnFilePrint(FALSE); }, enabled);
    map.OnCommand(
        ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(TRUE); }, enabled);
    map.OnCommand(
        ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); }, enabled);
}

MFloatRect MTessarayView::GetPrintArea() const {
    MFloatRect r;
    r.left = m_printCentre.x - m_pageWidth * m_printFactor / 2;
    r.right = m_printCentre.x + m_pageWidth * m_printFactor / 2;
    r.top = m_printCentre.y + m_pageHeight * m_printFactor / 2;
    r.bottom = m_printCentre.y - m_pageHeight * m_printFactor / 2;
    return r;
}

void MTessarayView::FollowSheet() {
    CPrinterSettings& settings = AfxGetPrinterSettings();
    const MPaperInfo* paper = GetPaperInfo();
    if (!paper) return;
    if (!settings.orientationChosen) settings.landscape = paper->GetHorizontal() ? TRUE : FALSE;
    const MFloatSize sheet = paper->GetSize();
    settings.sheetWidth = sheet.cx;
    settings.sheetHeight = sheet.cy;
}

void MTessarayView::OnPrinterChanged() {
    const double width = m_pageWidth;
    const double height = m_pageHeight;
    UpdatePrinterPage(TRUE);
    // Another page (size or orientation) starts again where the printable area starts: a centre
    // kept from the old page would put the new one off the sheet.
    if (m_pageWidth != width || m_pageHeight != height) UpdatePrinterPage(FALSE);
}

void MTessarayView::UpdatePrinterPage(BOOL keepCentre) {
    FollowSheet();
    CPrinterCaps caps;
    SetPrinterPage(GetPrinterCaps(AfxGetPrinterSettings(), &caps) ? &caps : nullptr, keepCentre);
}

void MTessarayView::SetPrinterPage(const CPrinterCaps* caps, BOOL keepCentre) {
    // Without a page before there is no centre to keep.
    const bool hadPage = m_pageWidth > 0 && m_pageHeight > 0;
    if (caps && caps->dpiX > 0 && caps->dpiY > 0 && caps->printable.cx > 0 && caps->printable.cy > 0) {
        m_pageWidth = caps->printable.cx * 25.4 / caps->dpiX;
        m_pageHeight = caps->printable.cy * 25.4 / caps->dpiY;
        // The print area starts where the printer's printable area starts on the sheet.
        if (!keepCentre || !hadPage) {
            m_printCentre.x = caps->printingOffset.x * 25.4 / caps->dpiX + m_pageWidth / 2;
            m_printCentre.y = -caps->printingOffset.y * 25.4 / caps->dpiY - m_pageHeight / 2;
        }
    } else {
        m_printCentre = MFloatPoint(0.0, 0.0);
        m_pageWidth = m_pageHeight = 0.0;
    }
    if (m_pageWidth > 0 && m_pageHeight > 0)
        m_printArea = GetPrintArea();
    else
        m_printArea.SetNull();
}

BOOL MTessarayView::OnPreparePrinting(CPrintInfo* info) {
    // The dialog offers the sheet's orientation unless the user chose another one.
    FollowSheet();
    info->m_pPD =
        std::make_unique<MPrintBWDialog>(FALSE, PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE, nullptr);
    info->m_pPD->m_outputFolder = DrawingFolder();
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

void MTessarayView::OnBeginPrinting(CDC* dc, CPrintInfo*) {
    SetScale(dc, 1.0 / EffectiveFactor(m_printFactor));
}

void MTessarayView::OnPrint(CDC* dc, CPrintInfo*) {
    const double f = EffectiveFactor(m_printFactor);
    const double left = std::floor((m_printCentre.x - m_pageWidth * f / 2) * paperScaleX + 0.5);
    const double top = std::floor((m_printCentre.y + m_pageHeight * f / 2) * paperScaleY + 0.5);
    dc->SetViewportOrg(static_cast<int>(-left), static_cast<int>(-top));
    OnDraw(dc);
}

void MTessarayView::OnEndPrinting(CDC*, CPrintInfo*) {
    RecalcScale();
}

BOOL MTessarayView::OnFilePrint(BOOL direct) {
    CPrintInfo info;
    info.m_bDirect = direct;
    bool printed = false;
    if (OnPreparePrinting(&info) && info.m_pDC) {
        // The page of the printer and orientation chosen in the dialog, as its context has it, about
        // the same centre.
        CDC* dc = info.m_pDC.get();
        const CPrinterCaps caps = CapsOf(*dc);
        SetPrinterPage(&caps, TRUE);
        const std::string title = m_document ? m_document->GetPrintTitle() : std::string();
        if (dc->StartDoc(title) > 0) {
            OnBeginPrinting(dc, &info);
            try {
                if (dc->StartPage() > 0) {
                    OnPrepareDC(dc, &info);
                    OnPrint(dc, &info);
                    printed = dc->EndPage() > 0;
                }
            } catch (...) {
                dc->AbortDoc();
                OnEndPrinting(dc, &info);
                throw;
            }
            OnEndPrinting(dc, &info);
            printed = dc->EndDoc() > 0 && printed;
        }
        // A PDF that could not be written says what failed and where, a job the server's reason.
        if (!printed) AfxMessageBox(info.m_pDC->GetFailureText(), MB_OK | MB_ICONEXCLAMATION);
    }
    UpdatePrinterPage(TRUE);
    if (m_document) m_document->UpdateAllViews(nullptr);
    return printed ? TRUE : FALSE;
}

void MTessarayView::OnFilePrintPreview() {
    // The tab strip's own bars step aside while the preview runs.
    CWnd* bars[3] = {m_horzBar.get(), m_vertBar.get(), m_tabArrows.get()};
    bool shown[3] = {false, false, false};
    for (int i = 0; i < 3; ++i)
        if (bars[i] && bars[i]->IsWindow()) {
            shown[i] = bars[i]->IsWindowVisible() != FALSE;
            bars[i]->ShowWindow(SW_HIDE);
        }
    // The page of the printer printed on, once the print server said which that is.
    AfxResolveDefaultPrinter();
    UpdatePrinterPage(TRUE);
    CPrintInfo info;
    info.m_bPreview = TRUE;
    int closed = 0;
    try {
        closed = RunPrintPreview(
            1,
            [this, &info](CDC& dc, int) {
                OnBeginPrinting(&dc, &info);
                try {
                    OnPrepareDC(&dc, &info);
                    OnPrint(&dc, &info);
                } catch (...) {
                    OnEndPrinting(&dc, &info);
                    throw;
                }
                OnEndPrinting(&dc, &info);
            },
            this);
    } catch (...) {
        closed = 0;
    }
    for (int i = 0; i < 3; ++i)
        if (bars[i] && shown[i]) bars[i]->ShowWindow(SW_SHOW);
    if (!closed) AfxMessageBox(IDS_COMMAND_FAILED, MB_OK | MB_ICONEXCLAMATION);
    UpdatePrinterPage(TRUE);
    if (m_document) m_document->UpdateAllViews(nullptr);
    // The preview's Print is the print command with its dialog.
    if (closed == IDOK) OnFilePrint(FALSE);
}

std::string MTessarayView::DrawingFolder() const {
    const std::string path = m_document ? m_document->GetPathName() : std::string();
    return path.empty() ? std::string() : std::filesystem::path(path).parent_path().string();
}
