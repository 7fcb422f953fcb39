#include "features/stock/levels/stock_on_hand_model.h"

#include "features/stock/levels/stock_row_delegate.h"

#include "core/off_thread.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <utility>

namespace tandivo::stock {

StockOnHandModel::~StockOnHandModel()
{
    releaseOffThread(std::make_pair(std::exchange(m_book, {}), std::exchange(m_view, {})));
}

void StockOnHandModel::setView(std::shared_ptr<const StockBook> book, OnHandView view)
{
    beginResetModel();
    // The old rows of a large shop take a while to free: not on this thread.
    releaseOffThread(std::exchange(m_view, std::move(view)));
    m_book = std::move(book);
    endResetModel();
}

int StockOnHandModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_view.rows.size());
}

QVariant StockOnHandModel::data(const QModelIndex &index, int role) const
{
    if (!m_book || !index.isValid() || index.row() >= m_view.rows.size())
        return {};
    const OnHandRow &row = m_view.rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return rowTitle(*m_book, row);
    case StockRowDelegate::subtitleRole:
        return rowSubtitle(*m_book, row);
    case StockRowDelegate::figureRole:
        return quantityText(row.quantity);
    case StockRowDelegate::figureNoteRole:
        return outOfStockText(row.quantity);
    case StockRowDelegate::glyphRole:
        if (!row.low)
            return 0;
        return int(row.quantity <= 0 ? Glyph::removeShoppingCart : Glyph::warningAmber);
    case StockRowDelegate::glyphToneRole:
        return int(row.quantity <= 0 ? ui::ColorRole::error : ui::ColorRole::warning);
    case StockRowDelegate::alertRole:
        return row.low;
    default:
        return {};
    }
}

} // namespace tandivo::stock
