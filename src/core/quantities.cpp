#include "core/quantities.h"

#include "core/money.h"

#include <charconv>
#include <cmath>

namespace tandivo {

double roundQty(double x)
{
    return roundHalfAway(x, 3);
}

QString qtyText(double x)
{
    const double q = roundQty(x);
    // The exact decimal digits of q: scaling by 1000 first (as money
    // formatting does) makes up digits for quantities beyond 2^53 / 1000.
    char buf[400];
    const int decimals = q == std::trunc(q) ? 0 : 3;
    const std::to_chars_result end =
        std::to_chars(buf, buf + sizeof buf, q, std::chars_format::fixed, decimals);
    QString s = QString::fromLatin1(buf, end.ptr - buf);
    if (decimals > 0) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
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
