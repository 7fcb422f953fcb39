#pragma once

// The product tiles of the till: the offered products that the category
// chip and the search text leave, in catalogue order, with the price for the
// sale's customer and the quantity the cart holds. A change of the filter
// is one model reset; a change of prices or quantities one dataChanged.

#include "features/pos/product_filter.h"

#include <QAbstractListModel>
#include <QHash>

#include <optional>
#include <vector>

namespace tandivo::pos {

class ProductTileModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        priceRole = Qt::UserRole + 1, // "GHS 6.00"
        emphasisRole,                 // the price is the customer's tier price
        badgeRole,                    // the cart's quantity ("2"), empty for none
        pictureRole,                  // the picture's address, empty for none
    };

    explicit ProductTileModel(QObject *parent = nullptr);

    // A new catalogue; the tiles follow the current filter.
    void setCatalogue(QList<Product> catalogue);
    void setFilter(const QString &category, const QString &query);
    // Prices for the tier (none: a walk-in sale), bold when `emphasised`.
    void setPriceTier(std::optional<QString> tierId, bool emphasised);
    // Product id to the quantity the cart holds.
    void setQuantities(QHash<QString, double> quantities);

    const ProductFilter &filter() const { return m_filter; }
    const Product &productAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void refilter();
    void allChanged(const QList<int> &roles);

    ProductFilter m_filter;
    std::vector<int> m_rows; // positions in the catalogue
    QString m_category = ProductFilter::allCategories;
    QString m_query;
    std::optional<QString> m_tier;
    bool m_emphasised = false;
    QHash<QString, double> m_quantities;
};

} // namespace tandivo::pos
