#pragma once

// One precision and one look for quantities: three decimals, whole numbers
// without a decimal point.

#include <QString>

#include <optional>

namespace tandivo {

// x to three decimals, halves away from zero; 0 for NaN and infinities. A
// value too large to hold thousandths (beyond 2^52 / 1000) stays as it is.
double roundQty(double x);

// The rounded quantity for display: "3", "1.5", "0.125"; never "-0". Only
// digits the value holds: 1e15 + 0.5 is "1000000000000000.5".
QString qtyText(double x);

// qtyText followed by one space and the trimmed unit, when there is one ("2.5 kg").
QString qtyWithUnit(double quantity, const std::optional<QString> &unit);

} // namespace tandivo
