/*
 * Draws a list row straight onto the painter from a RowTexts that the model hands over by pointer.
 * paint works from the outside in: first the mark at the left, then the figures or the action at
 * the right, and last the title, chip and subtitle in the width left between them. Each part moves
 * the left or right edge the later ones start from, so their order matters. paintRowsIn sets a
 * table up for this, with the row height the offsets are written for.
 */
#include "features/purchasing/rows/row_texts_delegate.h"

#include "features/purchasing/rows/row_texts_model.h"

#include "shared/ui/record_list_view.h"
#include "shared/ui/row_paint.h"

#include <QHeaderView>
#include <QTableView>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::purchasing {

namespace {

QColor roleColour(ui::TextRole role)
{
    return ui::color(ui::textStyle(role).color);
}

} // namespace

QSize RowTextsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void RowTextsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The pointer leads into the model's own list and is used only during this call. An index
    // without such a value gives null and paints nothing; the return comes before save, so save
    // and restore stay paired.
    const auto *row = index.data(RowTextsModel::rowRole).value<const RowTexts *>();
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    int textLeft = r.left() + 12;
    // In a 56 px row at 0,0 the centre is y 27, so the mark covers y 9 to 44 and x 12 to 47, and
    // the text starts at x 60.
    const QRect mark(textLeft, r.center().y() - 18, 36, 36);
    // A glyph wins over a letter. With neither, the text starts at the 12 px margin.
    if (row->glyph) {
        const QColor tone = ui::color(row->glyphColour);
        painter->drawPixmap(mark.adjusted(6, 6, -6, -6), icons::icon(*row->glyph, 24, tone).pixmap(24, 24));
        textLeft = mark.right() + 13;
    } else if (!row->letter.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ui::color(ui::ColorRole::primaryContainer));
        painter->drawEllipse(mark);
        painter->setPen(ui::color(ui::ColorRole::onPrimaryContainer));
        painter->setFont(ui::font(ui::TextRole::rowTitle));
        painter->drawText(mark, Qt::AlignCenter, row->letter);
        textLeft = mark.right() + 13;
    }

    const QFont topFont = ui::font(row->topRole);
    const QFont bottomFont = ui::font(row->bottomRole);
    // The wider of the two texts sizes the column, up to a third of the row: 200 px of 600.
    // Without texts it stays 0 and the title gets the room.
    int figureWidth = std::max(QFontMetrics(topFont).horizontalAdvance(row->top),
                               QFontMetrics(bottomFont).horizontalAdvance(row->bottom));
    figureWidth = std::min(figureWidth + (figureWidth > 0 ? 8 : 0), r.width() / 3);
    if (row->action)
        figureWidth = 24;
    const QRect figures(r.right() - 12 - figureWidth, r.top(), figureWidth, r.height());
    if (row->action) {
        const QColor tone = ui::color(ui::ColorRole::onSurface);
        painter->drawPixmap(QRect(figures.left(), r.center().y() - 10, 20, 20),
                            icons::icon(*row->action, 20, tone).pixmap(20, 20));
    }
    if (!row->top.isEmpty()) {
        painter->setFont(topFont);
        painter->setPen(roleColour(row->topRole));
        // In a 56 px row two texts take y 8 to 27 and 30 to 47, each aligned towards the middle; a
        // single top text is centred over the full height.
        const QRect topRect = row->bottom.isEmpty() ? figures : figures.adjusted(0, 8, 0, -r.height() / 2);
        painter->drawText(topRect, (row->bottom.isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom) | Qt::AlignRight,
                          row->top);
    }
    if (!row->bottom.isEmpty()) {
        painter->setFont(bottomFont);
        painter->setPen(roleColour(row->bottomRole));
        painter->drawText(figures.adjusted(0, r.height() / 2 + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, row->bottom);
    }

    const int textRight = figures.left() - 16;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFontMetrics titleMetrics(titleFont);
    const bool twoLines = !row->subtitle.isEmpty();
    const QRect titleLine = twoLines ? QRect(textLeft, r.top() + 8, textRight - textLeft, r.height() / 2 - 8)
                                     : QRect(textLeft, r.top(), textRight - textLeft, r.height());
    int badgeWidth = 0;
    const QFont badgeFont = ui::font(ui::TextRole::chip);
    if (!row->badge.isEmpty())
        badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(row->badge) + 16;
    // The chip's room comes off before the title is shortened: a 300 px line with a 60 px chip
    // leaves 232. A very narrow row would go below zero, hence the max.
    const int titleWidth = std::max(0, titleLine.width() - (badgeWidth ? badgeWidth + 8 : 0));
    const QString title = titleMetrics.elidedText(row->title, Qt::ElideRight, titleWidth);
    painter->setFont(titleFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(titleLine, Qt::AlignLeft | (twoLines ? Qt::AlignBottom : Qt::AlignVCenter), title);
    if (badgeWidth) {
        const ui::ChipColours colours = ui::chipColours(row->badgeTone);
        const int h = QFontMetrics(badgeFont).height() + 4;
        // Measured on the shortened title, so the chip follows the text that is really drawn.
        const int x = titleLine.left() + titleMetrics.horizontalAdvance(title) + 8;
        // QRect::bottom() is the last row of pixels inside, so the + 1 makes both bottoms meet.
        const int y = twoLines ? titleLine.bottom() - h + 1 : titleLine.center().y() - h / 2;
        const QRect chip(x, y, badgeWidth, h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ui::color(colours.background));
        painter->drawRoundedRect(chip, h / 2.0, h / 2.0);
        painter->setFont(badgeFont);
        painter->setPen(ui::color(colours.text));
        painter->drawText(chip, Qt::AlignCenter, row->badge);
    }
    if (twoLines) {
        const QFont subFont = ui::font(ui::TextRole::helper);
        painter->setFont(subFont);
        painter->setPen(roleColour(ui::TextRole::helper));
        painter->drawText(QRect(textLeft, r.center().y() + 2, textRight - textLeft, r.height() / 2 - 10),
                          Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(subFont).elidedText(row->subtitle, Qt::ElideRight, textRight - textLeft));
    }
    painter->restore();
}

void paintRowsIn(ui::RecordListView *list)
{
    QTableView *table = list->table();
    // The table does not take ownership of a delegate; being its parent is what deletes it.
    table->setItemDelegate(new RowTextsDelegate(table));
    table->horizontalHeader()->hide();
    // The table takes its row heights from this header and not from sizeHint, so both use
    // rowHeight.
    table->verticalHeader()->setDefaultSectionSize(RowTextsDelegate::rowHeight);
    table->setAlternatingRowColors(false);
    table->setMouseTracking(true);
    table->setSortingEnabled(false);
    table->setFrameShape(QFrame::NoFrame);
}

} // namespace tandivo::purchasing
