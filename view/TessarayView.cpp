/*
 * The drawing view: tabs stand for layers, mouse input in the client area goes to the current
 * tool, and painting puts the sheet, grid, document, overlays and an XOR crosshair in that order.
 * The crosshair is drawn with XOR, so a second draw at the same place erases it. TrackPointer
 * therefore hides it at its stored place before a tool runs and shows it again at the new mapping
 * afterwards. Tool commands take precedence in command routing, then the current tool's own
 * handlers, then the view's. Status panes and the zoom box report from the tool or the pointer.
 */
#include "view/TessarayView.h"
#include "resources/ResourceIds.h"

#include <algorithm>

#include "document/TessarayDoc.h"
#include "model/SnapPoint.h"
#include "model/settings/OptionRecord.h"
#include "model/shapes/CadShape.h"
#include "platform/ProgramState.h"
#include "platform/TextFile.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/SelectScope.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageTranslation.h"
#include "platform/ui/Print.h"
#include "platform/ui/WinApp.h"
#include "resources/ResourceIds.h"
#include "view/Grid.h"
#include "view/PointerWatch.h"
#include "view/ViewFrame.h"
#include "view/ViewTool.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Submenu positions in the layer-tab menu: one for a click on a tab, one for a click beside the
// tabs.
constexpr int kTabMenuOnTab = 1;
constexpr int kTabMenuBesideTabs = 2;

// "%6g": at least six characters, right aligned, in the C locale.
std::string FormatG6(double v) {
    // Shorter results are padded on the left: 1.5 becomes "   1.5"; longer ones are kept whole.
    std::string s = FormatG(v);
    if (s.size() < 6) s.insert(0, 6 - s.size(), ' ');
    return s;
}

bool& PartsListsLoaded() {
    // Reached through a static that is never destroyed; the flag makes the parts lists load on the
    // first initial update of any view only.
    static auto& slot = *new CProgramSlot<bool>;
    return slot.Get();
}

}  // namespace

int& SnapSuspended() {
    static auto& slot = *new CProgramSlot<int>;
    return slot.Get();
}

MTessarayView::MTessarayView() {
    m_currentTool = FindToolByCommand(ID_TOOL_LINE);
    // Placeholder ends; the crosshair is drawn only after ShowCrosshair sets them.
    for (CPoint* p : {&m_crossH[0], &m_crossH[1], &m_crossV[0], &m_crossV[1]})
        *p = CPoint(10, 10);
    // Each Register call fills the view's command map; these handlers run through the base routing
    // in RouteOwn.
    RegisterCommands();
    RegisterViewCommands();
    RegisterClipboardCommands();
    RegisterPrintCommands();
    RegisterLayerCommands();
}

MTessarayView::~MTessarayView() {
    // Takes the view off its document's view list.
    SetDocument(nullptr);
}

void MTessarayView::SetDocument(MTessarayDoc* doc) {
    // Setting the same document again does nothing; otherwise the old one loses the view before
    // the new one gains it, and the paper info follows the new document or becomes null.
    if (m_document == doc) return;
    if (m_document) m_document->RemoveView(this);
    m_document = doc;
    SetPaperInfo(doc ? &doc->GetPaperInfo() : nullptr);
    if (doc) doc->AddView(this);
}

// ----- window services --------------------------------------------------------------------------

std::unique_ptr<CDC> MTessarayView::GetClientDC() {
    return CView::GetClientDC();
}

void MTessarayView::OnPrepareDC(CDC* dc) {
    OnPrepareDC(dc, nullptr);
}

void MTessarayView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (!dc) return;
    MTabScrollView::OnPrepareDC(dc, info);
    dc->SetBkMode(TRANSPARENT);
    // On screen only: with a centre offset (50, 20) the window origin becomes (-50, -20), so
    // logical (0, 0) lands at device (50, 20). Printing is not shifted.
    if (!info) dc->SetWindowOrg(-m_centreOffset.x, -m_centreOffset.y);
}

void MTessarayView::InvalidateRect(const CRect* rect, BOOL erase) {
    MTabScrollView::InvalidateRect(rect, erase);
}

