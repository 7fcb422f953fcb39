/*
 * Sends the purchasing screen's actions and reads a supplier's bills and payments. Receipts and
 * bill payments go through submitOrQueue, settlements, returns and corrections through sendAction,
 * and suppliers straight to the API. Each keyed action builds its body, takes a UUID from the
 * action key for it, sends, and marks the key done last. An exception on the way skips that last
 * step, so the key is not marked done for an action that failed.
 */
#include "services/purchasing/purchasing_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/streamed_list.h"
#include "services/sync/document_kinds.h"
#include "services/sync/send_action.h"
#include "services/sync/submit_or_queue.h"

#include <stdexcept>

namespace tandivo::purchasing {

// The UUID has to be taken before the body is moved into the request, since it is worked out from
// the body. key.done() is reached both when the service took the receipt and when it was queued.
QCoro::Task<Submitted> PurchasingService::receive(GoodsReceipt receipt, ActionKey key)
{
    boost::json::object body = receiptBody(receipt);
    // The same receipt pressed again after a failure is the same action.
    const QString uuid = key.uuidFor(body);
    QCoro::Task<SubmitOutcome> sending =
        submitOrQueue(m_engine, documents::purchaseReceive, std::move(body), uuid);
    const SubmitOutcome out = co_await std::move(sending);
    key.done();
    co_return out.how;
}

// A blank phone is left out altogether, unlike in supplierRecordBody, which sends blank fields as
// empty texts.
boost::json::object PurchasingService::supplierBody(const QString &name, const QString &phone)
{
    boost::json::object o;
    o["name"] = json::toJsonString(name.trimmed());
    if (const QString p = phone.trimmed(); !p.isEmpty())
        o["phone"] = json::toJsonString(p);
    return o;
}

QCoro::Task<Supplier> PurchasingService::addSupplier(QString name, QString phone)
{
    QCoro::Task<std::optional<boost::json::value>> posting =
        m_api.post(QStringLiteral("/suppliers"), supplierBody(name, phone));
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    // The caller needs the stored record, so a reply without an object is a failure here even
    // though the request itself went through.
    if (!answer || !answer->is_object())
        throw json::FormatError("the new supplier came back without its record");
    co_return Supplier::fromJson(answer->get_object());
}

// All five fields are sent every time, so a field the user cleared reaches the service as ""
// instead of being absent.
boost::json::object PurchasingService::supplierRecordBody(const Supplier &s)
{
    const auto trimmed = [](const std::optional<QString> &t) {
        return json::toJsonString(t.value_or(QString()).trimmed());
    };
    return boost::json::object{{"name", json::toJsonString(s.name.trimmed())},
                               {"contactPerson", trimmed(s.contactPerson)},
                               {"phone", trimmed(s.phone)},
                               {"email", trimmed(s.email)},
                               {"address", trimmed(s.address)}};
}

// Without an existingId the supplier is created, with one it is replaced at its own path. Only one
// branch of the choice runs, so the body is moved just once.
QCoro::Task<Supplier> PurchasingService::saveSupplier(std::optional<QString> existingId, Supplier fields)
{
    boost::json::object body = supplierRecordBody(fields);
    QCoro::Task<std::optional<boost::json::value>> saving =
        existingId ? m_api.put(apiPath(u"/suppliers/%1", {*existingId}), std::move(body))
                   : m_api.post(QStringLiteral("/suppliers"), std::move(body));
    const std::optional<boost::json::value> answer = co_await std::move(saving);
    if (!answer || !answer->is_object())
        throw json::FormatError("the supplier came back without its record");
    co_return Supplier::fromJson(answer->get_object());
}

// A supplier of the whole year owes thousands of bills: read streamed, made
// into records and let go off the interface thread.
QCoro::Task<QList<PurchaseRecord>> PurchasingService::owedBills(QString supplierId)
{
    // No coroutine of its own: the task of the streamed read is handed straight to the caller, and
    // failures surface when that is awaited.
    QString path = QStringLiteral("/purchases");
    ApiQuery query{{QStringLiteral("supplierId"), supplierId},
                   {QStringLiteral("unpaid"), QStringLiteral("1")}};
    return readStreamedRows<PurchaseRecord>(m_api, std::move(path), std::move(query), "bill");
}

QCoro::Task<QList<SupplierPayment>> PurchasingService::payments(QString supplierId)
{
    QString path = QStringLiteral("/purchases/payments");
    ApiQuery query{{QStringLiteral("supplierId"), supplierId}};
    return readStreamedRows<SupplierPayment>(m_api, std::move(path), std::move(query), "payment");
}

// Takes the same path as receive under another document kind, with the amount in the bill's own
// currency.
QCoro::Task<Submitted> PurchasingService::payBill(BillPayment payment, ActionKey key)
{
    boost::json::object body = billPaymentBody(payment.bill, payment.amount, payment.method);
    const QString uuid = key.uuidFor(body);
    QCoro::Task<SubmitOutcome> sending =
        submitOrQueue(m_engine, documents::supplierPayment, std::move(body), uuid);
    const SubmitOutcome out = co_await std::move(sending);
    key.done();
    co_return out.how;
}

QCoro::Task<Settled> PurchasingService::settle(Settlement settlement, ActionKey key)
{
    boost::json::object body =
        settleBody(settlement.supplierId, settlement.amount, settlement.method, settlement.currency);
    // The right side of the assignment is evaluated first, so the key sees the body before
    // "clientUuid" is in it. Were the UUID part of what it is worked out from, a retry would not
    // present the same body.
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    ActionRequest request{.path = QStringLiteral("/purchases/settle"),
                          .body = std::move(body),
                          .subject = settlement.supplierId,
                          .amount = settlement.amount};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::supplierSettlement, std::move(request), key);
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    // A reply without content is read as JSON null. The key is marked done only after the reply
    // has been read.
    const Settled settled = settledOf(answer ? *answer : boost::json::value());
    key.done();
    co_return settled;
}

