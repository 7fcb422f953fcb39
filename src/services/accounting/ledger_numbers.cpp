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
    const std::optional<IsoTime> t = readIsoTime(isoText);
    if (!t)
        return std::nullopt;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(t->at.time_since_epoch()).count(), Qt::UTC);
    // With a zone: the day of that moment in UTC; without one: the local day it names.
    return t->offsetSeconds ? at.date() : at.toLocalTime().date();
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
    return day ? QLocale::c().toString(*day, QStringLiteral("dd/MM/yy")) : QString();
}

QString longDayOf(const QString &isoText)
{
    const std::optional<QDate> day = ledgerDayNamed(isoText);
    return day ? QLocale::c().toString(*day, QStringLiteral("d MMM yyyy")) : QString();
}

} // namespace tandivo::accounting
