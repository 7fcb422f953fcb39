#pragma once

// Typed routes to the activity log (see route_registry.h).

namespace tandivo {

// The activity log: the service's audit trail of sensitive actions, with its
// filter by kind of action and its search. A page of its own.
struct ActivityLogRoute
{
    static constexpr const char *name = "activity log";
};

} // namespace tandivo
