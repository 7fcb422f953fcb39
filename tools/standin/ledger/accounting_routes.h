#pragma once

// The endpoints under "/accounting", in three files: the chart and the four
// reports (routes_accounting.cpp), the journal with manual entries and the
// rebuild (routes_accounting_journal.cpp), and expenses
// (routes_accounting_expenses.cpp). Administrators and managers read the
// ledger and record expenses; only administrators change the chart, post by
// hand and rebuild. Every answer comes after the ledger caught up with the
// documents (ledger_journal.h).

#include "routes.h"

#include <optional>
#include <string>

namespace tandivo::standin {

// True for an administrator or a manager; anyone else is answered 403.
bool readsTheLedger(const Caller &caller, httplib::Response &res);
// True for an administrator; anyone else is answered 403.
bool keepsTheLedger(const Caller &caller, httplib::Response &res);

// The business's day of a query's time text ("from", "to", "asOf"): "" when
// it is not given; none (answered 400) when it names no day.
std::optional<std::string> queryDay(const httplib::Request &req, const char *key, httplib::Response &res);

void addLedgerJournalRoutes(Routes &routes);
void addLedgerExpenseRoutes(Routes &routes);

} // namespace tandivo::standin
