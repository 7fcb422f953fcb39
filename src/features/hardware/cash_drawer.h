#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo::hardware {

// Pulses the drawer on the receipt printer's drawer port: the given pin, else
// the profile's, else pin 2. True when the spooler took the whole pulse; false
// (never an error) without a receipt printer or on any failure.
QCoro::Task<bool> openCashDrawer(std::optional<int> pin = std::nullopt);

// The profile has a drawer and there is a receipt printer to pulse it through.
bool drawerSupported();

// Whether a completed sale opens the drawer: "every_sale" always, "manual"
// never, anything else when the payment included cash.
bool saleOpensDrawer(const QString &drawerFires, bool cashTendered);

// After a completed sale: pulses the drawer when it is supported and the
// profile's rule calls for it, without waiting for the result. True when a
// pulse was started.
bool openDrawerAfterSale(bool cashTendered);

} // namespace tandivo::hardware
