#include "platform/ui/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>

#include "platform/ui/MessageTranslation.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
// Written by the signal handler, read by the event loop.
int g_pipe[2] = {-1, -1};

struct SessionEnd {
    QSocketNotifier* notifier = nullptr;
    QMetaObject::Connection commitData;
    struct sigaction previous[std::size(kSignals)] = {};
    // A request waits for the open dialogs to close.
    bool pending = false;
    // The main window is being asked to close: further requests are this one.
    bool closing = false;
};

SessionEnd& State() {
    static SessionEnd state;
    return state;
}

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe holds a request already.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// The close box's road; TRUE when the main window went.
bool CloseMainWindow() {
    SessionEnd& state = State();
    state.closing = true;
    if (CWinApp* app = AfxGetApp()) app->OnAppExit();
    state.closing = false;
    CWnd* main = AfxGetMainWnd();
    return !main || !main->IsWindow();
}

void CloseWhenNoDialog() {
    SessionEnd& state = State();
    if (!state.pending) return;
    // The window must not go from under a dialog's loop.
    if (AfxInModalLoop()) {
        QTimer::singleShot(250, CloseWhenNoDialog);
        return;
    }
    state.pending = false;
    CloseMainWindow();
}

void OnSignalRead() {
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    SessionEnd& state = State();
    if (state.closing || state.pending) return;
    state.pending = true;
    CloseWhenNoDialog();
}

void OnCommitData(QSessionManager& manager) {
    // Without leave to ask, the drawing cannot be asked about; the manager decides what follows.
    if (!manager.allowsInteraction()) return;
    const bool closed = !AfxInModalLoop() && !State().closing && CloseMainWindow();
    manager.release();
    // A cancelled question (or an open dialog) keeps the session too.
    if (!closed) manager.cancel();
}

}  // namespace

void AfxInstallSessionEnd() {
    SessionEnd& state = State();
    if (state.notifier) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    state.notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(state.notifier, &QSocketNotifier::activated, [] { OnSignalRead(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        state.commitData = QObject::connect(app, &QGuiApplication::commitDataRequest, OnCommitData);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &state.previous[i]);
}

void AfxRemoveSessionEnd() {
    SessionEnd& state = State();
    if (!state.notifier) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &state.previous[i], nullptr);
    QObject::disconnect(state.commitData);
    delete state.notifier;
    state.notifier = nullptr;
    state.pending = false;
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}
