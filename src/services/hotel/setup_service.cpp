/*
 * Carries out the hotel's set-up requests as coroutines over an API client. Reads await the
 * answer, check its outer shape and hand it to the records' fromJson. Saves turn a draft into a
 * body and go through one shared helper, which creates or updates depending on whether there is an
 * id; removals are updates that switch the record off. The client is held by pointer and not
 * owned, so it must outlive the service and its running requests.
 */
#include "services/hotel/setup_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

namespace tandivo::hotel {

namespace {

// No answer at all and an answer that is not an array both throw, so a caller can tell a failed
// read from a hotel that has no entries yet. The text in `what` opens the error message.
template <typename R> QList<R> listOf(const std::optional<json::bj::value> &answer, std::string_view what)
{
    if (!answer || !answer->is_array())
        throw json::FormatError(std::string(what) + " is not a list");
    return recordList<R>(answer->get_array(), what, BadRow::fail);
}

// Takes a null object, so callers can pass on an answer that was missing or of another shape; that
// case and a member that is not found both count as "0".
QString countOf(const json::bj::object *o, std::string_view key)
{
    const json::bj::value *v = o ? json::member(*o, key) : nullptr;
    return v ? json::textForm(*v) : QStringLiteral("0");
}

} // namespace

QCoro::Task<QList<RoomTypeRecord>> HotelSetupService::roomTypes()
{
    const std::optional<json::bj::value> answer = co_await m_api->get(QStringLiteral("/hotel/room-types"));
    co_return listOf<RoomTypeRecord>(answer, "the room types");
}

QCoro::Task<QList<RoomRecord>> HotelSetupService::rooms()
{
    const std::optional<json::bj::value> answer = co_await m_api->get(QStringLiteral("/hotel/rooms"));
    co_return listOf<RoomRecord>(answer, "the rooms");
}

QCoro::Task<QList<ChannelRecord>> HotelSetupService::channels()
{
    const std::optional<json::bj::value> answer = co_await m_api->get(QStringLiteral("/hotel/channels"));
    co_return listOf<ChannelRecord>(answer, "the channels");
}

QCoro::Task<LockStatus> HotelSetupService::lockStatus()
{
    const std::optional<json::bj::value> answer =
        co_await m_api->get(QStringLiteral("/hotel/lock-integration"));
    // Without this check an odd answer could pass for an integration that is not connected, since
    // that is what LockStatus holds by default.
    if (!answer || !answer->is_object())
        throw json::FormatError("the lock status is not an object");
    co_return LockStatus::fromJson(answer->get_object());
}

QCoro::Task<QList<DoorLock>> HotelSetupService::locks()
{
    const std::optional<json::bj::value> answer = co_await m_api->get(QStringLiteral("/hotel/locks"));
    co_return listOf<DoorLock>(answer, "the locks");
}

// The one place that chooses between create and update, for room types, rooms and channels alike.
// The arguments are taken by value because a coroutine can suspend: references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<> HotelSetupService::save(QString collection, std::optional<QString> id, json::bj::object body)
{
    // Without an id the record does not exist yet, so the body is posted to the collection itself.
    if (!id) {
        co_await m_api->post(collection, std::move(body));
        co_return;
    }
    // The id becomes the last part of the path: collection "/hotel/rooms" with id "7" leads to
    // "/hotel/rooms/7".
    const QString pattern = collection + QStringLiteral("/%1");
    const QString path = apiPath(pattern, QStringList{*id});
    co_await m_api->put(path, std::move(body));
}

QCoro::Task<> HotelSetupService::saveRoomType(std::optional<QString> id, RoomTypeDraft draft)
{
    const QString collection = QStringLiteral("/hotel/room-types");
    json::bj::object body = draft.toJson();
    co_await save(collection, std::move(id), std::move(body));
}

QCoro::Task<> HotelSetupService::removeRoomType(QString id)
{
    const QString path = apiPath(u"/hotel/room-types/%1", QStringList{id});
    // The body holds the active flag alone, so a removal needs no draft and carries none of the
    // type's other values.
    json::bj::object body = deactivation();
    co_await m_api->put(path, std::move(body));
}

QCoro::Task<QString> HotelSetupService::exportLink(QString roomTypeId)
{
    const QString path = apiPath(u"/hotel/room-types/%1/ical-url", QStringList{roomTypeId});
    const std::optional<json::bj::value> answer = co_await m_api->get(path);
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    // A missing answer, one that is not an object, and a missing or empty "url" all come down to
    // "" here, so the single test below covers them and a caller that gets a link gets one with
    // text in it.
    const QString url = o ? json::textFormOrNull(*o, "url").value_or(QString()) : QString();
    if (url.isEmpty())
        throw json::FormatError("the export link answer has no \"url\"");
    co_return url;
}

QCoro::Task<> HotelSetupService::saveRoom(std::optional<QString> id, RoomDraft draft)
{
    const QString collection = QStringLiteral("/hotel/rooms");
    json::bj::object body = draft.toJson();
    co_await save(collection, std::move(id), std::move(body));
}

QCoro::Task<> HotelSetupService::removeRoom(QString id)
{
    const QString path = apiPath(u"/hotel/rooms/%1", QStringList{id});
    json::bj::object body = deactivation();
    co_await m_api->put(path, std::move(body));
}

QCoro::Task<> HotelSetupService::saveChannel(std::optional<QString> id, ChannelDraft draft)
{
    const QString collection = QStringLiteral("/hotel/channels");
    json::bj::object body = draft.toJson();
    co_await save(collection, std::move(id), std::move(body));
}

QCoro::Task<SyncCounts> HotelSetupService::syncChannel(QString id)
{
    const QString path = apiPath(u"/hotel/channels/%1/sync", QStringList{id});
    json::bj::object body;
    const std::optional<json::bj::value> answer = co_await m_api->post(path, std::move(body));
    // Unlike the list reads, an odd answer is no error here: the pointer stays null and the counts
    // read "0". An answer of {"imported": 3} gives "3", "0" and "0".
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    co_return SyncCounts{.imported = countOf(o, "imported"),
                         .updated = countOf(o, "updated"),
                         .cancelled = countOf(o, "cancelled")};
}

// Posts whatever it is given: LockConnection::complete() is not consulted here, so it is for the
// caller to ask it first.
QCoro::Task<> HotelSetupService::connectLocks(LockConnection connection)
{
    const QString path = QStringLiteral("/hotel/lock-integration");
    json::bj::object body = connection.toJson();
    co_await m_api->post(path, std::move(body));
}

QCoro::Task<QString> HotelSetupService::testLocks()
{
    const QString path = QStringLiteral("/hotel/lock-integration/test");
    json::bj::object body;
    const std::optional<json::bj::value> answer = co_await m_api->post(path, std::move(body));
    // An answer without a count also gives "0", so that result does not prove the account has no
    // locks; only a failed request surfaces as an error.
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    co_return countOf(o, "lockCount");
}

QCoro::Task<> HotelSetupService::disconnectLocks()
{
    const QString path = QStringLiteral("/hotel/lock-integration");
    co_await m_api->del(path);
}

QCoro::Task<> HotelSetupService::setRoomLock(QString roomId, std::optional<DoorLock> lock)
{
    const QString path = apiPath(u"/hotel/rooms/%1/lock", QStringList{roomId});
    // The id goes out as sentId, not as the text id, so it keeps the JSON type the service used.
    // Both keys are written either way: taking a lock off a door means sending nulls, not leaving
    // the keys out.
    json::bj::object body{
        {"lockId", lock ? lock->sentId : json::bj::value(nullptr)},
        {"lockName", lock ? json::bj::value(json::toJsonString(lock->name)) : json::bj::value(nullptr)}};
    co_await m_api->put(path, std::move(body));
}

} // namespace tandivo::hotel
