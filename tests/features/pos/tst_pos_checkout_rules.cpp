// The checkout's rules below its dialogs: tender arithmetic, the sale
// document and receipt of a fixture cart, the whole discount of a line, the
// drawer rule and repeated serials.
#include "pos_fixtures.h"

#include "core/json_writer.h"
#include "features/pos/checkout/sale_document.h"
#include "features/pos/checkout/serial_entry.h"
#include "features/pos/checkout/tenders.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::pos;
using test::product;

namespace {

using Tenders = QList<Tender>;

// Sets the fields directly, so no catalogue price or offer is worked out and a case can hold
// numbers such as an offer of 12 on a gross of 5. offerDiscount is an amount off the whole line,
// not off each unit: the soap line below is 3 at 4.00 with 4 off, which leaves 8.
CartLineRef line(Product p, double quantity, double unitPrice, double discountPct = 0,
                 double offerDiscount = 0, std::optional<QString> offerLabel = std::nullopt,
                 double taxRate = 0, std::optional<ProductVariant> variant = std::nullopt)
{
    auto l = std::make_shared<CartLine>();
    l->product = std::move(p);
    l->variant = std::move(variant);
    l->quantity = quantity;
    l->unitPrice = unitPrice;
    l->discountPct = discountPct;
    l->offerDiscount = offerDiscount;
    l->offerLabel = std::move(offerLabel);
    l->taxRate = taxRate;
    return l;
}

// The splits are taken as already settled: passing a change stores it beside them and deducts
// nothing.
PaymentResult paid(Tenders splits, double change = 0)
{
    return {std::move(splits), change, {}};
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds.
// QFETCH looks a column up by name and checks its type, so renaming or retyping a column has to be
// done in both slots.
class TestCheckoutRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tenderArithmetic_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<Tenders>("lines");
        // What is left of the typed lines once the change has come off them. Their order is kept,
        // and a line that reaches zero drops out.
        QTest::addColumn<Tenders>("recorded");
        QTest::addColumn<double>("change");
        QTest::addColumn<bool>("covered");

        const QString cash = tender::cash, card = tender::card, momo = tender::mobileMoney;
        QTest::newRow("exact cash") << 43.27 << Tenders{{cash, 43.27}} << Tenders{{cash, 43.27}} << 0.0
                                    << true;
        QTest::newRow("cash over the total")
            << 43.27 << Tenders{{cash, 50}} << Tenders{{cash, 43.27}} << 6.73 << true;
        QTest::newRow("card then cash: change off the cash")
            << 43.27 << Tenders{{card, 20}, {cash, 50}} << Tenders{{card, 20}, {cash, 23.27}} << 26.73
            << true;
        // 55 is paid on 10, so 45 goes back. The walk starts at the last line: the card's 5 is
        // used up first, and the cash then gives the other 40 and keeps 10.
        QTest::newRow("the last line used up by the change is dropped")
            << 10.0 << Tenders{{cash, 50}, {card, 5}} << Tenders{{cash, 10}} << 45.0 << true;
        // 35 is paid on 30. The last line covers the whole change of 5, so the two lines before it
        // stay as typed.
        QTest::newRow("change across three lines, last first")
            << 30.0 << Tenders{{card, 20}, {momo, 8}, {cash, 7}} << Tenders{{card, 20}, {momo, 8}, {cash, 2}}
            << 5.0 << true;
        // The shortfall shows in covered alone: the change stays 0 rather than going negative, and
        // the part payment is still recorded as typed.
        QTest::newRow("a cent short")
            << 43.27 << Tenders{{cash, 43.26}} << Tenders{{cash, 43.26}} << 0.0 << false;
        // The typed amount is 0.0005 short, which the tolerance lets through, and the line is
        // recorded rounded to the cent.
        QTest::newRow("within 0.001 is covered")
            << 43.27 << Tenders{{cash, 43.2695}} << Tenders{{cash, 43.27}} << 0.0 << true;
        QTest::newRow("zero total: no tenders") << 0.0 << Tenders{{cash, 0}} << Tenders{} << 0.0 << true;
        QTest::newRow("empty lines are not recorded")
            << 12.0 << Tenders{{cash, 12}, {card, 0}} << Tenders{{cash, 12}} << 0.0 << true;
        const QString voucher = tender::voucher, loyalty = tender::loyalty;
        // 35 is paid on 20. The walk back from the last line passes over the voucher, so the full
        // 15 comes off the cash before it.
        QTest::newRow("change comes off the cash, never off a voucher")
            << 20.0 << Tenders{{cash, 20}, {voucher, 15}} << Tenders{{cash, 5}, {voucher, 15}} << 15.0
            << true;
        QTest::newRow("a voucher above the total is not paid out")
            << 10.0 << Tenders{{voucher, 15}} << Tenders{{voucher, 10}} << 0.0 << true;
        // 17 is paid on 10, an excess of 7. The cash can give back 2 and disappears; the other 5
        // is cut from the voucher without being counted as change.
        QTest::newRow("cash used up before the voucher's surplus is left unused")
            << 10.0 << Tenders{{voucher, 15}, {cash, 2}} << Tenders{{voucher, 10}} << 2.0 << true;
        QTest::newRow("loyalty is never change either")
            << 10.0 << Tenders{{loyalty, 8}, {cash, 5}} << Tenders{{loyalty, 8}, {cash, 2}} << 3.0 << true;
        // The excess is 6. The cash returns its 4, and the loyalty line shrinks from 12 to 10 with
        // nothing paid out for it.
        QTest::newRow("loyalty above the total")
            << 10.0 << Tenders{{cash, 4}, {loyalty, 12}} << Tenders{{loyalty, 10}} << 4.0 << true;
    }
    void tenderArithmetic()
    {
        QFETCH(double, total);
        QFETCH(Tenders, lines);
        QFETCH(Tenders, recorded);
        QFETCH(double, change);
        QFETCH(bool, covered);
        // Coverage is judged on the amounts as typed, before any change comes off.
        double sum = 0;
        for (const Tender &t : lines)
            sum += t.amount;
        QCOMPARE(appliedTenders(lines, total), recorded);
        // QCOMPARE allows doubles a tiny relative difference, so 50 - 43.27 need not equal 6.73 to
        // the last bit. Against 0.0 that allowance vanishes, so the rows without change need a
        // result of exactly zero.
        QCOMPARE(settleTenders(lines, total).change, change);
        QCOMPARE(covers(sum, total), covered);
    }

