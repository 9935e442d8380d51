#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/ProcessEnd.h"
#include "platform/Profile.h"
#include "platform/StartupMarks.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Idle.h"
#include "platform/ui/MessageBoxUi.h"
#include "platform/ui/SessionEnd.h"
#include "platform/ui/detail/WndImpl.h"
#include "resources/ResourceIds.h"

namespace {
CWinApp* g_app = nullptr;
bool g_withoutDisplay = false;

// Exceptions must never unwind through Qt's event dispatch: whatever an entry point did not catch
// is reported here.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            AfxReportCurrentException();
            return false;
        }
    }
};

// The toolkit's documented options (QGuiApplication's, QApplication's and the X11 platform's),
// written with one or two "-"; those marked take the next argument as their value.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"display", true},         {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false}};
// Options whose value follows "=" in the same argument.
constexpr std::string_view kJoinedToolkitOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

// How many arguments from this one the toolkit takes: 0 (not its option), 1 or 2 (with a value).
int ToolkitArguments(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') return 0;
    const std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    for (std::string_view prefix : kJoinedToolkitOptions)
        if (name.substr(0, prefix.size()) == prefix) return 1;
    for (const ToolkitOption& option : kToolkitOptions)
        if (name == option.name) return option.takesValue ? 2 : 1;
    return 0;
}
}  // namespace

CWinApp::CWinApp(std::string_view appName) : m_pszAppName(appName) {
    g_app = this;
    Commands().OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
    AfxGetProfile().Sync();
    return 0;
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount == 0) CFrameWnd::IdleUpdateAllFrames();
    return FALSE;
}

int CWinApp::Run() {
    AfxInstallIdleHook();
    AfxRequestIdle();
    // The desktop's logout reaches the main window's close; a print from the command line never
    // runs this loop, so a signal still ends it at once.
    if (m_pMainWnd) AfxInstallSessionEnd();
    QApplication::exec();
    AfxRemoveSessionEnd();
    AfxSetProcessEnding();
    return ExitInstance();
}

void CWinApp::SetRegistryKey(std::string_view company, std::unique_ptr<CProfile> userProfile) {
    m_pszRegistryKey = std::string(company);
    AfxSetProfile(userProfile ? std::move(userProfile) : CreateUserProfile());
}

void CWinApp::BeginWaitCursor() {
    ++m_waitCursors;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWinApp::EndWaitCursor() {
    if (m_waitCursors <= 0) return;
    --m_waitCursors;
    QGuiApplication::restoreOverrideCursor();
}

int CWinApp::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    return AfxGetProfile().GetProfileInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    return AfxGetProfile().WriteProfileInt(section, entry, value);
}

std::string CWinApp::GetProfileString(std::string_view section, std::string_view entry,
                                      std::string_view defaultValue) {
    return AfxGetProfile().GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value) {
    return AfxGetProfile().WriteProfileString(section, entry, value);
}

void CWinApp::OnAppExit() {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->OnClose();
    else
        QCoreApplication::quit();
}

CWinApp* AfxGetApp() {
    return g_app;
}
CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

namespace ui_detail {
QWidget* DialogParent(CWnd* pWnd) {
    if (pWnd && pWnd->GetWidget()) return pWnd->GetWidget()->window();
    if (CWnd* main = AfxGetMainWnd(); main && main->GetWidget()) return main->GetWidget()->window();
    return QApplication::activeWindow();
}
}  // namespace ui_detail

BOOL AfxInstallToolkitTranslations() {
    // The toolkit's own dialogs (files, printing, preview) speak the language of the menus.
    static QTranslator* translator = nullptr;
    if (translator) return TRUE;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return FALSE;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return TRUE;
}

void AfxSetToolkitLocale() {
    // Dates, sizes and words of the toolkit's own dialogs follow the menus' language whatever the
    // user's locale. The program formats no number through the toolkit's locale: files and the
    // screen show numbers in the C locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    AfxInstallToolkitTranslations();
}

std::vector<std::string> AfxProgramArguments(int argc, const char* const argv[]) {
    std::vector<std::string> args;
    for (int i = 1; i < argc;) {
        const int taken = ToolkitArguments(argv[i]);
        if (taken == 0) args.emplace_back(argv[i]);
        i += std::max(taken, 1);
    }
    return args;
}

BOOL AfxRunsWithoutDisplay() {
    return g_withoutDisplay ? TRUE : FALSE;
}

int AfxWinMain(int argc, char* argv[]) {
    CWinApp* app = AfxGetApp();
    // Before the toolkit exists: whether it may connect to a display at all.
    if (app) app->m_args = AfxProgramArguments(argc, argv);
    // Work without a window needs no display: without one (and without a platform the user chose)
    // the toolkit would abort on connecting to it.
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (app && app->ShowsNoWindow() && unset("DISPLAY") && unset("WAYLAND_DISPLAY") &&
        unset("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        g_withoutDisplay = true;
    }
    // Past a file size limit a write must fail and be told like a full disk, not end the program
    // halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    GuardedApplication qapp(argc, argv);
    // The toolkit has taken its options out of argv, its platform's undocumented ones too.
    if (app) app->m_args = AfxProgramArguments(argc, argv);
    AfxStartupMark("qt");
    AfxSetToolkitLocale();
    // Qt adopts the user's locale; numbers in files and dimensions must never see a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // The main frame decides when the program ends (its OnClose), not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    AfxInstallMessageBoxUi();
    if (!app) return 1;
    QCoreApplication::setApplicationName(QString::fromStdString(app->m_pszAppName));
    int code;
    if (!AfxTryCallOr(FALSE, [&] { return app->InitInstance(); })) {
        AfxSetProcessEnding();
        code = AfxTryCallOr(1, [&] { return app->ExitInstance(); });
    } else {
        code = AfxTryCallOr(1, [&] { return app->Run(); });
    }
    // Windows still open go before the QApplication does; their CWnd objects see them gone.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.emplace_back(w);
    for (QPointer<QWidget>& w : windows)
        delete w.data();  // a window may have taken its children along
    return code;
}
