#pragma once

// A room type of the hotel (GET "/hotel/room-types"): what a booking is
// made for, with its nightly rate.

#include "core/json.h"

#include <QString>

namespace tandivo::hotel {

struct RoomType
{
    QString id; // as text, whatever the service sent it as
    QString name;
    double baseRate = 0; // per night; 0 when it does not read

    static RoomType fromJson(const json::bj::object &o);
};

} // namespace tandivo::hotel
