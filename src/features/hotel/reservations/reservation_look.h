#pragma once

// How a booking reads in the reservations list: the glyph and colour of its
// status, its title and the amount it still owes.

#include "services/hotel/reservation.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QString>

namespace tandivo::hotel {

struct StatusGlyph
{
    Glyph glyph;
    ui::ColorRole colour;
};
// In house a bed, checked out a double tick, cancelled a crossed circle, no
// show a crossed-out person, anything else (confirmed) a calendar tick.
StatusGlyph reservationGlyph(const QString &status);

// "Ama Owusu • Deluxe Room", then " • Room 202" when a room is assigned.
QString reservationTitle(const Reservation &r);

// The small line under the total: "owes GHS 200.00" while more than a cent
// is owed, else "paid".
struct BalanceNote
{
    QString text;
    bool owes = false;
};
BalanceNote balanceNote(const Reservation &r, const QString &currency);

} // namespace tandivo::hotel
