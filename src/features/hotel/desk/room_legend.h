#pragma once

// The room board's legend: a small rounded square of each tile colour and
// what it means, side by side.

#include <QWidget>

namespace tandivo::hotel {

class RoomLegend : public QWidget
{
    Q_OBJECT
public:
    explicit RoomLegend(QWidget *parent = nullptr);
};

} // namespace tandivo::hotel
