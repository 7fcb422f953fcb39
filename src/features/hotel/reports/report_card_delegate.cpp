/*
 * Draws one report card straight onto the list, with no widget for it. paint() fixes the
 * right-hand figure column first, since the title and the line get whatever width is left and are
 * cut with an ellipsis to fit it.
 */
#include "features/hotel/reports/report_card_delegate.h"

#include "features/hotel/reports/report_card_model.h"

#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

#include <algorithm>

namespace tandivo::hotel {

QSize ReportCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void ReportCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // Under any other model, a proxy included, the cast gives null and nothing is drawn; this
    // comes before save(), so no restore() is owed.
    const auto *cards = qobject_cast<const ReportCardModel *>(index.model());
    if (!cards)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    ui::paintRowBackground(p, option);
    const QRect r = option.rect;
    icons::paint(p, QRectF(r.left() + 16, r.center().y() - 12, 24, 24), cards->glyph(), 24,
                 cards->glyphColour());

    const QString figure = index.data(ReportCardModel::figureRole).toString();
    const QString note = index.data(ReportCardModel::noteRole).toString();
    const bool owes = index.data(ReportCardModel::owesRole).toBool();
    const QFont figureFont = ui::font(ui::TextRole::amount);
    const QFont noteFont = ui::font(ui::TextRole::caption);
    // The wider of the two texts plus 8, but at most a third of the row: texts of 90 and 60 in a
    // row of 600 give 98, while a row of 240 caps it at 80.
    const int figureWidth = std::min(std::max(QFontMetrics(figureFont).horizontalAdvance(figure),
                                              QFontMetrics(noteFont).horizontalAdvance(note)) +
                                         8,
                                     r.width() / 3);
    const QRect figures(r.right() - 16 - figureWidth, r.top(), figureWidth, r.height());
    p->setFont(figureFont);
    p->setPen(ui::color(owes ? ui::ColorRole::error : ui::ColorRole::onSurface));
    if (note.isEmpty()) {
        p->drawText(figures, Qt::AlignVCenter | Qt::AlignRight, figure);
    } else {
        // In a row 64 high the figure sits in the band from 8 to 32 and the note in the one from
        // 34 to 56, so they meet around the middle.
        p->drawText(figures.adjusted(0, 8, 0, -r.height() / 2), Qt::AlignBottom | Qt::AlignRight, figure);
        p->setFont(noteFont);
        p->setPen(ui::color(ui::ColorRole::mutedText));
        p->drawText(figures.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, note);
    }

    // 56 is the glyph's margin of 16, its width of 24 and a gap of 16. In a row of 600 with a
    // figure column of 98, that leaves 413 for the texts.
    const int left = r.left() + 56;
    const int width = figures.left() - 16 - left;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont lineFont = ui::font(ui::TextRole::caption);
    p->setFont(titleFont);
    p->setPen(ui::color(ui::ColorRole::onSurface));
    p->drawText(QRect(left, r.top() + 8, width, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, width));
    p->setFont(lineFont);
    p->setPen(ui::color(ui::ColorRole::mutedText));
    p->drawText(QRect(left, r.center().y() + 2, width, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(lineFont).elidedText(index.data(ReportCardModel::lineRole).toString(),
                                                  Qt::ElideRight, width));
    p->restore();
}

} // namespace tandivo::hotel