    void paymentLabelsAndMethods()
    {
        // The label follows the order of the splits, and with no splits it is empty.
        QCOMPARE(paid({{tender::cash, 5}, {tender::card, 3}}).methodLabel(), QStringLiteral("Cash + Card"));
        QCOMPARE(paid({}).methodLabel(), QString());
        // The match is not on the exact method name: a custom method with "cash" in it, in another
        // letter case, counts as cash too.
        QVERIFY(paid({{QStringLiteral("Petty cash"), 1}}).hasCash());
        QVERIFY(!paid({{tender::card, 1}}).hasCash());
        QVERIFY(paid({{tender::online, 9}}).isOnline());
        // One online tender among others does not make the payment an online one.
        QVERIFY(!paid({{tender::online, 4}, {tender::cash, 5}}).isOnline());

        // Loyalty is offered above half a cent; a new line takes the first free method.
        QVERIFY(!paymentMethods(0.004).contains(tender::loyalty));
        QVERIFY(paymentMethods(0.006).contains(tender::loyalty));
        const QStringList offered = paymentMethods(0);
        // Each answer is added to the used list before the next question. After cash come card,
        // mobile money and bank; with those taken the answer is mobile money again, so a further
        // line still gets a method instead of an empty name.
        QStringList used{tender::cash};
        for (const QString &expected :
             {tender::card, tender::mobileMoney, tender::bank, tender::mobileMoney}) {
            const QString next = nextMethod(offered, used);
            QCOMPARE(next, expected);
            used << next;
        }
        // A voucher line counts at most its worth, a loyalty line the points' value.
        QCOMPARE(tenderCap(tender::voucher, 15.0, 0), std::optional<double>(15.0));
        QCOMPARE(tenderCap(tender::loyalty, std::nullopt, 7.5), std::optional<double>(7.5));
        // No value means no cap, which differs from a cap of 0. The points' value passed in has no
        // effect on a cash line.
        QCOMPARE(tenderCap(tender::cash, std::nullopt, 7.5), std::nullopt);
        QCOMPARE(tenderAmount(QStringLiteral(" 12.5 ")), 12.5);
        // Text that is not a number counts as 0, so it adds nothing to the sum paid.
        QCOMPARE(tenderAmount(QStringLiteral("abc")), 0.0);
    }

