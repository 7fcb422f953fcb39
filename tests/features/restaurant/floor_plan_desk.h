/*
 * Answers the restaurant manager's HTTP requests from two JSON arrays guarded by one mutex. A test
 * fills them with setFloors and setStations, and install registers handlers that lock, read or
 * change the arrays and build the reply before letting go. Adding a floor and deleting an empty
 * one are the requests that change state; the other writes get {} and leave the arrays alone. The
 * handlers hold a bare this, so the desk must outlive the server's last call to them.
 */
#pragma once

// A restaurant's floor plan on the in-process stand-in: floors with their
// tables and the stations, kept here and changed by the manager's requests
// as the service would (new ids, a floor with tables refused). Requests are
// recorded by the server; the state is read and set by the test.

#include "standin_server.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <mutex>
#include <string>

namespace tandivo::test {

class FloorPlanDesk
{
public:
    void setFloors(const std::string &json)
    {
        std::lock_guard lock(m_mutex);
        // Floors given here need a string id and a tables array, since the DELETE handler reads
        // both with at(), which throws on a missing key.
        m_floors = boost::json::parse(json).as_array();
    }
    void setStations(const std::string &json)
    {
        std::lock_guard lock(m_mutex);
        m_stations = boost::json::parse(json).as_array();
    }

    void install(StandinServer &server)
    {
        server.route("GET", "/restaurant/floors", [this](const RecordedRequest &) {
            std::lock_guard lock(m_mutex);
            return Reply::of(m_floors);
        });
        server.route("GET", "/restaurant/stations", [this](const RecordedRequest &) {
            std::lock_guard lock(m_mutex);
            return Reply::of(m_stations);
        });
        server.route("POST", "/restaurant/floors", [this](const RecordedRequest &r) {
            std::lock_guard lock(m_mutex);
            boost::json::object floor = r.json().as_object();
            // The counter only grows, giving f1, f2 and so on, so deleting a floor does not free
            // its id. An id sent in the request is overwritten.
            floor["id"] = "f" + std::to_string(++m_made);
            floor["tables"] = boost::json::array();
            m_floors.push_back(floor);
            return Reply::of(floor, 201);
        });
        server.route("DELETE", "^/restaurant/floors/.*", [this](const RecordedRequest &r) {
            std::lock_guard lock(m_mutex);
            const std::string id = r.path.substr(std::string("/restaurant/floors/").size());
            for (auto it = m_floors.begin(); it != m_floors.end(); ++it) {
                const boost::json::object &f = it->as_object();
                if (f.at("id").as_string() != id)
                    continue;
                if (!f.at("tables").as_array().empty())
                    return Reply::json(R"({"error":"Remove the tables of this floor first."})", 409);
                m_floors.erase(it);
                return Reply::json("{}");
            }
            return Reply::json(R"({"error":"Not found."})", 404);
        });
        for (const char *path : {"^/restaurant/floors/.*", "^/restaurant/tables.*", "^/restaurant/stations.*"}) {
            for (const char *method : {"PUT", "POST", "DELETE"}) {
                // DELETE on a floor has its own handler above and must not fall under this blanket
                // {}, or the 409 and 404 answers could be lost.
                if (std::string(path) == "^/restaurant/floors/.*" && std::string(method) != "PUT")
                    continue;
                server.route(method, path, [](const RecordedRequest &) { return Reply::json("{}"); });
            }
        }
    }

private:
    std::mutex m_mutex;
    boost::json::array m_floors;
    boost::json::array m_stations;
    int m_made = 0;
};

} // namespace tandivo::test
