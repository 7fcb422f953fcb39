#pragma once

// Requests of the purchasing screen. A goods receipt goes to
// "/purchases/receive" under the client UUID of its action key, else into
// the outbox as "purchase_receive" with that same UUID; a refusal reaches
// the caller and nothing is queued. A bill payment goes the same way as
// "supplier_payment". Suppliers, settlements, corrections and returns need
// the line; the last three carry their key's UUID too, so a retry of the
// same action is applied once. Each action's key is done once the service
// took it (or it was queued).
//
//     PurchasingService service(scope.api(), scope.syncEngine());
//     if (co_await service.receive(form.receipt(), m_receiveKey) == Submitted::queued) ...

#include "data/models/business_records.h"
#include "services/purchasing/goods_receipt.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/purchase_return.h"
#include "services/purchasing/supplier_payments.h"
#include "services/sync/action_key.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::purchasing {

// A recorded receipt booked again as the form now holds it. The reason is
// typed afresh on each try and is no part of the action's key.
struct ReceiptCorrection
{
    QString purchaseId;
    GoodsReceipt receipt;
    QString reason;
};

// One bill paid, in the bill's own currency.
struct BillPayment
{
    PurchaseRecord bill;
    double amount = 0;
    QString method;
};

// An amount spread over a supplier's bills in one currency, oldest first.
struct Settlement
{
    QString supplierId;
    double amount = 0;
    QString method;
    QString currency;
};

class PurchasingService
{
public:
    PurchasingService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // POST "/purchases/receive" with receiptBody, else queued.
    QCoro::Task<Submitted> receive(GoodsReceipt receipt, ActionKey key);
    // POST "/suppliers" with {"name"} and, when not blank, "phone"; both trimmed.
    QCoro::Task<Supplier> addSupplier(QString name, QString phone);

    static boost::json::object supplierBody(const QString &name, const QString &phone);

    // POST "/suppliers", or PUT "/suppliers/<id>" for `existingId`, with the
    // five fields trimmed, empty ones as empty texts.
    QCoro::Task<Supplier> saveSupplier(std::optional<QString> existingId, Supplier fields);
    static boost::json::object supplierRecordBody(const Supplier &fields);

    // The supplier's unpaid bills, and the payments made to it.
    QCoro::Task<QList<PurchaseRecord>> owedBills(QString supplierId);
    QCoro::Task<QList<SupplierPayment>> payments(QString supplierId);

    // POST "/purchases/pay" with billPaymentBody, else queued.
    QCoro::Task<Submitted> payBill(BillPayment payment, ActionKey key);
    // POST "/purchases/settle" with settleBody; what the service applied.
    QCoro::Task<Settled> settle(Settlement settlement, ActionKey key);
    // POST "/purchases/<id>/return" with returnBody; the reason is no part of the key.
    QCoro::Task<> returnGoods(GoodsReturn goods, ActionKey key);
    // POST "/purchases/<id>/correct": the receipt body with its "reason".
    QCoro::Task<> correct(ReceiptCorrection correction, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::purchasing
