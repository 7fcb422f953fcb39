#pragma once

// The stand-in's own address as the client reached it (never the Host
// header), for the addresses it hands out of what it serves itself.

#include <httplib.h>

#include <string>

namespace tandivo::standin {

inline std::string ownAddress(const httplib::Request &req)
{
    const bool v6 = req.local_addr.find(':') != std::string::npos;
    std::string base = "http://";
    base.append(v6 ? "[" + req.local_addr + "]" : req.local_addr)
        .append(":")
        .append(std::to_string(req.local_port));
    return base;
}

} // namespace tandivo::standin
