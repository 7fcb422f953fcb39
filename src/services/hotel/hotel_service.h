#pragma once

// Requests of the front desk. The front desk and the bookings carry door
// PINs: they are read so that the response cache keeps them without any
// "doorPasscode" (offline the desk still opens from the saved copy, without
// PINs). The bookings grow with the hotel's history: read streamed, each
// booking made on the parsing thread. A booking and the stay's changes move
// money and go out under the client UUID of the screen's ActionKey, kept
// until the service answered them (send_action.h); a kept one names its
// booking, so that the stay shows it waiting.
//
//     HotelService hotel(scope.api(), scope.syncEngine());
//     FrontDesk desk = co_await hotel.frontDesk();
//     co_await hotel.book(draft, m_bookKey);   // same draft, same clientUuid on a retry

#include "services/hotel/booking_draft.h"
#include "services/hotel/door_access.h"
#include "services/hotel/front_desk.h"
#include "services/hotel/reservation.h"
#include "services/hotel/room_type.h"
#include "services/hotel/stay_drafts.h"

#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {
class ApiClient;
class SyncEngine;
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
    HotelService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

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

    // The stay's changes, each under the client UUID of its key: done once
    // the service answered, kept for the retry after a refusal or no answer.
    // POST ".../check-in"; the door result of the answer (none without one).
    QCoro::Task<std::optional<DoorResult>> checkIn(CheckInDraft draft, ActionKey key);
    QCoro::Task<> pay(PaymentDraft draft, ActionKey key);
    QCoro::Task<> charge(ChargeDraft draft, ActionKey key);
    QCoro::Task<> checkOut(CheckOutDraft draft, ActionKey key);
    QCoro::Task<> endStay(StayEndDraft draft, ActionKey key);
    // POST ".../issue-access": the door result as answered.
    QCoro::Task<DoorResult> issueAccess(AccessDraft draft);
    // GET "/hotel/rooms/<id>/records", never cached.
    QCoro::Task<DoorEvents> doorEvents(QString roomId);

private:
    // Sends `body` (keyed by `key`) to the booking's `ending` as an action of
    // `kind`; the answer.
    QCoro::Task<std::optional<json::bj::value>> postKeyed(ActionKind kind, QString reservationId,
                                                          QString ending, json::bj::object body,
                                                          ActionKey key, std::optional<double> amount);

    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::hotel
