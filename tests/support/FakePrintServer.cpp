#include "tests/support/FakePrintServer.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Fault = FakePrintServer::Fault;

const char* const kMedia[] = {"iso_a4_210x297mm", "iso_a3_297x420mm"};

std::string QueueNamed(ipp_t* request) {
    ipp_attribute_t* uri = ippFindAttribute(request, "printer-uri", IPP_TAG_URI);
    const char* text = uri ? ippGetString(uri, 0, nullptr) : nullptr;
    const std::string s = text ? text : "";
    return s.substr(s.rfind('/') + 1);
}

void AddQueue(ipp_t* response, const FakePrintServer::Queue& q, const std::string& address) {
    const bool paused = q.fault == Fault::kPaused;
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, q.name.c_str());
    // Where libcups sends the queue's jobs.
    const std::string uri = "ipp://" + address + "/printers/" + q.name;
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri.c_str());
    ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state",
                  paused ? IPP_PSTATE_STOPPED : IPP_PSTATE_IDLE);
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-state-message", nullptr,
                 paused ? q.reason.c_str() : "");
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-default", nullptr, kMedia[0]);
    ippAddStrings(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-supported", 2, nullptr, kMedia);
    ippAddSeparator(response);
}

void Refuse(ipp_t* response, ipp_status_t status, const std::string& reason) {
    ippSetStatusCode(response, status);
    ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr, reason.c_str());
}

bool Respond(http_t* http, http_status_t status, ipp_t* response) {
    httpClearFields(http);
    const std::string text = httpStatus(status);
    if (status == HTTP_STATUS_UNAUTHORIZED)
        httpSetField(http, HTTP_FIELD_WWW_AUTHENTICATE, "Basic realm=\"CUPS\"");
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, response ? "application/ipp" : "text/plain");
    httpSetLength(http, response ? ippLength(response) : text.size());
    if (httpWriteResponse(http, status) < 0) return false;
    const bool written =
        response ? ippWrite(http, response) == IPP_STATE_DATA
                 : httpWrite2(http, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return written && httpFlushWrite(http) >= 0;
}

bool Authorized(http_t* http) {
    const std::string pair = std::string(FakePrintServer::kUser) + ":" + FakePrintServer::kPassword;
    char encoded[256];
    httpEncode64_2(encoded, sizeof encoded, pair.data(), static_cast<int>(pair.size()));
    return httpGetField(http, HTTP_FIELD_AUTHORIZATION) == "Basic " + std::string(encoded);
}

}  // namespace

FakePrintServer::FakePrintServer(std::vector<Queue> queues) : m_queues(std::move(queues)) {
    m_acceptor = std::thread([this] { Accept(); });
}

FakePrintServer::~FakePrintServer() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_acceptor.join();
    // A client stopped halfway through a request leaves its reader waiting: the end wakes it.
    for (const int fd : m_sockets)
        shutdown(fd, SHUT_RDWR);
    for (std::thread& client : m_clients)
        client.join();
}

std::vector<FakePrintServer::Job> FakePrintServer::Jobs() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs;
}

const FakePrintServer::Queue* FakePrintServer::Find(const std::string& name) const {
    for (const Queue& q : m_queues)
        if (q.name == name) return &q;
    return nullptr;
}

void FakePrintServer::Accept() {
    for (;;) {
        pollfd waiting{m_socket.Descriptor(), POLLIN, 0};
        const bool ready = poll(&waiting, 1, 50) > 0;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
        if (!ready) continue;
        if (http_t* http = httpAcceptConnection(m_socket.Descriptor(), 1)) {
            m_sockets.push_back(httpGetFd(http));
            m_clients.emplace_back([this, http] { Serve(http); });
        }
    }
}

void FakePrintServer::Serve(http_t* http) {
    const auto stopped = [this] {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_stop;
    };
    for (;;) {
        bool waiting = true;
        while (waiting && !httpWait(http, 50))
            waiting = !stopped();
        if (!waiting) break;
        char resource[1024];
        http_state_t state;
        while ((state = httpReadRequest(http, resource, sizeof resource)) == HTTP_STATE_WAITING)
            usleep(1000);
        if (state != HTTP_STATE_POST) break;
        http_status_t status;
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        if (status != HTTP_STATUS_OK) break;
        if (httpGetExpect(http) == HTTP_STATUS_CONTINUE && httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0)
            break;
        ipp_t* request = ippNew();
        ipp_state_t read;
        while ((read = ippRead(http, request)) != IPP_STATE_DATA && read != IPP_STATE_ERROR) {
        }
        std::string document;
        char buffer[8192];
        for (ssize_t n; read == IPP_STATE_DATA && (n = httpRead2(http, buffer, sizeof buffer)) > 0;)
            document.append(buffer, static_cast<std::size_t>(n));
        const bool answered = read == IPP_STATE_DATA && Answer(http, request, std::move(document));
        ippDelete(request);
        if (!answered) break;
    }
    httpClose(http);
}

bool FakePrintServer::Answer(http_t* http, ipp_t* request, std::string document) {
    const Queue* queue = Find(QueueNamed(request));
    const Fault fault = queue ? queue->fault : Fault::kNone;
    const ipp_op_t operation = ippGetOperation(request);
    const bool job = operation == IPP_OP_CREATE_JOB || operation == IPP_OP_SEND_DOCUMENT;
    if (job && fault == Fault::kPassword && !Authorized(http))
        return Respond(http, HTTP_STATUS_UNAUTHORIZED, nullptr);
    if (operation == IPP_OP_CREATE_JOB && fault == Fault::kSilentJob) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stopped.wait(lock, [this] { return m_stop; });
        return false;
    }
    ipp_t* response = ippNewResponse(request);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (operation == IPP_OP_CUPS_GET_PRINTERS) {
        for (const Queue& q : m_queues)
            AddQueue(response, q, m_socket.Address());
    } else if (operation == IPP_OP_GET_PRINTER_ATTRIBUTES && queue) {
        AddQueue(response, *queue, m_socket.Address());
    } else if (!queue || !job) {
        ippSetStatusCode(response,
                         operation == IPP_OP_CANCEL_JOB ? IPP_STATUS_OK : IPP_STATUS_ERROR_NOT_FOUND);
    } else if (operation == IPP_OP_CREATE_JOB && fault == Fault::kRefuseJob) {
        Refuse(response, IPP_STATUS_ERROR_NOT_POSSIBLE, queue->reason);
    } else if (operation == IPP_OP_CREATE_JOB) {
        Job made{queue->name, {}, {}, false};
        for (ipp_attribute_t* a = ippFirstAttribute(request); a; a = ippNextAttribute(request)) {
            char value[1024];
            ippAttributeString(a, value, sizeof value);
            if (ippGetName(a)) made.attributes[ippGetName(a)] = value;
        }
        m_jobs.push_back(std::move(made));
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", static_cast<int>(m_jobs.size()));
        ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
    } else if (fault == Fault::kRefuseDocument) {
        Refuse(response, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, queue->reason);
    } else {
        ipp_attribute_t* id = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER);
        const int at = id ? ippGetInteger(id, 0) : 0;
        if (at < 1 || at > static_cast<int>(m_jobs.size())) {
            ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
        } else {
            m_jobs[at - 1].document = std::move(document);
            m_jobs[at - 1].complete = true;
        }
    }
    lock.unlock();
    const bool sent = Respond(http, HTTP_STATUS_OK, response);
    ippDelete(response);
    return sent;
}
