// Restaurant service at the till: the states of a restaurant till (table
// board, ordering, loaded order, take-away) and the back action with its
// dialogs open; the kitchen ticket and hand-over bodies; what the kitchen
// had surviving a refused hand-over; loading waiting orders; the refresh
// and its stale answers; a paid order's fulfilment across refusals and a
// restart; and the till closed while its requests hang.

#include "pos_fixtures.h"
#include "restaurant_rig.h"
#include "screen_shot.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/billed_order_store.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/checkout/payment_dialog.h"
#include "features/pos/checkout/sale_complete_dialog.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/restaurant/table_tile.h"
#include "features/pos/restaurant/waiting_orders_sheet.h"
#include "features/pos/till_bar.h"
#include "shared/bottom_sheet.h"
#include "shared/ui/theme.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>

using namespace tandivo;
using namespace tandivo::test;

namespace {

pos::TableTile *tileOf(QWidget *in, const QString &name)
{
    for (pos::TableTile *tile : in->findChildren<pos::TableTile *>(QStringLiteral("tableTile"))) {
        if (tile->table().name == name && tile->isVisible())
            return tile;
    }
    return nullptr;
}

void tapTable(pos::PosScreen *till, const QString &name)
{
    pos::TableTile *tile = tileOf(till, name);
    if (!tile)
        qFatal("no table \"%s\" on the board", qPrintable(name));
    QTest::mouseClick(tile, Qt::LeftButton);
}

void add(RestaurantRig &rig, const QString &productId, double quantity)
{
    for (const Product &p : rig.catalog().products()) {
        if (p.id != productId)
            continue;
        rig.cart().addProduct(p);
        for (const pos::CartLineRef &line : rig.cart().lines()) {
            if (line->product.id == productId)
                rig.cart().setQuantity(line, line->quantity - 1 + quantity);
        }
        return;
    }
    qFatal("no product %s", qPrintable(productId));
}

QString cartText(pos::CartProvider &cart)
{
    QStringList parts;
    for (const pos::CartLineRef &line : cart.lines())
        parts << QStringLiteral("%1%2x%3")
                     .arg(line->product.id, line->variant ? QLatin1Char('/') + line->variant->id : QString())
                     .arg(line->quantity);
    return parts.join(u' ');
}

bool visible(RestaurantRig &rig, const char *name)
{
    return rig.child(name)->isVisibleTo(rig.navigator.top());
}

QStringList payControls(RestaurantRig &rig)
{
    QStringList shown;
    for (const char *name :
         {"tablesButton", "sendToKitchenButton", "billButton", "payButton", "paymentNotPermitted"})
        if (visible(rig, name))
            shown << QString::fromLatin1(name);
    return shown;
}

QDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

template <typename T> T *shown(QWidget *till)
{
    for (T *d : till->findChildren<T *>()) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

void press(QWidget *target, Qt::Key key)
{
    QTest::keyClick(target, key);
}

// A request body as JSON text, numbers as the writer writes them.
std::string bodyOf(const RecordedRequest &request)
{
    return json::writeJson(request.json());
}

// A ticket's body without its clientUuid, which is checked on its own.
std::string ticketBodyOf(const RecordedRequest &request)
{
    boost::json::value body = request.json();
    body.as_object().erase("clientUuid");
    return json::writeJson(body);
}

std::string compact(const char *json)
{
    return json::writeJson(json::parse(std::string_view(json)));
}

// Table 5's order, waiting on the service, with an id that needs encoding.
const char *orderAtTable5 =
    R"([{"id":"a/b?c","tableId":"t5","pickupName":"Table 5","lines":[{"productId":"soup","quantity":1}]}])";
const char *fulfilOrderAtTable5 = "/sales-orders/pending/a/b?c/fulfill";

// Bills the order loaded at table 5 and closes its receipt.
void billTable5(RestaurantRig &rig, pos::PosScreen *till)
{
    tapTable(till, QStringLiteral("5"));
    QTest::mouseClick(rig.child<QPushButton>("billButton"), Qt::LeftButton);
    pos::PaymentDialog *payment = nullptr;
    QTRY_VERIFY((payment = shown<pos::PaymentDialog>(till)));
    QTest::keyClick(payment->amountEdit(0), Qt::Key_Return);
    pos::SaleCompleteDialog *receipt = nullptr;
    QTRY_VERIFY((receipt = shown<pos::SaleCompleteDialog>(till)));
    receipt->findChild<QPushButton *>(QStringLiteral("newOrder"))->click();
}

// Where the first request of `method` on `path` came in the server's log; -1: none.
qsizetype firstIndexOf(StandinServer &server, const char *method, const char *path)
{
    const std::vector<RecordedRequest> all = server.requests();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].method == method && all[i].path == path)
            return qsizetype(i);
    }
    return -1;
}

// Ends the hung fulfil requests once `count` of them came, unanswered (the
// connection closes: a POST is not sent again).
void endUnansweredFulfils(RestaurantRig &rig, const char *path, int count)
{
    QTRY_VERIFY_WITH_TIMEOUT(rig.server.countOf("POST", path) >= count, 30000);
    rig.server.releaseHung();
}

// A read of the waiting orders that tries the billed order's fulfil request
// again; the request hangs and is ended unanswered.
void refreshWithFulfilUnanswered(RestaurantRig &rig, pos::PosScreen *till, const char *path)
{
    // The earlier request has ended: the order waits to be sent again.
    QTRY_VERIFY_WITH_TIMEOUT(rig.scope.shared<pos::OrderFulfilment>().hasUnsent(), 30000);
    const int before = rig.server.countOf("POST", path);
    QCoro::Task<> read = till->restaurant()->refreshWaiting();
    endUnansweredFulfils(rig, path, before + 1);
    wait(std::move(read));
}

const char *soupAtTable5 =
    R"([{"id":"wo-5","ticketNo":"41","tableId":"t5","serviceType":"DINE_IN","pickupName":"Table 5",)"
    R"("total":30,"lines":[{"productId":"soup","quantity":2}]}])";

} // namespace

