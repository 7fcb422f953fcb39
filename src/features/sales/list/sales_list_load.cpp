/*
 * Fetches the documents of a search and then picks a tab's rows on another thread, handing back
 * both in one record. The tab and the closed setting travel with the result, so that a caller can
 * tell whether the picked rows still fit what it shows.
 */
#include "features/sales/list/sales_list_load.h"

#include "core/off_thread.h"
#include "services/sales/sales_documents_service.h"

namespace tandivo::sales {

QCoro::Task<LoadedDocuments> readDocuments(ApiClient &api, QString query, QString tabType, bool showClosed)
{
    // The service lives in the coroutine's frame and so outlasts the await below.
    SalesDocumentsService service(api);
    QCoro::Task<QList<SalesOrder>> loading = service.list(query);
    QList<SalesOrder> orders = co_await std::move(loading);
    // The query is moved only now, after list() has been given it. The lambda owns everything it
    // reads, so the work shares no variables with this frame.
    QCoro::Task<LoadedDocuments> picking = runOffThread(
        [orders = std::move(orders), query = std::move(query), tabType = std::move(tabType), showClosed] {
            return LoadedDocuments{.orders = orders,
                                   .visible = visibleDocuments(orders, query, tabType, showClosed),
                                   .tabType = tabType,
                                   .showClosed = showClosed};
        });
    LoadedDocuments loaded = co_await std::move(picking);
    co_return loaded;
}

} // namespace tandivo::sales
