#include "platform/ui/Print.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/ProgramState.h"
#include "platform/SafeFile.h"
#include "platform/Strings.h"
#include "platform/gdi/QtGdi.h"
#include "platform/ui/AliveWait.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageTranslation.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintServer.h"
#include "platform/ui/WinApp.h"

namespace {

constexpr const char* kNoOutputFile = "PDFの出力ﾌｧｲﾙ名を入力してください。";
constexpr const char* kPrinterUnavailable = "ﾌﾟﾘﾝﾀを使用できません。";
// What the toolkit's printer has at high resolution, for the PDF file and the print server alike.
constexpr int kResolution = 1200;

QPageSize PageSizeOf(const std::string& name) {
    static const std::pair<const char*, QPageSize::PageSizeId> sizes[] = {
        {"A3", QPageSize::A3},       {"A4", QPageSize::A4},    {"A5", QPageSize::A5},
        {"B4", QPageSize::JisB4},    {"B5", QPageSize::JisB5}, {"Letter", QPageSize::Letter},
        {"Legal", QPageSize::Legal},
    };
    for (const auto& [n, id] : sizes)
        if (name == n) return QPageSize(id);
    // The other names printers give their papers.
    const QString key = QString::fromStdString(name);
    for (int id = 0; id < QPageSize::LastPageSize; ++id)
        if (QPageSize::key(QPageSize::PageSizeId(id)) == key) return QPageSize(QPageSize::PageSizeId(id));
    return QPageSize();
}

QPageSize PageSizeOf(const CPrinterPaper& paper) {
    const QPageSize named = PageSizeOf(paper.name);
    if (named.isValid()) return named;
    return QPageSize(QSizeF(paper.width, paper.height), QPageSize::Millimeter,
                     QString::fromStdString(paper.name), QPageSize::FuzzyMatch);
}

// The upright sheet of the drawing as a paper size.
QPageSize SheetSize(const CPrinterSettings& s) {
    if (s.sheetWidth <= 0 || s.sheetHeight <= 0) return QPageSize(QPageSize::A4);
    return QPageSize(QSizeF(std::min(s.sheetWidth, s.sheetHeight), std::max(s.sheetWidth, s.sheetHeight)),
                     QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

const CPrintServerAnswer& Known() {
    return AfxKnownPrintersSlot().Get();
}

// The paper the settings print on, as its printer names it: the one named, else the printer's own
// default (for the PDF file the sheet's, by its name when it has a standard one).
std::string PaperNameOf(const CPrinterSettings& s) {
    if (!s.paperName.empty()) return s.paperName;
    if (s.printerName.empty()) return SheetSize(s).key().toStdString();
    const CPrintQueue* queue = Known().Find(s.printerName);
    return queue ? queue->defaultPaper : std::string();
}

// The page of the settings: size, orientation and the edges left unprinted (the PDF file's margin,
// a printer's own edges, upright whichever way the page lies, as the toolkit has them). FALSE for
// a printer the print server did not list.
bool LayoutOf(const CPrinterSettings& s, QPageLayout& layout) {
    QPageSize size;
    QMarginsF margins;
    if (s.printerName.empty()) {
        // Until the default printer is known the page is the one every printer starts from here.
        if (!s.paperName.empty())
            size = PageSizeOf(s.paperName);
        else
            size = s.defaultPending ? QPageSize(QPageSize::A4) : SheetSize(s);
        const double m = std::max(0.0, s.pdfMargin);
        margins = QMarginsF(m, m, m, m);
    } else {
        const CPrintQueue* queue = Known().Find(s.printerName);
        if (!queue) return false;
        if (const CPrinterPaper* paper = queue->FindPaper(PaperNameOf(s))) {
            size = PageSizeOf(*paper);
            margins = QMarginsF(paper->left, paper->top, paper->right, paper->bottom);
        } else {
            size = PageSizeOf(PaperNameOf(s));
        }
    }
    if (!size.isValid()) size = QPageSize(QPageSize::A4);
    layout = QPageLayout(size, s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                         QPageLayout::Millimeter);
    return true;
}

// A printer of the toolkit that asked the print server nothing: it prints into a file until named.
std::unique_ptr<QPrinter> NewPrinter() {
    const CNoPrintServerScope none;
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

// The printer as the settings describe it; FALSE when the named printer cannot be had. A printer
// gets a PDF too, on its page as the print server described it, which the program hands over.
bool Apply(QPrinter& printer, const CPrinterSettings& s) {
    QPageLayout layout;
    if (!LayoutOf(s, layout)) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setCopyCount(std::max(1, s.copies));
    return true;
}

// What the print server is told besides the document, as the toolkit's own printing told it.
std::vector<std::pair<std::string, std::string>> JobOptions(const CPrinterSettings& s) {
    QPageLayout layout;
    LayoutOf(s, layout);
    std::string media = PaperNameOf(s);
    if (media.empty()) media = layout.pageSize().key().toStdString();
    std::vector<std::pair<std::string, std::string>> options = {{"media", media}};
    if (s.copies > 1) options.emplace_back("copies", std::to_string(s.copies));
    if (s.landscape) options.emplace_back("landscape", "");
    return options;
}

// A file of no name for the pages a printer gets: nothing stays behind, whatever happens.
int UnnamedPdf(CFileFailure& failure) {
    std::error_code error;
    const std::string folder = std::filesystem::temp_directory_path(error).string();
    std::string path = (folder.empty() ? std::string("/tmp") : folder) + "/tessaray-print-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        failure = {errno, path.substr(0, path.rfind('/')), true};
        return -1;
    }
    ::unlink(path.c_str());
    return fd;
}

// 0 when the file ends as the toolkit ends a PDF: "startxref", the offset of the cross-reference
// table, "%%EOF"; else why not. A write the disk refused leaves it shorter; the refusal's errno is
// found by writing one byte more (the file is discarded anyway).
int PdfCutError(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    std::string tail(static_cast<std::size_t>(std::min<off_t>(st.st_size, 1024)), '\0');
    bool whole = ::pread(fd, tail.data(), tail.size(), st.st_size - static_cast<off_t>(tail.size())) ==
                 static_cast<ssize_t>(tail.size());
    const auto end = tail.rfind("%%EOF");
    const auto mark = end == std::string::npos ? end : tail.rfind("startxref", end);
    whole = whole && mark != std::string::npos;
    if (whole) {
        const long long table = std::atoll(tail.c_str() + mark + 9);
        char head[4] = {};
        whole = table > 0 && table < st.st_size && ::pread(fd, head, 4, table) == 4 &&
                std::string_view(head, 4) == "xref";
    }
    if (whole) return 0;
    const int written = static_cast<int>(::pwrite(fd, "\n", 1, st.st_size));
    return written == 1 ? EIO : errno;
}

bool IsWholePdf(CSafeFile& pdf) {
    const int cut = PdfCutError(pdf.GetDescriptor());
    if (cut) pdf.Fail(cut, pdf.GetTargetPath());
    return cut == 0;
}

// Why the server's printers cannot be had; empty when it answered.
std::string WhyNot(const CPrintServerAnswer& answer) {
    switch (answer.status) {
        case CPrintServerAnswer::kNoAnswer:
            return AfxFormatString1(IDS_PRINTER_NO_ANSWER, answer.server);
        case CPrintServerAnswer::kUnreachable:
            return AfxFormatString1(IDS_PRINT_SERVER_UNREACHABLE, answer.server);
        case CPrintServerAnswer::kNoServer:
            return AfxLoadString(IDS_PRINT_SERVER_NONE);
        default:
            return std::string();
    }
}

// What the server said is kept (its printers also while it is silent), and the pending default
// printer taken from it.
void Keep(CPrintServerAnswer answer) {
    CPrintServerAnswer& known = AfxKnownPrintersSlot().Get();
    const bool answered = answer.status == CPrintServerAnswer::kAnswered;
    if (!answered && answer.status != CPrintServerAnswer::kNoServer) answer.queues = known.queues;
    known = std::move(answer);
    CPrinterSettings& settings = AfxGetPrinterSettings();
    if (settings.defaultPending && (answered || known.status == CPrintServerAnswer::kNoServer)) {
        settings.printerName = known.defaultQueue;
        settings.defaultPending = FALSE;
    }
}

// The windows repaint while the server is asked.
CPrintServerAnswer AskWithWindowsAlive() {
    if (AfxPrintServerStandInSlot().Get()) return AskPrintServer();
    const CPrintServerQuestion question;
    const auto bound = std::chrono::milliseconds(std::max(1, AfxPrintServerTimeoutSlot().Get()));
    AfxWaitWithWindowsAlive([&] { return question.IsAnswered() != FALSE; },
                            std::chrono::steady_clock::now() + bound);
    return question.Wait();
}

const CPrintServerAnswer& AskAndKeep() {
    const CWaitCursor wait;
    Keep(AskWithWindowsAlive());
    return Known();
}

// What the user is told of a job the server did not take.
std::string JobFailureText(const std::string& queue, const CPrintJobResult& job) {
    const std::string failed = AfxLoadString(IDS_PRINT_FAILED) + "\n";
    switch (job.status) {
        case CPrintJobResult::kRefused:
            return AfxFormatString1(IDS_PRINTER_REFUSES_JOBS, queue) +
                   (job.reason.empty() ? "" : "\n" + job.reason);
        case CPrintJobResult::kNoAnswer:
            return failed + AfxFormatString1(IDS_PRINTER_NO_ANSWER, job.server);
        case CPrintJobResult::kUnreachable:
            return failed + AfxFormatString1(IDS_PRINT_SERVER_UNREACHABLE, job.server);
        case CPrintJobResult::kNeedsPassword:
            return failed + AfxFormatString1(IDS_PRINTER_WANTS_PASSWORD, queue);
        case CPrintJobResult::kPasswordRefused:
            return failed + AfxFormatString1(IDS_PRINTER_PASSWORD_REFUSED, job.server);
        case CPrintJobResult::kCancelled:
            return AfxLoadString(IDS_PRINT_CANCELLED);
        default:
            return failed + job.reason;
    }
}

// A job a paused queue took waits there: the user learns why nothing comes out.
void TellIfPaused(const std::string& queue) {
    const CPrintQueue* known = Known().Find(queue);
    if (!known || !known->paused) return;
    std::string text = AfxFormatString1(IDS_PRINTER_PAUSED, queue);
    if (!known->reason.empty()) text += "\n" + known->reason;
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// TRUE when the printer takes jobs now; else tells which printer and why not.
bool CheckPrinter(const std::string& name) {
    const CPrintServerAnswer& known = AskAndKeep();
    std::string text;
    if (known.status != CPrintServerAnswer::kAnswered) {
        text = AfxFormatString1(IDS_PRINTER_UNAVAILABLE, name) + "\n" + WhyNot(known);
    } else if (const CPrintQueue* queue = known.Find(name); !queue) {
        text = AfxFormatString1(IDS_PRINTER_NOT_FOUND, name);
    } else if (!queue->accepting) {
        text = AfxFormatString1(IDS_PRINTER_REFUSES_JOBS, name);
        if (!queue->reason.empty()) text += "\n" + queue->reason;
    } else {
        return true;
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

CPrinterSettings& AfxGetPrinterSettings() {
    static auto& slot = *new CProgramSlot<CPrinterSettings>([] {
        CPrinterSettings s;
        s.defaultPending = TRUE;
        return s;
    });
    return slot.Get();
}

BOOL AfxResolveDefaultPrinter() {
    if (!AfxGetPrinterSettings().defaultPending) return TRUE;
    const CPrintServerAnswer& known = AskAndKeep();
    if (known.status == CPrintServerAnswer::kAnswered) return TRUE;
    AfxMessageBox(WhyNot(known), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void AfxAskDefaultPrinterLater(std::function<void()> whenKnown) {
    if (!AfxGetPrinterSettings().defaultPending || !QCoreApplication::instance()) return;
    if (AfxPrintServerStandInSlot().Get()) {
        Keep(AskPrintServer());
        if (!AfxGetPrinterSettings().defaultPending && whenKnown) AfxTryCall(whenKnown);
        return;
    }
    auto question = std::make_shared<CPrintServerQuestion>();
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, question, whenKnown = std::move(whenKnown)] {
        if (!question->IsAnswered()) return;
        poll->stop();
        poll->deleteLater();
        CPrintServerAnswer answer = question->Wait();
        const bool settled =
            answer.status == CPrintServerAnswer::kAnswered || answer.status == CPrintServerAnswer::kNoServer;
        if (!settled || !AfxGetPrinterSettings().defaultPending) return;
        Keep(std::move(answer));
        if (whenKnown) AfxTryCall(whenKnown);
    });
    poll->start(50);
}

const std::vector<std::string>& GetPaperNames() {
    static const std::vector<std::string> names = {"A3", "A4", "A5", "B4", "B5", "Letter", "Legal"};
    return names;
}

BOOL GetPrinterCaps(const CPrinterSettings& settings, CPrinterCaps* caps) {
    QPageLayout layout;
    if (!caps || !LayoutOf(settings, layout)) return FALSE;
    const QRect paint = layout.paintRectPixels(kResolution);
    const QRect full = layout.fullRectPixels(kResolution);
    caps->dpiX = caps->dpiY = kResolution;
    caps->printable = CSize(paint.width(), paint.height());
    caps->printingOffset = CPoint(paint.left() - full.left(), paint.top() - full.top());
    caps->physical = CSize(full.width(), full.height());
    return paint.width() > 0 && paint.height() > 0;
}

CPrinterDC::CPrinterDC() = default;

CPrinterDC::~CPrinterDC() {
    // The back end draws on the printer: it goes first. An unfinished PDF is dropped.
    DeleteDC();
    DropJob();
}

void CPrinterDC::DropJob() {
    if (m_jobPdf >= 0) ::close(m_jobPdf);
    m_jobPdf = -1;
}

BOOL CPrinterDC::CreatePrinterDC(const CPrinterSettings& settings) {
    DeleteDC();
    m_pdf.reset();
    DropJob();
    m_failure = {};
    m_jobFailure.clear();
    auto printer = NewPrinter();
    if (!Apply(*printer, settings)) return FALSE;
    if (!settings.printerName.empty()) {
        m_jobPdf = UnnamedPdf(m_failure);
        if (m_jobPdf < 0) return FALSE;
        printer->setOutputFileName(QString::fromStdString("/proc/self/fd/" + std::to_string(m_jobPdf)));
        m_job = {settings.printerName, std::string(), JobOptions(settings)};
    } else {
        if (settings.outputFile.empty()) return FALSE;
        auto pdf = std::make_unique<CSafeFile>();
        if (!pdf->Open(settings.outputFile)) {
            m_failure = pdf->GetFailure();
            return FALSE;
        }
        // The toolkit opens the temporary file by its descriptor: a name that is not UTF-8 would
        // come out of a QString changed.
        printer->setOutputFileName(QString::fromStdString(pdf->GetDescriptorPath()));
        m_pdf = std::move(pdf);
    }
    if (!AttachPrinter(*this, printer.get())) {
        m_pdf.reset();
        DropJob();
        return FALSE;
    }
    m_printer = std::move(printer);
    return TRUE;
}

bool CPrinterDC::SendJob() {
    const int fd = std::exchange(m_jobPdf, -1);
    CPrintJobResult result;
    if (const int cut = PdfCutError(fd)) {
        std::error_code error;
        m_failure = {cut, std::filesystem::temp_directory_path(error).string(), true};
    } else {
        m_job.title = m_printer ? m_printer->docName().toStdString() : std::string();
        result = SubmitPrintJob(m_job, fd);
        if (result.status != CPrintJobResult::kAccepted) m_jobFailure = JobFailureText(m_job.queue, result);
    }
    ::close(fd);
    if (result.status != CPrintJobResult::kAccepted) return false;
    TellIfPaused(m_job.queue);
    return true;
}

std::string CPrinterDC::GetFailureText() const {
    if (m_failure.error) return FileFailureText(m_failure);
    return m_jobFailure.empty() ? AfxLoadString(IDS_PRINT_FAILED) : m_jobFailure;
}

int CPrinterDC::EndDoc() {
    const int ended = CDC::EndDoc();
    if (m_jobPdf >= 0) return ended > 0 && !SendJob() ? 0 : ended;
    std::unique_ptr<CSafeFile> pdf = std::move(m_pdf);
    if (!pdf || ended <= 0) return ended;
    // The toolkit tells nothing of a failed write: a file without its whole trailer was cut.
    if (!IsWholePdf(*pdf) || !pdf->Commit()) {
        m_failure = pdf->GetFailure();
        return 0;
    }
    return ended;
}

int CPrinterDC::AbortDoc() {
    const int aborted = CDC::AbortDoc();
    m_pdf.reset();
    DropJob();
    return aborted;
}

BOOL CPrinterDC::CreateInfoDC(const CPrinterSettings& settings) {
    DeleteDC();
    QPageLayout layout;
    if (!LayoutOf(settings, layout) || (settings.printerName.empty() && settings.outputFile.empty()))
        return FALSE;
    auto printer = NewPrinter();
    printer->setPageLayout(layout);
    if (!AttachPrinter(*this, printer.get())) return FALSE;
    m_printer = std::move(printer);
    return TRUE;
}

// ----- dialogs ----------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent, UINT printTemplate,
                           UINT setupTemplate)
    : CDialog(printSetupOnly ? setupTemplate : printTemplate, parent),
      m_flags(flags | (printSetupOnly ? PD_PRINTSETUP : 0)),
      m_settings(AfxGetPrinterSettings()),
      m_setupOnly(printSetupOnly) {
    // Another printer offers its own papers.
    Commands().OnControl(CBN_SELCHANGE, IDC_PRINT_PRINTER, [this] { FillPapers(); });
}

BOOL CPrintDialog::OnInitDialog() {
    if (!m_title.empty()) SetWindowText(m_title);
    const CPrintServerAnswer& known = AskAndKeep();
    if (known.status == CPrintServerAnswer::kNoAnswer || known.status == CPrintServerAnswer::kUnreachable)
        AfxMessageBox(WhyNot(known), MB_OK | MB_ICONEXCLAMATION);
    if (m_settings.defaultPending && !AfxGetPrinterSettings().defaultPending) {
        m_settings.printerName = AfxGetPrinterSettings().printerName;
        m_settings.defaultPending = FALSE;
    }
    m_printers.clear();
    for (const CPrintQueue& queue : known.queues)
        m_printers.push_back(queue.name);
    // A printer the server does not list now stays the choice until the user makes another.
    const auto named = std::find(m_printers.begin(), m_printers.end(), m_settings.printerName);
    if (!m_settings.printerName.empty() && named == m_printers.end())
        m_printers.push_back(m_settings.printerName);
    if (auto* printers = GetDlgItemAs<CComboBox>(IDC_PRINT_PRINTER)) {
        printers->ResetContent();
        printers->AddString(AfxLoadString(IDS_PDF_FILE_ENTRY));
        for (const std::string& name : m_printers)
            printers->AddString(name);
        const auto at = std::find(m_printers.begin(), m_printers.end(), m_settings.printerName);
        printers->SetCurSel(m_settings.printerName.empty() ? 0
                                                           : static_cast<int>(at - m_printers.begin()) + 1);
    }
    if (GetDlgItem(IDC_PRINT_OUTPUT_FILE)) SetDlgItemText(IDC_PRINT_OUTPUT_FILE, m_settings.outputFile);
    if (GetDlgItem(IDC_PRINT_COPIES)) SetDlgItemInt(IDC_PRINT_COPIES, m_settings.copies);
    FillPapers();
    if (GetDlgItem(IDC_PRINT_PORTRAIT)) CheckDlgButton(IDC_PRINT_PORTRAIT, m_settings.landscape ? 0 : 1);
    if (GetDlgItem(IDC_PRINT_LANDSCAPE)) CheckDlgButton(IDC_PRINT_LANDSCAPE, m_settings.landscape ? 1 : 0);
    return CDialog::OnInitDialog();
}

namespace {

std::string ChosenPrinter(CDialog& dialog, const std::vector<std::string>& printers) {
    auto* combo = dialog.GetDlgItemAs<CComboBox>(IDC_PRINT_PRINTER);
    const int at = combo ? combo->GetCurSel() : -1;
    return at > 0 && at <= static_cast<int>(printers.size()) ? printers[at - 1] : std::string();
}

}  // namespace

void CPrintDialog::FillPapers() {
    auto* papers = GetDlgItemAs<CComboBox>(IDC_PRINT_PAPER);
    if (!papers) return;
    CPrinterSettings target = m_settings;
    target.printerName = ChosenPrinter(*this, m_printers);
    // A paper chosen for one printer is no other's.
    if (target.printerName != m_settings.printerName) target.paperName.clear();
    m_papers.clear();
    if (const CPrintQueue* queue = target.printerName.empty() ? nullptr : Known().Find(target.printerName))
        for (const CPrinterPaper& paper : queue->papers)
            m_papers.push_back(paper.name);
    if (m_papers.empty()) m_papers = GetPaperNames();
    papers->ResetContent();
    for (const std::string& name : m_papers)
        papers->AddString(name);
    const auto at = std::find(m_papers.begin(), m_papers.end(), PaperNameOf(target));
    papers->SetCurSel(at == m_papers.end() ? 0 : static_cast<int>(at - m_papers.begin()));
}

void CPrintDialog::OnOK() {
    CPrinterSettings chosen = m_settings;
    if (GetDlgItem(IDC_PRINT_PRINTER)) {
        const std::string printer = ChosenPrinter(*this, m_printers);
        if (printer != chosen.printerName) chosen.paperName.clear();
        chosen.printerName = printer;
        chosen.defaultPending = FALSE;
    }
    if (GetDlgItem(IDC_PRINT_OUTPUT_FILE)) {
        chosen.outputFile = GetDlgItemText(IDC_PRINT_OUTPUT_FILE);
        // A name without a folder is a file in the drawing's folder, and the dialog says so.
        if (!chosen.outputFile.empty() && std::filesystem::path(chosen.outputFile).is_relative()) {
            std::error_code error;
            const std::filesystem::path folder = m_outputFolder.empty()
                                                     ? std::filesystem::current_path(error)
                                                     : std::filesystem::path(m_outputFolder);
            chosen.outputFile = (folder / chosen.outputFile).lexically_normal().string();
            SetDlgItemText(IDC_PRINT_OUTPUT_FILE, chosen.outputFile);
        }
    }
    if (GetDlgItem(IDC_PRINT_COPIES)) {
        BOOL ok = FALSE;
        const int copies = GetDlgItemInt(IDC_PRINT_COPIES, &ok, FALSE);
        chosen.copies = ok ? std::clamp(copies, 1, 999) : 1;
    }
    if (auto* papers = GetDlgItemAs<CComboBox>(IDC_PRINT_PAPER)) {
        const int at = papers->GetCurSel();
        CPrinterSettings byDefault = chosen;
        byDefault.paperName.clear();
        // The printer's own default paper (the PDF file's: the sheet's) stays that, whichever it is.
        if (at >= 0 && at < static_cast<int>(m_papers.size()))
            chosen.paperName = m_papers[at] == PaperNameOf(byDefault) ? std::string() : m_papers[at];
    }
    if (GetDlgItem(IDC_PRINT_LANDSCAPE))
        chosen.landscape = IsDlgButtonChecked(IDC_PRINT_LANDSCAPE) ? TRUE : FALSE;
    if (chosen.landscape != m_settings.landscape) chosen.orientationChosen = TRUE;
    // Printing into a PDF file needs its name, and replaces a file of that name only when the user
    // says so, as every save asks; the dialog stays open for another name.
    if (!m_setupOnly && chosen.printerName.empty()) {
        const bool named = !chosen.outputFile.empty();
        if (!named) AfxMessageBox(kNoOutputFile, MB_OK | MB_ICONEXCLAMATION);
        if (!named || !AfxConfirmReplace(chosen.outputFile)) {
            if (CWnd* edit = GetDlgItem(IDC_PRINT_OUTPUT_FILE)) GotoDlgCtrl(edit);
            return;
        }
    }
    CDialog::OnOK();
    if (IsRunning()) return;
    m_settings = chosen;
    AfxGetPrinterSettings() = chosen;
}

// ----- print information and preview -------------------------------------------------------------

CPrintInfo::CPrintInfo() = default;
CPrintInfo::~CPrintInfo() = default;

BOOL DoPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    if (!info->m_bDirect && !info->m_bPreview) {
        if (!info->m_pPD) return FALSE;
        if (info->m_pPD->DoModal() != IDOK) return FALSE;
    } else {
        AfxResolveDefaultPrinter();
    }
    const CPrinterSettings& settings = AfxGetPrinterSettings();
    if (!settings.printerName.empty() && !CheckPrinter(settings.printerName)) return FALSE;
    auto printer = std::make_unique<CPrinterDC>();
    if (!printer->CreatePrinterDC(settings)) {
        const CFileFailure& failure = printer->GetFailure();
        AfxMessageBox(failure.error ? FileFailureText(failure)
                      : settings.printerName.empty()
                          ? std::string(kPrinterUnavailable)
                          : AfxFormatString1(IDS_PRINTER_UNAVAILABLE, settings.printerName),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    info->m_pDC = std::move(printer);
    return TRUE;
}

int RunPrintPreview(int pageCount, const std::function<void(CDC& dc, int page)>& paint, CWnd* parent) {
    // The page of the application's printer, drawn as a file would be: the preview asks no server.
    std::unique_ptr<QPrinter> printer = NewPrinter();
    CPrinterSettings settings = AfxGetPrinterSettings();
    QPageLayout layout;
    if (!LayoutOf(settings, layout)) {
        settings.printerName.clear();
        LayoutOf(settings, layout);
    }
    printer->setPageLayout(layout);
    QDialog window(parent ? parent->GetWidget() : nullptr);
    window.setWindowTitle(QString::fromUtf8("印刷ﾌﾟﾚﾋﾞｭｰ"));
    auto* preview = new QPrintPreviewWidget(printer.get(), &window);
    auto* bar = new QToolBar(&window);
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(bar);
    box->addWidget(preview, 1);
    bool print = false;
    QObject::connect(bar->addAction(QString::fromUtf8("印刷(&P)...")), &QAction::triggered, &window, [&] {
        print = true;
        window.accept();
    });
    QObject::connect(bar->addAction(QString::fromUtf8("拡大(&I)")), &QAction::triggered, preview,
                     [preview] { preview->zoomIn(); });
    QObject::connect(bar->addAction(QString::fromUtf8("縮小(&O)")), &QAction::triggered, preview,
                     [preview] { preview->zoomOut(); });
    QObject::connect(bar->addAction(QString::fromUtf8("閉じる(&C)")), &QAction::triggered, &window,
                     [&window] { window.reject(); });
    // A tool button shows its action's text without the "&" and takes no mnemonic from it: Alt and
    // the letter are the action's own key.
    for (QAction* action : bar->actions())
        action->setShortcut(QKeySequence::mnemonic(action->text()));
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) {
        AfxTryCall([&] {
            CDC dc;
            if (!AttachPrinter(dc, target) || dc.StartDoc("") <= 0) return;
            for (int page = 1; page <= std::max(1, pageCount); ++page) {
                if (dc.StartPage() <= 0) break;
                paint(dc, page);
                dc.EndPage();
            }
            dc.EndDoc();
        });
    });
    if (DialogRunner* runner = DialogRunner::Active()) {
        // Tests: the pages are rendered once, nothing is shown; a script presses Print.
        preview->updatePreview();
        DialogScript script;
        print = runner->TakeScript(kPrintPreviewDialogId, script);
        runner->RecordDialog({kPrintPreviewDialogId, print ? IDOK : IDCANCEL, print, false});
        return print ? IDOK : IDCANCEL;
    }
    window.resize(800, 900);
    preview->fitInView();
    const CModalLoopScope modal;
    window.exec();
    return print ? IDOK : IDCANCEL;
}
