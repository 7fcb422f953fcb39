// The stand-in service's restaurant and shift endpoints, as the built
// service answers them: a table's order handed over becomes its one waiting
// order, the hand-over refused once on request, the fulfilment; the floor
// plan and stations with their refusals (a floor with tables, a table an
// order waits at, a cashier's changes), a removed station taken off its
// products; kitchen tickets one per station, read oldest first and moved
// forward only; a table's waiting order "in kitchen" only while one of its
// tickets is not served; and a shift opened and closed with its variance
// against what its drawer took.

#include "standin_process.h"

#include "core/json.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// One line at 6.0 with no tax or discount, so the total is simply 6.0 times the argument: 3 gives
// 18.0. Other slots reuse the body and replace the table, or take its line and change price and
// tax.
bj::object tableOrder(double soups)
{
    return bj::object{{"branchId", nullptr},
                      {"customerId", nullptr},
                      {"serviceType", "DINE_IN"},
                      {"tableId", "t-5"},
                      {"pickupName", "Table 5"},
                      {"lines", bj::array{bj::object{{"productId", "prod-001"},
                                                     {"variantId", nullptr},
                                                     {"description", "Coca-Cola 500ml"},
                                                     {"quantity", soups},
                                                     {"unitPrice", 6.0},
                                                     {"discountPct", 0.0},
                                                     {"taxRate", 0.0}}}}};
}

// The waiting orders of table t-5.
bj::array atTable5(const Answer &pending)
{
    // Matching orders are copied in, so the result outlives the parsed answer they came from.
    bj::array out;
    const bj::value list = pending.json(); // a temporary in the range would end before the loop
    for (const bj::value &w : list.as_array()) {
        const bj::value *t = w.as_object().if_contains("tableId");
        // The key may be absent or null, as for an order with no table, and get_string() may only
        // be called on a value that is a string; hence the two checks before it.
        if (t && t->is_string() && t->get_string() == "t-5")
            out.push_back(w);
    }
    return out;
}

} // namespace