    void effectiveDiscount_data()
    {
        QTest::addColumn<CartLineRef>("cartLine");
        QTest::addColumn<double>("pct");
        const Product p = product("p");
        // The gross is 2 x 10 = 20. The line's own 10% takes 2 and the offer 3, and 5 of 20 is
        // 25%.
        QTest::newRow("own and offer discount") << line(p, 2, 10, 10, 3) << 25.0;
        // 5 off 29.97 is 16.6833500166...%. The comparison is tight enough to fail on the
        // unrounded figure, so this row pins the rounding to six decimals.
        QTest::newRow("six decimals") << line(p, 3, 9.99, 0, 5) << 16.68335;
        // 12 off a gross of 5 would be 240%, so the result is capped at 100.
        QTest::newRow("offer above the gross") << line(p, 1, 5, 0, 12) << 100.0;
        // With a gross of 0 there is nothing to take a share of, so the answer is 0 in spite of
        // the line's own 50%.
        QTest::newRow("price 0") << line(p, 1, 0, 50) << 0.0;
        QTest::newRow("no discount") << line(p, 4, 2.5) << 0.0;
    }
    void effectiveDiscount()
    {
        QFETCH(CartLineRef, cartLine);
        QFETCH(double, pct);
        QCOMPARE(effectiveDiscountPct(*cartLine), pct);
    }

