/*
 * Checks how the cart parks orders, brings them back and keeps them in a local table from one run
 * to the next. The tests drive the cart of a Till, then compare its held list with the rows read
 * through a separate store on the same database. A hold answers at once and its write completes
 * later, so a clash or a failed write shows only once events have run. A restore needs the
 * products and customers to rebuild lines, and it also sets where the HOLD numbering goes on, so
 * it belongs before the first hold of a run.
 */
#include "pos_fixtures.h"
#include "task_wait.h"
#include "test_home.h"

#include "core/clock.h"
#include "data/local/app_database.h"
#include "data/local/held_order_store.h"
#include "features/pos/cart/cart_provider.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tandivo;
using namespace tandivo::pos;
using test::customer;
using test::product;
using test::wait;

namespace {

// The 250 ms are there to show the difference between an order in memory, which keeps them, and
// its row, which is cut to whole seconds.
const QDateTime noon(QDate(2024, 6, 15), QTime(12, 0, 0, 250), Qt::LocalTime);

// The extra text goes in after the last key, so it must start with its own comma; a test can use
// it to write a key a second time. Numbers come out in short form, 1 rather than 1.0, and the
// replace calls for the unreadable rows depend on that.
QString line(const QString &productId, double quantity, double unitPrice, const QString &extra = {})
{
    return QStringLiteral(R"({"productId":"%1","variantId":null,"quantity":%2,"unitPrice":%3,)"
                          R"("discountPct":0,"taxRate":0,"priceOverridden":false%4})")
        .arg(productId)
        .arg(quantity)
        .arg(unitPrice)
        .arg(extra);
}

// customerId is pasted in as raw JSON, so a text id has to bring its own quotes. A bare 12
// therefore becomes a number, which one of the unreadable rows uses.
QString payload(const QStringList &lines, const QString &customerId = QStringLiteral("null"))
{
    return QStringLiteral(R"({"customerId":%1,"note":null,"lines":[%2]})")
        .arg(customerId, lines.join(QLatin1Char(',')));
}

// One till and its database; `restart()` gives a new cart over the same
// table, as the next run of the application has.
struct Till
{
    // The order of these members matters. They are built from top to bottom, so the test home is
    // in place before the database opens, and destroyed in reverse, so the cart goes before the
    // clock and database it was given.
    test::TestHome home;
    db::AppDatabase db{db::openConnection()};
    ManualClock clock{noon};
    std::unique_ptr<CartProvider> cart = std::make_unique<CartProvider>(db, clock);
    QList<Product> products{
        product("p1", R"("basePrice":5,"variants":[{"id":"v1","productId":"p1","size":"L","sku":"P1-L"}])"),
        product("p2", R"("basePrice":3,"tax":{"rate":15})")};
    QList<Customer> customers{customer("c1", "Ama")};

    // The held list, the numbering and the offers start afresh, and nothing is read until
    // restore() is called. Signal spies and references taken from the old cart are of no use
    // afterwards.
    void restart() { cart = std::make_unique<CartProvider>(db, clock); }
    // Writes the row past the cart, which therefore knows neither the order nor its number until a
    // restore reads the table.
    void store(const QString &ref, const QString &json, int secondsAfterNoon)
    {
        wait(db::HeldOrderStore(db).upsert(
            db::HeldOrdersCompanion::insert(ref, json, noon.addSecs(secondsAfterNoon))));
    }
    void restore() { wait(cart->restoreHeld(products, customers)); }
    QStringList heldRefs() const
    {
        QStringList refs;
        for (const HeldOrder &o : cart->held())
            refs << o.ref;
        return refs;
    }
    // The map sorts by reference and not by time, so compare the order of restored orders through
    // heldRefs(). As text, HOLD-10 would sort before HOLD-2.
    QMap<QString, QString> rows()
    {
        QMap<QString, QString> out;
        for (const db::HeldOrder &r : wait(db::HeldOrderStore(db).byTime()))
            out.insert(r.ref, r.payloadJson);
        return out;
    }
};

} // namespace

