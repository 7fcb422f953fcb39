// The shipment screens on the in-process stand-in: the title and the
// actions bar per status, the cost dialog's filling and the PUT bodies, the
// order cards at the 0.001 line, the add-order dialog's lines, a payment
// kept within the balance, and a payment and a receipt retried after a lost
// answer under the same client UUID; the Shipments section's rows, its
// absence when shipments are off, and a new shipment opened once made.
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/shipments/shipment_detail_screen.h"
#include "features/purchasing/shipments/shipments_page.h"
#include "shared/ui/painted_row_model.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "services/catalog/catalog_provider.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/segmented_control.h"

#include "confirm_answer.h"
#include "purchase_rig.h"
#include "screen_shot.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace tandivo;
using namespace tandivo::test;
using namespace tandivo::purchasing;

namespace {

// Replaces a field's text by key events, as a user would, instead of setText, which does not emit
// textEdited. An empty text types nothing after the Delete, so the field ends up cleared; several
// tests use that to blank a cost.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Focus and select-all come first so that the one Delete key removes the whole old text.
    // Without the selection the new text would be added to what the dialog had filled in.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Four orders around the 0.001 line. Paid is total less balance: 50 - 0.001 = 49.999 on o-paid, 40
// - 39.9989 = 0.0011 on o-owing, and nothing on o-fresh and o-recv, which differ in status only.
// Tests pick the cards by position, so the order of the entries matters: index 2 is o-fresh.
const char *kOrders = R"([
  {"id":"o-paid","purchaseNo":"PUR-1","status":"ORDERED","supplierId":"sup-1","supplier":{"name":"Kasapreko"},
   "total":50,"balance":0.001,"movements":[{"product":{"name":"Bar soap"},"quantity":2,"unitCost":25}]},
  {"id":"o-owing","purchaseNo":"PUR-2","status":"ORDERED","supplierId":"sup-2","supplier":null,
   "total":40,"balance":39.9989,"movements":[{"product":null,"quantity":2.5,"unitCost":16}]},
  {"id":"o-fresh","purchaseNo":"PUR-3","status":"ORDERED","supplierId":"sup-2","supplier":{"name":"Nestle"},
   "total":30,"balance":30,"movements":[]},
  {"id":"o-recv","purchaseNo":"PUR-4","status":"RECEIVED","supplierId":"sup-2","supplier":{"name":"Nestle"},
   "total":30,"balance":30,"movements":[]}
])";

// Builds the shipment record as JSON text. The extra string goes in after poCount, so it must be
// empty or start with a comma. It may repeat a key given earlier, such as reference or extraCost,
// and the tests count on the later value winning. The default figures agree: 150 + 12.5 + 0 =
// 162.5 extra, and 120 + 162.5 = 282.5 landed.
std::string shipmentJson(const std::string &status, const std::string &orders = "[]",
                         const std::string &extra = "")
{
    // The reference is two spaces, not empty or null, so the title test also covers the trimming
    // before the screen falls back to the shipment number.
    return R"({"id":"s1","shipmentNo":"SHP-0001","reference":"  ","status":")" + status +
           R"(","destinationBranchId":"b1","destinationBranchName":null,"expectedDate":"2026-03-01T23:30:00Z",
           "freightCost":150,"clearingCost":12.5,"otherCost":0,"extraCost":162.5,"orderedTotal":120,
           "landedTotal":282.5,"paidTotal":50,"balanceTotal":0.001,"poCount":2)" +
           extra + R"(,"purchases":)" + orders + "}";
}

// Adds one shipment, s1, to the purchase rig. Its GET handler reads the held text at each request,
// so a test changes what the next load sees by writing into that string. A PUT is answered but
// does not change the record: after a status change the screen reads the old status again unless
// the test rewrites it.
struct ShipmentRig : PurchaseScreenRig
{
    // What GET "/shipments/s1" answers now.
    std::shared_ptr<std::string> held = std::make_shared<std::string>(shipmentJson("ORDERED"));

    // Settings are loaded to the end before a test opens a screen, so the currency and the
    // shipments switch are already known when the screen is built.
    explicit ShipmentRig(bool shipmentsOn = true)
    {
        server.reply("GET", "/settings",
                     Reply::json(shipmentsOn ? R"({"currency":"GHS","shipmentsEnabled":true})"
                                             : R"({"currency":"GHS","shipmentsEnabled":false})"));
        wait(scope.settings().load());
        // The handler holds its own copy of the shared pointer. Writing through *held reaches it,
        // but pointing held at another string would leave the route answering from the old one.
        server.route("GET", "/shipments/s1",
                     [held = held](const RecordedRequest &) { return Reply::json(*held); });
        server.reply("PUT", "/shipments/s1", Reply::json("{}"));
    }

    // Opens s1 with the given record and waits up to 8 seconds for the first load, so exactly one
    // GET of the shipment has been counted when a test goes on. The result of the wait is dropped;
    // the caller's own checks tell whether the record arrived.
    ShipmentDetailScreen *openShipment(const std::string &record)
    {
        *held = record;
        // sup-1 stands first in this list, which is why the add-order dialog opens with Kasapreko
        // chosen and its body carries sup-1.
        auto *screen = open<ShipmentDetailScreen>(
            QStringLiteral("s1"), catalogue(),
            QList<Supplier>{supplier("sup-1", "Kasapreko"), supplier("sup-2", "Nestle")});
        (void)QTest::qWaitFor([screen] { return !screen->loading(); }, 8000);
        return screen;
    }

