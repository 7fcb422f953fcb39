/*
 * Turns the ledger into four JSON reports: profit and loss, balance sheet, trial balance and the
 * running ledger of one account. The first three join the chart of accounts with totals that
 * movementsIn gathers per account for a span of days, while the account ledger walks the journal
 * entries themselves. Amounts pass through heldBy, which gives them the sign in which the account
 * grows, and are rounded to cents as they are shown. The balance sheet and trial balance work out
 * earnings anew at each call and add them to the retained account, without writing a closing
 * entry.
 */
#include "ledger_reports.h"

#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_journal.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <boost/json/array.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Debit and credit of one account over a span, in currency units. The flag tells an account whose
// lines cancel out from one that had no lines, which the sums alone cannot do.
struct Movement
{
    double debit = 0;
    double credit = 0;
    bool moved = false;
};

using Movements = std::map<std::string, Movement, std::less<>>; // by account id

// An empty day stays empty, which the reports use for an open end. QDate does the calendar step,
// so 2024-02-28 gives 2024-02-29 and 2024-12-31 gives 2025-01-01.
std::string nextDayOf(const std::string &day)
{
    if (day.empty())
        return {};
    return QDate::fromString(QString::fromStdString(day), Qt::ISODate)
        .addDays(1)
        .toString(Qt::ISODate)
        .toStdString();
}

// Entries' moments are local times: a day's run from the day to the next.
MomentSpan spanOf(const std::string &fromDay, const std::string &toDay)
{
    // The last day is turned into the first moment left out: with a last day of 2024-03-31 the
    // span ends before 2024-04-01, so an entry at 2024-03-31T18:00:00 still counts.
    return {fromDay, nextDayOf(toDay)};
}

// What the entries of the days of the span moved on each account, from the
// movements the store keeps by day.
Movements movementsIn(StandinStore &store, const MomentSpan &span)
{
    Movements out;
    store.eachLedgerMovement(span.from, span.before,
                             [&out](std::string_view account, int64_t debit, int64_t credit, int64_t lines) {
                                 // An account without lines gets no place in the map, so it stays
                                 // unmoved for the reports that list accounts by that flag.
                                 if (lines <= 0)
                                     return;
                                 Movement &m = out[std::string(account)];
                                 // The sums arrive in whole cents: 1250 becomes 12.50. They are
                                 // assigned, not added, so this counts on one call per account for
                                 // the span.
                                 m.debit = double(debit) / 100.0;
                                 m.credit = double(credit) / 100.0;
                                 m.moved = true;
                             });
    return out;
}

// The members of an account record that the reports need, with empty text for a missing one. The
// group decides the sign of an amount and the section it falls in.
struct ChartAccount
{
    std::string id;
    std::string code;
    std::string name;
    std::string group;
};

// Keeps the order of the ledger's own accounts, which is also the order of lines in the profit and
// loss and the balance sheet.
std::vector<ChartAccount> chartOf(StandinStore &store)
{
    std::vector<ChartAccount> out;
    for (const bj::value &v : ledgerAccounts(store)) {
        const bj::object &a = v.as_object();
        out.push_back({textMember(a, "id").value_or(""), textMember(a, "code").value_or(""),
                       textMember(a, "name").value_or(""), textMember(a, "group").value_or("")});
    }
    return out;
}

// What the account holds in the way it grows: debits less credits for assets
// and expenses, credits less debits for the rest.
double heldBy(const ChartAccount &a, const Movement &m)
{
    // Debits of 100 and credits of 30 make 70 on an asset but -70 on a liability.
    return growsByDebit(a.group) ? m.debit - m.credit : m.credit - m.debit;
}

const Movement &movementOf(const Movements &all, const std::string &id)
{
    // Gives absent accounts something lasting to refer to. A found movement is a reference into
    // the map, so the map must outlive its use.
    static const Movement none;
    const auto it = all.find(id);
    return it == all.end() ? none : it->second;
}

// Income less expenses of the movements.
double earningsOf(const std::vector<ChartAccount> &chart, const Movements &all)
{
    // Income of 500 and expenses of 320 give 180; a loss comes out below 0.
    double earnings = 0;
    for (const ChartAccount &a : chart) {
        if (a.group == "INCOME")
            earnings += heldBy(a, movementOf(all, a.id));
        else if (a.group == "EXPENSE")
            earnings -= heldBy(a, movementOf(all, a.id));
    }
    return earnings;
}

bj::object statementLine(const ChartAccount &a, double amount)
{
    return bj::object{{"code", a.code}, {"name", a.name}, {"amount", roundCents(amount)}};
}

