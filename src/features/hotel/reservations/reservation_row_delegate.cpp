/*
 * Paints a booking as one row of fixed height: a status glyph at the left, the total over its note
 * at the right, and the title over a subtitle between them. The right-hand figures are measured
 * first, because the middle texts get the width that is left and are cut with an ellipsis to fit
 * it.
 */
#include "features/hotel/reservations/reservation_row_delegate.h"

#include "features/hotel/reservations/reservation_list_model.h"
#include "features/hotel/reservations/reservation_look.h"

#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

#include <algorithm>

namespace tandivo::hotel {

QSize ReservationRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void ReservationRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses one painter for many rows, so font, pen and render hint are put back at the
    // end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    ui::paintRowBackground(p, option);
    const QRect r = option.rect;
    const StatusGlyph look = reservationGlyph(index.data(ReservationListModel::statusRole).toString());
    // The glyph covers 16 to 40 from the row's left edge; the texts start at 56, which leaves a
    // gap of 16.
    icons::paint(p, QRectF(r.left() + 16, r.center().y() - 12, 24, 24), look.glyph, 24, ui::color(look.colour));

    const QString total = index.data(ReservationListModel::totalRole).toString();
    const QString note = index.data(ReservationListModel::noteRole).toString();
    const bool owes = index.data(ReservationListModel::owesRole).toBool();
    const QFont totalFont = ui::font(ui::TextRole::amount);
    const QFont noteFont = ui::font(ui::TextRole::caption);
    // The wider text plus 8, but at most a third of the row. Texts of 90 and 120 need 128: a row
    // 600 wide grants that, one 300 wide stops at 100.
    const int figureWidth = std::min(std::max(QFontMetrics(totalFont).horizontalAdvance(total),
                                              QFontMetrics(noteFont).horizontalAdvance(note)) +
                                         8,
                                     r.width() / 3);
    const QRect figures(r.right() - 16 - figureWidth, r.top(), figureWidth, r.height());
    p->setFont(totalFont);
    p->setPen(ui::color(ui::ColorRole::onSurface));
    // In a row 72 high this box runs from 8 to 36 and the note's from 38 to 64, so the two lines
    // meet around the middle.
    p->drawText(figures.adjusted(0, 8, 0, -r.height() / 2), Qt::AlignBottom | Qt::AlignRight, total);
    p->setFont(noteFont);
    p->setPen(ui::color(owes ? ui::ColorRole::error : ui::ColorRole::success));
    p->drawText(figures.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, note);

    const int left = r.left() + 56;
    // In a row 600 wide starting at 0, with figures 128 wide, the figures begin at 455 and the
    // texts get 455 - 16 - 56 = 383.
    const int width = figures.left() - 16 - left;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    p->setFont(titleFont);
    p->setPen(ui::color(ui::ColorRole::onSurface));
    p->drawText(QRect(left, r.top() + 8, width, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, width));
    p->setFont(subFont);
    p->setPen(ui::color(ui::ColorRole::mutedText));
    p->drawText(QRect(left, r.center().y() + 2, width, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(subFont).elidedText(index.data(ReservationListModel::subtitleRole).toString(),
                                                 Qt::ElideRight, width));
    p->restore();
}

} // namespace tandivo::hotel