MSnapQuery MTessarayView::SnapQueryAt(int x, int y, WORD kinds) {
    MSnapQuery query = MCadView::SnapQueryAt(x, y, kinds);
    MPointerWatch watch([] {
        CPoint p;
        GetLivePointerPos(&p);
        return p;
    });
    // The snap search is asked to stop once the watch no longer reports the pointer still.
    query.cancel = [watch]() mutable { return !watch.IsStill(); };
    return query;
}

// ----- the document's calls ---------------------------------------------------------------------

MDocumentTool* MTessarayView::GetCurrentTool() {
    return m_currentTool;
}

void MTessarayView::RemoveLayerTab(int index) {
    if (index < 0) index = GetTabCount() - 1;
    if (index >= 0 && index < GetTabCount()) RemoveTab(index);
    // Worked case: three tabs, current 2, remove the last one; the current tab clamps to 1. With
    // no tabs left it is 0.
    m_currentTab = std::clamp(m_currentTab, 0, std::max(0, GetTabCount() - 1));
    RedrawTabs();
}

void MTessarayView::InsertLayerTab(int index, const CString& name) {
    // Forced, since layer names need not be unique or non-empty and tab i must match layer i.
    InsertTab(index, name, 0, TRUE);
    RedrawTabs();
}

void MTessarayView::SetLayerTabName(int index, const CString& name) {
    if (index >= 0 && index < GetTabCount()) SetTabName(index, name);
    RedrawTabs();
}

void MTessarayView::OnLayersReplayed() {
    // Without a document the last tab becomes current.
    const int current = m_document ? m_document->GetLayers()->GetCurrentLayerIndex() : GetTabCount() - 1;
    m_currentTab = std::clamp(current, 0, std::max(0, GetTabCount() - 1));
    RedrawTabs();
    Invalidate();
}

BOOL MTessarayView::ExportMetafile(const std::string& path) {
    return WriteMetafile(path);
}

void MTessarayView::SendViewCommand(UINT id) {
    SendCommand(id);
}

void MTessarayView::OnUpdate(CDocumentView*, long hint, CObject* hintObject) {
    // Hint 1 with a shape repaints only that shape; anything else repaints the whole view.
    if (hint == 1) {
        if (auto* shape = dynamic_cast<MCadShape*>(hintObject)) {
            shape->Invalidate(this, TRUE);
            return;
        }
    }
    Invalidate();
}

// ----- rendering --------------------------------------------------------------------------------

WORD MTessarayView::DisplayFlags() const {
    return GetOptionRecord().m_show;
}

BOOL MTessarayView::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    // The whole client area takes the workspace colour; the sheet is painted over it in OnDraw.
    dc->FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
    return TRUE;
}

void MTessarayView::OnDraw(CDC* dc) {
    const WORD show = DisplayFlags();
    // The grid object also paints the white sheet, so it is called even when the grid is hidden.
    if (!dc->IsPrinting() && m_grid) m_grid->Draw(this, dc, (show & MOptionRecord::kShowGrid) ? TRUE : FALSE);
    if (m_document) m_document->Draw(this, dc);
    if (dc->IsPrinting()) return;
    if (show & MOptionRecord::kShowOrigin) DrawOriginCross(dc);
    if (show & MOptionRecord::kShowPrintArea) DrawPrintArea(dc);
    // Every XOR figure comes after the opaque overlays: a tracker drawn under the origin cross
    // would be partly overwritten by it, and its next erase would leave dots on the cross.
    if (m_currentTool) m_currentTool->PaintTracker(this, dc);
    if (m_crossShown) {
        DrawCrosshair(dc);
        DrawMarker(dc);
    }
}

