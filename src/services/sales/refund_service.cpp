#include "services/sales/refund_service.h"

#include "core/clock.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "data/local/refund_attempt_store.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"

namespace tandivo {

namespace {

// A 4xx refusal: the service kept nothing under that UUID. Anything else
// (a 5xx among them) leaves the outcome unknown.
bool refusedOutright(const ApiException &e)
{
    return e.statusCode() >= 400 && e.statusCode() < 500;
}

// What makes a refund another one: the invoice, branch, customer and lines;
// not the way the money goes back.
QString refundKeyText(const boost::json::object &body)
{
    boost::json::object key;
    for (const std::string_view name : {"refundOfId", "branchId", "customerId", "lines"}) {
        const boost::json::value *v = body.if_contains(name);
        key[name] = v ? *v : boost::json::value(nullptr);
    }
    return json::toJsonText(key);
}

} // namespace

RefundService::RefundService(ApiClient &api, db::AppDatabase &database, const Clock &clock)
    : m_api(api), m_db(database), m_clock(clock)
{}

QCoro::Task<> RefundService::post(boost::json::object body)
{
    try {
        co_await m_api.post(QStringLiteral("/sales-orders"), std::move(body));
    } catch (const json::FormatError &) {
        // Taken with an answer that is no JSON: recorded all the same.
    }
}

QCoro::Task<std::optional<KeptRefund>> RefundService::kept(QString invoiceId)
{
    db::RefundAttemptStore store(m_db);
    const std::optional<db::RefundAttemptRow> row = co_await store.forInvoice(invoiceId);
    if (!row)
        co_return std::nullopt;
    std::optional<boost::json::object> body;
    try {
        body = json::asObject(json::parse(row->body), "refund");
    } catch (const json::FormatError &) {
    }
    if (!body) {
        // A row that cannot be read back cannot be sent again either.
        co_await store.remove(row->clientUuid);
        co_return std::nullopt;
    }
    co_return KeptRefund{row->clientUuid, row->invoiceId, std::move(*body)};
}

QCoro::Task<bool> RefundService::settle(KeptRefund attempt)
{
    db::RefundAttemptStore store(m_db);
    bool recorded = true;
    try {
        co_await post(attempt.body);
    } catch (const ApiException &e) {
        if (!refusedOutright(e))
            throw;
        recorded = false;
    }
    co_await store.remove(attempt.clientUuid);
    co_return recorded;
}

QCoro::Task<> RefundService::record(RefundDraft draft, QString clientUuid)
{
    db::RefundAttemptStore store(m_db);
    const boost::json::object body = draft.toJson(clientUuid);
    co_await store.put(db::RefundAttemptsCompanion::insert(clientUuid, draft.refundOfId, json::toJsonText(body),
                                                           m_clock.now()));
    std::exception_ptr refusal;
    try {
        co_await post(body);
    } catch (const ApiException &e) {
        if (!refusedOutright(e))
            throw;
        refusal = std::current_exception();
    }
    co_await store.remove(clientUuid);
    if (refusal)
        std::rethrow_exception(refusal);
}

QCoro::Task<RefundOutcome> RefundService::refund(RefundDraft draft, ActionKey key)
{
    const QString text = refundKeyText(draft.toJson(QString()));
    if (std::optional<KeptRefund> kept = co_await this->kept(draft.refundOfId)) {
        if (refundKeyText(kept->body) == text) {
            // A retry: it may have been recorded already.
            key.resume(kept->clientUuid, text);
        } else {
            // Another selection waits until the earlier attempt's outcome is known.
            QCoro::Task<bool> settling = settle(std::move(*kept));
            if (co_await std::move(settling))
                co_return RefundOutcome::earlierRecorded;
        }
    }
    const QString uuid = key.uuidFor(text);
    QCoro::Task<> recording = record(std::move(draft), uuid);
    co_await std::move(recording);
    key.done();
    co_return RefundOutcome::recorded;
}

bool sameRefund(const KeptRefund &kept, const RefundDraft &draft)
{
    return refundKeyText(kept.body) == refundKeyText(draft.toJson(kept.clientUuid));
}

} // namespace tandivo
