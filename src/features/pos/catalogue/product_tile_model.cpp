/*
 * Turns a catalogue into the rows a view shows. A catalogue handed over gets a number, is built
 * into a ProductFilter off the interface thread, and is swapped in by a model reset if its number
 * is still the newest. m_rows holds positions in the current filter's catalogue, so the two change
 * together. Prices, emphasis and badges are worked out in data() from the tier and the quantities,
 * so a change of those needs no new rows.
 */
#include "features/pos/catalogue/product_tile_model.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "core/quantities.h"
#include "features/pos/figures/till_text.h"

#include <QPointer>

namespace tandivo::pos {

namespace {

// A large catalogue's filter is freed on a thread of its own too.
void freeOffThread(std::shared_ptr<ProductFilter> filter)
{
    // While others share the filter, dropping this pointer frees nothing, so only the last owner
    // starts a thread.
    if (filter && filter.use_count() == 1)
        startDetached(runOffThread([filter = std::move(filter)]() mutable { filter.reset(); }));
}

} // namespace

ProductTileModel::ProductTileModel(QObject *parent) : QAbstractListModel(parent) {}

void ProductTileModel::setCatalogue(QList<Product> catalogue)
{
    setCatalogue([catalogue = catalog::ProductList::of(std::move(catalogue))] { return catalogue; });
}

void ProductTileModel::setCatalogue(CatalogueSource source)
{
    // The count and the number do different work: two catalogues handed over quickly make the
    // count 2 and get numbers 1 and 2; number 1 lowers the count when it ends but is not shown,
    // since the newest is 2.
    ++m_preparing;
    startDetached(prepare(++m_newest, std::move(source)));
}

QCoro::Task<> ProductTileModel::prepare(quint64 number, CatalogueSource source)
{
    // The model may be destroyed while the work runs, so members are touched after the wait only
    // if this is still set.
    QPointer<ProductTileModel> self(this);
    auto work = [source = std::move(source)]() mutable {
        // What the source holds (a share of the catalogue) goes on this thread.
        const CatalogueSource taken = std::exchange(source, nullptr);
        auto filter = std::make_shared<ProductFilter>();
        filter->setCatalogue(taken());
        return filter;
    };
    QCoro::Task<std::shared_ptr<ProductFilter>> preparing = runOffThread(std::move(work));
    // The error is caught into the outcome, so that the count below goes down before it is thrown
    // on; the tiles then stay as they were.
    Outcome<std::shared_ptr<ProductFilter>> done = co_await outcomeOf(std::move(preparing));
    std::shared_ptr<ProductFilter> prepared = done.value ? std::move(*done.value) : nullptr;
    if (!self) {
        freeOffThread(std::move(prepared));
        co_return;
    }
    --m_preparing;
    if (done.error)
        std::rethrow_exception(done.error);
    if (number != m_newest) {
        freeOffThread(std::move(prepared)); // overtaken by a newer catalogue
        co_return;
    }
    // Views must not read between the two assignments: the old rows could point past the end of
    // the new catalogue.
    beginResetModel();
    std::shared_ptr<ProductFilter> old = std::exchange(m_filter, std::move(prepared));
    m_rows = m_filter->match(m_category, m_query);
    m_hasCatalogue = true;
    endResetModel();
    freeOffThread(std::move(old));
    Q_EMIT catalogueChanged();
}

void ProductTileModel::setPrepared(std::shared_ptr<const ProductFilter> prepared)
{
    // Makes every preparation still running an overtaken one. Each lowers m_preparing itself when
    // it ends, so preparing() can stay true for a while.
    ++m_newest;
    beginResetModel();
    // A copy shares the prepared catalogue and keeps this model's searches.
    std::shared_ptr<ProductFilter> old = std::exchange(m_filter, std::make_shared<ProductFilter>(*prepared));
    prepared.reset();
    m_rows = m_filter->match(m_category, m_query);
    m_hasCatalogue = true;
    endResetModel();
    freeOffThread(std::move(old));
    Q_EMIT catalogueChanged();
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
    m_rows = m_filter->match(m_category, m_query);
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
    // Without rows there is no valid first or last index to announce.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), roles);
}

const Product &ProductTileModel::productAt(int row) const
{
    // Row to position to product: with m_rows {4, 9}, row 1 is the product at position 9. The row
    // must lie within m_rows.
    return m_filter->catalogue().at(m_rows.at(size_t(row)));
}

int ProductTileModel::rowCount(const QModelIndex &parent) const
{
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
        // A product missing from the hash reads as 0, so it gets no badge, just like a stored 0.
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