void MTessarayView::DrawOriginCross(CDC* dc) {
    const MFloatSize size = GetPaperInfo() ? GetPaperInfo()->GetSize() : MFloatSize(0.0, 0.0);
    const double w = size.cx;
    const double h = size.cy;
    MFloatRect reach;
    // The cross reaches half a sheet beyond each side: a 200×100 sheet gives x from -100 to 300
    // and y from 50 to -150.
    reach.left = -w / 2;
    reach.top = h / 2;
    reach.right = 1.5 * w;
    reach.bottom = -1.5 * h;
    CRect r = PaperToLogicalRect(reach);
    r.NormalizeRect();
    const CPoint p = DocToLogical(userOrigin);
    CPen pen(PS_DOT, 1, kBlue);
    CSelectScope selectPen(dc, &pen);
    dc->MoveTo(r.left, p.y);
    dc->LineTo(r.right - 1, p.y);
    dc->MoveTo(p.x, r.top);
    dc->LineTo(p.x, r.bottom - 1);
}

void MTessarayView::DrawPrintArea(CDC* dc) {
    if (m_printArea.IsNull()) return;
    const CRect r = PaperToLogicalRect(m_printArea);
    CPen pen(PS_DOT, 1, kRed);
    CSelectScope selectPen(dc, &pen);
    CSelectScope selectBrush(dc, HOLLOW_BRUSH);
    dc->Rectangle(r.left, r.top, r.right, r.bottom);
}

void MTessarayView::DrawCrosshair(CDC* dc) {
    // XOR pen: drawing the same lines again restores the pixels, which is how HideCrosshair
    // erases.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 1, kBlue);
    {
        CSelectScope selectPen(dc, &pen);
        dc->MoveTo(m_crossH[0]);
        dc->LineTo(m_crossH[1]);
        dc->MoveTo(m_crossV[0]);
        dc->LineTo(m_crossV[1]);
    }
    dc->SetROP2(oldRop);
}

void MTessarayView::DrawMarker(CDC* dc) {
    if (!m_markerShown) return;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    {
        CSelectScope selectPen(dc, WHITE_PEN);
        CSelectScope selectBrush(dc, HOLLOW_BRUSH);
        // The ellipse box ends one past its last pixel, so the ring spans 9 pixels centred on the
        // point.
        dc->Ellipse(m_markerPoint.x - 4, m_markerPoint.y - 4, m_markerPoint.x + 5, m_markerPoint.y + 5);
    }
    dc->SetROP2(oldRop);
}

// ----- tool dispatch ----------------------------------------------------------------------------

MFloatPoint MTessarayView::TrackedPoint() const {
    return m_currentTool ? m_currentTool->GetCurrentPoint() : m_cursorPoint;
}

// Shared by move and release: the old crosshair is erased, the tool runs, and the crosshair is
// drawn at the point the tool now tracks.
template <class ToolCall>
void MTessarayView::TrackPointer(UINT flags, int x, int y, ToolCall call) {
    HideCrosshair();
    if (m_currentTool) {
        call(m_currentTool);
        // The tool says whether its point is a snapped one that shows the marker ring.
        m_markerShown = m_currentTool->GetSnapMarkFlag();
    } else {
        // Without a tool the view follows the pointer itself, so the position panes stay live.
        std::unique_ptr<CDC> dc = GetPreparedClientDC();
        m_cursorPoint = DeviceToDoc(dc.get(), CPoint(x, y));
        m_markerShown = 0;
    }
    // At the mapping in force now: the tool may have scrolled or zoomed meanwhile.
    ShowCrosshair();
    if (m_currentTool) m_currentTool->OnSetCursor(this, x, y, HTCLIENT);
}

// Returns whether anything was erased; an already hidden crosshair is not drawn again, which would
// make it appear.
bool MTessarayView::HideCrosshair() {
    if (!m_crossShown) return false;
    std::unique_ptr<CDC> dc = GetPreparedClientDC();
    DrawCrosshair(dc.get());
    DrawMarker(dc.get());
    m_crossShown = false;
    return true;
}

