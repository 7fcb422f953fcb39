/*
 * Looks a booking up by a linear scan and returns a copy, which stays valid after the next load.
 */
#include "features/hotel/desk/hotel_data.h"

namespace tandivo::hotel {

std::optional<Reservation> HotelData::reservation(const QString &id) const
{
    for (const Reservation &r : reservations)
        if (r.id == id)
            return r;
    return std::nullopt;
}

} // namespace tandivo::hotel
