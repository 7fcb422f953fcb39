/*
 * Places tiles by hand, without a QLayout. Adding a tile or resizing runs place(), which derives
 * the columns from the width and sets every tile's geometry. heightForWidth counts columns the
 * same way, so the height asked for fits the rows placed.
 */
#include "features/home/tile_grid.h"

#include <QResizeEvent>

#include <cmath>

namespace tandivo::home {

TileGrid::TileGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tileGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::addTile(QWidget *tile)
{
    tile->setParent(this);
    m_tiles.push_back(tile);
    place();
    // Changing the parent hides a widget, so it has to be shown again.
    tile->show();
}

int TileGrid::columnsFor(int width)
{
    // The fewest columns that keep every tile at most maxTileWidth wide.
    const double usable = qMax(0, width - 2 * padding);
    // One spacing is added because n columns have only n - 1 gaps: at width 800, 780 / 212 rounds
    // up to 4.
    return qMax(1, int(std::ceil((usable + spacing) / (maxTileWidth + spacing))));
}

int TileGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 5 tiles in 4 columns give (5 + 3) / 4 = 2 rows.
    const int rows = (int(m_tiles.size()) + columns - 1) / columns;
    return 2 * padding + rows * tileHeight + qMax(0, rows - 1) * spacing;
}

QSize TileGrid::sizeHint() const
{
    const int width = 4 * maxTileWidth + 3 * spacing + 2 * padding;
    return {width, heightForWidth(width)};
}

void TileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void TileGrid::place()
{
    const int columns = columnsFor(width());
    const int usable = qMax(0, width() - 2 * padding);
    const int tileWidth = qMax(1, (usable - (columns - 1) * spacing) / columns);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(padding + column * (tileWidth + spacing),
                                padding + row * (tileHeight + spacing), tileWidth, tileHeight);
    }
    setMinimumHeight(heightForWidth(width()));
}

} // namespace tandivo::home
