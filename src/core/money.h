#pragma once

#include <cmath>

namespace tandivo {

// Rounds to `decimals` places, halves away from zero (the rounding of every
// amount the system shows or sends). NaN and infinities give 0.
inline double roundHalfAway(double x, int decimals = 2)
{
    if (!std::isfinite(x))
        return 0;
    const double f = std::pow(10.0, decimals);
    // From 2^52 on every double is whole: x has no finer digits to round, and
    // scaling it would only add false ones (or overflow).
    if (std::fabs(x) * f >= 0x1p52)
        return x;
    const double r = std::round(x * f) / f;
    return r == 0 ? 0.0 : r; // never -0
}

inline double roundCents(double x)
{
    return roundHalfAway(x, 2);
}

// An amount worked out from amounts in cents and rates (pay, tax), rounded to
// cents as its decimal value is, halves away from zero. Such an amount has
// few decimals, but its working in binary lands a hair either side of them
// (1677.575 may come out as 1677.57499999...): that hair is let go at a
// millionth first, so every working of the same amount rounds alike. For
// amounts below a billion; larger ones round as roundCents does.
inline double roundWorkedCents(double x)
{
    if (!std::isfinite(x) || std::fabs(x) >= 1e9)
        return roundCents(x);
    const double millionths = std::round(x * 1e6);
    // m + 5000 over 10000 is whole exactly when it should be, and otherwise
    // at least 1/10000 away from whole: far more than the division's error.
    const double cents = std::trunc((millionths + std::copysign(5000.0, millionths)) / 10000.0);
    const double r = cents / 100;
    return r == 0 ? 0.0 : r; // never -0
}

} // namespace tandivo
