/*
 * Maps the views and range kinds of the accounting screen to their ids, labels, paths and queries,
 * and works out the dates behind a range. rangeDates turns a RangeKind into a Period; the same
 * Period then feeds rangeLabel for the words and viewQuery for the request, which keeps the two in
 * step. Nothing here reads the clock: callers pass the current moment in. A new View needs an
 * entry in allViews as well as in the switches, since viewOfId searches that list.
 */
#include "services/accounting/accounting_views.h"

#include "core/iso_text.h"

#include <QLocale>
#include <QObject>

namespace tandivo::accounting {

namespace {

// startOfDay gives the first moment that exists on that day, which is later than 00:00 in a time
// zone whose clocks skip midnight.
QDateTime periodMidnight(const QDate &day)
{
    return day.startOfDay();
}

// 23:59:59 of the day, whole seconds.
QDateTime periodLastSecond(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

} // namespace

const QList<View> &allViews()
{
    static const QList<View> views{View::profitLoss,    View::balanceSheet, View::trialBalance,
                                   View::generalLedger, View::entries,      View::expenses,
                                   View::accounts};
    return views;
}

QString viewId(View view)
{
    switch (view) {
    case View::profitLoss:
        return QStringLiteral("pl");
    case View::balanceSheet:
        return QStringLiteral("bs");
    case View::trialBalance:
        return QStringLiteral("tb");
    case View::generalLedger:
        return QStringLiteral("gl");
    case View::entries:
        return QStringLiteral("entries");
    case View::expenses:
        return QStringLiteral("expenses");
    case View::accounts:
        return QStringLiteral("coa");
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can warn about a View that was added but not handled.
    return {};
}

std::optional<View> viewOfId(const QString &id)
{
    // Compares against viewId itself instead of a second table, so ids and views cannot drift
    // apart. The match is exact: "pl" finds profitLoss, "PL" finds nothing.
    for (View v : allViews())
        if (viewId(v) == id)
            return v;
    return std::nullopt;
}

QString viewTitle(View view)
{
    switch (view) {
    case View::profitLoss:
        return QObject::tr("Profit & Loss");
    case View::balanceSheet:
        return QObject::tr("Balance Sheet");
    case View::trialBalance:
        return QObject::tr("Trial Balance");
    case View::generalLedger:
        return QObject::tr("General Ledger");
    case View::entries:
        return QObject::tr("Journal Entries");
    case View::expenses:
        return QObject::tr("Expenses");
    case View::accounts:
        return QObject::tr("Chart of Accounts");
    }
    return {};
}

QString viewShortLabel(View view)
{
    // Only the views whose title is too long to repeat unchanged have a label here; the others,
    // and any view added later, show their full title.
    switch (view) {
    case View::profitLoss:
        return QObject::tr("P&L");
    case View::generalLedger:
        return QObject::tr("Ledger");
    case View::entries:
        return QObject::tr("Journals");
    case View::accounts:
        return QObject::tr("Accounts");
    default:
        return viewTitle(view);
    }
}

bool isStatement(View view)
{
    return view == View::profitLoss || view == View::balanceSheet || view == View::trialBalance;
}

const QList<RangeKind> &allRangeKinds()
{
    static const QList<RangeKind> kinds{RangeKind::month, RangeKind::year, RangeKind::all, RangeKind::custom};
    return kinds;
}

QString rangeKey(RangeKind kind)
{
    switch (kind) {
    case RangeKind::month:
        return QStringLiteral("month");
    case RangeKind::year:
        return QStringLiteral("year");
    case RangeKind::all:
        return QStringLiteral("all");
    case RangeKind::custom:
        return QStringLiteral("custom");
    }
    return {};
}

QString rangeChipLabel(RangeKind kind)
{
    switch (kind) {
    case RangeKind::month:
        return QObject::tr("Month");
    case RangeKind::year:
        return QObject::tr("Year");
    case RangeKind::all:
        return QObject::tr("All time");
    case RangeKind::custom:
        return QObject::tr("Custom");
    }
    return {};
}

Period rangeDates(RangeKind kind, const std::optional<CustomRange> &custom, const QDateTime &now)
{
    const QDate today = now.date();
    switch (kind) {
    case RangeKind::month:
        return {periodMidnight(QDate(today.year(), today.month(), 1)), now};
    case RangeKind::all:
        return {periodMidnight(QDate(2000, 1, 1)), now};
    case RangeKind::custom:
        // The start keeps its time of day, but only the day of the end counts: an end of 5 Mar
        // 00:00 becomes 5 Mar 23:59:59, so the last day is covered and not cut off at its
        // midnight. With no range the break leads to the year's return below.
        if (custom)
            return {custom->start, periodLastSecond(custom->end.date())};
        break;
    case RangeKind::year:
        break;
    }
    return {periodMidnight(QDate(today.year(), 1, 1)), now};
}

QString longDay(const QDate &day)
{
    // The C locale is fixed so that the month names do not follow the user's language settings.
    return QLocale::c().toString(day, QStringLiteral("d MMM yyyy"));
}

QString rangeLabel(View view, RangeKind kind, const Period &period)
{
    const QString from = longDay(period.from.date());
    const QString to = longDay(period.to.date());
    const QString dash = QStringLiteral(" \u2013 ");
    // Decided before the kind is looked at, because a balance sheet describes one moment;
    // viewQuery likewise sends only the period's end for it.
    if (view == View::balanceSheet)
        return QObject::tr("As of %1").arg(to);
    switch (kind) {
    case RangeKind::month:
        return QObject::tr("This month (%1)").arg(from + dash + to);
    case RangeKind::all:
        return QObject::tr("All time (up to %1)").arg(to);
    case RangeKind::custom:
        // Shows the bare dates without naming a kind, so the text still holds when rangeDates had
        // no custom range and fell back to the year.
        return from + dash + to;
    case RangeKind::year:
        break;
    }
    return QObject::tr("This year (%1)").arg(from + dash + to);
}

CustomPick customPick(const std::optional<CustomRange> &current, const QDateTime &now)
{
    const int year = now.date().year();
    // For a moment in 2026 the sheet offers 1 Jan 2020 to 1 Jan 2027. An existing custom range is
    // passed on unchanged, without being clamped to these bounds.
    return {periodMidnight(QDate(year - 6, 1, 1)), periodMidnight(QDate(year + 1, 1, 1)),
            current.value_or(CustomRange{periodMidnight(QDate(year, 1, 1)), now})};
}

QString viewPath(View view)
{
    // AccountingService also posts to the entries, expenses and accounts paths, so a change to one
    // of those moves the writes along with the reads.
    switch (view) {
    case View::profitLoss:
        return QStringLiteral("/accounting/reports/profit-loss");
    case View::balanceSheet:
        return QStringLiteral("/accounting/reports/balance-sheet");
    case View::trialBalance:
        return QStringLiteral("/accounting/reports/trial-balance");
    case View::generalLedger:
        return QStringLiteral("/accounting/reports/general-ledger");
    case View::entries:
        return QStringLiteral("/accounting/journal-entries");
    case View::expenses:
        return QStringLiteral("/accounting/expenses");
    case View::accounts:
        return QStringLiteral("/accounting/accounts");
    }
    return {};
}

ApiQuery viewQuery(View view, const Period &period, const QString &ledgerCode)
{
    // ledgerCode matters to the general ledger alone, so the other views' callers pass an empty
    // string. For the ledger, the code entry is put in the query even when it is empty.
    switch (view) {
    case View::accounts:
        return {};
    case View::balanceSheet:
        return {{QStringLiteral("asOf"), isoLocalText(period.to)}};
    case View::generalLedger:
        return {{QStringLiteral("from"), isoLocalText(period.from)},
                {QStringLiteral("to"), isoLocalText(period.to)},
                {QStringLiteral("code"), ledgerCode}};
    default:
        return {{QStringLiteral("from"), isoLocalText(period.from)},
                {QStringLiteral("to"), isoLocalText(period.to)}};
    }
}

} // namespace tandivo::accounting
