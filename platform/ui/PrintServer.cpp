#include "platform/ui/PrintServer.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ProgramState.h"

namespace {

using Clock = std::chrono::steady_clock;

// A socket path no server listens on: connecting fails at once.
constexpr const char* kNoServer = "/nonexistent/print-server";

// These are the attributes ReadQueue picks out; the server is asked for these alone.
const char* const kQueueAttributes[] = {
    "printer-name",  "printer-is-accepting-jobs", "printer-state",      "printer-state-message",
    "media-default", "media-supported",           "media-col-database",
};

// Takes the first value as text; a missing attribute or value gives an empty string.
std::string IppText(ipp_attribute_t* attr) {
    const char* s = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return s ? s : "";
}

// A missing integer gives 0, so an entry without margins counts as borderless. Sizes are in
// hundredths of a millimetre.
int Hundredths(ipp_t* col, const char* name) {
    ipp_attribute_t* attr = ippFindAttribute(col, name, IPP_TAG_INTEGER);
    return attr ? ippGetInteger(attr, 0) : 0;
}

struct MediaEntry {
    int width, height, left, top, right, bottom;
};

// An entry whose media-size collection is missing is skipped, so the result can be shorter than
// the attribute.
std::vector<MediaEntry> MediaDatabase(ipp_attribute_t* attr) {
    std::vector<MediaEntry> entries;
    for (int i = 0; i < ippGetCount(attr); ++i) {
        ipp_t* col = ippGetCollection(attr, i);
        ipp_attribute_t* size = col ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
        ipp_t* dims = size ? ippGetCollection(size, 0) : nullptr;
        if (!dims) continue;
        entries.push_back({Hundredths(dims, "x-dimension"), Hundredths(dims, "y-dimension"),
                           Hundredths(col, "media-left-margin"), Hundredths(col, "media-top-margin"),
                           Hundredths(col, "media-right-margin"), Hundredths(col, "media-bottom-margin")});
    }
    return entries;
}

// The paper a media name stands for: its printer's name ("A4") when it has one, its size.
bool PaperOf(const std::string& media, CPrinterPaper& paper) {
    if (media.empty() || media.rfind("custom_m", 0) == 0) return false;  // custom_min_, custom_max_
    // The name is tried as a PWG name first, then as a legacy name, then as a PPD name.
    const pwg_media_t* m = pwgMediaForPWG(media.c_str());
    if (!m) m = pwgMediaForLegacy(media.c_str());
    if (!m) m = pwgMediaForPPD(media.c_str());
    if (!m || m->width <= 0 || m->length <= 0) return false;
    paper.name = m->ppd ? m->ppd : media;
    // Sizes come in hundredths of a millimetre: A4, 21000 by 29700, becomes 210.0 by 297.0.
    paper.width = m->width / 100.0;
    paper.height = m->length / 100.0;
    return true;
}

// The printer's unprintable edges for the paper: of its entries of that size, the one with the
// widest edges (the bordered one where a borderless one is offered too).
void TakeMargins(CPrinterPaper& paper, const std::vector<MediaEntry>& database) {
    const MediaEntry* best = nullptr;
    // The size is rounded back to hundredths so that entries within 2 hundredths match: 210.0
    // becomes 21000, which matches an entry of 21001 but not one of 21003.
    const int w = static_cast<int>(paper.width * 100 + 0.5), h = static_cast<int>(paper.height * 100 + 0.5);
    for (const MediaEntry& e : database)
        if (std::abs(e.width - w) <= 2 && std::abs(e.height - h) <= 2 &&
            (!best ||
             e.left + e.top + e.right + e.bottom > best->left + best->top + best->right + best->bottom))
            best = &e;
    // A paper with no matching entry keeps edges of 0.
    if (!best) return;
    paper.left = best->left / 100.0;
    paper.top = best->top / 100.0;
    paper.right = best->right / 100.0;
    paper.bottom = best->bottom / 100.0;
}

// A name no table knows is shown as the server gave it.
std::string PaperName(const std::string& media) {
    CPrinterPaper paper;
    return PaperOf(media, paper) ? paper.name : media;
}

// Reads the attributes of one printer group. It leaves attr on the first one that ends the group
// (or on null), and the caller steps past it.
CPrintQueue ReadQueue(ipp_t* response, ipp_attribute_t*& attr) {
    CPrintQueue queue;
    std::vector<std::string> media;
    std::vector<MediaEntry> database;
    for (; attr && ippGetGroupTag(attr) == IPP_TAG_PRINTER; attr = ippNextAttribute(response)) {
        const char* name = ippGetName(attr);
        // An unnamed attribute separates one printer's group from the next.
        if (!name) break;
        if (!std::strcmp(name, "printer-name"))
            queue.name = IppText(attr);
        else if (!std::strcmp(name, "printer-is-accepting-jobs"))
            queue.accepting = ippGetBoolean(attr, 0) ? TRUE : FALSE;
        else if (!std::strcmp(name, "printer-state"))
            queue.paused = ippGetInteger(attr, 0) == IPP_PSTATE_STOPPED ? TRUE : FALSE;
        else if (!std::strcmp(name, "printer-state-message"))
            queue.reason = IppText(attr);
        else if (!std::strcmp(name, "media-default"))
            queue.defaultPaper = PaperName(IppText(attr));
        else if (!std::strcmp(name, "media-supported"))
            for (int i = 0; i < ippGetCount(attr); ++i)
                media.emplace_back(ippGetString(attr, i, nullptr));
        else if (!std::strcmp(name, "media-col-database"))
            database = MediaDatabase(attr);
    }
    // Papers keep the order of media-supported. When two media names give the same paper name,
    // only the first is kept.
    for (const std::string& m : media) {
        CPrinterPaper paper;
        if (!PaperOf(m, paper) || queue.FindPaper(paper.name)) continue;
        TakeMargins(paper, database);
        queue.papers.push_back(paper);
    }
    return queue;
}

// With no CUPS_SERVER set, a host of localhost or a socket path is the local default, so a failed
// connection means no local server rather than an unreachable one.
bool IsLocalDefault(const std::string& host) {
    if (std::getenv("CUPS_SERVER")) return false;
    return host == "localhost" || (!host.empty() && host[0] == '/');
}

const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;  // nobody is asked for one on the way
}