// Compares in whole cents, so that a remainder of floating-point sums such as 0.004 counts as
// nothing.
bool isZero(double x)
{
    return std::llround(roundCents(x) * 100) == 0;
}

// Codes of digits by their number ("900" before "1100"), others as written after them.
bool codeBefore(const std::string &a, const std::string &b)
{
    const auto digits = [](const std::string &c) {
        return !c.empty() && c.find_first_not_of("0123456789") == std::string::npos;
    };
    const bool da = digits(a);
    const bool db = digits(b);
    // At equal length the text order of digits is also their number order, so codes need no
    // conversion to integers, which a long one could overflow.
    if (da && db && a.size() != b.size())
        return a.size() < b.size();
    if (da != db)
        return da;
    return a < b;
}

} // namespace

// Uses only the movements within the days, since income and expenses are counted per period. An
// account that moved but came out at 0 is still listed.
bj::object profitAndLoss(StandinStore &store, const LedgerDays &days)
{
    const std::vector<ChartAccount> chart = chartOf(store);
    const Movements moved = movementsIn(store, spanOf(days.from, days.to));
    bj::array income;
    bj::array expense;
    double incomeTotal = 0;
    double cogs = 0;
    double expenseTotal = 0;
    for (const ChartAccount &a : chart) {
        const Movement &m = movementOf(moved, a.id);
        if (!m.moved)
            continue;
        const double amount = heldBy(a, m);
        if (a.group == "INCOME") {
            income.push_back(statementLine(a, amount));
            incomeTotal += amount;
        } else if (a.group == "EXPENSE") {
            // Cost of sales is listed with the expenses but summed apart, so the lines add up to
            // more than the expense total. Income 500, cost of sales 300 and rent 50 give a gross
            // profit of 200, expenses of 50 and a net profit of 150.
            expense.push_back(statementLine(a, amount));
            (a.id == ledger_accounts::costOfSales ? cogs : expenseTotal) += amount;
        }
    }
    const double gross = roundCents(incomeTotal) - roundCents(cogs);
    return bj::object{{"income", std::move(income)},
                      {"incomeTotal", roundCents(incomeTotal)},
                      {"cogs", roundCents(cogs)},
                      {"grossProfit", roundCents(gross)},
                      {"expense", std::move(expense)},
                      {"expenseTotal", roundCents(expenseTotal)},
                      {"netProfit", roundCents(gross - roundCents(expenseTotal))}};
}

// Sums from the first entry to the end of the day, since assets, liabilities and equity carry over
// from period to period.
bj::object balanceSheet(StandinStore &store, const std::string &asOfDay)
{
    const std::vector<ChartAccount> chart = chartOf(store);
    const Movements moved = movementsIn(store, spanOf({}, asOfDay));
    const double earnings = earningsOf(chart, moved);
    bj::array sections[3];
    double totals[3] = {0, 0, 0};
    for (const ChartAccount &a : chart) {
        const int at = a.group == "ASSET" ? 0 : a.group == "LIABILITY" ? 1 : a.group == "EQUITY" ? 2 : -1;
        if (at < 0)
            continue;
        double held = heldBy(a, movementOf(moved, a.id));
        // Earnings are added before the test for zero, so the retained account appears even when
        // no entry was posted to it. Without that account in the chart the earnings would be
        // missing and the two sides would differ.
        if (a.id == ledger_accounts::retained)
            held += earnings;
        if (isZero(held))
            continue;
        sections[at].push_back(statementLine(a, held));
        // Adds the rounded amounts, so that each total matches the lines shown above it.
        totals[at] += roundCents(held);
    }
    const double liabilitiesAndEquity = roundCents(totals[1] + totals[2]);
    return bj::object{{"assets", std::move(sections[0])},
                      {"totalAssets", roundCents(totals[0])},
                      {"liabilities", std::move(sections[1])},
                      {"totalLiabilities", roundCents(totals[1])},
                      {"equity", std::move(sections[2])},
                      {"totalEquity", roundCents(totals[2])},
                      {"totalLiabilitiesAndEquity", liabilitiesAndEquity},
                      {"balanced", isZero(totals[0] - liabilitiesAndEquity)}};
}

