/*
 * Presents the products as a flat list whose rows are positions in the catalogue held by the
 * filter. A new catalogue or a changed filter works the rows out again inside a model reset, while
 * prices and quantities leave the rows alone and announce only the roles they affect. Texts are
 * not stored: data() builds them on demand from the product, the tier and the cart's quantities.
 */
#include "features/pos/product_tile_model.h"

#include "core/quantities.h"
#include "features/pos/till_text.h"

namespace tandivo::pos {

ProductTileModel::ProductTileModel(QObject *parent) : QAbstractListModel(parent) {}

void ProductTileModel::setCatalogue(QList<Product> catalogue)
{
    // The rows are positions in the old catalogue, so catalogue and rows change within one reset
    // and a view never pairs new products with old positions.
    beginResetModel();
    m_filter.setCatalogue(std::move(catalogue));
    m_rows = m_filter.match(m_category, m_query);
    endResetModel();
}

void ProductTileModel::setFilter(const QString &category, const QString &query)
{
    if (category == m_category && query == m_query)
        return;
    m_category = category;
    m_query = query;
    refilter();
}

void ProductTileModel::refilter()
{
    beginResetModel();
    m_rows = m_filter.match(m_category, m_query);
    endResetModel();
}

void ProductTileModel::setPriceTier(std::optional<QString> tierId, bool emphasised)
{
    if (tierId == m_tier && emphasised == m_emphasised)
        return;
    m_tier = std::move(tierId);
    m_emphasised = emphasised;
    allChanged({priceRole, emphasisRole});
}

void ProductTileModel::setQuantities(QHash<QString, double> quantities)
{
    if (quantities == m_quantities)
        return;
    m_quantities = std::move(quantities);
    allChanged({badgeRole});
}

void ProductTileModel::allChanged(const QList<int> &roles)
{
    // An empty list has no last index to name. With 12 rows the change covers 0 to 11.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), roles);
}

const Product &ProductTileModel::productAt(int row) const
{
    // Two look-ups: with rows holding 4 and 9, row 1 is the product at position 9. The row must be
    // in range, and the reference holds only until the catalogue is replaced.
    return m_filter.catalogue().at(m_rows.at(size_t(row)));
}

int ProductTileModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a tile, and tiles have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProductTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Product &p = productAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return p.name;
    case Qt::ToolTipRole:
        // Tool tips take tags as rich text: escaped inside one, the name stays plain.
        return QStringLiteral("<span>%1</span>").arg(p.name.toHtmlEscaped());
    case priceRole:
        return tillMoney(p.unitPriceFor(m_tier, 1));
    case emphasisRole:
        return m_emphasised;
    case badgeRole: {
        // A product that is not in the cart yields 0 here and so an empty badge.
        const double q = m_quantities.value(p.id);
        return q != 0 ? qtyText(q) : QString();
    }
    case pictureRole:
        return p.imageUrl.value_or(QString());
    default:
        return {};
    }
}

} // namespace tandivo::pos
