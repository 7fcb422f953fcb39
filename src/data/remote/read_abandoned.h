#pragma once

// A read stopped part-way because its caller no longer wants it (the screen
// that asked was closed): nothing to show, nothing failed.

#include <exception>

namespace tandivo {

class ReadAbandoned : public std::exception
{
public:
    const char *what() const noexcept override { return "The read was stopped: nobody waits for it."; }
};

} // namespace tandivo
