// Waiting on the window's thread for work a thread of its own does (the print server's answers):
// the windows repaint meanwhile, and what the user types or clicks waits for the end.
#pragma once

#include <chrono>
#include <functional>

// Until done() holds (TRUE) or the deadline passes (FALSE). Counts as a modal loop.
bool AfxWaitWithWindowsAlive(const std::function<bool()>& done,
                             std::chrono::steady_clock::time_point deadline);

// One turn of the window's events: repaints, timers and, with userInput, the user's clicks and keys
// (for a box of the wait's own while the other windows are blocked).
void AfxTurnWindowEvents(bool userInput);
