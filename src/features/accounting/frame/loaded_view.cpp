#include "features/accounting/frame/loaded_view.h"

#include "features/accounting/statements/statement_blocks.h"

#include "core/off_thread.h"

namespace tandivo::accounting {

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
        GeneralLedger ledger = co_await books.generalLedger(ask.period, ask.ledgerCode);
        LedgerShown shown{ledger.header, nullptr, int(ledger.records.size())};
        auto makeRows = [lines = std::move(ledger.records)] {
            return std::make_shared<ui::Block>(ledgerBlock(lines));
        };
        shown.lines = co_await runOffThread(std::move(makeRows));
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
    co_return ViewData(ProfitLoss{});
}

} // namespace tandivo::accounting
