#include "services/accounting/ledger_numbers.h"

#include "core/format.h"
#include "core/iso_time.h"
#include "core/json.h"
#include "core/json_convert.h"

#include <QLocale>

#include <optional>

namespace tandivo::accounting {

std::optional<QDate> ledgerDayNamed(const QString &isoText)
{
    // The clock reading is enough: with a zone the day of that moment in UTC,
    // without one the local day it names (no zone database per line).
    const std::optional<IsoWall> wall = readIsoWall(isoText);
    if (!wall)
        return std::nullopt;
    return wall->namedDay();
}

QString listDayText(const QDate &day)
{
    const int year = day.year();
    if (year < 0 || year > 9999)
        return QLocale::c().toString(day, QStringLiteral("dd/MM/yy"));
    // Written by hand: a long ledger writes one per line.
    const int parts[] = {day.day(), day.month(), year % 100};
    QString out(8, QLatin1Char('/'));
    for (int k = 0; k < 3; ++k) {
        out[k * 3] = QLatin1Char(char('0' + parts[k] / 10));
        out[k * 3 + 1] = QLatin1Char(char('0' + parts[k] % 10));
    }
    return out;
}

double ledgerNumber(const boost::json::value *value)
{
    if (!value || value->is_null())
        return 0;
    if (value->is_number())
        return json::numberOf(*value).value_or(0);
    const QString text = json::textForm(*value);
    const QByteArray utf8 = text.toUtf8();
    return json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size()))).value_or(0);
}

QString ledgerMoney(const QString &currency, double amount)
{
    return format::money(currency, amount);
}

QString plainAmount(double amount)
{
    return format::grouped(amount, 2);
}

QString listDay(const QString &isoText)
{
    const std::optional<QDate> day = ledgerDayNamed(isoText);
    return day ? listDayText(*day) : QString();
}

QString longDayOf(const QString &isoText)
{
    const std::optional<QDate> day = ledgerDayNamed(isoText);
    return day ? QLocale::c().toString(*day, QStringLiteral("d MMM yyyy")) : QString();
}

} // namespace tandivo::accounting
