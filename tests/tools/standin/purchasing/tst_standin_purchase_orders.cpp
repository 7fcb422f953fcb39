// Purchase orders at the stand-in: an order, a deposit and a delivery against
// an order each applied once however often the same client UUID comes (a
// lost answer then a retry); deposits within the balance, counted in the
// order's own currency (a foreign order keeps its currency and rate); a short delivery
// leaves the rest on order and takes the deposit into its bill; an order is
// edited only while nothing arrived, cancelled once; what was bought from
// whom last; what is low, counting what is already on order.
#include "standin_case.h"

#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// Serves orders and deliveries alike, and sends a cost every time; a line without a cost has to be
// written out by hand, as the edit test does.
bj::object line(const std::string &product, double quantity, double cost)
{
    return bj::object{{"productId", product}, {"quantity", quantity}, {"unitCost", cost}};
}

// A missing key, a null and a value that is not text all give an empty string. Comparing two such
// results proves nothing when both fields are absent, so check one against a known text as well.
std::string textIn(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

} // namespace

// Follows an order through the service's own paths: placed, paid towards, received in parts,
// edited or cancelled, and read back through openOrder() after each step. Tests make their own
// suppliers, so orders from the demo data or from another test do not enter the figures. m_service
// and m_token come from StandinCase; the token made here is used only to create products.
class TestStandinPurchaseOrders : public StandinCase
{
    Q_OBJECT

    int m_uuids = 0;
    // Filled by the first call to admin(), then reused.
    std::string m_admin;

    // The counter only goes up, so no two calls give the same key. That matters because a key seen
    // before is answered as a retry, with 200 and nothing applied. A test of retries keeps the
    // result in a variable and sends it twice.
    std::string uuid() { return "0000-order-" + std::to_string(++m_uuids); }

    const std::string &admin()
    {
        if (m_admin.empty())
            m_admin = m_service->signIn(kDemoAdmin);
        return m_admin;
    }

    // The name need not be unique: the data-driven tests create the same one for each row. A
    // refusal stops the run, as nothing after it would mean anything.
    std::string newSupplier(const std::string &name)
    {
        const Answer made = m_service->send("POST", "/suppliers", bj::object{{"name", name}}, m_token);
        QTEST_ASSERT(made.status == 201);
        return textIn(made.json().as_object(), "id");
    }

    // No stock is sent with the product. Its cost price of 6 is what a suggestion later offers as
    // the unit cost.
    std::string newProduct(const std::string &sku, double minLevel, double reorderQty)
    {
        const Answer made = m_service->send("POST", "/products",
                                            bj::object{{"sku", sku},
                                                       {"name", "Item " + sku},
                                                       {"basePrice", 10},
                                                       {"costPrice", 6},
                                                       {"itemType", "STOCK"},
                                                       {"minLevel", minLevel},
                                                       {"reorderQty", reorderQty}},
                                            admin());
        QTEST_ASSERT(made.status == 201);
        return textIn(made.json().as_object(), "id");
    }

    // Each order carries 30 of shipping, which is kept apart from the goods: the expected balances
    // below count the lines only. The id parameter becomes the client UUID.
    bj::object orderBody(const std::string &supplier, bj::array lines, const std::string &id)
    {
        return bj::object{{"branchId", "br-accra"}, {"supplierId", supplier}, {"amountPaid", 0},
                          {"shippingCost", 30},     {"lines", std::move(lines)}, {"clientUuid", id}};
    }

    // Places an order under a new key and returns it as answered. For tests where the order is
    // only the starting point; those that check the placing itself send the body directly.
    bj::object place(const std::string &supplier, bj::array lines)
    {
        const Answer a = m_service->send("POST", "/purchases/order", orderBody(supplier, std::move(lines), uuid()), m_token);
        QTEST_ASSERT(a.status == 201);
        return a.json().as_object();
    }

