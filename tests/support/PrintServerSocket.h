// A listening socket on a loopback port for a stand-in print server; while it lives, CUPS_SERVER
// names it.
#pragma once

#include <optional>
#include <string>

class PrintServerSocket {
public:
    PrintServerSocket();
    ~PrintServerSocket();
    PrintServerSocket(const PrintServerSocket&) = delete;
    PrintServerSocket& operator=(const PrintServerSocket&) = delete;

    int Descriptor() const { return m_listener; }
    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_address; }

private:
    int m_listener = -1;
    std::string m_address;
    std::optional<std::string> m_previous;
};
