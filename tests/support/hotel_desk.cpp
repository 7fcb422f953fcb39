/*
 * Plays the hotel's endpoints from JSON text and functions the test sets, and keeps what is sent
 * to it. Each route first checks whether its key is set to hang, and otherwise answers from the
 * stored state. One mutex guards that state, because the server's threads and the test both use
 * it. A booking or housekeeping request also uses up the reply scripted for its method, if there
 * is one. Housekeeping changes are written back into the front desk text, which is how later reads
 * show them.
 */
#include "hotel_desk.h"

#include "core/json.h"
#include "core/json_writer.h"

namespace tandivo::test {

namespace bj = boost::json;

void HotelDesk::install(StandinServer &server)
{
    // The key is looked up on each request, so setHanging also works after install. hangs() has
    // released the mutex by the time the answer runs; the answers lock it themselves, and a
    // std::mutex must not be locked twice by one thread.
    const auto hangOr = [this](std::string key, auto answer) {
        return [this, key, answer](const RecordedRequest &r) { return hangs(key) ? Reply::hang() : answer(r); };
    };
    server.route("GET", "/hotel/frontdesk", hangOr("GET /hotel/frontdesk", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     return Reply::json(m_frontDesk);
                 }));
    server.route("GET", "/hotel/reservations", hangOr("GET /hotel/reservations", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     return Reply::json(m_reservations);
                 }));
    server.route("GET", "/hotel/room-types", hangOr("GET /hotel/room-types", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     return Reply::json(m_roomTypes);
                 }));
    server.route("GET", "/hotel/availability",
                 hangOr("GET /hotel/availability", [this](const RecordedRequest &r) {
                     // The function is copied under the lock and called outside it, so a slow one
                     // does not hold up other requests and it may call the desk's own methods.
                     std::function<Reply(const RecordedRequest &)> answer;
                     {
                         std::lock_guard lock(m_mutex);
                         answer = m_availability;
                     }
                     return answer ? answer(r) : Reply::json(R"({"available":2,"total":5})");
                 }));
    server.route("GET", "/hotel/reports", hangOr("GET /hotel/reports", [this](const RecordedRequest &r) {
                     std::function<Reply(const RecordedRequest &)> answer;
                     {
                         std::lock_guard lock(m_mutex);
                         answer = m_reports;
                     }
                     return answer ? answer(r) : Reply::json("{}");
                 }));
    server.route("POST", "/hotel/reservations",
                 hangOr("POST /hotel/reservations", [this](const RecordedRequest &r) { return book(r); }));
    // One key covers every room: setHanging("PUT housekeeping", true) hangs them all, while a path
    // with a room id matches no key.
    server.route("PUT", "^/hotel/rooms/[^/]+/housekeeping$",
                 hangOr("PUT housekeeping", [this](const RecordedRequest &r) { return setStatus(r); }));
}

void HotelDesk::setFrontDesk(const std::string &json)
{
    std::lock_guard lock(m_mutex);
    m_frontDesk = json;
}

void HotelDesk::setReservations(const std::string &json)
{
    std::lock_guard lock(m_mutex);
    m_reservations = json;
}

void HotelDesk::setRoomTypes(const std::string &json)
{
    std::lock_guard lock(m_mutex);
    m_roomTypes = json;
}

void HotelDesk::setReports(std::function<Reply(const RecordedRequest &)> answer)
{
    std::lock_guard lock(m_mutex);
    m_reports = std::move(answer);
}

void HotelDesk::setAvailability(std::function<Reply(const RecordedRequest &)> answer)
{
    std::lock_guard lock(m_mutex);
    m_availability = std::move(answer);
}

void HotelDesk::refuseNext(const std::string &method, int status, const std::string &message)
{
    std::lock_guard lock(m_mutex);
    // Refusals and drops share one slot per method, so a second call before the request arrives
    // replaces the first.
    m_next.insert_or_assign(method, Reply::of(bj::object{{"error", message}}, status));
}

