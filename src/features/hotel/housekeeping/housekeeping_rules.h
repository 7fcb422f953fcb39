#pragma once

// The housekeeping cycle as the list and the room sheet offer it: a dirty
// room is cleaned, a clean one inspected, a clean or inspected one found
// dirty; any room goes out of order and comes back clean. The service has
// the last word on every change.

#include "services/hotel/hotel_room.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QList>
#include <QString>

namespace tandivo::hotel {

// Dirty rooms first, then those out of order, then clean ones, then the rest
// (inspected and any other status); rooms of one rank keep the service's order.
int housekeepingRank(const QString &status);
QList<HotelRoom> inHousekeepingOrder(QList<HotelRoom> rooms);

struct StatusLook
{
    Glyph glyph;
    ui::ColorRole colour;
};
StatusLook housekeepingLook(const QString &status);

// A button of a room's row: its label, the status it sets, and whether it
// is the tonal main one (else outlined).
struct HousekeepingButton
{
    QString label;
    QString status;
    bool tonal = false;
};
QList<HousekeepingButton> housekeepingButtons(const QString &status);

// "Room 101 — Standard Room".
QString roomTitle(const HotelRoom &room);
// The status in lower case with spaces ("out of order"), then " • occupied"
// for a room with a guest.
QString housekeepingSubtitle(const HotelRoom &room);

// A row of the room sheet.
struct SheetRow
{
    QString objectName;
    QString label;
    QString status; // what it sets
    Glyph glyph;
    ui::ColorRole colour;
};
// "Mark clean", "Mark needs cleaning", and "Out of order" or, for a room out
// of order, "Back in service" (which sets it clean).
QList<SheetRow> roomSheetRows(const QString &status);

} // namespace tandivo::hotel