    // The rig's two products, as the catalogue holds them.
    catalog::ProductList catalogue()
    {
        // The load is waited for before the list is read; otherwise the add-order dialog could
        // open without the products that the test types into its picker.
        auto &provider = scope.shared<catalog::CatalogProvider>();
        wait(provider.ensureLoaded());
        return provider.products();
    }

    static Supplier supplier(const char *id, const char *name)
    {
        Supplier s;
        s.id = QString::fromLatin1(id);
        s.name = QString::fromLatin1(name);
        return s;
    }

    // Tells whether a widget exists and is not hidden inside the top screen. A widget that was
    // never built gives false, just like a hidden one. isVisibleTo asks about the levels up to the
    // top screen only, so the answer does not depend on the window itself being on show.
    bool shown(const char *name) const
    {
        QWidget *w = maybeChild<QWidget>(name);
        return w && w->isVisibleTo(navigator.top());
    }

    // Polls for a dialog by name, as it may open only after the click has been handled. It returns
    // null after 5 seconds, so callers check the pointer before they use it.
    template <typename D = QDialog> D *waitDialog(const char *name)
    {
        // Each poll writes this variable through the captured reference, so it holds the dialog
        // found by the last poll.
        D *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = dialog<D>(name)) != nullptr; }, 5000);
        return found;
    }
};

// Parses the sent body and writes it out again, so spacing in the request does not count. What is
// compared is still text: the order of the keys matters, and so does 0.0 against 0.
QString bodyText(const RecordedRequest &r)
{
    return json::toJsonText(r.json());
}

} // namespace

