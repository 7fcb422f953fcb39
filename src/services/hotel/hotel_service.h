#pragma once

// Requests of the front desk. The front desk and the bookings carry door
// PINs: they are read so that the response cache keeps them without any
// "doorPasscode" (offline the desk still opens from the saved copy, without
// PINs). The bookings grow with the hotel's history: read streamed, each
// booking made on the parsing thread. A booking moves money (deposit, paid
// now) and goes out under the client UUID of the screen's ActionKey.
//
//     HotelService hotel(scope.api());
//     FrontDesk desk = co_await hotel.frontDesk();
//     co_await hotel.book(draft, m_bookKey);   // same draft, same clientUuid on a retry

#include "services/hotel/booking_draft.h"
#include "services/hotel/front_desk.h"
#include "services/hotel/reservation.h"
#include "services/hotel/room_type.h"

#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {
class ApiClient;
struct RequestOptions;
} // namespace tandivo

namespace tandivo::hotel {

// The free rooms of a type for some dates, the numbers as sent.
struct Availability
{
    QString available;
    QString total;

    // "2 of 5 free".
    QString text() const;
    bool noneFree() const;
};

class HotelService
{
public:
    explicit HotelService(ApiClient &api) : m_api(api) {}

    // The options of every read that may carry a door PIN.
    static RequestOptions pinCarryingRead();

    // GET "/hotel/frontdesk".
    QCoro::Task<FrontDesk> frontDesk();
    // GET "/hotel/reservations", in the service's order.
    QCoro::Task<QList<Reservation>> reservations();
    // GET "/hotel/room-types".
    QCoro::Task<QList<RoomType>> roomTypes();
    // GET "/hotel/availability" for the type and the stay (times in UTC).
    // Never cached: a saved answer would claim rooms that may be gone.
    QCoro::Task<Availability> availability(QString roomTypeId, QDateTime checkIn, QDateTime checkOut);

    // POST "/hotel/reservations". The key is done once the service took the
    // booking (or answered it as a repeat); a refused or unanswered booking
    // keeps its UUID for the retry.
    QCoro::Task<> book(BookingDraft draft, ActionKey key);
    // PUT "/hotel/rooms/<id>/housekeeping" with {"status"}.
    QCoro::Task<> setHousekeeping(QString roomId, QString status);

private:
    ApiClient &m_api;
};

} // namespace tandivo::hotel
