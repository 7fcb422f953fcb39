/*
 * Keeps one prepared ProductFilter in step with the catalogue provider. Each change signal leads
 * to follow(), which starts a numbered preparation off the interface thread when the product list
 * is a different one; the result replaces m_prepared only if no newer number was given out
 * meanwhile.
 */
#include "features/pos/catalogue/tile_catalogue.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "services/catalog/catalog_provider.h"

#include <QPointer>

#include <utility>

namespace tandivo::pos {

TileCatalogue::TileCatalogue(catalog::CatalogProvider &catalogue, QObject *parent)
    : QObject(parent), m_catalogue(catalogue)
{
    connect(&m_catalogue, &catalog::CatalogProvider::changed, this, &TileCatalogue::follow);
    follow();
}

TileCatalogue::~TileCatalogue()
{
    releaseOffThread(std::exchange(m_prepared, {}));
}

void TileCatalogue::follow()
{
    // A change moves the list or grows it; while a load runs the list
    // there is stays, and so do its tiles.
    catalog::ProductList products = m_catalogue.codeIndex().products();
    // The first call must get through even if the list equals the still empty m_following, so that
    // a first filter is made.
    if (m_newest != 0 && products.sharesWith(m_following))
        return;
    m_following = products;
    startDetached(prepare(++m_newest, std::move(products)));
}

QCoro::Task<> TileCatalogue::prepare(quint64 number, catalog::ProductList products)
{
    QPointer<TileCatalogue> self(this);
    auto work = [products = std::move(products)]() mutable {
        auto filter = std::make_shared<ProductFilter>();
        filter->setCatalogue(std::exchange(products, {}));
        return std::shared_ptr<const ProductFilter>(std::move(filter));
    };
    QCoro::Task<std::shared_ptr<const ProductFilter>> preparing = runOffThread(std::move(work));
    std::shared_ptr<const ProductFilter> prepared = co_await std::move(preparing);
    // self is tested first, because m_newest can't be read once the object is gone.
    if (!self || number != m_newest) {
        releaseOffThread(std::move(prepared)); // overtaken by a newer catalogue
        co_return;
    }
    // Both members are set before the signal, so receivers find the new tiles in prepared().
    m_landed = number;
    releaseOffThread(std::exchange(m_prepared, std::move(prepared)));
    Q_EMIT changed();
}

} // namespace tandivo::pos
