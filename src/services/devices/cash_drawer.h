#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo::devices {

class Devices;

// What became of a drawer pulse.
enum class PulseResult {
    Sent,         // the spooler took the whole pulse
    NoPrinter,    // there is no receipt printer to send it through
    NotAccepting, // the receipt printer is stopped or refusing jobs
    Failed,       // anything else
};

// Pulses the drawer on the receipt printer's drawer port: the given pin, else
// the profile's (pin 2 for anything but 5). Never throws.
QCoro::Task<PulseResult> pulseDrawer(Devices &devices, std::optional<int> pin);

// pulseDrawer() as a yes or no: true when the spooler took the whole pulse.
QCoro::Task<bool> openCashDrawer(Devices &devices, std::optional<int> pin = std::nullopt);

// The profile has a drawer and there is a receipt printer to pulse it through.
QCoro::Task<bool> drawerSupported(Devices &devices);

// Whether a completed sale opens the drawer: "every_sale" always, "manual"
// never, anything else when the payment included cash.
bool saleOpensDrawer(const QString &drawerFires, bool cashTendered);

// After a completed sale: pulses the drawer when it is supported and the
// profile's rule calls for it. True when a pulse was sent; the till starts it
// without waiting.
QCoro::Task<bool> openDrawerAfterSale(Devices &devices, bool cashTendered);

} // namespace tandivo::devices
