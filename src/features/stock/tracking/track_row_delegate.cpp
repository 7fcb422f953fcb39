/*
 * Paints a tracking row: a glyph on the left, then a title, a line in the tone's colour and
 * sometimes a muted third line. toneColor() and trackGlyph() translate tracking states into theme
 * values. paint() casts the model's toneRole and glyphRole numbers straight to ColorRole and
 * Glyph, so the model must store translated values, not the raw TrackTone or TrackIcon.
 */
#include "features/stock/tracking/track_row_delegate.h"

#include "shared/ui/row_paint.h"

#include <QPainter>

namespace tandivo::stock {

ui::ColorRole toneColor(TrackTone tone)
{
    switch (tone) {
    case TrackTone::valid:
        return ui::ColorRole::success;
    case TrackTone::expired:
        return ui::ColorRole::error;
    case TrackTone::soon:
        return ui::ColorRole::warning;
    case TrackTone::returned:
    case TrackTone::later:
        break;
    }
    // Returned and later rows share the muted colour. With no default case, a compiler can warn
    // when a new tone is left out.
    return ui::ColorRole::mutedText;
}

Glyph trackGlyph(TrackIcon icon)
{
    switch (icon) {
    case TrackIcon::undo:
        return kUndo;
    case TrackIcon::shieldTick:
        return kShieldTick;
    case TrackIcon::shieldCross:
        return kShieldCross;
    case TrackIcon::danger:
        return kDanger;
    case TrackIcon::clock:
        break;
    }
    return Glyph::schedule;
}

QSize TrackRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // paint() makes the same test on the second line; the two must agree, or the lines will not
    // fit the height.
    const bool three = !index.data(secondLineRole).toString().isEmpty();
    return {option.rect.width(), three ? 76 : 58};
}

void TrackRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    const QColor tone = ui::color(ui::ColorRole(index.data(toneRole).toInt()));
    const QRect glyphRect(r.left() + 16, r.center().y() - 12, 24, 24);
    painter->drawPixmap(glyphRect, icons::icon(Glyph(index.data(glyphRole).toInt()), 24, tone).pixmap(24, 24));

    // right() is the last pixel inside the glyph, so the text starts 55 pixels from the row's left
    // edge: 16 + 24 - 1 + 16.
    const int left = glyphRect.right() + 16;
    const int width = r.right() - 16 - left;
    const QString second = index.data(secondLineRole).toString();
    const int lines = second.isEmpty() ? 2 : 3;
    // 8 pixels stay free above and below: a row of 58 gives two lines of 21, and a row of 76 three
    // lines of 20.
    const int lineHeight = (r.height() - 16) / lines;
    const auto draw = [&](int line, const QFont &font, const QColor &colour, const QString &text) {
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(QRect(left, r.top() + 8 + line * lineHeight, width, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    };
    draw(0, ui::font(ui::TextRole::rowTitle, ui::Emphasis::strong), ui::color(ui::ColorRole::onSurface),
         index.data().toString());
    draw(1, ui::font(ui::TextRole::caption, second.isEmpty() ? ui::Emphasis::asRole : ui::Emphasis::strong), tone,
         index.data(firstLineRole).toString());
    if (!second.isEmpty())
        draw(2, ui::font(ui::TextRole::caption), ui::color(ui::ColorRole::mutedText), second);
    // Undoes the font and pen changes, since the view goes on to paint other rows with the same
    // painter.
    painter->restore();
}

} // namespace tandivo::stock
