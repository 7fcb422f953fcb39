#pragma once

// The four reports of the ledger, worked out from its entries
// (ledger_journal.h) over the business's days (local_days.h): a range
// from one day to another, both included; an empty end is open.
// - profit and loss: each income and expense account's movement in the
//   range; the cost of sales apart (it is listed among the expenses but not
//   in their total), gross profit and net profit;
// - balance sheet: what each asset, liability and equity account holds at
//   the end of a day, the earnings up to then in retained earnings;
// - trial balance: the balance-sheet accounts at the range's end, the
//   income and expenses of the range, and the earnings before it in
//   retained earnings, so that its debits and credits agree;
// - general ledger: one account's movements in the range with the balance
//   after each, from what it held before the range.
// Amounts are to cents; accounts appear in the chart's order.

#include "standin_store.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tandivo::standin {

struct LedgerDays
{
    std::string from; // yyyy-MM-dd, "" open
    std::string to;
};

boost::json::object profitAndLoss(StandinStore &store, const LedgerDays &days);
boost::json::object balanceSheet(StandinStore &store, const std::string &asOfDay);
boost::json::object trialBalance(StandinStore &store, const LedgerDays &days);

struct AccountLedger
{
    boost::json::object account; // {"code", "name"}
    double opening = 0;
    std::vector<boost::json::object> lines; // {"date", "memo", "reference", "debit", "credit", "balance"}
    double balance = 0;
};
// None when no account has the code.
std::optional<AccountLedger> accountLedger(StandinStore &store, const std::string &code,
                                           const LedgerDays &days);

} // namespace tandivo::standin
