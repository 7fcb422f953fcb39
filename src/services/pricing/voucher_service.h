#pragma once

// Vouchers (gift cards and discount codes) as the vouchers screen manages
// them: the list, a batch issue, and cancelling one. The service makes the
// codes and decides each voucher's state. A batch goes out under the client
// UUID of the screen's key and is kept until the service answered it
// (send_action.h): the service answers a repeat with the batch it made.

#include "core/json.h"
#include "services/pricing/voucher.h"
#include "services/pricing/voucher_batch.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {

class ApiClient;
class SyncEngine;

class VoucherService
{
public:
    VoucherService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/vouchers".
    QCoro::Task<QList<pricing::Voucher>> list();
    // POST "/vouchers" with the batch and the key's "clientUuid": the issued
    // vouchers, each with at least its code. The key is done once they came.
    QCoro::Task<QList<pricing::Voucher>> issue(pricing::VoucherBatch batch, ActionKey key);
    // POST "/vouchers/<id>/void".
    QCoro::Task<> cancel(QString id);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo
