#pragma once

// The front desk's day (GET "/hotel/frontdesk"): the rooms in the order the
// board shows them, today's arrivals and departures, and the day's figures
// as the service works them out.

#include "services/hotel/hotel_room.h"
#include "services/hotel/reservation.h"

#include "core/json.h"

#include <QList>
#include <QString>

namespace tandivo::hotel {

struct FrontDesk
{
    QList<HotelRoom> rooms;
    QList<Reservation> arrivals;
    QList<Reservation> departures;
    QString inHouseCount = QStringLiteral("0"); // as sent
    QString occupancyPct = QStringLiteral("0"); // "stats" "occupancyPct" as sent
    double adr = 0;                             // "stats" "adr"
    double revpar = 0;                          // "stats" "revpar"

    // An answer that is no object reads as an empty desk.
    static FrontDesk fromJson(const json::bj::value &answer);
};

} // namespace tandivo::hotel
