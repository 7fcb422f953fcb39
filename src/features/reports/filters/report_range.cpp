/*
 * Turns the period filter into a start and an end, and both of these into the label under the
 * filter bar. The period is worked out first and passed to rangeLabel(), so the dates shown are
 * those of the period given and not of a later "now".
 */
#include "features/reports/filters/report_range.h"

#include <QCoreApplication>

namespace tandivo::reports {

namespace {

// Free functions have no tr(), so the texts are looked up under a context of their own,
// "ReportRange".
QString rangeText(const char *text)
{
    return QCoreApplication::translate("ReportRange", text);
}

QString between(const ReportPeriod &p)
{
    return dayText(p.from.date()) + QStringLiteral(" \u2013 ") + dayText(p.to.date());
}

QDateTime monthStart(const QDateTime &now)
{
    const QDate today = now.date();
    return startOfDay(QDate(today.year(), today.month(), 1));
}

} // namespace

ReportPeriod reportPeriod(const ReportFilters &filters, const QDateTime &now)
{
    switch (filters.period) {
    case PeriodKind::today:
        return {startOfDay(now.date()), now};
    case PeriodKind::last7Days:
        // Counted in seconds, so the window starts at a time of day and not at midnight: 15 March
        // 10:00 gives 8 March 10:00, or an hour off if the clocks changed in between.
        return {now.addSecs(-7 * 24 * 3600), now};
    case PeriodKind::last30Days:
        return {now.addSecs(-30 * 24 * 3600), now};
    case PeriodKind::custom:
        // Without a picked range this leaves the switch and gets the month so far.
        if (filters.custom)
            return {filters.custom->start, endOfDay(filters.custom->end.date())};
        break;
    case PeriodKind::month:
        break;
    }
    return {monthStart(now), now};
}

QString rangeLabel(const ReportFilters &filters, const ReportPeriod &period, const QList<Branch> &branches)
{
    QString location = rangeText("All locations");
    if (filters.branchId) {
        // The general word stays when the loop finds no branch with the id.
        location = rangeText("Location");
        for (const Branch &b : branches) {
            if (b.id == *filters.branchId) {
                location = b.name;
                break;
            }
        }
    }
    QString text;
    switch (filters.period) {
    case PeriodKind::today:
        text = rangeText("Today (%1)").arg(dayText(period.from.date()));
        break;
    case PeriodKind::last7Days:
        text = rangeText("Last 7 days (%1)").arg(between(period));
        break;
    case PeriodKind::last30Days:
        text = rangeText("Last 30 days (%1)").arg(between(period));
        break;
    case PeriodKind::custom:
        text = between(period);
        break;
    case PeriodKind::month:
        text = rangeText("This month (%1)").arg(between(period));
        break;
    }
    return text + QStringLiteral(" \u00b7 ") + location;
}

CustomRangeBounds customRangeBounds(const ReportFilters &filters, const QDateTime &now)
{
    const int year = now.date().year();
    // In 2024 this offers 1 January 2019 to 1 January 2025.
    return {startOfDay(QDate(year - 5, 1, 1)), filters.custom.value_or(DateRange{monthStart(now), now}),
            startOfDay(QDate(year + 1, 1, 1))};
}

} // namespace tandivo::reports
