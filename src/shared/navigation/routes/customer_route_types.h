#pragma once

// Typed routes to the customers' pages (see route_registry.h).

#include "data/models/customer.h"

#include <QString>

#include <functional>

namespace tandivo {

// The customer form for a new customer, e.g. from a sale's customer picker.
// The form loads the price tiers itself. On a save it closes and hands the
// saved customer to `onSaved` (guard the opener with a QPointer); going back
// calls nothing.
struct NewCustomerRoute
{
    static constexpr const char *name = "new customer";
    // The name typed into the picker, to start the form with.
    QString initialName;
    std::function<void(const Customer &)> onSaved;
};

} // namespace tandivo
