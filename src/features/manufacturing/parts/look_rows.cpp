/*
 * Paints one list row from the roles its model supplies: glyph on the left, figure over caption on
 * the right, title over subtitle in between. The right-hand block is measured first, since the
 * text gets the width that is left. Every row has the same fixed height, and the halves are split
 * around its middle.
 */
#include "features/manufacturing/parts/look_rows.h"

#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

#include <algorithm>

namespace tandivo::manufacturing {

QSize LookDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void LookDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The painter is shared with the other rows, so the font, pen and render hint set here are
    // undone by restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    const QColor tone = ui::color(ui::ColorRole(index.data(glyphColourRole).toInt()));
    const QRect slot(r.left() + 12, r.center().y() - 12, 24, 24);
    icons::paint(painter, slot, Glyph(char16_t(index.data(glyphRole).toInt())), 24, tone);
    const int textLeft = slot.right() + 14;

    const QString figure = index.data(figureRole).toString();
    const QString caption = index.data(figureCaptionRole).toString();
    const QFont figureFont = ui::font(ui::TextRole::amount);
    const QFont captionFont = ui::font(ui::TextRole::caption);
    int figureWidth = 0;
    // Without a figure the caption is not painted either, and the title takes the full width.
    if (!figure.isEmpty()) {
        // Wide enough for the longer of the two texts plus 8, but at most a third of the row, so a
        // long figure cannot crowd out the title.
        figureWidth = std::min(std::max(QFontMetrics(figureFont).horizontalAdvance(figure),
                                        QFontMetrics(captionFont).horizontalAdvance(caption)) +
                                   8,
                               r.width() / 3);
        const QRect figures(r.right() - 12 - figureWidth, r.top(), figureWidth, r.height());
        painter->setFont(figureFont);
        painter->setPen(ui::color(ui::ColorRole::onSurface));
        painter->drawText(figures.adjusted(0, 8, 0, -r.height() / 2), Qt::AlignBottom | Qt::AlignRight, figure);
        painter->setFont(captionFont);
        painter->setPen(ui::color(ui::ColorRole::mutedText));
        painter->drawText(figures.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, caption);
    }

    // Leaves 16 pixels before the figure. In a row 600 wide starting at 0, textLeft is 49; a
    // figure block of 88 starts at 499 and the text gets 434, ending at 483.
    const int textWidth = r.right() - 12 - (figureWidth ? figureWidth + 16 : 0) - textLeft;
    QFont titleFont = ui::font(ui::TextRole::rowTitle);
    titleFont.setStrikeOut(index.data(struckRole).toBool());
    const QFont subFont = ui::font(ui::TextRole::caption);
    painter->setFont(titleFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(QRect(textLeft, r.top() + 8, textWidth, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    painter->setFont(subFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(subFont).elidedText(index.data(subtitleRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

} // namespace tandivo::manufacturing
