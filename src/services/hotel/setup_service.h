#pragma once

// Requests of the hotel's set-up: room types and rates, rooms, channel
// calendars and the door-lock integration, one change per request. The
// panel reloads everything after a change; nothing here keeps state.
//
//     HotelSetupService setup(scope.api());
//     QList<RoomTypeRecord> types = co_await setup.roomTypes();
//     co_await setup.addRoom(draft);
//
// The lock credentials go out once, in the body of connectLocks, and are
// never kept, cached or logged here.

#include "services/hotel/setup_drafts.h"
#include "services/hotel/setup_records.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {
class ApiClient;
} // namespace tandivo

namespace tandivo::hotel {

class HotelSetupService
{
public:
    explicit HotelSetupService(ApiClient &api) : m_api(&api) {}

    // Each read fails when the answer is not of its shape (a list; an object
    // for the lock status).
    QCoro::Task<QList<RoomTypeRecord>> roomTypes();
    QCoro::Task<QList<RoomRecord>> rooms();
    QCoro::Task<QList<ChannelRecord>> channels();
    QCoro::Task<LockStatus> lockStatus();
    // GET "/hotel/locks".
    QCoro::Task<QList<DoorLock>> locks();

    // POST "/hotel/room-types" / PUT "/hotel/room-types/<id>" with the whole record.
    QCoro::Task<> saveRoomType(std::optional<QString> id, RoomTypeDraft draft);
    // PUT "/hotel/room-types/<id>" {"active": false}.
    QCoro::Task<> removeRoomType(QString id);
    // GET "/hotel/room-types/<id>/ical-url": the address of its export calendar.
    QCoro::Task<QString> exportLink(QString roomTypeId);

    QCoro::Task<> saveRoom(std::optional<QString> id, RoomDraft draft);
    QCoro::Task<> removeRoom(QString id);

    QCoro::Task<> saveChannel(std::optional<QString> id, ChannelDraft draft);
    // POST "/hotel/channels/<id>/sync" {}.
    QCoro::Task<SyncCounts> syncChannel(QString id);

    // POST "/hotel/lock-integration".
    QCoro::Task<> connectLocks(LockConnection connection);
    // POST "/hotel/lock-integration/test" {}: the locks found, as sent.
    QCoro::Task<QString> testLocks();
    // DELETE "/hotel/lock-integration".
    QCoro::Task<> disconnectLocks();
    // PUT "/hotel/rooms/<id>/lock" with the lock's id and name, both null for none.
    QCoro::Task<> setRoomLock(QString roomId, std::optional<DoorLock> lock);

private:
    QCoro::Task<> save(QString collection, std::optional<QString> id, json::bj::object body);

    ApiClient *m_api;
};

} // namespace tandivo::hotel
