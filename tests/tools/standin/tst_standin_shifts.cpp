// The stand-in's till shift drawer as the built service answers it: the
// figures of "/shifts/current" worked out from the shift's own sales, the
// cashier's payments and the drawer's movements; opening, each movement and
// closing applied once per clientUuid, so that a lost answer and a retry
// make one of each; movements that cannot be true refused.

#include "standin_case.h"

#include "core/json.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Reads a figure whether it was written as 50 or as 50.0, since to_number converts both kinds. A
// missing key or a value that is no number throws instead of passing as 0.
double numberAt(const bj::value &v, const char *key)
{
    return v.at(key).to_number<double>();
}

// An invoice whose figures agree with each other: 2 at 10 is 20, plus 15 % tax is 23, paid as 15
// in cash and 8 by card. Change the quantity, price or tax and the splits and amountPaid must
// follow. "Cash" and "card" are written in different case on purpose of the check that the service
// sorts them by method whatever the case.
bj::object saleIn(const std::string &shiftId, const char *uuid)
{
    return bj::object{{"type", "INVOICE"},
                      {"branchId", "br-accra"},
                      {"customerId", nullptr},
                      {"splits", bj::array{bj::object{{"method", "Cash"}, {"amount", 15.0}},
                                           bj::object{{"method", "card"}, {"amount", 8.0}}}},
                      {"lines", bj::array{bj::object{{"productId", "prod-001"},
                                                     {"variantId", nullptr},
                                                     {"description", "Coca-Cola 500ml"},
                                                     {"quantity", 2.0},
                                                     {"unitPrice", 10.0},
                                                     {"discountPct", 0.0},
                                                     {"taxRate", 15.0}}}},
                      {"amountPaid", 23.0},
                      {"shiftId", shiftId},
                      {"clientUuid", uuid}};
}

// Without a reason the key is left out of the body altogether, not sent as null; the listing is
// later checked for the same absence.
bj::object movement(const char *type, double amount, const char *uuid, const char *reason = nullptr)
{
    bj::object m{{"type", type}, {"amount", amount}, {"clientUuid", uuid}};
    if (reason)
        m["reason"] = reason;
    return m;
}

} // namespace

// The tests share two helpers and follow one pattern: open a shift, act on it through its id, read
// the figures from "/shifts/current" and close it. That path carries no shift id, just the token,
// so each test closes what it opened and leaves no open shift behind to be taken for the next
// one's.
class TestStandinShifts : public StandinCase
{
    Q_OBJECT

    std::string open(const char *uuid, double opening = 50)
    {
        const Answer opened =
            m_service->send("POST", "/shifts/open", bj::object{{"openingFloat", opening}, {"clientUuid", uuid}},
                            m_token);
        // Both answers are accepted because a repeated opening is answered with 200 and the retry
        // test opens through this helper too. QCOMPARE can't be used here, as it returns without a
        // value; a failure is printed and gives an empty id for the caller to check.
        if (opened.status != 201 && opened.status != 200) {
            qWarning("open: %d %s", opened.status, opened.body.c_str());
            return {};
        }
        return std::string(opened.json().at("id").as_string());
    }
    // Hands back the whole answer, since callers check the status and also the variance, which is
    // the counted cash less the expected cash.
    Answer close(const std::string &id, double counted, const char *uuid)
    {
        return m_service->send("POST", "/shifts/" + id + "/close",
                               bj::object{{"countedCash", counted}, {"clientUuid", uuid}}, m_token);
    }

private Q_SLOTS:
    // Float 50, cash sales 15 (the card 8 is not in the drawer), a cash
    // payment of 5, paid in 20, paid out 7.50 and dropped 10: 72.50 expected.
    void theDrawerCountsSalesPaymentsAndMovements()
    {
        StandinProcess &s = *m_service;
        const std::string id = open("uuid-figures-open");
        QVERIFY(!id.empty());
        // The sale is tied to the shift by the id in its body. The payment that follows names no
        // shift and must still be counted in the open one.
        QCOMPARE(s.send("POST", "/sales-orders", saleIn(id, "uuid-figures-sale"), m_token).status, 201);
        QCOMPARE(s.send("POST", "/payments",
                        bj::object{{"salesOrderId", "so-demo-2"},
                                   {"amount", 5.0},
                                   {"method", "cash"},
                                   {"clientUuid", "uuid-figures-payment"}},
                        m_token)
                     .status,
                 201);
        const std::string path = "/shifts/" + id + "/movements";
        QCOMPARE(s.send("POST", path, movement("PAY_IN", 20, "uuid-in", "Change from the bank"), m_token).status,
                 201);
        // Sent without a reason, to show that it is optional and to give the listing an entry that
        // lacks it.
        QCOMPARE(s.send("POST", path, movement("PAY_OUT", 7.5, "uuid-out"), m_token).status, 201);
        QCOMPARE(s.send("POST", path, movement("DROP", 10, "uuid-drop", "To the safe"), m_token).status, 201);

        const bj::value current = s.get("/shifts/current", m_token).json();
        QCOMPARE(numberAt(current, "openingFloat"), 50.0);
        QCOMPARE(numberAt(current, "cashSales"), 15.0);
        // Reported for the cashier to see but kept out of "expected": with the card's 8 the drawer
        // would come to 80.5.
        QCOMPARE(numberAt(current, "nonCashSales"), 8.0);
        QCOMPARE(numberAt(current, "cashPayments"), 5.0);
        QCOMPARE(numberAt(current, "paidIn"), 20.0);
        // Drops are counted together with pay-outs: 7.5 + 10 = 17.5.
        QCOMPARE(numberAt(current, "paidOut"), 17.5);
        QCOMPARE(numberAt(current, "expected"), 72.5);

        const bj::value listed = s.get(path, m_token).json();
        // The movements are listed in the order they were recorded, which the indexes below rely
        // on: 0 is the pay-in, 1 the pay-out, 2 the drop.
        QCOMPARE(listed.as_array().size(), size_t(3));
        QCOMPARE(listed.at(0).at("type"), bj::value("PAY_IN"));
        QCOMPARE(listed.at(0).at("reason"), bj::value("Change from the bank"));
        QVERIFY(!listed.at(1).as_object().contains("reason"));
        QVERIFY(listed.at(2).at("createdAt").is_string());

        const Answer closed = close(id, 70, "uuid-figures-close");
        QCOMPARE(closed.status, 200);
        // Counted 70 against 72.5 expected: a drawer that is short gives a negative variance.
        QCOMPARE(numberAt(closed.json(), "variance"), -2.5);
    }

