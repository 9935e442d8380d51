// A print server on a loopback port; while one lives, CUPS_SERVER names it. Without queues it takes
// connections and never answers a word, as a stuck network printer's server does. With queues it
// answers the program's questions as CUPS does (its queues, jobs and their documents), each queue
// with one fault of a real server: a job refused as it is made (a quota) or as its document comes,
// a job never answered, a password asked for, a queue paused.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

    explicit FakePrintServer(std::vector<Queue> queues = {});
    ~FakePrintServer();

    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_address; }
    // Whether anybody has connected to a server without queues.
    bool Asked() const;

    struct Job {
        std::string queue;
        std::map<std::string, std::string> attributes;  // the job's, as ippAttributeString gives them
        std::string document;                           // once the server took it whole
    };
    std::vector<Job> Jobs() const;

private:
    void Serve();
    // Reads and answers one request (a silent queue's job stays unanswered); false: the connection ends.
    bool Take(struct _http_s* http);
    bool Answer(struct _http_s* http, struct _ipp_s* request, std::string document);

    const std::vector<Queue> m_queues;
    int m_listener = -1;
    std::string m_address;
    std::optional<std::string> m_previous;  // CUPS_SERVER before
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<Job> m_jobs;
    std::thread m_server;
};
