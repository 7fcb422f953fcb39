#pragma once

// The service's front-desk endpoints for tests, on a StandinServer: the
// front desk, the bookings and the room types the test sets (the reads that
// carry door PINs answer them as given), availability answered by the
// test's function (with a delay of its choosing), the hotel's reports
// likewise, bookings and housekeeping
// changes recorded and applied (a room's new status shows in the next read),
// the next booking or change refused or dropped on request, and any endpoint
// made to hang.
//
//     HotelDesk desk;
//     desk.install(server);
//     desk.setFrontDesk(R"({"rooms":[{"id":"r1","number":"101","housekeeping":"DIRTY"}]})");
//     desk.refuseNext("PUT", 409, "Room is locked.");
//
// Thread-safe: the server's threads answer, the test sets and reads.

#include "standin_server.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tandivo::test {

class HotelDesk
{
public:
    // Routes the endpoints of `server` here; the desk must outlive the server's requests.
    void install(StandinServer &server);

    void setFrontDesk(const std::string &json);
    void setReservations(const std::string &json);
    void setRoomTypes(const std::string &json);
    // How availability is answered, per request (its query decoded); the
    // default answers {"available":2,"total":5}.
    void setAvailability(std::function<Reply(const RecordedRequest &)> answer);
    // How "/hotel/reports" is answered, per request (its query decoded); the
    // default answers {}.
    void setReports(std::function<Reply(const RecordedRequest &)> answer);

    // The next POST of a booking or PUT of a status ("POST" / "PUT") is
    // refused with `status` and {"error": message}, or dropped unanswered.
    void refuseNext(const std::string &method, int status, const std::string &message);
    void dropNext(const std::string &method);
    // "GET /hotel/frontdesk", "POST /hotel/reservations", ...: never answered while set.
    void setHanging(const std::string &methodAndPath, bool hang);

    // Bookings taken (each once per clientUuid), and every body posted.
    boost::json::array bookings() const;
    std::vector<boost::json::object> bookingBodies() const;
    // The bodies of PUT "/hotel/rooms/<id>/housekeeping": room id, body.
    std::vector<std::pair<std::string, boost::json::object>> housekeepingChanges() const;

private:
    bool hangs(const std::string &methodAndPath) const;
    std::optional<Reply> scripted(const std::string &method);
    Reply book(const RecordedRequest &request);
    Reply setStatus(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    std::string m_frontDesk = R"({"rooms":[],"arrivals":[],"departures":[],"inHouseCount":0})";
    std::string m_reservations = "[]";
    std::string m_roomTypes = "[]";
    std::function<Reply(const RecordedRequest &)> m_availability;
    std::function<Reply(const RecordedRequest &)> m_reports;
    std::map<std::string, Reply> m_next;
    std::set<std::string> m_hanging;
    boost::json::array m_bookings;
    std::vector<boost::json::object> m_bookingBodies;
    std::vector<std::pair<std::string, boost::json::object>> m_changes;
};

} // namespace tandivo::test
