#include "tests/support/MutePrintServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

MutePrintServer::MutePrintServer() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    m_address = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    if (const char* previous = std::getenv("CUPS_SERVER")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    setenv("CUPS_SERVER", m_address.c_str(), 1);
    m_thread = std::thread([this] {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0) continue;
            m_accepted.push_back(connection);  // held open, never read or written
            ++m_connections;
        }
    });
}

MutePrintServer::~MutePrintServer() {
    m_stop = true;
    m_thread.join();
    for (int connection : m_accepted)
        close(connection);
    close(m_listener);
    if (m_hadPrevious)
        setenv("CUPS_SERVER", m_previous.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
}
