// Shipments at the stand-in: made, attached to, given new orders, paid on and
// received once per client UUID however often the same request comes (a lost
// answer then a retry); status steps one at a time; a closed shipment takes
// no change; receiving moves every order's goods into stock once, each
// product then costing its share of the journey's costs by value (a foreign
// order valued at its rate), or by quantity when no goods carry a cost.
#include "standin_case.h"

#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTest>

#include <string>
#include <utility>
#include <vector>

using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// The fallback of -1 is a value none of the checks expects, so a missing field cannot pass for a
// real 0 where a test looks for 0.0.
double numberIn(const bj::object &o, std::string_view key)
{
    return tj::numberOr(o, key, -1);
}

// A missing key, a null and a value of another type all give an empty string, where as_string() on
// a non-string would throw. Tests that must tell null from text look at the value itself with
// is_null().
std::string textIn(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

} // namespace

// The slots share the service behind m_service, which comes from the base class with m_token.
// Stock and list sizes are therefore compared with figures read just before a step, and each test
// makes its own shipment and suppliers instead of relying on another slot having run.
class TestStandinShipments : public StandinCase
{
    Q_OBJECT

    std::string m_admin;
    // Counts up over the whole run and is not reset between slots, so no two requests share a
    // client UUID by accident.
    int m_uuids = 0;

    // Each call gives a new id: ship-test-1, then ship-test-2. To play a retry, a test must keep
    // one body and send it twice, because building the body again would make it a different
    // request.
    std::string uuid() { return "ship-test-" + std::to_string(++m_uuids); }

    // QTEST_ASSERT is used because QCOMPARE leaves the function with a plain return, which does
    // not compile where a value must be returned. A failure here ends the whole run, not just the
    // slot.
    std::string newSupplier(const std::string &name)
    {
        const Answer made = m_service->send("POST", "/suppliers", bj::object{{"name", name}}, m_token);
        QTEST_ASSERT(made.status == 201);
        return textIn(made.json().as_object(), "id");
    }

    // Makes a shipment to br-accra under its own UUID and hands back the answer's body. The three
    // costs default to 0, so tests that are not about journey costs get a landed cost equal to the
    // goods' cost.
    bj::object newShipment(double freight = 0, double clearing = 0, double other = 0)
    {
        const Answer a = m_service->send("POST", "/shipments",
                                         bj::object{{"destinationBranchId", "br-accra"},
                                                    {"freightCost", freight},
                                                    {"clearingCost", clearing},
                                                    {"otherCost", other},
                                                    {"clientUuid", uuid()}},
                                         m_token);
        QTEST_ASSERT(a.status == 201);
        return a.json().as_object();
    }

    // Returns the whole answer without checking it, since callers expect 201 for a new order, 200
    // for a repeat and 400 for a refused one.
    Answer addOrder(const std::string &shipmentId, const bj::object &body)
    {
        return m_service->send("POST", "/shipments/" + shipmentId + "/orders", body, m_token);
    }

    // The client UUID is drawn when the body is built, not when it is sent. Sending one body twice
    // is thus a retry, while two calls with equal lines are two orders. The array is taken by
    // value and moved in, so callers can pass a temporary or give theirs up.
    bj::object orderBody(const std::string &supplier, bj::array lines)
    {
        return bj::object{{"supplierId", supplier}, {"lines", std::move(lines)}, {"clientUuid", uuid()}};
    }

    // An order placed in USD at 12.5 and attached to the shipment; its id.
    std::string attachUsdOrder(const std::string &shipmentId, const std::string &supplier, bj::array lines)
    {
        // The currency and rate go on the order when it is placed, as the bodies built by
        // orderBody() carry neither. Lines may come without a unitCost, which one of the tests
        // relies on.
        const Answer placed = m_service->send("POST", "/purchases/order",
                                              bj::object{{"branchId", "br-accra"},
                                                         {"supplierId", supplier},
                                                         {"amountPaid", 0},
                                                         {"currency", "USD"},
                                                         {"fxRate", 12.5},
                                                         {"lines", std::move(lines)},
                                                         {"clientUuid", uuid()}},
                                              m_token);
        QTEST_ASSERT(placed.status == 201);
        const std::string orderId = textIn(placed.json().as_object(), "id");
        // Attaching is a request of its own and needs its own UUID. The order is named in the path
        // and the target shipment in the body; without a shipmentId the service would open a new
        // shipment, as other tests check.
        const Answer attached = m_service->send("POST", "/shipments/attach/" + orderId,
                                                bj::object{{"shipmentId", shipmentId}, {"clientUuid", uuid()}},
                                                m_token);
        QTEST_ASSERT(attached.status == 201);
        return orderId;
    }

