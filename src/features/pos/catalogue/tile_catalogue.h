#pragma once

// The till's tiles prepared once per catalogue and shared by every till
// screen: the search texts and categories of 100,000 products take seconds
// to make, so a screen that opens takes the prepared ones (in no time) and
// never makes them again. A new catalogue is prepared off the interface
// thread; the newest wins, and the one there is stays until then.
//
//     TileCatalogue &tiles = scope.shared<TileCatalogue>();
//     if (tiles.prepared())
//         model->setPrepared(tiles.prepared());

#include "features/pos/catalogue/product_filter.h"
#include "services/catalog/product_list.h"

#include <QCoro/QCoroTask>

#include <QObject>

#include <memory>

namespace tandivo::catalog {
class CatalogProvider;
}

namespace tandivo::pos {

class TileCatalogue : public QObject
{
    Q_OBJECT
public:
    explicit TileCatalogue(catalog::CatalogProvider &catalogue, QObject *parent = nullptr);
    ~TileCatalogue() override;

    // The tiles of the newest catalogue prepared; none before the first.
    std::shared_ptr<const ProductFilter> prepared() const { return m_prepared; }
    // True while a newer catalogue than the prepared one is being prepared.
    bool preparing() const { return m_newest != m_landed; }

Q_SIGNALS:
    // Newly prepared tiles are in.
    void changed();

private:
    void follow();
    QCoro::Task<> prepare(quint64 number, catalog::ProductList products);

    catalog::CatalogProvider &m_catalogue;
    catalog::ProductList m_following; // the products the newest preparation is for
    std::shared_ptr<const ProductFilter> m_prepared;
    quint64 m_newest = 0;
    quint64 m_landed = 0;
};

} // namespace tandivo::pos
