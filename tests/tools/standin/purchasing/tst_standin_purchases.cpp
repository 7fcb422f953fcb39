// What the stand-in does with a supplier's bills beyond one payment: an
// edited supplier keeps its id; an amount settled across bills oldest first,
// never above what is owed; goods returned within what a receipt brought in
// less earlier returns; a receipt corrected by a manager. Each of the last
// three is applied once per client UUID, however often it is posted.
#include "standin_case.h"

#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// One line of a receipt, order, delivery or correction, cost per unit. Lines of a return are built
// by hand in the tests because they carry no cost.
bj::object line(const char *product, double quantity, double cost)
{
    return bj::object{{"productId", product}, {"quantity", quantity}, {"unitCost", cost}};
}

// Falls back to -1 because no amount compared here is ever expected to be negative: a missing
// "balance" then fails a check against 0.0 instead of passing as a settled bill.
double numberIn(const bj::object &o, std::string_view key)
{
    return tj::numberOr(o, key, -1);
}

// A missing key, a null and a value that is not a string all come back as an empty string, so a
// comparison with real text fails without throwing.
std::string textIn(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

} // namespace

// The service and the token of the ordinary user come from the base class. Each test creates its
// own supplier, so the balances and payment lists it reads hold nothing from the other tests.
class TestStandinPurchases : public StandinCase
{
    Q_OBJECT

    std::string m_admin;
    // Qt Test runs all the slots on one object, so the count goes on from test to test and no id
    // comes up twice in a run.
    int m_uuids = 0;

    // Each call gives a new id: "0000-test-1", then "0000-test-2". A test that posts the same
    // thing twice has to call this once and keep the result.
    std::string uuid() { return "0000-test-" + std::to_string(++m_uuids); }

    // The helpers that return a value use QTEST_ASSERT, which ends the whole run. QCOMPARE leaves
    // the function with a bare return, which does not compile where a value is expected.
    std::string newSupplier(const std::string &name)
    {
        const Answer made = m_service->send("POST", "/suppliers", bj::object{{"name", name}}, m_token);
        QTEST_ASSERT(made.status == 201);
        return textIn(made.json().as_object(), "id");
    }

    // Books a receipt in the business currency, as no currency is named. With paid left at 0 the
    // whole total is owed: a line of 10 at 3 gives a balance of 30.
    bj::object receive(const std::string &supplierId, bj::array lines, double paid = 0)
    {
        const Answer r = m_service->send("POST", "/purchases/receive",
                                         bj::object{{"branchId", "br-accra"},
                                                    {"supplierId", supplierId},
                                                    {"amountPaid", paid},
                                                    {"lines", std::move(lines)},
                                                    {"clientUuid", uuid()}},
                                         m_token);
        QTEST_ASSERT(r.status == 201);
        return r.json().as_object();
    }

    // The rate has to be sent, since a foreign receipt without one is refused. It does not change
    // what is owed: 4 at 5 in USD reads back as a balance of 20, not 250.
    bj::object receiveIn(const std::string &supplierId, const char *currency, bj::array lines)
    {
        const Answer r = m_service->send("POST", "/purchases/receive",
                                         bj::object{{"branchId", "br-accra"},
                                                    {"supplierId", supplierId},
                                                    {"currency", currency},
                                                    {"fxRate", 12.5},
                                                    {"lines", std::move(lines)},
                                                    {"clientUuid", uuid()}},
                                         m_token);
        QTEST_ASSERT(r.status == 201);
        return r.json().as_object();
    }

    // A null currency leaves the field out of the request altogether. The answer is returned
    // unchecked because several callers expect a refusal, and the fresh id on each call means this
    // cannot be used to post a repeat.
    Answer settle(const std::string &supplierId, double amount, const char *currency)
    {
        bj::object body{{"supplierId", supplierId}, {"amount", amount}, {"method", "bank"}, {"clientUuid", uuid()}};
        if (currency)
            body["currency"] = currency;
        return m_service->send("POST", "/purchases/settle", body, m_token);
    }