void MTessarayView::ShowCrosshair() {
    std::unique_ptr<CDC> dc = GetPreparedClientDC();
    // The tracked point is the tool's current point, or the followed pointer without a tool.
    m_markerPoint = DocToLogical(TrackedPoint());
    CRect client;
    GetClientRect(&client);
    // The client rectangle is converted to logical units so that the lines span the whole window.
    dc->DPtoLP(&client);
    // Lines end before their last point: these reach the last column and row.
    m_crossH[0] = CPoint(client.left, m_markerPoint.y);
    m_crossH[1] = CPoint(client.right, m_markerPoint.y);
    m_crossV[0] = CPoint(m_markerPoint.x, client.top);
    m_crossV[1] = CPoint(m_markerPoint.x, client.bottom);
    DrawCrosshair(dc.get());
    DrawMarker(dc.get());
    m_crossShown = true;
}

void MTessarayView::OnClientLButtonDown(UINT flags, int x, int y) {
    if (!m_currentTool) return;
    // The modal-loop count before the call shows whether a dialog or menu ran during it.
    const unsigned modalLoops = AfxModalLoopCount();
    m_currentTool->OnLButtonDown(this, x, y, flags);
    // A dialog or menu inside the press took the release that happened meanwhile: without the
    // release the tool would wait for it and ignore the next press.
    if (m_currentTool && AfxModalLoopCount() != modalLoops) m_currentTool->ForgetPress();
    if (m_currentTool) m_currentTool->OnSetCursor(this, x, y, HTCLIENT);
}

void MTessarayView::OnClientMouseMove(UINT flags, int x, int y) {
    TrackPointer(flags, x, y, [&](MViewTool* tool) { tool->OnMouseMove(this, x, y, flags); });
}

void MTessarayView::OnClientLButtonUp(UINT flags, int x, int y) {
    TrackPointer(flags, x, y, [&](MViewTool* tool) { tool->OnLButtonUp(this, x, y, flags); });
}

// Double clicks and right presses go straight to the tool, without moving the crosshair.
void MTessarayView::OnClientLButtonDblClk(UINT flags, int x, int y) {
    if (m_currentTool) m_currentTool->OnLButtonDblClk(this, x, y, flags);
}

void MTessarayView::OnClientRButtonDown(UINT flags, int x, int y) {
    if (m_currentTool) m_currentTool->OnRButtonDown(this, x, y, flags);
}

BOOL MTessarayView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd == this && m_currentTool) {
        CPoint p;
        GetCursorPos(&p);
        ScreenToClient(&p);
        // A tool that sets the cursor itself ends the handling; otherwise the splitter check in
        // the base class runs.
        if (m_currentTool->OnSetCursor(this, p.x, p.y, nHitTest)) return TRUE;
    }
    return MTabScrollView::OnSetCursor(pWnd, nHitTest, message);
}

void MTessarayView::EndCurrentOperation() {
    if (!m_currentTool) return;
    // A tool that can cancel does so; otherwise it is ended, with FALSE.
    if (m_currentTool->CanCancel())
        m_currentTool->OnCancel(this);
    else
        m_currentTool->End(this, FALSE);
}

void MTessarayView::SwitchTool(MViewTool* chosen) {
    // Expects a current tool: it is ended without a check.
    m_currentTool->End(this, TRUE);
    // Choosing another tool records the old one as previous. Choosing the current tool again goes
    // back to the previous one when the tool asks for that and one is recorded.
    if (chosen != m_currentTool)
        PreviousTool() = m_currentTool;
    else if (chosen->ReturnsToPreviousTool() && PreviousTool())
        chosen = PreviousTool();
    m_currentTool = chosen;
    chosen->Reset();
    NoteRecentTool(chosen);
}

// Unlike SwitchTool, this records no previous tool and does not reset the select tool.
void MTessarayView::SwitchToSelectTool() {
    MViewTool* select = FindToolByCommand(ID_TOOL_SELECT);
    if (!select) return;
    if (m_currentTool) m_currentTool->End(this, FALSE);
    m_currentTool = select;
}

// Null unless the current tool is a select tool.
MViewTool* MTessarayView::GetSelectTool() const {
    return m_currentTool && m_currentTool->IsSelectTool() ? m_currentTool : nullptr;
}

BOOL MTessarayView::HasSelection() const {
    MViewTool* select = GetSelectTool();
    return select && select->GetSelectionCount() > 0;
}

