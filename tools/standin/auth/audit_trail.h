#pragma once

// The audit trail: what the signed-in users changed through the other
// endpoints, recorded after each change that succeeded, newest first in
// "/audit".

#include "routes.h"

namespace tandivo::standin {

// Records the request when it changed something (not a read, answered 2xx)
// and is one the trail keeps (not an upload, error report or control of the
// stand-in itself).
void recordAudit(SharedStore &store, const Caller &caller, const httplib::Request &req,
                 const httplib::Response &res);

// Appends an entry; `createdAt` in seconds since the epoch.
void addAuditEntry(StandinStore &store, const Caller &caller, std::string_view action, std::string_view summary,
                   int64_t createdAt);

} // namespace tandivo::standin