    // Reads the shipment afresh and returns a copy, so an object kept from before a request still
    // shows the old figures and has to be read again.
    bj::object shipment(const std::string &id)
    {
        return m_service->get("/shipments/" + id, m_token).json().as_object();
    }

    // Used after receiving to read costPrice as the service now keeps it.
    bj::object product(const std::string &id)
    {
        return m_service->get("/products/" + id, m_token).json().as_object();
    }

    // Gives the quantity in the row without a variant, so stock of a product's variants is not
    // counted. No such row gives 0, which lets a before-and-after comparison work for a product
    // that has no stock yet.
    double held(const std::string &branch, const std::string &productId)
    {
        // The parsed list is kept in a named value because the loop walks a reference into it;
        // looping straight over the temporary answer could leave that reference dangling.
        const bj::value items = m_service->get("/stock/items?branchId=" + branch, admin()).json();
        for (const bj::value &v : items.as_array()) {
            const bj::object &o = v.as_object();
            if (textIn(o, "productId") == productId && o.at("variantId").is_null())
                return numberIn(o, "quantity");
        }
        return 0;
    }

    // Signs in on the first call and keeps the token for later ones. The stock list and the making
    // of a product use it, while the other requests here go out with m_token.
    const std::string &admin()
    {
        // An empty token means not signed in yet.
        if (m_admin.empty())
            m_admin = m_service->signIn(kDemoAdmin);
        return m_admin;
    }

private Q_SLOTS:
    // Checks both sides of a repeated create: the two answers name the same shipment, and the list
    // holds it a single time.
    void creatingIsKeptOnce()
    {
        // The reference is two blanks on purpose: it must come back as null below, not as blank
        // text.
        const bj::object body{{"reference", "  "},  {"destinationBranchId", "br-accra"},
                              {"freightCost", 100}, {"clearingCost", 20.5},
                              {"otherCost", 0},     {"clientUuid", uuid()}};
        const Answer first = m_service->send("POST", "/shipments", body, m_token);
        QCOMPARE(first.status, 201);
        // The answer was lost and the same press comes again.
        const Answer again = m_service->send("POST", "/shipments", body, m_token);
        // The status tells the two cases apart: 201 when the shipment is made, 200 when the UUID
        // is already known and the earlier result is given again.
        QCOMPARE(again.status, 200);
        const bj::object made = first.json().as_object();
        QCOMPARE(textIn(again.json().as_object(), "id"), textIn(made, "id"));
        // The comparison in the loop adds 1 for each match, so a duplicate would show as 2 and a
        // shipment that was never listed as 0.
        int withId = 0;
        const bj::value listed = m_service->get("/shipments", m_token).json();
        for (const bj::value &v : listed.as_array())
            withId += textIn(v.as_object(), "id") == textIn(made, "id");
        QCOMPARE(withId, 1);
        QVERIFY(made.at("reference").is_null());
        QCOMPARE(textIn(made, "status"), std::string("ORDERED"));
        // Freight, clearing and other costs added up: 100 + 20.5 + 0.
        QCOMPARE(numberIn(made, "extraCost"), 120.5);
        // The request carried the branch's id alone, so the name has to be filled in by the
        // service.
        QCOMPARE(textIn(made, "destinationBranchName").empty(), false);
    }

