/*
 * Sends the front desk's requests and turns the answers into the hotel types. Reads, housekeeping
 * and door access go straight through the ApiClient, while a booking and the keyed changes of a
 * stay go through sendAction with the SyncEngine. Check-in, payment, charge, check-out and the end
 * of a stay share postKeyed, which ties the key to the path and body before sending. Both
 * collaborators are held by reference and must outlive the service.
 */
#include "services/hotel/hotel_service.h"

#include "core/iso_text.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/streamed_list.h"
#include "services/hotel/hotel_json.h"
#include "services/sync/send_action.h"

#include "core/json_convert.h"

#include <QObject>

namespace tandivo::hotel {

QString Availability::text() const
{
    // Both texts go in with one arg call, so a percent mark inside the first is not taken for a
    // placeholder.
    return QObject::tr("%1 of %2 free").arg(available, total);
}

// Tests the shown text, so a translation must keep the count first with a space after it. The
// space matters: "0 of 5 free" matches, "10 of 12 free" does not.
bool Availability::noneFree() const
{
    return text().startsWith(QLatin1String("0 "));
}

RequestOptions HotelService::pinCarryingRead()
{
    RequestOptions options;
    // The name must stay the key that Reservation::fromJson reads the PIN from; otherwise the PIN
    // would stay in the saved copy.
    options.redactedFields = {"doorPasscode"};
    return options;
}

QCoro::Task<FrontDesk> HotelService::frontDesk()
{
    const RequestOptions options = pinCarryingRead();
    const ApiQuery noQuery;
    const std::optional<json::bj::value> answer =
        co_await m_api.get(QStringLiteral("/hotel/frontdesk"), noQuery, options);
    // No answer becomes JSON null, which reads as an empty desk.
    co_return FrontDesk::fromJson(answer.value_or(nullptr));
}

QCoro::Task<QList<Reservation>> HotelService::reservations()
{
    // Not a coroutine itself: it passes on the task of readStreamedList, with the same redaction
    // as the front desk.
    return readStreamedList<Reservation>(m_api, QStringLiteral("/hotel/reservations"), {}, "booking",
                                         pinCarryingRead());
}

QCoro::Task<QList<RoomType>> HotelService::roomTypes()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/hotel/room-types"));
    // A local: a temporary in the range expression would end before the loop.
    const json::bj::value list = answer.value_or(nullptr);
    // An answer that is no array gives an empty list, and elements that are no objects are
    // skipped.
    QList<RoomType> out;
    if (const json::bj::array *types = list.if_array())
        for (const json::bj::value &t : *types)
            if (const json::bj::object *type = t.if_object())
                out.append(RoomType::fromJson(*type));
    co_return out;
}

QCoro::Task<Availability> HotelService::availability(QString roomTypeId, QDateTime checkIn,
                                                     QDateTime checkOut)
{
    const ApiQuery query{{QStringLiteral("roomTypeId"), roomTypeId},
                         {QStringLiteral("checkIn"), isoUtcText(checkIn)},
                         {QStringLiteral("checkOut"), isoUtcText(checkOut)}};
    RequestOptions options;
    options.neverCached = true;
    const std::optional<json::bj::value> answer =
        co_await m_api.get(QStringLiteral("/hotel/availability"), query, options);
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    // Fails instead of inventing numbers: without an object nothing can be said about free rooms.
    if (!o)
        throw json::FormatError("The availability is not an object.");
    // A missing number is shown as "null", so noneFree() stays false for it: an unknown count is
    // not reported as fully booked.
    co_return Availability{sentTextOf(*o, "available").value_or(QStringLiteral("null")),
                           sentTextOf(*o, "total").value_or(QStringLiteral("null"))};
}

QCoro::Task<> HotelService::book(BookingDraft draft, ActionKey key)
{
    // The UUID is asked for with the draft's key text, which leaves the UUID itself out, so an
    // unchanged draft asks with the same text on a retry. The action carries an amount only when
    // something is paid now.
    ActionRequest request{.path = QStringLiteral("/hotel/reservations"),
                          .body = draft.toJson(key.uuidFor(draft.keyText())),
                          .amount = draft.amountPaid > 0 ? std::optional(draft.amountPaid) : std::nullopt};
    co_await sendAction(m_engine, actions::booking, std::move(request), key);
    // Reached only when sendAction returns; an exception leaves the coroutine before it, and the
    // key stays open for the retry.
    key.done();
}

QCoro::Task<> HotelService::setHousekeeping(QString roomId, QString status)
{
    const QString path = apiPath(u"/hotel/rooms/%1/housekeeping", QStringList{roomId});
    json::bj::object body{{"status", json::toJsonString(status)}};
    co_await m_api.put(path, std::move(body));
}

namespace {

// Only the id goes through apiPath; the ending is appended as it stands, so it must already be fit
// for a path. "r1" and "folio" give "/hotel/reservations/r1/folio".
QString stayPath(const QString &reservationId, const QString &ending)
{
    return apiPath(u"/hotel/reservations/%1/", QStringList{reservationId}) + ending;
}

} // namespace

