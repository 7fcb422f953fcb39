#include "services/stock/generated_codes.h"

#include "core/json.h"
#include "data/models/product.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "services/catalog/catalog_provider.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <vector>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

// The product as the service holds it now; none when it cannot be read or
// does not carry the code yet.
QCoro::Task<std::optional<bj::object>> freshProduct(ApiClient &api, QString id, QString code)
{
    try {
        const QString path = apiPath(u"/products/%1", {id});
        std::optional<bj::value> answer = co_await api.get(path);
        bj::object *o = answer ? answer->if_object() : nullptr;
        if (!o)
            co_return std::nullopt;
        const Product product = Product::fromJson(*o);
        if (product.id != id || !product.barcodes.contains(code))
            co_return std::nullopt;
        co_return std::move(*o);
    } catch (...) {
        // Left for the next pull, which brings it whole.
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<int> bringCodesIntoCatalogue(ApiClient &api, catalog::CatalogProvider &catalogue,
                                         QList<std::pair<QString, QString>> codes)
{
    // A few at once: enough to hide the round trips, few enough not to crowd the till's own requests.
    constexpr qsizetype atOnce = 4;
    QPointer<catalog::CatalogProvider> held(&catalogue);
    QList<bj::object> fresh;
    int left = 0;
    for (qsizetype from = 0; from < codes.size(); from += atOnce) {
        std::vector<QCoro::Task<std::optional<bj::object>>> reads;
        for (qsizetype i = from; i < std::min(codes.size(), from + atOnce); ++i)
            reads.push_back(freshProduct(api, codes.at(i).first, codes.at(i).second));
        for (QCoro::Task<std::optional<bj::object>> &read : reads) {
            std::optional<bj::object> product = co_await std::move(read);
            if (product)
                fresh.append(std::move(*product));
            else
                ++left;
        }
    }
    if (!held)
        co_return int(codes.size());
    if (!fresh.isEmpty()) {
        QCoro::Task<> storing = held->upsert(std::move(fresh));
        co_await std::move(storing);
    }
    co_return left;
}

} // namespace tandivo::stock
