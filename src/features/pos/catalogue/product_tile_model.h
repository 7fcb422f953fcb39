#pragma once

// The product tiles of the till: the offered products that the category
// chip and the search text leave, in catalogue order, with the price for the
// sale's customer and the quantity the cart holds. A change of the filter
// is one model reset; a change of prices or quantities one dataChanged.
//
// A new catalogue is prepared (its search texts and categories) on a thread
// of its own and swapped in whole: the tiles stay as they were until then,
// and of several catalogues handed over meanwhile the newest wins.

#include "features/pos/catalogue/product_filter.h"

#include <QCoro/QCoroTask>

#include <QAbstractListModel>
#include <QHash>

#include <functional>
#include <memory>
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

    // Gives the catalogue's products in list order (a share of a snapshot,
    // never a copy of them); runs off the interface thread.
    using CatalogueSource = std::function<catalog::ProductList()>;

    // A new catalogue; once it is prepared the tiles follow the current filter.
    void setCatalogue(CatalogueSource source);
    void setCatalogue(QList<Product> catalogue);
    // A catalogue prepared already (shared, not copied); shown at once, and
    // a catalogue still being prepared here is dropped.
    void setPrepared(std::shared_ptr<const ProductFilter> prepared);
    // True while a catalogue handed over is being prepared.
    bool preparing() const { return m_preparing != 0; }
    // A catalogue handed over was prepared and shown (an empty one included).
    bool hasCatalogue() const { return m_hasCatalogue; }
    void setFilter(const QString &category, const QString &query);
    // Prices for the tier (none: a walk-in sale), bold when `emphasised`.
    void setPriceTier(std::optional<QString> tierId, bool emphasised);
    // Product id to the quantity the cart holds.
    void setQuantities(QHash<QString, double> quantities);

    const ProductFilter &filter() const { return *m_filter; }
    const Product &productAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A prepared catalogue was swapped in (the categories may have changed).
    void catalogueChanged();

private:
    QCoro::Task<> prepare(quint64 number, CatalogueSource source);
    void refilter();
    void allChanged(const QList<int> &roles);

    std::shared_ptr<ProductFilter> m_filter = std::make_shared<ProductFilter>();
    quint64 m_newest = 0;    // the number of the newest catalogue handed over
    quint64 m_preparing = 0; // catalogues handed over and not yet prepared
    bool m_hasCatalogue = false;
    std::vector<int> m_rows; // positions in the catalogue
    QString m_category = ProductFilter::allCategories;
    QString m_query;
    std::optional<QString> m_tier;
    bool m_emphasised = false;
    QHash<QString, double> m_quantities;
};

} // namespace tandivo::pos
