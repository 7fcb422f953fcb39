#pragma once

// The floors as the table board and the table picker show them: each
// floor's name in bold, then its tables as tiles wrapped `gap` apart.

#include "services/restaurant/dining_floor.h"
#include "services/restaurant/waiting_order.h"

#include <QHash>

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace tandivo::pos {

struct FloorTiles
{
    QList<DiningFloor> floors;
    QHash<QString, WaitingOrder> openByTable;
    QString currency;
    std::optional<QString> currentTableId;
    int side = 100;
    int gap = 12;
};

void addFloorTiles(QVBoxLayout *column, QWidget *parent, const FloorTiles &tiles,
                   const std::function<void(const DiningTable &)> &onTap);

} // namespace tandivo::pos
