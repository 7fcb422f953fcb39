#include "features/stock/levels/category_total_model.h"

#include "features/stock/levels/stock_row_delegate.h"

#include "core/format.h"

namespace tandivo::stock {

void CategoryTotalModel::setTotals(QList<CategoryTotal> totals, const QString &currency)
{
    beginResetModel();
    m_totals = std::move(totals);
    m_currency = currency;
    endResetModel();
}

int CategoryTotalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_totals.size());
}

QVariant CategoryTotalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_totals.size())
        return {};
    const CategoryTotal &c = m_totals.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return c.name;
    case StockRowDelegate::subtitleRole:
        return categorySubtitle(c);
    case StockRowDelegate::figureRole:
        return format::money(m_currency, c.costValue);
    case StockRowDelegate::figureNoteRole:
        return tr("at cost");
    default:
        return {};
    }
}

} // namespace tandivo::stock
