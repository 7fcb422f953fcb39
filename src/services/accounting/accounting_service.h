#pragma once

// The requests of the accounting screen. Reads of lists that grow with the
// shop (a ledger, the journal, the expenses) go through the streamed path;
// a manual entry and an expense carry the client UUID of their action key,
// the same on every retry of the same draft, and are kept until the service
// answered them (send_action.h); the rebuild runs under a deadline of its own.
//
//     AccountingService books(scope.api(), scope.syncEngine());
//     const ProfitLoss pl = co_await books.profitLoss(period);
//     co_await books.postManualEntry(draft, m_entryKey);   // the key marked done once recorded

#include "services/accounting/account_record.h"
#include "services/accounting/accounting_views.h"
#include "services/accounting/expense_records.h"
#include "services/accounting/journal_records.h"
#include "services/accounting/ledger_records.h"
#include "services/accounting/manual_entry.h"
#include "services/accounting/statement_records.h"
#include "services/sync/action_key.h"

#include "data/remote/streamed_object.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::accounting {

using GeneralLedger = StreamedObject<LedgerLine, LedgerHeader>;

class AccountingService
{
public:
    // How long a rebuild may take before the client gives up waiting.
    static constexpr std::chrono::milliseconds defaultRebuildDeadline{std::chrono::minutes(5)};

    AccountingService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/accounting/accounts".
    QCoro::Task<QList<Account>> accounts();
    QCoro::Task<ProfitLoss> profitLoss(Period period);
    QCoro::Task<BalanceSheet> balanceSheet(Period period);
    QCoro::Task<TrialBalance> trialBalance(Period period);
    QCoro::Task<GeneralLedger> generalLedger(Period period, QString code);
    // The same ledger with each line made into R (R::fromJson of the line's
    // object) on the parsing thread, as the lines come.
    template <typename R>
    QCoro::Task<StreamedObject<R, LedgerHeader>> generalLedgerOf(Period period, QString code)
    {
        return readStreamedObject<R, LedgerHeader>(m_api, viewPath(View::generalLedger),
                                                   viewQuery(View::generalLedger, period, code), "lines",
                                                   "ledger line");
    }
    QCoro::Task<QList<JournalSummary>> journalEntries(Period period);
    // GET "/accounting/journal-entries/<id>".
    QCoro::Task<JournalDetail> journalEntry(QString id);
    QCoro::Task<QList<Expense>> expenses(Period period);

    // POST "/accounting/accounts", or PUT "/accounting/accounts/<id>" when `id` is given.
    QCoro::Task<> saveAccount(std::optional<QString> id, AccountDraft draft);
    // POST "/accounting/journal-entries".
    QCoro::Task<> postManualEntry(ManualEntryDraft draft, ActionKey key);
    // POST "/accounting/expenses".
    QCoro::Task<> recordExpense(ExpenseDraft draft, ActionKey key);
    // POST "/accounting/rebuild" with {}: the text of the answer's "entries".
    QCoro::Task<QString> rebuild(std::chrono::milliseconds deadline = defaultRebuildDeadline);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::accounting