    // The exact text the outbox keeps (before its "clientUuid") and the receipt.
    void saleDocumentOfAFixtureCart_data()
    {
        QTest::addColumn<bool>("restaurant");
        QTest::addColumn<QString>("serviceType");
        // The part of the JSON that differs between rows, placed between customerId and splits. It
        // carries its own trailing comma, so the shop row can leave it empty.
        QTest::addColumn<QString>("head");
        QTest::newRow("shop") << false << QString() << QString();
        QTest::newRow("dine-in") << true << QStringLiteral("DINE_IN")
                                 << QStringLiteral(R"("serviceType":"DINE_IN","tableId":"t-4",)");
        // The context below names table t-4 in each row, yet the table is written for dine-in
        // alone.
        QTest::newRow("take-away") << true << QStringLiteral("TAKEAWAY")
                                   << QStringLiteral(R"("serviceType":"TAKEAWAY",)");
    }
    void saleDocumentOfAFixtureCart()
    {
        QFETCH(bool, restaurant);
        QFETCH(QString, serviceType);
        QFETCH(QString, head);
        const Product soap = product("soap", R"("name":"Soap","variants":[{"id":"soap-l","productId":"soap","size":"Large","sku":"SO-L"}])");
        const Product phone = product("phone", R"("name":"Phone X","trackSerial":true,"warrantyMonths":12)");
        const QList<CartLineRef> lines{
            line(soap, 3, 4, 0, 4, QStringLiteral("3 for 2"), 15, soap.variants.front()),
            line(phone, 2, 1000, 10, 0, std::nullopt, 15),
            line(phone, 1, 1000, 0, 0, std::nullopt, 15),
        };
        // Matched to the lines by position, so a line without serials still needs its empty entry.
        // The last phone has serials but no warranty here: the 12 months of its product are not
        // filled in, and the document leaves warrantyMonths out.
        const QList<std::optional<SerialResult>> serials{
            std::nullopt, SerialResult{{QStringLiteral("SN-1"), QStringLiteral("SN-2")}, 12},
            SerialResult{{QStringLiteral("SN-3")}, std::nullopt}};
        // These splits are net of the change: 20 + 2888 = 2908, and the 12 handed back shows on
        // the receipt but not in the document.
        const PaymentResult payment{{{tender::card, 20}, {tender::cash, 2888}}, 12, {}};
        const SaleContext context{.branchId = QStringLiteral("br-1"),
                                  .customerId = std::nullopt,
                                  .restaurant = restaurant,
                                  .serviceType = serviceType,
                                  .tableId = QStringLiteral("t-4"),
                                  .shiftId = QStringLiteral("shift-9")};
        const QString text = json::toJsonText(saleDocument(lines, serials, payment, 2908, context).toJson());
        // The test compares text, so the order of keys and the number format count: amounts carry
        // a decimal (3.0) while warrantyMonths does not (12). A missing customer or variant is
        // written as null, but serials, warrantyMonths and offerPct are left out when a line has
        // none. The soap's 4 off 12 gives 33.333333, which appears both as its whole discount and
        // as the offer's share; the phone's own 10% adds no offerPct.
        const char *tail =
            R"j("splits":[{"method":"Card","amount":20.0},{"method":"Cash","amount":2888.0}],"lines":[)j"
            R"j({"productId":"soap","variantId":"soap-l","description":"Soap (Large) (3 for 2)","quantity":3.0,)j"
            R"j("unitPrice":4.0,"discountPct":33.333333,"taxRate":15.0,"offerPct":33.333333},)j"
            R"j({"productId":"phone","variantId":null,"description":"Phone X","quantity":2.0,"unitPrice":1000.0,)j"
            R"j("discountPct":10.0,"taxRate":15.0,"serials":["SN-1","SN-2"],"warrantyMonths":12},)j"
            R"j({"productId":"phone","variantId":null,"description":"Phone X","quantity":1.0,"unitPrice":1000.0,)j"
            R"j("discountPct":0.0,"taxRate":15.0,"serials":["SN-3"]}],"amountPaid":2908.0,"shiftId":"shift-9"})j";
        const QString expected = QStringLiteral(R"({"type":"INVOICE","branchId":"br-1","customerId":null,)") +
                                 head + QString::fromUtf8(tail);
        QCOMPARE(text, expected);

        // The receipt: the display name without the offer, numbered by the clock.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1765700000123, Qt::UTC);
        const ReceiptTemplate receipt = saleReceipt(lines, payment,
                                                    {.now = at,
                                                     .customerName = std::nullopt,
                                                     .servedBy = QStringLiteral("Ama"),
                                                     .subtotal = 2908,
                                                     .taxTotal = 0,
                                                     .total = 2908});
        QCOMPARE(receipt.orderNo, QStringLiteral("LOCAL-1765700000123"));
        // The line total is 3 x 4 less the offer's 4. The tax rate of 15 is carried beside it and
        // not added in.
        QCOMPARE(receipt.lines.front(), ReceiptLine(QStringLiteral("Soap (Large)"), 3, 4, 8, 15));
        // 2 x 1000 less the line's own 10%.
        QCOMPARE(receipt.lines.at(1).lineTotal, 1800.0);
        QCOMPARE(receipt.paymentLabel, std::optional<QString>(QStringLiteral("Card + Cash")));
        QCOMPARE(receipt.change, std::optional<double>(12));
        QCOMPARE(receipt.paid, 2908.0);
        QVERIFY(receipt.render().contains(QStringLiteral("LOCAL-1765700000123")));
    }

