/*
 * Does the fitting, formatting and tax arithmetic behind the receipt's text and HTML forms,
 * without keeping any state between calls. Widths are counted in QString's UTF-16 units.
 */
#include "services/documents/receipt_layout.h"

#include "core/format.h"
#include "services/settings/business_settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tandivo::documents::layout {

QString rule()
{
    return QString(kColumns, QLatin1Char('-'));
}

QString center(const QString &s)
{
    // An odd remainder is rounded down: a 5-character text gets (42 - 5) / 2 = 18 spaces before it
    // and none after.
    if (s.size() < kColumns)
        return QString((kColumns - s.size()) / 2, QLatin1Char(' ')) + s;
    return s.left(kColumns);
}

QString row(const QString &left, const QString &right)
{
    const qsizetype pad = kColumns - left.size() - right.size();
    if (pad > 0)
        return left + QString(pad, QLatin1Char(' ')) + right;
    return QString(left + right).left(kColumns);
}

QString money(const QString &currency, double x)
{
    return format::money(currency, x);
}

QString qty(double x)
{
    char buf[400];
    if (std::isfinite(x) && x == std::floor(x)) {
        // Negative zero equals 0 as well and would print as "-0", so it is replaced.
        std::snprintf(buf, sizeof buf, "%.0f", x == 0 ? 0.0 : x);
        return QString::fromLatin1(buf);
    }
    // Infinities and NaN also come this way, having failed the test for a whole number.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString dateText(const QDateTime &d)
{
    const QDate day = d.date();
    const QTime time = d.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", day.year(), day.month(), day.day(), time.hour(),
                             time.minute());
}

QStringList headLines(const BusinessSettings &s)
{
    QStringList out;
    for (const QString &line :
         {s.addressLine, s.city, s.phone.isEmpty() ? QString() : QStringLiteral("Tel: ") + s.phone, s.email,
          s.website}) {
        if (!line.isEmpty())
            out.push_back(line);
    }
    return out;
}

std::map<double, double> taxByRate(const QList<ReceiptLine> &lines, bool taxInclusive)
{
    std::map<double, double> out;
    for (const ReceiptLine &l : lines) {
        // Written as a negation so that a NaN rate is skipped too; as a key it would upset the
        // map's ordering.
        if (!(l.taxRate > 0))
            continue;
        // At 18 %, a tax-inclusive line of 118 holds 118 - 118 / 1.18 = 18; with tax on top, a
        // line of 100 bears 100 * 18 / 100 = 18.
        const double tax =
            taxInclusive ? l.lineTotal - l.lineTotal / (1 + l.taxRate / 100) : l.lineTotal * l.taxRate / 100;
        out[l.taxRate] += tax;
    }
    return out;
}

} // namespace tandivo::documents::layout
