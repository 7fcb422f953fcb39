/*
 * Lays out fixed-size tiles in rows by hand, without a QLayout. Each change of tiles or size runs
 * place(), which moves the tiles and sets the minimum height, and updateGeometry() tells the
 * parent layout to ask again.
 */
#include "features/hotel/setup/website/tile_flow.h"

#include <QResizeEvent>

#include <algorithm>

namespace tandivo::hotel {

TileFlow::TileFlow(QSize tile, int gap, QWidget *parent) : QWidget(parent), m_tile(tile), m_gap(gap)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileFlow::addTile(QWidget *tile)
{
    tile->setParent(this);
    tile->setFixedSize(m_tile);
    m_tiles.append(tile);
    tile->show();
    place();
    updateGeometry();
}

void TileFlow::clear()
{
    // The list is emptied first, so place() already counts no tiles although the widgets are
    // deleted later.
    for (QWidget *t : std::exchange(m_tiles, {})) {
        t->hide();
        t->deleteLater();
    }
    place();
    updateGeometry();
}

int TileFlow::columnsFor(int width) const
{
    // The last tile in a row needs no gap, hence the added one: tiles of 110 with gap 8 fit three
    // times in 346, as 354 / 118 = 3.
    return std::max(1, (width + m_gap) / (m_tile.width() + m_gap));
}

int TileFlow::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounds up: 7 tiles in 3 columns give 3 rows.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * m_tile.height() + (rows - 1) * m_gap;
}

QSize TileFlow::sizeHint() const
{
    const int width = std::max(this->width(), m_tile.width());
    return {width, heightForWidth(width)};
}

QSize TileFlow::minimumSizeHint() const
{
    return {m_tile.width(), heightForWidth(width())};
}

void TileFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

void TileFlow::place()
{
    const int columns = columnsFor(width());
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->move((i % columns) * (m_tile.width() + m_gap), (i / columns) * (m_tile.height() + m_gap));
    setMinimumHeight(heightForWidth(width()));
}

} // namespace tandivo::hotel
