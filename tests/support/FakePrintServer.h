// A print server on a loopback port that answers the program's questions as CUPS does (its queues,
// jobs and their documents), each queue with one fault of a real server: a job refused as it is
// made (a quota) or as its document comes, a job never answered, a password asked for, a queue
// paused. While one lives, CUPS_SERVER names it.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PrintServerSocket.h"

class FakePrintServer {
public:
    enum class Fault { kNone, kRefuseJob, kRefuseDocument, kSilentJob, kPassword, kPaused };
    struct Queue {
        std::string name;
        Fault fault = Fault::kNone;
        std::string reason;  // the refusal's words, or the paused queue's
    };
    // What kPassword queues take.
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "secret";

    explicit FakePrintServer(std::vector<Queue> queues);
    ~FakePrintServer();
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_socket.Address(); }

    struct Job {
        std::string queue;
        std::map<std::string, std::string> attributes;  // the job's, as ippAttributeString gives them
        std::string document;
        bool complete = false;  // the document came and the server took it
    };
    std::vector<Job> Jobs() const;

private:
    void Accept();
    void Serve(struct _http_s* http);
    // The answer to one request; false: none (a silent queue), and the connection ends.
    bool Answer(struct _http_s* http, struct _ipp_s* request, std::string document);
    const Queue* Find(const std::string& name) const;

    std::vector<Queue> m_queues;
    PrintServerSocket m_socket;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::vector<Job> m_jobs;
    std::vector<std::thread> m_clients;
    std::vector<int> m_sockets;
    std::thread m_acceptor;
};
