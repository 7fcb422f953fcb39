// What a refund takes back and sends: the selection rules (ticks, clamped
// quantities, "Refund full" / "Clear all", the total with tax), the body
// posted, its client UUID across retries, and the refund receipt.
#include "sales_fixtures.h"

#include "features/sales/refunds/refund_selection.h"
#include "features/sales/refunds/sale_texts.h"

#include "core/json_writer.h"
#include "services/sales/refund_service.h"
#include "services/settings/business_settings.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::sales;

namespace {

// Line 0: 2 x 10.00 at 15% tax; line 1: 3 x 4.00 at 10% off, no tax;
// line 2: 1.5 x 2.00 at 5% off and 12.5% tax.
SalesOrder threeLines()
{
    // The order's own totals are 0, so the amounts expected in the tests can only come from the
    // lines. Missing keys matter too: line a has no discount and line b no tax, which count as 0,
    // and neither has a variant, which is sent as null.
    return test::salesOrder(
        R"({"id":"so-9","orderNo":"INV-9","type":"INVOICE","status":"PAID","branchId":"b","customerId":null,)"
        R"("subtotal":0,"total":0,"createdAt":"2024-06-15T10:00:00Z","lines":[)"
        R"({"id":"a","productId":"p-a","description":"A","quantity":2,"unitPrice":10,"taxRate":15},)"
        R"({"id":"b","productId":"p-b","description":"B","quantity":3,"unitPrice":4,"discountPct":10},)"
        R"({"id":"c","productId":"p-c","variantId":"v-c","description":"C","quantity":1.5,"unitPrice":2,)"
        R"("discountPct":5,"taxRate":12.5}]})");
}

// Steps: "q<line>=<typed>", "t<line>=0|1", "all" (the Refund full / Clear all button).
void apply(RefundSelection &s, const QStringList &steps)
{
    // Steps run in the order given, and the order matters: "all" acts on the state that the
    // earlier steps left.
    for (const QString &step : steps) {
        if (step == QLatin1String("all")) {
            // The one button works both ways: with everything at full it clears the ticks,
            // otherwise it ticks the lines and puts their quantities back.
            s.toggleAll();
            continue;
        }
        const qsizetype line = step.mid(1, 1).toInt();
        const QString value = step.mid(3);
        if (step.startsWith(QLatin1Char('q')))
            s.setQuantityText(line, value);
        else
            s.setTicked(line, value == QLatin1String("1"));
    }
}

// These values show up in the header, footer and amounts of the receipt expected in
// refundReceiptText(), so a change here must be made there too.
BusinessSettings shop()
{
    BusinessSettings s;
    s.shopName = QStringLiteral("Demo Shop");
    s.addressLine = QStringLiteral("12 Ring Road");
    s.city = QStringLiteral("Accra");
    s.phone = QStringLiteral("030 200");
    s.receiptFooter = QStringLiteral("Thank you!");
    s.currency = QStringLiteral("GHS");
    return s;
}

} // namespace

