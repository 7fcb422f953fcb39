#include "core/format.h"

#include <cmath>
#include <cstdio>

namespace tandivo::format {

namespace {

// Digits of |x| rounded half away from zero to `decimals`, split at the point.
void splitRounded(double x, int decimals, bool &negative, QString &intPart, QString &fracPart)
{
    if (!std::isfinite(x))
        x = 0;
    const double scale = std::pow(10.0, decimals);
    const double units = std::round(std::fabs(x) * scale);
    negative = x < 0 && units != 0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", units);
    QString digits = QString::fromLatin1(buf);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    intPart = digits.left(digits.size() - decimals);
    fracPart = digits.right(decimals);
}

} // namespace

QString fixed(double x, int decimals)
{
    bool negative;
    QString i, f;
    splitRounded(x, decimals, negative, i, f);
    QString out = negative ? QStringLiteral("-") : QString();
    out += i;
    if (decimals > 0)
        out += QLatin1Char('.') + f;
    return out;
}

QString grouped(double x, int decimals)
{
    bool negative;
    QString i, f;
    splitRounded(x, decimals, negative, i, f);
    QString g;
    const int n = int(i.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            g += QLatin1Char(',');
        g += i[k];
    }
    QString out = negative ? QStringLiteral("-") : QString();
    out += g;
    if (decimals > 0)
        out += QLatin1Char('.') + f;
    return out;
}

QString money(const QString &currency, double x)
{
    return currency + QLatin1Char(' ') + grouped(x, 2);
}

} // namespace tandivo::format
