/*
 * Runs a fake CUPS server for tests. The constructor listens on a loopback port and points
 * CUPS_SERVER at it, which the destructor restores. When the server answers, a thread in Serve
 * polls the listener and every accepted connection. Serve hands each readable connection to Take,
 * which reads one HTTP request with its IPP message and any document, and passes them to Answer.
 * Answer finds the queue from printer-uri, applies that queue's fault to job operations, and
 * records jobs in m_jobs under m_mutex, which Jobs copies out for the test. The destructor sets
 * m_stop, which ends the loop and any waiting read.
 */
#include "tests/support/FakePrintServer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

// The queues (FakePrintServer.h) and their words: a refusal's, or why the queue is paused.
const std::map<std::string, const char*> kQueues = {{"office", ""},
                                                    {"quota", "Quota limit reached."},
                                                    {"fussy", "Unsupported document-format"},
                                                    {"mute", ""},
                                                    {"locked", ""},
                                                    {"paused", "Paused"}};

// Adds one printer group. Its URI carries the server's own address, so libcups sends later
// requests back here. Only "paused" gets a stopped state, with its reason as the message. The
// separator starts a new group for the next queue.
void AddQueue(ipp_t* response, const std::string& name, const char* reason, const std::string& address) {
    const char* const media[] = {"iso_a4_210x297mm", "iso_a3_297x420mm"};
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, name.c_str());
    // Where libcups sends the queue's jobs.
    const std::string uri = "ipp://" + address + "/printers/" + name;
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri.c_str());
    if (name == "paused") {
        ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_STOPPED);
        ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-state-message", nullptr, reason);
    }
    ippAddStrings(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-supported", 2, nullptr, media);
    ippAddSeparator(response);
}

}  // namespace

FakePrintServer::FakePrintServer(Mode mode) {
    http_addr_t address{};
    address.ipv4.sin_family = AF_INET;
    address.ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads the chosen port back.
    m_listener = httpAddrListen(&address, 0);  // a port of the system's choice
    socklen_t length = sizeof address;
    if (m_listener < 0 || getsockname(m_listener, &address.addr, &length) != 0) std::abort();
    m_address = "127.0.0.1:" + std::to_string(httpAddrPort(&address));
    // Any earlier value is kept for the destructor, which unsets the variable when there was none.
    if (const char* previous = std::getenv("CUPS_SERVER")) m_previous = previous;
    setenv("CUPS_SERVER", m_address.c_str(), 1);
    // A mute one only listens: the system completes the connections, and nobody reads one.
    if (mode == kAnswering) m_server = std::thread([this] { Serve(); });
}

FakePrintServer::~FakePrintServer() {
    // m_stop is set first so that the loop, which wakes at least every 50 ms, and any read waiting
    // in the timeout callback both give up; the listener is closed only after the thread is
    // joined.
    m_stop = true;
    if (m_server.joinable()) m_server.join();
    close(m_listener);
    if (m_previous)
        setenv("CUPS_SERVER", m_previous->c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
}

bool FakePrintServer::Asked() const {
    // A zero timeout only checks for a connection waiting to be accepted, so in answering mode it
    // sees only those Serve has not accepted yet.
    pollfd waiting{m_listener, POLLIN, 0};
    return poll(&waiting, 1, 0) > 0;
}

std::vector<FakePrintServer::Job> FakePrintServer::Jobs() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs;
}

void FakePrintServer::Serve() {
    std::vector<http_t*> clients;
    while (!m_stop) {
        std::vector<pollfd> waiting{{m_listener, POLLIN, 0}};
        for (http_t* client : clients)
            waiting.push_back({httpGetFd(client), POLLIN, 0});
        if (poll(waiting.data(), waiting.size(), 50) <= 0) continue;
        // waiting[i + 1] belongs to clients[i]. Walking backwards keeps the indexes still to come
        // valid after an erase. Any event, a hangup included, goes to Take, and its failure closes
        // the connection.
        for (std::size_t i = clients.size(); i-- > 0;)
            if (waiting[i + 1].revents && !Take(clients[i])) {
                httpClose(clients[i]);
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            }
        if (http_t* client = waiting[0].revents ? httpAcceptConnection(m_listener, 1) : nullptr) {
            // A client stopped halfway through a request leaves the read waiting until the end.
            const auto going = [](http_t*, void* server) {
                return static_cast<FakePrintServer*>(server)->m_stop ? 0 : 1;
            };
            // With a 0.05 s timeout the callback runs after each 50 ms of silence: returning 1
            // keeps waiting, and 0 gives up once m_stop is set.
            httpSetTimeout(client, 0.05, going, this);
            clients.push_back(client);
        }
    }
    for (http_t* client : clients)
        httpClose(client);
}

