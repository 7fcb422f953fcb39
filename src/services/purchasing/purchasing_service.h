#pragma once

// Requests of the purchasing screen. A goods receipt goes to
// "/purchases/receive" under the client UUID made when the user confirmed
// it, else into the outbox as "purchase_receive" with that same UUID; a
// refusal reaches the caller and nothing is queued. A new supplier needs
// the line.
//
//     PurchasingService service(scope.api(), scope.syncEngine());
//     if (co_await service.receive(receiptBody(r), m_pendingUuid) == Submitted::queued) ...

#include "data/models/business_records.h"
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

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::purchasing
