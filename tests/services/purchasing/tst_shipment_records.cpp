// Shipments as the screens read and send them: records read leniently, the
// title and destination, the ETA as written, each status's word, tone and
// actions, paid and owing at the 0.001 line, when an order may be taken out,
// how number fields are filled, the list and card lines, and the bodies in
// their key order (costs cleared to 0, a blank reference left out, a line
// without a cost sent without "unitCost").
#include "services/purchasing/shipment_record.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::purchasing;

namespace {

// Takes the same path as a server answer, so the leniency of the reader is covered by the tests
// that use it.
Shipment shipmentOf(const char *text)
{
    return Shipment::fromJson(json::parse(QByteArray(text)));
}

ShipmentOrder orderOf(const char *text)
{
    return ShipmentOrder::fromJson(json::parse(QByteArray(text)));
}

// Bodies are compared as text on purpose. This makes the order of the keys and the way numbers are
// written (150.0, not 150) part of what is checked, which comparing two objects would miss.
QString jsonText(const boost::json::object &o)
{
    return json::toJsonText(o);
}

} // namespace

// The record and body functions are called directly, with no screen and no server. Slots ending in
// _data supply the rows for the slot of the same name, which runs once per row.
class TestShipmentRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReadLeniently()
    {
        // Mixes numbers, numbers written as texts, nulls, and entries of the wrong kind in both
        // lists. None of them may make the read fail; the checks below say what each turns into.
        const Shipment s = shipmentOf(R"({"id":12,"shipmentNo":"SHP-1","reference":null,"status":"ORDERED",
            "freightCost":"150","clearingCost":"x","otherCost":null,"extraCost":12.5,"poCount":2.9,
            "balanceTotal":"0.0011","purchases":[{"id":"o1","supplier":null,"total":"40","balance":"x",
            "movements":[{"product":null,"quantity":"2.5","unitCost":"4"},7]},3]})");
        // An id sent as a number becomes its text.
        QCOMPARE(s.id, QStringLiteral("12"));
        QCOMPARE(s.freightCost, 150.0);
        // A text that is no number reads as 0, and so does the null below it.
        QCOMPARE(s.clearingCost, 0.0);
        QCOMPARE(s.otherCost, 0.0);
        QCOMPARE(s.extraCost, 12.5);
        // The fraction is cut off and not rounded: 2.9 gives 2.
        QCOMPARE(s.poCount, qint64(2));
        // A balance of 0.0011 is just over the 0.001 line, so it still counts as owing, although
        // it would print as 0.00.
        QVERIFY(s.owing());
        QCOMPARE(s.orders.size(), 2); // an entry that is no object reads as an empty order
        // A null supplier stays absent and does not turn into an empty name.
        QVERIFY(!s.orders[0].supplierName);
        QCOMPARE(s.orders[0].balance, 0.0);
        // The two lists differ here. The stray 7 among the movements is dropped, while the stray 3
        // among the purchases keeps its place as an order.
        QCOMPARE(s.orders[0].lines.size(), 1);
        QCOMPARE(s.orders[0].lines[0].quantity, 2.5);
        QCOMPARE(s.orders[0].lines[0].productName, QString());
        QCOMPARE(shipmentOf(R"({"purchases":null})").orders.size(), 0);
        QCOMPARE(shipmentOf(R"({"poCount":"3"})").poCount, qint64(0)); // only a JSON number counts
    }

    void titleAndDestination_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("branch");
        // There is no destination in this record or the next, so the branch is empty.
        QTest::newRow("reference trimmed") << R"({"reference":"  Feb box ","shipmentNo":"SHP-1"})"
                                           << "Feb box"
                                           << "";
        // A reference of nothing but blanks counts as none, and the title falls back to the
        // shipment number.
        QTest::newRow("blank reference") << R"({"reference":"   ","shipmentNo":"SHP-1"})"
                                         << "SHP-1"
                                         << "";
        // Without a branch name the id is shown in its place.
        QTest::newRow("no reference") << R"({"shipmentNo":"SHP-2","destinationBranchId":"b1"})"
                                      << "SHP-2"
                                      << "b1";
        // The name wins over the id. The title is empty because the record has neither a reference
        // nor a number.
        QTest::newRow("branch name") << R"({"destinationBranchId":"b1","destinationBranchName":"Main"})"
                                     << ""
                                     << "Main";
    }
    void titleAndDestination()
    {
        QFETCH(QString, record);
        QFETCH(QString, title);
        QFETCH(QString, branch);
        const Shipment s = Shipment::fromJson(json::parse(record));
        QCOMPARE(s.title(), title);
        QCOMPARE(s.branchName(), branch);
    }

    void expectedDateAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << "2026-03-01" << QDate(2026, 3, 1);
        QTest::newRow("late UTC stays that day") << "2026-03-01T23:30:00Z" << QDate(2026, 3, 1);
        // In UTC this moment is 19:30 on 28 February. The day must still be read from the text as
        // it stands, before any offset is applied.
        QTest::newRow("with an offset") << "2026-03-01T00:30:00+05:00" << QDate(2026, 3, 1);
        QTest::newRow("not a date") << "soon" << QDate();
        QTest::newRow("no date") << "" << QDate();
        // The text has the right form, but there is no month 13, so form alone is not enough.
        QTest::newRow("bad month") << "2026-13-01" << QDate();
    }
    void expectedDateAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(QDate, date);
        Shipment s;
        s.expectedDate = value;
        // An invalid QDate stands for "no date" in the table, so rows with and without a date can
        // share one comparison.
        QCOMPARE(s.expected().value_or(QDate()), date);
    }

    void statusLookAndActions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("tone");
        // Four places, with a letter where the action is offered and a dot where it is not. "T.RC"
        // reads: may go in transit, may not be marked arrived, may be received, may be cancelled.
        QTest::addColumn<QString>("actions"); // transit, arrived, receive, cancel
        // An ordered shipment can be received straight away; the steps in transit and arrived may
        // be skipped.
        QTest::newRow("ordered") << "ORDERED"
                                 << "Ordered" << int(StatusTone::blueGrey) << "T.RC";
        QTest::newRow("in transit") << "IN_TRANSIT"
                                    << "In transit" << int(StatusTone::blue) << ".ARC";
        QTest::newRow("arrived") << "ARRIVED"
                                 << "Arrived" << int(StatusTone::orange) << "..RC";
        // Received and cancelled are end states: nothing can be done from either.
        QTest::newRow("received") << "RECEIVED"
                                  << "Received" << int(StatusTone::green) << "....";
        QTest::newRow("cancelled") << "CANCELLED"
                                   << "Cancelled" << int(StatusTone::red) << "....";
        // A status this code does not know shows its raw word in grey. It gets no forward step,
        // since its place in the sequence is unknown, but it can still be received or cancelled.
        QTest::newRow("unknown") << "HELD"
                                 << "HELD" << int(StatusTone::grey) << "..RC";
    }
    void statusLookAndActions()
    {
        QFETCH(QString, status);
        QFETCH(QString, word);
        QFETCH(int, tone);
        QFETCH(QString, actions);
        const ShipmentStatusLook look = shipmentStatusLook(status);
        QCOMPARE(look.word, word);
        QCOMPARE(int(look.tone), tone);
        const ShipmentActions a = shipmentActions(status);
        // Written in the same four places as the table, so a failure shows at once which action is
        // wrong.
        const QString got = QString(a.markInTransit ? u'T' : u'.') + (a.markArrived ? u'A' : u'.') +
                            (a.receive ? u'R' : u'.') + (a.cancel ? u'C' : u'.');
        QCOMPARE(got, actions);
        Shipment s;
        s.status = status;
        // Ties the two together: a shipment is locked exactly when no action is left. A new status
        // that changes one of them has to change the other.
        QCOMPARE(s.locked(), actions == u"....");
    }

    void ordersPaidOwingAndRemovable_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<QString>("line");
        // Exactly 0.001 still counts as paid. Nothing has been paid on the order itself, as total
        // less balance is 0, so it may also be taken out.
        QTest::newRow("balance 0.001 is paid")
            << "ORDERED" << 0.001 << 0.001 << true << true << "PO-1 • 1 item(s) • paid";
        // The odd case just past the line: the order owes, yet the amount prints as GHS 0.00 in
        // two decimals.
        QTest::newRow("balance 0.0011 owes")
            << "ORDERED" << 0.0011 << 0.0011 << false << true << "PO-1 • 1 item(s) • owing GHS 0.00";
        // What was paid is total less balance, 10 - 9.999 = 0.001, and this is still small enough
        // to count as nothing. The balance rounds to 10.00 on screen.
        QTest::newRow("0.001 paid on it")
            << "ORDERED" << 10.0 << 9.999 << false << true << "PO-1 • 1 item(s) • owing GHS 10.00";
        // Here 10 - 9.9989 = 0.0011 has been paid, just over the line, so the order is held in the
        // shipment.
        QTest::newRow("0.0011 paid on it")
            << "ORDERED" << 10.0 << 9.9989 << false << false << "PO-1 • 1 item(s) • owing GHS 10.00";
        // Nothing is paid here, so it is the status alone that stops the removal.
        QTest::newRow("received") << "RECEIVED" << 40.0 << 40.0 << false << false
                                  << "PO-1 • 1 item(s) • owing GHS 40.00";
        // Paid and removable are opposite questions about money: with 40 of 40 paid nothing is
        // owed, but the payment keeps the order in.
        QTest::newRow("paid in full")
            << "ORDERED" << 40.0 << 0.0 << true << false << "PO-1 • 1 item(s) • paid";
    }
    void ordersPaidOwingAndRemovable()
    {
        QFETCH(QString, status);
        QFETCH(double, total);
        QFETCH(double, balance);
        QFETCH(bool, paid);
        QFETCH(bool, removable);
        QFETCH(QString, line);
        // The JSON gives only the number and one movement, which is where "1 item(s)" comes from.
        // Status and amounts are then set from the row, so the doubles arrive as written in the
        // table.
        ShipmentOrder o = orderOf(R"({"purchaseNo":"PO-1","movements":[{"quantity":1}]})");
        o.status = status;
        o.total = total;
        o.balance = balance;
        QCOMPARE(o.isPaid(), paid);
        QCOMPARE(o.removable(), removable);
        QCOMPARE(shipmentOrderLine(o, QStringLiteral("GHS")), line);
    }

    void fieldsAreFilled_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("numText");
        QTest::addColumn<QString>("unitCost");
        // The two kinds of field treat 0 differently. A cost field of the shipment is left empty,
        // while a unit cost shows "0.0".
        QTest::newRow("zero") << 0.0 << ""
                              << "0.0";
        // Whole numbers lose their decimals in the first form and keep one in the second.
        QTest::newRow("whole") << 150.0 << "150"
                               << "150.0";
        QTest::newRow("decimal") << 12.5 << "12.5"
                                 << "12.5";
        // The double nearest to 0.1 is not exactly 0.1. The text must be the shortest that reads
        // back as the same number, not a long tail of digits.
        QTest::newRow("shortest") << 0.1 << "0.1"
                                  << "0.1";
    }
    void fieldsAreFilled()
    {
        QFETCH(double, value);
        QFETCH(QString, numText);
        QFETCH(QString, unitCost);
        QCOMPARE(shipmentNumText(value), numText);
        QCOMPARE(unitCostText(value), unitCost);
        // An unknown unit cost leaves the field empty, which keeps it apart from a known cost of
        // 0.
        QCOMPARE(unitCostText(std::nullopt), QString());
    }

    void listLine_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("line");
        // The destination is handed in by the caller and is not taken from the record. The ETA is
        // cut to its day as written, so 23:30 UTC stays 1 March.
        QTest::newRow("everything")
            << R"({"poCount":2,"expectedDate":"2026-03-01T23:30:00Z","extraCost":1250})"
            << "Main shop"
            << "2 supplier order(s) • Main shop • ETA 2026-03-01 • extra GHS 1,250.00";
        // The count and the destination keep their places even when the destination is empty,
        // hence the separator at the end. An unreadable ETA and an extra cost of 0 are left out
        // together with their separators.
        QTest::newRow("unknown branch, no ETA, no extra")
            << R"({"poCount":1,"expectedDate":"soon","extraCost":0})"
            << ""
            << "1 supplier order(s) • ";
    }
    void listLine()
    {
        QFETCH(QString, record);
        QFETCH(QString, destination);
        QFETCH(QString, line);
        QCOMPARE(
            shipmentListLine(Shipment::fromJson(json::parse(record)), destination, QStringLiteral("GHS")),
            line);
    }

    void bodiesInTheirKeyOrder()
    {
        QCOMPARE(jsonText(shipmentStatusBody(QStringLiteral("IN_TRANSIT"))),
                 QStringLiteral(R"({"status":"IN_TRANSIT"})"));
        // A cleared field and one that is not a number go as 0; an emptied reference is sent.
        QCOMPARE(
            jsonText(shipmentCostsBody(QStringLiteral("  "), QStringLiteral(" 150 "), QString(),
                                       QStringLiteral("abc"))),
            QStringLiteral(R"({"reference":"","freightCost":150.0,"clearingCost":0.0,"otherCost":0.0})"));
        // A new shipment leaves a blank reference out. The costs body above sends it as ""
        // instead, because there an empty text is how an existing reference gets cleared.
        QCOMPARE(
            jsonText(newShipmentBody(QStringLiteral("   "), QStringLiteral("b1"), QStringLiteral("12.5"),
                                     QStringLiteral("x"), QString())),
            QStringLiteral(
                R"({"destinationBranchId":"b1","freightCost":12.5,"clearingCost":0.0,"otherCost":0.0})"));
        // The reference is trimmed and comes first when there is one. The three costs are sent
        // even if their fields were left alone.
        QCOMPARE(
            jsonText(newShipmentBody(QStringLiteral(" Feb "), QStringLiteral("b1"), {}, {}, {})),
            QStringLiteral(
                R"({"reference":"Feb","destinationBranchId":"b1","freightCost":0.0,"clearingCost":0.0,"otherCost":0.0})"));
        // With a shipment chosen, the typed reference is ignored: the body names one target, not
        // two.
        QCOMPARE(jsonText(trackBody(QStringLiteral("s1"), QStringLiteral("REF"))),
                 QStringLiteral(R"({"shipmentId":"s1"})"));
        // Without a chosen shipment the trimmed reference is sent alone.
        QCOMPARE(jsonText(trackBody(std::nullopt, QStringLiteral(" REF "))),
                 QStringLiteral(R"({"reference":"REF"})"));
        // With neither, the body is an empty object and holds no blank reference.
        QCOMPARE(jsonText(trackBody(std::nullopt, QStringLiteral("  "))), QStringLiteral("{}"));
    }

    void addedOrderLines()
    {
        const QList<ShipmentOrderDraftLine> lines{
            {QStringLiteral("p1"), 2, 12.5},           // goes
            {std::nullopt, 3, 4},                      // no product: counts in the total, not sent
            {QStringLiteral("p2"), 0, 5},              // quantity 0: dropped
            {QStringLiteral("p3"), -1, 5},             // negative: dropped
            {QStringLiteral("p4"), 1.5, std::nullopt}, // no cost: sent without one
            {QStringLiteral("p5"), 1, 0},              // a cost of 0 is no cost either
        };
        // The total covers the lines as typed, also those that will not be sent: 2 x 12.5 + 3 x 4
        // + 0 x 5 - 1 x 5 = 32. The line without a cost adds nothing. What is sent comes from
        // linesToSend, so the two can disagree.
        QCOMPARE(draftTotal(lines), 25.0 + 12 + 0 - 5);
        // Left are p1, p4 and p5: a line needs a product and a quantity above 0, but no cost.
        QCOMPARE(linesToSend(lines).size(), 3);
        // The body is given the full list and filters it itself, so callers need not do so first.
        // p4 and p5 both go without "unitCost", as a cost of 0 is treated like a missing one.
        QCOMPARE(jsonText(shipmentOrderBody(QStringLiteral("sup-1"), QStringLiteral("  "), lines)),
                 QStringLiteral(
                     R"({"supplierId":"sup-1","lines":[{"productId":"p1","quantity":2.0,"unitCost":12.5},)"
                     R"({"productId":"p4","quantity":1.5},{"productId":"p5","quantity":1.0}]})"));
        // A reference is trimmed and stands between supplier and lines.
        QVERIFY(jsonText(shipmentOrderBody(QStringLiteral("sup-1"), QStringLiteral(" INV-9 "), lines))
                    .startsWith(QStringLiteral(R"({"supplierId":"sup-1","reference":"INV-9","lines":)")));
    }

    void paymentWithinTheBalance_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the whole balance") << 25.0 << 25.0 << false;
        QTest::newRow("part") << 10.0 << 25.0 << false;
        // The thousandth gives room for rounding in the doubles. 25.001 passes and 25.01, the next
        // real amount of money, does not.
        QTest::newRow("within 0.001") << 25.001 << 25.0 << false;
        QTest::newRow("a cent more") << 25.01 << 25.0 << true;
    }
    void paymentWithinTheBalance()
    {
        QFETCH(double, amount);
        QFETCH(double, balance);
        QFETCH(bool, refused);
        // An empty result means the amount may be paid; a value is the reason to refuse it.
        QCOMPARE(shipmentPaymentProblem(amount, balance).has_value(), refused);
        ShipmentOrder o;
        o.id = QStringLiteral("o1");
        o.supplierId = QStringLiteral("sup-1");
        // The body is also built for the refused row, because it does not look at the balance.
        // Whoever sends it has to ask shipmentPaymentProblem first. The expected amount is written
        // by the same JSON writer, so both sides spell the number alike.
        QCOMPARE(
            jsonText(shipmentPaymentBody(o, amount, QStringLiteral("mobile_money"))),
            QStringLiteral(R"({"supplierId":"sup-1","purchaseId":"o1","amount":%1,"method":"mobile_money"})")
                .arg(json::toJsonText(boost::json::value(amount))));
    }
};

QTEST_GUILESS_MAIN(TestShipmentRecords)
#include "tst_shipment_records.moc"
