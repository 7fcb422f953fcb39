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

bool sameRefund(const KeptRefund &kept, const RefundDraft &draft)
{
    const boost::json::object sent = draft.toJson(kept.clientUuid);
    const auto member = [](const boost::json::object &o, std::string_view key) {
        const boost::json::value *v = o.if_contains(key);
        return v ? *v : boost::json::value(nullptr);
    };
    for (const std::string_view key : {"refundOfId", "branchId", "customerId", "lines"}) {
        if (member(kept.body, key) != member(sent, key))
            return false;
    }
    return true;
}

} // namespace tandivo
