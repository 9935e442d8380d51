// The print server (CUPS), asked with a bound: its queues with their papers and state, and the
// user's default printer. A server that accepts connections and never answers costs the bound
// once per question, never the program: every question runs on a thread of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

template <class T>
class CProgramSlot;  // platform/ProgramState.h

// A paper a queue offers: its name as printers name papers ("A4", "B4" of the Japanese series,
// "Letter", or the server's own name for others), the size of the upright sheet and the edges
// the printer cannot print on, in millimetres.
struct CPrinterPaper {
    std::string name;
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct CPrintQueue {
    std::string name;
    BOOL accepting = TRUE;  // takes jobs ("cupsreject" says no)
    std::string reason;     // the server's words on why it refuses them
    std::string defaultPaper;
    std::vector<CPrinterPaper> papers;
    BOOL paused = FALSE;  // stopped ("cupsdisable"): jobs wait until it goes on

    // The paper of that name, else nullptr.
    const CPrinterPaper* FindPaper(std::string_view paper) const;
};

struct CPrintServerAnswer {
    enum Status {
        kAnswered,
        kNoServer,     // nothing serves printing here (the local server is not running)
        kUnreachable,  // the server the user set up refused the connection or is unknown
        kNoAnswer,     // connected, or still connecting, and nothing came within the bound
    };
    Status status = kNoServer;
    // As PrintServerName names it.
    std::string server;
    std::vector<CPrintQueue> queues;
    std::string defaultQueue;  // empty when the user and the server name none

    // The queue of that name, else nullptr.
    const CPrintQueue* Find(std::string_view name) const;
};

// The print server as messages name it: "host:port" (an IPv6 address in brackets), a socket's path.
std::string PrintServerName(const std::string& host, int port);

// Milliseconds a question to the print server may take (3000).
CProgramSlot<int>& AfxPrintServerTimeoutSlot();
// What the print server said last (kNoServer and nothing until it is asked).
CProgramSlot<CPrintServerAnswer>& AfxKnownPrintersSlot();

// A question on its way; its thread may outlive it (a mute server keeps it until libcups gives up).
class CPrintServerQuestion {
public:
    // Starts asking at once.
    CPrintServerQuestion();
    BOOL IsAnswered() const;
    // Waits for the answer up to the bound from the start; the answer, or kNoAnswer.
    CPrintServerAnswer Wait() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Asks and waits up to the bound: the server, or whoever stands in for it (a test).
CPrintServerAnswer AskPrintServer();
using PrintServerStandIn = std::function<CPrintServerAnswer()>;
CProgramSlot<PrintServerStandIn>& AfxPrintServerStandInSlot();

// While one lives, this thread's print server is none: the toolkit's printer objects made meanwhile
// ask nothing and print into files. Nests.
class CNoPrintServerScope {
public:
    CNoPrintServerScope();
    ~CNoPrintServerScope();
    CNoPrintServerScope(const CNoPrintServerScope&) = delete;
    CNoPrintServerScope& operator=(const CNoPrintServerScope&) = delete;
};
