#include "features/pos/catalogue/product_grid.h"

#include "features/pos/catalogue/product_tile_delegate.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace tandivo::pos {

namespace {

// Tiles stand half a gap inside their cells; the viewport's margins make up
// the other half at the edges.
constexpr int edge = ProductGrid::gap - ProductTileDelegate::inset;

} // namespace

ProductGrid::ProductGrid(ProductTileDelegate *delegate, QWidget *parent)
    : QListView(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("productGrid"));
    setItemDelegate(delegate);
    delegate->setParent(this);
    // List mode laid out left to right and wrapped: a grid without the free
    // placement of icon mode, which would keep a position for every item.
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
    // Always there, so that its coming and going never changes the columns.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setViewportMargins(edge, edge, 0, edge);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT tileChosen(index.row());
    });
    relayout();
}

int ProductGrid::columnsFor(int width, int extent)
{
    const int cell = std::max(1, extent + gap);
    return std::max(1, (std::max(0, width) + cell - 1) / cell);
}

void ProductGrid::setExtent(int extent)
{
    if (extent == m_extent)
        return;
    m_extent = extent;
    relayout();
}

QSize ProductGrid::tileSize() const
{
    return {m_cellWidth - gap, m_extent};
}

void ProductGrid::relayout()
{
    // The cells fill the viewport; each tile is its cell less one gap.
    const int width = viewport()->width();
    m_columns = columnsFor(width, m_extent);
    m_cellWidth = std::max(gap + 1, width / m_columns);
    const QSize cell(m_cellWidth, m_extent + gap);
    m_delegate->setCellSize(cell);
    if (gridSize() != cell)
        setGridSize(cell);
}

void ProductGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    relayout();
}

void ProductGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentIndex().isValid()) {
            Q_EMIT tileChosen(currentIndex().row());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

} // namespace tandivo::pos