class TestHeldOrders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void holdingAnEmptyCartDoesNothing()
    {
        Till t;
        QSignalSpy spy(t.cart.get(), &CartProvider::changed);
        // The empty reference is how a caller learns that nothing was held.
        QCOMPARE(t.cart->holdCurrent(), QString());
        QVERIFY(t.cart->held().isEmpty());
        QCOMPARE(spy.count(), 0);
        QVERIFY(t.rows().isEmpty());
    }

    void holdParksTheCartAndStoresIt()
    {
        Till t;
        t.cart->setCustomer(t.customers[0]);
        t.cart->addProduct(t.products[0], t.products[0].variants[0]);
        t.cart->addProduct(t.products[1]);
        t.cart->setQuantity(t.cart->lines()[0], 2);
        t.cart->setDiscount(t.cart->lines()[0], 10);
        // Setting a price by hand also marks the line as overridden, which the stored JSON below
        // shows as true for p2 and false for p1.
        t.cart->setUnitPrice(t.cart->lines()[1], 4);
        const QList<CartLineRef> parked = t.cart->lines();

        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-1"));
        QVERIFY(t.cart->isEmpty());
        QVERIFY(!t.cart->customer());
        QCOMPARE(t.cart->held().size(), 1);
        const HeldOrder &order = t.cart->held()[0];
        // The elements are shared pointers, so this asks for the same line objects and not just
        // equal ones.
        QCOMPARE(QList<CartLineRef>(order.lines.cbegin(), order.lines.cend()), parked);
        QCOMPARE(order.customer->id, QStringLiteral("c1"));
        QCOMPARE(order.at, noon);
        QCOMPARE(order.note, std::nullopt);
        // The flag leaves the tax out. p1 has none and gives 2 x 5 less 10% = 9; p2 gives 4, or
        // 4.60 with its 15%, so the totals are 13.60 and 13.
        QCOMPARE(order.total(false), 2 * 5 * 0.9 + 4 * 1.15);
        QCOMPARE(order.total(true), 2 * 5 * 0.9 + 4);

        const QList<db::HeldOrder> rows = wait(db::HeldOrderStore(t.db).byTime());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].ref, QStringLiteral("HOLD-1"));
        QCOMPARE(rows[0].at, noon.addMSecs(-250)); // whole seconds
        QCOMPARE(rows[0].payloadJson,
                 QStringLiteral(R"({"customerId":"c1","note":null,"lines":[)"
                                R"({"productId":"p1","variantId":"v1","quantity":2.0,"unitPrice":5.0,)"
                                R"("discountPct":10.0,"taxRate":0.0,"priceOverridden":false},)"
                                R"({"productId":"p2","variantId":null,"quantity":1.0,"unitPrice":4.0,)"
                                R"("discountPct":0.0,"taxRate":15.0,"priceOverridden":true}]})"));
    }

    void restoredReferencesContinueTheNumbering()
    {
        Till t;
        t.store("HOLD-7", payload({line("p1", 1, 5)}), 20);
        t.store("HOLD-3", payload({line("p2", 2, 3)}), 10);
        QSignalSpy spy(t.cart.get(), &CartProvider::changed);
        t.restore();
        // One signal for the whole restore, not one for each order.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(t.heldRefs(), (QStringList{"HOLD-3", "HOLD-7"})); // oldest first
        t.cart->addProduct(t.products[0]);
        // Numbering goes on from the highest stored number, 7, and does not fill the gap at
        // HOLD-4.
        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-8"));
        t.cart->addProduct(t.products[1]);
        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-9"));

        // Only the first restore of a run reads the table.
        t.store("HOLD-20", payload({line("p1", 1, 5)}), 30);
        t.restore();
        // Two restored and two held since; reading HOLD-20 would have made five.
        QCOMPARE(t.cart->held().size(), 4);
    }

    void recallParksTheCurrentCart()
    {
        Till t;
        t.cart->addProduct(t.products[0]);
        t.cart->setQuantity(t.cart->lines()[0], 3);
        const CartLineRef held = t.cart->lines()[0];
        t.cart->holdCurrent();
        t.cart->addProduct(t.products[1]);

        // The cart is not empty, so recalling HOLD-1 first parks the p2 line under the next number
        // with the automatic note. The row of HOLD-1 goes and that of HOLD-2 arrives.
        t.cart->recall(t.cart->held()[0]);
        QCOMPARE(t.heldRefs(), QStringList{"HOLD-2"});
        QCOMPARE(t.cart->held()[0].note, std::optional<QString>(CartProvider::autoHeldNote));
        QCOMPARE(t.cart->held()[0].lines[0]->product.id, QStringLiteral("p2"));
        QCOMPARE(t.cart->lines(), QList<CartLineRef>{held}); // the very line, as it was
        QCOMPARE(held->quantity, 3.0);
        QCOMPARE(t.rows().keys(), QStringList{"HOLD-2"});

        // A stale copy of an order no longer held changes nothing.
        const HeldOrder stale = t.cart->held()[0];
        t.cart->discardHeld(stale);
        QVERIFY(t.cart->held().isEmpty());
        t.cart->recall(stale);
        // The unchanged line and the empty table together show that the current cart was not
        // parked for an order that could not be recalled.
        QCOMPARE(t.cart->lines(), QList<CartLineRef>{held});
        QVERIFY(t.rows().isEmpty());
    }

    void discardTakesExactlyThatOrder_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first") << 0 << QStringList{"HOLD-2", "HOLD-3"};
        QTest::newRow("middle") << 1 << QStringList{"HOLD-1", "HOLD-3"};
        QTest::newRow("last") << 2 << QStringList{"HOLD-1", "HOLD-2"};
    }
    void discardTakesExactlyThatOrder()
    {
        QFETCH(int, which);
        QFETCH(QStringList, left);
        Till t;
        for (int i = 0; i < 3; ++i) {
            t.cart->addProduct(t.products[i % 2]);
            t.cart->holdCurrent();
        }
        // The order has to be identified before the list shifts. Looked at after the removal, the
        // reference would name the next order, or lie past the end in the row for the last one.
        t.cart->discardHeld(t.cart->held()[which]); // a reference into the list it changes
        QCOMPARE(t.heldRefs(), left);
        QCOMPARE(t.rows().keys(), left);

        // A new cart over the same table shows that the row was removed too and not just the entry
        // in memory.
        t.restart();
        t.restore();
        QCOMPARE(t.heldRefs(), left);
    }

    // An order the cashier lets go while the stored ones are still being read
    // stays gone, though the read saw its row.
    void orderLetGoDuringTheRestoreStaysGone_data()
    {
        QTest::addColumn<bool>("recall");
        QTest::newRow("recalled") << true;
        QTest::newRow("discarded") << false;
    }
    void orderLetGoDuringTheRestoreStaysGone()
    {
        QFETCH(bool, recall);
        Till t;
        t.cart->addProduct(t.products[1]);
        t.cart->holdCurrent();
        t.cart->addProduct(t.products[0]);
        t.cart->holdCurrent();
        // The read is queued behind both writes, the removal behind the read.
        QCoro::Task<> restoring = t.cart->restoreHeld(t.products, t.customers);
        // A copy, because the order leaves the held list during the call below. The cart is empty
        // at this point, so the recall parks nothing of its own.
        const HeldOrder first = t.cart->held()[0];
        if (recall)
            t.cart->recall(first);
        else
            t.cart->discardHeld(first);
        wait(std::move(restoring));
        // The read found both rows. HOLD-1 must not return from it, and HOLD-2, which is already
        // held, must not appear twice.
        QCOMPARE(t.heldRefs(), QStringList{"HOLD-2"});
        QCOMPARE(t.rows().keys(), QStringList{"HOLD-2"});
    }

    void newHoldNeverReplacesAStoredOrder()
    {
        Till t;
        const QString stored = payload({line("p2", 4, 3)});
        // Ten minutes before noon, so this order comes first when the restart sorts by time.
        t.store("HOLD-1", stored, -600);
        t.db.failOperation(1); // the restore cannot read the table
        t.restore();
        QVERIFY(t.cart->held().isEmpty());

        t.cart->addProduct(t.products[0]);
        QSignalSpy spy(t.cart.get(), &CartProvider::changed);
        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-1")); // the numbering is not known yet
        // The write finds HOLD-1 taken and the order moves to another number instead of
        // overwriting the row. That happens after holdCurrent() has returned, hence the polling. A
        // caller must not treat the returned reference as final in this case.
        QTRY_COMPARE(t.heldRefs(), QStringList{"HOLD-2"});         // the next free number
        // One signal for the hold and one for the new number; the spy was set up after the product
        // was added.
        QCOMPARE(spy.count(), 2);
        const QMap<QString, QString> rows = t.rows();
        QCOMPARE(rows.keys(), (QStringList{"HOLD-1", "HOLD-2"}));
        QCOMPARE(rows.value("HOLD-1"), stored);

        t.restart();
        t.restore();
        QCOMPARE(t.heldRefs(), (QStringList{"HOLD-1", "HOLD-2"}));
        QCOMPARE(t.cart->held()[0].lines[0]->quantity, 4.0);
    }

    void restoreRebuildsAgainstTheCatalogue()
    {
        Till t;
        t.store("HOLD-1",
                payload({line("p1", 2, 4.5, R"(,"variantId":"gone")"), line("gone", 1, 9),
                         line("p2", 1, 2, R"(,"priceOverridden":"true")")},
                        R"("c-gone")"),
                0);
        t.restore();
        QCOMPARE(t.cart->held().size(), 1);
        const HeldOrder order = t.cart->held()[0];
        // The line of the unknown product is dropped and the order survives with the other two.
        QCOMPARE(order.lines.size(), 2);
        QCOMPARE(order.lines[0]->variant, std::nullopt);
        QCOMPARE(order.lines[0]->unitPrice, 4.5);         // the stored price, not the catalogue's 5
        QCOMPARE(order.lines[1]->priceOverridden, false); // only the boolean true counts
        // A customer who is no longer known is dropped without losing the order.
        QVERIFY(!order.customer);
        QCOMPARE(order.at, noon.addMSecs(-250)); // stored to the second

        t.cart->setOffers(
            test::offersFrom(R"([{"name":"Half","kind":"PERCENT_OFF","scope":"ALL","value":50}])"));
        t.cart->recall(order);
        // Half of 2 x 4.50. The discount is not part of the stored line, so the recall works it
        // out from the offers set now.
        QCOMPARE(t.cart->lines()[0]->offerDiscount, 4.5); // offers worked out again
        t.cart->setQuantity(t.cart->lines()[0], 3);
        // The stored price of 4.50 holds just until the line changes: it was not marked as
        // overridden, so the new quantity brings back the catalogue's 5.
        QCOMPARE(t.cart->lines()[0]->unitPrice, 5.0); // repriced once changed
        QVERIFY(t.rows().isEmpty());
    }

    void ordersOfMissingProductsStayStored()
    {
        Till t;
        const QString missing = payload({line("gone", 1, 9)});
        t.store("HOLD-5", missing, 0);
        t.store("HOLD-2", payload({}), 1); // nothing in it: removed as before

        // An empty catalogue (no pull yet) reads nothing and tries again later.
        wait(t.cart->restoreHeld({}, {}));
        // Even the order without lines is still there, so the clean-up waits for a real catalogue
        // as well.
        QCOMPARE(t.rows().size(), 2);

        t.restore();
        QVERIFY(t.cart->held().isEmpty());
        t.cart->addProduct(t.products[0]);
        // HOLD-5 is not in the held list, yet its number counts as taken. Starting from the held
        // orders alone would give HOLD-1.
        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-6"));
        const QMap<QString, QString> rows = t.rows();
        // HOLD-2, which had no lines, was deleted by the second restore, while the order with the
        // missing product stayed.
        QCOMPARE(rows.keys(), (QStringList{"HOLD-5", "HOLD-6"}));
        QCOMPARE(rows.value("HOLD-5"), missing);

        // Once the product is back, the order comes back too.
        t.restart();
        t.products << product("gone", R"("basePrice":9)");
        t.restore();
        QCOMPARE(t.heldRefs(), (QStringList{"HOLD-5", "HOLD-6"}));
    }

    void unreadableRowIsSkippedAndKept_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("not json") << "{lines:";
        QTest::newRow("not an object") << "[1]";
        QTest::newRow("lines not a list") << R"({"lines":{}})";
        QTest::newRow("line not an object") << R"({"lines":[7]})";
        QTest::newRow("product id not text") << R"({"lines":[{"productId":1}]})";
        QTest::newRow("quantity as text")
            << payload({line("p1", 1, 5).replace("\"quantity\":1", "\"quantity\":\"1\"")});
        QTest::newRow("price as a list")
            << payload({line("gone", 1, 5).replace("\"unitPrice\":5", "\"unitPrice\":[]")});
        QTest::newRow("customer id not text") << payload({line("p1", 1, 5)}, "12");
    }
    void unreadableRowIsSkippedAndKept()
    {
        QFETCH(QString, bad);
        Till t;
        t.store("HOLD-1", payload({line("p1", 1, 5)}), 0);
        // Stored between two good rows in time, so a restore that stopped at the first bad row
        // would lose HOLD-2.
        t.store("HOLD-4", bad, 1);
        t.store("HOLD-2", payload({line("p2", 1, 3)}), 2);
        t.restore();
        QCOMPARE(t.heldRefs(), (QStringList{"HOLD-1", "HOLD-2"}));
        t.cart->addProduct(t.products[0]);
        // The number comes from the row's reference, so HOLD-4 counts although its content cannot
        // be read.
        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-5"));
        QCOMPARE(t.rows().value("HOLD-4"), bad);
        QCOMPARE(t.rows().size(), 4);
    }

    void failedWriteIsReported()
    {
        Till t;
        QSignalSpy failed(t.cart.get(), &CartProvider::heldOrderSaveFailed);
        // Set before the hold, so the fault strikes the write of the held order.
        t.db.failOperation(1);
        t.cart->addProduct(t.products[0]);
        QCOMPARE(t.cart->holdCurrent(), QStringLiteral("HOLD-1"));
        QCOMPARE(failed.count(), 0); // told after the hold, not during it
        // Waiting runs the event loop, which the report needs in order to arrive.
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed[0][0].toString(), QStringLiteral("HOLD-1"));
        QVERIFY(failed[0][1].toString().contains(QStringLiteral("Injected fault")));
        QCOMPARE(t.heldRefs(), QStringList{"HOLD-1"}); // still held for this run
        QVERIFY(t.rows().isEmpty());

        // The order parked by a recall is reported the same way.
        t.cart->addProduct(t.products[1]);
        // The recall below parks the p2 cart as HOLD-2, and the reference reported shows that the
        // fault strikes that write.
        t.db.failOperation(1);
        t.cart->recall(t.cart->held()[0]);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed[1][0].toString(), QStringLiteral("HOLD-2"));
    }
};

// No widget is used here, so a core application is enough; its event loop serves the waits above.
QTEST_GUILESS_MAIN(TestHeldOrders)
#include "tst_pos_held.moc"
