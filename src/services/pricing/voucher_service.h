#pragma once

// Vouchers (gift cards and discount codes) as the vouchers screen manages
// them: the list, a batch issue, and cancelling one. The service makes the
// codes and decides each voucher's state.

#include "core/json.h"
#include "services/pricing/voucher.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {

class ApiClient;

class VoucherService
{
public:
    explicit VoucherService(ApiClient &api) : m_api(api) {}

    // GET "/vouchers".
    QCoro::Task<QList<pricing::Voucher>> list();
    // POST "/vouchers": the issued vouchers, each with at least its code.
    QCoro::Task<QList<pricing::Voucher>> issue(json::bj::object body);
    // POST "/vouchers/<id>/void".
    QCoro::Task<> cancel(QString id);

private:
    ApiClient &m_api;
};

} // namespace tandivo
