/*
 * Decides the colour, glyph and bottom line of a room's tile, and lists the same four colours for
 * the legend. The two are kept in step by hand: a state added to one needs its entry in the other.
 */
#include "features/hotel/desk/room_tile_look.h"

#include <QCoreApplication>

namespace tandivo::hotel {

namespace {

QString tileText(const char *source)
{
    return QCoreApplication::translate("tandivo::hotel", source);
}

} // namespace

RoomTileLook roomTileLook(const HotelRoom &room)
{
    // The order of the tests is the rule: an occupied room that is also dirty shows its guest in
    // the occupied colour, and "Needs cleaning" appears only once it is vacant. Reading the
    // guest's name relies on isOccupied() meaning that occupant is set.
    if (room.isOccupied())
        return {ui::ColorRole::roomOccupied, Glyph::person, room.occupant->guestName};
    if (room.housekeeping == housekeeping::outOfOrder)
        return {ui::ColorRole::roomOutOfOrder, Glyph::checkCircle, tileText("Out of order")};
    if (room.housekeeping == housekeeping::dirty)
        return {ui::ColorRole::roomDirty, Glyph::cleaningServices, tileText("Needs cleaning")};
    // Reached by any vacant room whose status is neither out of order nor dirty.
    return {ui::ColorRole::success, Glyph::checkCircle, tileText("Ready")};
}

QList<LegendEntry> roomLegend()
{
    return {{ui::ColorRole::roomOccupied, tileText("Occupied")},
            {ui::ColorRole::success, tileText("Vacant • clean")},
            {ui::ColorRole::roomDirty, tileText("Needs cleaning")},
            {ui::ColorRole::roomOutOfOrder, tileText("Out of order")}};
}

} // namespace tandivo::hotel