// The tests work on RefundSelection and the receipt text directly, without a screen or a server.
// The data-driven ones apply typed steps to a fresh selection per row, so rows do not affect each
// other.
class TestRefundRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void selection_data()
    {
        // The quantities column covers unticked lines as well, since unticking keeps the quantity.
        // The ticks column has one digit per line, in line order.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("quantities");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<bool>("allFull");
        // 23.00 + 10.80 + 3.20625 with every line at its sold quantity.
        QTest::newRow("every line ticked at full quantity") << QStringList{} << "37.00625"
                                                            << "2 3 1.5"
                                                            << "111" << true;
        // 1 x 10.00 x 1.15 = 11.50. The two unticked lines keep their 3 and 1.5 but add nothing.
        QTest::newRow("1 of 2 at 10.00 and 15% adds 11.50") << QStringList{"t1=0", "t2=0", "q0=1"} << "11.5"
                                                            << "1 3 1.5"
                                                            << "100" << false;
        // 4.00 less 10% is 3.60, and this line has no tax to add.
        QTest::newRow("a discount comes off before tax") << QStringList{"t0=0", "t2=0", "q1=1"} << "3.6"
                                                         << "2 1 1.5"
                                                         << "010" << false;
        // 5 is clamped to the 3 sold, so the total is 3 x 4.00 x 0.9 = 10.80.
        QTest::newRow("above the sold quantity counts as sold")
            << QStringList{"t0=0", "t2=0", "q1=5"} << "10.8"
            << "2 3 1.5"
            << "010" << false;
        QTest::newRow("letters count as 0") << QStringList{"q0=abc"} << "14.00625"
                                            << "0 3 1.5"
                                            << "111" << false;
        QTest::newRow("a negative counts as 0") << QStringList{"q1=-2"} << "26.20625"
                                                << "2 0 1.5"
                                                << "111" << false;
        QTest::newRow("decimals kept") << QStringList{"q2=0.5"} << "34.86875"
                                       << "2 3 0.5"
                                       << "111" << false;
        QTest::newRow("unticked lines add nothing, whatever their quantity")
            << QStringList{"t0=0", "t1=0", "t2=0"} << "0"
            << "2 3 1.5"
            << "000" << false;
        QTest::newRow("every quantity 0") << QStringList{"q0=0", "q1=0", "q2=0"} << "0"
                                          << "0 0 0"
                                          << "111" << false;
        // The lowered and the unticked line mean that not everything is at full, so the button
        // fills up instead of clearing.
        QTest::newRow("Refund full after a lowered line: all back at sold")
            << QStringList{"q0=1", "t2=0", "all"} << "37.00625"
            << "2 3 1.5"
            << "111" << true;
        // The first "all" restores the lowered line to 2, and only the second, now starting from
        // full, clears the ticks.
        QTest::newRow("Clear all: none ticked, quantities back at sold")
            << QStringList{"q0=1", "all", "all"} << "0"
            << "2 3 1.5"
            << "000" << false;
        // A new selection starts at full, so here the first press clears and the second fills up
        // again.
        QTest::newRow("Refund full after Clear all") << QStringList{"all", "all"} << "37.00625"
                                                     << "2 3 1.5"
                                                     << "111" << true;
    }
    void selection()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, total);
        QFETCH(QString, quantities);
        QFETCH(QString, ticks);
        QFETCH(bool, allFull);
        RefundSelection s(threeLines());
        apply(s, steps);
        // QCOMPARE compares doubles with a relative tolerance, which absorbs rounding in the
        // products. That tolerance shrinks to nothing at 0, so the rows expecting 0 need an exact
        // zero.
        QCOMPARE(s.total(), total.toDouble());
        QStringList q;
        QString t;
        for (qsizetype i = 0; i < s.size(); ++i) {
            // QString::number prints 2.0 as "2" and 1.5 as "1.5", which is how the expected column
            // is written.
            q << QString::number(s.quantity(i));
            t += s.ticked(i) ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(q.join(QLatin1Char(' ')), quantities);
        QCOMPARE(t, ticks);
        QCOMPARE(s.allFull(), allFull);
        // Exactly the ticked lines with a quantity go out.
        const RefundDraft d = s.draft(QStringLiteral("br-1"), QStringLiteral("Cash"));
        QCOMPARE(d.lines.size(), s.refundLines().size());
        QCOMPARE(s.receiptLines().size(), s.refundLines().size());
    }

    void bodyOfAWalkInRefund()
    {
        RefundSelection s(threeLines());
        // Line b is unticked and must be missing from the body; line c goes out with the lowered
        // 0.5 and not the 1.5 sold.
        apply(s, {"t1=0", "q2=0.5"});
        const RefundDraft d = s.draft(QStringLiteral("br-1"), QStringLiteral("Mobile Money"));
        // Comparing the written text, not the parsed object, also fixes the order of the keys and
        // the number format, such as 2.0 for a whole quantity. The UUID is handed to toJson()
        // separately, since the draft does not hold it.
        const std::string sent = json::writeJson(d.toJson(QStringLiteral("uuid-1")));
        QCOMPARE(sent,
                 std::string(R"({"type":"REFUND","branchId":"br-1","customerId":null,"refundOfId":"so-9",)"
                             R"("method":"Mobile Money","lines":[)"
                             R"({"productId":"p-a","variantId":null,"description":"A","quantity":2.0,)"
                             R"("unitPrice":10.0,"discountPct":0.0,"taxRate":15.0},)"
                             R"({"productId":"p-c","variantId":"v-c","description":"C","quantity":0.5,)"
                             R"("unitPrice":2.0,"discountPct":5.0,"taxRate":12.5}],"clientUuid":"uuid-1"})"));
        // A session without a branch sends null, and the customer's id when there is one.
        SalesOrder withCustomer = threeLines();
        withCustomer.customerId = QStringLiteral("cust-7");
        // No branch is given here, which has to come out as an explicit null and not as a missing
        // key.
        const boost::json::object body = RefundSelection(withCustomer)
                                             .draft(std::nullopt, QStringLiteral("Cash"))
                                             .toJson(QStringLiteral("u"));
        QVERIFY(body.at("branchId").is_null());
        QCOMPARE(body.at("customerId").as_string(), "cust-7");
    }

    // Confirming the same lines again (also paid back another way) retries
    // the kept attempt under its UUID; other lines are another refund.
    void aRetryIsTheSameRefund()
    {
        RefundSelection s(threeLines());
        const RefundDraft first = s.draft(QStringLiteral("br-1"), QStringLiteral("Cash"));
        // The kept attempt holds the body as it was sent, and sameRefund() is given that to
        // compare with a new draft.
        const KeptRefund kept{QStringLiteral("uuid-1"), QStringLiteral("so-9"), first.toJson(QStringLiteral("uuid-1"))};
        QVERIFY(sameRefund(kept, first));
        // Only the method differs, and that does not make it another refund.
        QVERIFY(sameRefund(kept, s.draft(QStringLiteral("br-1"), QStringLiteral("Card"))));
        apply(s, {"q0=1"});
        QVERIFY(!sameRefund(kept, s.draft(QStringLiteral("br-1"), QStringLiteral("Cash"))));
    }

    // Earlier refunds of the invoice ("product/variant/price/discount/tax/quantity"
    // per line, refunds split by "|") leave only the rest to refund.
    void earlierRefundsCount_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("quantities");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<bool>("allFull");
        // 2 sold - 1 refunded leaves 1. Full now means all that is left, so allFull holds although
        // the quantity is below the one sold.
        QTest::newRow("one of two refunded before") << "p-a//10/0/15/1" << QStringList{} << "1 3 1.5" << "111" << true;
        // Nothing is left of line a. The first "all" clears the other two lines and the second
        // ticks them again, but line a stays unticked and does not keep allFull from being true.
        QTest::newRow("a line refunded in full starts unticked and stays so")
            << "p-a//10/0/15/2" << QStringList{"all", "all"} << "0 3 1.5"
            << "011" << true;
        // 3 sold - 1 refunded leaves 2, so the typed 3 is clamped to 2.
        QTest::newRow("typed above what is left counts as left")
            << "p-b//4/10/0/1" << QStringList{"q1=3"} << "2 2 1.5" << "111" << true;
        // The earlier refund was at 9 and the invoice line is at 10, so nothing is deducted and
        // both remain refundable.
        QTest::newRow("another price is another line")
            << "p-a//9/0/15/2" << QStringList{} << "2 3 1.5" << "111" << true;
        // 1.5 - 0.5 - 0.5 = 0.5; the same line is deducted once per refund, not just for the first
        // match.
        QTest::newRow("two refunds add up")
            << "p-c/v-c/2/5/12.5/0.5|p-c/v-c/2/5/12.5/0.5" << QStringList{} << "2 3 0.5" << "111" << true;
    }
    void earlierRefundsCount()
    {
        QFETCH(QString, earlier);
        QFETCH(QStringList, steps);
        QFETCH(QString, quantities);
        QFETCH(QString, ticks);
        QFETCH(bool, allFull);
        QList<SalesOrder> refunds;
        for (const QString &refund : earlier.split(QLatin1Char('|'))) {
            QStringList lines;
            // Within one refund, lines are separated by ";".
            for (const QString &line : refund.split(QLatin1Char(';'))) {
                const QStringList f = line.split(QLatin1Char('/'));
                // A line without a variant needs a bare null, while a variant id needs quotes, so
                // the quotes are added here and not in the template.
                const QString variant =
                    f[1].isEmpty() ? QStringLiteral("null") : QString(QLatin1Char('"') + f[1] + QLatin1Char('"'));
                // The id and description are the same for each earlier line and differ from the
                // invoice's, so the rows that expect a deduction pass only if matching rests on
                // the other fields. Price, discount, tax and quantity go in unquoted, as JSON
                // numbers.
                lines << QStringLiteral(R"({"id":"r","productId":"%1","variantId":%2,"description":"x","unitPrice":%3,)"
                                        R"("discountPct":%4,"taxRate":%5,"quantity":%6})")
                             .arg(f[0], variant, f[2], f[3], f[4], f[5]);
            }
            // Recorded for a user without a branch: the branch is null.
            refunds << test::salesOrder(QStringLiteral(R"({"id":"rf","orderNo":"RF-1","type":"REFUND",)"
                                                       R"("status":"REFUNDED","branchId":null,"lines":[%1]})")
                                            .arg(lines.join(QLatin1Char(',')))
                                            .toStdString());
        }
        // The steps come after the earlier refunds are taken off, so typed quantities are clamped
        // to what is left.
        RefundSelection s(threeLines(), refunds);
        apply(s, steps);
        QStringList q;
        QString t;
        for (qsizetype i = 0; i < s.size(); ++i) {
            q << QString::number(s.quantity(i));
            t += s.ticked(i) ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(q.join(QLatin1Char(' ')), quantities);
        QCOMPARE(t, ticks);
        QCOMPARE(s.allFull(), allFull);
    }

    void refundReceiptText()
    {
        const SalesOrder invoice = test::salesOrder(test::invoiceJson());
        RefundSelection s(invoice);
        // Rice 1 of 2 (10.00 + 15%), oil 1.25 at 10% off (9.00, no tax): 20.50,
        // of which 19.00 before tax and 1.50 tax: the receipt adds up.
        apply(s, {"q0=1"});
        const QDateTime at(QDate(2024, 6, 15), QTime(14, 5));
        // Both the customer record and its id are removed, so that nothing of the customer remains
        // on the copy.
        SalesOrder walkIn = invoice;
        walkIn.customer.reset();
        walkIn.customerId.reset();
        // Only the missing customer line matters in this text, so the total is simply passed as 0.
        const QString text =
            refundReceipt(shop(), walkIn, QStringLiteral("Mobile Money"),
                          RefundSelection(walkIn).receiptLines(), 0, QStringLiteral("Kojo Asante"), at);
        QVERIFY(!text.contains(QStringLiteral("Customer:")));
        RefundSelection w(walkIn);
        apply(w, {"q0=1"});
        QCOMPARE(w.total(), 20.5);
        // The receipt is 42 characters wide: amounts end at the right edge, and header and footer
        // are centred, so "Demo Shop" with 9 characters gets 16 spaces. The oil line shows the
        // unit price of 8.00 but the amount after discount, 1.25 x 8.00 x 0.9 = 9.00. Subtotal
        // 10.00 + 9.00 and tax 1.50 on the rice make 20.50.
        const QString expected = QStringLiteral("                Demo Shop\n"
                                                "               12 Ring Road\n"
                                                "                  Accra\n"
                                                "               Tel: 030 200\n"
                                                "------------------------------------------\n"
                                                "        REFUND (against INV-1001)\n"
                                                "------------------------------------------\n"
                                                "Order: INV-1001\n"
                                                "Date : 2024-06-15 14:05\n"
                                                "Served by: Kojo Asante\n"
                                                "------------------------------------------\n"
                                                "Rice 5kg\n"
                                                "  1 x 10.00                      GHS 10.00\n"
                                                "Oil 1L\n"
                                                "  1.25 x 8.00                     GHS 9.00\n"
                                                "------------------------------------------\n"
                                                "Subtotal                         GHS 19.00\n"
                                                "Tax 15%                           GHS 1.50\n"
                                                "TOTAL                            GHS 20.50\n"
                                                "------------------------------------------\n"
                                                "Refund via Mobile Money          GHS 20.50\n"
                                                "------------------------------------------\n"
                                                "                Thank you!\n"
                                                "\n\n\n\n");
        QCOMPARE(refundReceipt(shop(), walkIn, QStringLiteral("Mobile Money"), w.receiptLines(), w.total(),
                               QStringLiteral("Kojo Asante"), at),
                 expected);
        // With a customer: the customer line after the cashier's.
        const QString named = refundReceipt(shop(), invoice, QStringLiteral("Cash"), s.receiptLines(),
                                            s.total(), QString(), at);
        // No cashier name is passed, so the "Served by" line is left out and the customer follows
        // the date directly. The name keeps its & and angle brackets, because the receipt is plain
        // text and must not be escaped.
        QVERIFY(named.contains(QStringLiteral("Date : 2024-06-15 14:05\nCustomer: Ama & Sons <Ltd>\n---")));
    }
};

// Nothing here opens a window, so the variant without a GUI application is enough and the tests
// need no display.
QTEST_GUILESS_MAIN(TestRefundRules)
#include "tst_refund_rules.moc"