void HotelDesk::dropNext(const std::string &method)
{
    std::lock_guard lock(m_mutex);
    m_next.insert_or_assign(method, Reply::drop());
}

void HotelDesk::setHanging(const std::string &methodAndPath, bool hang)
{
    std::lock_guard lock(m_mutex);
    if (hang)
        m_hanging.insert(methodAndPath);
    else
        m_hanging.erase(methodAndPath);
}

bj::array HotelDesk::bookings() const
{
    std::lock_guard lock(m_mutex);
    return m_bookings;
}

std::vector<bj::object> HotelDesk::bookingBodies() const
{
    std::lock_guard lock(m_mutex);
    return m_bookingBodies;
}

std::vector<std::pair<std::string, bj::object>> HotelDesk::housekeepingChanges() const
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

bool HotelDesk::hangs(const std::string &methodAndPath) const
{
    std::lock_guard lock(m_mutex);
    return m_hanging.count(methodAndPath) != 0;
}

// Takes the pending reply out, so it serves one request. The caller must hold m_mutex, as this
// does not lock.
std::optional<Reply> HotelDesk::scripted(const std::string &method)
{
    const auto it = m_next.find(method);
    if (it == m_next.end())
        return std::nullopt;
    Reply reply = it->second;
    m_next.erase(it);
    return reply;
}

Reply HotelDesk::book(const RecordedRequest &request)
{
    bj::object body = request.json().as_object();
    std::lock_guard lock(m_mutex);
    // Recorded before the scripted reply is looked at, so refused, dropped and repeated posts are
    // listed too.
    m_bookingBodies.push_back(body);
    // Taken once per client UUID, even when the answer is then lost.
    const bj::value *uuid = body.if_contains("clientUuid");
    bool repeat = false;
    for (const bj::value &b : m_bookings)
        repeat = repeat || (uuid && b.as_object().at("clientUuid") == *uuid);
    const std::optional<Reply> next = scripted("POST");
    // A drop goes on to store the booking. After dropNext("POST"), a post with a new clientUuid is
    // kept unanswered, and its retry counts as a repeat: nothing is added and the status is 200,
    // not 201.
    if (next && next->fate != Reply::Fate::Drop)
        return *next; // refused: nothing kept
    if (!repeat) {
        // Bookings are never removed, so the count gives unused ids: res-1, then res-2.
        body["id"] = "res-" + std::to_string(m_bookings.size() + 1);
        m_bookings.push_back(body);
    }
    if (next)
        return *next; // kept, and the answer lost
    return Reply::of(body, repeat ? 200 : 201);
}

Reply HotelDesk::setStatus(const RecordedRequest &request)
{
    const std::string prefix = "/hotel/rooms/";
    // The route's pattern guarantees both ends. For "/hotel/rooms/r1/housekeeping", 28 characters
    // less 13 and 13 leaves 2, which is "r1".
    const std::string roomId =
        request.path.substr(prefix.size(), request.path.size() - prefix.size() - std::string("/housekeeping").size());
    const bj::object body = request.json().as_object();
    std::lock_guard lock(m_mutex);
    m_changes.emplace_back(roomId, body);
    // Unlike a dropped booking, a dropped change is not applied; it is only recorded.
    if (std::optional<Reply> reply = scripted("PUT"))
        return *reply;
    // The new status shows in the next read of the desk.
    bj::value desk = json::parse(m_frontDesk);
    // Without a rooms list or a matching id the desk's content stays the same, and the change is
    // answered all the same.
    if (bj::value *rooms = desk.as_object().if_contains("rooms"))
        for (bj::value &room : rooms->as_array())
            if (room.as_object().at("id") == bj::value(roomId))
                room.as_object()["housekeeping"] = body.at("status");
    m_frontDesk = json::writeJson(desk);
    return Reply::of(bj::object{{"id", roomId}, {"housekeeping", body.at("status")}});
}

} // namespace tandivo::test
