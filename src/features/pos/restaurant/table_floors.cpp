/*
 * Turns floors into widgets: for each one a name label and an area of TableTile buttons in a
 * TileFlowLayout, appended to the caller's column in list order. A tile's state comes from looking
 * its table up among the open orders, and its click is passed on to the caller's callback.
 */
#include "features/pos/restaurant/table_floors.h"

#include "features/pos/restaurant/table_tile.h"
#include "features/pos/restaurant/tile_flow_layout.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::pos {

void addFloorTiles(QVBoxLayout *column, QWidget *parent, const FloorTiles &tiles,
                   const std::function<void(const DiningTable &)> &onTap)
{
    for (const DiningFloor &floor : tiles.floors) {
        QLabel *name = ui::label(floor.name, ui::TextRole::title, parent, QStringLiteral("floorName"));
        column->addWidget(name);
        auto *area = new QWidget(parent);
        area->setObjectName(QStringLiteral("floorTables"));
        auto *flow = new TileFlowLayout(tiles.gap, area);
        for (const DiningTable &table : floor.tables) {
            std::optional<QString> amount;
            bool inKitchen = false;
            // A table without an entry keeps an empty amount, which is what TableTile::occupied()
            // reads as free.
            if (const auto it = tiles.openByTable.constFind(table.id); it != tiles.openByTable.constEnd()) {
                amount = tableAmountText(tiles.currency, it->total);
                inKitchen = it->inKitchen;
            }
            auto *tile =
                new TableTile(table, amount, inKitchen,
                              tiles.currentTableId && *tiles.currentTableId == table.id, tiles.side, area);
            // Callback and table are captured by copy, as the tile outlives this call and `tiles`.
            QObject::connect(tile, &TableTile::clicked, tile, [onTap, table] { onTap(table); });
            flow->addWidget(tile);
        }
        column->addWidget(area);
    }
}

} // namespace tandivo::pos
