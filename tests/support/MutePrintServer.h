// A print server that takes connections and never answers a word, as a stuck network printer's
// server does. While one lives, CUPS_SERVER names it.
#pragma once

#include <string>

#include "tests/support/PrintServerSocket.h"

class MutePrintServer {
public:
    // "127.0.0.1:port", as CUPS_SERVER has it.
    const std::string& Address() const { return m_socket.Address(); }
    // Whether anybody has connected.
    bool Asked() const;

private:
    // Only listens: the system completes the connections and queues them, and nobody ever reads one.
    PrintServerSocket m_socket;
};
