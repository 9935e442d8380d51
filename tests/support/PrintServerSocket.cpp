/*
 * Opens a loopback TCP listener on a port the system picks by binding port zero, reads the chosen
 * port back into the address string, and points CUPS_SERVER at it. The destructor closes the
 * socket and restores CUPS_SERVER's earlier value, or unsets it when there was none.
 */
#include "tests/support/PrintServerSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

PrintServerSocket::PrintServerSocket() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Any failing step aborts the process. The backlog of 64 holds unaccepted connections.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 64) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    m_address = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    if (const char* previous = std::getenv("CUPS_SERVER")) m_previous = previous;
    setenv("CUPS_SERVER", m_address.c_str(), 1);
}

PrintServerSocket::~PrintServerSocket() {
    close(m_listener);
    if (m_previous)
        setenv("CUPS_SERVER", m_previous->c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
}