// libcups calls this at each timeout: 1 keeps waiting, 0 ends the wait and the request fails.
int WaitUntil(http_t*, void* deadline) {
    return Clock::now() < *static_cast<Clock::time_point*>(deadline) ? 1 : 0;
}

CPrintServerAnswer AskNow(const std::string& host, Clock::time_point deadline) {
    // libcups keeps the password callback per thread, so this thread never stops for a password.
    cupsSetPasswordCB2(NoPassword, nullptr);
    CPrintServerAnswer answer;
    answer.server = PrintServerName(host, ippPort());
    // The milliseconds left before the deadline. The value goes negative once the deadline has
    // passed.
    const auto left = [&] {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    };
    // A failure after the deadline is kNoAnswer, whatever caused it.
    const auto failed = [&] {
        if (left() <= 0)
            answer.status = CPrintServerAnswer::kNoAnswer;
        else
            answer.status =
                IsLocalDefault(host) ? CPrintServerAnswer::kNoServer : CPrintServerAnswer::kUnreachable;
        return answer;
    };
    int cancel = 0;
    // max(1, ...) keeps a past deadline from becoming a zero or negative connect timeout.
    http_t* http = httpConnect2(host.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                std::max(1, left()), &cancel);
    if (!http) return failed();
    // The timeout is in seconds: 2500 ms left gives 2.5, and WaitUntil then ends the wait at the
    // deadline.
    httpSetTimeout(http, std::max(1, left()) / 1000.0, WaitUntil, &deadline);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kQueueAttributes)), nullptr, kQueueAttributes);
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (!response) {
        httpClose(http);
        return failed();
    }
    answer.status = CPrintServerAnswer::kAnswered;
    // Attributes outside printer groups, such as the operation group, are skipped. A group without
    // printer-name adds no queue.
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;) {
        if (ippGetGroupTag(attr) != IPP_TAG_PRINTER) {
            attr = ippNextAttribute(response);
            continue;
        }
        CPrintQueue queue = ReadQueue(response, attr);
        if (!queue.name.empty()) answer.queues.push_back(std::move(queue));
        if (attr) attr = ippNextAttribute(response);
    }
    ippDelete(response);
    // The user's default as every program here takes it: LPDEST or PRINTER, lpoptions, the server's.
    if (cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr)) {
        answer.defaultQueue = dest->name;
        // The media option of the user's default destination replaces media-default, and only on
        // the queue of that name.
        const char* media = cupsGetOption("media", dest->num_options, dest->options);
        for (CPrintQueue& q : answer.queues)
            if (q.name == answer.defaultQueue && media && *media) q.defaultPaper = PaperName(media);
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return answer;
}

}  // namespace