QCoro::Task<std::optional<json::bj::value>> HotelService::postKeyed(ActionKind kind, QString reservationId,
                                                                    QString ending, json::bj::object body,
                                                                    ActionKey key,
                                                                    std::optional<double> amount)
{
    const QString path = stayPath(reservationId, ending);
    // Copied before the body is moved into the request. The UUID is removed because the key text
    // must depend on the content alone, and the path is part of it so that equal bodies for two
    // stays, or for two endings, count as different actions.
    json::bj::object keyless = body;
    keyless.erase("clientUuid");
    // Called to bind the key to this content; the result is not used here, and the key itself goes
    // on to sendAction.
    key.uuidFor(keyTextOf(path, keyless));
    ActionRequest request{.path = path, .body = std::move(body), .subject = reservationId, .amount = amount};
    QCoro::Task<std::optional<json::bj::value>> posting = sendAction(m_engine, kind, std::move(request), key);
    std::optional<json::bj::value> answer = co_await std::move(posting);
    // Skipped when the await throws, as in book(), so the key stays open for another try.
    key.done();
    co_return answer;
}

QCoro::Task<std::optional<DoorResult>> HotelService::checkIn(CheckInDraft draft, ActionKey key)
{
    // The empty UUID is a placeholder here; postKeyed leaves that member out of the key text.
    json::bj::object body = draft.toJson(QString());
    QString ending = QStringLiteral("check-in");
    QCoro::Task<std::optional<json::bj::value>> posting = postKeyed(
        actions::checkIn, draft.reservationId, std::move(ending), std::move(body), key, std::nullopt);
    const std::optional<json::bj::value> answer = co_await std::move(posting);
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    // An answer without an object passes a null pointer on, which reads as no door result, and
    // afterCheckIn then shows nothing.
    co_return DoorResult::fromJson(o ? json::member(*o, "door") : nullptr);
}

QCoro::Task<> HotelService::pay(PaymentDraft draft, ActionKey key)
{
    json::bj::object body = draft.toJson(QString());
    QString ending = QStringLiteral("payment");
    // The amount goes along with the action as well as in the draft's body; checkIn, checkOut and
    // endStay pass none.
    QCoro::Task<std::optional<json::bj::value>> posting = postKeyed(
        actions::hotelPayment, draft.reservationId, std::move(ending), std::move(body), key, draft.amount);
    co_await std::move(posting);
}

QCoro::Task<> HotelService::charge(ChargeDraft draft, ActionKey key)
{
    json::bj::object body = draft.toJson(QString());
    QString ending = QStringLiteral("folio");
    QCoro::Task<std::optional<json::bj::value>> posting = postKeyed(
        actions::hotelCharge, draft.reservationId, std::move(ending), std::move(body), key, draft.amount);
    co_await std::move(posting);
}

QCoro::Task<> HotelService::checkOut(CheckOutDraft draft, ActionKey key)
{
    json::bj::object body = draft.toJson(QString());
    QString ending = QStringLiteral("check-out");
    QCoro::Task<std::optional<json::bj::value>> posting = postKeyed(
        actions::checkOut, draft.reservationId, std::move(ending), std::move(body), key, std::nullopt);
    co_await std::move(posting);
}

QCoro::Task<> HotelService::endStay(StayEndDraft draft, ActionKey key)
{
    json::bj::object body = draft.toJson(QString());
    // The draft chooses the last part of the path, so one method serves each way of ending a stay
    // that word() can name.
    QString ending = draft.word();
    QCoro::Task<std::optional<json::bj::value>> posting = postKeyed(
        actions::stayEnd, draft.reservationId, std::move(ending), std::move(body), key, std::nullopt);
    co_await std::move(posting);
}

QCoro::Task<DoorResult> HotelService::issueAccess(AccessDraft draft)
{
    const QString path = stayPath(draft.reservationId, QStringLiteral("issue-access"));
    json::bj::object body = draft.toJson();
    QCoro::Task<std::optional<json::bj::value>> posting = m_api.post(path, std::move(body));
    const std::optional<json::bj::value> answer = co_await std::move(posting);
    // A named value, since fromJson takes a pointer to it. No answer becomes an empty object and
    // an answer of another kind a default DoorResult, so the caller gets a result for afterIssue
    // either way.
    const json::bj::value whole = answer.value_or(json::bj::object{});
    co_return DoorResult::fromJson(&whole).value_or(DoorResult{});
}

QCoro::Task<DoorEvents> HotelService::doorEvents(QString roomId)
{
    const QString path = apiPath(u"/hotel/rooms/%1/records", QStringList{roomId});
    RequestOptions options;
    options.neverCached = true;
    const ApiQuery noQuery;
    const std::optional<json::bj::value> answer = co_await m_api.get(path, noQuery, options);
    // No answer becomes null, which DoorEvents::fromJson refuses with a FormatError.
    co_return DoorEvents::fromJson(answer.value_or(nullptr));
}

} // namespace tandivo::hotel