bj::object trialBalance(StandinStore &store, const LedgerDays &days)
{
    // Listed by account code, whatever order the accounts were made in.
    std::vector<ChartAccount> chart = chartOf(store);
    std::stable_sort(chart.begin(), chart.end(),
                     [](const ChartAccount &a, const ChartAccount &b) { return codeBefore(a.code, b.code); });
    // Income and expense accounts show only what moved within the range; the others show where
    // they stand at its end.
    const Movements upToEnd = movementsIn(store, spanOf({}, days.to));
    const Movements inRange = days.from.empty() ? upToEnd : movementsIn(store, spanOf(days.from, days.to));
    // This span ends before the first day itself. Going through spanOf would move the end one day
    // on and count that day twice.
    const Movements before = days.from.empty() ? Movements() : movementsIn(store, {{}, days.from});
    const double earlierEarnings = earningsOf(chart, before);
    bj::array rows;
    double totalDebit = 0;
    double totalCredit = 0;
    for (const ChartAccount &a : chart) {
        const bool periodAccount = a.group == "INCOME" || a.group == "EXPENSE";
        const Movement &m = movementOf(periodAccount ? inRange : upToEnd, a.id);
        double net = m.debit - m.credit;
        bool shown = m.moved;
        // Earnings from before the range are no longer on the income and expense rows, so they go
        // to the retained account to keep the columns equal. Net is debit less credit, hence the
        // minus: a credit of 20 with earlier earnings of 180 gives -200, shown as a credit of 200.
        if (a.id == ledger_accounts::retained && !isZero(earlierEarnings)) {
            net -= earlierEarnings;
            shown = true;
        }
        if (!shown)
            continue;
        const double debit = net > 0 ? roundCents(net) : 0;
        const double credit = net < 0 ? roundCents(-net) : 0;
        rows.push_back(bj::object{{"code", a.code}, {"name", a.name}, {"debit", debit}, {"credit", credit}});
        totalDebit += debit;
        totalCredit += credit;
    }
    return bj::object{{"accounts", std::move(rows)},
                      {"totalDebit", roundCents(totalDebit)},
                      {"totalCredit", roundCents(totalCredit)}};
}

// Gives nothing for an unknown code. Otherwise it works in two passes: collect the account's lines
// from the entries, then sort them and run the balance through them.
std::optional<AccountLedger> accountLedger(StandinStore &store, const std::string &code,
                                           const LedgerDays &days)
{
    const std::optional<bj::object> found = accountByCode(store, code);
    if (!found)
        return std::nullopt;
    const ChartAccount a{textMember(*found, "id").value_or(""), code, textMember(*found, "name").value_or(""),
                         textMember(*found, "group").value_or("")};
    AccountLedger out;
    out.account = bj::object{{"code", a.code}, {"name", a.name}};
    const bool periodAccount = a.group == "INCOME" || a.group == "EXPENSE";
    // Income and expense accounts start each range at 0, as in the trial balance. The map made
    // here lives to the end of the statement, long enough for the reference that movementOf
    // returns into it.
    if (!days.from.empty() && !periodAccount)
        out.opening = roundCents(heldBy(a, movementOf(movementsIn(store, {{}, days.from}), a.id)));
    struct Move
    {
        std::string date;
        std::string entryNo;
        bj::object line;
        double debit;
        double credit;
    };
    std::vector<Move> moves;
    store.eachRecord(kJournalEntryKind, spanOf(days.from, days.to), [&](const bj::object &entry) {
        const bj::value *lines = entry.if_contains("lines");
        // An entry without an array of lines counts as having none. The conditional yields an
        // array of its own, which the loop keeps alive.
        for (const bj::value &v : lines && lines->is_array() ? lines->get_array() : bj::array()) {
            const bj::object &l = v.as_object();
            if (textMember(l, "accountId").value_or("") != a.id)
                continue;
            moves.push_back(
                {textMember(entry, "date").value_or(""), textMember(entry, "entryNo").value_or(""),
                 bj::object{{"date", entry.at("date")},
                            {"memo", entry.at("memo")},
                            {"reference", entry.at("reference")}},
                 tandivo::json::numberOr(l, "debit", 0), tandivo::json::numberOr(l, "credit", 0)});
        }
    });
    // Entries of the same moment go by their number, and the stable sort keeps the lines of one
    // entry in their written order.
    std::stable_sort(moves.begin(), moves.end(), [](const Move &x, const Move &y) {
        return std::tie(x.date, x.entryNo) < std::tie(y.date, y.entryNo);
    });
    // The balance runs on unrounded and is rounded only where shown. On an asset, an opening of
    // 100 followed by a debit of 50 and a credit of 20 shows 150, then 130; with no lines the
    // opening is also the closing balance.
    double balance = out.opening;
    for (Move &m : moves) {
        balance += growsByDebit(a.group) ? m.debit - m.credit : m.credit - m.debit;
        m.line["debit"] = roundCents(m.debit);
        m.line["credit"] = roundCents(m.credit);
        m.line["balance"] = roundCents(balance);
        out.lines.push_back(std::move(m.line));
    }
    out.balance = roundCents(balance);
    return out;
}

} // namespace tandivo::standin