    // Takes only the id from p and asks the service again. The object returned by receive() is a
    // copy from the time of booking, so its balance does not move with later payments or returns.
    bj::object purchase(const bj::object &p)
    {
        return m_service->get("/purchases/" + textIn(p, "id"), m_token).json().as_object();
    }

    // Signs in on first use and keeps the token for later calls. Corrections need it: the same
    // request with m_token is answered 403.
    const std::string &admin()
    {
        if (m_admin.empty())
            m_admin = m_service->signIn(kDemoAdmin);
        return m_admin;
    }

private Q_SLOTS:
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row. "mine" stands for the id of the supplier the test creates; other paths are sent as
    // they are. The blanks around the first name check that it is trimmed, and a name with nothing
    // left after that is refused.
    void editingASupplierKeepsItsId_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("renamed, contact cleared") << "mine" << " Tema Traders " << 200;
        QTest::newRow("a name of blanks") << "mine" << "  " << 400;
        QTest::newRow("no such supplier") << "sup-none" << "Anyone" << 404;
    }
    void editingASupplierKeepsItsId()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(int, status);
        const Answer made = m_service->send("POST", "/suppliers",
                                            bj::object{{"name", "Accra Foods"}, {"contactPerson", "Ama"}}, m_token);
        const std::string id = path == u"mine" ? textIn(made.json().as_object(), "id") : path.toStdString();
        const Answer put = m_service->send("PUT", "/suppliers/" + id,
                                           bj::object{{"name", name.toStdString()},
                                                      {"contactPerson", ""},
                                                      {"phone", "0244"},
                                                      {"email", ""},
                                                      {"address", ""}},
                                           m_token);
        QCOMPARE(put.status, status);
        // A refused edit has no supplier in its answer, so the checks below are for the successful
        // row only.
        if (status != 200)
            return;
        const bj::object s = put.json().as_object();
        QCOMPARE(textIn(s, "id"), id);
        QCOMPARE(textIn(s, "name"), std::string("Tema Traders"));
        // The contact was "Ama" and the edit sent an empty string: clearing a field gives null,
        // not empty text.
        QVERIFY(s.at("contactPerson").is_null());
        QCOMPARE(textIn(s, "phone"), std::string("0244"));
    }

    // A rate counts only on a receipt in another currency: one in the
    // business currency is booked at 1 whatever rate it names, and a
    // foreign one without its rate is refused.
    void aReceiptsRateCountsOnlyInAForeignCurrency_data()
    {
        QTest::addColumn<QString>("currency"); // empty: left out
        QTest::addColumn<double>("fxRate");    // 0: left out
        QTest::addColumn<int>("status");
        // Cost of the product after the receipt, in the business currency: 4 at a rate of 12 gives
        // 48, while a rate that is ignored leaves 4. The -1 in the refused row means the cost must
        // be what it was before.
        QTest::addColumn<double>("costPrice");
        QTest::newRow("business currency named, rate 12") << "GHS" << 12.0 << 201 << 4.0;
        QTest::newRow("no currency, rate 12") << "" << 12.0 << 201 << 4.0;
        QTest::newRow("USD at 12") << "USD" << 12.0 << 201 << 48.0;
        QTest::newRow("USD without its rate") << "USD" << 0.0 << 400 << -1.0;
    }
    void aReceiptsRateCountsOnlyInAForeignCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(double, fxRate);
        QFETCH(int, status);
        QFETCH(double, costPrice);
        bj::object body{{"branchId", "br-accra"},
                        {"supplierId", newSupplier("Rate Co")},
                        {"lines", bj::array{line("prod-004", 1, 4)}},
                        {"clientUuid", uuid()}};
        if (!currency.isEmpty())
            body["currency"] = currency.toStdString();
        if (fxRate > 0)
            body["fxRate"] = fxRate;
        // Has to be read before the receipt is posted, as the refused row has no fixed figure to
        // expect and compares with this one.
        const double before = numberIn(m_service->get("/products/prod-004", m_token).json().as_object(), "costPrice");
        const Answer r = m_service->send("POST", "/purchases/receive", body, m_token);
        QCOMPARE(r.status, status);
        const double after = numberIn(m_service->get("/products/prod-004", m_token).json().as_object(), "costPrice");
        QCOMPARE(after, costPrice < 0 ? before : costPrice);
        // Naming the business currency reads back the same as naming none: the field is null for
        // both, and set only for USD. The key must be there in either case, since at() throws
        // without it.
        if (status == 201)
            QCOMPARE(r.json().as_object().at("currency").is_null(), currency != u"USD");
    }

    // Two bills, 30 and then 20. Paying 35 clears the older one and puts the remaining 5 on the
    // newer, which leaves 15 owed.
    void settlementGoesOldestFirstOnce()
    {
        const std::string supplier = newSupplier("Settle Co");
        const bj::object older = receive(supplier, bj::array{line("prod-004", 10, 3)});
        const bj::object newer = receive(supplier, bj::array{line("prod-004", 4, 5)});
        const std::string once = uuid();
        // Kept as one object so that the second post is the same request with the same id.
        const bj::object body{{"supplierId", supplier}, {"amount", 35}, {"method", "bank"}, {"clientUuid", once}};
        const Answer first = m_service->send("POST", "/purchases/settle", body, m_token);
        QCOMPARE(first.status, 201);
        const bj::array applied = first.json().as_object().at("applied").as_array();
        QCOMPARE(applied.size(), size_t(2));
        QCOMPARE(applied[0].as_object().at("nowSettled").as_bool(), true);
        QCOMPARE(applied[1].as_object().at("nowSettled").as_bool(), false);
        // The answer was lost and the same settlement comes again: applied once.
        const Answer again = m_service->send("POST", "/purchases/settle", body, m_token);
        // 201 is the answer to a settlement that was applied, 200 to one already known by its id.
        QCOMPARE(again.status, 200);
        // QCOMPARE allows a relative difference between doubles, which is nothing at all against
        // 0.0: the bill must be settled exactly.
        QCOMPARE(numberIn(purchase(older), "balance"), 0.0);
        QCOMPARE(numberIn(purchase(newer), "balance"), 15.0);

        // More than is still owed is refused, as it is for one bill.
        const Answer above = m_service->send(
            "POST", "/purchases/settle",
            bj::object{{"supplierId", supplier}, {"amount", 15.01}, {"method", "cash"}, {"clientUuid", uuid()}},
            m_token);
        // One hundredth over the 15 owed refuses the whole amount. The bill is not paid up to its
        // balance with the rest dropped, as the unchanged 15 shows.
        QCOMPARE(above.status, 422);
        QCOMPARE(numberIn(purchase(newer), "balance"), 15.0);
        const Answer rest = m_service->send(
            "POST", "/purchases/settle",
            bj::object{{"supplierId", supplier}, {"amount", 15}, {"method", "cash"}, {"clientUuid", uuid()}},
            m_token);
        QCOMPARE(rest.status, 201);
        QCOMPARE(numberIn(purchase(newer), "balance"), 0.0);
        const bj::value payments = m_service->get("/purchases/payments?supplierId=" + supplier, m_token).json();
        // One payment per bill reached: two from the 35 and one from the 15. The repeat and the
        // refused amount add none.
        QCOMPARE(payments.as_array().size(), size_t(3));
    }

    // A supplier owed GHS 30 and USD 20: a settlement reaches the bills of
    // its own currency (the business's when it names none), never the other.
    void aSettlementStaysInItsCurrency_data()
    {
        QTest::addColumn<QString>("currency"); // empty: not named
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("cediBalance");
        QTest::addColumn<double>("dollarBalance");
        QTest::newRow("no currency, the cedi bill") << "" << 30.0 << 201 << 0.0 << 20.0;
        // 35 is more than the cedi bill but less than 30 and 20 added together, so accepting it
        // would mean the two currencies had been summed. The row below does the same with exactly
        // 50. A refusal leaves both balances as they were.
        QTest::newRow("no currency, past the cedi bill") << "" << 35.0 << 422 << 30.0 << 20.0;
        QTest::newRow("GHS named, past the cedi bill") << "GHS" << 50.0 << 422 << 30.0 << 20.0;
        QTest::newRow("USD, the dollar bill") << "USD" << 20.0 << 201 << 30.0 << 0.0;
        QTest::newRow("USD, past the dollar bill") << "USD" << 21.0 << 422 << 30.0 << 20.0;
    }
    void aSettlementStaysInItsCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(double, amount);
        QFETCH(int, status);
        QFETCH(double, cediBalance);
        QFETCH(double, dollarBalance);
        const std::string supplier = newSupplier("Two Currencies Co");
        // The dollar bill is booked first and is therefore the older one. A settlement that went
        // by age alone would reach it before the cedi bill, and the rows without a currency would
        // fail.
        const bj::object dollars = receiveIn(supplier, "USD", bj::array{line("prod-004", 4, 5)});
        const bj::object cedis = receive(supplier, bj::array{line("prod-004", 10, 3)});
        const std::string code = currency.toStdString();
        // An empty cell becomes a null pointer, so the request has no currency field instead of an
        // empty one.
        const Answer a = settle(supplier, amount, currency.isEmpty() ? nullptr : code.c_str());
        QCOMPARE(a.status, status);
        QCOMPARE(numberIn(purchase(cedis), "balance"), cediBalance);
        QCOMPARE(numberIn(purchase(dollars), "balance"), dollarBalance);
    }

    // What a cancelled order's deposit did not pay for stays with the
    // supplier: listed with its payments, used first by a settlement.
    void aCancelledOrdersDepositIsACreditASettlementUses()
    {
        const std::string supplier = newSupplier("Credit Co");
        // An order for 40 with nothing paid on it. The deposit of 30 is posted separately below,
        // against the order's id.
        const Answer placed = m_service->send("POST", "/purchases/order",
                                              bj::object{{"branchId", "br-accra"},
                                                         {"supplierId", supplier},
                                                         {"amountPaid", 0},
                                                         {"lines", bj::array{line("prod-004", 10, 4)}},
                                                         {"clientUuid", uuid()}},
                                              m_token);
        QCOMPARE(placed.status, 201);
        const std::string orderId = textIn(placed.json().as_object(), "id");
        QCOMPARE(m_service
                     ->send("POST", "/purchases/pay",
                            bj::object{{"supplierId", supplier},
                                       {"purchaseId", orderId},
                                       {"amount", 30},
                                       {"method", "Cash"},
                                       {"clientUuid", uuid()}},
                            m_token)
                     .status,
                 201);
        // A delivery worth 8 takes 8 of the deposit; 22 is left when the order is cancelled.
        QCOMPARE(m_service
                     ->send("POST", "/purchases/" + orderId + "/receive-order",
                            bj::object{{"lines", bj::array{line("prod-004", 2, 4)}}, {"clientUuid", uuid()}},
                            m_token)
                     .status,
                 201);
        QCOMPARE(m_service->send("POST", "/purchases/" + orderId + "/cancel-order", bj::object(), m_token).status,
                 200);
        // Sums the credit still open, from the payments that carry a "credit" key. It asks the
        // service on each call, so it can be compared before and after the settlement.
        const auto credits = [&] {
            double sum = 0;
            const bj::value listed = m_service->get("/purchases/payments?supplierId=" + supplier, m_token).json();
            for (const bj::value &v : listed.as_array())
                if (v.as_object().contains("credit"))
                    sum += numberIn(v.as_object(), "amount");
            return sum;
        };
        QCOMPARE(credits(), 22.0);

        const bj::object bill = receive(supplier, bj::array{line("prod-004", 10, 5)}); // owes 50
        // The credit counts towards what can be settled, so only 28 of the 50 can be new money.
        // This refusal must also leave the credit unspent, or the settlement below would not find
        // its 22.
        QCOMPARE(settle(supplier, 28.01, nullptr).status, 422); // 50 less the credit is 28
        const Answer settled = settle(supplier, 20, nullptr);
        QCOMPARE(settled.status, 201);
        QCOMPARE(numberIn(settled.json().as_object(), "creditUsed"), 22.0);
        // The 22 of credit and the 20 of new money make 42 of the 50 owed.
        QCOMPARE(numberIn(purchase(bill), "balance"), 8.0);
        QCOMPARE(credits(), 0.0);
        // The credit paid no money out a second time.
        const bj::value listed = m_service->get("/purchases/payments?supplierId=" + supplier, m_token).json();
        double paidOut = 0;
        // This goes by the method, not by the "credit" key used above: the part of the bill
        // covered by credit is listed with the method "credit". Counted as money, its 22 would
        // bring the sum to 72.
        for (const bj::value &v : listed.as_array())
            if (textIn(v.as_object(), "method") != "credit")
                paidOut += numberIn(v.as_object(), "amount");
        QCOMPARE(paidOut, 50.0); // the deposit of 30 and the 20 now
    }

    void returnsStayWithinWhatCameIn()
    {
        const std::string supplier = newSupplier("Return Co");
        // One product on two movements: 15 came in.
        const bj::object p = receive(supplier, bj::array{line("prod-004", 10, 3), line("prod-004", 5, 3)});
        const std::string path = "/purchases/" + textIn(p, "id") + "/return";
        // The id is a parameter so that a caller can repeat a return or post a new one. No cost is
        // sent; the value of the goods comes from the receipt.
        const auto body = [](double quantity, const char *reason, const std::string &id) {
            return bj::object{{"lines", bj::array{bj::object{{"productId", "prod-004"}, {"quantity", quantity}}}},
                              {"reason", reason},
                              {"clientUuid", id}};
        };
        const std::string once = uuid();
        // 12 is more than either line brought in, so the limit has to be taken over both lines of
        // the product together.
        QCOMPARE(m_service->send("POST", path, body(12, "damaged cartons", once), m_token).status, 201);
        QCOMPARE(m_service->send("POST", path, body(12, "damaged cartons", once), m_token).status, 200);
        // 15 at 3 came to 45, and 12 of them went back at 3. The repeat with the same id took
        // nothing more off.
        QCOMPARE(numberIn(purchase(p), "balance"), 45.0 - 36.0);

        struct Row
        {
            double quantity;
            const char *reason;
            int status;
        };
        // The order of the rows matters, as 3 are left after the first return. 4 is too many; 2
        // would fit but has too short a reason; 0 returns nothing; 3 takes exactly the rest; after
        // that even 0.5 is refused. Too much is 422, a malformed request 400.
        for (const Row &r : {Row{4, "more damage", 422}, Row{2, "no", 400}, Row{0, "nothing", 400},
                             Row{3, "the rest of it", 201}, Row{0.5, "one more", 422}}) {
            const Answer a = m_service->send("POST", path, body(r.quantity, r.reason, uuid()), m_token);
            // These are not data rows with names of their own, so the reason is given as the
            // message to show which one failed.
            QVERIFY2(a.status == r.status, r.reason);
        }
        QCOMPARE(numberIn(purchase(p), "balance"), 0.0);
        const bj::object other = receive(supplier, bj::array{line("prod-004", 1, 3)});
        // The receipt holds only prod-004. A product that was not on it is a bad request, 400, and
        // not a quantity above the limit, 422.
        const Answer foreign = m_service->send(
            "POST", "/purchases/" + textIn(other, "id") + "/return",
            bj::object{{"lines", bj::array{bj::object{{"productId", "prod-002"}, {"quantity", 1}}}},
                       {"reason", "not ours"},
                       {"clientUuid", uuid()}},
            m_token);
        QCOMPARE(foreign.status, 400);
    }

    // The receipt was booked at 10 for 30 each, 300 in all, where 3 each was meant. The correction
    // sends the whole receipt again with the right cost and a reason, and its total comes to 30.
    void correctionByAManagerOnce()
    {
        const std::string supplier = newSupplier("Correct Co");
        const bj::object p = receive(supplier, bj::array{line("prod-004", 10, 30)});
        const std::string path = "/purchases/" + textIn(p, "id") + "/correct";
        const auto body = [&](const char *reason, const std::string &id) {
            return bj::object{{"branchId", "br-accra"},
                              {"supplierId", supplier},
                              {"amountPaid", 0},
                              {"lines", bj::array{line("prod-004", 10, 3)}},
                              {"reason", reason},
                              {"clientUuid", id}};
        };
        // Neither this refusal nor the next may change the receipt, since the correction after
        // them has to find it still open.
        QCOMPARE(m_service->send("POST", path, body("cost had an extra zero", uuid()), m_token).status, 403);
        QCOMPARE(m_service->send("POST", path, body("no", uuid()), admin()).status, 400);
        const std::string once = uuid();
        const Answer made = m_service->send("POST", path, body("cost had an extra zero", once), admin());
        QCOMPARE(made.status, 201);
        QCOMPARE(m_service->send("POST", path, body("cost had an extra zero", once), admin()).status, 200);
        const bj::object replacement = made.json().as_object();
        // A correction leaves three records: the first receipt, now CORRECTED, a REVERSAL, and a
        // replacement that points back to the first.
        QCOMPARE(textIn(replacement, "replacesId"), textIn(p, "id"));
        QCOMPARE(numberIn(replacement, "total"), 30.0);
        QCOMPARE(textIn(purchase(p), "status"), std::string("CORRECTED"));
        int reversals = 0;
        const bj::value all = m_service->get("/purchases?supplierId=" + supplier, m_token).json();
        // Adds 1 for each match. The repeat above must not have booked a second reversal.
        for (const bj::value &v : all.as_array())
            reversals += textIn(v.as_object(), "status") == "REVERSAL";
        QCOMPARE(reversals, 1);
        // Corrected once: neither it nor its replacement is corrected again.
        QCOMPARE(m_service->send("POST", path, body("once more please", uuid()), admin()).status, 409);
        const Answer replaced = m_service->send("POST", "/purchases/" + textIn(replacement, "id") + "/correct",
                                                body("once more please", uuid()), admin());
        QCOMPARE(replaced.status, 409);
        // Something paid on it: no correction.
        const bj::object paid = receive(supplier, bj::array{line("prod-004", 1, 10)}, 5);
        QCOMPARE(m_service->send("POST", "/purchases/" + textIn(paid, "id") + "/correct",
                                 body("cost had an extra zero", uuid()), admin())
                     .status,
                 409);
        // Goods returned from it: a replacement would lose the return's credit.
        const bj::object returned = receive(supplier, bj::array{line("prod-004", 10, 30)});
        const Answer back = m_service->send(
            "POST", "/purchases/" + textIn(returned, "id") + "/return",
            bj::object{{"lines", bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 4}}}},
                       {"reason", "damaged cartons"},
                       {"clientUuid", uuid()}},
            m_token);
        QCOMPARE(back.status, 201);
        // The request is the same kind that succeeded above, sent by the same manager, so the
        // return is what makes it a 409.
        QCOMPARE(m_service->send("POST", "/purchases/" + textIn(returned, "id") + "/correct",
                                 body("cost had an extra zero", uuid()), admin())
                     .status,
                 409);
        // 300 less the 4 returned at 30 each. The refused correction has left the return's credit
        // of 120 in place.
        QCOMPARE(numberIn(purchase(returned), "balance"), 180.0);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStandinPurchases)
#include "tst_standin_purchases.moc"
