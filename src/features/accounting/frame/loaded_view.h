#pragma once

// What one load of the accounting screen brought, kept with what it was
// asked for: its view, period, label and ledger account. A view's body is
// drawn only from an answer of that view, and the statements print the
// range they were loaded for.

#include "services/accounting/account_record.h"
#include "services/accounting/accounting_service.h"
#include "services/accounting/accounting_views.h"
#include "shared/ui/block_data.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>

namespace tandivo::accounting {

struct LedgerShown
{
    LedgerHeader header;
    // Handed to the table when shown (taken, not copied: it can be long).
    std::shared_ptr<ui::Block> lines;
    int lineCount = 0;
};

using ViewData = std::variant<ProfitLoss, BalanceSheet, TrialBalance, LedgerShown, QList<JournalSummary>,
                              QList<Expense>, QList<Account>>;

struct LoadAsk
{
    View view = View::profitLoss;
    Period period;
    QString label;
    QString ledgerCode;
};

struct LoadedView
{
    LoadAsk ask;
    ViewData data;
};

// The request of the view; a ledger's lines are made into table rows off
// the interface thread.
QCoro::Task<ViewData> readView(AccountingService books, LoadAsk ask);

} // namespace tandivo::accounting
