/*
 * Formats figures for display and reads typed ones back. Dates use a fixed US English locale,
 * whatever the system language.
 */
#include "features/manufacturing/figures/production_text.h"

#include "core/format.h"
#include "core/json_convert.h"

#include <QLocale>
#include <QObject>

#include <cmath>

namespace tandivo::manufacturing {

namespace {

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString quantityText(double x)
{
    // Tests the value itself, not its rounded text: 12 gives "12", 12.5 gives "12.50" and 11.999
    // gives "12.00".
    if (x == std::round(x))
        return format::fixed(x, 0);
    return format::fixed(x, 2);
}

QString moneyText(const QString &currency, double x)
{
    return format::money(currency, x);
}

QString rateText(double percent)
{
    return format::fixed(percent, 1) + u'%';
}

QString shortDate(const std::optional<QDate> &date)
{
    return date ? english().toString(*date, QStringLiteral("d MMM")) : QObject::tr("date unknown");
}

QString longDate(const std::optional<QDate> &date)
{
    return date ? english().toString(*date, QStringLiteral("d MMM yyyy")) : QObject::tr("date unknown");
}

QString fieldNumber(double x)
{
    QString text = format::shortestDecimal(x);
    // A shortest form without a point gets one: 10 becomes "10.0", while 2.5 stays.
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> typedNumber(const QString &text, double blank)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return blank;
    // Held in a named variable because the string_view only points into its bytes.
    const QByteArray utf8 = trimmed.toUtf8();
    return json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size())));
}

} // namespace tandivo::manufacturing
