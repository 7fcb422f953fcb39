#include "services/stock/generated_codes.h"

#include "core/json.h"
#include "data/models/product.h"
#include "data/remote/api_client.h"
#include "services/catalog/catalog_provider.h"
#include "services/products/product_service.h"
#include "services/session/session.h"

#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

using Fresh = std::pair<Product, bj::object>;

// The product as the service holds it now; none when it cannot be read or
// does not carry the code yet.
QCoro::Task<std::optional<Fresh>> freshProduct(ApiClient &api, QString id, QString code)
{
    try {
        QCoro::Task<Fresh> fetching = ProductService(api).fetch(id);
        Fresh fresh = co_await std::move(fetching);
        if (fresh.first.id != id || !fresh.first.barcodes.contains(code))
            co_return std::nullopt;
        co_return std::move(fresh);
    } catch (...) {
        // Left for the next pull, which brings it whole.
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<int> bringCodesIntoCatalogue(ApiClient &api, catalog::CatalogProvider &catalogue, Session &session,
                                         QList<std::pair<QString, QString>> codes)
{
    // A few at once: enough to hide the round trips, few enough not to crowd the till's own requests.
    constexpr qsizetype atOnce = 4;
    QPointer<catalog::CatalogProvider> held(&catalogue);
    // What the till holds now: a pull or an editor save landing during the
    // reads is newer than the copy read here, and is kept.
    std::map<QString, std::optional<Product>> before;
    std::map<QString, QString> codeFor;
    for (const auto &[id, code] : std::as_const(codes)) {
        const Product *p = catalogue.productWithId(id);
        before[id] = p ? std::optional<Product>(*p) : std::nullopt;
        codeFor[id] = code;
    }
    // The catalogue is the signed-in user's: another session gets nothing from this run.
    const auto sessionChanged = std::make_shared<bool>(false);
    QObject watcher;
    QObject::connect(&session, &Session::changed, &watcher, [sessionChanged] { *sessionChanged = true; });
    QList<Fresh> fresh;
    int left = 0;
    for (qsizetype from = 0; from < codes.size(); from += atOnce) {
        std::vector<QCoro::Task<std::optional<Fresh>>> reads;
        for (qsizetype i = from; i < std::min(codes.size(), from + atOnce); ++i)
            reads.push_back(freshProduct(api, codes.at(i).first, codes.at(i).second));
        for (QCoro::Task<std::optional<Fresh>> &read : reads) {
            std::optional<Fresh> product = co_await std::move(read);
            if (product)
                fresh.append(std::move(*product));
            else
                ++left;
        }
    }
    if (!held || *sessionChanged)
        co_return int(codes.size());
    QList<bj::object> kept;
    for (auto &[product, o] : fresh) {
        const Product *now = held->productWithId(product.id);
        const std::optional<Product> &then = before[product.id];
        const bool carries = now && now->barcodes.contains(codeFor.at(product.id));
        const bool changed = bool(now) != bool(then) || (now && *now != *then);
        if (!carries && !changed)
            kept.append(std::move(o));
        else if (!carries)
            ++left; // the newer copy brings the code with a later pull
    }
    if (!kept.isEmpty()) {
        QCoro::Task<> storing = held->upsert(std::move(kept));
        co_await std::move(storing);
    }
    co_return left;
}

} // namespace tandivo::stock