    // The open order of that id, or an empty object when it is not open.
    bj::object openOrder(const std::string &id)
    {
        // Kept in a variable because as_array() refers into the value, which as a temporary would
        // be gone before the loop body ran.
        const bj::value orders = m_service->get("/purchases/orders", m_token).json();
        for (const bj::value &v : orders.as_array())
            if (textIn(v.as_object(), "id") == id)
                return v.as_object();
        // Callers read figures from the result with a fallback of -1, so an order that is no
        // longer open cannot pass for one with a balance of 0.
        return {};
    }

    // Adds up all rows of the product at the branch; with no row the stock is 0. Demo products
    // already have a quantity, so tests compare with an earlier reading.
    double stockOf(const std::string &product)
    {
        double q = 0;
        const bj::value items = m_service->get("/stock/items?branchId=br-accra", m_token).json();
        for (const bj::value &v : items.as_array())
            if (textIn(v.as_object(), "productId") == product)
                q += tj::numberOr(v.as_object(), "quantity", 0);
        return q;
    }

private Q_SLOTS:
    void anOrderIsPlacedOnce()
    {
        const std::string supplier = newSupplier("Order Once Ltd");
        const std::string once = uuid();
        // 10 x 3 + 2 x 5 = 40 of goods.
        const bj::object body = orderBody(supplier, bj::array{line("prod-004", 10, 3), line("prod-002", 2, 5)}, once);
        const Answer first = m_service->send("POST", "/purchases/order", body, m_token);
        QCOMPARE(first.status, 201);
        // The answer was lost and the sheet sends the same order again.
        const Answer again = m_service->send("POST", "/purchases/order", body, m_token);
        // 200 instead of 201 tells that nothing new was made, and the id is that of the first
        // order.
        QCOMPARE(again.status, 200);
        const bj::object placed = first.json().as_object();
        QCOMPARE(textIn(again.json().as_object(), "id"), textIn(placed, "id"));
        QVERIFY(textIn(placed, "purchaseNo").starts_with("PO-"));
        // The supplier was created in this test, so a second order under its name could only come
        // from the retry. Each comparison adds 0 or 1.
        int mine = 0;
        const bj::value orders = m_service->get("/purchases/orders", m_token).json();
        for (const bj::value &v : orders.as_array())
            mine += textIn(v.as_object(), "supplierId") == supplier;
        QCOMPARE(mine, 1);
        const bj::object open = openOrder(textIn(placed, "id"));
        // The 30 of shipping is reported on its own and is not part of the 40.
        QCOMPARE(tj::numberOr(open, "balance", -1), 40.0);
        QCOMPARE(tj::numberOr(open, "outstandingValue", -1), 40.0);
        QCOMPARE(tj::numberOr(open, "shippingCost", -1), 30.0);
        QCOMPARE(open.at("partlyDelivered").as_bool(), false);
        // Orders stay out of the receipts and owe nothing as bills.
        QCOMPARE(m_service->get("/purchases?supplierId=" + supplier + "&unpaid=1", m_token).json().as_array().size(),
                 size_t(0));
    }