QCoro::Task<> PurchasingService::returnGoods(GoodsReturn goods, ActionKey key)
{
    boost::json::object body = returnBody(goods);
    // A retyped reason is the same return: only the goods decide the key.
    boost::json::object keyBody = body;
    // The purchase id stands only in the path, so it is added to the key's copy; otherwise 2
    // pieces of one product returned from two receipts would look like the same action. Sending 2
    // again with the reason "broken" instead of "damaged" gives the same key body, while 3 pieces
    // give another.
    keyBody.erase("reason");
    keyBody["purchaseId"] = json::toJsonString(goods.purchaseId);
    body["clientUuid"] = json::toJsonString(key.uuidFor(keyBody));
    ActionRequest request{.path = apiPath(u"/purchases/%1/return", {goods.purchaseId}),
                          .body = std::move(body),
                          .subject = goods.purchaseId};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::purchaseReturn, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

QCoro::Task<> PurchasingService::correct(ReceiptCorrection correction, ActionKey key)
{
    boost::json::object body = receiptBody(correction.receipt);
    // The reason is typed afresh on each try; a retry of the same correction
    // must keep its clientUuid, so the reason stays out of the key.
    boost::json::object keyBody = body;
    // Added to the copy only, so that equal receipts correcting two different purchases stay
    // apart; the body that is sent names the purchase through its path.
    keyBody["purchaseId"] = json::toJsonString(correction.purchaseId);
    const QString uuid = key.uuidFor(keyBody);
    // The reason and the UUID join the body only after the UUID was taken from the copy, so
    // neither can change it.
    body["reason"] = json::toJsonString(correction.reason);
    body["clientUuid"] = json::toJsonString(uuid);
    ActionRequest request{.path = apiPath(u"/purchases/%1/correct", {correction.purchaseId}),
                          .body = std::move(body),
                          .subject = correction.purchaseId};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::receiptCorrection, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

} // namespace tandivo::purchasing
