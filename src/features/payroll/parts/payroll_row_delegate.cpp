/*
 * Draws a payroll row by hand and sets a table up to show such rows. paint works inwards from both
 * ends: the badge or glyph fixes where the text starts, the figure column fixes where it stops,
 * and title, tag and subtitle share what is left. One row height constant serves both the size
 * hint and the table's sections, so the two agree.
 */
#include "features/payroll/parts/payroll_row_delegate.h"

#include "features/payroll/parts/row_texts.h"

#include "shared/icons.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace tandivo::payroll {

QSize PayrollRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void PayrollRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The view goes on using this painter, so save and restore must stay paired; an early return
    // between them would leave this row's pen and font behind.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    // Example for a row at 0, 0 that is 600 wide and 60 high: a glyph takes x 14 to 37 and the
    // text starts at 51, a badge takes x 12 to 47 and the text starts at 61, and with neither it
    // starts at 16.
    int textLeft = r.left() + 16;
    const QVariant glyph = index.data(glyphRole);
    const QString badge = index.data(badgeRole).toString();
    if (glyph.isValid()) {
        const QColor tone = ui::color(ui::ColorRole(index.data(glyphToneRole).toInt()));
        const QRect slot(r.left() + 14, r.center().y() - 12, 24, 24);
        painter->drawPixmap(slot, icons::icon(Glyph(glyph.toInt()), 24, tone).pixmap(24, 24));
        textLeft = slot.right() + 14;
    } else if (!badge.isEmpty()) {
        const QRect circle(r.left() + 12, r.center().y() - 18, 36, 36);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ui::color(ui::ColorRole::primaryContainer));
        painter->drawEllipse(circle);
        painter->setPen(ui::color(ui::ColorRole::onPrimaryContainer));
        painter->setFont(ui::font(ui::TextRole::rowTitle));
        painter->drawText(circle, Qt::AlignCenter, badge);
        textLeft = circle.right() + 14;
    }

    const QString figure = index.data(figureRole).toString();
    const QString caption = index.data(captionRole).toString();
    const QFont figureFont = ui::font(ui::TextRole::amount);
    const QFont captionFont = ui::font(ui::TextRole::caption);
    // The wider of the two texts plus 8, but at most a third of the row, so that a long caption
    // leaves room for the title. At 600 wide, texts of 72 and 50 give 80, while a text of 250 is
    // held to 200.
    const int figureWidth = std::min(std::max(QFontMetrics(figureFont).horizontalAdvance(figure),
                                              QFontMetrics(captionFont).horizontalAdvance(caption)) +
                                         8,
                                     r.width() / 3);
    const QRect figures(r.right() - 16 - figureWidth, r.top(), figureWidth, r.height());
    painter->setFont(figureFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    // The box ends at the same height as the title's, y 29 in a 60 high row, so figure and title
    // share a lower edge.
    painter->drawText(figures.adjusted(0, 8, 0, -r.height() / 2), Qt::AlignBottom | Qt::AlignRight, figure);
    const QVariant captionTone = index.data(captionToneRole);
    painter->setFont(captionFont);
    // The missing tone is told apart before toInt, which would turn it into 0 and so into a role
    // number.
    painter->setPen(
        ui::color(captionTone.isValid() ? ui::ColorRole(captionTone.toInt()) : ui::ColorRole::mutedText));
    painter->drawText(figures.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, caption);

    const int textWidth = figures.left() - 16 - textLeft;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    const QString tag = index.data(tagRole).toString();
    // The tag's width is taken off before the title is shortened, so a long title loses letters
    // and the tag keeps its place.
    const int tagWidth = tag.isEmpty() ? 0 : QFontMetrics(subFont).horizontalAdvance(tag) + 8;
    const QFontMetrics titleMetrics(titleFont);
    const QString title =
        titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, textWidth - tagWidth);
    const QRect titleRect(textLeft, r.top() + 8, textWidth, r.height() / 2 - 8);
    painter->setFont(titleFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignBottom, title);
    if (!tag.isEmpty()) {
        painter->setFont(subFont);
        painter->setPen(ui::color(ui::ColorRole::error));
        painter->drawText(titleRect.adjusted(titleMetrics.horizontalAdvance(title) + 8, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignBottom, tag);
    }
    painter->setFont(subFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(
        QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
        QFontMetrics(subFont).elidedText(index.data(subtitleRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

void paintRows(ui::RecordListView *list)
{
    QTableView *table = list->table();
    // setItemDelegate takes no ownership, so the table is made the delegate's parent.
    table->setItemDelegate(new PayrollRowDelegate(table));
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // A table view takes its row heights from this header, not from sizeHint, unless told to fit
    // the contents.
    table->verticalHeader()->setDefaultSectionSize(PayrollRowDelegate::rowHeight);
    table->setAlternatingRowColors(false);
    table->setMouseTracking(true);
    table->setSortingEnabled(false);
    table->setFrameShape(QFrame::NoFrame);
}

} // namespace tandivo::payroll
