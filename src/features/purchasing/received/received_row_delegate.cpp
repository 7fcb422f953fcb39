/*
 * Paints one receipt straight onto the view's painter, with no widget for the row. The icon is
 * placed from the left edge and the figures from the right, and the title and subtitle get the
 * width left between them, so the figures have to be measured before the texts are cut to fit.
 */
#include "features/purchasing/received/received_row_delegate.h"

#include "features/purchasing/received/received_model.h"

#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

#include <algorithm>

namespace tandivo::purchasing {

// The height is the same for every row, whatever its texts; paint() divides the row it is given by
// halves and fixed margins.
QSize ReceivedRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void ReceivedRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // The view uses the same painter for other rows, so the font, pen and render hint set below
    // are undone by restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    const bool settled = index.data(ReceivedModel::settledRole).toBool();
    const QColor tone = ui::color(settled ? ui::ColorRole::success : ui::ColorRole::warning);
    const QRect slot(r.left() + 12, r.center().y() - 12, 24, 24);
    painter->drawPixmap(slot, icons::icon(settled ? Glyph::checkCircle : Glyph::schedule, 24, tone).pixmap(24, 24));
    const int textLeft = slot.right() + 14;

    const QString total = index.data(ReceivedModel::totalRole).toString();
    const QString owing = index.data(ReceivedModel::owingRole).toString();
    const QFont totalFont = ui::font(ui::TextRole::amount);
    const QFont owingFont = ui::font(ui::TextRole::caption);
    // As wide as the longer of the two texts plus 8 pixels, but at most a third of the row so the
    // title keeps its room. In a row 600 wide, texts of 80 and 60 give 88; a text of 250 would be
    // held to 200.
    const int figureWidth = std::min(std::max(QFontMetrics(totalFont).horizontalAdvance(total),
                                              QFontMetrics(owingFont).horizontalAdvance(owing)) +
                                         8,
                                     r.width() / 3);
    const QRect figures(r.right() - 12 - figureWidth, r.top(), figureWidth, r.height());
    painter->setFont(totalFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(figures.adjusted(0, 8, 0, -r.height() / 2), Qt::AlignBottom | Qt::AlignRight, total);
    painter->setFont(owingFont);
    painter->setPen(tone);
    painter->drawText(figures.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, owing);

    // For a row 600 wide starting at 0 with figures 88 wide: the icon ends at 35, so the text
    // starts at 49; the figures start at 499, which leaves 499 - 16 - 49 = 434.
    const int textWidth = figures.left() - 16 - textLeft;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    painter->setFont(titleFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    // The text is cut with the metrics of the font the painter has set; measuring with another
    // would put the ellipsis in the wrong place.
    painter->drawText(QRect(textLeft, r.top() + 8, textWidth, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    painter->setFont(subFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(subFont).elidedText(index.data(ReceivedModel::subtitleRole).toString(),
                                                       Qt::ElideRight, textWidth));
    painter->restore();
}

} // namespace tandivo::purchasing