    // Each row names the one thing that is wrong; the test turns the name into a change of an
    // otherwise valid order.
    void ordersThatCannotBeTrueAreRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("no lines") << "lines";
        QTest::newRow("quantity 0") << "quantity";
        QTest::newRow("unknown supplier") << "supplier";
        QTest::newRow("rate 0") << "rate";
        QTest::newRow("foreign without a rate") << "no rate";
    }
    void ordersThatCannotBeTrueAreRefused()
    {
        QFETCH(QString, change);
        const std::string supplier = newSupplier("Refused Ltd");
        // A valid order to start from, so that the single change below is the reason for the
        // refusal.
        bj::object body = orderBody(supplier, bj::array{line("prod-004", 1, 3)}, uuid());
        if (change == u"lines")
            body["lines"] = bj::array();
        if (change == u"quantity")
            body["lines"] = bj::array{line("prod-004", 0, 3)};
        if (change == u"supplier")
            body["supplierId"] = "sup-none";
        // A currency with a rate that would make the goods worth nothing.
        if (change == u"rate") {
            body["currency"] = "USD";
            body["fxRate"] = 0;
        }
        // The currency is named and fxRate is left out altogether, which is a different case from
        // sending 0.
        if (change == u"no rate")
            body["currency"] = "USD";
        QCOMPARE(m_service->send("POST", "/purchases/order", body, m_token).status, 400);
    }

    // Walks the balance down from 200 to 0, with a refused deposit at each edge; the last line
    // shows that the refused ones added nothing.
    void depositsStayWithinTheBalanceOnce()
    {
        const std::string supplier = newSupplier("Deposit Co");
        const bj::object order = place(supplier, bj::array{line("prod-004", 10, 20)}); // 200 owed
        const std::string id = textIn(order, "id");
        // The key is a parameter so that the same deposit can be sent twice.
        const auto deposit = [&](double amount, const char *method, const std::string &key) {
            return m_service->send("POST", "/purchases/pay",
                                   bj::object{{"supplierId", supplier},
                                              {"purchaseId", id},
                                              {"amount", amount},
                                              {"method", method},
                                              {"clientUuid", key}},
                                   m_token);
        };
        const std::string once = uuid();
        QCOMPARE(deposit(50, "Mobile Money", once).status, 201);
        // Same key, same deposit: paid stays at 50 and the balance at 150, where a second posting
        // would make them 100 and 100.
        QCOMPARE(deposit(50, "Mobile Money", once).status, 200);
        QCOMPARE(tj::numberOr(openOrder(id), "paid", -1), 50.0);
        QCOMPARE(tj::numberOr(openOrder(id), "balance", -1), 150.0);
        // One hundredth above the balance of 150.
        QCOMPARE(deposit(150.01, "Cash", uuid()).status, 400);
        // The amount would fit, so it is the method that is refused.
        QCOMPARE(deposit(20, "Cheque please", uuid()).status, 400);
        // Exactly the balance is allowed.
        QCOMPARE(deposit(150, "Bank", uuid()).status, 201);
        // With nothing left to pay the answer is 409 and no longer 400: the order's state rules
        // the deposit out, whatever its amount.
        QCOMPARE(deposit(1, "Cash", uuid()).status, 409);
        QCOMPARE(tj::numberOr(openOrder(id), "paid", -1), 200.0);
    }

    void aForeignOrdersDepositsCountInItsCurrency_data()
    {
        // The order: 10 x USD 20, placed at 12.5 - USD 200 owed.
        QTest::addColumn<QString>("currency"); // "" sends none: the business currency
        QTest::addColumn<double>("rate");
        // In the currency of the row, so the business currency rows hold larger figures for the
        // same deposit.
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("paid"); // on the order afterwards, in USD
        QTest::newRow("in the order's currency") << "USD" << 12.5 << 60.0 << 201 << 60.0;
        QTest::newRow("its whole balance") << "USD" << 12.5 << 200.0 << 201 << 200.0;
        // A refused row expects 0 paid: nothing may be left on the order.
        QTest::newRow("above its balance") << "USD" << 12.5 << 200.01 << 400 << 0.0;
        QTest::newRow("the code in lower case") << "usd" << 12.5 << 10.0 << 201 << 10.0;
        QTest::newRow("another foreign currency") << "EUR" << 14.0 << 10.0 << 400 << 0.0;
        QTest::newRow("in the order's currency, rate 0") << "USD" << 0.0 << 10.0 << 400 << 0.0;
        // The deposit has to carry the rate the order was placed at; 13 against 12.5 is refused
        // even though the amount fits.
        QTest::newRow("in the order's currency, at another rate") << "USD" << 13.0 << 10.0 << 400 << 0.0;
        // 125 at the order's rate of 12.5 counts as 10 on the order. The rate column is not sent
        // when no currency is.
        QTest::newRow("the business currency, at the order's rate") << "" << 0.0 << 125.0 << 201 << 10.0;
        QTest::newRow("the business currency named") << "GHS" << 1.0 << 125.0 << 201 << 10.0;
        // 2500.5 / 12.5 = 200.04, just above the 200 owed, so the limit is applied after the
        // conversion.
        QTest::newRow("the business currency, above the balance") << "" << 0.0 << 2500.5 << 400 << 0.0;
    }
    // Each row gets its own order, because a deposit would lower the balance the next row starts
    // from.
    void aForeignOrdersDepositsCountInItsCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(double, amount);
        QFETCH(int, status);
        QFETCH(double, paid);
        const std::string supplier = newSupplier("Overseas Co");
        bj::object body = orderBody(supplier, bj::array{line("prod-004", 10, 20)}, uuid());
        body["currency"] = "USD";
        body["fxRate"] = 12.5;
        const Answer placed = m_service->send("POST", "/purchases/order", body, m_token);
        QCOMPARE(placed.status, 201);
        const std::string id = textIn(placed.json().as_object(), "id");
        // The order has to keep its currency and rate first; the expected figures below are all
        // worked out from them.
        const bj::object open = openOrder(id);
        QCOMPARE(textIn(open, "currency"), std::string("USD"));
        QCOMPARE(tj::numberOr(open, "fxRate", -1), 12.5);
        QCOMPARE(tj::numberOr(open, "balance", -1), 200.0);

        bj::object deposit{{"supplierId", supplier},
                           {"purchaseId", id},
                           {"amount", amount},
                           {"method", "Bank"},
                           {"clientUuid", uuid()}};
        // Currency and rate are sent together or not at all.
        if (!currency.isEmpty()) {
            deposit["currency"] = currency.toStdString();
            deposit["fxRate"] = rate;
        }
        const Answer answer = m_service->send("POST", "/purchases/pay", deposit, m_token);
        QCOMPARE(answer.status, status);
        // Checked for refused rows too, where it must still be 0.
        QCOMPARE(tj::numberOr(openOrder(id), "paid", -1), paid);
        // A deposit in the order's currency is recorded as the order is priced.
        if (status == 201 && !currency.isEmpty() && currency != u"GHS") {
            const bj::object recorded = answer.json().as_object();
            // This also covers the row sent in lower case: the code is stored in capitals.
            QCOMPARE(textIn(recorded, "currency"), std::string("USD"));
            QCOMPARE(tj::numberOr(recorded, "fxRate", -1), 12.5);
        }
    }

    // An order in the business currency has nothing to convert, so whatever rate comes with it is
    // dropped. The rows differ in how the currency is written.
    void anOrderInTheBusinessCurrencyIsHeldAtOne_data()
    {
        QTest::addColumn<QString>("currency"); // "" sends none
        QTest::addColumn<double>("rate");
        QTest::newRow("named, with a rate") << "GHS" << 12.5;
        QTest::newRow("named in lower case, with a rate") << " ghs " << 12.5;
        QTest::newRow("not named, with a rate") << "" << 12.5;
    }
    void anOrderInTheBusinessCurrencyIsHeldAtOne()
    {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        const std::string supplier = newSupplier("Home Co");
        // The counter has moved on by the next row, since each row draws keys for its order and
        // its delivery, so the SKU differs. A product of its own also keeps the earlier row's
        // delivery out of the cost price checked at the end.
        const std::string product = newProduct("HOME-" + std::to_string(m_uuids), 0, 0);
        bj::object body = orderBody(supplier, bj::array{line(product, 2, 5)}, uuid());
        if (!currency.isEmpty())
            body["currency"] = currency.toStdString();
        // Sent in each row, also when no currency is.
        body["fxRate"] = rate;
        const Answer placed = m_service->send("POST", "/purchases/order", body, m_token);
        QCOMPARE(placed.status, 201);
        const std::string id = textIn(placed.json().as_object(), "id");
        const bj::object open = openOrder(id);
        // The business currency is stored as null and not by its code, so a named and an unnamed
        // order read the same.
        QVERIFY(open.at("currency").is_null());
        QCOMPARE(tj::numberOr(open, "fxRate", -1), 1.0);
        // Its goods come in at their cost, not at the cost times a rate.
        const Answer delivered = m_service->send(
            "POST", "/purchases/" + id + "/receive-order",
            bj::object{{"lines", bj::array{line(product, 2, 5)}}, {"clientUuid", uuid()}}, m_token);
        QCOMPARE(delivered.status, 201);
        const bj::object bill = delivered.json().as_object();
        // 2 x 5, with the shipping kept apart. Had the rate of 12.5 been applied it would be 125.
        QCOMPARE(tj::numberOr(bill, "total", -1), 10.0);
        QVERIFY(textIn(bill, "currency").empty());
        QCOMPARE(tj::numberOr(bill, "fxRate", -1), 1.0);
        // The product was created at a cost of 6. None was in stock when the goods came in, so
        // that 6 has no share in the new cost.
        const bj::object now = m_service->get("/products/" + product, m_token).json().as_object();
        QCOMPARE(tj::numberOr(now, "costPrice", -1), 20.0); // 5 + the order's carriage of 30 over 2
    }

    void aShortDeliveryLeavesTheRestOnOrderOnce()
    {
        const std::string supplier = newSupplier("Delivery Co");
        // 10 x 4 + 3 x 10 = 70 of goods, on which 30 is then paid in advance.
        const bj::object order = place(supplier, bj::array{line("prod-004", 10, 4), line("prod-002", 3, 10)});
        const std::string id = textIn(order, "id");
        QCOMPARE(m_service->send("POST", "/purchases/pay",
                                 bj::object{{"supplierId", supplier}, {"purchaseId", id}, {"amount", 30},
                                            {"method", "Cash"}, {"clientUuid", uuid()}},
                                 m_token).status,
                 201);
        const double before = stockOf("prod-004");
        const std::string path = "/purchases/" + id + "/receive-order";
        // Kept whole, key included, so that the retry is the same request.
        const bj::object body{{"lines", bj::array{line("prod-004", 4, 4)}}, {"clientUuid", uuid()}};
        const Answer first = m_service->send("POST", path, body, m_token);
        QCOMPARE(first.status, 201);
        QCOMPARE(m_service->send("POST", path, body, m_token).status, 200);
        // Up by 4 and not by 8: the retry brought nothing in.
        QCOMPARE(stockOf("prod-004"), before + 4);

        // The first bill is for 4 x 4 = 16. The deposit of 30 covers it in full, which leaves 14
        // for the next, and the order's shipping goes on this bill whole.
        const bj::object bill = first.json().as_object();
        QCOMPARE(textIn(bill, "status"), std::string("RECEIVED"));
        QCOMPARE(tj::numberOr(bill, "total", -1), 16.0);
        QCOMPARE(tj::numberOr(bill, "amountPaid", -1), 16.0); // from the deposit
        QCOMPARE(tj::numberOr(bill, "shippingCost", -1), 30.0);
        const bj::object open = openOrder(id);
        QCOMPARE(open.at("partlyDelivered").as_bool(), true);
        QCOMPARE(open.at("deliveries").as_array().size(), size_t(1));
        // 10 ordered less 4 delivered.
        QCOMPARE(tj::numberOr(open.at("lines").as_array()[0].as_object(), "outstanding", -1), 6.0);
        // 6 x 4 + 3 x 10 = 54 is still to come.
        QCOMPARE(tj::numberOr(open, "outstandingValue", -1), 54.0);

        // A product that is not on the order cannot be received against it.
        const Answer stranger = m_service->send(
            "POST", path, bj::object{{"lines", bj::array{line("prod-001", 1, 1)}}, {"clientUuid", uuid()}}, m_token);
        QCOMPARE(stranger.status, 400);
        // Once something arrived, the order can no longer be changed.
        QCOMPARE(m_service->send("PUT", "/purchases/" + id + "/order",
                                 bj::object{{"supplierId", supplier}, {"amountPaid", 0},
                                            {"lines", bj::array{line("prod-004", 1, 4)}}},
                                 m_token).status,
                 409);

        // Everything still outstanding, under a new key, because this is another delivery and not
        // a retry.
        const Answer rest = m_service->send(
            "POST", path,
            bj::object{{"lines", bj::array{line("prod-004", 6, 4), line("prod-002", 3, 10)}}, {"clientUuid", uuid()}},
            m_token);
        QCOMPARE(rest.status, 201);
        // The goods come to 54 and the deposit has only 30 - 16 = 14 left, so the rest of this
        // bill stays unpaid.
        QCOMPARE(tj::numberOr(rest.json().as_object(), "amountPaid", -1), 14.0); // what was left of 30
        // The first bill already carried the shipping; it must not be charged twice.
        QCOMPARE(tj::numberOr(rest.json().as_object(), "shippingCost", -1), 0.0);
        // With nothing outstanding the order leaves the open list, and a further delivery is
        // answered with 409.
        QVERIFY(openOrder(id).empty());
        QCOMPARE(m_service->send("POST", path, bj::object{{"lines", bj::array{line("prod-004", 1, 4)}}, {"clientUuid", uuid()}},
                                 m_token).status,
                 409);
    }

    // Goods delivered are billed on their own receipt: the order's balance,
    // and so the largest deposit, is what the goods still to come are worth.
    void aDepositCannotPayForDeliveredGoodsTwice()
    {
        const std::string supplier = newSupplier("Billed Co");
        // 10 x 4 = 40 ordered. No deposit is paid before the delivery, so the balance below
        // depends on the goods alone.
        const std::string id = textIn(place(supplier, bj::array{line("prod-004", 10, 4)}), "id");
        QCOMPARE(m_service->send("POST", "/purchases/" + id + "/receive-order",
                                 bj::object{{"lines", bj::array{line("prod-004", 4, 4)}}, {"clientUuid", uuid()}},
                                 m_token).status,
                 201);
        // 40 less the 16 now billed on the receipt.
        QCOMPARE(tj::numberOr(openOrder(id), "balance", -1), 24.0);
        // Draws a new key on each call, so the second payment is not taken for a retry of the
        // first.
        const auto pay = [&](double amount) {
            return m_service->send("POST", "/purchases/pay",
                                   bj::object{{"supplierId", supplier}, {"purchaseId", id}, {"amount", amount},
                                              {"method", "Cash"}, {"clientUuid", uuid()}},
                                   m_token).status;
        };
        QCOMPARE(pay(24.01), 400);
        QCOMPARE(pay(24), 201);
        // The order is still open, since the goods have yet to come; a closed one would give the
        // fallback of -1.
        QCOMPARE(tj::numberOr(openOrder(id), "balance", -1), 0.0);
    }

    void anOpenOrderIsEditedThenCancelledOnce()
    {
        const std::string supplier = newSupplier("Edit Co");
        const std::string other = newSupplier("Edit Other Co");
        const bj::object order = place(supplier, bj::array{line("prod-004", 10, 4)});
        const std::string id = textIn(order, "id");
        // The edit replaces the supplier and the lines as a whole. The second line leaves out
        // unitCost on purpose, to see how a cost not yet known is kept.
        const Answer edited = m_service->send(
            "PUT", "/purchases/" + id + "/order",
            bj::object{{"supplierId", other}, {"reference", " WB-9 "}, {"amountPaid", 0},
                       {"lines", bj::array{line("prod-004", 2, 5), bj::object{{"productId", "prod-002"}, {"quantity", 1}}}}},
            m_token);
        QCOMPARE(edited.status, 200);
        const bj::object open = openOrder(id);
        // The order keeps its number through the edit, while the reference is stored without its
        // outer spaces.
        QCOMPARE(textIn(open, "purchaseNo"), textIn(order, "purchaseNo"));
        QCOMPARE(textIn(open, "reference"), std::string("WB-9"));
        QCOMPARE(textIn(open.at("supplier").as_object(), "name"), std::string("Edit Other Co"));
        QCOMPARE(tj::numberOr(open, "shippingCost", -1), 0.0); // none sent
        // 2 x 5; the line without a cost adds nothing.
        QCOMPARE(tj::numberOr(open, "balance", -1), 10.0);
        // An unknown cost stays null and does not turn into 0, which would read as goods for free.
        QVERIFY(open.at("lines").as_array()[1].as_object().at("unitCost").is_null());

        QCOMPARE(m_service->send("POST", "/purchases/" + id + "/cancel-order", bj::object(), m_token).status, 200);
        QVERIFY(openOrder(id).empty());
        // No client UUID is sent with a cancellation, so a repeat is not recognised as a retry: it
        // meets an order that is already cancelled.
        QCOMPARE(m_service->send("POST", "/purchases/" + id + "/cancel-order", bj::object(), m_token).status, 409);
        // An unknown order gives 404, apart from the 409 of a known one in the wrong state.
        QCOMPARE(m_service->send("POST", "/purchases/pr-none/cancel-order", bj::object(), m_token).status, 404);
    }

    void lowStockIsSuggestedUntilItIsOnOrder()
    {
        const std::string supplier = newSupplier("Low Co");
        // A minimum of 4 and nothing in stock makes it low; 12 is the quantity to reorder.
        const std::string low = newProduct("LOW-1", 4, 12);
        const std::string none = newProduct("LOW-2", 0, 12); // no minimum: never suggested
        // Keeps only the two products made here, keyed by id, because the demo shop may have low
        // stock of its own.
        const auto suggested = [&]() {
            bj::object out;
            const bj::value all = m_service->get("/purchases/suggestions?branchId=br-accra", m_token).json();
            for (const bj::value &v : all.as_array())
                if (textIn(v.as_object(), "productId") == low || textIn(v.as_object(), "productId") == none)
                    out[textIn(v.as_object(), "productId")] = v;
            return out;
        };
        bj::object first = suggested();
        // Just the product with a minimum.
        QCOMPARE(first.size(), size_t(1));
        const bj::object s = first.at(low).as_object();
        // The reorder quantity is proposed, not the 4 that would only reach the minimum, and the
        // cost is the product's own cost price.
        QCOMPARE(tj::numberOr(s, "suggestedQty", -1), 12.0);
        QCOMPARE(tj::numberOr(s, "unitCost", -1), 6.0);
        // Never ordered from anyone yet, so there is no supplier to propose.
        QVERIFY(s.at("supplierId").is_null());
        QCOMPARE(s.at("countFirst").as_bool(), false);

        place(supplier, bj::array{line(low, 12, 6)});
        // Nothing has arrived, but 12 on order covers the minimum of 4, so the suggestion goes
        // away and the goods are not ordered twice.
        QCOMPARE(suggested().size(), size_t(0));
        const bj::object last = m_service->get("/purchases/last-suppliers", m_token).json().as_object();
        // The order alone is enough to make this the product's last supplier; no delivery is
        // needed. The answer is an object keyed by product id.
        QCOMPARE(textIn(last, low), supplier);
        // An unknown branch is an error and not an empty list, which would read as nothing being
        // low.
        QCOMPARE(m_service->get("/purchases/suggestions?branchId=br-none", m_token).status, 400);
    }
};

// Supplies a main() with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStandinPurchaseOrders)
#include "tst_standin_purchase_orders.moc"
