/*
 * Reads and changes recorded sales documents through the API client. The list methods differ just
 * in the query they build and share readList(), which streams the answer; get() goes through
 * readOne(). The changing methods post or delete and drop the answer, so a caller that wants the
 * new state has to read it again. A QCoro task starts running at once, so m_api is used before the
 * first suspension and not touched after it.
 */
#include "services/sales/sales_documents_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/record_list.h"
#include "data/remote/api_path.h"
#include "data/remote/streamed_list.h"

namespace tandivo {

namespace {

// Free coroutines: nothing of the service is touched once a call is made.
QCoro::Task<QList<SalesOrder>> readList(ApiClient &api, ApiQuery query)
{
    // A list of every document can run to tens of megabytes: read as it
    // arrives and made into records off the interface thread.
    return readStreamedList<SalesOrder>(api, QStringLiteral("/sales-orders"), std::move(query),
                                        "sales document");
}

QCoro::Task<SalesOrder> readOne(ApiClient &api, QString id)
{
    const QString path = apiPath(u"/sales-orders/%1", {id});
    const std::optional<boost::json::value> answer = co_await api.get(path);
    // The client may return no value without throwing; with no document to build, that becomes a
    // FormatError instead of an empty SalesOrder.
    if (!answer)
        throw json::FormatError("The server sent no sales document.");
    co_return SalesOrder::fromJson(json::asObject(*answer, "sales document"));
}

} // namespace

SalesDocumentsService::SalesDocumentsService(ApiClient &api) : m_api(api) {}

// Works on an answer already held in memory; the list methods do not pass through here, as they
// build their records while streaming.
QList<SalesOrder> SalesDocumentsService::documentsOf(const boost::json::value &answer)
{
    return recordList<SalesOrder>(answer, "sales document", BadRow::fail);
}

QCoro::Task<QList<SalesOrder>> SalesDocumentsService::list(QString search)
{
    ApiQuery query;
    if (!search.isEmpty())
        query.push_back({QStringLiteral("search"), search});
    return readList(m_api, std::move(query));
}

// Unlike the search text in list(), the id is sent even when empty, so the request never turns
// into the unfiltered list.
QCoro::Task<QList<SalesOrder>> SalesDocumentsService::ofCustomer(QString customerId)
{
    return readList(m_api, ApiQuery{{QStringLiteral("customerId"), customerId}});
}

// The two filters are independent: INVOICE with "42" sends both, while no type and an empty number
// send neither and so ask for the unfiltered list.
QCoro::Task<QList<SalesOrder>> SalesDocumentsService::find(std::optional<QString> type, QString orderNo)
{
    ApiQuery query;
    if (type)
        query.push_back({QStringLiteral("type"), *type});
    if (!orderNo.isEmpty())
        query.push_back({QStringLiteral("orderNo"), orderNo});
    return readList(m_api, std::move(query));
}

// Takes the id of the invoice, not its number, and matches it against the refund's reference to
// that invoice.
QCoro::Task<QList<SalesOrder>> SalesDocumentsService::refundsOf(QString invoiceId)
{
    return readList(m_api, ApiQuery{{QStringLiteral("type"), QStringLiteral("REFUND")},
                                    {QStringLiteral("refundOfId"), invoiceId}});
}

QCoro::Task<SalesOrder> SalesDocumentsService::get(QString id)
{
    return readOne(m_api, std::move(id));
}

QCoro::Task<> SalesDocumentsService::convertToInvoice(QString id)
{
    const QString path = apiPath(u"/sales-orders/%1/convert-to-invoice", {id});
    co_await m_api.post(path, boost::json::object());
}

// The reason travels in the body of the DELETE and is sent even when empty; a caller that requires
// one must check it beforehand.
QCoro::Task<> SalesDocumentsService::remove(QString id, QString reason)
{
    boost::json::object body{{"reason", json::toJsonString(reason)}};
    const QString path = apiPath(u"/sales-orders/%1", {id});
    co_await m_api.del(path, std::move(body));
}

QCoro::Task<> SalesDocumentsService::emailReceipt(QString id, QString to)
{
    boost::json::object body{{"to", json::toJsonString(to)}};
    const QString path = apiPath(u"/sales-orders/%1/email-receipt", {id});
    co_await m_api.post(path, std::move(body));
}

} // namespace tandivo
