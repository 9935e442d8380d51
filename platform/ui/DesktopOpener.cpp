#include "platform/ui/DesktopOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// Browsers that draw in a terminal: xdg-open runs them in the foreground on the one it was given.
constexpr std::string_view kTextBrowsers[] = {"www-browser", "links2", "elinks", "links",
                                              "lynx",        "w3m",    "browsh"};
// xdg-open's own list with a display, less its text-mode tail.
constexpr std::string_view kGraphicalBrowsers =
    "x-www-browser:firefox:iceweasel:seamonkey:mozilla:epiphany:konqueror:chromium:chromium-browser:"
    "google-chrome";
// An opener that fails does so within seconds; one that ends later ran a browser that showed the page.
constexpr qint64 kFailureWindowMs = 20000;
constexpr int kPollMs = 100;
constexpr int kLatePollMs = 2000;

bool IsTextBrowser(const std::string& entry) {
    // "lynx %s", "/usr/bin/w3m -o ...": the command's own name.
    std::string command;
    std::istringstream(entry) >> command;
    command = command.substr(command.find_last_of('/') + 1);
    for (std::string_view text : kTextBrowsers)
        if (command == text) return true;
    return false;
}

// The program's environment with $BROWSER replaced.
std::vector<std::string> OpenerEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).substr(0, 8) != "BROWSER=") env.emplace_back(*e);
    env.push_back("BROWSER=" + DesktopOpenerBrowsers(std::getenv("BROWSER")));
    return env;
}

// Starts the opener detached from the program's terminal; 0 when it cannot be started.
pid_t StartOpener(const std::string& path) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program ignores SIGXFSZ; what the opener starts must not inherit that.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> env = OpenerEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char opener[] = "xdg-open";
    std::string file = path;
    char* argv[] = {opener, file.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, opener, &files, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? pid : 0;
}

// Looks at the opener on the window's thread until it ends; its failure in the first seconds is told.
void WatchOpener(pid_t pid, std::function<void()> notShown) {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, started, notShown = std::move(notShown)] {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        const bool early = started->elapsed() < kFailureWindowMs;
        if (ended == 0) {
            // Still running: reaped later without a word.
            if (!early) timer->setInterval(kLatePollMs);
            return;
        }
        timer->stop();
        timer->deleteLater();
        const bool failed = ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (failed && early && notShown) notShown();
    });
    timer->start(kPollMs);
}

}  // namespace

std::string DesktopOpenerBrowsers(const char* userBrowsers) {
    std::string browsers;
    std::istringstream entries(userBrowsers ? userBrowsers : "");
    for (std::string entry; std::getline(entries, entry, ':');)
        if (!entry.empty() && !IsTextBrowser(entry)) browsers += entry + ":";
    return browsers + std::string(kGraphicalBrowsers);
}

BOOL AfxOpenWithDesktop(const std::string& path, std::function<void()> notShown) {
    const pid_t pid = StartOpener(path);
    if (pid == 0) return FALSE;
    WatchOpener(pid, std::move(notShown));
    return TRUE;
}
