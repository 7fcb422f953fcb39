/*
 * Checks how a sales order is read from JSON: which members may be absent or null and what they
 * then become, which forms of date text are understood, and what is refused with a FormatError.
 * The tests build their input by adding members to one small valid document, so a case shows only
 * what differs from it. A clock set by hand stands behind createdAt, which makes the fallback time
 * predictable.
 */
#include "core/clock.h"
#include "core/json_convert.h"
#include "data/models/sales_order.h"

#include <QTest>
#include <QTimeZone>

using namespace tandivo;
namespace bj = boost::json;

namespace {

// Quantity is text and unitPrice a number on purpose, as both forms must be read. Discount, tax
// rate and variant are left out so that their defaults can be checked.
const QByteArray line = R"({"id":"l1","productId":"p1","description":"Soap","quantity":"2","unitPrice":5})";

// A document with one line, with `extra` members appended (each starting with a comma).
bj::object documentWith(const QByteArray &extra)
{
    // Extra members come last, after the lines. Rows that repeat a member already here, such as
    // type, branchId or lines, count on the later one replacing the first.
    return json::parse(R"({"id":"o1","orderNo":"INV-7","type":"INVOICE","status":"PAID","branchId":"b1",)"
                       R"("lines":[)" +
                       line + "]" + extra + "}")
        .as_object();
}

} // namespace

class TestSalesOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void documentWithDefaults()
    {
        const ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
        const SalesOrder s =
            SalesOrder::fromJson(documentWith(R"(,"total":"11.5","customerId":null)"), clock);
        QCOMPARE(s.orderNo, QStringLiteral("INV-7"));
        QCOMPARE(s.total, 11.5);
        QCOMPARE(s.subtotal, 0.0);
        QCOMPARE(s.customerId, std::nullopt);
        QCOMPARE(s.customer, std::nullopt);
        QCOMPARE(s.currency, QString());
        // An absent rate reads as 1, not 0 like the absent amounts, so multiplying by it changes
        // nothing.
        QCOMPARE(s.fxRate, 1.0);
        QCOMPARE(s.userName, std::nullopt);
        QCOMPARE(s.createdAt, clock.now());
        // A failed QCOMPARE ends the test here, so the indexing below never reaches into an empty
        // list.
        QCOMPARE(s.lines.size(), 1);
        QCOMPARE(s.lines[0].quantity, 2.0);
        QCOMPARE(s.lines[0].discountPct, 0.0);
        QCOMPARE(s.lines[0].taxRate, 0.0);
        QCOMPARE(s.lines[0].variantId, std::nullopt);
    }

    void embeddedParts()
    {
        const SalesOrder s = SalesOrder::fromJson(documentWith(
            R"(,"customerId":"c1","customer":{"id":"c1","name":"Ama","type":"Company"},"user":{"name":"Kojo"},)"
            R"("currency":"USD","fxRate":"12.5","amountPaid":20)"));
        QVERIFY(s.customer);
        QCOMPARE(s.customer->name, QStringLiteral("Ama"));
        QCOMPARE(s.customer->type, QStringLiteral("Company"));
        QCOMPARE(s.userName, std::optional<QString>(QStringLiteral("Kojo")));
        QCOMPARE(s.currency, QStringLiteral("USD"));
        QCOMPARE(s.fxRate, 12.5);
        QCOMPARE(s.amountPaid, 20.0);
        // A salesperson given as text is not read.
        QCOMPARE(SalesOrder::fromJson(documentWith(R"(,"user":"Kojo")")).userName, std::nullopt);
    }

    // Run under more than one time zone: text without a zone is local time.
    void createdAt_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected"); // invalid: the clock's time
        const QDate d(2024, 5, 1);
        QTest::newRow("utc") << QByteArray(R"("2024-05-01T10:00:00Z")")
                             << QDateTime(d, QTime(10, 0), QTimeZone::utc());
        QTest::newRow("utc with fraction") << QByteArray(R"("2024-05-01T10:00:00.250Z")")
                                           << QDateTime(d, QTime(10, 0, 0, 250), QTimeZone::utc());
        QTest::newRow("offset") << QByteArray(R"("2024-05-01T12:00:00+02:00")")
                                << QDateTime(d, QTime(10, 0), QTimeZone::utc());
        QTest::newRow("local") << QByteArray(R"("2024-05-01T10:00:00")") << QDateTime(d, QTime(10, 0));
        // January as well as May, because in a zone with daylight saving the two have different
        // offsets from UTC.
        QTest::newRow("local in winter")
            << QByteArray(R"("2024-01-15T08:00:00")") << QDateTime(QDate(2024, 1, 15), QTime(8, 0));
        QTest::newRow("basic form") << QByteArray(R"("20240501T100000Z")")
                                    << QDateTime(d, QTime(10, 0), QTimeZone::utc());
        QTest::newRow("space before the zone")
            << QByteArray(R"("2024-05-01 12:00:00 +02:00")") << QDateTime(d, QTime(10, 0), QTimeZone::utc());
        // 24:00 on 30 April is the same instant as 00:00 on 1 May, so the date has to roll over
        // into the next month.
        QTest::newRow("end of the day")
            << QByteArray(R"("2024-04-30T24:00:00Z")") << QDateTime(d, QTime(0, 0), QTimeZone::utc());
        QTest::newRow("expanded year")
            << QByteArray(R"("+002024-05-01T10:00:00.000Z")") << QDateTime(d, QTime(10, 0), QTimeZone::utc());
        QTest::newRow("not a date") << QByteArray(R"("yesterday")") << QDateTime();
        QTest::newRow("impossible date") << QByteArray(R"("2024-13-01T10:00:00Z")") << QDateTime();
        QTest::newRow("null") << QByteArray("null") << QDateTime();
    }
    void createdAt()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, expected);
        // No row uses a date in 2030, so a fallback to the clock cannot be mistaken for a parsed
        // value.
        const ManualClock clock(QDateTime(QDate(2030, 1, 2), QTime(3, 4), QTimeZone::utc()));
        // The value is spliced in as raw JSON, which is why the text rows carry their own quotes
        // and the null row has none.
        const SalesOrder s = SalesOrder::fromJson(documentWith(R"(,"createdAt":)" + value), clock);
        // Compares instants, not zones: 12:00 at +02:00 and 10:00 UTC give the same number. Text
        // that is no date falls back to the clock, whereas a number is refused, as parseFailures
        // shows.
        QCOMPARE(s.createdAt.toMSecsSinceEpoch(),
                 (expected.isValid() ? expected : clock.now()).toMSecsSinceEpoch());
    }

    // Recorded by a user without a branch: every list that holds it still loads.
    void nullBranchIsRead()
    {
        const SalesOrder s = SalesOrder::fromJson(documentWith(R"(,"branchId":null)"));
        // The real check is that fromJson did not throw; a branchId of 7 does, in parseFailures.
        QCOMPARE(s.orderNo.isEmpty(), false);
    }

    void parseFailures_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("createdAt a number") << QByteArray(R"(,"createdAt":1717200000)");
        QTest::newRow("customer without name") << QByteArray(R"(,"customer":{"id":"c1"})");
        QTest::newRow("customer a text") << QByteArray(R"(,"customer":"Ama")");
        QTest::newRow("line without description") << QByteArray(R"(,"lines":[{"id":"l","productId":"p"}])");
        QTest::newRow("line not an object") << QByteArray(R"(,"lines":["x"])");
        QTest::newRow("lines an object") << QByteArray(R"(,"lines":{})");
        QTest::newRow("currency a number") << QByteArray(R"(,"currency":1)");
        QTest::newRow("branch a number") << QByteArray(R"(,"branchId":7)");
        QTest::newRow("type missing") << QByteArray(R"(,"type":null)");
    }
    void parseFailures()
    {
        QFETCH(QByteArray, extra);
        // Passes only for a FormatError; another exception, or none, fails the row. The document
        // is built inside the checked expression too, so an extra must be well-formed JSON if the
        // failure is to come from fromJson.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, SalesOrder::fromJson(documentWith(extra)));
    }
};

QTEST_GUILESS_MAIN(TestSalesOrder)
#include "tst_sales_order.moc"