    // Each request sent twice under its clientUuid (the first answer lost):
    // one shift, one movement, one closing, the repeat answered as done.
    void aRetryAfterALostAnswerCountsOnce()
    {
        StandinProcess &s = *m_service;
        const std::string id = open("uuid-retry-open", 30);
        // The second opening must answer with the id of the first, not with a new shift or a
        // refusal.
        QCOMPARE(open("uuid-retry-open", 30), id);
        const std::string path = "/shifts/" + id + "/movements";
        // Read before the pay-out, so that the check below measures the change itself and not a
        // figure written into the test.
        const double before = numberAt(s.get("/shifts/current", m_token).json(), "expected");
        QCOMPARE(s.send("POST", path, movement("PAY_OUT", 4, "uuid-retry-out"), m_token).status, 201);
        const Answer again = s.send("POST", path, movement("PAY_OUT", 4, "uuid-retry-out"), m_token);
        QCOMPARE(again.status, 200);
        QCOMPARE(s.get(path, m_token).json().as_array().size(), size_t(1));
        const double expected = numberAt(s.get("/shifts/current", m_token).json(), "expected");
        // Applied once, the pay-out takes 30 down to 26; applied twice it would leave 22.
        QCOMPARE(expected, before - 4);

        const Answer closed = close(id, expected, "uuid-retry-close");
        QCOMPARE(closed.status, 200);
        // By now the shift is closed, yet the repeat must get the closing's own answer, with id
        // and variance, and not a refusal for being closed.
        const Answer closedAgain = close(id, expected, "uuid-retry-close");
        QCOMPARE(closedAgain.status, 200);
        QCOMPARE(numberAt(closedAgain.json(), "variance"), 0.0);
        QCOMPARE(closedAgain.json().at("id"), bj::value(id));
        // With no shift open the answer is a JSON null, not an error.
        QVERIFY(s.get("/shifts/current", m_token).json().is_null());
        // Opened again under a new key: a new shift.
        const std::string next = open("uuid-retry-open-2");
        QVERIFY(!next.empty() && next != id);
        // The second shift was opened with the helper's default float of 50, so counting 50 closes
        // it even.
        QCOMPARE(close(next, 50, "uuid-retry-close-2").status, 200);
    }

