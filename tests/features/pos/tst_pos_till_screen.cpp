// The till as a cashier meets it: the layout on each side of 720 pixels, the
// app bar's controls by role, business and connection, the keypad typed into
// a line, a customer's price tier, the quick new customer, held orders across
// a restart, and the screen closed while its requests hang.

#include "allocation_meter.h"
#include "till_rig.h"

#include "data/local/held_order_store.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_grid.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/catalogue/tile_catalogue.h"
#include "features/pos/order/customer_row.h"
#include "features/pos/order/keypad.h"
#include "features/pos/order/order_lines_model.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/sheets/row_button_view.h"
#include "features/pos/till_bar.h"
#include "shared/bottom_sheet.h"
#include "shared/snack_bar.h"
#include "shared/ui/filter_chips.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Members of a JSON object without its braces, to be pasted into an offer through %1. The window
// from 2000 to 2100 keeps the offer running whatever day the test machine believes it is.
const char *kLiveDates = R"("startsAt":"2000-01-01T00:00:00.000Z","endsAt":"2100-01-01T00:00:00.000Z")";

// Finds a tile by the text it shows, walking the rows from the top, so the first of two equal
// names wins. A name that is missing ends the whole run through qFatal, as no later step of a test
// could work without its tile. The index is not a persistent one: look it up again after rows have
// come or gone.
QModelIndex tileOf(pos::PosScreen *till, const QString &name)
{
    pos::ProductTileModel *model = till->productArea()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r).data().toString() == name)
            return model->index(r);
    }
    qFatal("no tile \"%s\"", qPrintable(name));
}

// Taps as a cashier does, with mouse clicks on the grid's viewport, so the grid's own hit testing
// and signals take part. The tile is looked up anew for each tap, because the tap before may have
// changed the model. It is scrolled into view first: visualRect is relative to the viewport, and a
// click outside of it would hit nothing.
void tapTile(pos::PosScreen *till, const QString &name, int times = 1)
{
    pos::ProductGrid *grid = till->productArea()->grid();
    for (int i = 0; i < times; ++i) {
        const QModelIndex tile = tileOf(till, name);
        grid->scrollTo(tile);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(tile).center());
    }
}

// Returns the first line that carries the product, or nullptr when the order has none. Callers
// have to test for that, as lineState does with its "gone".
pos::CartLineRef lineOf(pos::CartProvider &cart, const QString &productId)
{
    for (const pos::CartLineRef &line : cart.lines()) {
        if (line->product.id == productId)
            return line;
    }
    return nullptr;
}

// Quantity, discount, unit price and offer discount of the product's line, "manual" when typed.
QString lineState(pos::CartProvider &cart, const QString &productId)
{
    const pos::CartLineRef line = lineOf(cart, productId);
    if (!line)
        return QStringLiteral("gone");
    // Numbers go through arg's default format of six significant digits, and the expected strings
    // in the tables depend on it: 5.4 stays "5.4", while 1,000,000 becomes "1e+06". Two colas at 6
    // with a 10% offer read "2 0 6 1.2".
    return QStringLiteral("%1 %2 %3 %4%5")
        .arg(line->quantity)
        .arg(line->discountPct)
        .arg(line->unitPrice)
        .arg(line->offerDiscount)
        .arg(line->priceOverridden ? QStringLiteral(" manual") : QString());
}

// Registers the reply first and then waits for the load to end, so the settings are in force when
// this returns. Call it before the till is opened if the screen is to be built with them.
void loadSettings(TillRig &rig, const QString &json)
{
    rig.server.reply("GET", "/settings", Reply::json(json.toStdString()));
    wait(rig.scope.settings().load());
}

// Asks whether the widget would show if the page on top of the navigator were shown. A hidden
// parent in between therefore counts as hidden, while the state of the window itself plays no
// part.
bool shown(TillRig &rig, const char *name)
{
    QWidget *w = rig.child(name);
    return w->isVisibleTo(rig.navigator.top());
}

// Dialogs are windows of their own, so they are looked for among the top-level widgets and not
// below the navigator. It gives nullptr while none is visible, which lets a test poll it until the
// dialog comes or goes.
QDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// The rows of the held-orders sheet that is open now, if any.
QListView *heldRows(TillRig &rig)
{
    // Goes by visibility and not by mere presence: a list of this name that is still in the widget
    // tree but hidden is passed over, so a second opening of the sheet can't be mistaken for the
    // first.
    for (QListView *rows : rig.navigator.findChildren<QListView *>(QStringLiteral("heldOrderRows"))) {
        if (rows->isVisible())
            return rows;
    }
    return nullptr;
}

