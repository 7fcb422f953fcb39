#include "services/purchasing/posting_refresh.h"

#include "core/async.h"
#include "core/json.h"
#include "core/outcome.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/streamed_list.h"
#include "services/catalog/catalog_provider.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

namespace tandivo::purchasing {

namespace {

// A stock item as the service wrote it: the catalogue reads it itself. Kept
// in the default storage: the reader's own goes when the read ends.
struct StockRow
{
    boost::json::object object;
    static StockRow fromJson(const boost::json::object &o) { return StockRow{boost::json::object(o, boost::json::storage_ptr())}; }
};

QCoro::Task<> refreshQuietly(ApiClient *api, catalog::CatalogProvider *catalogue, QStringList ids, QString branchId)
{
    QCoro::Task<> reading = refreshPostedProducts(api, catalogue, std::move(ids), std::move(branchId));
    const Outcome<void> read = co_await outcomeOf(std::move(reading));
    if (!read)
        qWarning() << "The posted products were not read again";
}

} // namespace

void startRefreshOfPostedProducts(ApiClient *api, catalog::CatalogProvider *catalogue, QStringList productIds,
                                  QString branchId)
{
    startDetached(refreshQuietly(api, catalogue, std::move(productIds), std::move(branchId)));
}

QCoro::Task<> refreshPostedProducts(ApiClient *api, catalog::CatalogProvider *catalogue, QStringList productIds,
                                    QString branchId)
{
    QPointer<catalog::CatalogProvider> held(catalogue);
    productIds.removeDuplicates();
    QList<boost::json::object> products;
    for (const QString &id : std::as_const(productIds)) {
        const RequestOptions fresh{.neverCached = true};
        QCoro::Task<std::optional<boost::json::value>> reading =
            api->get(apiPath(u"/products/%1", {id}), ApiQuery{}, fresh);
        // A product that cannot be read (gone since) keeps what the catalogue holds.
        const Outcome<std::optional<boost::json::value>> answer = co_await outcomeOf(std::move(reading));
        if (answer && *answer.value && (*answer.value)->is_object())
            products.append((*answer.value)->get_object());
    }
    if (!held)
        co_return;
    if (!products.isEmpty()) {
        QCoro::Task<> storing = held->upsert(std::move(products));
        co_await std::move(storing);
    }
    if (!held || branchId.isEmpty())
        co_return;
    // Only the posted products' items: a shop's whole stock list is tens of
    // megabytes. A service that reads no product filter answers them all,
    // and the posted ones are picked out below either way.
    ApiQuery query{{QStringLiteral("branchId"), branchId}};
    for (const QString &id : std::as_const(productIds))
        query.append({QStringLiteral("productId"), id});
    const RequestOptions fresh{.neverCached = true};
    QCoro::Task<QList<StockRow>> reading =
        readStreamedList<StockRow>(*api, QStringLiteral("/stock/items"), query, "stock item", fresh);
    const QList<StockRow> rows = co_await std::move(reading);
    if (!held)
        co_return;
    const QSet<QString> posted(productIds.cbegin(), productIds.cend());
    QList<boost::json::object> items;
    for (const StockRow &row : rows) {
        const boost::json::value *product = row.object.if_contains("productId");
        if (product && product->is_string() && posted.contains(json::toQString(product->get_string())))
            items.append(row.object);
    }
    if (!items.isEmpty()) {
        QCoro::Task<> storing = held->upsertStock(std::move(items));
        co_await std::move(storing);
    }
}

} // namespace tandivo::purchasing
