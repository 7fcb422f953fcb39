/*
 * Draws an order line by hand from the model's roles, working from right to left. The button's
 * place fixes the right edge of the amount, and the amount's measured width fixes how much room
 * the name and detail get. Both texts are then centred as one block and shortened with an ellipsis
 * if they don't fit. The painter's state is saved first and restored last, so fonts and pens do
 * not leak into the next row.
 */
#include "features/pos/order/order_line_delegate.h"

#include "features/pos/order/order_lines_model.h"
#include "features/pos/sheets/row_button_view.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>

namespace tandivo::pos {

namespace {

constexpr int linePadding = 12;

} // namespace

QSize OrderLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height is the same for each row whatever its texts; paint fits its content into the
    // height it is given.
    return {option.rect.width(), rowHeight};
}

void OrderLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    const QRect row = option.rect;
    const bool selected = index.data(OrderLinesModel::selectedRole).toBool();
    if (selected)
        painter->fillRect(row, ui::color(ui::ColorRole::primaryContainer));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, ui::color(ui::ColorRole::surfaceVariant));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(ui::color(ui::ColorRole::primary), 1, Qt::DotLine));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height. Taking 2 off the right and bottom therefore leaves the same one-pixel margin as
        // at the left and top.
        painter->drawRect(row.adjusted(1, 1, -2, -2));
    }

    const QRect button = RowButtonView::buttonRect(row);
    icons::paint(painter, button, Glyph::close, 18, ui::color(ui::ColorRole::onSurfaceVariant));

    const QFont amountFont = ui::font(ui::TextRole::rowTitle);
    const QString amount = index.data(OrderLinesModel::amountRole).toString();
    // Measured with the font it is drawn in, so the amount is never elided; a long amount narrows
    // the name instead.
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
    const QRect amountRect(button.left() - 8 - amountWidth, row.top(), amountWidth, row.height());
    painter->setFont(amountFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(amountRect, Qt::AlignRight | Qt::AlignVCenter, amount);

    // With the row at 0 and the amount starting at 200, the texts get 200 - 12 - 12 = 176 pixels.
    const int textWidth = amountRect.left() - 12 - (row.left() + linePadding);
    // The chosen line's name in bold.
    const QFont nameFont =
        ui::font(ui::TextRole::body, selected ? ui::Emphasis::strong : ui::Emphasis::plain);
    const QFont detailFont = ui::font(ui::TextRole::caption);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int detailHeight = QFontMetrics(detailFont).height();
    // The 2 is the gap between the texts. In a row of 52 with heights 18 and 14, the block starts
    // (52 - 18 - 14 - 2) / 2 = 9 pixels down.
    const int top = row.top() + (row.height() - nameHeight - detailHeight - 2) / 2;
    const QRect nameRect(row.left() + linePadding, top, textWidth, nameHeight);
    // QRect::bottom() is the last pixel inside the rectangle, so adding 3 leaves a gap of 2.
    const QRect detailRect(nameRect.left(), nameRect.bottom() + 3, textWidth, detailHeight);
    painter->setFont(nameFont);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    painter->setFont(detailFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(
        detailRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(detailFont)
            .elidedText(index.data(OrderLinesModel::detailRole).toString(), Qt::ElideRight, textWidth));

    painter->setPen(ui::color(ui::ColorRole::outlineVariant));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}

} // namespace tandivo::pos
