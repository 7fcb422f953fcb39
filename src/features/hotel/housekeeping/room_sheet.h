#pragma once

// The room sheet: "Room 101 — Standard Room" over its housekeeping status as
// the service sent it, and three rows ("Mark clean", "Mark needs cleaning",
// "Out of order" or "Back in service"). A row closes the sheet and reports
// the status it sets; the caller sends it.

#include "services/hotel/hotel_room.h"
#include "shared/bottom_sheet.h"

namespace tandivo::hotel {

class RoomSheet : public BottomSheet
{
    Q_OBJECT
public:
    RoomSheet(QWidget *context, const HotelRoom &room);

Q_SIGNALS:
    // A row was chosen: the status it sets. The sheet is closing.
    void statusChosen(const QString &status);
};

} // namespace tandivo::hotel
