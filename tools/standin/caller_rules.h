#pragma once

#include "routes.h"

namespace tandivo::standin {

// Administrators and managers set the business up: rates, imports.
inline bool managesBusiness(const Caller &caller)
{
    const std::string role = caller.role();
    return role == "ADMIN" || role == "MANAGER";
}

} // namespace tandivo::standin
