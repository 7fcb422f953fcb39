/*
 * Fills a row's rectangle and then draws its bottom edge, so a delegate has to call this before it
 * paints anything else of the row.
 */
#include "shared/ui/row_paint.h"

#include "shared/ui/theme.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace tandivo::ui {

void paintRowBackground(QPainter *painter, const QStyleOptionViewItem &option)
{
    const QRect r = option.rect;
    const bool hot = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
    painter->fillRect(r, color(hot ? ColorRole::surfaceVariant : ColorRole::surface));
    painter->setPen(color(ColorRole::outlineVariant));
    // bottomLeft and bottomRight still lie inside the rectangle, so the line never touches the
    // next row.
    painter->drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace tandivo::ui
