#include "core/quantities.h"

#include "core/format.h"
#include "core/money.h"

#include <cmath>

namespace tandivo {

double roundQty(double x)
{
    const double r = roundHalfAway(x, 3);
    // Beyond about 1e305 the scaling overflows; such a value has no decimals.
    return std::isfinite(r) ? r : (std::isfinite(x) ? x : 0.0);
}

QString qtyText(double x)
{
    const double q = roundQty(x);
    if (q == std::trunc(q))
        return format::fixed(q, 0);
    QString s = format::fixed(q, 3);
    // A non-whole q has a non-zero digit among its three decimals, so the
    // point stays.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

QString qtyWithUnit(double quantity, const std::optional<QString> &unit)
{
    const QString u = unit ? unit->trimmed() : QString();
    if (u.isEmpty())
        return qtyText(quantity);
    return qtyText(quantity) + QLatin1Char(' ') + u;
}

} // namespace tandivo
