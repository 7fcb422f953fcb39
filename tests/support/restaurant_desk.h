#pragma once

// The service's restaurant and shift endpoints for tests, on a
// StandinServer: the floors and waiting orders the test sets, kitchen
// tickets answered with the station count the test sets, hand-overs that
// become the table's waiting order, fulfilment, and shifts (the open one,
// opening, closing with the variance the test sets). The next hand-over can
// be refused once; any endpoint can be made to hang.
//
//     RestaurantDesk desk;
//     desk.install(server);
//     desk.setFloors(R"([{"name":"Main","tables":[{"id":"t5","name":"5","seats":4}]}])");
//     desk.refuseHoldOnce();
//
// Thread-safe: the server's threads answer, the test sets and reads.

#include "standin_server.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tandivo::test {

class RestaurantDesk
{
public:
    // Routes the endpoints of `server` here; the desk must outlive the server's requests.
    void install(StandinServer &server);

    void setFloors(const std::string &json);
    void setWaiting(const std::string &json);
    boost::json::array waiting() const;
    void setStations(int count);
    // The next "/sales-orders/hold" is answered 503 with a message; later ones are taken.
    void refuseHoldOnce();
    // "GET /restaurant/floors", "POST /kitchen/orders", ...: never answered while set.
    void setHanging(const std::string &methodAndPath, bool hang);

    // The open shift (none: null); opening makes one with this id.
    void setOpenShift(std::optional<std::string> id);
    std::optional<std::string> openShift() const;
    // The close answer's variance; none: the answer has no "variance".
    void setVariance(std::optional<double> variance);

private:
    bool hangs(const std::string &methodAndPath) const;
    Reply hold(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    boost::json::array m_floors;
    boost::json::array m_waiting;
    int m_stations = 1;
    bool m_refuseHold = false;
    int m_made = 0;
    std::set<std::string> m_hanging;
    std::optional<std::string> m_shift;
    std::optional<double> m_variance = 0.0;
};

} // namespace tandivo::test