    // A pay-out or a drop may take all that the drawer should hold, what was
    // paid in counted, and not a cent more.
    void theDrawerEmptiesToNothing()
    {
        StandinProcess &s = *m_service;
        const std::string id = open("uuid-empty-open", 30);
        QVERIFY(!id.empty());
        const std::string path = "/shifts/" + id + "/movements";
        // The order matters, as each step sets the limit of the next: 30 + 12.5 = 42.5, less 40 is
        // 2.5, less 0.01 is 2.49. Taking 2.5 is then one cent too much and refused, while 2.49
        // fits exactly.
        QCOMPARE(s.send("POST", path, movement("PAY_IN", 12.5, "uuid-empty-in"), m_token).status, 201);
        QCOMPARE(s.send("POST", path, movement("DROP", 40, "uuid-empty-drop"), m_token).status, 201);
        QCOMPARE(s.send("POST", path, movement("PAY_OUT", 0.01, "uuid-empty-over"), m_token).status, 201);
        QCOMPARE(s.send("POST", path, movement("PAY_OUT", 2.5, "uuid-empty-last"), m_token).status, 409);
        QCOMPARE(s.send("POST", path, movement("PAY_OUT", 2.49, "uuid-empty-rest"), m_token).status, 201);
        // QCOMPARE allows doubles a small relative difference, but against 0.0 that allowance is
        // nil: a rounding remainder left by the cents would fail here.
        QCOMPARE(numberAt(s.get("/shifts/current", m_token).json(), "expected"), 0.0);
        // Five movements were sent and four are listed; the refused one left nothing.
        QCOMPARE(s.get(path, m_token).json().as_array().size(), size_t(4));
        QCOMPARE(close(id, 0, "uuid-empty-close").status, 200);
    }

    // What cannot be true is refused with a message, and nothing is recorded.
    // The drawer opened with 50 holds 50: no more can be paid out or dropped.
    void movementsRefused_data()
    {
        QTest::addColumn<QString>("type");
        // The amount is held as JSON text, so that one column can carry a number as well as a
        // string such as "ten" in quotes.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("shiftClosed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // empty: any text
        // A body that is wrong in itself is answered with 400. The rows from the closed shift on
        // send a valid body that the state of the shift rules out, and expect 409.
        QTest::newRow("zero") << "PAY_IN"
                              << "0" << false << 400 << QString();
        QTest::newRow("negative") << "DROP"
                                  << "-5" << false << 400 << QString();
        QTest::newRow("text") << "PAY_OUT"
                              << "\"ten\"" << false << 400 << QString();
        QTest::newRow("unknown type") << "BONUS"
                                      << "5" << false << 400 << QString();
        QTest::newRow("closed shift") << "PAY_IN"
                                      << "5" << true << 409 << QString();
        QTest::newRow("pay-out above the drawer")
            << "PAY_OUT"
            << "500" << false << 409
            << "The drawer should hold GHS 50.00: a pay-out cannot take more than that.";
        // One cent over the limit, so that a comparison that rounds or allows some slack is
        // caught, which the row with 500 would not do.
        QTest::newRow("pay-out a cent above the drawer")
            << "PAY_OUT"
            << "50.01" << false << 409
            << "The drawer should hold GHS 50.00: a pay-out cannot take more than that.";
        QTest::newRow("drop above the drawer")
            << "DROP"
            << "80" << false << 409 << "The drawer should hold GHS 50.00: a drop cannot take more than that.";
    }
    void movementsRefused()
    {
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(bool, shiftClosed);
        QFETCH(int, status);
        QFETCH(QString, error);
        StandinProcess &s = *m_service;
        // The row's name, with hyphens for spaces, serves as clientUuid. Names differ from row to
        // row, so each row opens its own shift; a shared key would bring back a shift opened
        // earlier.
        const std::string key = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').toStdString();
        const std::string id = open(key.c_str());
        QVERIFY(!id.empty());
        if (shiftClosed)
            QCOMPARE(close(id, 50, (key + "-closing").c_str()).status, 200);
        // Parsing turns the column's text into the JSON value it spells: 50.01 becomes a number,
        // "ten" with its quotes a string.
        bj::object body{{"type", type.toStdString()}, {"amount", tandivo::json::parse(amount.toStdString())}};
        const Answer refused = s.send("POST", "/shifts/" + id + "/movements", body, m_token);
        QCOMPARE(refused.status, status);
        // Every refusal must carry a text; its wording is compared just for the rows that give
        // one.
        QVERIFY(refused.json().at("error").is_string());
        if (!error.isEmpty())
            QCOMPARE(QString::fromStdString(std::string(refused.json().at("error").as_string())), error);
        // Asked by the shift's id and not through the current shift, so that the check also works
        // for the row whose shift is closed.
        QCOMPARE(s.get("/shifts/" + id + "/movements", m_token).json().as_array().size(), size_t(0));
        // The next row opens a shift of its own, so this one must not stay open. The key differs
        // from the one used for opening.
        if (!shiftClosed)
            QCOMPARE(close(id, 50, (key + "-close").c_str()).status, 200);
    }
};

QTEST_MAIN(TestStandinShifts)
#include "tst_standin_shifts.moc"
