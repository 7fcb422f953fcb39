#pragma once

// Requests of the purchasing screen. A goods receipt goes to
// "/purchases/receive" under the client UUID made when the user confirmed
// it, else into the outbox as "purchase_receive" with that same UUID; a
// refusal reaches the caller and nothing is queued. A bill payment goes the
// same way as "supplier_payment". Suppliers, settlements, corrections and
// returns need the line; the last three carry the client UUID made when the
// user confirmed, so a retry of the same action is applied once.
//
//     PurchasingService service(scope.api(), scope.syncEngine());
//     if (co_await service.receive(receiptBody(r), m_pendingUuid) == Submitted::queued) ...

#include "data/models/business_records.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/supplier_payments.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::purchasing {

class PurchasingService
{
public:
    PurchasingService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    QCoro::Task<Submitted> receive(boost::json::object body, QString clientUuid);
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

    QCoro::Task<Submitted> payBill(boost::json::object body, QString clientUuid);
    // The service's answer (with "applied").
    QCoro::Task<boost::json::value> settle(boost::json::object body, QString clientUuid);
    QCoro::Task<> returnGoods(QString purchaseId, boost::json::object body, QString clientUuid);
    // The receipt body with its "reason".
    QCoro::Task<> correct(QString purchaseId, boost::json::object body, QString clientUuid);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::purchasing
