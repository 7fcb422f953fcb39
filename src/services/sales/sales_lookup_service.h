#pragma once

// Recorded sales documents looked up for refunds and reprints: the list of
// "/sales-orders" by type and number, and one whole document. Failures reach
// the caller as the client throws them; a read that gets no answer is served
// from the saved copy of the same request when there is one.
//
//     SalesLookupService lookup(scope.api());
//     QList<SalesOrder> invoices = co_await lookup.find(QStringLiteral("INVOICE"), typed);
//     SalesOrder whole = co_await lookup.get(invoices[0].id);

#include "data/models/sales_order.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

class SalesLookupService
{
public:
    explicit SalesLookupService(ApiClient &api);

    // GET "/sales-orders" with "type" when given and "orderNo" when not
    // empty, in the service's order.
    QCoro::Task<QList<SalesOrder>> find(std::optional<QString> type, QString orderNo);
    // GET "/sales-orders/<id>" (the id one encoded segment).
    QCoro::Task<SalesOrder> get(QString id);

private:
    ApiClient &m_api;
};

} // namespace tandivo