    // Qt Test runs the slot of the same name once for each row here, and the column names and
    // types must match its QFETCH lines. Each row spoils one thing and leaves the rest valid, so
    // the 400 can be put down to that one thing.
    void creatingRefusesWhatCannotBe_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<double>("freight");
        QTest::addColumn<bool>("withUuid");
        QTest::newRow("no client UUID") << "br-accra" << 0.0 << false;
        QTest::newRow("unknown branch") << "br-none" << 0.0 << true;
        QTest::newRow("negative freight") << "br-accra" << -1.0 << true;
    }
    // A refusal must also leave no trace, so the list is counted before and after the request.
    void creatingRefusesWhatCannotBe()
    {
        QFETCH(QString, branch);
        QFETCH(double, freight);
        QFETCH(bool, withUuid);
        bj::object body{{"destinationBranchId", branch.toStdString()}, {"freightCost", freight}};
        // The key is left out altogether in the row without a UUID, which differs from sending it
        // empty.
        if (withUuid)
            body["clientUuid"] = uuid();
        const size_t before = m_service->get("/shipments", m_token).json().as_array().size();
        QCOMPARE(m_service->send("POST", "/shipments", body, m_token).status, 400);
        QCOMPARE(m_service->get("/shipments", m_token).json().as_array().size(), before);
    }

    // Walks one shipment from ORDERED through IN_TRANSIT and ARRIVED to CANCELLED, trying the
    // moves that must fail on the way. The order of the lines matters, since each request starts
    // from the status the one before left behind.
    void statusMovesOneStepAtATime()
    {
        const std::string id = textIn(newShipment(), "id");
        // Sends any body to this one shipment, so that the statuses and the costs go through the
        // same request.
        const auto put = [&](const bj::object &body) {
            return m_service->send("PUT", "/shipments/" + id, body, m_token);
        };
        // ORDERED straight to ARRIVED would skip IN_TRANSIT. That is a conflict with the present
        // status, hence 409.
        QCOMPARE(put(bj::object{{"status", "ARRIVED"}}).status, 409);
        // RECEIVED is turned down as a bad value with 400, not as a conflict. The tests below
        // reach that status through the receive request, which also moves the stock.
        QCOMPARE(put(bj::object{{"status", "RECEIVED"}}).status, 400);
        QCOMPARE(put(bj::object{{"status", "IN_TRANSIT"}}).status, 200);
        // The costs alone keep the status.
        const Answer costs = put(bj::object{
            {"reference", "Feb container"}, {"freightCost", 150}, {"clearingCost", 12.5}, {"otherCost", 0}});
        QCOMPARE(costs.status, 200);
        // Read back instead of trusting the answer to the PUT, to show that the costs were stored.
        bj::object now = shipment(id);
        QCOMPARE(textIn(now, "status"), std::string("IN_TRANSIT"));
        QCOMPARE(textIn(now, "reference"), std::string("Feb container"));
        // 150 + 12.5 + 0; the new costs replace the zeros the shipment was made with.
        QCOMPARE(numberIn(now, "extraCost"), 162.5);
        QCOMPARE(put(bj::object{{"status", "ARRIVED"}}).status, 200);
        // Cancelling is still open to a shipment that has arrived.
        QCOMPARE(put(bj::object{{"status", "CANCELLED"}}).status, 200);
        // Closed: nothing changes it any more.
        QCOMPARE(put(bj::object{{"status", "ORDERED"}}).status, 409);
        // Not just status moves are refused once it is closed: a change of the reference alone
        // gets 409 too, and the next line checks that the old text stayed.
        QCOMPARE(put(bj::object{{"reference", "late"}}).status, 409);
        QCOMPARE(textIn(shipment(id), "reference"), std::string("Feb container"));
    }

    // Follows one order through a repeated add, a repeated payment, an overpayment and an attempt
    // to remove it, then removes a second order that has nothing paid on it.
    void ordersAreAddedPaidAndTakenOutOnce()
    {
        const std::string id = textIn(newShipment(), "id");
        const std::string supplier = newSupplier("Shipper Co");
        // The second line has no unitCost on purpose. It adds nothing to the order's total below
        // and must come back without that key.
        const bj::object body = orderBody(
            supplier, bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 10}, {"unitCost", 4}},
                                bj::object{{"productId", "prod-002"}, {"quantity", 2}}});
        QCOMPARE(addOrder(id, body).status, 201);
        QCOMPARE(addOrder(id, body).status, 200); // the same press again
        bj::object now = shipment(id);
        // Two sends of one body leave one order on the shipment.
        QCOMPARE(numberIn(now, "poCount"), 1.0);
        const bj::object order = now.at("purchases").as_array().at(0).as_object();
        // 10 x 4 from the first line; the line without a cost counts as nothing.
        QCOMPARE(numberIn(order, "total"), 40.0);
        QCOMPARE(textIn(order, "status"), std::string("ORDERED"));
        // A line sent without a cost keeps none.
        QVERIFY(!order.at("movements").as_array().at(1).as_object().contains("unitCost"));

        const std::string orderId = textIn(order, "id");
        // Kept as one object so that the second send repeats the same UUID. The payment names the
        // order by its id in purchaseId.
        const bj::object pay{{"supplierId", supplier},
                             {"purchaseId", orderId},
                             {"amount", 15},
                             {"method", "mobile_money"},
                             {"clientUuid", uuid()}};
        QCOMPARE(m_service->send("POST", "/purchases/pay", pay, m_token).status, 201);
        QCOMPARE(m_service->send("POST", "/purchases/pay", pay, m_token).status, 200);
        now = shipment(id);
        // 15 after two sends; a payment booked twice would show 30 here.
        QCOMPARE(numberIn(now, "paidTotal"), 15.0);
        // 40 ordered less 15 paid.
        QCOMPARE(numberIn(now, "balanceTotal"), 25.0);
        // Above what is still owed on the order: refused.
        bj::object above = pay;
        // One cent over the 25 still owed, the smallest amount that is too much.
        above["amount"] = 25.01;
        // A new UUID is needed, as the copied one would mark this as a repeat of the payment of 15
        // and the amount would not be put to the test.
        above["clientUuid"] = uuid();
        QCOMPARE(m_service->send("POST", "/purchases/pay", above, m_token).status, 400);
        QCOMPARE(numberIn(shipment(id), "balanceTotal"), 25.0);

        // Something is paid on it: it stays.
        QCOMPARE(m_service->del("/shipments/" + id + "/orders/" + orderId, m_token).status, 409);
        // A second order on the same shipment with nothing paid on it, to show that the payment is
        // what kept the first one in place.
        const Answer second = addOrder(
            id,
            orderBody(supplier,
                      bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 1}, {"unitCost", 3}}}));
        QCOMPARE(second.status, 201);
        const std::string unpaid = textIn(second.json().as_object(), "id");
        QCOMPARE(m_service->del("/shipments/" + id + "/orders/" + unpaid, m_token).status, 200);
        // Unlike the POST requests, the DELETE sent here carries no client UUID, so a repeat is
        // not recognised and simply finds the order gone.
        QCOMPARE(m_service->del("/shipments/" + id + "/orders/" + unpaid, m_token).status, 404);
        QCOMPARE(numberIn(shipment(id), "poCount"), 1.0);
    }

    // Again one bad value to a row: a product id that is not known, a quantity of 0 and a cost
    // below 0. A cost of exactly 0 is valid and has its own test further down.
    void addingAnOrderRefusesWhatCannotBe_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitCost");
        QTest::newRow("unknown product") << "prod-none" << 1.0 << 2.0;
        QTest::newRow("quantity 0") << "prod-004" << 0.0 << 2.0;
        QTest::newRow("negative cost") << "prod-004" << 1.0 << -2.0;
    }
    // The shipment and the supplier are real and new for each row, so the line is the one thing
    // that can be refused. A poCount of 0 afterwards shows that no order without lines was left
    // behind.
    void addingAnOrderRefusesWhatCannotBe()
    {
        QFETCH(QString, productId);
        QFETCH(double, quantity);
        QFETCH(double, unitCost);
        const std::string id = textIn(newShipment(), "id");
        const Answer a = addOrder(
            id, orderBody(newSupplier("Odd Co"), bj::array{bj::object{{"productId", productId.toStdString()},
                                                                      {"quantity", quantity},
                                                                      {"unitCost", unitCost}}}));
        QCOMPARE(a.status, 400);
        QCOMPARE(numberIn(shipment(id), "poCount"), 0.0);
    }

    // The 50 of costs are split in the ratio 40 to 60: 50 x 40 / 100 = 20 for the ten units of
    // prod-004 and 50 x 60 / 100 = 30 for the twenty of prod-002.
    void receivingMovesStockOnceAtLandedCost()
    {
        // Goods worth 40 + 60; 50 of journey costs shared by value.
        const bj::object made = newShipment(30, 15, 5);
        // The two products sit on separate orders from separate suppliers, so the split has to run
        // over the whole shipment and not within one order.
        const std::string id = textIn(made, "id");
        QCOMPARE(addOrder(id, orderBody(newSupplier("First Co"),
                                        bj::array{bj::object{
                                            {"productId", "prod-004"}, {"quantity", 10}, {"unitCost", 4}}}))
                     .status,
                 201);
        QCOMPARE(addOrder(id, orderBody(newSupplier("Second Co"),
                                        bj::array{bj::object{
                                            {"productId", "prod-002"}, {"quantity", 20}, {"unitCost", 3}}}))
                     .status,
                 201);
        // Read before receiving because the stock already there is not known to the test; the
        // checks below look at the difference.
        const double before4 = held("br-accra", "prod-004");
        const double before2 = held("br-accra", "prod-002");
        const bj::object body{{"clientUuid", uuid()}};
        // The shipment is still ORDERED here. The one-step rule for PUT does not hold for
        // receiving, which is accepted without passing through IN_TRANSIT and ARRIVED.
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", body, m_token).status, 201);
        // The answer was lost; the retry carries the same UUID.
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", body, m_token).status, 200);
        // One delivery's worth after two sends; goods booked again by the retry would show as 20
        // more instead of 10.
        QCOMPARE(held("br-accra", "prod-004"), before4 + 10);
        QCOMPARE(held("br-accra", "prod-002"), before2 + 20);
        // The expected cost price comes from this delivery alone: what the line cost plus its
        // share of the journey. Neither the stock held before nor the earlier cost price enters
        // the sum.
        QCOMPARE(numberIn(product("prod-004"), "costPrice"), 6.0); // 4 + 20 / 10
        QCOMPARE(numberIn(product("prod-002"), "costPrice"), 4.5); // 3 + 30 / 20
        const bj::object now = shipment(id);
        QCOMPARE(textIn(now, "status"), std::string("RECEIVED"));
        for (const bj::value &o : now.at("purchases").as_array())
            QCOMPARE(textIn(o.as_object(), "status"), std::string("RECEIVED"));
        // Another press under a new UUID finds it closed.
        QCOMPARE(
            m_service
                ->send("POST", "/shipments/" + id + "/receive", bj::object{{"clientUuid", uuid()}}, m_token)
                .status,
            409);
        // The refused request must not have moved any goods either.
        QCOMPARE(held("br-accra", "prod-004"), before4 + 10);
        // An empty shipment has nothing to receive.
        const std::string empty = textIn(newShipment(), "id");
        // Having no orders is treated as a conflict with the shipment's state, 409, and not as a
        // malformed request.
        QCOMPARE(m_service
                     ->send("POST", "/shipments/" + empty + "/receive", bj::object{{"clientUuid", uuid()}},
                            m_token)
                     .status,
                 409);
    }

    // With all goods at cost 0 there is no value to share by, since the total to divide by would
    // be 0. The rows cover the split by units instead, over two orders and with a remainder.
    void costsOfGoodsWithoutValueAreSharedByQuantity_data()
    {
        // Orders (one list of {product, quantity} each), all at unit cost 0, and
        // each product's cost price after receiving.
        using Lines = std::vector<std::pair<std::string, double>>;
        // Freight is the one journey cost these rows set; the other two stay at their default of
        // 0.
        QTest::addColumn<double>("freight");
        // The type must be the same one that QFETCH names in the test, so the Lines alias is
        // repeated there and both have to change together.
        QTest::addColumn<std::vector<Lines>>("orders");
        QTest::addColumn<Lines>("costs");
        // 30 over 1 + 5 units is 5 each: prod-004 carries 5 in all and prod-002 carries 25. An
        // equal split between the two orders would give 15 for the first product and 3 for the
        // second.
        QTest::newRow("5 a unit over two orders")
            << 30.0 << std::vector<Lines>{{{"prod-004", 1}}, {{"prod-002", 5}}}
            << Lines{{"prod-004", 5}, {"prod-002", 5}};
        // 10 / 3 does not come out in cents, yet the shares must add up to 10.00. They are the
        // steps between the running totals 3.33, 6.67 and 10.00, which is why the middle line gets
        // the extra cent.
        QTest::newRow("10 over three units, to the cent")
            << 10.0 << std::vector<Lines>{{{"prod-004", 1}, {"prod-002", 1}, {"prod-001", 1}}}
            << Lines{{"prod-004", 3.33}, {"prod-002", 3.34}, {"prod-001", 3.33}};
    }
    // Each inner list becomes one order, sent with its own supplier, and the whole shipment is
    // then received in one request.
    void costsOfGoodsWithoutValueAreSharedByQuantity()
    {
        using Lines = std::vector<std::pair<std::string, double>>;
        QFETCH(double, freight);
        QFETCH(std::vector<Lines>, orders);
        QFETCH(Lines, costs);
        const std::string id = textIn(newShipment(freight), "id");
        for (const Lines &lines : orders) {
            bj::array sent;
            for (const auto &[product, quantity] : lines)
                sent.push_back(bj::object{{"productId", product}, {"quantity", quantity}, {"unitCost", 0}});
            QCOMPARE(addOrder(id, orderBody(newSupplier("No Cost Co"), std::move(sent))).status, 201);
        }
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", bj::object{{"clientUuid", uuid()}}, m_token)
                     .status,
                 201);
        // The loop variable hides the method product(), so the call needs this-> in front of it.
        for (const auto &[product, cost] : costs)
            QCOMPARE(numberIn(this->product(product), "costPrice"), cost);
    }

    void aForeignOrderIsValuedAtItsRate()
    {
        // USD 2 x 10 at 12.5 (GHS 250) beside GHS 25 x 10 (GHS 250): 100 of
        // freight is shared half and half, in each order's own currency.
        const bj::object made = newShipment(100);
        // The first order goes in through attachUsdOrder(), as addOrder() sends no currency; the
        // second is a plain one in the business's own currency.
        const std::string id = textIn(made, "id");
        const std::string orderId = attachUsdOrder(
            id, newSupplier("Overseas Co"),
            bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 10}, {"unitCost", 2}}});
        QCOMPARE(addOrder(id, orderBody(newSupplier("Local Co"),
                                        bj::array{bj::object{
                                            {"productId", "prod-002"}, {"quantity", 10}, {"unitCost", 25}}}))
                     .status,
                 201);
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", bj::object{{"clientUuid", uuid()}}, m_token)
                     .status,
                 201);
        // Its half of the freight, GHS 50, is USD 4 at 12.5, or 0.40 a unit. Comparing 20 with 250
        // without the rate would have given this order only about 7.41 of the 100.
        QCOMPARE(numberIn(product("prod-004"), "costPrice"), 30.0); // (2 + 4 / 10) x 12.5
        QCOMPARE(numberIn(product("prod-002"), "costPrice"), 30.0); // 25 + 50 / 10
        // The order's bill is in its currency, at its rate.
        const bj::value bills = m_service->get("/purchases", m_token).json();
        // Counted so that a list without the bill fails at the end; the checks inside the loop
        // would otherwise simply not run.
        int found = 0;
        for (const bj::value &v : bills.as_array()) {
            const bj::object &bill = v.as_object();
            // A bill points back to the order it came from through orderId.
            if (textIn(bill, "orderId") != orderId)
                continue;
            ++found;
            QCOMPARE(textIn(bill, "currency"), std::string("USD"));
            QCOMPARE(numberIn(bill, "fxRate"), 12.5);
            // 10 x 2 as the supplier charges it. The freight raises the cost price but not what is
            // owed to the supplier.
            QCOMPARE(numberIn(bill, "total"), 20.0);
        }
        QCOMPARE(found, 1);
    }

    // Covers the conversion both ways: GHS 25 / 12.5 = USD 2.00 on the order, and 2.00 x 12.5 =
    // GHS 25 when the goods come in. Taking the 25 as dollars would end at 312.50.
    void aForeignLineWithoutACostTakesTheCostPriceAtItsRate()
    {
        // The product costs GHS 25; on an order in USD at 12.5 a line without
        // a cost of its own is USD 2.00, and GHS 25 again in stock.
        const std::string supplier = newSupplier("Rated Co");
        // A product of its own with a known cost price, because receiving in the other tests
        // changes the cost of the demo products. It is made with the admin's token.
        const Answer item = m_service->send("POST", "/products",
                                            bj::object{{"sku", "RATED-1"},
                                                       {"name", "Rated item"},
                                                       {"basePrice", 40},
                                                       {"costPrice", 25},
                                                       {"itemType", "STOCK"}},
                                            admin());
        QCOMPARE(item.status, 201);
        const std::string productId = textIn(item.json().as_object(), "id");
        // No journey costs here, so nothing but the conversion can change the cost price.
        const std::string id = textIn(newShipment(), "id");
        const std::string orderId =
            attachUsdOrder(id, supplier, bj::array{bj::object{{"productId", productId}, {"quantity", 4}}});
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", bj::object{{"clientUuid", uuid()}}, m_token)
                     .status,
                 201);
        QCOMPARE(numberIn(product(productId), "costPrice"), 25.0);
        int found = 0;
        const bj::value bills = m_service->get("/purchases", m_token).json();
        for (const bj::value &v : bills.as_array()) {
            const bj::object &bill = v.as_object();
            if (textIn(bill, "orderId") != orderId)
                continue;
            ++found;
            QCOMPARE(textIn(bill, "currency"), std::string("USD"));
            QCOMPARE(numberIn(bill, "total"), 8.0); // 4 x USD 2.00
        }
        QCOMPARE(found, 1);
    }

    // Follows an order from placing to its bill: deposit, tracking, freight, receiving, then a
    // payment on the bill. The figures of the shipment are checked before receiving, after it and
    // after the last payment.
    void aPlacedOrderTrackedAndReceivedBecomesItsBill()
    {
        // An order from the order sheet, with a deposit on it, then tracked into a new shipment.
        const std::string supplier = newSupplier("Sheet Co");
        // Nothing is paid with the order itself; the deposit comes as a separate payment, which
        // names the order by its id.
        const Answer placed = m_service->send(
            "POST", "/purchases/order",
            bj::object{
                {"branchId", "br-accra"},
                {"supplierId", supplier},
                {"amountPaid", 0},
                {"lines", bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 5}, {"unitCost", 8}}}},
                {"clientUuid", uuid()}},
            m_token);
        QCOMPARE(placed.status, 201);
        const std::string orderId = textIn(placed.json().as_object(), "id");
        QCOMPARE(m_service
                     ->send("POST", "/purchases/pay",
                            bj::object{{"supplierId", supplier},
                                       {"purchaseId", orderId},
                                       {"amount", 10},
                                       {"method", "cash"},
                                       {"clientUuid", uuid()}},
                            m_token)
                     .status,
                 201);
        // Without a shipmentId a new shipment is opened for the order, and the answer is that
        // shipment, not the order.
        const Answer tracked = m_service->send("POST", "/shipments/attach/" + orderId,
                                               bj::object{{"clientUuid", uuid()}}, m_token);
        QCOMPARE(tracked.status, 201);
        const std::string id = textIn(tracked.json().as_object(), "id");
        // A PUT may carry a single cost; neither the status nor the reference has to be sent with
        // it.
        QCOMPARE(m_service->send("PUT", "/shipments/" + id, bj::object{{"freightCost", 20}}, m_token).status,
                 200);
        const bj::object before = shipment(id);
        // 5 x 8 for the goods; the landed total two lines down adds the freight of 20 to make 60,
        // and the deposit changes neither.
        QCOMPARE(numberIn(before, "orderedTotal"), 40.0);
        QCOMPARE(numberIn(before, "paidTotal"), 10.0);
        QCOMPARE(numberIn(before, "landedTotal"), 60.0);
        const bj::object card = before.at("purchases").as_array().at(0).as_object();
        QCOMPARE(textIn(card, "status"), std::string("ORDERED"));
        QCOMPARE(card.at("movements").as_array().size(), size_t(1));

        const double held4 = held("br-accra", "prod-004");
        const bj::object body{{"clientUuid", uuid()}};
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", body, m_token).status, 201);
        QCOMPARE(m_service->send("POST", "/shipments/" + id + "/receive", body, m_token).status, 200);
        // 5 more after two sends of the same receive request.
        QCOMPARE(held("br-accra", "prod-004"), held4 + 5);
        QCOMPARE(numberIn(product("prod-004"), "costPrice"), 12.0); // 8 + 20 / 5
        // No longer awaited; its bill owes what the deposit did not cover.
        const bj::value open = m_service->get("/purchases/orders", m_token).json();
        for (const bj::value &v : open.as_array())
            QVERIFY(textIn(v.as_object(), "id") != orderId);
        // The supplier was made in this test, so the filter leaves little besides the bill looked
        // for; the orderId check still picks out the right one.
        int bills = 0;
        const bj::value received = m_service->get("/purchases?supplierId=" + supplier, m_token).json();
        for (const bj::value &v : received.as_array()) {
            const bj::object &bill = v.as_object();
            if (textIn(bill, "orderId") != orderId)
                continue;
            ++bills;
            // The bill is for the goods alone, 40, without the freight. The deposit paid on the
            // order carries over, which leaves 40 - 10 = 30.
            QCOMPARE(numberIn(bill, "total"), 40.0);
            QCOMPARE(numberIn(bill, "balance"), 30.0);
        }
        QCOMPARE(bills, 1);
        QCOMPARE(textIn(shipment(id).at("purchases").as_array().at(0).as_object(), "status"),
                 std::string("RECEIVED"));
        // Paid and owing are the deposit and the bill, not the delivered order.
        QCOMPARE(numberIn(shipment(id), "paidTotal"), 10.0);
        QCOMPARE(numberIn(shipment(id), "balanceTotal"), 30.0);
        // After receiving, a payment has to name the bill's own id. It is found through orderId,
        // which still holds the id of the order.
        std::string billId;
        for (const bj::value &v : received.as_array())
            if (textIn(v.as_object(), "orderId") == orderId)
                billId = textIn(v.as_object(), "id");
        QCOMPARE(m_service
                     ->send("POST", "/purchases/pay",
                            bj::object{{"supplierId", supplier},
                                       {"purchaseId", billId},
                                       {"amount", 12.5},
                                       {"method", "cash"},
                                       {"clientUuid", uuid()}},
                            m_token)
                     .status,
                 201);
        // The deposit of 10 on the order plus 12.5 on the bill; what is left of the 40 is 17.5.
        QCOMPARE(numberIn(shipment(id), "paidTotal"), 22.5);
        QCOMPARE(numberIn(shipment(id), "balanceTotal"), 17.5);
    }

    // Moves one order to a new shipment, back to the first one, and then towards a cancelled one.
    // The sequence matters: the order must have left the second shipment before that one is
    // cancelled.
    void attachingMovesAnOpenOrderOnce()
    {
        const std::string from = textIn(newShipment(), "id");
        const Answer added = addOrder(
            from,
            orderBody(newSupplier("Track Co"),
                      bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 1}, {"unitCost", 2}}}));
        const std::string orderId = textIn(added.json().as_object(), "id");
        // Counted after the first shipment is made, so that the one opened by attaching is the
        // only difference expected.
        const size_t before = m_service->get("/shipments", m_token).json().as_array().size();
        // The reference belongs to the shipment about to be opened, as no shipmentId is given.
        const bj::object body{{"reference", "MSCU 123"}, {"clientUuid", uuid()}};
        const Answer first = m_service->send("POST", "/shipments/attach/" + orderId, body, m_token);
        QCOMPARE(first.status, 201);
        const Answer again = m_service->send("POST", "/shipments/attach/" + orderId, body, m_token);
        QCOMPARE(again.status, 200);
        const std::string to = textIn(first.json().as_object(), "id");
        QCOMPARE(textIn(again.json().as_object(), "id"), to);
        // The repeat must not open a second shipment for the same order.
        QCOMPARE(m_service->get("/shipments", m_token).json().as_array().size(), before + 1);
        QCOMPARE(textIn(shipment(to), "reference"), std::string("MSCU 123"));
        // The order is moved, not copied: the new shipment gains it and the old one drops to 0.
        QCOMPARE(numberIn(shipment(to), "poCount"), 1.0);
        QCOMPARE(numberIn(shipment(from), "poCount"), 0.0);

        // Into an existing shipment by its id; a closed one refuses.
        const Answer back =
            m_service->send("POST", "/shipments/attach/" + orderId,
                            bj::object{{"shipmentId", from}, {"clientUuid", uuid()}}, m_token);
        QCOMPARE(back.status, 201);
        QCOMPARE(numberIn(shipment(from), "poCount"), 1.0);
        QCOMPARE(
            m_service->send("PUT", "/shipments/" + to, bj::object{{"status", "CANCELLED"}}, m_token).status,
            200);
        // The order itself is open and could move, so the 409 comes from the closed target.
        QCOMPARE(m_service
                     ->send("POST", "/shipments/attach/" + orderId,
                            bj::object{{"shipmentId", to}, {"clientUuid", uuid()}}, m_token)
                     .status,
                 409);
        // An order that does not exist gives 404 even though the request is otherwise well formed.
        QCOMPARE(
            m_service->send("POST", "/shipments/attach/ord-none", bj::object{{"clientUuid", uuid()}}, m_token)
                .status,
            404);
    }
};

// Runs the slots under QCoreApplication, so no display is needed. The .moc include below must
// stay, because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStandinShipments)
#include "tst_standin_shipments.moc"
