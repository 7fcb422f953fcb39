#pragma once

// What the booking sheet offers by the booking's status: a confirmed booking
// is checked in, paid towards, charged, cancelled or marked a no-show; a
// guest in house is checked out, paid and charged, and gets door access; a
// closed booking (checked out, cancelled, no-show) offers nothing.

#include "services/hotel/hotel_room.h"
#include "services/hotel/reservation.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QList>
#include <QString>

namespace tandivo::hotel {

enum class StayAction { checkIn, checkOut, issuePin, sendKey, doorEvents, payment, charge, cancel, noShow };

struct StayRow
{
    StayAction action;
    QString objectName;
    QString label;
    Glyph glyph;
    ui::ColorRole colour;
};

// The rows in the sheet's order; the door PIN row (a guest in house with a
// PIN) stands between "Check out" and the door rows and is not one of them.
QList<StayRow> stayRows(const Reservation &booking);
bool showsPinRow(const Reservation &booking);

// The sheet's header: "RES-1 — Ama", and its two lines of stay and money.
QString stayTitle(const Reservation &booking);
QString staySubtitle(const Reservation &booking, const QString &currency);

// The rooms a booking may be checked in to: of its type, without a guest,
// not out of order (dirty ones too), in the board's order.
QList<HotelRoom> freeRoomsFor(const Reservation &booking, const QList<HotelRoom> &rooms);
// The booked room when it is free, else the first free one; "" when none is free.
QString markedRoomId(const Reservation &booking, const QList<HotelRoom> &free);
// "Not yet cleaned", "Inspected" or "Clean", then " • " and the floor when there is one.
QString freeRoomSubtitle(const HotelRoom &room);

} // namespace tandivo::hotel
