#include "features/stock/catalogue/catalog_model.h"

namespace tandivo::stock {

CatalogModel::CatalogModel(QObject *parent) : QAbstractListModel(parent) {}

QStringList CatalogModel::keysFor(const catalog::ProductList &products)
{
    QStringList keys;
    keys.reserve(products.size());
    for (const Product &p : products)
        keys << catalogSearchKey(p);
    return keys;
}

void CatalogModel::setProducts(catalog::ProductList products, QStringList keys, TierNames tiers)
{
    m_products = std::move(products);
    m_keys = std::move(keys);
    m_tiers = std::move(tiers);
    refilter();
}

void CatalogModel::setFilter(const QString &query, std::optional<bool> ingredients)
{
    m_query = query;
    m_ingredients = ingredients;
    refilter();
}

void CatalogModel::refilter()
{
    beginResetModel();
    m_rows.clear();
    const qsizetype n = std::min(m_products.size(), m_keys.size());
    m_rows.reserve(size_t(n));
    qsizetype i = 0;
    for (const Product &p : m_products) {
        if (i >= n)
            break;
        if ((!m_ingredients || p.isIngredient == *m_ingredients) && catalogMatches(m_keys.at(i), m_query))
            m_rows.push_back(i);
        ++i;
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
