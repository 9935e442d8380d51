// A print server that accepts connections and never answers a word, as a stuck network printer's
// server does. While one lives, CUPS_SERVER names it.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class MutePrintServer {
public:
    MutePrintServer();
    ~MutePrintServer();
    MutePrintServer(const MutePrintServer&) = delete;
    MutePrintServer& operator=(const MutePrintServer&) = delete;

    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_address; }
    int Connections() const { return m_connections; }

private:
    int m_listener = -1;
    std::string m_address;
    std::string m_previous;
    bool m_hadPrevious = false;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stop{false};
    std::vector<int> m_accepted;
    std::thread m_thread;
};
