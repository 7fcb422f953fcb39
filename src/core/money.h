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

} // namespace tandivo
