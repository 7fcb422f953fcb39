#pragma once

// The catalogue's products as its list and grid show them: a snapshot of the
// local catalogue, filtered by the search and (for a restaurant) by the
// menu side, in the catalogue's order. The search keys are made once per
// snapshot, off the interface thread for a large catalogue. A first
// snapshot shows before its keys, and a search waits for them (no row
// matches until then); a later one comes with its keys, so that a search
// keeps its rows across a change of the catalogue.
// The tiers' names come later too: the price texts follow them.

#include "features/stock/catalogue/catalog_rows.h"
#include "services/catalog/product_list.h"
#include "services/catalog/product_search_keys.h"

#include <QAbstractListModel>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tandivo::stock {

class CatalogModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { subtitleRole = Qt::UserRole + 1, priceRole, skuRole, imageRole };

    explicit CatalogModel(QObject *parent = nullptr);

    // The search keys of every product, in list order (shared with other
    // holders of the same snapshot).
    using Keys = std::shared_ptr<const QStringList>;
    static Keys keysFor(const catalog::ProductList &products);

    // A new snapshot with its keys (keysFor(products)) in one step, or
    // without them yet when `keys` is empty and the snapshot is not.
    void setProducts(catalog::ProductList products, Keys keys = {});
    // The keys of the snapshot `of` (keysFor(of)); ignored when the model moved on to another one.
    void setKeys(const catalog::ProductList &of, Keys keys);
    void setTiers(TierNames tiers);
    // True when the search keys of the shown snapshot are in.
    bool searchable() const { return m_keys && m_keys->size() == m_products.size(); }
    // True when `products` is the snapshot shown.
    bool holds(const catalog::ProductList &products) const { return m_products.sharesWith(products); }
    // `ingredients`: for a restaurant, the side shown; none shows every product.
    void setFilter(const QString &query, std::optional<bool> ingredients);

    qsizetype productCount() const { return m_products.size(); }
    const Product &product(int row) const { return m_products.at(m_rows.at(size_t(row))); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void refilter();

    catalog::ProductList m_products;
    Keys m_keys;
    TierNames m_tiers;
    QString m_query;
    std::optional<bool> m_ingredients;
    std::vector<qsizetype> m_rows;
};

} // namespace tandivo::stock
