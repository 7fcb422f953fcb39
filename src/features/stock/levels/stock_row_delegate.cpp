/*
 * Draws one list row by dividing its rectangle from both ends: the glyph goes at the left, the
 * figure with its note is measured and placed at the right, and the title and subtitle get the
 * width between. paint() keeps nothing between calls and reads the index's roles each time.
 * sizeHint() reserves the fixed height that the pixel offsets in paint() are laid out for.
 */
#include "features/stock/levels/stock_row_delegate.h"

#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

#include <algorithm>

namespace tandivo::stock {

QSize StockRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void StockRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The view's painter serves other rows too, so the hint, pens, brush and fonts set below must
    // be undone by restore() at the end; a return in between would carry them into later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    // A missing tone would convert to 0 and could pass for a real role, so validity is tested
    // first. A badge overrides this tone.
    const QVariant glyphTone = index.data(glyphToneRole);
    const QColor toned = glyphTone.isValid() ? ui::color(ui::ColorRole(glyphTone.toInt()))
                                             : ui::color(ui::ColorRole::onSurfaceVariant);
    const bool alert = index.data(alertRole).toBool();
    const QColor red = ui::color(ui::ColorRole::error);
    int textLeft = r.left() + 16;
    if (const int glyph = index.data(glyphRole).toInt(); glyph != 0) {
        const bool badge = index.data(badgeRole).toBool();
        const QRect slot(r.left() + 16, r.center().y() - 18, 36, 36);
        if (badge) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(ui::color(ui::ColorRole::primaryContainer));
            painter->drawEllipse(slot);
        }
        const QColor glyphColour = badge ? ui::color(ui::ColorRole::onPrimaryContainer) : toned;
        const QRect glyphRect(slot.center().x() - 11, slot.center().y() - 11, 22, 22);
        painter->drawPixmap(glyphRect, icons::icon(Glyph(glyph), 22, glyphColour).pixmap(22, 22));
        // The slot covers left + 16 to left + 51, so the text starts at left + 65; without a glyph
        // it stays at left + 16.
        textLeft = slot.right() + 14;
    }

    const QString figure = index.data(figureRole).toString();
    const QString note = index.data(figureNoteRole).toString();
    const QFont figureFont = ui::font(ui::TextRole::amount);
    const QFont noteFont = ui::font(ui::TextRole::caption);
    // Fits the wider line plus 8, up to a third of the row: at 300 wide, texts of 52 and 40 take
    // 60, while a text of 120 is held to 100.
    const int figureWidth = std::min(std::max(QFontMetrics(figureFont).horizontalAdvance(figure),
                                              QFontMetrics(noteFont).horizontalAdvance(note)) +
                                         8,
                                     r.width() / 3);
    const QRect figureRect(r.right() - 16 - figureWidth, r.top(), figureWidth, r.height());
    const QColor figureColour = alert ? red : ui::color(ui::ColorRole::onSurface);
    painter->setFont(figureFont);
    painter->setPen(figureColour);
    if (note.isEmpty()) {
        painter->drawText(figureRect, Qt::AlignVCenter | Qt::AlignRight, figure);
    } else {
        // In a row 60 high the figure rests on the bottom of pixels 8 to 29 and the note hangs
        // from pixel 32.
        painter->drawText(figureRect.adjusted(0, 8, 0, -r.height() / 2), Qt::AlignBottom | Qt::AlignRight,
                          figure);
        painter->setFont(noteFont);
        painter->setPen(alert ? red : ui::color(ui::ColorRole::mutedText));
        painter->drawText(figureRect.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight,
                          note);
    }

    // Needs figureRect and textLeft settled first, as the title and subtitle are elided to what
    // those two leave.
    const int textWidth = figureRect.left() - 16 - textLeft;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    painter->setFont(titleFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(QRect(textLeft, r.top() + 8, textWidth, r.height() / 2 - 8),
                      Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    painter->setFont(subFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(
        QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(subFont).elidedText(index.data(subtitleRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

} // namespace tandivo::stock
