/*
 * Converts between days and the "yyyy-MM" text of their month; periodDays builds on periodStart,
 * so both refuse the same texts.
 */
#include "services/payroll/pay_period.h"

#include <algorithm>

namespace tandivo::payroll {

QString periodOf(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM"));
}

std::optional<QDate> periodStart(const QString &period)
{
    const QStringList parts = period.split(QLatin1Char('-'));
    // "2024-2" fails on its length and "2024-03-01" on its three parts; "2024-13" passes here and
    // is refused below, as it gives no valid date.
    if (parts.size() != 2 || parts.at(0).size() != 4 || parts.at(1).size() != 2)
        return std::nullopt;
    bool yearRead = false;
    bool monthRead = false;
    const int year = parts.at(0).toInt(&yearRead);
    const int month = parts.at(1).toInt(&monthRead);
    const QDate first(year, month, 1);
    if (!yearRead || !monthRead || !first.isValid())
        return std::nullopt;
    return first;
}

std::optional<std::pair<QDate, QDate>> periodDays(const QString &period)
{
    const std::optional<QDate> first = periodStart(period);
    if (!first)
        return std::nullopt;
    // Stepping back from the next month's first day finds the month's length: 2024-02-01,
    // 2024-03-01, 2024-02-29.
    return std::pair{*first, first->addMonths(1).addDays(-1)};
}

QStringList periodChoices(const QStringList &known, const QString &current)
{
    QStringList out = known;
    out << current;
    // std::unique drops only equal neighbours, so the sort must come first; zero-padded months
    // sort as text in date order.
    std::sort(out.begin(), out.end(), std::greater<>());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace tandivo::payroll
