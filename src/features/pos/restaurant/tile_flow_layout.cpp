/*
 * A Qt layout that wraps items into rows. Measuring and placing share arrange(), so the height Qt
 * is told for a width is the height the rows then take up.
 */
#include "features/pos/restaurant/tile_flow_layout.h"

#include <QWidget>

namespace tandivo::pos {

TileFlowLayout::TileFlowLayout(int spacing, QWidget *parent) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// A QLayout owns its items, so they are deleted here; the widgets belong to their parent widget.
TileFlowLayout::~TileFlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TileFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *TileFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TileFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int TileFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize TileFlowLayout::minimumSize() const
{
    // The largest single item plus margins, so the layout may shrink to one column.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TileFlowLayout::sizeHint() const
{
    return minimumSize();
}

void TileFlowLayout::setGeometry(const QRect &rect)
{
    // The base class records the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TileFlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QSize size = item->sizeHint();
        // right() is x + width - 1, hence the + 1. Three 100 pixel tiles 12 apart end at 324: they
        // fit a width of 324, while at 323 the third wraps. The first test keeps an item wider
        // than the row from wrapping off an empty row.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    // Height from the top of `rect`, both margins included: two rows of 100 with a gap of 12 and
    // no margins give 212.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

} // namespace tandivo::pos
