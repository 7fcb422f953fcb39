/*
 * Presents a snapshot of products as a flat list of those that pass the search and the menu side.
 * m_rows holds their positions in the snapshot, and product() goes through it to turn a view's row
 * into a product. A change of products, keys or filter leads to refilter(), which rebuilds m_rows
 * within a model reset, whereas new tier names only refresh the price texts.
 */
#include "features/stock/catalogue/catalog_model.h"

#include "core/off_thread.h"

#include <utility>

namespace tandivo::stock {

CatalogModel::CatalogModel(QObject *parent) : QAbstractListModel(parent) {}

CatalogModel::Keys CatalogModel::keysFor(const catalog::ProductList &products)
{
    return catalog::productSearchKeys(products);
}

void CatalogModel::setProducts(catalog::ProductList products, Keys keys)
{
    // Keys are matched to products by position, so a list of another length is dropped; a search
    // then finds nothing until setKeys() brings the right one.
    if (keys && keys->size() != products.size())
        keys.reset();
    m_products = std::move(products);
    // A shop's search keys take longer to free than a frame lasts.
    releaseOffThread(std::exchange(m_keys, std::move(keys)));
    // m_rows holds positions in the former list until this rebuilds it, so no row may be read
    // before.
    refilter();
}

void CatalogModel::setKeys(const catalog::ProductList &of, Keys keys)
{
    if (!holds(of) || !keys || keys->size() != m_products.size())
        return;
    m_keys = std::move(keys);
    // Without a query the rows do not depend on the keys, and a needless reset would cost the view
    // its selection.
    if (!m_query.isEmpty())
        refilter();
}

void CatalogModel::setTiers(TierNames tiers)
{
    m_tiers = std::move(tiers);
    // An empty model has no first or last index to report.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {priceRole});
}

void CatalogModel::setFilter(const QString &query, std::optional<bool> ingredients)
{
    // The rows already follow this filter (every change of products or keys refilters).
    if (query == m_query && ingredients == m_ingredients)
        return;
    m_query = query;
    m_ingredients = ingredients;
    refilter();
}

void CatalogModel::refilter()
{
    beginResetModel();
    m_rows.clear();
    // Without its keys a search matches nothing yet; the whole list needs none.
    if (m_query.isEmpty() || searchable()) {
        m_rows.reserve(size_t(m_products.size()));
        // Positions count skipped products too: if the second of three is filtered out, m_rows is
        // {0, 2} and row 1 shows the third product.
        qsizetype i = 0;
        for (const Product &p : m_products) {
            if ((!m_ingredients || p.isIngredient == *m_ingredients) &&
                (m_query.isEmpty() || catalogMatches(m_keys->at(i), m_query)))
                m_rows.push_back(i);
            ++i;
        }
    }
    endResetModel();
}

int CatalogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CatalogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const Product &p = product(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return p.name;
    case subtitleRole:
        return catalogSubtitle(p);
    case priceRole:
        return catalogPriceText(p, m_tiers);
    case skuRole:
        return p.sku;
    case imageRole:
        return p.imageUrl.value_or(QString());
    default:
        return {};
    }
}

} // namespace tandivo::stock