class TestPosRestaurant : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // From a fresh restaurant till, steps of a cashier; after them the till's
    // body, the order panel's buttons and the bar's table button.
    void stateTable_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("tableButton");
        const QString restaurant = R"({"businessType":"restaurant"})";
        QTest::newRow("choosing a table: the board")
            << restaurant << "[]" << QStringList{} << "tableBoard" << QStringList{} << "Table";
        QTest::newRow("ordering for a free table: send, no payment")
            << restaurant << "[]" << QStringList{"table:5", "add:soup"} << "sellingLayout"
            << QStringList{"tablesButton", "sendToKitchenButton"} << "Table 5";
        QTest::newRow("an occupied table loads its running order: bill")
            << restaurant << soupAtTable5 << QStringList{"table:5"} << "sellingLayout"
            << QStringList{"tablesButton", "sendToKitchenButton", "billButton"} << "Table 5";
        QTest::newRow("take-away from the board: the normal payment")
            << restaurant << "[]" << QStringList{"takeaway"} << "sellingLayout" << QStringList{"payButton"}
            << "";
        QTest::newRow("take-away keeps the cart and forgets the table")
            << restaurant << "[]" << QStringList{"table:5", "add:soup", "service:TAKEAWAY"} << "sellingLayout"
            << QStringList{"payButton"} << "";
        QTest::newRow("the Tables button drops the order: the board again")
            << restaurant << "[]" << QStringList{"table:5", "add:soup", "tables"} << "tableBoard"
            << QStringList{} << "Table";
        QTest::newRow("a hotel serves tables too")
            << R"({"businessType":"hotel"})"
            << "[]" << QStringList{} << "tableBoard" << QStringList{} << "Table";
        QTest::newRow("a shop: no board, no table, payment")
            << "{}"
            << "[]" << QStringList{"add:soup"} << "sellingLayout" << QStringList{"payButton"} << "";
    }
    void stateTable()
    {
        QFETCH(QString, settings);
        QFETCH(QString, waiting);
        QFETCH(QStringList, steps);
        QFETCH(QString, page);
        QFETCH(QStringList, buttons);
        QFETCH(QString, tableButton);
        RestaurantRig rig(settings);
        rig.desk.setWaiting(waiting.toStdString());
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_COMPARE(till->restaurant()->waiting().size(), qsizetype(json::parse(waiting).as_array().size()));
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("table:")))
                tapTable(till, step.mid(6));
            else if (step.startsWith(QLatin1String("add:")))
                add(rig, step.mid(4), 1);
            else if (step == QLatin1String("takeaway"))
                QTest::mouseClick(rig.child<QPushButton>("boardTakeaway"), Qt::LeftButton);
            else if (step.startsWith(QLatin1String("service:")))
                Q_EMIT till->bar()->serviceTypeChosen(step.mid(8));
            else if (step == QLatin1String("tables"))
                QTest::mouseClick(rig.child<QPushButton>("tablesButton"), Qt::LeftButton);
        }
        // The selling page shows once the tiles are made, off the interface thread.
        QTRY_COMPARE(rig.page(), page);
        if (page == QLatin1String("sellingLayout"))
            QCOMPARE(payControls(rig), buttons);
        auto *table = till->bar()->findChild<QToolButton *>(QStringLiteral("tableButton"));
        QCOMPARE(table->isVisibleTo(till) ? table->text() : QString(), tableButton);
        if (steps.contains(QStringLiteral("service:TAKEAWAY"))) {
            QCOMPARE(cartText(rig.cart()), QStringLiteral("soupx1"));
            QVERIFY(!till->state().tableId);
        }
    }

    // The board's texts: free tables with seats, an occupied one with its
    // amount, no floors with the way to take-away.
    void boardTexts()
    {
        RestaurantRig rig;
        rig.desk.setWaiting(soupAtTable5);
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_VERIFY(tileOf(till, QStringLiteral("5")) && tileOf(till, QStringLiteral("5"))->occupied());
        QCOMPARE(tileOf(till, QStringLiteral("5"))->lines(), (QStringList{"GHS 30", "in kitchen"}));
        QCOMPARE(tileOf(till, QStringLiteral("7"))->lines(), QStringList{"2p"});
        QCOMPARE(tileOf(till, QStringLiteral("Garden"))->lines(), QStringList{"6p"});
        QVERIFY(tileOf(till, QStringLiteral("Garden"))->table().isRound());

        RestaurantRig bare;
        bare.desk.setFloors("[]");
        pos::PosScreen *empty = bare.openRestaurant();
        QCOMPARE(bare.page(), QStringLiteral("tableBoard"));
        QWidget *none = bare.child("noTables");
        QVERIFY(none->isVisibleTo(empty));
        QPushButton *takeAway = nullptr;
        for (QPushButton *b : none->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Take-away order"))
                takeAway = b;
        QVERIFY(takeAway);
        QTest::mouseClick(takeAway, Qt::LeftButton);
        QCOMPARE(bare.page(), QStringLiteral("sellingLayout"));
        QVERIFY(visible(bare, "payButton"));
    }

    // An occupied table reads "in kitchen" only while the service says a
    // ticket of it is not served; a service that does not say keeps it.
    void inKitchenOnlyWhileATicketIsNotServed_data()
    {
        QTest::addColumn<QString>("inKitchen"); // the member as sent; empty: none
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a ticket not served") << R"("inKitchen":true,)" << QStringList{"GHS 30", "in kitchen"};
        QTest::newRow("every ticket served") << R"("inKitchen":false,)" << QStringList{"GHS 30"};
        QTest::newRow("not said") << "" << QStringList{"GHS 30", "in kitchen"};
    }
    void inKitchenOnlyWhileATicketIsNotServed()
    {
        QFETCH(QString, inKitchen);
        QFETCH(QStringList, lines);
        RestaurantRig rig;
        rig.desk.setWaiting(QStringLiteral(R"([{"id":"wo-5","ticketNo":"41","tableId":"t5",%1)"
                                           R"("serviceType":"DINE_IN","pickupName":"Table 5","total":30}])")
                                .arg(inKitchen)
                                .toStdString());
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_VERIFY(tileOf(till, QStringLiteral("5")) && tileOf(till, QStringLiteral("5"))->occupied());
        QCOMPARE(tileOf(till, QStringLiteral("5"))->lines(), lines);
        if (inKitchen.contains(QLatin1String("false")))
            test::shootScreen(rig.navigator.window(), QStringLiteral("restaurant-board-served"));
    }

    // Escape with the table picker or the waiting-orders sheet open closes
    // that alone; the till stays with its order.
    void backActionWithDialogsOpen()
    {
        RestaurantRig rig;
        rig.desk.setWaiting(soupAtTable5);
        pos::PosScreen *till = rig.openRestaurant();
        tapTable(till, QStringLiteral("7"));
        add(rig, QStringLiteral("bread"), 1);

        QTest::mouseClick(till->bar()->findChild<QToolButton *>(QStringLiteral("tableButton")),
                          Qt::LeftButton);
        QDialog *picker = nullptr;
        QTRY_VERIFY((picker = openDialog()));
        QCOMPARE(picker->objectName(), QStringLiteral("tablePicker"));
        QVERIFY(tileOf(picker, QStringLiteral("5"))->occupied());
        press(picker, Qt::Key_Escape);
        QTRY_VERIFY(!openDialog());
        QCOMPARE(rig.navigator.top(), till);
        QCOMPARE(cartText(rig.cart()), QStringLiteral("breadx1"));
        QCOMPARE(*till->state().tableId, QStringLiteral("t7"));

        QTest::mouseClick(till->bar()->findChild<QToolButton *>(QStringLiteral("ordersTray")),
                          Qt::LeftButton);
        QTRY_VERIFY(BottomSheet::current(till));
        press(BottomSheet::current(till), Qt::Key_Escape);
        QTRY_VERIFY(!BottomSheet::current(till));
        QCOMPARE(rig.navigator.top(), till);
        QCOMPARE(cartText(rig.cart()), QStringLiteral("breadx1"));
        QTest::qWait(50); // the picker's end reaches the till

        // The picker answers a table: the occupied one loads its order.
        QTest::mouseClick(till->bar()->findChild<QToolButton *>(QStringLiteral("tableButton")),
                          Qt::LeftButton);
        QTRY_VERIFY((picker = openDialog()));
        QTest::mouseClick(tileOf(picker, QStringLiteral("5")), Qt::LeftButton);
        QTRY_COMPARE(cartText(rig.cart()), QStringLiteral("soupx2"));
        QVERIFY(!openDialog());
        QCOMPARE(*till->state().openOrderId, QStringLiteral("wo-5"));
    }

    // The kitchen gets only what it has not had; the service gets the whole order.
    void kitchenAndHoldBodies_data()
    {
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QStringList>("adds");
        QTest::addColumn<QString>("kitchen"); // "" for no kitchen request
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("snack");
        QTest::newRow("a new order for table 5: 2 soups")
            << "[]" << QStringList{"soup:2"}
            << R"({"serviceType":"DINE_IN","tableName":"5","items":[{"productId":"soup","name":"Soup","quantity":2.0}]})"
            << R"({"branchId":"br-1","customerId":null,"serviceType":"DINE_IN","tableId":"t5","pickupName":"Table 5",)"
               R"("lines":[{"productId":"soup","variantId":null,"description":"Soup","quantity":2.0,"unitPrice":15.0,)"
               R"("discountPct":0.0,"taxRate":0.0}]})"
            << "Sent to kitchen";
        QTest::newRow("table 5's order with 1 soup and 1 bread more")
            << soupAtTable5 << QStringList{"soup:1", "bread:1"}
            << R"({"serviceType":"DINE_IN","tableName":"5","items":[{"productId":"soup","name":"Soup","quantity":1.0},)"
               R"({"productId":"bread","name":"Bread Loaf","quantity":1.0}]})"
            << R"({"branchId":"br-1","customerId":null,"serviceType":"DINE_IN","tableId":"t5","pickupName":"Table 5",)"
               R"("lines":[{"productId":"soup","variantId":null,"description":"Soup","quantity":3.0,"unitPrice":15.0,)"
               R"("discountPct":0.0,"taxRate":0.0},{"productId":"bread","variantId":null,"description":"Bread Loaf",)"
               R"("quantity":1.0,"unitPrice":20.0,"discountPct":0.0,"taxRate":0.0}]})"
            << "Sent to kitchen";
        QTest::newRow("a basket offer: the order carries the bill's prices")
            << "[]" << QStringList{"basket:10", "soup:2"}
            << R"({"serviceType":"DINE_IN","tableName":"5","items":[{"productId":"soup","name":"Soup","quantity":2.0}]})"
            << R"({"branchId":"br-1","customerId":null,"serviceType":"DINE_IN","tableId":"t5","pickupName":"Table 5",)"
               R"("lines":[{"productId":"soup","variantId":null,"description":"Soup","quantity":2.0,"unitPrice":15.0,)"
               R"("discountPct":10.0,"taxRate":0.0}]})"
            << "Sent to kitchen";
        QTest::newRow("a loaded order sent again as it was: no ticket")
            << soupAtTable5 << QStringList{} << ""
            << R"({"branchId":"br-1","customerId":null,"serviceType":"DINE_IN","tableId":"t5","pickupName":"Table 5",)"
               R"("lines":[{"productId":"soup","variantId":null,"description":"Soup","quantity":2.0,"unitPrice":15.0,)"
               R"("discountPct":0.0,"taxRate":0.0}]})"
            << "Order saved to table";
    }
    void kitchenAndHoldBodies()
    {
        QFETCH(QString, waiting);
        QFETCH(QStringList, adds);
        QFETCH(QString, kitchen);
        QFETCH(QString, hold);
        QFETCH(QString, snack);
        RestaurantRig rig;
        rig.desk.setWaiting(waiting.toStdString());
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_COMPARE(till->restaurant()->waiting().size(), qsizetype(json::parse(waiting).as_array().size()));
        tapTable(till, QStringLiteral("5"));
        for (const QString &a : adds) {
            if (a.startsWith(QLatin1String("basket:"))) {
                rig.cart().setOffers(test::offersFrom(
                    QStringLiteral(R"([{"name":"Basket","kind":"BASKET","value":%1}])").arg(a.mid(7))));
                continue;
            }
            const QString id = a.section(u':', 0, 0);
            const double q = a.section(u':', 1).toDouble();
            const pos::CartLineRef line = [&]() -> pos::CartLineRef {
                for (const pos::CartLineRef &l : rig.cart().lines())
                    if (l->product.id == id)
                        return l;
                return nullptr;
            }();
            if (line)
                rig.cart().setQuantity(line, line->quantity + q);
            else
                add(rig, id, q);
        }
        QTest::mouseClick(rig.child<QPushButton>("sendToKitchenButton"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/sales-orders/hold"), 1);
        QTRY_COMPARE(rig.snack(), snack);
        const auto tickets = rig.server.requestsTo("POST", "/kitchen/orders");
        QCOMPARE(int(tickets.size()), kitchen.isEmpty() ? 0 : 1);
        if (!kitchen.isEmpty()) {
            QCOMPARE(QString::fromStdString(ticketBodyOf(tickets.at(0))),
                     QString::fromStdString(compact(qPrintable(kitchen))));
            const boost::json::value ticket = tickets.at(0).json();
            const boost::json::value *uuid = ticket.as_object().if_contains("clientUuid");
            QVERIFY(uuid && uuid->is_string() && !uuid->as_string().empty());
        }
        QCOMPARE(QString::fromStdString(bodyOf(rig.server.requestsTo("POST", "/sales-orders/hold").at(0))),
                 QString::fromStdString(compact(qPrintable(hold))));
        // Sent: the cart and table are let go, the board returns.
        QVERIFY(rig.cart().isEmpty());
        QVERIFY(!till->state().tableId && !till->state().openOrderId);
        QCOMPARE(rig.page(), QStringLiteral("tableBoard"));
        QTRY_VERIFY(rig.server.countOf("GET", "/sales-orders/pending") >= 2); // read again after the send
    }

    void kitchenSnack_data()
    {
        QTest::addColumn<int>("stations");
        QTest::addColumn<QString>("text");
        QTest::newRow("one station") << 1 << "Sent to kitchen";
        QTest::newRow("none counted") << 0 << "Sent to kitchen";
        QTest::newRow("two stations") << 2 << "Sent to kitchen (2 stations)";
        QTest::newRow("three stations") << 3 << "Sent to kitchen (3 stations)";
    }
    void kitchenSnack()
    {
        QFETCH(int, stations);
        QFETCH(QString, text);
        RestaurantRig rig;
        rig.desk.setStations(stations);
        pos::PosScreen *till = rig.openRestaurant();
        tapTable(till, QStringLiteral("7"));
        add(rig, QStringLiteral("soup"), 1);
        add(rig, QStringLiteral("cola"), 1);
        QTest::mouseClick(rig.child<QPushButton>("sendToKitchenButton"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), text);
    }

    // The hand-over refused once after the kitchen took the ticket: the
    // cart, the table and what the kitchen had stay; the message says the
    // kitchen has the items; the retry hands the order over without a
    // second ticket.
    void refusedHandOverNeverResendsToTheKitchen()
    {
        RestaurantRig rig;
        pos::PosScreen *till = rig.openRestaurant();
        tapTable(till, QStringLiteral("5"));
        add(rig, QStringLiteral("soup"), 2);
        rig.desk.refuseHoldOnce();
        auto *send = rig.child<QPushButton>("sendToKitchenButton");
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(!send->isEnabled()); // one press, one send
        QTRY_VERIFY(rig.snack().contains(QStringLiteral("could not be saved just now")));
        QVERIFY2(rig.snack().startsWith(QStringLiteral("The kitchen has the items")),
                 qPrintable(rig.snack()));
        QCOMPARE(SnackBar::current(&rig.navigator)->background(), ui::color(ui::ColorRole::error));
        QTRY_VERIFY(send->isEnabled());
        QCOMPARE(cartText(rig.cart()), QStringLiteral("soupx2"));
        QCOMPARE(*till->state().tableId, QStringLiteral("t5"));
        QCOMPARE(till->restaurant()->sentToKitchen().value(QStringLiteral("soup|")), 2.0);

        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Order saved to table"));
        QCOMPARE(rig.server.countOf("POST", "/kitchen/orders"), 1);
        QCOMPARE(rig.server.countOf("POST", "/sales-orders/hold"), 2);
        QVERIFY(rig.cart().isEmpty());
        QTRY_VERIFY(tileOf(till, QStringLiteral("5")) && tileOf(till, QStringLiteral("5"))->occupied());
    }

    // A refused ticket: nothing changes, the refusal's own message shows.
    void refusedTicketKeepsEverything()
    {
        RestaurantRig rig;
        rig.server.reply("POST", "/kitchen/orders",
                         Reply::json(R"({"error":"The kitchen printer is off."})", 409));
        pos::PosScreen *till = rig.openRestaurant();
        tapTable(till, QStringLiteral("5"));
        add(rig, QStringLiteral("soup"), 2);
        QTest::mouseClick(rig.child<QPushButton>("sendToKitchenButton"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("The kitchen printer is off."));
        QCOMPARE(rig.server.countOf("POST", "/sales-orders/hold"), 0);
        QCOMPARE(cartText(rig.cart()), QStringLiteral("soupx2"));
        QVERIFY(till->restaurant()->sentToKitchen().isEmpty());
    }

    // Loading a waiting order into the cart: the lines, the table, the
    // loaded order and the snack.
    void loadWaitingOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("cart");
        QTest::addColumn<QString>("tableId"); // "-" for none
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("snack");
        QTest::newRow("two lines of one product add up")
            << R"({"id":"w1","orderNo":"SO-9","lines":[{"productId":"soup","quantity":2},{"productId":"soup","quantity":"1.5"}]})"
            << "soupx3.5"
            << "-"
            << ""
            << "Loaded order SO-9 — take payment to complete";
        QTest::newRow("variants are kept apart")
            << R"({"id":"w2","ticketNo":7,"lines":[{"productId":"shirt","variantId":"shirt-l","quantity":1},)"
               R"({"productId":"shirt","variantId":"shirt-m","quantity":2},{"productId":"shirt","variantId":"gone","quantity":1}]})"
            << "shirt/shirt-lx1 shirt/shirt-mx2 shirtx1"
            << "-"
            << ""
            << "Loaded order 7 — take payment to complete";
        QTest::newRow("unknown products are named, not dropped silently")
            << R"({"id":"w3","ticketNo":"8","lines":[{"productId":"soup","quantity":1},)"
               R"({"productId":"stew","description":"Goat Stew","quantity":1},{"productId":"x9","quantity":1}]})"
            << "soupx1"
            << "-"
            << ""
            << "Loaded order 8 — take payment to complete. Not in this till's catalogue, so not in the bill: "
               "Goat Stew, x9";
        QTest::newRow("quantity 0 or unreadable loads 1; serial-tracked whole")
            << R"({"id":"w4","lines":[{"productId":"soup","quantity":0},{"productId":"bread","quantity":"abc"},)"
               R"({"productId":"phone","quantity":1.2}]})"
            << "soupx1 breadx1 phonex2"
            << "-"
            << ""
            << "Loaded order — take payment to complete";
        QTest::newRow("a table order: the table from its pickup name")
            << R"({"id":"w5","ticketNo":"12","tableId":"t7","pickupName":"Table 7","serviceType":"DINE_IN",)"
               R"("lines":[{"productId":"soup","quantity":1}]})"
            << "soupx1"
            << "t7"
            << "7"
            << "Loaded order 12 · Table 7 — take payment to complete";
        QTest::newRow("a pickup name without the prefix is taken whole")
            << R"({"id":"w6","tableId":"t9","pickupName":"Garden","lines":[{"productId":"soup","quantity":1}]})"
            << "soupx1"
            << "t9"
            << "Garden"
            << "Loaded order · Garden — take payment to complete";
    }
    void loadWaitingOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, cart);
        QFETCH(QString, tableId);
        QFETCH(QString, tableName);
        QFETCH(QString, snack);
        RestaurantRig rig;
        rig.desk.setWaiting(QStringLiteral("[%1]").arg(order).toStdString());
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_COMPARE(till->restaurant()->waiting().size(), 1);
        add(rig, QStringLiteral("cola"), 1); // replaced by the order
        QTest::mouseClick(till->bar()->findChild<QToolButton *>(QStringLiteral("ordersTray")),
                          Qt::LeftButton);
        QListView *rows = nullptr;
        QTRY_VERIFY(
            (rows = rig.navigator.window()->findChild<QListView *>(QStringLiteral("waitingOrderRows"))));
        rows->setFocus();
        press(rows, Qt::Key_Return);
        QTRY_VERIFY(till->state().openOrderId);
        QVERIFY(!BottomSheet::current(till));
        QCOMPARE(cartText(rig.cart()), cart);
        QCOMPARE(till->state().tableId.value_or(QStringLiteral("-")), tableId);
        QCOMPARE(till->state().tableName, tableName);
        QCOMPARE(*till->state().openOrderId, json::text(json::parse(order).as_object(), "id"));
        QCOMPARE(rig.snack(), snack);
        // Everything loaded is in the kitchen already.
        for (const pos::CartLineRef &line : rig.cart().lines())
            QCOMPARE(till->restaurant()->sentToKitchen().value(pos::kitchenKey(*line)), line->quantity);
        QTRY_COMPARE(rig.page(), QStringLiteral("sellingLayout")); // once the tiles are made
    }

    // The sheet's rows: channel, number and pickup name, count and time, PAID, total.
    void waitingSheetRows()
    {
        const auto rowOf = [](const char *json) {
            return pos::WaitingOrderRow::of(
                WaitingOrder::fromJson(json::parse(std::string_view(json)).as_object()),
                QStringLiteral("GHS"));
        };
        const pos::WaitingOrderRow web = rowOf(
            R"({"id":"1","orderNo":"W-3","pickupName":"Esi","channel":"ONLINE","externalPaid":true,"total":"45.5",)"
            R"("lines":[{},{}],"createdAt":"not a date"})");
        QCOMPARE(web.badge, QStringLiteral("Website"));
        QCOMPARE(web.title, QStringLiteral("W-3 · Esi"));
        QCOMPARE(web.subtitle, QStringLiteral("Website • 2 item(s)"));
        QVERIFY(web.paid);
        QCOMPARE(web.total, QStringLiteral("GHS 45.50"));
        const pos::WaitingOrderRow chat =
            rowOf(R"({"id":"2","ticketNo":5,"channel":"WHATSAPP","total":"x"})");
        QCOMPARE(chat.badge, QStringLiteral("WhatsApp"));
        QCOMPARE(chat.title, QStringLiteral("5"));
        QVERIFY(!chat.paid);
        QCOMPARE(chat.total, QStringLiteral("GHS 0.00"));
        QCOMPARE(rowOf(R"({"id":"3","channel":"KIOSK"})").badge, QStringLiteral("Self-service"));
    }

    // The refresh runs on its interval while the till is open, and a slow
    // older answer arriving after a newer one is dropped.
    void refreshDropsOlderAnswers()
    {
        RestaurantRig rig;
        pos::PosScreen *till = rig.openRestaurant();
        till->restaurant()->setRefreshInterval(std::chrono::milliseconds(40));
        const int before = rig.server.countOf("GET", "/sales-orders/pending");
        QTRY_VERIFY(rig.server.countOf("GET", "/sales-orders/pending") >= before + 3);
        till->restaurant()->setRefreshInterval(std::chrono::hours(1));
        QTRY_COMPARE(rig.client.unfinished(), 0); // no timed read still on its way

        std::atomic<int> calls{0};
        rig.server.route("GET", "/sales-orders/pending", [&calls](const RecordedRequest &) {
            // The first read answers late with the older list.
            if (calls.fetch_add(1) == 0)
                return Reply::json(R"([{"id":"old","tableId":"t5","total":1}])").delayed(600);
            return Reply::json(R"([{"id":"new","tableId":"t7","total":2}])");
        });
        startDetached(till->restaurant()->refreshWaiting());
        QTRY_COMPARE(calls.load(), 1);
        startDetached(till->restaurant()->refreshWaiting());
        QTRY_COMPARE(till->restaurant()->waiting().size(), 1);
        QCOMPARE(till->restaurant()->waiting().at(0).id, QStringLiteral("new"));
        QTest::qWait(800); // the older answer has come and gone
        QCOMPARE(till->restaurant()->waiting().at(0).id, QStringLiteral("new"));
        QVERIFY(tileOf(till, QStringLiteral("7"))->occupied());
        QVERIFY(!tileOf(till, QStringLiteral("5"))->occupied());
    }

    // A paid table order is marked fulfilled exactly once, its id one
    // encoded segment: after the receipt, with the till closed on the
    // receipt, and after a first request that got no answer (the order stays
    // off the board meanwhile and the next read sends it again).
    void paidOrderFulfilledOnce_data()
    {
        QTest::addColumn<bool>("tillClosed");
        QTest::addColumn<bool>("firstUnanswered");
        QTest::newRow("receipt closed") << false << false;
        QTest::newRow("till closed on the receipt") << true << false;
        QTest::newRow("first request unanswered") << false << true;
    }
    void paidOrderFulfilledOnce()
    {
        QFETCH(bool, tillClosed);
        QFETCH(bool, firstUnanswered);
        RestaurantRig rig;
        rig.desk.setWaiting(
            R"([{"id":"a/b?c","tableId":"t5","pickupName":"Table 5","lines":[{"productId":"soup","quantity":1}]}])");
        pos::PosScreen *till = rig.openRestaurant();
        till->restaurant()->setRefreshInterval(std::chrono::hours(1)); // only the reads the test starts
        QTRY_COMPARE(till->restaurant()->waiting().size(), 1);
        tapTable(till, QStringLiteral("5"));
        QCOMPARE(till->restaurant()->saleTableId().value_or(QString()), QStringLiteral("t5"));
        QCOMPARE(till->restaurant()->saleServiceType().value_or(QString()), QStringLiteral("DINE_IN"));
        rig.desk.setHanging("POST fulfill", firstUnanswered);

        QTest::mouseClick(rig.child<QPushButton>("billButton"), Qt::LeftButton);
        pos::PaymentDialog *payment = nullptr;
        QTRY_VERIFY((payment = shown<pos::PaymentDialog>(till)));
        QTest::keyClick(payment->amountEdit(0), Qt::Key_Return);
        pos::SaleCompleteDialog *receipt = nullptr;
        QTRY_VERIFY((receipt = shown<pos::SaleCompleteDialog>(till)));
        if (tillClosed)
            rig.closeTop();
        else
            receipt->findChild<QPushButton *>(QStringLiteral("newOrder"))->click();
        const char *path = "/sales-orders/pending/a/b?c/fulfill";
        if (firstUnanswered)
            endUnansweredFulfils(rig, path, 1);
        QTRY_VERIFY(!rig.scope.shared<pos::CheckoutGate>().running());
        QVERIFY(rig.cart().isEmpty());

        if (firstUnanswered) {
            endUnansweredFulfils(rig, path, 2); // the read after the sale tried again, unanswered too
            // Another try, unanswered, then a read that still lists the order:
            // it is not offered for billing.
            refreshWithFulfilUnanswered(rig, till, path);
            QCOMPARE(rig.desk.waiting().size(), size_t(1));
            QCOMPARE(till->restaurant()->waiting().size(), 0);
            QVERIFY(!tileOf(till, QStringLiteral("5"))->occupied());
            rig.desk.setHanging("POST fulfill", false);
            wait(till->restaurant()->refreshWaiting());
            const int tries = rig.server.countOf("POST", path);
            QVERIFY(tries >= 3);
            wait(till->restaurant()->refreshWaiting());
            QCOMPARE(rig.server.countOf("POST", path), tries); // once taken, never again
        } else {
            QCOMPARE(rig.server.countOf("POST", path), 1);
        }
        const auto fulfils = rig.server.requestsTo("POST", path);
        QCOMPARE(QString::fromStdString(fulfils.back().rawPath),
                 QStringLiteral("/sales-orders/pending/a%2Fb%3Fc/fulfill"));
        QCOMPARE(QString::fromStdString(bodyOf(fulfils.back())), QStringLiteral("{}"));
        QVERIFY(rig.desk.waiting().empty());
        if (!tillClosed) {
            QVERIFY(!till->state().openOrderId && !till->state().tableId);
            QTRY_COMPARE(till->restaurant()->waiting().size(), 0);
        }
    }

    // Which answers to a fulfil request end the order's tries: the service's
    // own refusals do (the order is gone or fulfilled already); no answer, a
    // lapsed session or missing right, a time-out or rate limit, or a failure
    // of the service keeps the order noted, in memory and on file, and the
    // next send tries it again.
    void fulfilRefusals_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer in time, -1: connection dropped
        QTest::addColumn<bool>("stillNoted");
        QTest::newRow("200 taken") << 200 << false;
        QTest::newRow("204 taken") << 204 << false;
        QTest::newRow("400 refused") << 400 << false;
        QTest::newRow("404 gone") << 404 << false;
        QTest::newRow("409 fulfilled already") << 409 << false;
        QTest::newRow("422 refused") << 422 << false;
        QTest::newRow("401 session lapsed") << 401 << true;
        QTest::newRow("403 right taken away") << 403 << true;
        QTest::newRow("408 timed out") << 408 << true;
        QTest::newRow("429 too many requests") << 429 << true;
        QTest::newRow("500 service failed") << 500 << true;
        QTest::newRow("503 unavailable") << 503 << true;
        QTest::newRow("no answer") << 0 << true;
        QTest::newRow("connection dropped") << -1 << true;
    }
    void fulfilRefusals()
    {
        QFETCH(int, status);
        QFETCH(bool, stillNoted);
        ScreenRig rig;
        const std::chrono::milliseconds usualLimit = rig.client.timeout();
        // Only the request that is never answered meets this limit.
        if (status == 0)
            rig.client.setTimeout(std::chrono::milliseconds(300));
        const char *path = "/sales-orders/pending/wo-1/fulfill";
        rig.server.route("POST", path, [status](const RecordedRequest &) {
            if (status == 0)
                return Reply::hang();
            if (status == -1)
                return Reply::drop();
            if (status == 204)
                return Reply::empty();
            return Reply::json(R"({"error":"No"})", status);
        });
        const QStringList one{QStringLiteral("wo-1")};
        {
            pos::OrderFulfilment fulfilment(rig.database);
            wait(fulfilment.load());
            wait(fulfilment.note(QStringLiteral("wo-1")));
            QVERIFY(fulfilment.isBilled(QStringLiteral("wo-1")));
            wait(fulfilment.send(rig.client));
            QCOMPARE(rig.server.countOf("POST", path), 1);
            QCOMPARE(fulfilment.isBilled(QStringLiteral("wo-1")), stillNoted);
            // A read sent before the service took the order still lists it:
            // it is never offered for billing again in this run.
            QVERIFY(fulfilment.unbilled({WaitingOrder{.id = QStringLiteral("wo-1")}}).isEmpty());
            QCOMPARE(fulfilment.hasUnsent(), stillNoted);
            QCOMPARE(wait(db::BilledOrderStore(rig.database).ids()), stillNoted ? one : QStringList());
            // A settled order is never sent again.
            rig.client.setTimeout(usualLimit);
            rig.server.reply("POST", path, Reply::json("{}"));
            wait(fulfilment.send(rig.client));
            QCOMPARE(rig.server.countOf("POST", path), stillNoted ? 2 : 1);
            QVERIFY(!fulfilment.isBilled(QStringLiteral("wo-1")));
            QTRY_COMPARE(rig.client.unfinished(), 0);
        }
        // What the next run reads: nothing left, the id taken at the second try.
        pos::OrderFulfilment next(rig.database);
        wait(next.load());
        QVERIFY(next.isLoaded());
        QVERIFY(!next.isBilled(QStringLiteral("wo-1")));
        QVERIFY(wait(db::BilledOrderStore(rig.database).ids()).isEmpty());
        rig.server.releaseHung();
    }

    // What a run noted and a later run reads: every caller of load() that
    // came while the read ran returns with the ids known.
    void storedIdsReadOnceForEveryCaller()
    {
        ScreenRig rig;
        {
            pos::OrderFulfilment first(rig.database);
            wait(first.note(QStringLiteral("wo-1")));
            wait(first.note(QStringLiteral("wo-2")));
            wait(first.note(QStringLiteral("wo-1")));
        }
        pos::OrderFulfilment next(rig.database);
        QVERIFY(!next.isLoaded());
        QCoro::Task<> firstCall = next.load();
        QCoro::Task<> secondCall = next.load();
        wait(std::move(secondCall));
        QVERIFY(next.isLoaded());
        QVERIFY(next.isBilled(QStringLiteral("wo-1")) && next.isBilled(QStringLiteral("wo-2")));
        wait(std::move(firstCall));
        const QList<WaitingOrder> waiting = next.unbilled({WaitingOrder{.id = QStringLiteral("wo-1")},
                                                           WaitingOrder{.id = QStringLiteral("wo-3")},
                                                           WaitingOrder{.id = QStringLiteral("wo-2")}});
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.front().id, QStringLiteral("wo-3"));
    }

    // A paid table order whose fulfil request the service had not taken (no
    // answer yet, or a failure of its own) when the till, the fulfilment and
    // the whole program went: after a restart on the same database file the
    // order is not offered again, and the first read marks it fulfilled once.
    void paidOrderSurvivesARestart_data()
    {
        QTest::addColumn<bool>("hangs");
        QTest::newRow("request hangs") << true;
        QTest::newRow("refused with 503") << false;
    }
    void paidOrderSurvivesARestart()
    {
        QFETCH(bool, hangs);
        QTemporaryDir kept;
        const QString file = kept.filePath(QStringLiteral("till.sqlite"));
        {
            RestaurantRig rig;
            rig.desk.setWaiting(orderAtTable5);
            if (hangs)
                rig.desk.setHanging("POST fulfill", true);
            else
                rig.server.route("POST", "^/sales-orders/pending/.+/fulfill$", [](const RecordedRequest &) {
                    return Reply::json(R"({"error":"Try later"})", 503);
                });
            pos::PosScreen *till = rig.openRestaurant();
            QTRY_COMPARE(till->restaurant()->waiting().size(), 1);
            billTable5(rig, till);
            QTRY_VERIFY(rig.server.countOf("POST", fulfilOrderAtTable5) >= 1);
            if (!hangs) {
                QTRY_VERIFY(!rig.scope.shared<pos::CheckoutGate>().running());
                // The read after the sale still lists it; the till does not.
                QTRY_COMPARE(till->restaurant()->waiting().size(), 0);
                QCOMPARE(rig.desk.waiting().size(), size_t(1));
            }
            // Closed while the request hangs: nothing more shown, no crash.
            const QString shown = rig.snack(); // the loaded order's note
            rig.closeTop();
            QTRY_COMPARE(rig.client.unfinished(), hangs ? 1 : 0);
            spin(50);
            wait(rig.scope.syncEngine().pendingCount()); // the database's queue is drained
            QVERIFY2(rig.snack().isEmpty() || rig.snack() == shown, qPrintable(rig.snack()));
            QCOMPARE(wait(db::BilledOrderStore(rig.database).ids()), QStringList{"a/b?c"});
            QVERIFY(QFile::copy(rig.home.databaseFile(), file));
        }

        RestaurantRig rig(QStringLiteral(R"({"businessType":"restaurant"})"), QStringLiteral("ADMIN"), file);
        rig.desk.setWaiting(orderAtTable5); // the service never took it
        rig.desk.setHanging("POST fulfill", true);
        pos::PosScreen *till = rig.openRestaurant();
        till->restaurant()->setRefreshInterval(std::chrono::hours(1)); // only the reads the test starts
        endUnansweredFulfils(rig, fulfilOrderAtTable5, 1);
        QTRY_VERIFY(rig.server.countOf("GET", "/sales-orders/pending") >= 1);
        // The stored order was tried before the first read of the waiting
        // orders, and is left out of them while the service still lists it.
        const qsizetype tried = firstIndexOf(rig.server, "POST", fulfilOrderAtTable5);
        QVERIFY(tried >= 0);
        QVERIFY(tried < firstIndexOf(rig.server, "GET", "/sales-orders/pending"));
        refreshWithFulfilUnanswered(rig, till, fulfilOrderAtTable5);
        QCOMPARE(rig.desk.waiting().size(), size_t(1));
        QCOMPARE(till->restaurant()->waiting().size(), 0);
        QVERIFY(!tileOf(till, QStringLiteral("5"))->occupied());

        rig.desk.setHanging("POST fulfill", false);
        const int unanswered = rig.server.countOf("POST", fulfilOrderAtTable5);
        wait(till->restaurant()->refreshWaiting());
        QCOMPARE(rig.server.countOf("POST", fulfilOrderAtTable5), unanswered + 1);
        QVERIFY(rig.desk.waiting().empty());
        wait(till->restaurant()->refreshWaiting());
        QCOMPARE(rig.server.countOf("POST", fulfilOrderAtTable5), unanswered + 1); // taken: never again
        QVERIFY(wait(db::BilledOrderStore(rig.database).ids()).isEmpty());
    }

    // While a checkout runs (its vouchers being spent, no dialog open) the
    // cart is the sale's: the bar's table, service type, kitchen, waiting
    // and held orders are off, and the restaurant's actions do nothing.
    void checkoutRunningLeavesTheCartAlone()
    {
        RestaurantRig rig;
        rig.desk.setWaiting(soupAtTable5);
        pos::PosScreen *till = rig.openRestaurant();
        QTRY_COMPARE(till->restaurant()->waiting().size(), 1);
        tapTable(till, QStringLiteral("5"));
        add(rig, QStringLiteral("soup"), 1);
        const QString before = cartText(rig.cart());
        const char *barButtons[] = {"heldOrders", "ordersTray", "sendToKitchen", "tableButton",
                                    "serviceType"};

        pos::CheckoutGate &gate = rig.scope.shared<pos::CheckoutGate>();
        QVERIFY(gate.enter());
        for (const char *name : barButtons)
            QVERIFY2(!rig.child<QToolButton>(name)->isEnabled(), name);
        wait(till->restaurant()->sendToKitchen());
        startDetached(till->restaurant()->showWaitingOrders());
        startDetached(till->restaurant()->pickTable());
        till->restaurant()->loadWaitingOrder(till->restaurant()->waiting().front());
        till->restaurant()->backToTables();
        spin(50);
        QVERIFY(!BottomSheet::current(till) && !openDialog());
        QCOMPARE(rig.server.countOf("POST", "/kitchen/orders"), 0);
        QCOMPARE(rig.server.countOf("POST", "/sales-orders/hold"), 0);
        QCOMPARE(cartText(rig.cart()), before);
        QCOMPARE(till->state().tableId.value_or(QString()), QStringLiteral("t5"));

        gate.leave();
        for (const char *name : barButtons)
            QVERIFY2(rig.child<QToolButton>(name)->isEnabled(), name);
    }

    // The till closes while its floors, waiting orders and a ticket hang:
    // nothing shown afterwards, nothing more sent, no crash.
    void closedWhileRequestsHang()
    {
        RestaurantRig rig;
        pos::PosScreen *till = rig.openRestaurant();
        tapTable(till, QStringLiteral("5"));
        add(rig, QStringLiteral("soup"), 1);
        rig.desk.setHanging("GET /restaurant/floors", true);
        rig.desk.setHanging("GET /sales-orders/pending", true);
        rig.desk.setHanging("POST /kitchen/orders", true);
        startDetached(till->restaurant()->refreshAll());
        QTest::mouseClick(rig.child<QPushButton>("sendToKitchenButton"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/kitchen/orders"), 1);
        QTRY_VERIFY(rig.server.countOf("GET", "/restaurant/floors") >= 2);
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        // The requests fail only after the page went, however slow the machine.
        rig.server.answerHung(Reply::json(R"({"error":"Try later"})", 503));
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.server.requests().size(), sent);
        QVERIFY(!SnackBar::current(&rig.navigator));
        QCOMPARE(rig.server.countOf("POST", "/sales-orders/hold"), 0);
        QCOMPARE(cartText(rig.cart()), QStringLiteral("soupx1"));
    }
};

QTEST_MAIN(TestPosRestaurant)
#include "tst_pos_restaurant.moc"