BOOL MTessarayView::RouteOwn(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return MTabScrollView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL MTessarayView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (!m_currentTool) return RouteOwn(nID, nCode, pExtra, pHandlerInfo);
    // A handler query: tool commands and the current tool's handlers count as handled, without
    // running anything.
    if (pHandlerInfo) {
        // Asked only whether the command has a handler: a tool's command switches tools, and the
        // current tool's own commands count as the view's.
        if (nCode == CN_COMMAND && FindToolByCommand(nID)) return TRUE;
        if (m_currentTool->OnViewCmdMsg(this, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
        return RouteOwn(nID, nCode, pExtra, pHandlerInfo);
    }
    // A tool's command is checked in menus when it is current and is always enabled; running it
    // switches tools.
    if (nCode == CN_UPDATE_COMMAND_UI || nCode == CN_COMMAND) {
        if (MViewTool* tool = FindToolByCommand(nID)) {
            if (nCode == CN_UPDATE_COMMAND_UI) {
                auto* ui = static_cast<CCmdUI*>(pExtra);
                ui->SetCheck(tool == m_currentTool ? 1 : 0);
                ui->Enable(TRUE);
            } else {
                SwitchTool(tool);
            }
            return TRUE;
        }
    }
    // Other commands go to the current tool before the view's own map.
    if (m_currentTool->OnViewCmdMsg(this, nID, nCode, pExtra, nullptr)) return TRUE;
    return RouteOwn(nID, nCode, pExtra, pHandlerInfo);
}

// ----- status panes -----------------------------------------------------------------------------

std::string MTessarayView::FormatPositionPane() {
    MFloatPoint p;
    // The tool reports in its own terms; without one, the followed pointer is shown in user
    // coordinates.
    if (m_currentTool)
        m_currentTool->GetCurrentPointDP(&p, this);
    else
        p = DocToUser(m_cursorPoint);
    return "(" + FormatG6(p.x) + ", " + FormatG6(p.y) + ")";
}

std::string MTessarayView::FormatOffsetPane() {
    MFloatPoint p;
    // Without a tool, the offset is pointer minus anchor, both in user coordinates.
    if (m_currentTool)
        m_currentTool->GetAnchorPointDP(&p, this);
    else
        p = DocToUser(m_cursorPoint) - DocToUser(m_anchorPoint);
    return "(" + FormatG6(p.x) + ", " + FormatG6(p.y) + ")";
}

// ----- initial update ---------------------------------------------------------------------------

void MTessarayView::OnInitialUpdate() {
    MTabScrollView::OnInitialUpdate();
    MTessarayDoc* doc = m_document;
    // Cleared before and after, so RecalculatedForMapping answers only for this update.
    m_recalculatedMapping.reset();
    if (!doc) return;
    // The grid pitch is copied from the document's settings.
    m_gridPitch = MFloatPoint(doc->m_gridX, doc->m_gridY);
    if (m_currentTool) m_currentTool->Reset();
    if (MViewTool* line = FindToolByCommand(ID_TOOL_LINE)) {
        m_currentTool = line;
        line->Reset();
    }
    // Zoom and print factor start at 1 for each new drawing.
    zoom = 1.0;
    m_printFactor = 1.0;
    // A new drawing prints in its sheet's orientation again.
    AfxGetPrinterSettings().orientationChosen = FALSE;
    UpdatePrinterPage(FALSE);
    RecalcScrollSizes();
    FollowDocumentOrigin();
    // Forced: files and imports may hold empty or repeated names, and tab i must stand for layer i.
    for (int i = 0; i < LayerCount(); ++i)
        AddTab(GetLayer(i)->m_name, 0, TRUE);
    // A document asking for a fit gets it once; the flag is cleared so later updates do not fit
    // again.
    if (doc->m_fitOnFirstUpdate) {
        FitAndCentreDrawing();
        doc->m_fitOnFirstUpdate = 0;
    }
    // Scroll sizes are computed again because fitting may have changed the mapping.
    RecalcScrollSizes();
    // Once, at the mapping the drawing is shown at, whether fitting moved it or not.
    if (!RecalculatedForMapping()) RecalcDrawing();
    m_recalculatedMapping.reset();
    m_initialised = true;
    UpdateScrollSizes();
    // A current layer of -1 means the last layer; the tool's operation is ended because the layer
    // changed under it.
    if (doc->GetLayers()->GetCurrentLayerIndex() != m_currentTab) {
        m_currentTab = doc->GetLayers()->GetCurrentLayerIndex();
        if (m_currentTab < 0) m_currentTab = LayerCount() - 1;
        SetCurrentLayer(m_currentTab);
        EndCurrentOperation();
    }
    // Marks that the first view of the drawing is still to come.
    m_firstViewPending = true;
    // A window off screen (a print from the command line never shows one) paints when it shows.
    m_paintWhenShown = !IsOnScreen();
    ZoomToPaper();
    m_paintWhenShown = false;
    RedrawTabs();
    // Loaded once for the whole program, through the first view that has a frame.
    if (!PartsListsLoaded()) {
        if (MViewFrame* frame = GetViewFrame()) frame->LoadPartsLists();
        PartsListsLoaded() = true;
    }
    SetFocus();
    // The prompt is refreshed for the tool chosen above.
    if (m_currentTool) m_currentTool->UpdatePrompt();
}

// ----- registration -----------------------------------------------------------------------------

void MTessarayView::RegisterCommands() {
    CCommandMap& map = Commands();
    // Zoom in and out double or halve the zoom about the client centre.
    map.OnCommand(ID_ZOOM_IN, [this] { ZoomAt(GetClientCentre(), 2.0, TRUE); });
    map.OnCommand(ID_ZOOM_OUT, [this] { ZoomAt(GetClientCentre(), 0.5, TRUE); });
    map.OnCommand(ID_ZOOM_ALL, [this] { ZoomToPaper(); });
    map.OnNotify(NM_RETURN, ID_ZOOM_COMBO, [this](NMHDR*, LRESULT*) {
        MViewFrame* frame = GetViewFrame();
        if (!frame) return;
        // The percent typed in the box becomes the zoom: 150 gives 1.5.
        ZoomAt(GetClientCentre(), frame->GetZoomPercent() / 100.0, FALSE);
        // A reduced zoom leaves the box showing the one in force.
        frame->SetZoomPercent(std::max(1.0, std::floor(zoom * 100.0)));
        // Keys go to the drawing again (Delete deletes the selection); a commit because the
        // focus left the box leaves it where it went.
        if (CWnd* box = frame->GetZoomEdit(); box && CWnd::GetFocus() == box) SetFocus();
    });
    // Each update asks the box to show the zoom in force.
    map.OnUpdate(ID_ZOOM_COMBO, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ShowZoomInFrame();
    });
    // The position and offset panes are refreshed on each update from the formatters above.
    map.OnUpdate(ID_INDICATOR_POSITION, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetText(FormatPositionPane());
    });
    map.OnUpdate(ID_INDICATOR_OFFSET, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetText(FormatOffsetPane());
    });
    // Cancel ends the current tool's operation.
    map.OnCommand(ID_CANCEL_EDIT, [this] { EndCurrentOperation(); });
}

void MTessarayView::ShowZoomInFrame() {
    MViewFrame* frame = GetViewFrame();
    if (!frame) return;
    // Typing in the box changes its text, not the value compared here: only a zoom that changed
    // meanwhile replaces what is typed, so the box always shows the zoom in force.
    const double percent = std::max(1.0, std::floor(zoom * 100.0));
    if (frame->GetZoomPercent() != percent) frame->SetZoomPercent(percent);
}

void MTessarayView::OnTabRClick(int index, UINT flags, int x, int y) {
    // The tab is selected first, so the menu acts on it; a click beside the tabs (-1) keeps the
    // selection.
    OnTabSelect(index, flags, x, y);
    CPoint screen(x, y);
    ClientToScreen(&screen);
    // The menu is owned by the main window when there is one, so its commands are handled there.
    CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    CMenu::TrackPopupMenuResource(IDR_LAYER_TAB_MENU, index >= 0 ? kTabMenuOnTab : kTabMenuBesideTabs,
                                  TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
}
