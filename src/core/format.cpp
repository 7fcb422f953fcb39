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
    if (!std::isfinite(x))
        x = 0;
    const double scale = std::pow(10.0, decimals);
    const double units = std::round(std::fabs(x) * scale);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", units);
    QString digits = QString::fromLatin1(buf);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    const qsizetype whole = digits.size() - std::max(decimals, 0);

    QString out = x < 0 && units != 0 ? QStringLiteral("-") : QString();
    for (qsizetype k = 0; k < whole; ++k) {
        if (grouping && k > 0 && (whole - k) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[k];
    }
    if (decimals > 0)
        out += QLatin1Char('.') + digits.right(decimals);
    return out;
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
    if (names.size() > shown)
        text += QObject::tr(" and %n more", nullptr, int(names.size() - shown));
    return text;
}

QString cleanName(const QString &name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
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
    if (!turns)
        return name;
    return QChar(0x2068) + name + QChar(0x2069);
}

} // namespace tandivo::format
