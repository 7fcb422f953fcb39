// The stand-in service's restaurant and shift endpoints, as the built
// service answers them: a table's order handed over becomes its one waiting
// order, the hand-over refused once on request, the kitchen's stations, the
// fulfilment, and a shift opened and closed with its variance against what
// its drawer took.

#include "standin_process.h"

#include "core/json.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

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
    bj::array out;
    const bj::value list = pending.json(); // a temporary in the range would end before the loop
    for (const bj::value &w : list.as_array()) {
        const bj::value *t = w.as_object().if_contains("tableId");
        if (t && t->is_string() && t->get_string() == "t-5")
            out.push_back(w);
    }
    return out;
}

} // namespace

class TestStandinRestaurant : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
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
        const bj::array floors = s.get("/restaurant/floors", m_cashier).json().as_array();
        QVERIFY(floors.size() >= 2);
        QVERIFY(!floors.at(0).as_object().at("tables").as_array().empty());

        const bj::object ticket{{"serviceType", "DINE_IN"},
                                {"tableName", "5"},
                                {"items", bj::array{bj::object{{"productId", "prod-001"}, {"quantity", 2.0}},
                                                    bj::object{{"productId", "nope"}, {"quantity", 1.0}}}}};
        const Answer sent = s.send("POST", "/kitchen/orders", ticket, m_cashier);
        QCOMPARE(sent.status, 201);
        QCOMPARE(sent.json().as_object().at("count").as_int64(), 2); // the bar and the kitchen
        QCOMPARE(s.send("POST", "/kitchen/orders", bj::object{{"items", bj::array{}}}, m_cashier).status,
                 400);

        // Refused once on request, then taken; sent again it stays one order.
        QCOMPARE(s.send("PUT", "/standin/restaurant", bj::object{{"refuseHoldOnce", true}}, m_cashier).status,
                 200);
        QCOMPARE(s.send("POST", "/sales-orders/hold", tableOrder(2), m_cashier).status, 503);
        QCOMPARE(s.send("POST", "/sales-orders/hold", tableOrder(2), m_cashier).status, 201);
        QCOMPARE(s.send("POST", "/sales-orders/hold", tableOrder(3), m_cashier).status, 201);
        const bj::array waiting = atTable5(s.get("/sales-orders/pending", m_cashier));
        QCOMPARE(waiting.size(), size_t(1));
        const bj::object &order = waiting.at(0).as_object();
        QCOMPARE(order.at("total").to_number<double>(), 18.0);
        QCOMPARE(order.at("pickupName").as_string(), "Table 5");

        const std::string id(order.at("id").as_string());
        QCOMPARE(s.send("POST", "/sales-orders/pending/" + id + "/fulfill", bj::object{}, m_cashier).status,
                 200);
        QVERIFY(atTable5(s.get("/sales-orders/pending", m_cashier)).empty());
        QCOMPARE(s.send("POST", "/sales-orders/pending/" + id + "/fulfill", bj::object{}, m_cashier).status,
                 404);
    }

    void shiftOpenAndClose()
    {
        StandinProcess &s = *m_service;
        QVERIFY(s.get("/shifts/current", m_cashier).json().is_null());
        const Answer opened = s.send("POST", "/shifts/open", bj::object{{"openingFloat", 100.0}}, m_cashier);
        QCOMPARE(opened.status, 201);
        QCOMPARE(s.send("POST", "/shifts/open", bj::object{{"openingFloat", 5.0}}, m_cashier).status, 409);
        const std::string id(opened.json().as_object().at("id").as_string());
        QCOMPARE(std::string(s.get("/shifts/current", m_cashier).json().as_object().at("id").as_string()),
                 id);
        const Answer closed =
            s.send("POST", "/shifts/" + id + "/close", bj::object{{"countedCash", 112.5}}, m_cashier);
        QCOMPARE(closed.status, 200);
        QCOMPARE(closed.json().as_object().at("variance").to_number<double>(), 12.5);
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
        const auto sale = [&](const std::string &shiftId, const char *uuid) {
            bj::object line = tableOrder(2).at("lines").as_array()[0].as_object();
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
        const Answer again = s.send(
            "POST", "/sync/push",
            bj::array{bj::object{{"entity", "sales_order"}, {"payload", sale(shift, "uuid-shift-sale")}}},
            m_cashier);
        QCOMPARE(again.json().at("results").at(0).at("status"), bj::value("duplicate-skipped"));
        QCOMPARE(
            s.send("POST", "/sales-orders", sale("shift-elsewhere", "uuid-other-sale"), m_cashier).status,
            201);
        QCOMPARE(s.send("POST", "/payments",
                        bj::object{{"salesOrderId", "so-demo-2"},
                                   {"amount", 5.0},
                                   {"method", "cash"},
                                   {"clientUuid", "uuid-shift-payment"}},
                        m_cashier)
                     .status,
                 201);
        bj::object refund = sale(shift, "uuid-shift-refund");
        refund["type"] = "REFUND";
        refund["refundOfId"] = sold.json().at("id");
        refund["method"] = "cash";
        refund["lines"].as_array()[0].as_object()["quantity"] = 1.0;
        refund.erase("splits");
        QCOMPARE(s.send("POST", "/sales-orders", refund, m_cashier).status, 201);

        const bj::value current = s.get("/shifts/current", m_cashier).json();
        QCOMPARE(current.at("cashSales").to_number<double>(), 15.0);
        QCOMPARE(current.at("nonCashSales").to_number<double>(), 8.0);
        QCOMPARE(current.at("cashPayments").to_number<double>(), 5.0);
        QCOMPARE(current.at("cashRefunds").to_number<double>(), 11.5);
        QCOMPARE(current.at("expected").to_number<double>(), 58.5);
        const Answer closed =
            s.send("POST", "/shifts/" + shift + "/close", bj::object{{"countedCash", 60.0}}, m_cashier);
        QCOMPARE(closed.status, 200);
        QCOMPARE(closed.json().at("variance").to_number<double>(), 1.5);
    }
};

QTEST_MAIN(TestStandinRestaurant)
#include "tst_standin_restaurant.moc"
