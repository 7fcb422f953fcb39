#pragma once

// The seven views of the accounting screen, the periods it asks for and the
// request behind each view. All moments are local times.
//
//     const Period p = rangeDates(RangeKind::year, std::nullopt, clock.now());
//     const QString label = rangeLabel(View::profitLoss, RangeKind::year, p);
//     // "This year (1 Jan 2026 – 5 Mar 2026)"
//     const ApiQuery query = viewQuery(View::generalLedger, p, QStringLiteral("1100"));
//     // from, to (local time without a zone, with milliseconds) and code

#include "data/remote/api_path.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::accounting {

enum class View { profitLoss, balanceSheet, trialBalance, generalLedger, entries, expenses, accounts };

// In the order of the view selector.
const QList<View> &allViews();
// "pl", "bs", "tb", "gl", "entries", "expenses", "coa".
QString viewId(View view);
std::optional<View> viewOfId(const QString &id);
// "Profit & Loss", ...: the app bar and the printed statements.
QString viewTitle(View view);
// "P&L", ...: the view selector.
QString viewShortLabel(View view);
// The three statements that print.
bool isStatement(View view);

enum class RangeKind { month, year, all, custom };

// In the order of the chips.
const QList<RangeKind> &allRangeKinds();
// "month", "year", "all", "custom".
QString rangeKey(RangeKind kind);
// "Month", "Year", "All time", "Custom".
QString rangeChipLabel(RangeKind kind);

// A range chosen in the date-range sheet, as it returned it.
struct CustomRange
{
    QDateTime start;
    QDateTime end;
    bool operator==(const CustomRange &) const = default;
};

struct Period
{
    QDateTime from;
    QDateTime to;
    bool operator==(const Period &) const = default;
};

// The period of a range kind at `now`: month and year from their first day's
// midnight to now; all time from 1 January 2000; a custom range from its
// start to 23:59:59 of its last day (a custom kind without a range is the year).
Period rangeDates(RangeKind kind, const std::optional<CustomRange> &custom, const QDateTime &now);

// The text naming the period ("This month (1 Mar 2026 – 5 Mar 2026)"); on
// the balance sheet "As of " and the end's day, whatever the kind.
QString rangeLabel(View view, RangeKind kind, const Period &period);

// What the custom-range sheet is opened with: the earliest and latest days
// it offers (1 January six years back, 1 January of next year) and the range
// it starts on (the last custom range, else 1 January to now).
struct CustomPick
{
    QDateTime first;
    QDateTime last;
    CustomRange initial;
};
CustomPick customPick(const std::optional<CustomRange> &current, const QDateTime &now);

// The path a view reads, and its query: "from" and "to" (or the balance
// sheet's "asOf" = the end) as local time without a zone; the ledger's "code"
// after them; none for the chart of accounts.
QString viewPath(View view);
ApiQuery viewQuery(View view, const Period &period, const QString &ledgerCode);

// "d MMM yyyy" in English month names ("5 Mar 2026").
QString longDay(const QDate &day);

} // namespace tandivo::accounting
