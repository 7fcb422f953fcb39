#pragma once

// A benchmark's service in a forked child process, so that its work never
// counts in the measuring process's time. `serve` runs in the child: it calls
// `announce(port)` once it listens and then serves until the child is killed.
//
//     pid_t child = 0;
//     const int port = bench::serveInChild(&child, [](const auto &announce) {
//         httplib::Server server;
//         announce(server.bind_to_any_port("127.0.0.1"));
//         server.listen_after_bind();
//     });

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace tandivo::bench {

inline int serveInChild(pid_t *child, const std::function<void(const std::function<void(int)> &)> &serve)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::abort();
    *child = ::fork();
    if (*child == 0) {
        ::close(fds[0]);
        serve([fd = fds[1]](int port) {
            if (::write(fd, &port, sizeof port) != sizeof port)
                ::_exit(1);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    int port = 0;
    if (::read(fds[0], &port, sizeof port) != sizeof port)
        std::abort();
    ::close(fds[0]);
    return port;
}

} // namespace tandivo::bench
