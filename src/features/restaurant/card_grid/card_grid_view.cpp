/*
 * Lays a list model out as a wrapped grid of equal cards and turns mouse, key and wheel events
 * into signals or handler calls that carry a row. A resize goes through relayout(), which sets the
 * grid size; cardSize() and cardRect() both take the card from that cell. A click needs its press
 * and its release on the same card, so mousePressEvent() leaves the pressed index for
 * mouseReleaseEvent().
 */
#include "features/restaurant/card_grid/card_grid_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tandivo::restaurant {

CardGridView::CardGridView(const QString &objectName, int mostCellWidth, double widthToHeight, QWidget *parent)
    : QListView(parent), m_mostCellWidth(mostCellWidth), m_ratio(widthToHeight)
{
    setObjectName(objectName);
    // List mode laid out left to right and wrapped: a grid that keeps no
    // position per card, as icon mode would.
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Half a gap here and half inside each cell, 6 + 6, put the first cards a whole gap from the
    // left and top edges.
    setViewportMargins(gap / 2, gap / 2, gap / 2, gap / 2);
    relayout();
}

QRect CardGridView::cardRect(const QRect &cell)
{
    return cell.adjusted(gap / 2, gap / 2, -(gap - gap / 2), -(gap - gap / 2));
}

QSize CardGridView::cardSize() const
{
    return gridSize() - QSize(gap, gap);
}

void CardGridView::relayout()
{
    const int width = std::max(1, viewport()->width());
    // Rounding up gives the fewest columns whose cells stay within the most. With 1000 pixels and
    // a most of 300, (1000 + 299) / 300 is 4 columns of 250; the card is then 238 wide and, at a
    // ratio of 0.82, 290 high, so the cell is 250 by 302.
    const int columns = std::max(1, (width + m_mostCellWidth - 1) / m_mostCellWidth);
    const int cellWidth = std::max(gap + 1, width / columns);
    const int cardWidth = cellWidth - gap;
    const QSize cell(cellWidth, int(std::lround(cardWidth / m_ratio)) + gap);
    // Setting the grid size lays the items out again, so an unchanged size is left alone.
    if (gridSize() != cell)
        setGridSize(cell);
}

void CardGridView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    relayout();
}

void CardGridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current.isValid()) {
            Q_EMIT cardActivated(current.row());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (current.isValid()) {
            Q_EMIT removeAsked(current.row());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void CardGridView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void CardGridView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The press is kept as a persistent index: if rows move while the button is down it still
    // names the same card, and it turns invalid if that row goes.
    const bool sameCard = index.isValid() && index == QModelIndex(m_pressed);
    m_pressed = QPersistentModelIndex();
    QListView::mouseReleaseEvent(event);
    if (!sameCard || event->button() != Qt::LeftButton)
        return;
    const QRect card = cardRect(visualRect(index));
    if (card.contains(at))
        Q_EMIT cardClicked(index.row(), at - card.topLeft());
}

void CardGridView::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (m_wheel && index.isValid()) {
        const QRect card = cardRect(visualRect(index));
        if (card.contains(at) && m_wheel(index.row(), at - card.topLeft(), event->angleDelta().y())) {
            // The handler changes what is drawn inside the card, which the view cannot know, so
            // the cell is repainted here.
            viewport()->update(visualRect(index));
            event->accept();
            return;
        }
    }
    QListView::wheelEvent(event);
}

} // namespace tandivo::restaurant