bool FakePrintServer::Take(http_t* http) {
    char resource[1024];
    http_state_t state;
    while ((state = httpReadRequest(http, resource, sizeof resource)) == HTTP_STATE_WAITING)
        usleep(1000);
    // Starting at an error status makes any request other than POST fail, which closes the
    // connection.
    http_status_t status = HTTP_STATUS_ERROR;
    while (state == HTTP_STATE_POST && (status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    // A client that sent Expect: 100-continue gets the interim answer before its body is read; a
    // failed write ends the connection.
    if (status != HTTP_STATUS_OK ||
        (httpGetExpect(http) == HTTP_STATUS_CONTINUE && httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0))
        return false;
    ipp_t* request = ippNew();
    const bool read = ippRead(http, request) == IPP_STATE_DATA;  // whole: the connection blocks
    std::string document;
    char buffer[8192];
    // Whatever follows the IPP message is the document, which stays empty when the request carries
    // none.
    for (ssize_t n; read && (n = httpRead2(http, buffer, sizeof buffer)) > 0;)
        document.append(buffer, static_cast<std::size_t>(n));
    const bool answered = read && Answer(http, request, std::move(document));
    ippDelete(request);
    return answered;
}

bool FakePrintServer::Answer(http_t* http, ipp_t* request, std::string document) {
    ipp_attribute_t* uri = ippFindAttribute(request, "printer-uri", IPP_TAG_URI);
    const std::string named = uri ? ippGetString(uri, 0, nullptr) : "";
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole string is looked up. A
    // missing URI gives "", which names no queue. ".../printers/quota" gives "quota".
    const auto queue = kQueues.find(named.substr(named.rfind('/') + 1));
    const bool known = queue != kQueues.end();
    const ipp_op_t operation = ippGetOperation(request);
    const bool job = known && (operation == IPP_OP_CREATE_JOB || operation == IPP_OP_SEND_DOCUMENT);
    // Faults touch only job operations, so listing and attribute queries work on every queue. No
    // branch below matches the fault name "office".
    const std::string fault = job ? queue->first : "";
    // The password's pair, "tester:secret", as a client sends it.
    const bool refused = fault == "locked" && std::string(httpGetField(http, HTTP_FIELD_AUTHORIZATION)) !=
                                                  "Basic dGVzdGVyOnNlY3JldA==";
    // Nothing is written, and returning true keeps the connection open, so the client waits for an
    // answer that never comes.
    if (operation == IPP_OP_CREATE_JOB && fault == "mute") return true;
    ipp_t* response = ippNewResponse(request);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Get-Printers without a known queue lists all six queues; Get-Printer-Attributes lists only
    // the named one.
    if (operation == IPP_OP_CUPS_GET_PRINTERS || (operation == IPP_OP_GET_PRINTER_ATTRIBUTES && known)) {
        for (const auto& [name, reason] : kQueues)
            if (!known || name == queue->first) AddQueue(response, name, reason, m_address);
    } else if (!job || refused) {
        // Any other operation, unknown queue or refused job gets not-found, except Cancel-Job,
        // which always gets OK. A refused job also gets HTTP 401 below.
        ippSetStatusCode(response,
                         operation == IPP_OP_CANCEL_JOB ? IPP_STATUS_OK : IPP_STATUS_ERROR_NOT_FOUND);
    } else if (fault == "quota" || (fault == "fussy" && operation == IPP_OP_SEND_DOCUMENT)) {
        // "quota" refuses both job steps and "fussy" refuses only the document, so a fussy job is
        // still made.
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_POSSIBLE);
        ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr, queue->second);
    } else if (operation == IPP_OP_CREATE_JOB) {
        // Job ids are 1-based positions, so the first job made gets 1. Every named request
        // attribute is kept, operation attributes included, at most 1023 characters each.
        Job& made = m_jobs.emplace_back();
        for (ipp_attribute_t* a = ippFirstAttribute(request); a; a = ippNextAttribute(request)) {
            char value[1024];
            ippAttributeString(a, value, sizeof value);
            if (ippGetName(a)) made.attributes[ippGetName(a)] = value;
        }
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", static_cast<int>(m_jobs.size()));
    } else {
        ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER);
        const int at = id ? ippGetInteger(id, 0) : 0;
        // A missing or out-of-range id drops the document but is still answered OK; a second
        // document for the same job replaces the first.
        if (at >= 1 && at <= static_cast<int>(m_jobs.size())) m_jobs[at - 1].document = std::move(document);
    }
    httpClearFields(http);
    if (refused) httpSetField(http, HTTP_FIELD_WWW_AUTHENTICATE, "Basic realm=\"CUPS\"");
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, ippLength(response));
    // If any step fails, the function returns false and Take's caller closes the connection.
    const bool sent = httpWriteResponse(http, refused ? HTTP_STATUS_UNAUTHORIZED : HTTP_STATUS_OK) >= 0 &&
                      ippWrite(http, response) == IPP_STATE_DATA && httpFlushWrite(http) >= 0;
    ippDelete(response);
    return sent;
}
