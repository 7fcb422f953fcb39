/*
 * Writes a double as plain decimal text, with "0" standing in for infinities and NaN too.
 */
#include "features/sales/document/number_text.h"

#include <charconv>
#include <cmath>

namespace tandivo::sales {

QString numberText(double x)
{
    if (!std::isfinite(x) || x == 0)
        return QStringLiteral("0");
    // Large enough for fixed form: 1e300 alone takes 301 digits.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace tandivo::sales
