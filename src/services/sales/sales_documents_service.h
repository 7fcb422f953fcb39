#pragma once

// The recorded sales documents on the service: the list and its search, the
// lookup by type and number (refunds, reprints), one document, the
// conversion of a quotation, deletion with a reason and the e-mailed
// receipt. Failures reach the caller as the client throws them
// (ApiException, OfflineException, json::FormatError for a malformed
// answer); a read that gets no answer is served from the client's saved copy
// of the same request when there is one. The service may go as soon as a
// call is made.
//
//     SalesDocumentsService docs(scope.api());
//     QList<SalesOrder> found = co_await docs.list(QStringLiteral("INV-0042"));
//     QList<SalesOrder> invoices = co_await docs.find(QStringLiteral("INVOICE"), typed);
//     co_await docs.remove(order.id, reason);

#include "data/models/sales_order.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

class SalesDocumentsService
{
public:
    explicit SalesDocumentsService(ApiClient &api);

    // GET "/sales-orders", with "search" only when `search` is not empty; the
    // documents in the service's order. The lists (this one and the two
    // below) are read as they arrive and made into records off the
    // interface thread, with no cap but the bulk one (streamed_list.h).
    QCoro::Task<QList<SalesOrder>> list(QString search);
    // GET "/sales-orders?customerId=<id>": every document of one customer.
    QCoro::Task<QList<SalesOrder>> ofCustomer(QString customerId);
    // GET "/sales-orders" with "type" when given and "orderNo" when not empty.
    QCoro::Task<QList<SalesOrder>> find(std::optional<QString> type, QString orderNo);
    // GET "/sales-orders?type=REFUND&refundOfId=<id>": the refunds recorded against an invoice.
    QCoro::Task<QList<SalesOrder>> refundsOf(QString invoiceId);
    // GET "/sales-orders/<id>".
    QCoro::Task<SalesOrder> get(QString id);
    // POST "/sales-orders/<id>/convert-to-invoice" with {}.
    QCoro::Task<> convertToInvoice(QString id);
    // DELETE "/sales-orders/<id>" with {"reason"}.
    QCoro::Task<> remove(QString id, QString reason);
    // POST "/sales-orders/<id>/email-receipt" with {"to"}.
    QCoro::Task<> emailReceipt(QString id, QString to);

    // The documents of an answer that must be a JSON array of objects.
    static QList<SalesOrder> documentsOf(const boost::json::value &answer);

private:
    ApiClient &m_api;
};

} // namespace tandivo