    // Judged on the tenders once the change came off them.
    void drawerRule_data()
    {
        QTest::addColumn<std::optional<QString>>("fires");
        QTest::addColumn<Tenders>("typed");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("opens");
        const QString cash = tender::cash, card = tender::card;
        // No value stands for a till without a printer or drawer profile set, and the cash row
        // below shows that it still opens.
        const std::optional<QString> byCash = QStringLiteral("cash"), every = QStringLiteral("every_sale"),
                                     manual = QStringLiteral("manual"), none = std::nullopt;
        QTest::newRow("cash rule, cash") << byCash << Tenders{{cash, 50}} << 43.27 << true;
        QTest::newRow("cash rule, card") << byCash << Tenders{{card, 43.27}} << 43.27 << false;
        // 55 is paid on 40. The change of 15 uses up the cash line and takes 10 more off the card,
        // so just a card tender of 40 is left to judge.
        QTest::newRow("cash rule, cash used up by the change")
            << byCash << Tenders{{card, 50}, {cash, 5}} << 40.0 << false;
        // The change of 26.73 leaves 23.27 of the cash on record, which is enough to open the
        // drawer.
        QTest::newRow("cash rule, card and cash")
            << byCash << Tenders{{card, 20}, {cash, 50}} << 43.27 << true;
        QTest::newRow("no profile, cash") << none << Tenders{{cash, 10}} << 10.0 << true;
        QTest::newRow("unknown rule, card")
            << std::optional<QString>(QStringLiteral("x")) << Tenders{{card, 10}} << 10.0 << false;
        QTest::newRow("every sale, card") << every << Tenders{{card, 10}} << 10.0 << true;
        // The manual rule ignores the tenders, just as every_sale does in the row above, but with
        // the opposite answer.
        QTest::newRow("manual, cash") << manual << Tenders{{cash, 10}} << 10.0 << false;
    }
    void drawerRule()
    {
        QFETCH(std::optional<QString>, fires);
        QFETCH(Tenders, typed);
        QFETCH(double, total);
        QFETCH(bool, opens);
        // appliedTenders has to run first: judged on the typed lines, the case of the used-up cash
        // would open the drawer.
        QCOMPARE(drawerShouldFireFor(fires, paid(appliedTenders(typed, total))), opens);
    }

    void repeatedSerials_data()
    {
        QTest::addColumn<QList<QStringList>>("typed");
        QTest::addColumn<std::optional<QString>>("repeat");
        using L = QList<QStringList>;
        QTest::newRow("all different") << L{{"A1", "A2"}, {"B1"}} << std::optional<QString>();
        // The answer is the later entry, trimmed but in the letter case it was typed in, so AB12
        // and not ab12.
        QTest::newRow("across lines, any case, trimmed")
            << L{{"ab12"}, {"AB12 "}} << std::optional<QString>(QStringLiteral("AB12"));
        QTest::newRow("within a line") << L{{"X", " x"}} << std::optional<QString>(QStringLiteral("x"));
        QTest::newRow("blanks are not repeats") << L{{"", " "}, {""}} << std::optional<QString>();
        // The scan stops at the first entry that matches an earlier one. That is b, although A was
        // typed before B.
        QTest::newRow("the first repeat")
            << L{{"A", "B"}, {"b", "a"}} << std::optional<QString>(QStringLiteral("b"));
    }
    void repeatedSerials()
    {
        QFETCH(QList<QStringList>, typed);
        QFETCH(std::optional<QString>, repeat);
        QCOMPARE(repeatedSerial(typed), repeat);
        // A warranty is a whole number with spaces around it allowed. Blank text and a fraction
        // give no value rather than 0 or a rounded figure.
        QCOMPARE(warrantyFrom(QStringLiteral(" 12 ")), std::optional<qint64>(12));
        QCOMPARE(warrantyFrom(QStringLiteral("")), std::nullopt);
        QCOMPARE(warrantyFrom(QStringLiteral("1.5")), std::nullopt);
    }
};

// Runs on a core application without a GUI, so a test added here must not create a widget.
QTEST_GUILESS_MAIN(TestCheckoutRules)
#include "tst_pos_checkout_rules.moc"
