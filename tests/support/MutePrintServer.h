// A print server that takes connections and never answers a word, as a stuck network printer's
// server does. While one lives, CUPS_SERVER names it.
#pragma once

#include <optional>
#include <string>

class MutePrintServer {
public:
    MutePrintServer();
    ~MutePrintServer();
    MutePrintServer(const MutePrintServer&) = delete;
    MutePrintServer& operator=(const MutePrintServer&) = delete;

    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_address; }
    // Whether anybody has connected.
    bool Asked() const;

private:
    int m_listener = -1;
    std::string m_address;
    std::optional<std::string> m_previous;
};
