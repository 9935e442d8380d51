/*
 * Keeps windows responsive while code waits: a wait checks its predicate and, until it holds or
 * the deadline passes, turns queued events other than user input every 10 ms. Events are turned
 * only on the application's own thread.
 */
#include "platform/ui/AliveWait.h"

#include <QCoreApplication>
#include <QThread>
#include <thread>

#include "platform/ui/MessageTranslation.h"

namespace {

// False when no application exists, so events are never turned before one is created.
bool OnWindowThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void AfxTurnWindowEvents(bool userInput) {
    if (OnWindowThread())
        QCoreApplication::processEvents(userInput ? QEventLoop::AllEvents
                                                  : QEventLoop::ExcludeUserInputEvents);
}

bool AfxWaitWithWindowsAlive(const std::function<bool()>& done,
                             std::chrono::steady_clock::time_point deadline) {
    // The session's end waits for the loop as it waits for a dialog's.
    const CModalLoopScope modal;
    // done is checked before the deadline, so a wait that is already finished returns true even
    // past the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        AfxTurnWindowEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
