#pragma once

// How a room looks on the board. Occupancy decides first: an occupied room
// shows its guest whatever its housekeeping status; a vacant one shows
// whether it can be let.

#include "services/hotel/hotel_room.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QString>

namespace tandivo::hotel {

struct RoomTileLook
{
    ui::ColorRole colour;
    Glyph glyph;
    QString bottomLine; // the guest's name, or what the room is ready for
};

RoomTileLook roomTileLook(const HotelRoom &room);

// The board's legend, in order: the colour and what it means.
struct LegendEntry
{
    ui::ColorRole colour;
    QString label;
};
QList<LegendEntry> roomLegend();

} // namespace tandivo::hotel
