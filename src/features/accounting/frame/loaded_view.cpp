/*
 * Turns a view and its period into the service call that fetches its data, and wraps the answer in
 * the matching alternative of ViewData. The general ledger takes a second step, in which its rows
 * are built into a table block away from the interface thread.
 */
#include "features/accounting/frame/loaded_view.h"

#include "features/accounting/statements/statement_blocks.h"

#include "core/off_thread.h"
#include "data/remote/api_client.h"

namespace tandivo::accounting {

// Both arguments are taken by value, so the coroutine has its own copies while it is suspended.
QCoro::Task<ViewData> readView(AccountingService books, LoadAsk ask)
{
    switch (ask.view) {
    case View::profitLoss: {
        ProfitLoss read = co_await books.profitLoss(ask.period);
        co_return ViewData(std::move(read));
    }
    case View::balanceSheet: {
        BalanceSheet read = co_await books.balanceSheet(ask.period);
        co_return ViewData(std::move(read));
    }
    case View::trialBalance: {
        TrialBalance read = co_await books.trialBalance(ask.period);
        co_return ViewData(std::move(read));
    }
    case View::generalLedger: {
        StreamedObject<LedgerRow, LedgerHeader> ledger =
            co_await books.generalLedgerOf<LedgerRow>(ask.period, ask.ledgerCode);
        // The lines are counted before the next step moves them out of the ledger.
        LedgerShown shown{ledger.header, nullptr, int(ledger.records.size())};
        // The rows were made as the lines came; only gathered here, off the interface thread.
        auto gather = [rows = std::move(ledger.records)]() mutable {
            return std::make_shared<ui::Block>(ledgerBlock(std::move(rows)));
        };
        shown.lines = co_await runOffThread(std::move(gather));
        co_return ViewData(std::move(shown));
    }
    case View::entries: {
        QList<JournalSummary> read = co_await books.journalEntries(ask.period);
        co_return ViewData(std::move(read));
    }
    case View::expenses: {
        QList<Expense> read = co_await books.expenses(ask.period);
        co_return ViewData(std::move(read));
    }
    case View::accounts: {
        QList<Account> read = co_await books.accounts();
        co_return ViewData(std::move(read));
    }
    }
    // Each case returns, so this is reached only by a value that is none of the listed views.
    co_return ViewData(ProfitLoss{});
}

} // namespace tandivo::accounting
