/*
 * Sends the accounting screen's requests and hands each answer to the record type that reads it.
 * Plain reads await the whole answer and then parse it, while the ledger, the journal and the
 * expenses pass on the streamed reader's task. Manual entries and expenses go through sendAction
 * with an action key; account saves and the rebuild go straight to the API client. The service
 * holds references to the client and the sync engine, so both must outlive it.
 */
#include "services/accounting/accounting_service.h"

#include "data/remote/api_client.h"
#include "data/remote/streamed_list.h"
#include "services/sync/send_action.h"

namespace tandivo::accounting {

namespace {

namespace bj = boost::json;

// An absent answer becomes JSON null, so the readers deal with a JSON value in every case.
// accountsOf, for one, then fails with FormatError instead of an empty optional being
// dereferenced.
bj::value accountingAnswer(std::optional<bj::value> answer)
{
    return answer ? std::move(*answer) : bj::value(nullptr);
}

} // namespace

QCoro::Task<QList<Account>> AccountingService::accounts()
{
    const bj::value answer = accountingAnswer(co_await m_api.get(viewPath(View::accounts)));
    co_return accountsOf(answer);
}

// The period is taken by value because a coroutine keeps its own copy of such a parameter while
// suspended; a reference could outlive the caller's object.
QCoro::Task<ProfitLoss> AccountingService::profitLoss(Period period)
{
    const ApiQuery query = viewQuery(View::profitLoss, period, QString());
    const bj::value answer = accountingAnswer(co_await m_api.get(viewPath(View::profitLoss), query));
    co_return ProfitLoss::fromJson(answer);
}

QCoro::Task<BalanceSheet> AccountingService::balanceSheet(Period period)
{
    const ApiQuery query = viewQuery(View::balanceSheet, period, QString());
    const bj::value answer = accountingAnswer(co_await m_api.get(viewPath(View::balanceSheet), query));
    co_return BalanceSheet::fromJson(answer);
}

QCoro::Task<TrialBalance> AccountingService::trialBalance(Period period)
{
    const ApiQuery query = viewQuery(View::trialBalance, period, QString());
    const bj::value answer = accountingAnswer(co_await m_api.get(viewPath(View::trialBalance), query));
    co_return TrialBalance::fromJson(answer);
}

QCoro::Task<GeneralLedger> AccountingService::generalLedger(Period period, QString code)
{
    // Not a coroutine: the template's task is returned as it is, so no second coroutine frame
    // wraps it.
    return generalLedgerOf<LedgerLine>(std::move(period), std::move(code));
}

QCoro::Task<QList<JournalSummary>> AccountingService::journalEntries(Period period)
{
    return readStreamedList<JournalSummary>(m_api, viewPath(View::entries),
                                            viewQuery(View::entries, period, QString()), "journal entry");
}

QCoro::Task<JournalDetail> AccountingService::journalEntry(QString id)
{
    const QString path = apiPath(u"/accounting/journal-entries/%1", {id});
    const bj::value answer = accountingAnswer(co_await m_api.get(path));
    co_return JournalDetail::fromJson(answer);
}

QCoro::Task<QList<Expense>> AccountingService::expenses(Period period)
{
    return readStreamedList<Expense>(m_api, viewPath(View::expenses),
                                     viewQuery(View::expenses, period, QString()), "expense");
}

QCoro::Task<> AccountingService::saveAccount(std::optional<QString> id, AccountDraft draft)
{
    bj::object body = accountBody(draft);
    // The body is moved from in exactly one of the two branches, so it must not be read after
    // them.
    if (id) {
        const QString path = apiPath(u"/accounting/accounts/%1", {*id});
        co_await m_api.put(path, std::move(body));
    } else {
        co_await m_api.post(viewPath(View::accounts), std::move(body));
    }
}

QCoro::Task<> AccountingService::postManualEntry(ManualEntryDraft draft, ActionKey key)
{
    // The UUID has to be drawn before the request is built, since the body carries it.
    const QString uuid = key.uuidFor(manualEntryKeyText(draft));
    ActionRequest request{.path = viewPath(View::entries),
                          .body = manualEntryBody(draft, uuid),
                          .amount = manualTotals(draft.lines).debit};
    // An exception from sendAction skips done(), so the key is not marked and another try with the
    // same draft gets the same UUID.
    co_await sendAction(m_engine, actions::journalEntry, std::move(request), key);
    key.done();
}

QCoro::Task<> AccountingService::recordExpense(ExpenseDraft draft, ActionKey key)
{
    // The key text covers the draft's five fields, so changing the amount from 12.5 to 13 asks for
    // the UUID of another expense, while an unchanged draft repeats the earlier one.
    const QString uuid = key.uuidFor(expenseKeyText(draft));
    ActionRequest request{
        .path = viewPath(View::expenses), .body = expenseBody(draft, uuid), .amount = draft.amount};
    co_await sendAction(m_engine, actions::expense, std::move(request), key);
    key.done();
}

QCoro::Task<QString> AccountingService::rebuild(std::chrono::milliseconds deadline)
{
    // The options go with this one request, so a long rebuild deadline leaves the other calls as
    // they are.
    const RequestOptions options{.deadline = deadline};
    bj::object nothing;
    const bj::value answer = accountingAnswer(
        co_await m_api.post(QStringLiteral("/accounting/rebuild"), std::move(nothing), options));
    co_return rebuiltEntries(answer);
}

} // namespace tandivo::accounting
