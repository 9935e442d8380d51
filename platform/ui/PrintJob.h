// A print job handed to the print server (CUPS) by the program itself: the toolkit's own printing
// neither bounds the wait nor reports what the server said. The document goes on a thread of its
// own while the windows stay alive (a box with Cancel shows a wait that lasts); a server silent for
// the bound is given up; a queue that asks for a password is asked once, in the program's box,
// and never without a window.
#pragma once

#include <string>
#include <utility>
#include <vector>

template <class T>
class CProgramSlot;  // platform/ProgramState.h

struct CPrintJob {
    std::string queue;
    std::string title;
    // As "lp -o" takes them: media, copies, landscape.
    std::vector<std::pair<std::string, std::string>> options;
};

struct CPrintJobResult {
    enum Status {
        kAccepted,
        kRefused,          // the server said no (reason: its words)
        kNoAnswer,         // the server stayed silent for the bound
        kUnreachable,      // no connection could be made
        kBroken,           // the connection broke or the document could not be read (reason)
        kNeedsPassword,    // the queue asks for a password and none was given
        kPasswordRefused,  // the server did not take the name and password given
        kCancelled,        // the user stopped the wait
    };
    Status status = kBroken;
    std::string server;  // as PrintServerName names it
    std::string reason;
};

// Milliseconds the print server may stay silent while a job goes to it (20000). The bound is on
// silence, not on the whole: a big drawing on a slow network keeps the server busy, not silent.
CProgramSlot<int>& AfxPrintJobSilenceSlot();

// The progress box under a DialogRunner: a script queued for this id presses its Cancel at once.
inline constexpr unsigned int kPrintProgressDialogId = 0xE901;

// Sends the PDF behind the descriptor (read from its start; the caller keeps it) to the queue of
// the print server CUPS_SERVER or the user's settings name, and returns what became of it.
CPrintJobResult SubmitPrintJob(const CPrintJob& job, int pdf);
