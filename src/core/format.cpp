/*
 * Turns numbers and names into display text. fixed(), grouped() and both money forms end in
 * formatted(), which lays out the digits itself; shortestDecimal() goes through the JSON writer
 * instead. The name helpers are separate, with someNames() passing each name through isolated().
 */
#include "core/format.h"

#include "core/json_writer.h"
#include "core/money.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tandivo::format {

namespace {

// |x| rounded half away from zero to `decimals`, with its sign ("-" only
// when the rounded value is not zero), and "," between groups of three
// whole digits when `grouping`.
QString formatted(double x, int decimals, bool grouping)
{
    // NaN and infinities are shown as zero here, whereas shortestDecimal() gives an empty text for
    // them.
    if (!std::isfinite(x))
        x = 0;
    const double scale = std::pow(10.0, decimals);
    decimals = std::clamp(decimals, 0, 100);
    // The value is counted in units of its last decimal, so 1234.5 with two decimals becomes
    // 123450 and the point is only placed afterwards.
    const double units = std::round(std::fabs(x) * scale);
    char digits[400];
    int n = std::snprintf(digits, sizeof digits, "%.0f", units);
    if (n <= 0 || n >= int(sizeof digits))
        return QString();
    // Written into one buffer and made text once: long lists write many.
    char out[600];
    int at = 0;
    if (x < 0 && units != 0)
        out[at++] = '-';
    // Zeros are put in front until one whole digit is left. For 0.05 with two decimals the digits
    // are "5", so n is 1, pad is 2 and whole is 1: "005" is written as "0.05".
    const int pad = n <= decimals ? decimals + 1 - n : 0;
    const int whole = n + pad - decimals;
    auto digitAt = [&](int k) { return k < pad ? '0' : digits[k - pad]; };
    for (int k = 0; k < whole; ++k) {
        // A comma goes in where the whole digits still to come are a multiple of three: with four
        // of them, before the second, giving "1,234".
        if (grouping && k > 0 && (whole - k) % 3 == 0)
            out[at++] = ',';
        out[at++] = digitAt(k);
    }
    if (decimals > 0) {
        out[at++] = '.';
        for (int k = whole; k < whole + decimals; ++k)
            out[at++] = digitAt(k);
    }
    return QString::fromLatin1(out, at);
}

} // namespace

QString fixed(double x, int decimals)
{
    return formatted(x, decimals, false);
}

QString grouped(double x, int decimals)
{
    return formatted(x, decimals, true);
}

QString money(const QString &currency, double x)
{
    return currency + QLatin1Char(' ') + grouped(x, 2);
}

QString signedMoney(const QString &currency, double x)
{
    // Rounded before the sign is chosen, so the sign always agrees with the amount shown.
    const double cents = roundCents(x);
    const QString shown = money(currency, std::fabs(cents));
    return cents < 0 ? u'-' + shown : shown;
}

QString shortestDecimal(double x)
{
    if (!std::isfinite(x))
        return QString();
    if (x == 0)
        return QStringLiteral("0");
    // The JSON writer's plain form, which always has a point ("80.0").
    std::string text = json::formatDouble(x);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return QString::fromLatin1(text);
}

QString someNames(const QStringList &names, qsizetype shown)
{
    QStringList first;
    for (const QString &name : names.mid(0, shown))
        first.append(isolated(name));
    QString text = first.join(QStringLiteral(", "));
    // Seven names with five shown end in " and 2 more"; with five or fewer nothing is added.
    if (names.size() > shown)
        text += QObject::tr(" and %n more", nullptr, int(names.size() - shown));
    return text;
}

QString cleanName(const QString &name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        // Tabs go as well, being control characters. Surrogate halves have another category, so
        // characters written as pairs stay whole.
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    return clean;
}

QString isolated(const QString &name)
{
    const bool turns = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
        }
    });
    // Names without such characters come back unchanged, with no invisible marks added.
    if (!turns)
        return name;
    return QChar(0x2068) + name + QChar(0x2069);
}

} // namespace tandivo::format
