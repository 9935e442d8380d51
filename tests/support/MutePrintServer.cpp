/*
 * Asked polls the listening socket, without waiting, for a pending connection.
 */
#include "tests/support/MutePrintServer.h"

#include <poll.h>

bool MutePrintServer::Asked() const {
    pollfd waiting{m_socket.Descriptor(), POLLIN, 0};
    return poll(&waiting, 1, 0) > 0;
}
