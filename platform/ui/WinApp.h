// CWinApp: the application object on QApplication. The program defines one object of a derived
// class and calls AfxWinMain from main(); InitInstance builds the program and its main window,
// OnIdle runs when the queue drains, ExitInstance gives the exit code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/Cursor.h"

class CProfile;
class CWnd;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(std::string_view appName = "Tessaray");
    ~CWinApp() override;

    // TRUE lets the message loop run; FALSE ends the program (after ExitInstance).
    virtual BOOL InitInstance() { return TRUE; }
    // The exit code.
    virtual int ExitInstance();
    // Idle processing; lCount counts the calls since the last input. Returns TRUE for more calls.
    // Default: at 0 the idle update of the frames.
    virtual BOOL OnIdle(LONG lCount);
    // The message loop, in which the end of the desktop session closes the main window; returns
    // ExitInstance().
    virtual int Run();
    // TRUE when the arguments (m_args) ask for work that shows no window: without a display the
    // program then runs on the toolkit's offscreen platform.
    virtual BOOL ShowsNoWindow() const { return FALSE; }

    // The profile moves to the user's settings file (kel-vo/Tessaray.ini); until then it is the
    // in-memory profile, where every value reads as its default. A profile of that file already
    // read (CreateUserProfile) is taken as it is, so that the file is read once.
    void SetRegistryKey(std::string_view company, std::unique_ptr<CProfile> userProfile = nullptr);

    HCURSOR LoadStandardCursor(UINT id) const { return AfxLoadStandardCursor(id); }
    HCURSOR LoadCursor(UINT resourceId) const { return AfxLoadCursor(resourceId); }
    void BeginWaitCursor();
    void EndWaitCursor();

    int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value);
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue = {});
    BOOL WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);

    // ID_APP_EXIT: closes the main window as its close box would.
    void OnAppExit();

    std::string m_pszAppName;
    std::string m_pszRegistryKey;
    // The command-line arguments after the program name, without the toolkit's own options.
    std::vector<std::string> m_args;
    CWnd* m_pMainWnd = nullptr;

private:
    int m_waitCursors = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The arguments after the program's name that are the program's: the toolkit's documented options
// ("-style Fusion", "-platform offscreen", "--reverse", "-stylesheet=dark.qss" ...) go with their
// values, as the toolkit takes them.
std::vector<std::string> AfxProgramArguments(int argc, const char* const argv[]);
// TRUE when the program was started without a display for work that shows no window and runs on
// the toolkit's offscreen platform: nobody would see a message box.
BOOL AfxRunsWithoutDisplay();

// The program's entry: the QApplication (exceptions that reach its event dispatch are reported,
// never propagated), the toolkit's Japanese texts, the C numeric locale, on-screen message boxes,
// then the application object's InitInstance, Run and ExitInstance. Returns the exit code.
int AfxWinMain(int argc, char* argv[]);
// Installs the toolkit's Japanese translations (the "qtbase_ja" catalogue) once the application
// object exists; FALSE when the catalogue is not installed.
BOOL AfxInstallToolkitTranslations();
// The toolkit's default locale Japanese (dates, sizes), then its translations.
void AfxSetToolkitLocale();
