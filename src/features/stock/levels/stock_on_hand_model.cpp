/*
 * Holds a book and the view worked out from it, and builds row texts from the two together. They
 * are replaced as a pair in setView, since titles and subtitles are looked up in the book for a
 * row of the view.
 */
#include "features/stock/levels/stock_on_hand_model.h"

#include "core/off_thread.h"
#include "shared/icons.h"
#include "shared/ui/row_texts.h"

#include <utility>

namespace tandivo::stock {

StockOnHandModel::~StockOnHandModel()
{
    // exchange leaves the members empty and moves what they held into the pair, so nothing large
    // is left for the member destructors.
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
    return ui::rowData(role, [&] {
        ui::RowTexts t{.title = rowTitle(*m_book, row),
                       .subtitle = rowSubtitle(*m_book, row),
                       .figure = quantityText(row.quantity),
                       .caption = outOfStockText(row.quantity)};
        // A low row at 0 or below gets the cart glyph in the error colour; a low row at 3 gets the
        // amber glyph in the warning colour. Figure and caption take the error colour in both
        // cases.
        if (row.low) {
            const bool out = row.quantity <= 0;
            t.glyph = out ? Glyph::removeShoppingCart : Glyph::warningAmber;
            t.tone = out ? ui::ColorRole::error : ui::ColorRole::warning;
            t.figureTone = t.captionTone = ui::ColorRole::error;
        }
        return t;
    });
}

} // namespace tandivo::stock
