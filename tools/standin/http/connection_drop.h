#pragma once

// Closing a connection without a byte of answer, from inside its handler.
// httplib hands no socket to handlers: the one whose two ports are the
// request's is it. Shared by the stand-in and the tests' in-process server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tandivo::standin {

inline void dropConnection(int localPort, int peerPort)
{
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t len = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &len) != 0 || local.sin_family != AF_INET)
            continue;
        len = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &len) != 0)
            continue;
        if (ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == peerPort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

} // namespace tandivo::standin
