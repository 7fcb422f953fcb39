/*
 * Answers a restaurant's floor, waiting-order, kitchen and shift requests from state that the test
 * sets. install() wraps the handlers so that a hang is checked before they run; after that they
 * lock the mutex themselves. Holding and fulfilling an order edit the same list that the pending
 * route returns, and opening and closing a shift share one optional id. The routes keep a pointer
 * to the desk, so it must outlive the server's requests.
 */
#include "restaurant_desk.h"

#include "core/json.h"

namespace tandivo::test {

namespace bj = boost::json;

void RestaurantDesk::install(StandinServer &server)
{
    // The returned lambda copies key and answer because hangOr's parameters are gone by the time a
    // request comes. The key is only a label: the two pattern routes use "POST fulfill" and "POST
    // close", and setHanging() must be given exactly those.
    const auto hangOr = [this](std::string key, auto answer) {
        return
            [this, key, answer](const RecordedRequest &r) { return hangs(key) ? Reply::hang() : answer(r); };
    };
    server.route("GET", "/restaurant/floors",
                 hangOr("GET /restaurant/floors", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     return Reply::of(m_floors);
                 }));
    server.route("GET", "/sales-orders/pending",
                 hangOr("GET /sales-orders/pending", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     return Reply::of(m_waiting);
                 }));
    server.route("POST", "/kitchen/orders", hangOr("POST /kitchen/orders", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     // The posted order is not looked at; the count is whatever setStations() last
                     // stored.
                     return Reply::of(bj::object{{"count", m_stations}}, 201);
                 }));
    server.route("POST", "/sales-orders/hold",
                 hangOr("POST /sales-orders/hold", [this](const RecordedRequest &r) { return hold(r); }));
    server.route("POST", "^/sales-orders/pending/.+/fulfill$",
                 hangOr("POST fulfill", [this](const RecordedRequest &r) {
                     std::lock_guard lock(m_mutex);
                     const std::string prefix = "/sales-orders/pending/";
                     // Cuts the id out between prefix and suffix:
                     // "/sales-orders/pending/wo-3/fulfill" has 34 characters, and 34 - 22 - 8
                     // leaves the 4 of "wo-3". The route's pattern asks for at least one character
                     // there, so the length cannot wrap below zero.
                     const std::string id = r.path.substr(prefix.size(), r.path.size() - prefix.size() -
                                                                             std::string("/fulfill").size());
                     bj::array kept;
                     for (const bj::value &w : m_waiting) {
                         const bj::value *wid = w.as_object().if_contains("id");
                         // Entries without a text id are kept, and an unknown id removes nothing
                         // but is still answered.
                         if (!(wid && wid->is_string() && wid->get_string() == id))
                             kept.push_back(w);
                     }
                     m_waiting = std::move(kept);
                     return Reply::of(bj::object{{"id", id}});
                 }));
    server.route("GET", "/shifts/current", hangOr("GET /shifts/current", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     // With no shift open the answer is the JSON value null, not an error.
                     return m_shift ? Reply::of(bj::object{{"id", *m_shift}, {"openingFloat", 100}})
                                    : Reply::json("null");
                 }));
    server.route("POST", "/shifts/open", hangOr("POST /shifts/open", [this](const RecordedRequest &r) {
                     std::lock_guard lock(m_mutex);
                     // Opening while a shift is already open replaces its id.
                     m_shift = "shift-" + std::to_string(++m_made);
                     return Reply::of(
                         bj::object{{"id", *m_shift}, {"openingFloat", r.json().at("openingFloat")}}, 201);
                 }));
    server.route("POST", "^/shifts/.+/close$", hangOr("POST close", [this](const RecordedRequest &) {
                     std::lock_guard lock(m_mutex);
                     // The id in the path is not compared; whichever shift is open gets closed.
                     m_shift.reset();
                     bj::object answer{{"status", "CLOSED"}};
                     if (m_variance)
                         answer["variance"] = *m_variance;
                     return Reply::of(answer);
                 }));
}

// Adds an order to the waiting list with an id, a ticket number and a total, in place of any order
// waiting for the same table.
Reply RestaurantDesk::hold(const RecordedRequest &request)
{
    std::lock_guard lock(m_mutex);
    // The refusal comes before the list is touched and clears itself, so sending the same order
    // again goes through.
    if (std::exchange(m_refuseHold, false))
        return Reply::json(R"({"error":"The order could not be saved just now."})", 503);
    bj::object order = request.json().as_object();
    const bj::value *table = order.if_contains("tableId");
    bj::array kept;
    for (const bj::value &w : m_waiting) {
        const bj::value *t = w.as_object().if_contains("tableId");
        // An order without "tableId" replaces nothing, and waiting orders without one are kept.
        if (!(table && t && *t == *table))
            kept.push_back(w);
    }
    // Orders and shifts draw on one counter: after "shift-1" the next order is "wo-2" with ticket
    // "2".
    order["id"] = "wo-" + std::to_string(++m_made);
    order["ticketNo"] = std::to_string(m_made);
    double total = 0;
    // to_number also takes whole numbers, so 2 at 7.5 and 1 at 4 give 19. A missing field throws
    // here, before m_waiting is replaced, so the list stays as it was.
    for (const bj::value &l : order.at("lines").as_array())
        total += l.at("quantity").to_number<double>() * l.at("unitPrice").to_number<double>();
    order["total"] = total;
    kept.push_back(order);
    m_waiting = std::move(kept);
    return Reply::of(bj::object{{"id", order.at("id")}}, 201);
}

void RestaurantDesk::setFloors(const std::string &json)
{
    std::lock_guard lock(m_mutex);
    // Text that does not parse, or is not an array, throws before the assignment and leaves the
    // old floors in place.
    m_floors = json::parse(json).as_array();
}

void RestaurantDesk::setWaiting(const std::string &json)
{
    std::lock_guard lock(m_mutex);
    m_waiting = json::parse(json).as_array();
}

bj::array RestaurantDesk::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

void RestaurantDesk::setStations(int count)
{
    std::lock_guard lock(m_mutex);
    m_stations = count;
}

void RestaurantDesk::refuseHoldOnce()
{
    std::lock_guard lock(m_mutex);
    m_refuseHold = true;
}

void RestaurantDesk::setHanging(const std::string &methodAndPath, bool hang)
{
    std::lock_guard lock(m_mutex);
    if (hang)
        m_hanging.insert(methodAndPath);
    else
        m_hanging.erase(methodAndPath);
}

// Locks the mutex itself, so it must not be called by code that already holds it.
bool RestaurantDesk::hangs(const std::string &methodAndPath) const
{
    std::lock_guard lock(m_mutex);
    return m_hanging.count(methodAndPath) > 0;
}

// Passing none means no shift is open. A given id is used as it stands, without advancing the
// counter.
void RestaurantDesk::setOpenShift(std::optional<std::string> id)
{
    std::lock_guard lock(m_mutex);
    m_shift = std::move(id);
}

std::optional<std::string> RestaurantDesk::openShift() const
{
    std::lock_guard lock(m_mutex);
    return m_shift;
}

// The value stays for later closings until it is changed; none leaves "variance" out of the
// answer.
void RestaurantDesk::setVariance(std::optional<double> variance)
{
    std::lock_guard lock(m_mutex);
    m_variance = variance;
}

} // namespace tandivo::test
