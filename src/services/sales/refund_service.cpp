#include "services/sales/refund_service.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "services/sync/send_action.h"

namespace tandivo {

namespace {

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

// The money a refund pays back, for what the user is told of a kept one.
double refundTotal(const RefundDraft &draft)
{
    double total = 0;
    for (const SalesDocumentLine &l : draft.lines) {
        const double net = l.quantity * l.unitPrice * (1 - l.discountPct / 100);
        total += net + net * l.taxRate / 100;
    }
    return total;
}

} // namespace

QCoro::Task<std::optional<KeptRefund>> RefundService::kept(QString invoiceId)
{
    QCoro::Task<QList<db::KeptAction>> reading = m_engine.actions().keptOn(invoiceId);
    const QList<db::KeptAction> rows = co_await std::move(reading);
    for (const db::KeptAction &row : rows) {
        if (row.kind != actions::refund.name)
            continue;
        try {
            boost::json::object body = json::asObject(json::parse(row.body), "refund");
            co_return KeptRefund{row.clientUuid, row.subject, std::move(body), row};
        } catch (const json::FormatError &) {
            // Cannot be read back: the sync loop sets it aside and says so.
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> RefundService::settle(KeptRefund attempt)
{
    return m_engine.actions().resend(std::move(attempt.row), ActionStore::Telling::caller);
}

QCoro::Task<> RefundService::record(RefundDraft draft, ActionKey key)
{
    ActionRequest request{.path = QStringLiteral("/sales-orders"),
                          .body = draft.toJson(key.pendingUuid()),
                          .subject = draft.refundOfId,
                          .amount = refundTotal(draft)};
    try {
        QCoro::Task<std::optional<boost::json::value>> sending =
            sendAction(m_engine, actions::refund, std::move(request), key);
        co_await std::move(sending);
    } catch (const json::FormatError &) {
        // Taken with an answer that is no JSON: recorded all the same.
    }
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
    key.uuidFor(text);
    QCoro::Task<> recording = record(std::move(draft), key);
    co_await std::move(recording);
    key.done();
    co_return RefundOutcome::recorded;
}

bool sameRefund(const KeptRefund &kept, const RefundDraft &draft)
{
    return refundKeyText(kept.body) == refundKeyText(draft.toJson(kept.clientUuid));
}

} // namespace tandivo
