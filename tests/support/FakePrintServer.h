// A print server on a loopback port; while one lives, CUPS_SERVER names it. A mute one takes
// connections and never answers a word, as a stuck network printer's server does. Otherwise it
// answers the program's questions as CUPS does (its queues, jobs and their documents) for six queues,
// each with one fault of a real server: "office" none; "quota" refuses a job as it is made ("Quota
// limit reached."), "fussy" as its document comes ("Unsupported document-format"); "mute" never
// answers a job; "locked" asks for a password (kUser, kPassword); "paused" is paused ("Paused").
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
    enum Mode { kAnswering, kMute };
    // What "locked" takes.
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "secret";

    explicit FakePrintServer(Mode mode = kAnswering);
    ~FakePrintServer();

    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_address; }
    // Whether anybody has connected to a mute server.
    bool Asked() const;

    struct Job {
        std::map<std::string, std::string> attributes;  // the job's, as ippAttributeString gives them
        std::string document;                           // once the server took it whole
    };
    std::vector<Job> Jobs() const;

private:
    void Serve();
    // Reads and answers one request (a silent queue's job stays unanswered); false: the connection ends.
    bool Take(struct _http_s* http);
    bool Answer(struct _http_s* http, struct _ipp_s* request, std::string document);

    int m_listener = -1;
    std::string m_address;
    std::optional<std::string> m_previous;  // CUPS_SERVER before
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<Job> m_jobs;
    std::thread m_server;
};