// The slots share one service and run in the order they are declared, so each has to allow for the
// orders, tickets and shifts left by those before it. Some clear up at their start, others at
// their end; moving or adding a slot can change the counts the others expect.
class TestStandinRestaurant : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so the service is destroyed before its directory is removed.
    std::unique_ptr<StandinProcess> m_service;
    // The cashier's sign-in, shared by the slots. Those that also need an admin sign in for
    // themselves, which leaves this one valid for the cashier's requests.
    std::string m_cashier;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path(), QStringList{"--business", "restaurant"});
        m_cashier = m_service->signIn(kDemoCashier);
    }

    void tablesKitchenAndHandOver()
    {
        StandinProcess &s = *m_service;
        // The array is taken out of the temporary answer within this statement, so the reads below
        // do not depend on that answer.
        const bj::array floors = s.get("/restaurant/floors", m_cashier).json().as_array();
        QVERIFY(floors.size() >= 2);
        QVERIFY(!floors.at(0).as_object().at("tables").as_array().empty());

        // One product the service knows and one it does not: the unknown one must still reach the
        // kitchen rather than fail the whole order.
        const bj::object ticket{{"serviceType", "DINE_IN"},
                                {"tableName", "5"},
                                {"items", bj::array{bj::object{{"productId", "prod-001"}, {"quantity", 2.0}},
                                                    bj::object{{"productId", "nope"}, {"quantity", 1.0}}}}};
        const Answer sent = s.send("POST", "/kitchen/orders", ticket, m_cashier);
        QCOMPARE(sent.status, 201);
        QCOMPARE(sent.json().as_object().at("count").as_int64(), 2); // the bar, and a ticket of no station
        // An order with no items makes no ticket and is refused.
        QCOMPARE(s.send("POST", "/kitchen/orders", bj::object{{"items", bj::array{}}}, m_cashier).status,
                 400);

        // Refused once on request, then taken; sent again it stays one order.
        QCOMPARE(s.send("PUT", "/standin/restaurant", bj::object{{"refuseHoldOnce", true}}, m_cashier).status,
                 200);
        // This request uses up the refusal asked for above, so the very same body is accepted on
        // the next line.
        QCOMPARE(s.send("POST", "/sales-orders/hold", tableOrder(2), m_cashier).status, 503);
        QCOMPARE(s.send("POST", "/sales-orders/hold", tableOrder(2), m_cashier).status, 201);
        // A different quantity from the hand-over before it, so the total below can tell which of
        // the two was kept.
        QCOMPARE(s.send("POST", "/sales-orders/hold", tableOrder(3), m_cashier).status, 201);
        const bj::array waiting = atTable5(s.get("/sales-orders/pending", m_cashier));
        QCOMPARE(waiting.size(), size_t(1));
        const bj::object &order = waiting.at(0).as_object();
        // 3 x 6.0 = 18.0, so the later hand-over replaced the earlier one; keeping the first would
        // give 12.0 and adding them up 30.0. to_number accepts the total whether it was parsed as
        // an integer or a double, where as_double would throw on an integer.
        QCOMPARE(order.at("total").to_number<double>(), 18.0);
        QCOMPARE(order.at("pickupName").as_string(), "Table 5");

        const std::string id(order.at("id").as_string());
        QCOMPARE(s.send("POST", "/sales-orders/pending/" + id + "/fulfill", bj::object{}, m_cashier).status,
                 200);
        QVERIFY(atTable5(s.get("/sales-orders/pending", m_cashier)).empty());
        // The order left the waiting list with the first fulfilment, so its id is no longer found
        // there.
        QCOMPARE(s.send("POST", "/sales-orders/pending/" + id + "/fulfill", bj::object{}, m_cashier).status,
                 404);
    }

    void floorPlanAndStations()
    {
        StandinProcess &s = *m_service;
        // The admin makes the changes while the cashier's sign-in is kept for the reads and the
        // orders, as at a till.
        const std::string admin = s.signIn(kDemoAdmin);
        // Cashiers set nothing up.
        QCOMPARE(s.send("POST", "/restaurant/floors", bj::object{{"name", "Roof"}}, m_cashier).status, 403);

        // The name is sent with blanks around it and must be stored as "Roof".
        const Answer floor = s.send("POST", "/restaurant/floors", bj::object{{"name", "  Roof "}}, admin);
        QCOMPARE(floor.status, 201);
        const std::string floorId(floor.json().at("id").as_string());
        QCOMPARE(floor.json().at("name").as_string(), "Roof");
        // A name of blanks alone is empty once trimmed, so it is refused.
        QCOMPARE(s.send("POST", "/restaurant/floors", bj::object{{"name", " "}}, admin).status, 400);
        // The new name matters later: the refusal to remove this floor must quote "Rooftop", not
        // "Roof".
        QCOMPARE(s.send("PUT", "/restaurant/floors/" + floorId, bj::object{{"name", "Rooftop"}}, admin).status, 200);

        const Answer table = s.send("POST", "/restaurant/tables",
                                    bj::object{{"floorId", floorId}, {"name", "R1"}, {"seats", 4}, {"shape", "round"}},
                                    admin);
        QCOMPARE(table.status, 201);
        const std::string tableId(table.json().at("id").as_string());
        // The floor id is the only thing wrong here; in the next request the floor is right and
        // the zero seats are the fault.
        QCOMPARE(s.send("POST", "/restaurant/tables",
                        bj::object{{"floorId", "nowhere"}, {"name", "R2"}, {"seats", 4}, {"shape", "square"}}, admin)
                     .status,
                 400);
        QCOMPARE(s.send("POST", "/restaurant/tables",
                        bj::object{{"floorId", floorId}, {"name", "R2"}, {"seats", 0}, {"shape", "square"}}, admin)
                     .status,
                 400);
        // No floorId is sent, and the table must stay on its floor all the same, as the read below
        // shows.
        QCOMPARE(s.send("PUT", "/restaurant/tables/" + tableId,
                        bj::object{{"name", "R1"}, {"seats", 6}, {"shape", "square"}}, admin)
                     .status,
                 200);
        // Read back as the till reads them: the floor with its table.
        const bj::value floors = s.get("/restaurant/floors", m_cashier).json();
        // The floor made last is expected at the end of the list. The reference points into
        // floors, which therefore has to stay alive.
        const bj::object &roof = floors.as_array().back().as_object();
        QCOMPARE(roof.at("name").as_string(), "Rooftop");
        QCOMPARE(roof.at("tables").as_array().size(), size_t(1));
        QCOMPARE(roof.at("tables").at(0).at("seats").as_int64(), 6);

        // A floor with tables stays; a table with an order waiting at it too.
        const Answer refused = s.del("/restaurant/floors/" + floorId, admin);
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.json().at("error").as_string(), "Remove the tables of Rooftop first.");
        // Starts from the table 5 body and moves it to the table just made, whose id is known only
        // at run time.
        bj::object order = tableOrder(1);
        order["tableId"] = tableId;
        QCOMPARE(s.send("POST", "/sales-orders/hold", order, m_cashier).status, 201);
        const Answer busy = s.del("/restaurant/tables/" + tableId, admin);
        QCOMPARE(busy.status, 409);
        QCOMPARE(busy.json().at("error").as_string(), "Table R1 has an order waiting. Bill it first.");
        // The waiting order is found by its table and fulfilled, which frees the table for
        // removal. Comparing whole JSON values means an order with a null tableId simply does not
        // match.
        const bj::value pending = s.get("/sales-orders/pending", m_cashier).json();
        for (const bj::value &w : pending.as_array())
            if (const bj::value *t = w.as_object().if_contains("tableId"); t && *t == bj::value(tableId.c_str()))
                QCOMPARE(s.send("POST", "/sales-orders/pending/" + std::string(w.at("id").as_string()) + "/fulfill",
                                bj::object{}, m_cashier)
                             .status,
                         200);
        // The order of removal counts: first the table, now without an order, then the floor, now
        // without tables. Asking for the floor once more gives 404, which shows it is really gone.
        QCOMPARE(s.del("/restaurant/tables/" + tableId, admin).status, 200);
        QCOMPARE(s.del("/restaurant/floors/" + floorId, admin).status, 200);
        QCOMPARE(s.del("/restaurant/floors/" + floorId, admin).status, 404);

        // A station removed leaves its products unassigned.
        const Answer grill = s.send("POST", "/restaurant/stations",
                                    bj::object{{"name", "Grill"}, {"printerHost", " 10.0.0.7 "}, {"printerPort", 9100}},
                                    admin);
        QCOMPARE(grill.status, 201);
        // The blanks sent around the host are taken off.
        QCOMPARE(grill.json().at("printerHost").as_string(), "10.0.0.7");
        // 70000 is above 65535, the highest TCP port.
        QCOMPARE(s.send("POST", "/restaurant/stations", bj::object{{"name", "Pass"}, {"printerPort", 70000}}, admin)
                     .status,
                 400);
        const std::string grillId(grill.json().at("id").as_string());
        // The product is read whole, given the station and sent back whole, so the PUT carries all
        // its other fields unchanged.
        bj::object fanta = s.get("/products/prod-002", admin).json().as_object();
        fanta["prepStationId"] = grillId;
        QCOMPARE(s.send("PUT", "/products/prod-002", fanta, admin).status, 200);
        // Unlike a floor with tables, a station in use is not refused; its products lose it
        // instead.
        QCOMPARE(s.del("/restaurant/stations/" + grillId, admin).status, 200);
        // The key must still be there and hold null: at() throws if it is missing.
        QVERIFY(s.get("/products/prod-002", admin).json().at("prepStationId").is_null());
    }

    // Two stations' items make two tickets, named by their stations; the
    // kitchen reads its branch's open tickets oldest first and moves them on
    // one way only.
    void kitchenTicketsByStation()
    {
        StandinProcess &s = *m_service;
        const std::string admin = s.signIn(kDemoAdmin);
        // Asks the service afresh on each call and returns the array by value, so it can be looped
        // over directly or kept as a snapshot.
        const auto openTickets = [&] { return s.get("/kitchen/orders", m_cashier).json().as_array(); };
        // Serves whatever earlier slots left open, so that the exact counts below hold. A ticket
        // may go to SERVED from any earlier step.
        for (const bj::value &t : openTickets())
            QCOMPARE(s.send("PUT", "/kitchen/orders/" + std::string(t.at("id").as_string()),
                            bj::object{{"status", "SERVED"}}, m_cashier)
                         .status,
                     200);
        // Coca-Cola is the bar's, the loaf the kitchen's.
        const bj::object order{{"serviceType", "DINE_IN"},
                               {"tableName", "3"},
                               {"items", bj::array{bj::object{{"productId", "prod-001"}, {"name", "Coca-Cola"}, {"quantity", 2}},
                                                   bj::object{{"productId", "prod-025"}, {"name", "Loaf"}, {"quantity", "1.5"}}}}};
        const Answer sent = s.send("POST", "/kitchen/orders", order, m_cashier);
        QCOMPARE(sent.status, 201);
        QCOMPARE(sent.json().at("count").as_int64(), 2);
        const bj::array open = openTickets();
        // Exact only because the older tickets were served above.
        QCOMPARE(open.size(), size_t(2));
        QCOMPARE(open.at(0).at("stationName").as_string(), "Bar");
        QCOMPARE(open.at(0).at("status").as_string(), "SENT");
        QCOMPARE(open.at(0).at("tableName").as_string(), "3");
        QCOMPARE(open.at(0).at("items").as_array().size(), size_t(1));
        QCOMPARE(open.at(1).at("stationName").as_string(), "Kitchen");
        // The loaf's quantity was sent as the text "1.5" and must come back as a number; as_double
        // throws on a string.
        QCOMPARE(open.at(1).at("items").at(0).at("quantity").as_double(), 1.5);
        // Ticket numbers rise along the list, which is how the oldest-first order is checked.
        QVERIFY(open.at(0).at("ticketNo").as_int64() < open.at(1).at("ticketNo").as_int64());

        // Copied into a string of its own, since every move below builds its path from it.
        const std::string bar(open.at(0).at("id").as_string());
        const auto move = [&](const char *status) {
            return s.send("PUT", "/kitchen/orders/" + bar, bj::object{{"status", status}}, m_cashier);
        };
        // From SENT straight to READY: steps may be skipped going forward.
        QCOMPARE(move("READY").status, 200);
        const Answer back = move("PREPARING");
        QCOMPARE(back.status, 409);
        QCOMPARE(back.json().at("error").as_string(), "The ticket is READY already; it does not go back to PREPARING.");
        // A status the service does not know is refused with 409 too, like a step back.
        QCOMPARE(move("COOKED").status, 409);
        QCOMPARE(move("READY").status, 200); // the same step again changes nothing
        QCOMPARE(move("SERVED").status, 200);
        // A served ticket leaves the open list, so only the Kitchen one remains.
        QCOMPARE(openTickets().size(), size_t(1));
        QCOMPARE(s.send("PUT", "/kitchen/orders/kt-none", bj::object{{"status", "READY"}}, m_cashier).status, 404);
    }

    // A table's waiting order says "inKitchen" while a ticket sent for that
    // table is not served: through each ticket served, a new round sent, and
    // for an order saved to its table with nothing sent.
    void aTableIsInKitchenWhileATicketIsNotServed()
    {
        StandinProcess &s = *m_service;
        // Hands back the status for the slot to check. QCOMPARE inside the lambda would not do: on
        // failure it returns from the function it stands in, which here would be the lambda and
        // not the test.
        const auto serve = [&](const std::string &id) {
            return s.send("PUT", "/kitchen/orders/" + id, bj::object{{"status", "SERVED"}}, m_cashier).status;
        };
        // Tickets still open from earlier slots are served first, so that only those sent below
        // can put a table in the kitchen.
        const bj::value open = s.get("/kitchen/orders", m_cashier).json();
        for (const bj::value &t : open.as_array())
            QCOMPARE(serve(std::string(t.at("id").as_string())), 200);
        // What the table's waiting order says.
        const auto inKitchen = [&](const char *tableId) -> QString {
            // Read anew each time, since the flag changes as tickets are sent and served. The
            // result is a text, not a bool, so that a missing order or a missing flag fails as
            // itself and is not taken for "not in kitchen".
            const bj::value list = s.get("/sales-orders/pending", m_cashier).json();
            for (const bj::value &w : list.as_array()) {
                // contains() comes first because at() throws on a missing key.
                if (!w.as_object().contains("tableId") || w.at("tableId") != bj::value(tableId))
                    continue;
                // The type is checked before get_bool(), which may only be called on a bool.
                const bj::value *said = w.as_object().if_contains("inKitchen");
                return !said || !said->is_bool() ? u"not said"_qs
                       : said->get_bool()        ? u"in kitchen"_qs
                                                 : u"not in kitchen"_qs;
            }
            return u"no order"_qs;
        };
        // Sends one round for table 4 and returns the ids of the tickets it made, so each can be
        // served on its own. The product id doubles as the item's name, which does not matter
        // here.
        const auto send = [&](std::initializer_list<const char *> products) {
            bj::array items;
            for (const char *p : products)
                items.push_back(bj::object{{"productId", p}, {"name", p}, {"quantity", 1}});
            const Answer sent = s.send(
                "POST", "/kitchen/orders",
                bj::object{{"serviceType", "DINE_IN"}, {"tableName", "4"}, {"items", items}}, m_cashier);
            const bj::value answer = sent.json(); // a temporary in the range would end before the loop
            std::vector<std::string> ids;
            for (const bj::value &id : answer.at("ids").as_array())
                ids.emplace_back(id.as_string());
            return ids;
        };
        // The tickets name their table only as "4", while the order carries "t-4" and "Table 4";
        // the service has to bring the two together.
        bj::object atTable4 = tableOrder(1);
        atTable4["tableId"] = "t-4";
        atTable4["pickupName"] = "Table 4";
        // Table 2 gets an order but no ticket, to show that the flag does not spill over from
        // table 4.
        bj::object atTable2 = tableOrder(1);
        atTable2["tableId"] = "t-2";
        atTable2["pickupName"] = "Table 2";

        // The bar's drink and the kitchen's loaf: two tickets.
        const std::vector<std::string> first = send({"prod-001", "prod-025"});
        // Also guards first[0] and first[1] below, as a failed QCOMPARE leaves the slot.
        QCOMPARE(first.size(), size_t(2));
        // The order is saved after its tickets were sent, and must still be marked by them.
        QCOMPARE(s.send("POST", "/sales-orders/hold", atTable4, m_cashier).status, 201);
        QCOMPARE(s.send("POST", "/sales-orders/hold", atTable2, m_cashier).status, 201);
        QCOMPARE(inKitchen("t-4"), u"in kitchen"_qs);
        QCOMPARE(inKitchen("t-2"), u"not in kitchen"_qs); // saved to its table, nothing sent
        QCOMPARE(serve(first[0]), 200);
        // One of the two tickets is served, the other still open, so the table stays in the
        // kitchen until the second is served as well.
        QCOMPARE(inKitchen("t-4"), u"in kitchen"_qs);
        QCOMPARE(serve(first[1]), 200);
        QCOMPARE(inKitchen("t-4"), u"not in kitchen"_qs);
        // Another round for the same table.
        const std::vector<std::string> second = send({"prod-001"});
        // The order was not saved again after the new round; the ticket alone turns the flag back
        // on.
        QCOMPARE(inKitchen("t-4"), u"in kitchen"_qs);
        QCOMPARE(serve(second.at(0)), 200);
        QCOMPARE(inKitchen("t-4"), u"not in kitchen"_qs);

        // Clears the tables for the slots that follow. The list is read once before the loop, so
        // fulfilling an order does not disturb it. Only the presence of the key is tested, so an
        // order whose tableId is null would be fulfilled too.
        const bj::value list = s.get("/sales-orders/pending", m_cashier).json();
        for (const bj::value &w : list.as_array())
            if (w.as_object().contains("tableId"))
                QCOMPARE(s.send("POST",
                                "/sales-orders/pending/" + std::string(w.at("id").as_string()) + "/fulfill",
                                bj::object{}, m_cashier)
                             .status,
                         200);
    }

    void shiftOpenAndClose()
    {
        StandinProcess &s = *m_service;
        // With no shift open the answer is a JSON null rather than an object, so it has to be
        // checked before any field is read.
        QVERIFY(s.get("/shifts/current", m_cashier).json().is_null());
        const Answer opened = s.send("POST", "/shifts/open", bj::object{{"openingFloat", 100.0}}, m_cashier);
        QCOMPARE(opened.status, 201);
        // A cashier has one open shift at a time; the second is refused and the first stays
        // current, as the id check below confirms.
        QCOMPARE(s.send("POST", "/shifts/open", bj::object{{"openingFloat", 5.0}}, m_cashier).status, 409);
        const std::string id(opened.json().as_object().at("id").as_string());
        QCOMPARE(std::string(s.get("/shifts/current", m_cashier).json().as_object().at("id").as_string()),
                 id);
        const Answer closed =
            s.send("POST", "/shifts/" + id + "/close", bj::object{{"countedCash", 112.5}}, m_cashier);
        QCOMPARE(closed.status, 200);
        // Nothing was sold in this shift, so the drawer should hold just its float: 112.5 counted
        // - 100.0 = 12.5 over.
        QCOMPARE(closed.json().as_object().at("variance").to_number<double>(), 12.5);
        // The shift must be closed here, or the next slot's opening would be refused with 409.
        QVERIFY(s.get("/shifts/current", m_cashier).json().is_null());
    }

    // The drawer holds the float, the cash of the shift's sales (each sale
    // once, posted and then uploaded again), the cash payments its cashier
    // took, less the cash given back; card money is not in it.
    void theDrawerCountsWhatTheShiftTook()
    {
        StandinProcess &s = *m_service;
        const Answer opened = s.send("POST", "/shifts/open", bj::object{{"openingFloat", 50.0}}, m_cashier);
        QCOMPARE(opened.status, 201);
        const std::string shift(opened.json().as_object().at("id").as_string());
        // Builds a sale paid in two ways. The shift and the client's uuid are arguments, so the
        // same sale can be sent twice or booked on another shift.
        const auto sale = [&](const std::string &shiftId, const char *uuid) {
            bj::object line = tableOrder(2).at("lines").as_array()[0].as_object();
            // Two at 10.0 make 20.0, and 15 % tax brings that to 23.0, which matches both
            // amountPaid and the splits, 15.0 + 8.0. "Cash" and "card" differ in case on purpose
            // of the check below: the cash part must be counted however it is written.
            line["unitPrice"] = 10.0;
            line["taxRate"] = 15.0;
            return bj::object{{"type", "INVOICE"},
                              {"branchId", "br-accra"},
                              {"customerId", nullptr},
                              {"splits", bj::array{bj::object{{"method", "Cash"}, {"amount", 15.0}},
                                                   bj::object{{"method", "card"}, {"amount", 8.0}}}},
                              {"lines", bj::array{line}},
                              {"amountPaid", 23.0},
                              {"shiftId", shiftId},
                              {"clientUuid", uuid}};
        };
        const Answer sold = s.send("POST", "/sales-orders", sale(shift, "uuid-shift-sale"), m_cashier);
        QCOMPARE(sold.status, 201);
        // The same uuid as the sale just posted, as when a till uploads what already went through.
        // It must be skipped, or cashSales would read 30.0 instead of 15.0.
        const Answer again = s.send(
            "POST", "/sync/push",
            bj::array{bj::object{{"entity", "sales_order"}, {"payload", sale(shift, "uuid-shift-sale")}}},
            m_cashier);
        QCOMPARE(again.json().at("results").at(0).at("status"), bj::value("duplicate-skipped"));
        // A sale by the same cashier under another shift id is accepted but must not add to this
        // drawer.
        QCOMPARE(
            s.send("POST", "/sales-orders", sale("shift-elsewhere", "uuid-other-sale"), m_cashier).status,
            201);
        // The payment names no shift, yet its 5.0 has to show up in the cashier's open one.
        QCOMPARE(s.send("POST", "/payments",
                        bj::object{{"salesOrderId", "so-demo-2"},
                                   {"amount", 5.0},
                                   {"method", "cash"},
                                   {"clientUuid", "uuid-shift-payment"}},
                        m_cashier)
                     .status,
                 201);
        // Built from the sale under a new uuid, as the old one would be taken for a duplicate.
        bj::object refund = sale(shift, "uuid-shift-refund");
        refund["type"] = "REFUND";
        refund["refundOfId"] = sold.json().at("id");
        refund["method"] = "cash";
        // One of the two items comes back: 10.0 plus 15 % is 11.5. amountPaid still says 23.0, so
        // the refund has to be worked out from the lines.
        refund["lines"].as_array()[0].as_object()["quantity"] = 1.0;
        // Without splits the whole refund falls under "method", here cash.
        refund.erase("splits");
        QCOMPARE(s.send("POST", "/sales-orders", refund, m_cashier).status, 201);

        const bj::value current = s.get("/shifts/current", m_cashier).json();
        QCOMPARE(current.at("cashSales").to_number<double>(), 15.0);
        QCOMPARE(current.at("nonCashSales").to_number<double>(), 8.0);
        QCOMPARE(current.at("cashPayments").to_number<double>(), 5.0);
        QCOMPARE(current.at("cashRefunds").to_number<double>(), 11.5);
        // 50.0 float + 15.0 cash sales + 5.0 payments - 11.5 refunded = 58.5; the 8.0 paid by card
        // is left out.
        QCOMPARE(current.at("expected").to_number<double>(), 58.5);
        const Answer closed =
            s.send("POST", "/shifts/" + shift + "/close", bj::object{{"countedCash", 60.0}}, m_cashier);
        QCOMPARE(closed.status, 200);
        // 60.0 counted - 58.5 expected = 1.5 over.
        QCOMPARE(closed.json().at("variance").to_number<double>(), 1.5);
    }
};

QTEST_MAIN(TestStandinRestaurant)
#include "tst_standin_restaurant.moc"
