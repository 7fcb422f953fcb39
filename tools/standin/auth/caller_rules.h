#pragma once

#include "http_json.h"
#include "routes.h"

namespace tandivo::standin {

// Administrators and managers set the business up: settings, rates, imports.
// True for them; for anyone else answers 403 and gives false.
inline bool mayManageBusiness(const Caller &caller, httplib::Response &res)
{
    const std::string role = caller.role();
    if (role == "ADMIN" || role == "MANAGER")
        return true;
    sendError(res, 403, "You do not have permission to do that.");
    return false;
}

} // namespace tandivo::standin