// This is a linear search, and the first paper of that name wins.
const CPrinterPaper* CPrintQueue::FindPaper(std::string_view paper) const {
    for (const CPrinterPaper& p : papers)
        if (p.name == paper) return &p;
    return nullptr;
}

// An empty host or a socket path is returned unchanged. "::1" with 631 gives "[::1]:631", and
// "printhost" with 631 gives "printhost:631".
std::string PrintServerName(const std::string& host, int port) {
    if (host.empty() || host[0] == '/') return host;
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

const CPrintQueue* CPrintServerAnswer::Find(std::string_view name) const {
    for (const CPrintQueue& q : queues)
        if (q.name == name) return &q;
    return nullptr;
}

CProgramSlot<int>& AfxPrintServerTimeoutSlot() {
    // The slot is allocated once and never freed, so it stays usable while statics are destroyed.
    static auto& slot = *new CProgramSlot<int>([] { return 3000; });
    return slot;
}

CProgramSlot<CPrintServerAnswer>& AfxKnownPrintersSlot() {
    static auto& slot = *new CProgramSlot<CPrintServerAnswer>();
    return slot;
}

// The question and its thread share this state; whichever ends last frees it.
struct CPrintServerQuestion::State {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    CPrintServerAnswer answer;
    std::string server;
    Clock::time_point deadline;
};

CPrintServerQuestion::CPrintServerQuestion() : m_state(std::make_shared<State>()) {
    // The deadline is set here, so time spent before Wait counts against the bound.
    m_state->deadline =
        Clock::now() + std::chrono::milliseconds(std::max(1, AfxPrintServerTimeoutSlot().Get()));
    try {
        // The thread holds its own shared_ptr to the state, so destroying the question does not
        // stop it or free the state.
        std::thread([state = m_state] {
            // This thread's own settings of libcups: the server as the environment names it now.
            const std::string host = cupsServer();
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                // The name is stored before asking, so an answer that times out can still say
                // which server stayed silent.
                state->server = PrintServerName(host, ippPort());
            }
            CPrintServerAnswer answer = AskNow(host, state->deadline);
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                state->answer = std::move(answer);
                state->answered = true;
            }
            state->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to ask on: as a server that does not answer.
    }
}

BOOL CPrintServerQuestion::IsAnswered() const {
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->answered ? TRUE : FALSE;
}

// This can be called more than once; each call returns a copy. If the thread never started, it
// returns kNoAnswer with an empty server once the deadline plus 250 ms has passed.
CPrintServerAnswer CPrintServerQuestion::Wait() const {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // A little past the bound: libcups ends its own waits at the deadline.
    m_state->done.wait_until(lock, m_state->deadline + std::chrono::milliseconds(250),
                             [this] { return m_state->answered; });
    if (m_state->answered) return m_state->answer;
    CPrintServerAnswer late;
    late.status = CPrintServerAnswer::kNoAnswer;
    late.server = m_state->server;
    return late;
}

CProgramSlot<PrintServerStandIn>& AfxPrintServerStandInSlot() {
    static auto& slot = *new CProgramSlot<PrintServerStandIn>();
    return slot;
}

CPrintServerAnswer AskPrintServer() {
    if (const PrintServerStandIn& standIn = AfxPrintServerStandInSlot().Get()) return standIn();
    return CPrintServerQuestion().Wait();
}

namespace {
// The depth is per thread, like the libcups server setting, so only the outermost scope sets the
// server and resets it.
thread_local int g_noServerDepth = 0;
}  // namespace

CNoPrintServerScope::CNoPrintServerScope() {
    if (g_noServerDepth++ == 0) cupsSetServer(kNoServer);
}

CNoPrintServerScope::~CNoPrintServerScope() {
    if (--g_noServerDepth == 0) cupsSetServer(nullptr);
}
