#pragma once

// A cashier's till shift as the service keeps it: opened with the cash
// counted into the drawer, closed by counting it again. The service works
// out the variance (above 0: the drawer is over; below 0: short).

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo {

struct Shift
{
    QString id; // the text form of whatever JSON value the service sends
    std::optional<double> openingFloat;
    std::optional<QDateTime> openedAt;

    // Throws json::FormatError when the object has no id.
    static Shift fromJson(const json::bj::object &o);
};

// What closing a shift answers.
struct ShiftClosing
{
    double variance = 0; // 0 when the answer gives none
};

// The snack bar text after a close: "Shift closed — the till balances."
// within half a cent, else "Shift closed — over by 12.50." or "… short by 3.00.".
QString shiftClosedText(double variance);

} // namespace tandivo
