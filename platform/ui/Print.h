// Printing: the application's printer (a system printer through CUPS, or a PDF file, which needs
// no printer at all), its device capabilities as a printer device context reports them, printer
// device contexts, the print and print-setup dialogs built from the program's dialog templates,
// the framework's print information, and print preview.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileFailure.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PrintJob.h"
#include "resources/ResourceIds.h"

class CSafeFile;
class QPrinter;

// The printer the application prints on. An empty printer name prints into the PDF file.
struct CPrinterSettings {
    std::string printerName;
    std::string outputFile;
    // A paper of the printer (for the PDF file one of GetPaperNames()); empty: the printer's own
    // default paper, and for the PDF file, which has no printer behind it, the sheet's.
    std::string paperName;
    BOOL landscape = FALSE;
    // The user chose the orientation in a print dialog; until then the program may set it.
    BOOL orientationChosen = FALSE;
    // The sheet of the drawing printed, in millimetres as it lies (the view sets it).
    double sheetWidth = 0;
    double sheetHeight = 0;
    int copies = 1;
    // Millimetres of the sheet the PDF file leaves unprinted at every edge.
    double pdfMargin = 5.0;
    // The system's default printer has not been asked for yet: until it is, pages are A4 ones of
    // the PDF file. The start asks the print server nothing.
    BOOL defaultPending = FALSE;
};

// The application's printer: at start the system's default printer, pending until asked for.
CPrinterSettings& AfxGetPrinterSettings();
// Asks the print server (with its bound) for the default printer while it is pending; a server
// that does not answer, cannot be reached or is not there is told, and the pages and prints are
// the PDF file's (a server that may come back is asked again next time). FALSE when it was told.
BOOL AfxResolveDefaultPrinter();
// Asks for the pending default printer on a thread and, when it comes, makes it the application's
// printer and calls whenKnown on this thread. Nothing is told.
void AfxAskDefaultPrinterLater(std::function<void()> whenKnown);
// The paper sizes the dialogs offer for the PDF file ("A3", "A4", "A5", "B4", "B5", "Letter",
// "Legal"; B sizes of the Japanese series).
const std::vector<std::string>& GetPaperNames();

// What a printer device context of the settings reports.
struct CPrinterCaps {
    int dpiX = 0;
    int dpiY = 0;
    CSize printable;        // HORZRES, VERTRES (pixels)
    CPoint printingOffset;  // the printable area's corner on the sheet (pixels; GETPRINTINGOFFSET)
    CSize physical;         // the whole sheet (pixels)
};
// Reckoned from what the print server said last, without asking it: FALSE when the settings name
// a printer it did not list.
BOOL GetPrinterCaps(const CPrinterSettings& settings, CPrinterCaps* caps);

// A device context on the settings' printer; drawing starts with StartDoc and ends with EndDoc,
// which hands the job to the printer or puts the PDF file in place. The PDF is written on the
// program's road for files (platform/SafeFile.h): checked whole before it takes its name, and a
// name of any bytes is the name written. A printer's pages are a PDF the print server gets as a
// job (platform/ui/PrintJob.h): EndDoc succeeds only when the server took it, and tells when the
// printer is paused.
class CPrinterDC : public CDC {
public:
    CPrinterDC();
    ~CPrinterDC() override;
    // FALSE when the printer is not available, the PDF file has no name or cannot be written
    // (GetFailure says why).
    BOOL CreatePrinterDC(const CPrinterSettings& settings);
    int EndDoc() override;
    int AbortDoc() override;
    // What failed and where, when the PDF file could not be written; no error otherwise.
    const CFileFailure& GetFailure() const { return m_failure; }
    // What the user is told when the document did not end on paper or in the file.
    std::string GetFailureText() const;
    // A context that measures as the printer's and prints nothing, reckoned from what the print
    // server said last (it is not asked). FALSE where CreatePrinterDC would fail without asking.
    BOOL CreateInfoDC(const CPrinterSettings& settings);

private:
    bool SendJob();
    void DropJob();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CSafeFile> m_pdf;
    CFileFailure m_failure;
    // A printer's: the PDF of no name the job sends, and what the server said of it.
    int m_jobPdf = -1;
    CPrintJob m_job;
    std::string m_jobFailure;
};

// Print dialog flags.
enum : DWORD {
    PD_ALLPAGES = 0x0,
    PD_NOSELECTION = 0x4,
    PD_NOPAGENUMS = 0x8,
    PD_PRINTSETUP = 0x40,
    PD_RETURNDC = 0x100,
    PD_ENABLEPRINTTEMPLATE = 0x4000,
    PD_ENABLESETUPTEMPLATE = 0x8000,
    PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
    PD_HIDEPRINTTOFILE = 0x100000,
};

// The print dialog (or, printSetupOnly, the print-setup dialog) on a dialog template of the
// program (controls IDC_PRINT_*). Its first printer entry is the PDF file named in the output edit;
// the print server's queues follow, asked for as the dialog opens (a server that does not answer
// is told, and the dialog offers what it knows). The paper list is the chosen printer's. OK copies
// the choice into the application's printer settings.
class CPrintDialog : public CDialog {
public:
    CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent, UINT printTemplate, UINT setupTemplate);
    BOOL IsSetupOnly() const { return m_setupOnly; }
    DWORD m_flags;
    // The dialog's choice: filled from the application's settings at construction.
    CPrinterSettings m_settings;
    // Where a PDF file named without a folder goes: the drawing's folder (empty: the working one).
    std::string m_outputFolder;
    // The window's title when not the template's.
    std::string m_title;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillPapers();

    BOOL m_setupOnly;
    // The printer entries after the PDF file's, and the papers listed, as the settings name them.
    std::vector<std::string> m_printers;
    std::vector<std::string> m_papers;
};

// The framework's print information for one print or preview run.
struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;
    void SetMaxPage(UINT n) { m_nMaxPage = n; }

    std::unique_ptr<CPrintDialog> m_pPD;
    // The printer context DoPreparePrinting made.
    std::unique_ptr<CPrinterDC> m_pDC;
    BOOL m_bDirect = FALSE;  // print without the dialog
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    UINT m_nCurPage = 1;
    CRect m_rectDraw;
};

// Runs the print dialog of the information (unless printing directly or previewing) and, when
// confirmed, creates the printer context (m_pDC) on the application's settings. A printer is asked
// for first: one the server does not list, that refuses jobs or whose server does not answer is
// told by name and why. FALSE when cancelled or when the printer cannot be used (told).
BOOL DoPreparePrinting(CPrintInfo* info);

// Print preview of the application's printer: the preview window asks paint for every page
// (pages from 1 to pageCount) on a printing context. Its Print button closes it and answers IDOK,
// for the caller's own print command; closing answers IDCANCEL; 0 when it could not start. While
// a DialogRunner is active the pages are rendered once without showing the window (recorded as
// dialog id kPrintPreviewDialogId), and a script queued for that id presses Print.
inline constexpr unsigned int kPrintPreviewDialogId = 0xE900;
int RunPrintPreview(int pageCount, const std::function<void(CDC& dc, int page)>& paint, CWnd* parent);