// Each test builds its own ShipmentRig, so request counts start at zero and no record carries
// over. Most checks of a sent request wait with QTRY_COMPARE on the count first and read the body
// after, since the request leaves from the event loop.
class TestShipmentScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleAndSummary()
    {
        ShipmentRig rig;
        *rig.held = shipmentJson("ORDERED");
        // Opened directly and not through openShipment, which waits for the load and would be too
        // late to see the title the screen has before it.
        auto *screen =
            rig.open<ShipmentDetailScreen>(QStringLiteral("s1"), catalog::ProductList(), QList<Supplier>{});
        QCOMPARE(screen->title(), QStringLiteral("Shipment")); // before the first load
        QTRY_VERIFY(!screen->loading());
        // A blank reference: titled by the number.
        QCOMPARE(screen->title(), QStringLiteral("SHP-0001"));
        QCOMPARE(rig.child<QLabel>("shipmentChip")->text(), QStringLiteral("Ordered"));
        // The record's branch name is null, so the label falls back to the branch id.
        QCOMPARE(rig.child<QLabel>("destination")->text(), QStringLiteral("Destination: b1"));
        // The record says 23:30 UTC on 1 March. Converted to a zone one hour east it would be
        // 00:30 on 2 March, but the label must keep the date as it is written.
        QCOMPARE(rig.child<QLabel>("eta")->text(), QStringLiteral("ETA Sun, 01 Mar 2026"));
        // 120 of goods plus 162.50 of extra costs. The GHS comes from the settings loaded by the
        // rig.
        QCOMPARE(rig.child<QLabel>("landedTotal")->text(), QStringLiteral("GHS 282.50"));
        // 0.001 still owing counts as paid: green.
        QCOMPARE(rig.child<QLabel>("balanceTotal")->property("textRole").toString(),
                 rig.child<QLabel>("paidTotal")->property("textRole").toString());
        QVERIFY(rig.shown("noOrders"));
        // The record says poCount 2 but lists no purchases, so the button goes by the orders
        // listed and not by the count.
        QVERIFY(!rig.child<QPushButton>("receiveShipment")->isEnabled()); // nothing to receive
    }

    // The first load is refused and the second answered, so the test covers both the error state
    // and the way out of it by the button in the error widget.
    void aFailedLoadOffersRetry()
    {
        ShipmentRig rig;
        auto calls = std::make_shared<int>(0);
        // This handler takes the place of the rig's route. The counter sits behind a shared
        // pointer, so copies of the handler count together: call 1 gives the 404, each later call
        // the held record.
        rig.server.route("GET", "/shipments/s1", [calls, held = rig.held](const RecordedRequest &) {
            return ++*calls == 1 ? Reply::json(R"({"error":"Shipment not found."})", 404) : Reply::json(*held);
        });
        auto *screen = rig.open<ShipmentDetailScreen>(QStringLiteral("s1"), catalog::ProductList(), QList<Supplier>{});
        QTRY_VERIFY(rig.shown("loadError"));
        QVERIFY(screen->error().has_value());
        QCOMPARE(screen->title(), QStringLiteral("Shipment"));
        // The button is searched for without a name, inside the error widget only, so a button
        // elsewhere on the screen cannot be taken for it.
        QPushButton *retry = rig.child<QWidget>("loadError")->findChild<QPushButton *>();
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(rig.shown("summaryCard"));
        QCOMPARE(screen->title(), QStringLiteral("SHP-0001"));
    }

    void actionsBarPerStatus_data()
    {
        QTest::addColumn<QString>("status");
        // One character per button in the order of the loop in the test below, with a dot where
        // the button does not exist. The letter A is used twice and only its place tells them
        // apart: second is markArrived, sixth is addOrder. So T.RCEAPX has no markArrived and
        // .ARCEAPX no markInTransit.
        QTest::addColumn<QString>(
            "shown"); // transit, arrived, receive, cancel, edit costs, add order, pay, remove
        QTest::newRow("ordered") << "ORDERED"
                                 << "T.RCEAPX";
        QTest::newRow("in transit") << "IN_TRANSIT"
                                    << ".ARCEAPX";
        QTest::newRow("arrived") << "ARRIVED"
                                 << "..RCEAPX";
        // A status the screen does not know gives the same bar as ARRIVED: no step to transit or
        // arrival, but everything else still open. Only RECEIVED and CANCELLED lock the shipment
        // here.
        QTest::newRow("unknown code") << "HELD"
                                      << "..RCEAPX";
        QTest::newRow("received: locked") << "RECEIVED"
                                          << "........";
        QTest::newRow("cancelled: locked") << "CANCELLED"
                                           << "........";
    }
    void actionsBarPerStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        ShipmentRig rig;
        // The orders are needed for the last two marks. Pay and remove buttons sit on the order
        // cards, so with an empty list P and X would be dots for every status.
        rig.openShipment(shipmentJson(status.toStdString(), kOrders));
        test::shootScreen(rig.navigator.top(), QStringLiteral("shipment-") + status.toLower());
        QString got;
        for (const auto &[name, mark] :
             std::initializer_list<std::pair<const char *, QChar>>{{"markInTransit", u'T'},
                                                                   {"markArrived", u'A'},
                                                                   {"receiveShipment", u'R'},
                                                                   {"cancelShipment", u'C'},
                                                                   {"editCosts", u'E'},
                                                                   {"addOrder", u'A'},
                                                                   {"payOrder", u'P'},
                                                                   {"removeOrder", u'X'}}) {
            // The mark stands for a button that exists, enabled or not. A locked shipment must not
            // have these buttons at all, so disabling them would not pass.
            QAbstractButton *b = rig.maybeChild<QAbstractButton>(name);
            got += b ? mark : u'.';
        }
        QCOMPARE(got, shown);
        // A locked shipment keeps its summary and its orders.
        QVERIFY(rig.shown("summaryCard"));
        QCOMPARE(rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("shipmentOrderCard")).size(), 4);
    }

    // Sends two status changes from one screen. The held record stays ORDERED throughout, so after
    // the first PUT and the second read the cancel button is still there to be pressed.
    void statusChangesSendTheStatusAlone()
    {
        ShipmentRig rig;
        rig.openShipment(shipmentJson("ORDERED", kOrders));
        QTest::mouseClick(rig.child<QPushButton>("markInTransit"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/shipments/s1"), 1);
        // The whole body is compared, so a cost or a reference sent along with the status would
        // fail here.
        QCOMPARE(bodyText(rig.server.requestsTo("PUT", "/shipments/s1").back()),
                 QStringLiteral(R"({"status":"IN_TRANSIT"})"));
        // The first read was the opening; the second must follow the PUT, because the PUT's answer
        // is an empty object and gives the screen nothing to show.
        QTRY_COMPARE(rig.server.countOf("GET", "/shipments/s1"), 2); // read again after it

        // "No" in the cancel dialog sends nothing.
        QTRY_VERIFY(rig.child<QPushButton>("cancelShipment")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("cancelShipment"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, false));
        // Nothing can be awaited when no request is expected. The short wait runs the event loop,
        // so a PUT sent by mistake would be counted before the next check.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/shipments/s1"), 1);
        QTest::mouseClick(rig.child<QPushButton>("cancelShipment"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.server.countOf("PUT", "/shipments/s1"), 2);
        QCOMPARE(bodyText(rig.server.requestsTo("PUT", "/shipments/s1").back()),
                 QStringLiteral(R"({"status":"CANCELLED"})"));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Shipment cancelled"));
    }

    void aFailedStatusChangeKeepsTheRecord()
    {
        ShipmentRig rig;
        // Takes the place of the rig's successful PUT answer; the error text must reach the snack
        // bar.
        rig.server.reply("PUT", "/shipments/s1", Reply::json(R"({"error":"Not allowed now."})", 409));
        auto *screen = rig.openShipment(shipmentJson("ORDERED", kOrders));
        QTest::mouseClick(rig.child<QPushButton>("markInTransit"), Qt::LeftButton);
        QTRY_VERIFY(!screen->busy());
        QTRY_VERIFY(rig.snack().contains(QStringLiteral("Not allowed now.")));
        QCOMPARE(rig.server.countOf("GET", "/shipments/s1"), 1); // nothing read again
        // The old status still holds after the refusal, so the same step must be open for another
        // try.
        QVERIFY(rig.child<QPushButton>("markInTransit")->isEnabled());
    }

    // Each row gives what is typed into freight and reference and the body expected. Clearing and
    // other costs are not touched, so they must go out as filled in: 12.5, and 0.0 for the empty
    // field.
    void costDialogFillsAndSends_data()
    {
        QTest::addColumn<QString>("freightTyped");
        QTest::addColumn<QString>("referenceTyped");
        QTest::addColumn<QString>("body"); // empty: nothing sent
        // Cleared fields are still sent: an empty cost as 0.0 and an empty reference as an empty
        // string, so that the old 150 and Box 7 do not survive on the server.
        QTest::newRow("cleared freight and reference")
            << ""
            << ""
            << R"({"reference":"","freightCost":0.0,"clearingCost":12.5,"otherCost":0.0})";
        // The spaces around 175.25 must not make it invalid, and those around the reference must
        // not be sent.
        QTest::newRow("new figure, reference trimmed")
            << " 175.25 "
            << " Feb box "
            << R"({"reference":"Feb box","freightCost":175.25,"clearingCost":12.5,"otherCost":0.0})";
        // A text that is not a number must not be taken for 0, which would wipe the freight cost
        // without a word.
        QTest::newRow("not a number: stays") << "abc"
                                             << "Feb"
                                             << "";
    }
    void costDialogFillsAndSends()
    {
        QFETCH(QString, freightTyped);
        QFETCH(QString, referenceTyped);
        QFETCH(QString, body);
        ShipmentRig rig;
        // The reference is given a second time through the extra string and replaces the blank
        // one; its outer spaces show whether the dialog trims when filling or only when sending.
        rig.openShipment(shipmentJson("ARRIVED", "[]", R"(,"reference":" Box 7 ")"));
        QTest::mouseClick(rig.child<QToolButton>("editCosts"), Qt::LeftButton);
        QDialog *dialog = rig.waitDialog("shipmentCostsDialog");
        QVERIFY(dialog);
        // Filled from the record: the reference untrimmed, 150 without decimals, 0 as empty.
        QCOMPARE(dialog->findChild<QLineEdit *>("costsReference")->text(), QStringLiteral(" Box 7 "));
        QCOMPARE(dialog->findChild<QLineEdit *>("costsFreight")->text(), QStringLiteral("150"));
        QCOMPARE(dialog->findChild<QLineEdit *>("costsClearing")->text(), QStringLiteral("12.5"));
        QCOMPARE(dialog->findChild<QLineEdit *>("costsOther")->text(), QString());
        typeInto(dialog->findChild<QLineEdit *>("costsFreight"), freightTyped);
        typeInto(dialog->findChild<QLineEdit *>("costsReference"), referenceTyped);
        QTest::mouseClick(dialog->findChild<QPushButton *>("saveCosts"), Qt::LeftButton);
        // The row without a body ends here: no PUT may go out and the dialog must stay open with
        // what was typed. The return matters, as the checks below wait for a PUT.
        if (body.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(rig.server.countOf("PUT", "/shipments/s1"), 0);
            QVERIFY(dialog->isVisible());
            return;
        }
        QTRY_COMPARE(rig.server.countOf("PUT", "/shipments/s1"), 1);
        QCOMPARE(bodyText(rig.server.requestsTo("PUT", "/shipments/s1").back()), body);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Costs updated"));
        // One read for the opening and one after the save, which brings the new totals onto the
        // screen.
        QCOMPARE(rig.server.countOf("GET", "/shipments/s1"), 2);
    }

    void orderCards()
    {
        ShipmentRig rig;
        rig.openShipment(shipmentJson("ORDERED", kOrders));
        const QList<QWidget *> cards =
            rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("shipmentOrderCard"));
        QCOMPARE(cards.size(), 4);
        const auto line = [&](int i) { return cards[i]->findChild<QLabel *>("orderCardLine")->text(); };
        // Looks for a button on one card only. A missing button is what counts here, not a
        // disabled one.
        const auto has = [&](int i, const char *name) {
            return cards[i]->findChild<QAbstractButton *>(name) != nullptr;
        };
        // Balance 0.001: paid, no Pay; nothing paid on it: may be taken out.
        QCOMPARE(line(0), QStringLiteral("PUR-1 • 1 item(s) • paid"));
        QVERIFY(!has(0, "payOrder"));
        // 50 - 0.001 = 49.999 is paid on this order, far over the 0.001 line, so it cannot be
        // taken out of the shipment.
        QVERIFY(!has(0, "removeOrder"));
        // 0.0011 paid on it: owing, Pay, and it stays.
        QCOMPARE(cards[1]->findChild<QLabel *>("orderCardTitle")->text(), QStringLiteral("Supplier"));
        // 39.9989 is shown rounded to 40.00, so the label looks like the full total although a
        // little has been paid.
        QCOMPARE(line(1), QStringLiteral("PUR-2 • 1 item(s) • owing GHS 40.00"));
        QVERIFY(has(1, "payOrder"));
        // 40 - 39.9989 = 0.0011 is just over the line and counts as a payment, which keeps the
        // order in the shipment. At 0.001 or less it would count as nothing.
        QVERIFY(!has(1, "removeOrder"));
        QVERIFY(has(2, "payOrder"));
        QVERIFY(has(2, "removeOrder"));
        // Nothing is paid on this order either (30 - 30 = 0), so the RECEIVED status alone takes
        // the button away.
        QVERIFY(!has(3, "removeOrder")); // not ordered any more
        // Folded at first; unfolded it shows its lines and what is paid.
        QVERIFY(!cards[1]->findChild<QWidget *>("orderCardBody")->isVisibleTo(cards[1]));
        QTest::mouseClick(cards[1]->findChild<QToolButton *>("orderCardHeader"), Qt::LeftButton);
        QVERIFY(cards[1]->findChild<QWidget *>("orderCardBody")->isVisibleTo(cards[1]));
        // The line has no product but still shows its figures: 2.5 at 16.00 makes 40.00.
        QCOMPARE(cards[1]->findChild<QLabel *>("orderLineQty")->text(), QStringLiteral("2.5 × GHS 16.00"));
        QCOMPARE(cards[1]->findChild<QLabel *>("orderLineValue")->text(), QStringLiteral("GHS 40.00"));
        // The 0.0011 that blocks removal is rounded to 0.00 here; the rule works on the figure and
        // not on the label.
        QCOMPARE(cards[1]->findChild<QLabel *>("orderPaid")->text(), QStringLiteral("Paid GHS 0.00"));
    }

    void removingAnOrderAsksFirst()
    {
        ShipmentRig rig;
        rig.server.reply("DELETE", "/shipments/s1/orders/o-fresh", Reply::json("{}"));
        rig.openShipment(shipmentJson("ORDERED", kOrders));
        // The card at index 2 is o-fresh, ordered and unpaid, the one in the list that has a
        // remove button.
        QWidget *card = rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("shipmentOrderCard"))[2];
        QTest::mouseClick(card->findChild<QToolButton *>("orderCardHeader"), Qt::LeftButton);
        // click() needs no position, so the button works even if unfolding the card has pushed it
        // out of the visible part.
        card->findChild<QToolButton *>("removeOrder")->click();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.server.countOf("DELETE", "/shipments/s1/orders/o-fresh"), 1);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Order removed"));
    }

    // Covers the upper limit of a payment and its retry. Both sends come from the same open
    // dialog, so both must carry the UUID of that one payment; a new one for each press could book
    // the money twice.
    void aPaymentStaysWithinTheBalanceAndIsSentOnce()
    {
        ShipmentRig rig;
        // The first answer is lost; the retry is answered.
        auto calls = std::make_shared<int>(0);
        rig.server.route("POST", "/purchases/pay", [calls](const RecordedRequest &) {
            return ++*calls == 1 ? Reply::drop() : Reply::json("{}", 201);
        });
        rig.openShipment(shipmentJson("ORDERED", kOrders));
        QWidget *card = rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("shipmentOrderCard"))[2];
        QTest::mouseClick(card->findChild<QToolButton *>("orderCardHeader"), Qt::LeftButton);
        card->findChild<QPushButton *>("payOrder")->click();
        QDialog *dialog = rig.waitDialog("shipmentPayDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Pay · Nestle"));
        auto *amount = dialog->findChild<QLineEdit *>("shipmentPayAmount");
        QCOMPARE(amount->text(), QStringLiteral("30")); // the whole balance
        QCOMPARE(dialog->findChild<QComboBox *>("shipmentPayMethod")->currentData().toString(),
                 QStringLiteral("cash"));
        // More than is owed stays in the dialog.
        typeInto(amount, QStringLiteral("30.01"));
        // 30.01 is one hundredth over the balance of 30, so the limit is tested close to its edge
        // and nothing may be sent.
        QTest::mouseClick(dialog->findChild<QPushButton *>("recordShipmentPay"), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/purchases/pay"), 0);
        typeInto(amount, QStringLiteral("12.5"));
        // The second entry is mobile money; choosing it proves that the method sent is the chosen
        // one and not the default, cash.
        dialog->findChild<QComboBox *>("shipmentPayMethod")->setCurrentIndex(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>("recordShipmentPay"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/pay"), 1);
        // The button is enabled again once the lost answer has been noticed. Pressing earlier
        // would hit a disabled button and the second request would never come.
        QTRY_VERIFY(dialog->findChild<QPushButton *>("recordShipmentPay")->isEnabled());
        QVERIFY(dialog->isVisible()); // the lost answer keeps what was typed
        QTest::mouseClick(dialog->findChild<QPushButton *>("recordShipmentPay"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/pay"), 2);
        const auto sent = rig.server.requestsTo("POST", "/purchases/pay");
        boost::json::object first = sent[0].json().as_object();
        const boost::json::object second = sent[1].json().as_object();
        // Checked for being present first, since two missing UUIDs would read as two empty texts
        // and compare equal.
        QVERIFY(!json::text(first, "clientUuid").isEmpty());
        QCOMPARE(json::text(second, "clientUuid"), json::text(first, "clientUuid"));
        // The UUID differs from run to run, so it is taken out before the text comparison.
        // stable_erase keeps the order of the other keys, while erase would move the last one into
        // the gap.
        first.stable_erase("clientUuid");
        QCOMPARE(
            json::toJsonText(first),
            QStringLiteral(
                R"({"supplierId":"sup-2","purchaseId":"o-fresh","amount":12.5,"method":"mobile_money"})"));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Payment recorded"));
    }

    // Fills three lines, each with its own rule: a cost taken from the product, a cost left empty,
    // and a line without a product. The first send is refused with a 503 and the second accepted,
    // so the test also shows that the lines and the UUID outlive a refusal.
    void addingAnOrderSendsItsFilledLines()
    {
        ShipmentRig rig;
        auto calls = std::make_shared<int>(0);
        rig.server.route("POST", "/shipments/s1/orders", [calls](const RecordedRequest &) {
            return ++*calls == 1 ? Reply::json(R"({"error":"Try again."})", 503) : Reply::json("{}", 201);
        });
        rig.openShipment(shipmentJson("ORDERED"));
        QTest::mouseClick(rig.child<QPushButton>("addOrder"), Qt::LeftButton);
        QDialog *dialog = rig.waitDialog("shipmentOrderDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QComboBox *>("orderSupplier")->currentText(), QStringLiteral("Kasapreko"));
        QVERIFY(!dialog->findChild<QToolButton *>("removeLine")->isEnabled()); // one line: kept
        // Typing into the picker needs the dialog's window to be the active one.
        QApplication::setActiveWindow(dialog);
        // Searched anew at each use, because adding a line creates a further row widget that an
        // earlier list would not contain.
        const auto rows = [dialog] { return dialog->findChildren<QWidget *>(QStringLiteral("orderLine")); };
        // Line 1: a product, its cost taken from the product.
        auto *picker = rows()[0]->findChild<SearchPickerField *>("lineProduct");
        picker->lineEdit()->setFocus();
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("Bar soap"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(rows()[0]->findChild<QLineEdit *>("lineCost")->text(), QStringLiteral("6.0"));
        typeInto(rows()[0]->findChild<QLineEdit *>("lineQty"), QStringLiteral("4"));
        // Line 2: a typed cost stays when the product is picked; then cleared, no cost at all.
        QTest::mouseClick(dialog->findChild<QPushButton *>("addLine"), Qt::LeftButton);
        QTRY_COMPARE(rows().size(), 2);
        typeInto(rows()[1]->findChild<QLineEdit *>("lineCost"), QStringLiteral("11"));
        picker = rows()[1]->findChild<SearchPickerField *>("lineProduct");
        picker->lineEdit()->setFocus();
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("Tin milk"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
        // Gives the pick time to take effect, so that the next check would notice a typed 11 being
        // overwritten by the product's cost.
        QTest::qWait(20);
        QCOMPARE(rows()[1]->findChild<QLineEdit *>("lineCost")->text(), QStringLiteral("11"));
        typeInto(rows()[1]->findChild<QLineEdit *>("lineCost"), QString());
        // Line 3: no product, counted in the total, not sent.
        QTest::mouseClick(dialog->findChild<QPushButton *>("addLine"), Qt::LeftButton);
        QTRY_COMPARE(rows().size(), 3);
        typeInto(rows()[2]->findChild<QLineEdit *>("lineQty"), QStringLiteral("2"));
        typeInto(rows()[2]->findChild<QLineEdit *>("lineCost"), QStringLiteral("5"));
        // 4 × 6.00 for the soap, nothing for the milk without a cost, and 2 × 5.00 for the line
        // without a product: 24 + 0 + 10 = 34.
        QCOMPARE(dialog->findChild<QLabel *>("orderTotal")->text(), QStringLiteral("Order total: GHS 34.00"));
        // A reference of spaces only must be left out of the body altogether, unlike in the cost
        // dialog, where an emptied one is sent to clear the old.
        typeInto(dialog->findChild<QLineEdit *>("orderReference"), QStringLiteral("  "));

        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmOrder"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/shipments/s1/orders"), 1);
        QTRY_VERIFY(dialog->findChild<QPushButton *>("confirmOrder")->isEnabled());
        QVERIFY(dialog->isVisible()); // refused: the lines stay
        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmOrder"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/shipments/s1/orders"), 2);
        const auto sent = rig.server.requestsTo("POST", "/shipments/s1/orders");
        boost::json::object body = sent[1].json().as_object();
        // A 503 does not tell the client whether the order was stored, so the retry must carry the
        // same UUID for the service to recognise it.
        QCOMPARE(json::text(body, "clientUuid"), json::text(sent[0].json().as_object(), "clientUuid"));
        body.stable_erase("clientUuid");
        // The line without a cost goes without one: 0 would become the product's cost price.
        QCOMPARE(json::toJsonText(body),
                 QStringLiteral(
                     R"({"supplierId":"sup-1","lines":[{"productId":"p-soap","quantity":4.0,"unitCost":6.0},)"
                     R"({"productId":"p-milk","quantity":1.0}]})"));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Order added"));
    }

    void addingAnOrderWithoutProductsSendsNothing()
    {
        ShipmentRig rig;
        rig.openShipment(shipmentJson("ORDERED"));
        QTest::mouseClick(rig.child<QPushButton>("addOrder"), Qt::LeftButton);
        QDialog *dialog = rig.waitDialog("shipmentOrderDialog");
        QVERIFY(dialog);
        // A supplier is already chosen when the dialog opens, so the missing product alone must
        // stop the order.
        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmOrder"), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/shipments/s1/orders"), 0);
        // The failure line belongs to DialogFrame, while waitDialog returns a plain QDialog unless
        // asked for another type.
        QCOMPARE(static_cast<ui::DialogFrame *>(dialog)->failureLine()->text(),
                 QStringLiteral("Pick a supplier and at least one product."));
    }

    // Both rows run the same retry and differ only in the text of the confirm dialog, which
    // explains to the user what will happen to the cost prices.
    void receivingIsRetriedUnderOneUuid_data()
    {
        QTest::addColumn<double>("extra");
        QTest::addColumn<QString>("spread");
        QTest::newRow("extra costs")
            << 162.5
            << "GHS 162.50 of freight/clearing will be spread across the items by value, so "
               "each product's cost price becomes its true landed cost.";
        QTest::newRow("none") << 0.0 << "No extra costs to spread — item costs are used as-is.";
    }
    void receivingIsRetriedUnderOneUuid()
    {
        QFETCH(double, extra);
        QFETCH(QString, spread);
        ShipmentRig rig;
        auto calls = std::make_shared<int>(0);
        rig.server.route("POST", "/shipments/s1/receive", [calls](const RecordedRequest &) {
            return ++*calls == 1 ? Reply::drop() : Reply::json("{}", 201);
        });
        // The default record already carries 162.5 of extra costs. The second row appends
        // extraCost again with 0, and the later value counts.
        rig.openShipment(shipmentJson("IN_TRANSIT", kOrders,
                                      extra > 0 ? std::string() : std::string(R"(,"extraCost":0)")));
        // The first press gets no answer and the second gets a 201. The confirm dialog opens both
        // times, so a retry is never sent without the user agreeing again.
        for (int press = 1; press <= 2; ++press) {
            // On the second round this waits until the lost answer has been handled and the button
            // is enabled again.
            QTRY_VERIFY(rig.child<QPushButton>("receiveShipment")->isEnabled());
            QTest::mouseClick(rig.child<QPushButton>("receiveShipment"), Qt::LeftButton);
            QTRY_VERIFY(openConfirm(&rig.navigator));
            const QString message =
                openConfirm(&rig.navigator)->findChild<QLabel *>("confirmMessage")->text();
            // The wording is checked on the first press only, as the record behind it does not
            // change between the two. The branch appears as b1 because its name is null.
            if (press == 1) {
                QVERIFY2(message.contains(spread), qPrintable(message));
                QVERIFY(message.startsWith(QStringLiteral("All ordered items will be added to b1.")));
            }
            QVERIFY(answerConfirm(&rig.navigator, true));
            QTRY_COMPARE(rig.server.countOf("POST", "/shipments/s1/receive"), press);
        }
        const auto sent = rig.server.requestsTo("POST", "/shipments/s1/receive");
        // Receiving moves stock, so a new UUID on the second press could add the same goods twice
        // if the first request had in fact been carried out.
        QCOMPARE(json::text(sent[1].json().as_object(), "clientUuid"),
                 json::text(sent[0].json().as_object(), "clientUuid"));
        QCOMPARE(sent[0].json().as_object().size(), size_t(1)); // nothing but the UUID
        QTRY_COMPARE(rig.snack(), QStringLiteral("Shipment received into stock"));
    }

    void shipmentsSection()
    {
        ShipmentRig rig;
        // The two balances lie on either side of the 0.001 line: 0.0011 on s1 is owing, 0.001 on
        // s2 is paid.
        rig.server.reply("GET", "/shipments", Reply::json(R"([
          {"id":"s1","shipmentNo":"SHP-0001","reference":" Feb box ","status":"IN_TRANSIT","destinationBranchId":"b1",
           "expectedDate":"2026-03-01","poCount":2,"orderedTotal":1200,"balanceTotal":0.0011,"extraCost":50},
          {"id":"s2","shipmentNo":"SHP-0002","reference":null,"status":"RECEIVED","destinationBranchId":"b-gone",
           "poCount":1,"orderedTotal":80,"balanceTotal":0.001,"extraCost":0}])"));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::shipments);
        auto *page = screen->findChild<ShipmentsPage *>(QStringLiteral("shipmentsPage"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("shipments"));
        const ui::RowTextsModel &rows = *page->model();
        QCOMPARE(rows.rowCount(), 2);
        QStringList seen;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const ui::RowTexts &r = rows.at(i);
            // The texts of a row are joined into one string, so the checks below do not depend on
            // which of the fields carries which part.
            seen << QStringList{r.title, r.chip, r.subtitle, r.figure, r.caption}.join(QStringLiteral(" | "));
        }
        // The amount owing prints as GHS 0.00 because 0.0011 is rounded for display, yet the row
        // must not say paid. The branch appears by its name here, although the record gives only
        // the id b1.
        QVERIFY2(seen[0].contains(QStringLiteral("Feb box")) &&
                     seen[0].contains(QStringLiteral("In transit")) &&
                     seen[0].contains(QStringLiteral(
                         "2 supplier order(s) • Main shop • ETA 2026-03-01 • extra GHS 50.00")) &&
                     seen[0].contains(QStringLiteral("owing GHS 0.00")),
                 qPrintable(seen[0]));
        QVERIFY2(seen[1].contains(QStringLiteral("SHP-0002")) &&
                     seen[1].contains(QStringLiteral("Received")) &&
                     seen[1].contains(QStringLiteral("1 supplier order(s) • ")) &&
                     seen[1].contains(QStringLiteral("paid")),
                 qPrintable(seen[1]));

        // A row opens its shipment; back again, the lists load again.
        const int reads = rig.server.countOf("GET", "/shipments");
        QTableView *table = page->list()->table();
        // A table view gets its mouse events on the viewport, so the click goes there, in the
        // middle of the first cell of row 0.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QTRY_VERIFY(qobject_cast<ShipmentDetailScreen *>(rig.navigator.top()));
        rig.navigator.pop();
        QTRY_COMPARE(rig.server.countOf("GET", "/shipments"), reads + 1);
    }

    void trackingPutsAnOrderIntoAShipment_data()
    {
        // The index into the list of offered shipments. Only ORDERED and IN_TRANSIT ones are
        // offered, after the entry for a new one, so 2 is SHP-4 and not the second shipment of the
        // answer.
        QTest::addColumn<int>("choice"); // 0: a new shipment
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body");
        QTest::newRow("an open shipment") << 2 << ""
                                          << R"({"shipmentId":"s4"})";
        // The word keep is a mark for the test and is not typed: the field stays as the dialog
        // filled it from the order.
        QTest::newRow("a new one with the order's reference") << 0 << "keep"
                                                              << R"({"reference":"MSCU 1"})";
        QTest::newRow("a new one, reference typed") << 0 << " Feb box "
                                                    << R"({"reference":"Feb box"})";
        // A reference of spaces only is left out, so nothing but the UUID is sent, and that is
        // taken out before the comparison.
        QTest::newRow("a new one without reference") << 0 << "   "
                                                     << "{}";
    }
    void trackingPutsAnOrderIntoAShipment()
    {
        QFETCH(int, choice);
        QFETCH(QString, typed);
        QFETCH(QString, body);
        ShipmentRig rig;
        rig.server.reply("GET", "/purchases/orders", Reply::json(R"([{"id":"o9","purchaseNo":"PO-0009",
            "supplier":{"id":"sup-1","name":"Kasapreko"},"createdAt":"2026-03-01T10:00:00Z","reference":"MSCU 1",
            "paid":0,"balance":40,"outstandingValue":40,"lines":[{"name":"Bar soap","sku":"SOAP1","outstanding":4}]}])"));
        // One shipment for each of four statuses. The received and the cancelled one must not be
        // offered, as they take no further orders.
        rig.server.reply("GET", "/shipments", Reply::json(R"([
          {"id":"s1","shipmentNo":"SHP-1","status":"ORDERED"},{"id":"s2","shipmentNo":"SHP-2","status":"RECEIVED"},
          {"id":"s3","shipmentNo":"SHP-3","status":"CANCELLED"},{"id":"s4","shipmentNo":"SHP-4","status":"IN_TRANSIT"}])"));
        // The answer names s1 in every row because that is the shipment the rig can serve when the
        // detail screen opens.
        rig.server.reply("POST", "/shipments/attach/o9", Reply::json(R"({"id":"s1"})", 201));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QPushButton *track = nullptr;
        // The assignment inside the macro is meant: it searches again at each try until the order
        // has loaded and its button exists. The extra parentheses mark it as an assignment.
        QTRY_VERIFY((track = screen->findChild<QPushButton *>(QStringLiteral("trackOrder"))));
        track->click();
        QDialog *dialog = rig.waitDialog("trackDialog");
        QVERIFY(dialog);
        auto *shipment = dialog->findChild<QComboBox *>("trackShipment");
        QStringList offered;
        for (int i = 0; i < shipment->count(); ++i)
            offered << shipment->itemText(i);
        QCOMPARE(offered,
                 (QStringList{QStringLiteral("Open a new shipment"), QStringLiteral("SHP-1 - ORDERED"),
                              QStringLiteral("SHP-4 - IN_TRANSIT")}));
        auto *reference = dialog->findChild<QLineEdit *>("trackReference");
        QCOMPARE(reference->text(), QStringLiteral("MSCU 1"));
        shipment->setCurrentIndex(choice);
        // The reference belongs to a shipment being opened, so the field disappears when an
        // existing one is chosen, and the body then holds only the shipmentId.
        QCOMPARE(reference->isVisibleTo(dialog), choice == 0);
        if (typed != u"keep")
            typeInto(reference, typed);
        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmTrack"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ShipmentDetailScreen *>(rig.navigator.top()));
        boost::json::object sent =
            rig.server.requestsTo("POST", "/shipments/attach/o9").at(0).json().as_object();
        QVERIFY(!json::text(sent, "clientUuid").isEmpty());
        sent.stable_erase("clientUuid");
        QCOMPARE(json::toJsonText(sent), body);
    }

    void trackingWithoutOpenShipmentsOffersANewOne()
    {
        ShipmentRig rig;
        rig.server.reply("GET", "/purchases/orders",
                         Reply::json(R"([{"id":"o9","purchaseNo":"PO-0009","lines":[]}])"));
        // The list of shipments fails to load, which must not block tracking: the dialog then
        // offers just a new shipment, with no box to choose from.
        rig.server.reply("GET", "/shipments", Reply::json(R"({"error":"down"})", 500));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QPushButton *track = nullptr;
        QTRY_VERIFY((track = screen->findChild<QPushButton *>(QStringLiteral("trackOrder"))));
        track->click();
        QDialog *dialog = rig.waitDialog("trackDialog");
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QComboBox *>("trackShipment"));
        QVERIFY(dialog->findChild<QLineEdit *>("trackReference")->isVisibleTo(dialog));
    }

    void shipmentsOffHideTheSection()
    {
        ShipmentRig rig(false);
        rig.server.reply("GET", "/purchases/orders",
                         Reply::json(R"([{"id":"o9","purchaseNo":"PO-0009","lines":[]}])"));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::shipments);
        // Asking for the section while shipments are off leads to the receive section instead of
        // an empty page.
        QCOMPARE(screen->section(), int(PurchaseScreen::receive));
        // No "Track" on an open order either.
        screen->showSection(PurchaseScreen::onOrder);
        // The card is awaited first. Without that, the check for a missing button would also pass
        // on a page that has not loaded its order yet.
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("orderCard")));
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("trackOrder")));
    }

    // The answer to the first create is lost, so the shipment may already exist when the user
    // presses again; the shared UUID is what lets the service see that both requests mean one
    // shipment.
    void aNewShipmentIsMadeOnceAndOpened()
    {
        ShipmentRig rig;
        auto calls = std::make_shared<int>(0);
        rig.server.route("POST", "/shipments", [calls](const RecordedRequest &) {
            return ++*calls == 1 ? Reply::drop() : Reply::json(R"({"id":"s1"})", 201);
        });
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::shipments);
        QTest::mouseClick(rig.child<QPushButton>("newShipmentButton"), Qt::LeftButton);
        QDialog *dialog = rig.waitDialog("newShipmentDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QComboBox *>("shipmentDestination")->currentData().toString(),
                 QStringLiteral("b1"));
        typeInto(dialog->findChild<QLineEdit *>("shipmentReference"), QStringLiteral("   "));
        typeInto(dialog->findChild<QLineEdit *>("shipmentFreight"), QStringLiteral("100"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("createShipment"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/shipments"), 1);
        // An enabled button shows that the lost answer has been handled; the dialog must still be
        // open with the typed values for the second press.
        QTRY_VERIFY(dialog->findChild<QPushButton *>("createShipment")->isEnabled());
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>("createShipment"), Qt::LeftButton);
        // The screen opens from the id in the second answer, s1, which the rig's own route then
        // serves.
        QTRY_VERIFY(qobject_cast<ShipmentDetailScreen *>(rig.navigator.top()));
        const auto sent = rig.server.requestsTo("POST", "/shipments");
        QCOMPARE(sent.size(), size_t(2));
        boost::json::object body = sent[1].json().as_object();
        QCOMPARE(json::text(body, "clientUuid"), json::text(sent[0].json().as_object(), "clientUuid"));
        body.stable_erase("clientUuid");
        // The blank reference is missing from the body, and the two costs left empty go out as 0.0
        // beside the freight of 100.
        QCOMPARE(
            json::toJsonText(body),
            QStringLiteral(
                R"({"destinationBranchId":"b1","freightCost":100.0,"clearingCost":0.0,"otherCost":0.0})"));
    }
};

// Supplies main with the application object the widgets need and runs the private slots. The moc
// include below has to stay, because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestShipmentScreens)
#include "tst_shipment_screens.moc"