// Joins the lines in cart order with a space, as in "colax1" for one cola. An empty cart gives an
// empty string.
QString cartSummary(pos::CartProvider &cart)
{
    QStringList parts;
    for (const pos::CartLineRef &line : cart.lines())
        parts << QStringLiteral("%1x%2").arg(line->product.id).arg(line->quantity);
    return parts.join(u' ');
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot whose name ends in
// _data fills the table for its namesake, which then runs once per row. The test bodies build
// their own TillRig, so no cart, server or navigator is handed from one test to the next, and a
// test can be run alone.
class TestPosTillScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A till opened again takes the tiles prepared for the first one: they
    // show at once, and the catalogue is neither read nor prepared again.
    void aTillOpenedAgainShowsItsTilesAtOnce()
    {
        TillRig rig;
        pos::PosScreen *first = rig.openTill();
        const int tiles = first->productArea()->model()->rowCount();
        QVERIFY(tiles > 0);
        rig.closeTop();
        // The spies are set up after the first till has loaded and closed. Earlier, they would
        // also count the changes of that first load, and the zero counts at the end could not
        // hold.
        QSignalSpy catalogueChanges(&rig.catalog(), &catalog::CatalogProvider::changed);
        QSignalSpy tilesPrepared(&rig.scope.shared<pos::TileCatalogue>(), &pos::TileCatalogue::changed);

        // Opened without waiting, so that the checks which follow see the screen as its
        // construction left it. The wait for a till ready to sell comes only after them.
        auto *again = rig.open<pos::PosScreen>();
        const pos::ProductTileModel *model = again->productArea()->model();
        QVERIFY(model->hasCatalogue()); // before any event was handled
        QCOMPARE(model->rowCount(), tiles);
        QVERIFY(model->filter().catalogue().sharesWith(
            rig.scope.shared<pos::TileCatalogue>().prepared()->catalogue()));
        // The tiles read the catalogue's own records: a copy of 100,000
        // products took seconds and doubled the memory while it was made.
        const catalog::ProductList products = rig.catalog().products();
        QVERIFY(model->filter().catalogue().sharesWith(products));
        // Compares addresses, not contents: the tile's product has to be the very object in the
        // provider's list. An equal copy would fail here, which is the point.
        QCOMPARE(&model->productAt(0), products.findId(model->productAt(0).id));
        TillRig::waitUntilSelling(again);
        // Proving that nothing happened needs some time for it to happen in: a change signalled
        // late from the event loop would arrive within this wait and spoil the counts.
        QTest::qWait(50);
        QCOMPARE(catalogueChanges.count(), 0);
        QCOMPARE(tilesPrepared.count(), 0);
    }

    // The two widths sit directly on either side of the breakpoint, so a comparison that is off by
    // one, such as > in place of >=, fails one of the rows.
    void widthPicksTheLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("719: pages, narrow bar, More menu") << 719 << false;
        QTest::newRow("720: side by side, four icons") << 720 << true;
    }
    void widthPicksTheLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        TillRig rig;
        pos::PosScreen *till = rig.openTill();
        // One loaf at 20.00 gives the order page's button an amount to show in the narrow layout
        // further down.
        tapTile(till, QStringLiteral("Bread Loaf"));
        // From a wide window down to the width, as a cashier drags it.
        rig.navigator.resize(width, 768);
        QTest::qWait(50);

        QCOMPARE(shown(rig, "moreMenu"), !wide);
        for (const char *icon : {"reprintReceipt", "refundSale", "deliveryNote", "serialsExpiry"})
            QCOMPARE(shown(rig, icon), wide);
        QCOMPARE(shown(rig, "mobilePosBar"), !wide);
        QCOMPARE(shown(rig, "panelDivider"), wide);
        QVERIFY(shown(rig, "productArea"));
        // The narrow layout starts on the products page, so the order panel is hidden there until
        // its button is pressed. In the wide layout both are shown.
        QCOMPARE(shown(rig, "orderPanel"), wide);
        // The whole till stays inside the window: nothing forces it taller.
        QCOMPARE(rig.navigator.height(), 768);
        // The height check above can pass while the contents ask for more room than they get. The
        // minimum size hint brings such a demand to light, and the message prints the height asked
        // for.
        QVERIFY2(rig.navigator.minimumSizeHint().height() <= 768,
                 qPrintable(QString::number(rig.navigator.minimumSizeHint().height())));
        // Takes the widget at the foot of the layout in question and maps its bottom edge into the
        // till's coordinates. If that edge lies below the till's height, the cashier can't reach
        // the buttons.
        QWidget *lowest = rig.child(wide ? "payButtons" : "mobilePosBar");
        QVERIFY(lowest->mapTo(till, QPoint(0, lowest->height())).y() <= till->height());
        if (wide) {
            QCOMPARE(rig.child("orderPanel")->width(), 360);
            return;
        }
        auto *orderPage = rig.child<QPushButton>("orderPage");
        QCOMPARE(orderPage->text(), QStringLiteral("Order · GHS 20.00"));
        QTest::mouseClick(orderPage, Qt::LeftButton);
        QVERIFY(shown(rig, "orderPanel"));
        QVERIFY(!shown(rig, "productArea"));
        QCOMPARE(rig.navigator.height(), 768);
        // The same button words its label by page: with the tiles showing it gave the amount
        // alone, and on the order page it adds the (1) for the loaf.
        QCOMPARE(orderPage->text(), QStringLiteral("Order (1) · GHS 20.00"));
        // With whole pixels, "less than y + 1" means at or above y: the pay buttons may start
        // level with the bottom bar's top, but not below it.
        QVERIFY(rig.child("payButtons")->mapTo(till, QPoint(0, 0)).y() < rig.child("mobilePosBar")->y() + 1);
        QTest::mouseClick(rig.child<QPushButton>("productsPage"), Qt::LeftButton);
        QVERIFY(shown(rig, "productArea"));
        // Crossing the breakpoint puts the panels side by side again.
        rig.navigator.resize(720, 768);
        QTest::qWait(50);
        QVERIFY(shown(rig, "orderPanel") && shown(rig, "productArea") && !shown(rig, "mobilePosBar"));
    }

    // Each control's presence and enabled state; the cart is empty, so hold is disabled.
    void appBar_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canPrintOrders");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("offline");
        // Shown controls, in the bar's order; "-" marks a disabled one.
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QString>("chip");
        // Without a line on the order there is nothing to deliver, hence the disabled delivery
        // icon. The partial lists below are joined in the order in which the test walks its own
        // list of names, since the two results are compared position by position.
        const QStringList icons{"reprintReceipt", "refundSale", "-deliveryNote", "serialsExpiry"};
        const QStringList base{"tileSizeMenu", "tillShift"};
        const QStringList selling{"-holdOrder", "heldOrders"};
        const QStringList restaurant{"serviceType", "tableButton", "sendToKitchen", "kitchenDisplay"};
        QTest::newRow("admin, shop, online")
            << "ADMIN" << false << "{}" << false << base + selling + icons << "";
        QTest::newRow("cashier who may complete, shop, offline")
            << "CASHIER" << true << "{}" << true << base + selling + icons << "Offline";
        // Self-service is switched on here and the tray still stays away, because this cashier may
        // not complete a sale. The next row has the same setting with a manager who may, and there
        // the tray appears.
        QTest::newRow("cashier who may not complete: no hold, held, tray")
            << "CASHIER" << false << R"({"selfServiceEnabled":true})" << false << base + icons << "";
        QTest::newRow("manager, self-service shop: the tray")
            << "MANAGER" << true << R"({"selfServiceEnabled":true})" << false
            << base + QStringList{"ordersTray"} + selling + icons << "";
        // The tray comes with the business type here, as the settings hold no self-service key.
        // The admin has no permission flag either: the role alone is enough.
        QTest::newRow("admin, restaurant, offline")
            << "ADMIN" << false << R"({"businessType":"restaurant"})" << true
            << base + restaurant + QStringList{"ordersTray"} + selling + icons << "Offline";
        // "Hotel" gets the same dine-in controls as "restaurant", and its capital letter must not
        // get in the way. Without the right to complete, the tray, hold and held orders are
        // absent.
        QTest::newRow("waiter who may not complete, hotel")
            << "STAFF" << false << R"({"businessType":"Hotel"})" << false << base + restaurant + icons << "";
    }
    void appBar()
    {
        QFETCH(QString, role);
        QFETCH(bool, canPrintOrders);
        QFETCH(QString, settings);
        QFETCH(bool, offline);
        QFETCH(QStringList, controls);
        QFETCH(QString, chip);
        TillRig rig(role, canPrintOrders);
        loadSettings(rig, settings);
        if (offline) {
            // A dropped health reply followed by one tick is enough to turn the connection state
            // to offline, as the check below confirms. This happens before the till opens, so the
            // bar is built offline.
            rig.server.reply("GET", "/health", Reply::drop());
            wait(rig.sync.tick());
            QVERIFY(!rig.sync.online());
        }
        pos::PosScreen *till = rig.openTill();
        QStringList seen;
        // Names the controls of the bar from left to right. The More menu is on the list although
        // no row expects it: at the rig's own window width it must exist but stay hidden, and if
        // it showed, the comparison would fail.
        const QStringList all{"tileSizeMenu",  "tillShift",      "serviceType", "tableButton",
                              "sendToKitchen", "kitchenDisplay", "ordersTray",  "holdOrder",
                              "heldOrders",    "reprintReceipt", "refundSale",  "deliveryNote",
                              "serialsExpiry", "moreMenu"};
        for (const QString &name : all) {
            auto *b = till->bar()->findChild<QToolButton *>(name);
            // A control that is hidden must still exist. Without this check a renamed button would
            // look just like one that is rightly not shown.
            QVERIFY2(b, qPrintable(name));
            if (b->isVisibleTo(till))
                seen << (b->isEnabled() ? name : QLatin1Char('-') + name);
        }
        QCOMPARE(seen, controls);
        auto *uploads = till->bar()->findChild<QAbstractButton *>(QStringLiteral("uploadsChip"));
        QCOMPARE(uploads->isVisibleTo(till), !chip.isEmpty());
        if (!chip.isEmpty())
            QCOMPARE(uploads->text(), chip);
        // Payment, or the refusal in its place.
        const bool mayComplete = role == QLatin1String("ADMIN") || canPrintOrders;
        // The key's presence is enough here, because the rows set a business type only for the
        // restaurant and the hotel. In those two neither the pay button nor the refusal is shown
        // on the empty order.
        const bool dineIn = settings.contains(QLatin1String("businessType"));
        QCOMPARE(shown(rig, "paymentNotPermitted"), !mayComplete && !dineIn);
        QCOMPARE(shown(rig, "payButton"), mayComplete && !dineIn);
        if (shown(rig, "paymentNotPermitted")) {
            QCOMPARE(rig.child<QPushButton>("paymentNotPermitted")->text(),
                     QStringLiteral("Payment not permitted"));
            QVERIFY(!rig.child("paymentNotPermitted")->isEnabled());
        }
    }

    // Works at 719 pixels, where delivery is an action in the More menu and not an icon of its
    // own. The action is fetched once and then watched, so its state has to follow the cart while
    // the menu stays closed: off when empty, on with one cola, off again after clearing.
    void holdAndDeliveryFollowTheCart()
    {
        TillRig rig;
        rig.navigator.resize(719, 768);
        pos::PosScreen *till = rig.openTill();
        auto *menu = till->bar()->moreMenu();
        QAction *delivery = menu->findChild<QAction *>(QStringLiteral("delivery"));
        QVERIFY(!delivery->isEnabled());
        QVERIFY(!rig.child("holdOrder")->isEnabled());
        tapTile(till, QStringLiteral("Cola 500ml"));
        QVERIFY(delivery->isEnabled());
        QVERIFY(rig.child("holdOrder")->isEnabled());
        QVERIFY(rig.child("clearOrder")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("clearOrder"), Qt::LeftButton);
        QVERIFY(rig.cart().isEmpty());
        QVERIFY(!delivery->isEnabled());
        // Clearing the order also takes away the selected line, so the keypad has nothing to type
        // into and its keys go dead.
        QVERIFY(!rig.child("keyDot")->isEnabled());
    }

    // Steps: a key, or "mode:qty|discount|price"; after each, the line as
    // "quantity discount price offer-discount [manual]". The step "snack"
    // reads the message shown last instead; "limit:<percent>" signs a cashier
    // in with that discount limit.
    void keypadSequence_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("taps");
        // Steps and states run in parallel: the state at an index is what must hold right after
        // the step at that index, so both lists need the same length.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("states");
        const QString cola = QStringLiteral("Cola 500ml");
        // The first key after a tap starts a new number and doesn't extend the quantity reached by
        // tapping. Three taps followed by 5 give 5, not 35; the 0 then joins the buffer and gives
        // 50.
        QTest::newRow("3 then 5 gives 5, then 50")
            << "cola" << cola << 3 << QStringList{"5", "0"} << QStringList{"5 0 6 0", "50 0 6 0"};
        // The first "back" empties the buffer and the second finds it empty already. Neither
        // touches the quantity, unlike in the discount and price modes, where an empty buffer
        // counts as 0.
        QTest::newRow("back to empty keeps the last quantity")
            << "cola" << cola << 1 << QStringList{"2", "back", "back"}
            << QStringList{"2 0 6 0", "2 0 6 0", "2 0 6 0"};
        QTest::newRow("dot on empty gives 0., a second dot nothing, 5 gives 0.5")
            << "cola" << cola << 1 << QStringList{".", ".", "5"}
            << QStringList{"0 0 6 0", "0 0 6 0", "0.5 0 6 0"};
        QTest::newRow("a line at 0 stays until a mode change sweeps it")
            << "cola" << cola << 2 << QStringList{"0", "mode:discount"} << QStringList{"0 0 6 0", "gone"};
        // The keys build 1, 15 and 150, and the last is cut to 100 rather than refused.
        QTest::newRow("discount clamped at 100")
            << "cola" << cola << 1 << QStringList{"mode:discount", "1", "5", "0"}
            << QStringList{"1 0 6 0", "1 1 6 0", "1 15 6 0", "1 100 6 0"};
        QTest::newRow("empty buffer in discount mode sets 0")
            << "cola" << cola << 1 << QStringList{"mode:discount", "2", "back"}
            << QStringList{"1 0 6 0", "1 2 6 0", "1 0 6 0"};
        QTest::newRow("empty buffer in price mode sets 0 and marks it typed")
            << "cola" << cola << 1 << QStringList{"mode:price", "7", "back"}
            << QStringList{"1 0 6 0", "1 0 7 0 manual", "1 0 0 0 manual"};
        // The buffer reads 2, then "2.", still 2, then 2.5, which becomes 3 because a phone with
        // its own serial number can't be sold in part.
        QTest::newRow("serial-tracked: whole units, rounded up")
            << "phone"
            << "Phone X" << 1 << QStringList{"2", ".", "5"}
            << QStringList{"2 0 1000 0", "2 0 1000 0", "3 0 1000 0"};
        // The fourth 0 would make 10,000 and is refused, so the buffer stays at 1000. The closing
        // "back" proves it by giving 100; had the key been taken, it would give 1000.
        QTest::newRow("serial-tracked: at most 1,000 units, the refused key not taken")
            << "phone"
            << "Phone X" << 1 << QStringList{"1", "0", "0", "0", "0", "snack", "back"}
            << QStringList{"1 0 1000 0",  "10 0 1000 0",   "100 0 1000 0",
                           "1000 0 1000 0", "1000 0 1000 0", "At most 1,000 serial-numbered units per line.",
                           "100 0 1000 0"};
        // A 1 and six zeros reach the limit exactly, which prints as 1e+06. The seventh zero would
        // make ten million and is refused with the message.
        QTest::newRow("at most 1,000,000 units on any line")
            << "cola" << cola << 1 << QStringList{"1", "0", "0", "0", "0", "0", "0", "0", "snack"}
            << QStringList{"1 0 6 0",       "10 0 6 0",      "100 0 6 0",
                           "1000 0 6 0",    "10000 0 6 0",   "100000 0 6 0",
                           "1e+06 0 6 0",   "1e+06 0 6 0",   "At most 1,000,000 units per line."};
        // With a limit of 10, the 5 would make 15 and is left out of the buffer, so the discount
        // stays at 1. The 0 then follows that 1 and makes 10, which is exactly at the limit and
        // allowed.
        QTest::newRow("a cashier's discount stops at the limit")
            << "cola" << cola << 1 << QStringList{"limit:10", "mode:discount", "1", "5", "snack", "0"}
            << QStringList{"1 0 6 0", "1 0 6 0",  "1 1 6 0", "1 1 6 0", "You may give at most 10% discount.",
                           "1 10 6 0"};
        // Ten percent off 6.00 allows prices down to 5.40. A 5 is too low, so the line keeps 6 and
        // the message appears, yet the digit stays in the buffer: the dot and the second 5
        // complete 5.5, which is allowed. Dropping the first digit, as the discount mode does,
        // would make it impossible to type such a price.
        QTest::newRow("a cashier's typed price stops at the limit")
            << "cola" << cola << 1 << QStringList{"limit:10", "mode:price", "5", "snack", ".", "5"}
            << QStringList{"1 0 6 0", "1 0 6 0", "1 0 6 0", "You may give at most 10% discount.", "1 0 6 0",
                           "1 0 5.5 0 manual"};
        // The second tap raises the quantity to 2 and keeps both the discount and its mode. The 1
        // then starts a fresh number, so the discount becomes 1 and not 51.
        QTest::newRow("the mode stays, the buffer empties on a new tap")
            << "cola" << cola << 1 << QStringList{"mode:discount", "5", "tap", "1"}
            << QStringList{"1 0 6 0", "1 5 6 0", "2 5 6 0", "1 5 6 0"};
    }
    void keypadSequence()
    {
        QFETCH(QString, productId);
        QFETCH(QString, tile);
        QFETCH(int, taps);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, states);
        TillRig rig;
        pos::PosScreen *till = rig.openTill();
        pos::Keypad *keypad = till->orderPanel()->keypad();
        QVERIFY(!keypad->key(QStringLiteral("5"))->isEnabled()); // nothing selected yet
        tapTile(till, tile, taps);
        QVERIFY(keypad->key(QStringLiteral("5"))->isEnabled());
        QCOMPARE(till->state().mode, pos::KeypadMode::qty);
        const QMap<QString, pos::KeypadMode> modes{{"mode:qty", pos::KeypadMode::qty},
                                                   {"mode:discount", pos::KeypadMode::discount},
                                                   {"mode:price", pos::KeypadMode::price}};
        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            if (step == QLatin1String("snack")) {
                SnackBar *said = SnackBar::current(till);
                // With no message showing, the comparison runs against an empty text, so the test
                // fails with both values printed instead of crashing on a null pointer.
                QCOMPARE(said ? said->text() : QString(), states.at(i));
                continue;
            }
            if (step.startsWith(QLatin1String("limit:"))) {
                // mid(6) skips "limit:", which leaves 10 for "limit:10". This step doesn't skip
                // the check at the end of the loop: the line on the order must come through the
                // change of user unaltered.
                rig.prefs.setValue(QStringLiteral("maxDiscountPct"), step.mid(6).toDouble());
                rig.signIn(QStringLiteral("CASHIER"), true);
            } else if (modes.contains(step))
                QTest::mouseClick(keypad->modeButton(modes.value(step)), Qt::LeftButton);
            else if (step == QLatin1String("tap"))
                tapTile(till, tile);
            else
                QTest::mouseClick(keypad->key(step), Qt::LeftButton);
            QVERIFY2(lineState(rig.cart(), productId) == states.at(i),
                     qPrintable(QStringLiteral("after %1: %2").arg(step, lineState(rig.cart(), productId))));
        }
    }

    // The new tap selects in quantity mode: the mode above stays only for
    // the line already selected; a typed price leaves offers.
    void typedPriceLeavesOffers()
    {
        TillRig rig;
        // Set before the till opens, so that the offer is there to be found when the active
        // promotions are asked for. The dates take the place of %1.
        rig.server.reply(
            "GET", "/promotions/active",
            Reply::json(QStringLiteral(R"([{"id":"o1","name":"Cola 10%","kind":"PERCENT_OFF",)"
                                       R"("scope":"PRODUCTS","value":10,"productIds":["cola"],%1}])")
                            .arg(QLatin1String(kLiveDates))
                            .toStdString()));
        pos::PosScreen *till = rig.openTill();
        // The offers arrive from the server after the till is already selling. Tapping before they
        // are in could find the line without its discount.
        QTRY_COMPARE(rig.cart().offers().size(), 1);
        tapTile(till, QStringLiteral("Cola 500ml"), 2);
        // Ten percent of 2 x 6.00 is 1.20, kept beside the unit price and not taken off it.
        QCOMPARE(lineState(rig.cart(), "cola"), QStringLiteral("2 0 6 1.2"));
        QVERIFY(rig.child("offersRow")->isVisibleTo(till));
        pos::Keypad *keypad = till->orderPanel()->keypad();
        QTest::mouseClick(keypad->modeButton(pos::KeypadMode::price), Qt::LeftButton);
        QTest::mouseClick(keypad->key(QStringLiteral("5")), Qt::LeftButton);
        QCOMPARE(lineState(rig.cart(), "cola"), QStringLiteral("2 0 5 0 manual"));
        QVERIFY(!rig.child("offersRow")->isVisibleTo(till));
        const QModelIndex row = till->orderPanel()->lines()->index(0);
        QCOMPARE(row.data(pos::OrderLinesModel::detailRole).toString(),
                 QStringLiteral("2 x GHS 5.00  (manual)"));
    }

    void customerTierAndChips()
    {
        TillRig rig;
        rig.server.reply("GET", "/pricing-categories", Reply::json(R"([{"id":"pc-w","name":"Wholesale"}])"));
        pos::PosScreen *till = rig.openTill();
        // The banner names the tier, and the names come with a request of their own, so the test
        // waits for them before it chooses the customer.
        QTRY_VERIFY(till->state().tierNames.contains(QStringLiteral("pc-w")));
        // Chips only from what the till offers, in first-seen order; the ingredient's has none.
        auto *chips = till->productArea()->findChild<ui::FilterChips *>(QStringLiteral("categoryChips"));
        QStringList labels;
        for (QAbstractButton *b : chips->findChildren<QAbstractButton *>())
            labels << b->text();
        QCOMPARE(labels, (QStringList{"All", "Beverages", "Bakery", "Clothing", "Electronics"}));

        QWidget *banner = rig.child("tierBanner");
        // This index is kept through the whole test on purpose: the same row must give the new
        // price and emphasis after the customer changes, without the tiles being rebuilt in
        // another order.
        const QModelIndex cola = tileOf(till, QStringLiteral("Cola 500ml"));
        QVERIFY(!banner->isVisibleTo(till));
        QCOMPARE(cola.data(pos::ProductTileModel::priceRole).toString(), QStringLiteral("GHS 6.00"));
        auto *row = till->orderPanel()->customerRow();
        Q_EMIT row->customerChosen(rig.catalog().customers().at(1));
        QVERIFY(banner->isVisibleTo(till));
        QCOMPARE(rig.child<QLabel>("tierBannerText")->text(),
                 QStringLiteral("Showing Wholesale prices for this customer"));
        QCOMPARE(cola.data(pos::ProductTileModel::priceRole).toString(), QStringLiteral("GHS 5.40"));
        QVERIFY(cola.data(pos::ProductTileModel::emphasisRole).toBool());
        tapTile(till, QStringLiteral("Cola 500ml"));
        QCOMPARE(lineState(rig.cart(), "cola"), QStringLiteral("1 0 5.4 0"));
        // The walk-in row takes both away.
        Q_EMIT row->customerChosen(std::nullopt);
        QVERIFY(!banner->isVisibleTo(till));
        QVERIFY(!cola.data(pos::ProductTileModel::emphasisRole).toBool());
        // The line was added at 5.40 for the wholesale customer. Going back to walk-in must
        // reprice what is already on the order, not just the tiles.
        QCOMPARE(lineState(rig.cart(), "cola"), QStringLiteral("1 0 6 0"));
    }

    void quickCustomer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("body"); // empty: nothing sent
        QTest::newRow("blank phone: no phone key") << "  Efua Owusu "
                                                   << "   "
                                                   << R"({"name":"Efua Owusu"})";
        QTest::newRow("phone trimmed") << "Efua"
                                       << " 0244 5 "
                                       << R"({"name":"Efua","phone":"0244 5"})";
        QTest::newRow("blank name sends nothing") << "   "
                                                  << "0244"
                                                  << "";
    }
    void quickCustomer()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, body);
        TillRig rig;
        rig.server.reply("POST", "/customers", Reply::json(R"({"id":"cust-9","name":"Efua Owusu"})", 201));
        pos::PosScreen *till = rig.openTill();
        QTest::mouseClick(rig.child<QAbstractButton>("newCustomer"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The assignment stands inside the macro so that the search is repeated until a dialog is
        // found, and the pointer is then ready for use. The extra parentheses mark the single = as
        // intended.
        QTRY_VERIFY((dialog = openDialog()));
        QCOMPARE(dialog->objectName(), QStringLiteral("quickCustomerDialog"));
        dialog->findChild<QLineEdit *>(QStringLiteral("customerName"))->setText(name);
        dialog->findChild<QLineEdit *>(QStringLiteral("customerPhone"))->setText(phone);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addCustomer")), Qt::LeftButton);
        if (body.isEmpty()) {
            // There is no event to wait for when nothing is to be sent, so a request gets 100 ms
            // to show up before the count is taken. The dialog has to stay open for the name to be
            // filled in.
            QTest::qWait(100);
            QCOMPARE(rig.server.countOf("POST", "/customers"), 0);
            QVERIFY(dialog->isVisible());
            return;
        }
        QTRY_VERIFY(rig.cart().customer().has_value());
        const auto sent = rig.server.requestsTo("POST", "/customers");
        QCOMPARE(sent.size(), size_t(1));
        // Compares parsed JSON, so the order of keys and the spacing don't matter, but a phone key
        // with an empty value would fail where the table expects none.
        QCOMPARE(sent.front().json(), json::parse(body));
        QCOMPARE(rig.cart().customer()->id, QStringLiteral("cust-9"));
        QVERIFY(std::any_of(rig.catalog().customers().cbegin(), rig.catalog().customers().cend(),
                            [](const Customer &c) { return c.id == QLatin1String("cust-9"); }));
        QTRY_VERIFY(!openDialog());
        Q_UNUSED(till);
    }

    // Hold two sales, see them newest first, recall the older one (the sale
    // on the till is parked on the way), discard one; a new run of the till
    // on the same database finds exactly what was left.
    void heldOrdersAcrossRestart()
    {
        // Declared outside the block below, because the copied database has to outlive the first
        // rig and still be there when the second one opens it.
        QTemporaryDir kept;
        QStringList leftRefs;
        {
            TillRig rig;
            pos::PosScreen *till = rig.openTill();
            tapTile(till, QStringLiteral("Cola 500ml"));
            QTest::mouseClick(rig.child<QToolButton>("holdOrder"), Qt::LeftButton);
            tapTile(till, QStringLiteral("Bread Loaf"), 2);
            QTest::mouseClick(rig.child<QToolButton>("holdOrder"), Qt::LeftButton);
            // Left on the till without being held, so that recalling another order has a sale to
            // park.
            tapTile(till, QStringLiteral("Phone X"));
            QCOMPARE(rig.cart().held().size(), 2);

            QTest::mouseClick(rig.child<QToolButton>("heldOrders"), Qt::LeftButton);
            QListView *rows = nullptr;
            QTRY_VERIFY((rows = heldRows(rig)));
            QCOMPARE(rows->model()->rowCount(), 2);
            // The sheet lists the newest first while held() runs from oldest to newest, so row 0
            // of the one matches position 1 of the other.
            QVERIFY(rows->model()->index(0, 0).data().toString().startsWith(rig.cart().held().at(1).ref));
            // Recall the older (second row): the phone sale is parked first.
            const QString older = rig.cart().held().at(0).ref;
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              rows->visualRect(rows->model()->index(1, 0)).center());
            QTRY_COMPARE(cartSummary(rig.cart()), QStringLiteral("colax1"));
            // The count stays at 2 because one order leaves the list and one joins it: the cola
            // sale goes back to the till and the phone sale takes a place.
            QCOMPARE(rig.cart().held().size(), 2);
            QVERIFY(!till->state().selected);
            QStringList refs;
            for (const pos::HeldOrder &h : rig.cart().held())
                refs << h.ref;
            QVERIFY(!refs.contains(older));
            const QString bread = refs.at(0);
            const QString phone = refs.at(1);

            // Discard the bread sale: its row goes, the phone sale's stays.
            QTest::mouseClick(rig.child<QToolButton>("heldOrders"), Qt::LeftButton);
            QTRY_VERIFY((rows = heldRows(rig)));
            // Bread is the older of the two that are left, so it is the second row, below the
            // phone sale parked just now.
            const QRect breadRow = rows->visualRect(rows->model()->index(1, 0));
            // Clicks the button inside the row and not the row's centre, which would recall the
            // order, as it did above.
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              pos::RowButtonView::buttonRect(breadRow).center());
            QTRY_COMPARE(rig.cart().held().size(), 1);
            QCOMPARE(rig.cart().held().at(0).ref, phone);
            QCOMPARE(cartSummary(rig.cart()), QStringLiteral("colax1"));
            leftRefs = {phone};
            db::HeldOrderStore store(rig.database);
            // The list in memory is ahead of the database, which is written in the background.
            // This polls up to 100 times with a pause of 10 ms, and the comparison after the loop
            // reports what is stored if the time ran out. Copying the file any sooner could miss
            // the discard.
            for (int i = 0; i < 100 && wait(store.refs()) != leftRefs; ++i)
                spin(10);
            QCOMPARE(wait(store.refs()), leftRefs);
            Q_UNUSED(bread);
            rig.closeTop();
            QVERIFY(QFile::copy(rig.home.databaseFile(), kept.filePath("till.sqlite")));
        }
        // Stands for the next run of the till: a new rig with the same products and customers,
        // opened on the copy. What it knows of held orders can come from that file alone, since
        // the first rig is gone by now.
        TillRig again(QStringLiteral("ADMIN"), true, demoProducts(), demoCustomers(),
                      kept.filePath("till.sqlite"));
        pos::PosScreen *till = again.openTill();
        QTRY_COMPARE(again.cart().held().size(), 1);
        QCOMPARE(again.cart().held().at(0).ref, leftRefs.at(0));
        QCOMPARE(again.cart().held().at(0).lines.at(0)->product.id, QStringLiteral("phone"));
        auto *badge = till->bar()->findChild<QWidget *>(QStringLiteral("countBadge"));
        QVERIFY(badge);
    }

    // A refusal keeps the dialog and its fields and says why in the snack bar.
    void quickCustomerRefused()
    {
        TillRig rig;
        rig.server.reply("POST", "/customers",
                         Reply::json(R"({"error":{"message":"A customer with this phone exists"}})", 409));
        rig.openTill();
        QTest::mouseClick(rig.child<QAbstractButton>("newCustomer"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog()));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("customerName"));
        name->setText(QStringLiteral("Efua"));
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("addCustomer"));
        QTest::mouseClick(add, Qt::LeftButton);
        // The message may belong to the dialog or to the main window, so both are accepted. The
        // same choice is made again when the text is read.
        QTRY_VERIFY(SnackBar::current(dialog) || SnackBar::current(&rig.navigator));
        SnackBar *snack =
            SnackBar::current(dialog) ? SnackBar::current(dialog) : SnackBar::current(&rig.navigator);
        QVERIFY2(snack->findChild<QLabel *>(QStringLiteral("snackBarText"))
                     ->text()
                     .contains(QStringLiteral("A customer with this phone exists")),
                 qPrintable(snack->findChild<QLabel *>(QStringLiteral("snackBarText"))->text()));
        QVERIFY(dialog->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Efua"));
        // The button must come back after the refusal, or the cashier could not correct the phone
        // number and try again.
        QTRY_VERIFY(add->isEnabled());
        QVERIFY(!rig.cart().customer());
    }

    // A held order whose row could not be written is named in a warning.
    void heldOrderNotSavedIsWarned()
    {
        TillRig rig;
        rig.openTill();
        // Emits the provider's signal directly, which spares the test a disk that really fails.
        // The bar is looked up straight afterwards without waiting, so the warning has to be shown
        // within the signal call itself.
        Q_EMIT rig.cart().heldOrderSaveFailed(QStringLiteral("HOLD-4"), QStringLiteral("disk full"));
        SnackBar *snack = SnackBar::current(&rig.navigator);
        QVERIFY(snack);
        const QString text = snack->findChild<QLabel *>(QStringLiteral("snackBarText"))->text();
        QVERIFY2(text.contains(QStringLiteral("HOLD-4")) &&
                     text.contains(QStringLiteral("could not be saved")),
                 qPrintable(text));
    }

    // "New Order" after a sale costs nothing in proportion to the catalogue
    // (a copy of a shop's catalogue froze the till): what it allocates on a
    // till of 4,000 products is what it allocates on one of 200.
    void newOrderCopiesNoCatalogue()
    {
        if (!AllocationMeter::available())
            QSKIP("allocations are counted in the sanitizer build");
        // Builds a separate till of the given size, puts one product on the order and returns the
        // bytes allocated by clearing it and going back to selling. It needs at least two
        // products, as it taps "p1". Failures end the run through qFatal, because the QVERIFY
        // macros return without a value and can't be used in a function that returns one.
        const auto newOrderBytes = [](int count) {
            QStringList products;
            for (int i = 0; i < count; ++i)
                products << productText(QStringLiteral("p%1").arg(i),
                                        QStringLiteral(R"("name":"Item %1","basePrice":2)").arg(i));
            TillRig rig(QStringLiteral("ADMIN"), true, products);
            pos::PosScreen *till = rig.openTill();
            // Without the full set of tiles the large till might be measured half loaded, and the
            // comparison would then pass for the wrong reason.
            if (till->productArea()->model()->rowCount() != count)
                qFatal("the till shows %d tiles", till->productArea()->model()->rowCount());
            till->onProductTap(*rig.catalog().codeIndex().byId(u"p1"));
            // Counting starts after the tap, so loading the till and adding the line are left out.
            AllocationMeter meter;
            rig.cart().clear();
            till->afterSale();
            // Read before the checks below, whose widget search and strings would allocate memory
            // of their own.
            const size_t bytes = meter.bytes();
            if (!rig.cart().isEmpty() ||
                rig.child<QStackedWidget>("tillPages")->currentWidget()->objectName() != u"sellingLayout")
                qFatal("no new order");
            return bytes;
        };
        const size_t small = newOrderBytes(200);
        const size_t large = newOrderBytes(4000);
        // The 3,800 are the products that the large till has over the small one. Only the records
        // themselves are counted, not the text they point to, so this is a low estimate of a copy.
        // A tenth of it, the size of 380 records, is left as slack for small differences between
        // the two runs.
        const size_t oneCopy = 3800 * sizeof(Product);
        QVERIFY2(large < small + oneCopy / 10,
                 qPrintable(QStringLiteral("%1 bytes, %2 with 200 products").arg(large).arg(small)));
    }

    // Tier names, offers and a new customer hang; the till closes: nothing
    // shown afterwards, nothing more sent, no crash.
    void closedWhileRequestsHang()
    {
        // The hanging replies are registered before the till opens, so that its opening requests
        // are caught as well and are still open when the page goes.
        TillRig rig;
        rig.server.reply("GET", "/pricing-categories", Reply::hang());
        rig.server.reply("GET", "/promotions/active", Reply::hang());
        rig.server.reply("POST", "/customers", Reply::hang());
        pos::PosScreen *till = rig.openTill();
        QTest::mouseClick(rig.child<QAbstractButton>("newCustomer"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog()));
        dialog->findChild<QLineEdit *>(QStringLiteral("customerName"))->setText("Efua");
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("addCustomer"));
        QTest::mouseClick(add, Qt::LeftButton);
        // The request must have reached the server before the page closes; otherwise the test
        // would not cover a customer reply that finds its dialog gone.
        QTRY_COMPARE(rig.server.countOf("POST", "/customers"), 1);
        QVERIFY(!add->isEnabled()); // one press, one request
        QTRY_COMPARE(rig.server.countOf("GET", "/promotions/active"), 1);
        // Taken once the expected requests are out and before the page closes, so a repeat or
        // follow-up sent after closing makes the final count differ.
        const size_t sent = rig.server.requests().size();
        Q_UNUSED(till);
        rig.closeTop();
        // The requests fail only after the page went, however slow the machine.
        rig.server.answerHung(Reply::json(R"({"error":"Try later"})", 503));
        // Waits until the client has dealt with the late 503 replies. The events handled next let
        // anything they queued run, so a handler that still reaches for the closed page does so
        // inside this test.
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.server.requests().size(), sent);
        QVERIFY(!openDialog());
        QVERIFY(!rig.cart().customer());
        QVERIFY(rig.cart().offers().isEmpty());
        // Menus, sheets and message bars can be windows of their own, so the sweep covers the
        // top-level widgets: the main window is the one that may still be visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible() || w == &rig.navigator, qPrintable(w->objectName()));
    }
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPosTillScreen)
#include "tst_pos_till_screen.moc"
