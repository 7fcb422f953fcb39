// The Orders section as a buyer meets it: a sheet placed as one order per
// supplier, a failure part-way then a retry (the transport charged once, the
// lost order not made twice), default suppliers with and without the
// last-supplier read, suggestions replacing typed lines only when asked, no
// branch, once per opening from the stock screen; the open orders with their
// age, a deposit refused above the balance and sent once across a lost
// answer, an order received into the form and posted with its lines only,
// edited and cancelled; foreign orders listed, paid and received in their own
// currency at their own rate, and one without a readable rate moving no
// money; a foreign order received in its own currency (a line without a cost
// taking the cost price at the order's rate) and the form's own currency
// given back after; a foreign sheet placed only with a rate, cost prices and
// suggested costs taken into its currency; the sheet locked while a run is
// under way.
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/orders/purchase_order_sheet.h"
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/purchasing_routes.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include "core/json_convert.h"
#include "services/catalog/catalog_provider.h"
#include "services/purchasing/purchase_record.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/purchasing_route_types.h"
#include "shared/snack_bar.h"

#include "confirm_answer.h"
#include "purchase_rig.h"
#include "screen_shot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

// Works through focus and key events, so validators and edit signals act as they do for a user;
// setText neither applies the validator nor emits textEdited. The old text is selected and deleted
// first, so the new text replaces it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A service that makes each order once per clientUuid and can lose one answer.
struct OrderDesk
{
    // take() holds it while it reads and changes the desk, and the test takes it before looking at
    // byUuid and shares, since requests may be handled on another thread.
    std::mutex mutex;
    // The orders made so far, by clientUuid. Its size also gives the next order its number, so
    // entries must not be removed.
    std::map<std::string, boost::json::object> byUuid;
    // Orders are numbered from 1, so the default of 0 loses no answer.
    int loseAnswerOf = 0; // the n-th new order is made but its answer lost
    // The transport charged on each order made. A repeated request adds nothing, so the sum is
    // what the buyer was charged in all.
    std::vector<double> shares;

    // A known clientUuid is answered with the stored order and 200 before anything is counted. A
    // new order is stored before its answer may be dropped, and that sequence matters: the retry
    // then finds the second order again as PO-2 instead of making a PO-3 for the same goods. A
    // body without a clientUuid makes at() throw.
    Reply take(const RecordedRequest &r)
    {
        const boost::json::object body = r.json().as_object();
        const std::string uuid(body.at("clientUuid").as_string());
        std::lock_guard lock(mutex);
        if (auto it = byUuid.find(uuid); it != byUuid.end())
            return Reply::of(it->second, 200);
        const int n = int(byUuid.size()) + 1;
        const double share = json::numberOr(body, "shippingCost", 0);
        boost::json::object made{{"id", "ord-" + std::to_string(n)},
                                 {"purchaseNo", "PO-" + std::to_string(n)},
                                 {"shippingCost", share}};
        byUuid[uuid] = made;
        shares.push_back(share);
        if (n == loseAnswerOf)
            return Reply::drop();
        return Reply::of(made, 201);
    }
};

// An id that is not in the screen's list gives an empty Supplier and no failure here, so the ids
// passed in have to be among those the rig serves.
Supplier supplierOf(PurchaseScreen *screen, const char *id)
{
    for (const Supplier &s : screen->supplierList())
        if (s.id == QLatin1String(id))
            return s;
    return {};
}

// The lookup is dereferenced unchecked, so the id must be in the catalogue. The product is
// returned by value and does not depend on the catalogue staying as it is.
Product productOf(PurchaseScreenRig &rig, const char *id)
{
    return *rig.scope.shared<catalog::CatalogProvider>().products().findId(QString::fromLatin1(id));
}

// Shows the new-order section and runs the event loop until the sheet reports that it has opened,
// for five seconds at most. A failed read of the last suppliers does not stop it from opening, as
// defaultSuppliers shows.
PurchaseOrderSheet *openSheet(PurchaseScreenRig &rig, PurchaseScreen *screen)
{
    screen->showSection(PurchaseScreen::newOrder);
    auto *sheet = rig.child<PurchaseOrderSheet>("orderSheet");
    (void)QTest::qWaitFor([sheet] { return sheet->opened(); }, 5000);
    return sheet;
}

// Turns a local time into UTC text, so the card has to convert back before it names the day. At
// five hours behind UTC, for instance, 23:50 on 1 March is already 04:50 on 2 March here.
QString isoOf(const QDateTime &local)
{
    return local.toUTC().toString(Qt::ISODateWithMs);
}

// Figures come both as numbers and as strings ("20", "12.5", "2.5"), and both must be read. The
// first order has a part-delivery, a product that is not in the catalogue and a line without a
// cost; the second has no lines at all. %1 and %2 take the two createdAt values, so any other
// percent sign followed by a digit would upset arg().
const char *kOpenOrders = R"([
  {"id":"ord-1","purchaseNo":"PO-0001","supplier":{"id":"sup-1","name":"Kasapreko Distributors"},
   "createdAt":"%1","reference":"WB-7","shippingCost":"20","paid":200,"balance":"300","outstandingValue":1250,
   "partlyDelivered":true,"deliveries":[{}],
   "lines":[{"productId":"p-soap","name":"Bar soap","sku":"SOAP1","outstanding":6,"unitCost":"12.5"},
            {"productId":"p-gone","name":"Old stock","outstanding":2,"unitCost":3},
            {"productId":"p-milk","name":"Tin milk","sku":"","outstanding":"2.5"}]},
  {"id":"ord-2","purchaseNo":"PO-0002","supplier":{"id":"sup-2","name":"Nestle Ghana"},
   "createdAt":"%2","paid":0,"balance":50,"outstandingValue":50,"lines":[]}
])";

// A business-currency order, one in USD at 12.5, and one in USD whose rate reads 0.
const char *kForeignOrders = R"([
  {"id":"ord-1","purchaseNo":"PO-0001","supplier":{"id":"sup-1","name":"Kasapreko Distributors"},
   "createdAt":"2027-03-01T10:00:00Z","paid":200,"balance":300,"outstandingValue":1250,"lines":[]},
  {"id":"ord-3","purchaseNo":"PO-0003","supplier":{"id":"sup-2","name":"Nestle Ghana"},
   "createdAt":"2027-03-02T10:00:00Z","currency":"USD","fxRate":"12.5","paid":"40","balance":460,
   "outstandingValue":500,"shippingCost":15,
   "lines":[{"productId":"p-soap","name":"Bar soap","outstanding":10,"unitCost":50}]},
  {"id":"ord-4","purchaseNo":"PO-0004","supplier":{"id":"sup-2","name":"Nestle Ghana"},
   "createdAt":"2027-03-02T10:00:00Z","currency":"USD","fxRate":0,"paid":0,"balance":300,"outstandingValue":300,
   "lines":[{"productId":"p-soap","name":"Bar soap","outstanding":6,"unitCost":50}]}
])";

// A USD order at 12 whose tin milk (cost price GHS 10) came without a cost.
const char *kUsdOrderWithoutCosts = R"({"id":"ord-7","purchaseNo":"PO-0007",
  "supplier":{"id":"sup-2","name":"Nestle Ghana"},"currency":"USD","fxRate":12,
  "lines":[{"productId":"p-milk","outstanding":3},{"productId":"p-soap","outstanding":2,"unitCost":50}]})";

// A receipt in USD at 12.5, taken up for correction.
const char *kUsdReceipt = R"({"id":"pur-3","purchaseNo":"PUR-0003","status":"RECEIVED","supplierId":"sup-2",
  "branchId":"b1","total":60,"amountPaid":0,"currency":"USD","fxRate":12.5,
  "movements":[{"productId":"p-soap","quantity":10,"unitCost":6}]})";

// Keeps the order findChildren gives, so the lists compared with it rely on the cards being found
// in the order of the rows.
QStringList textsOf(const QList<QLabel *> &labels)
{
    QStringList out;
    for (const QLabel *l : labels)
        out.append(l->text());
    return out;
}

} // namespace

// Each test builds its own rig, so neither server answers nor a half-filled sheet carry over from
// one to the next. Answers that the first load depends on are set before openReady(), because the
// screen reads its lists as it opens.
class TestPurchaseOrdersScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three suppliers with one line each make three groups. The first press places sup-1, then
    // sends sup-2, whose order is made but whose answer is lost, and stops there. The second press
    // sends sup-2 again and then sup-cash: four requests, three orders.
    void aFailedGroupThenARetryPlacesEachOrderOnceAndTheTransportOnce()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        rig.server.reply("GET", "/purchases/orders", Reply::json("[]"));
        auto desk = std::make_shared<OrderDesk>();
        desk->loseAnswerOf = 2;
        rig.server.route("POST", "/purchases/order", [desk](const RecordedRequest &r) { return desk->take(r); });
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        const char *suppliers[] = {"sup-1", "sup-2", "sup-cash"};
        const char *products[] = {"p-soap", "p-milk", "p-soap"};
        // A pick on the last line adds a blank one below it, so rows 1 and 2 exist by the time the
        // loop reaches them, and a blank fourth line is left at index 3.
        for (int row = 0; row < 3; ++row) {
            sheet->pickProduct(row, productOf(rig, products[row]));
            sheet->pickSupplier(row, supplierOf(screen, suppliers[row]));
            sheet->setCost(row, QStringLiteral("100"));
        }
        sheet->setQuantity(3, QStringLiteral("0")); // the blank line: no product, no share
        sheet->setTransport(QStringLiteral("100"));
        QCOMPARE(rig.child<QPushButton>("placeBottom")->text(), QStringLiteral("Place 3 orders"));
        QCOMPARE(rig.child<QPushButton>("placeTop")->text(), QStringLiteral("Place 3"));
        QCOMPARE(rig.child("groupSummary")->findChildren<QWidget *>("groupRow").size(), 3);
        // Three lines of one piece at 100. The transport of 100 is not part of this total.
        QCOMPARE(rig.child<QLabel>("sheetTotal")->text(), QStringLiteral("Total GHS 300.00"));

        QTest::mouseClick(rig.child<QPushButton>("placeBottom"), Qt::LeftButton);
        QTRY_VERIFY(!sheet->isBusy() && !sheet->notice().isEmpty());
        QCOMPARE(sheet->notice(), QStringLiteral("Placed PO-1 (Kasapreko Distributors), then failed: No connection to the "
                                                 "server. The remaining lines are still on this sheet."));
        QCOMPARE(sheet->lineCount(), 3); // the two groups not placed and the blank line
        // 100 over three equal groups is 33.33 each. Only the answered order counts as charged;
        // the share of the lost one is still open on the sheet, although the desk has already made
        // that order.
        QCOMPARE(sheet->transportCharged(), 33.33);

        QTest::mouseClick(rig.child<QPushButton>("placeBottom"), Qt::LeftButton);
        QTRY_COMPARE(screen->section(), int(PurchaseScreen::onOrder));
        const std::vector<RecordedRequest> sent = rig.server.requestsTo("POST", "/purchases/order");
        QCOMPARE(sent.size(), size_t(4));
        // Bodies in group order; the retry of the lost order carries its UUID again.
        QCOMPARE(bodyOf(sent[0]).at("supplierId").as_string(), "sup-1");
        // The second request is the one whose answer is lost, so its clientUuid is the one the
        // next request has to repeat.
        QCOMPARE(bodyOf(sent[1]).at("supplierId").as_string(), "sup-2");
        QCOMPARE(bodyOf(sent[2]).at("clientUuid"), bodyOf(sent[1]).at("clientUuid"));
        QCOMPARE(bodyOf(sent[3]).at("supplierId").as_string(), "sup-cash");
        QCOMPARE(bodyOf(sent[0]).at("lines").as_array().size(), size_t(1));
        std::lock_guard lock(desk->mutex);
        QCOMPARE(desk->byUuid.size(), size_t(3));
        double charged = 0;
        for (double s : desk->shares)
            charged += s;
        // Shares are rounded to the cent, so their sum may be a cent off: 3 x 33.33 is 99.99. The
        // extra 0.001 allows for floating-point error. A transport charged again on the retry
        // would miss by far more.
        QVERIFY2(std::abs(charged - 100) <= 0.011, qPrintable(QString::number(charged)));
        // Names the orders of the second press alone; PO-1 was already reported in the notice of
        // the first.
        QVERIFY(rig.snack().startsWith(QStringLiteral("Orders placed: PO-2 (Nestle Ghana), PO-3 (Cash Purchase).")));
    }

    // The second row answers the read with a 500. The sheet must open all the same, with the
    // supplier left for the user to pick.
    void defaultSuppliers_data()
    {
        QTest::addColumn<bool>("lastSuppliersRead");
        QTest::newRow("from the last purchase") << true;
        QTest::newRow("last-supplier read failed") << false;
    }
    void defaultSuppliers()
    {
        QFETCH(bool, lastSuppliersRead);
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers",
                         lastSuppliersRead ? Reply::json(R"({"p-soap":"sup-2"})") : Reply::json("{}", 500));
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        sheet->pickProduct(0, productOf(rig, "p-soap"));
        QCOMPARE(sheet->lineCount(), 2); // picked on the last line: a blank one below
        QCOMPARE(sheet->lines()[0].costText, QStringLiteral("6.00"));
        QCOMPARE(sheet->lines()[0].supplier ? sheet->lines()[0].supplier->id : QString(),
                 lastSuppliersRead ? QStringLiteral("sup-2") : QString());
        // The cost already on a line outlives a change of product: the tin milk keeps the 6.00
        // taken from the soap, although its own cost price is 10.
        sheet->pickProduct(0, productOf(rig, "p-milk")); // not the last line: no new one, cost kept
        QCOMPARE(sheet->lineCount(), 2);
        QCOMPARE(sheet->lines()[0].costText, QStringLiteral("6.00"));
        // Leaving the screen with lines on the sheet asks first.
        rig.navigator.pop();
        QTRY_VERIFY(openConfirm(sheet));
        QVERIFY(answerConfirm(sheet, false));
        QCOMPARE(rig.navigator.top(), screen);
        // Without history the first line, now tin milk, has no supplier, while the second line
        // gets one by hand. The notice names the milk alone, and nothing is sent, not even the
        // group that is complete.
        if (!lastSuppliersRead) {
            sheet->pickProduct(1, productOf(rig, "p-soap"));
            sheet->pickSupplier(1, supplierOf(screen, "sup-1"));
            QTest::mouseClick(rig.child<QPushButton>("placeBottom"), Qt::LeftButton);
            QCOMPARE(sheet->notice(),
                     QStringLiteral("Pick a supplier for: Tin milk. New products have no history to default from."));
            QCOMPARE(rig.server.countOf("POST", "/purchases/order"), 0);
        }
    }

    // The service proposes three products: one with an unknown supplier and a cost of 0, one that
    // is not in the catalogue, and one complete with its figures as strings. The second is
    // dropped, so the sheet ends with two filled lines and a blank one, which is the count of 3
    // waited for below.
    void suggestionsReplaceTypedLinesWhenAsked()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        rig.server.reply("GET", "/purchases/suggestions", Reply::json(R"([
            {"productId":"p-milk","suggestedQty":12,"unitCost":0,"supplierId":"sup-9","countFirst":true},
            {"productId":"p-gone","suggestedQty":3,"countFirst":true},
            {"productId":"p-soap","suggestedQty":"2.5","unitCost":"7","supplierId":"sup-1","countFirst":false}])"));
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        sheet->pickProduct(0, productOf(rig, "p-soap"));
        auto *suggest = rig.child<QPushButton>("suggestLow");
        QTest::mouseClick(suggest, Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QVERIFY(answerConfirm(sheet, false));
        // Gives a request sent by mistake the time to reach the server before the count of 0 is
        // read; without the pause the check could pass too early.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/purchases/suggestions"), 0);
        QCOMPARE(sheet->lines()[0].productId, QStringLiteral("p-soap"));

        QTest::mouseClick(suggest, Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QVERIFY(answerConfirm(sheet, true));
        QTRY_COMPARE(rig.server.countOf("GET", "/purchases/suggestions"), 1);
        QTRY_VERIFY(!sheet->isBusy() && sheet->lineCount() == 3);
        QCOMPARE(rig.server.requestsTo("GET", "/purchases/suggestions").front().param("branchId"), std::string("b1"));
        const QList<SheetLine> lines = sheet->lines();
        QCOMPARE(lines[0].productId, QStringLiteral("p-milk"));
        QCOMPARE(lines[0].quantityText, QStringLiteral("12"));
        QCOMPARE(lines[0].costText, QString()); // 0 proposed: no cost, not the product's
        QVERIFY(!lines[0].supplier);             // an unknown supplier, and no history
        QCOMPARE(lines[1].quantityText, QStringLiteral("2.5"));
        QCOMPARE(lines[1].costText, QStringLiteral("7.00"));
        QCOMPARE(lines[1].supplier->id, QStringLiteral("sup-1"));
        QVERIFY(lines[2].productId.isEmpty());
        // Two of the three proposals carry countFirst, and one of them is the product left off the
        // sheet. The notice therefore counts what was proposed and not what became a line.
        QVERIFY(sheet->notice().startsWith(QStringLiteral("2 of these show impossible stock.")));
    }

    // A cost of 7 in cedis at 12.5 is 0.56 in dollars. A rate of 0 stands for a currency without a
    // known rate: the cost is then left empty, since 7.00 would be a cedi figure under a dollar
    // code.
    void suggestedCostsAreTakenIntoTheSheetsCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("cost"); // of the soap, proposed at GHS 7
        QTest::newRow("the business currency") << "GHS" << 1.0 << "7.00";
        QTest::newRow("USD at 12.5") << "USD" << 12.5 << "0.56";
        QTest::newRow("USD without a rate") << "USD" << 0.0 << "";
    }
    void suggestedCostsAreTakenIntoTheSheetsCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(QString, cost);
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        rig.server.reply("GET", "/purchases/suggestions",
                         Reply::json(R"([{"productId":"p-soap","suggestedQty":2,"unitCost":7,"supplierId":"sup-1"}])"));
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        sheet->setCurrency(currency, rate);
        // The sheet is still blank, so there are no lines to lose and the suggestions come in
        // without a question.
        QTest::mouseClick(rig.child<QPushButton>("suggestLow"), Qt::LeftButton);
        QTRY_VERIFY(!sheet->isBusy() && sheet->lines()[0].productId == u"p-soap");
        QCOMPARE(sheet->lines()[0].costText, cost);
    }

    void withoutABranchNothingIsAsked()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/branches", Reply::json("[]"));
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        QTest::mouseClick(rig.child<QPushButton>("suggestLow"), Qt::LeftButton);
        // Compared right after the click with no wait: the missing branch is noticed before any
        // request goes out.
        QCOMPARE(sheet->notice(), QStringLiteral("Choose where the goods are going first."));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/purchases/suggestions"), 0);
    }

    void orderTheseSuggestsOncePerOpening()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        rig.server.reply("GET", "/purchases/suggestions", Reply::json("[]"));
        // As the stock screen's "Order these" opens it.
        registerPurchasingRoutes(rig.routes());
        auto *screen = qobject_cast<PurchaseScreen *>(openRoute(rig.navigator.top(), rig.scope, LowStockOrderRoute{}));
        QVERIFY(screen);
        // The request comes from opening the route, with no press of the suggestion button. The
        // count is taken again after the reload at the end and must still be 1.
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.countOf("GET", "/purchases/suggestions"), 1, 8000);
        QCOMPARE(screen->section(), int(PurchaseScreen::newOrder));
        QTRY_COMPARE(rig.child<PurchaseOrderSheet>("orderSheet")->notice(),
                     QStringLiteral("Nothing is below its minimum here. Set a minimum on a product and it will appear."));
        // A reload makes the sheet again; it does not ask again.
        wait(screen->load());
        // Looked up again by name, because the reload has replaced the sheet and a pointer kept
        // from before it could point to a deleted widget.
        QTRY_VERIFY(rig.child<PurchaseOrderSheet>("orderSheet")->opened());
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/purchases/suggestions"), 1);
    }

    void openOrdersShowTheirAgeAndTakeADepositOnce()
    {
        PurchaseScreenRig rig;
        const QDateTime now(QDate(2027, 3, 22), QTime(9, 0));
        rig.clock.fixed = now;
        // The first order is dated 23:50 on 1 March and the clock stands at 09:00 on 22 March.
        // That is 20 full days and some hours, yet the card must say 21, so the age counts
        // calendar days. "soon" is no date at all, and such an order reads as ordered today.
        const QString orders = QString::fromLatin1(kOpenOrders)
                                   .arg(isoOf(QDateTime(QDate(2027, 3, 1), QTime(23, 50))), QStringLiteral("soon"));
        rig.server.reply("GET", "/purchases/orders", Reply::json(orders.toStdString()));
        std::atomic<int> pays{0};
        // The first payment gets no answer and the second a 201. The count is atomic because the
        // handler may run on another thread than the test.
        rig.server.route("POST", "/purchases/pay", [&pays](const RecordedRequest &) {
            return ++pays == 1 ? Reply::drop() : Reply::json(R"({"id":"spay-1"})", 201);
        });
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        // 1250 and 50 make 1,300 of goods still to come. Only the first order has been paid on, so
        // the advance below is its 200 alone.
        QCOMPARE(rig.child<QLabel>("ordersSummary")->text(), QStringLiteral("2 order(s) awaiting delivery - GHS 1,300.00 of goods"));
        QCOMPARE(rig.child<QLabel>("paidInAdvance")->text(), QStringLiteral("GHS 200.00 paid in advance"));
        const QList<QLabel *> ages = rig.child("ordersList")->findChildren<QLabel *>("orderAge");
        QCOMPARE(ages.size(), 2);
        QCOMPARE(ages[0]->text(), QStringLiteral("1 Mar · 21 days ago"));
        QCOMPARE(ages[1]->text(), QStringLiteral("Ordered today"));
        QCOMPARE(rig.child<QLabel>("orderDeliveries")->text(), QStringLiteral("1 part-delivery(ies)"));
        const QList<QPushButton *> payButtons = rig.child("ordersList")->findChildren<QPushButton *>("payOrder");
        // What has been paid decides the wording: 200 on the first order makes it "Pay more", 0 on
        // the second leaves "Pay".
        QCOMPARE(payButtons[0]->text(), QStringLiteral("Pay more"));
        QCOMPARE(payButtons[1]->text(), QStringLiteral("Pay"));

        // Counted before the payment, so that the reads it causes can be told from those made when
        // the screen opened.
        const int suppliersRead = rig.server.countOf("GET", "/suppliers");
        const int shipmentsRead = rig.server.countOf("GET", "/shipments");
        QTest::mouseClick(payButtons[0], Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("depositDialog")));
        auto *amount = dialog->findChild<QLineEdit *>();
        QCOMPARE(amount->text(), QStringLiteral("300"));
        auto *confirm = dialog->findChild<QPushButton *>("confirmDeposit");
        // Each refusal is said whole under the amount, the dialog as tall as it needs.
        auto *error = dialog->findChild<QLabel *>("depositAmountError");
        // One amount with a thousands comma, one that is no number, and one a cent above the
        // balance of 300. All three must be stopped in the dialog, before any request.
        const QStringList refused{QStringLiteral("1,000"), QStringLiteral("NaN"), QStringLiteral("300.01")};
        for (const QString &typed : refused) {
            typeInto(amount, typed);
            QTest::mouseClick(confirm, Qt::LeftButton);
            // heightForWidth gives the height the wrapped message needs at the label's present
            // width, so a message cut off at the bottom fails here. The second half makes sure the
            // whole label lies inside the dialog, which has to grow with it.
            QTRY_VERIFY2(
                error->isVisible() && error->height() >= error->heightForWidth(error->width()) &&
                    dialog->rect().contains(QRect(error->mapTo(dialog, QPoint(0, 0)), error->size())),
                qPrintable(typed));
            // The bottom edge of the message may not reach below the top of the button. Both
            // points are mapped to the dialog first, since each widget has coordinates of its own.
            QVERIFY(error->mapTo(dialog, QPoint(0, error->height())).y() <=
                    confirm->mapTo(dialog, QPoint(0, 0)).y());
            test::shootScreen(dialog, QStringLiteral("deposit-error-%1").arg(refused.indexOf(typed) + 1));
        }
        QCOMPARE(rig.server.countOf("POST", "/purchases/pay"), 0); // above the balance: refused here
        typeInto(amount, QStringLiteral("100"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/pay"), 1);
        // After a lost answer the dialog stays open with its button enabled again, so the user can
        // repeat the payment without typing it anew.
        QTRY_VERIFY(dialog->isVisible() && confirm->isEnabled());
        QTest::mouseClick(confirm, Qt::LeftButton); // the answer was lost: the same deposit again
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/pay"), 2);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Paid GHS 100.00 against PO-0001."));
        const std::vector<RecordedRequest> sent = rig.server.requestsTo("POST", "/purchases/pay");
        const boost::json::object first = bodyOf(sent[0]);
        // The bodies are equal down to the clientUuid. That is what lets a service tell a repeat
        // from a second deposit of the same 100.
        QCOMPARE(bodyOf(sent[1]), first);
        QCOMPARE(first.at("method").as_string(), "Cash");
        QCOMPARE(first.at("purchaseId").as_string(), "ord-1");
        QCOMPARE(first.at("supplierId").as_string(), "sup-1");
        QVERIFY(first.contains("clientUuid"));
        // What a deposit changes is read again, not the screen's every list; the screen stays shown.
        QTRY_COMPARE(rig.server.countOf("GET", "/shipments"), shipmentsRead + 1);
        QCOMPARE(rig.server.countOf("GET", "/suppliers"), suppliersRead);
        QVERIFY(!screen->loading());
    }

    void foreignOrdersAreListedPaidAndReceivedInTheirOwnCurrency()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/orders", Reply::json(kForeignOrders));
        rig.server.reply("POST", "/purchases/pay", Reply::json(R"({"id":"spay-1"})", 201));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        // Sums per currency, never one currency's figures under another's code.
        QCOMPARE(rig.child<QLabel>("ordersSummary")->text(),
                 QStringLiteral("3 order(s) awaiting delivery - GHS 1,250.00 + USD 800.00 of goods"));
        QCOMPARE(rig.child<QLabel>("paidInAdvance")->text(), QStringLiteral("GHS 200.00 + USD 40.00 paid in advance"));
        QWidget *list = rig.child("ordersList");
        QCOMPARE(textsOf(list->findChildren<QLabel *>("orderValue")),
                 QStringList({QStringLiteral("GHS 1,250.00"), QStringLiteral("USD 500.00"), QStringLiteral("USD 300.00")}));
        // PO-0004 has nothing paid on it and its card carries no such label, so there are two
        // labels for three orders.
        QCOMPARE(textsOf(list->findChildren<QLabel *>("orderPaid")),
                 QStringList({QStringLiteral("GHS 200.00 paid"), QStringLiteral("USD 40.00 paid")}));

        // Without a readable rate neither a deposit nor a delivery is taken.
        const QString noRate = QStringLiteral("PO-0004 is priced in USD without a readable exchange rate. Nothing was done.");
        QTest::mouseClick(list->findChildren<QPushButton *>("payOrder")[2], Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), noRate);
        QVERIFY(!rig.dialog("depositDialog"));
        // Both refusals use the same words, so the text alone could not show that the second press
        // was answered. The bar itself is kept, and a different one must be up after that press.
        const SnackBar *payRefused = SnackBar::current(&rig.navigator);
        QTest::mouseClick(list->findChildren<QPushButton *>("receiveOrder")[2], Qt::LeftButton);
        QVERIFY(SnackBar::current(&rig.navigator) != payRefused);
        QCOMPARE(rig.snack(), noRate);
        QVERIFY(!screen->receiptForm()->receivingOrder());
        QCOMPARE(screen->section(), int(PurchaseScreen::onOrder));

        // A deposit on the USD order is typed, checked and sent in USD at the order's rate.
        QTest::mouseClick(list->findChildren<QPushButton *>("payOrder")[1], Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("depositDialog")));
        const QStringList captions = textsOf(dialog->findChildren<QLabel *>());
        QVERIFY2(captions.contains(QStringLiteral("Amount (USD)")), qPrintable(captions.join(u'|')));
        auto *amount = dialog->findChild<QLineEdit *>();
        QCOMPARE(amount->text(), QStringLiteral("460"));
        auto *confirm = dialog->findChild<QPushButton *>("confirmDeposit");
        typeInto(amount, QStringLiteral("460.01"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/purchases/pay"), 0);
        // The refusal names the limit in the order's currency, USD 460.00, and not its worth in
        // cedis.
        QVERIFY(textsOf(dialog->findChildren<QLabel *>()).join(u'|').contains(QStringLiteral("USD 460.00")));
        typeInto(amount, QStringLiteral("100"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Paid USD 100.00 against PO-0003."));
        const boost::json::object paid = bodyOf(rig.server.requestsTo("POST", "/purchases/pay").front());
        QCOMPARE(json::numberOr(paid, "amount", 0), 100.0);
        QCOMPARE(paid.at("currency").as_string(), "USD");
        QCOMPARE(json::numberOr(paid, "fxRate", 0), 12.5);

        // "Receive" carries the order's currency and rate into the form.
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        ReceiptForm *form = screen->receiptForm();
        form->setCurrency(QStringLiteral("EUR"), 14); // what the form held before
        QTest::mouseClick(rig.child("ordersList")->findChildren<QPushButton *>("receiveOrder")[1], Qt::LeftButton);
        QCOMPARE(screen->section(), int(PurchaseScreen::receive));
        const GoodsReceipt r = form->receipt();
        QCOMPARE(r.receiptCurrency(), QStringLiteral("USD"));
        QCOMPARE(r.fxRate, 12.5);
        QCOMPARE(rig.child<QLineEdit>("rate")->text(), QStringLiteral("12.5"));
        QCOMPARE(r.lines.size(), 1);
        // The order's cost is in dollars already and is taken over as it stands, not divided by
        // the rate.
        QCOMPARE(r.lines[0].unitCost, std::optional<double>(50));
        // An order in the business currency puts the form back on it.
        QTest::mouseClick(rig.child<QPushButton>("notThisOrder"), Qt::LeftButton);
        // This record has neither a currency nor a rate, which makes it an order in the business
        // currency at a rate of 1. The form was back on EUR at 14 after the order before it, so a
        // form that merely kept its own terms would fail the two checks below.
        QVERIFY(form->fillFromOrder(PurchaseOrder::fromJson(json::parse(
            QByteArray(R"({"id":"ord-9","purchaseNo":"PO-0009","lines":[{"productId":"p-milk","outstanding":1}]})")))));
        QCOMPARE(form->receipt().receiptCurrency(), QStringLiteral("GHS"));
        QCOMPARE(form->receipt().fxRate, 1.0);

        // The picker of "From an order" writes each order in its own currency.
        QTest::mouseClick(rig.child<QPushButton>("fromOrder"), Qt::LeftButton);
        QTRY_VERIFY((dialog = rig.dialog("orderChoiceDialog")));
        const QList<QPushButton *> choices = dialog->findChildren<QPushButton *>("orderChoice");
        QCOMPARE(choices[1]->text(), QStringLiteral("PO-0003 - Nestle Ghana\n1 line(s) · USD 500.00 · USD 40.00 paid"));
        dialog->findChild<QPushButton *>("cancelChoice")->click();
    }

    // The form's own currency and rate come back however the order's ends.
    void aForeignOrderInTheFormIsReceivedInItsTermsOnly_data()
    {
        QTest::addColumn<QString>("before"); // the form's currency before the order
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("leave");
        QTest::newRow("not this order, from EUR") << "EUR" << 14.0 << "notThisOrder";
        QTest::newRow("not this order, from the business currency") << "GHS" << 1.0 << "notThisOrder";
        QTest::newRow("posted, from EUR") << "EUR" << 14.0 << "post";
        QTest::newRow("a correction cancelled, from EUR") << "EUR" << 14.0 << "correction";
    }
    // Each row puts the form on a currency of its own, takes in a USD order at 12 and leaves that
    // order in the way named. The checks at the end are shared by all rows, so a further way of
    // leaving needs a row and a branch here.
    void aForeignOrderInTheFormIsReceivedInItsTermsOnly()
    {
        QFETCH(QString, before);
        QFETCH(double, rate);
        QFETCH(QString, leave);
        PurchaseScreenRig rig;
        rig.server.reply("POST", "/purchases/ord-7/receive-order", Reply::json(R"({"id":"pur-9"})", 201));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::receive);
        ReceiptForm *form = screen->receiptForm();
        form->setCurrency(before, rate);
        QWidget *currency = rig.child("currency");
        QVERIFY(currency->isEnabled());

        QVERIFY(form->fillFromOrder(PurchaseOrder::fromJson(json::parse(QByteArray(kUsdOrderWithoutCosts)))));
        const GoodsReceipt taken = form->receipt();
        QCOMPARE(taken.receiptCurrency(), QStringLiteral("USD"));
        QCOMPARE(taken.fxRate, 12.0);
        QCOMPARE(taken.lines.size(), 2);
        QCOMPARE(taken.lines[0].unitCost, std::optional<double>(0.83)); // GHS 10 at 12, to the cent
        QCOMPARE(taken.lines[1].unitCost, std::optional<double>(50));
        // The order's costs are in its currency: the form cannot be moved off it.
        QVERIFY(!currency->isEnabled());

        if (leave == u"notThisOrder") {
            QTest::mouseClick(rig.child<QPushButton>("notThisOrder"), Qt::LeftButton);
        } else if (leave == u"post") {
            QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
            QTRY_COMPARE(rig.snack(), QStringLiteral("Received against PO-0007. Anything short stays on order."));
            const boost::json::object sent =
                bodyOf(rig.server.requestsTo("POST", "/purchases/ord-7/receive-order").front());
            // GHS 10 at 12 is 0.8333, shown on the form as 0.83. The rounded figure is the one
            // that must be sent, so the service books what the user saw.
            QCOMPARE(json::numberOr(sent.at("lines").as_array()[0].as_object(), "unitCost", 0), 0.83);
        } else {
            // The correction is taken up while the order is still in the form. It brings its own
            // rate of 12.5 and leaves the currency open to change. Cancelling it must lead back to
            // EUR at 14, the terms from before the order, and not to the order's USD at 12.
            QVERIFY(form->startCorrection(PurchaseRecord::fromJson(json::parse(QByteArray(kUsdReceipt)))));
            QCOMPARE(form->receipt().fxRate, 12.5);
            QVERIFY(currency->isEnabled());
            form->cancelCorrection();
        }
        QVERIFY(!form->receivingOrder());
        QVERIFY(!form->correcting());
        const GoodsReceipt after = form->receipt();
        QCOMPARE(after.receiptCurrency(), before);
        QCOMPARE(after.fxRate, rate);
        QVERIFY(currency->isEnabled());
    }

    void aForeignSheetIsPlacedOnlyWithARate()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        rig.server.reply("POST", "/purchases/order", Reply::json(R"({"id":"ord-1","purchaseNo":"PO-1"})", 201));
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        sheet->setCurrency(QStringLiteral("USD"), 0); // a currency without a known rate
        sheet->pickProduct(0, productOf(rig, "p-soap"));
        sheet->pickSupplier(0, supplierOf(screen, "sup-1"));
        // Its cost price (GHS 6) means nothing in USD without a rate.
        QCOMPARE(sheet->lines()[0].costText, QString());
        // A cost typed by hand needs no conversion, yet it does not make the sheet ready to place:
        // the rate is still missing, and the press below is refused before any request.
        sheet->setCost(0, QStringLiteral("4"));
        QTest::mouseClick(rig.child<QPushButton>("placeBottom"), Qt::LeftButton);
        QCOMPARE(sheet->notice(), QStringLiteral("Enter the rate for USD."));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/purchases/order"), 0);

        // Giving the rate leaves the typed 4 alone, which is sent as 4 further down. Conversion
        // applies to a cost taken from the catalogue, as for the tin milk picked next.
        sheet->setCurrency(QStringLiteral("USD"), 12.5);
        sheet->pickProduct(1, productOf(rig, "p-milk"));
        sheet->pickSupplier(1, supplierOf(screen, "sup-1"));
        QCOMPARE(sheet->lines()[1].costText, QStringLiteral("0.80")); // GHS 10 at 12.5
        QTest::mouseClick(rig.child<QPushButton>("placeBottom"), Qt::LeftButton);
        // Both lines have the same supplier, so they make one order and one request.
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/order"), 1);
        const boost::json::object sent = bodyOf(rig.server.requestsTo("POST", "/purchases/order").front());
        QCOMPARE(sent.at("currency").as_string(), "USD");
        QCOMPARE(json::numberOr(sent, "fxRate", 0), 12.5);
        const boost::json::array lines = sent.at("lines").as_array();
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(json::numberOr(lines[0].as_object(), "unitCost", 0), 4.0);
        QCOMPARE(json::numberOr(lines[1].as_object(), "unitCost", 0), 0.8);
    }

    void theSheetIsLockedWhileARunIsUnderWay()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/last-suppliers", Reply::json("{}"));
        // Lets the test decide when the service answers. The route holds its own share of the
        // flag, so the flag stays valid for a request still waiting even if a check fails and the
        // test returns early.
        auto go = std::make_shared<std::atomic<bool>>(false);
        rig.server.route("POST", "/purchases/order", [go](const RecordedRequest &) {
            // Held until the test has tried to change the sheet (at most 5 s).
            for (int i = 0; i < 500 && !*go; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return Reply::json(R"({"error":"Orders are resting."})", 503);
        });
        PurchaseScreen *screen = rig.openReady();
        PurchaseOrderSheet *sheet = openSheet(rig, screen);
        sheet->pickProduct(0, productOf(rig, "p-soap"));
        sheet->pickSupplier(0, supplierOf(screen, "sup-1"));
        sheet->setCost(0, QStringLiteral("100"));
        sheet->setTransport(QStringLiteral("10"));
        QTest::mouseClick(rig.child<QPushButton>("placeBottom"), Qt::LeftButton);
        // Checked straight after the click: the sheet has to be locked from the press on, not from
        // the moment the request reaches the service.
        QVERIFY(sheet->isBusy());
        // The same field is checked again once the run is over, so a failed run is expected to
        // leave the line's widgets in place.
        auto *qty = rig.child("orderLines")->findChildren<QLineEdit *>("lineQty")[0];
        auto *transport = rig.child<QLineEdit>("transport");
        QVERIFY(!qty->isEnabled());
        QVERIFY(!transport->isEnabled());
        QVERIFY(!rig.child<QPushButton>("placeTop")->isEnabled());
        QVERIFY(!rig.child<QPushButton>("addOrderLine")->isEnabled());
        // Neither typing nor a call changes what is being sent.
        QTest::keyClicks(qty, QStringLiteral("7"));
        QTest::keyClicks(transport, QStringLiteral("5"));
        sheet->setQuantity(0, QStringLiteral("9"));
        sheet->pickProduct(0, productOf(rig, "p-milk"));
        sheet->removeLine(0);
        sheet->addLine();
        const QList<SheetLine> during = sheet->lines();
        // The picked line and the blank one its pick added. Neither removeLine nor addLine has
        // changed the count, and the line keeps its product and quantity.
        QCOMPARE(during.size(), 2);
        QCOMPARE(during[0].productId, QStringLiteral("p-soap"));
        QCOMPARE(during[0].quantityText, QStringLiteral("1"));
        QCOMPARE(transport->text(), QStringLiteral("10"));
        *go = true;
        QTRY_VERIFY(!sheet->isBusy());
        QVERIFY(!sheet->notice().isEmpty());
        // The run is over: the sheet is the user's again.
        QVERIFY(qty->isEnabled());
        QVERIFY(transport->isEnabled());
        QVERIFY(rig.child<QPushButton>("placeBottom")->isEnabled());
        sheet->setQuantity(0, QStringLiteral("3"));
        QCOMPARE(sheet->lines()[0].quantityText, QStringLiteral("3"));
        // The body holds the sheet as it stood at the press, one piece and 10 of transport,
        // although the sheet itself says 3 by now.
        const boost::json::object sent = bodyOf(rig.server.requestsTo("POST", "/purchases/order").front());
        QCOMPARE(json::numberOr(sent.at("lines").as_array()[0].as_object(), "quantity", 0), 1.0);
        QCOMPARE(json::numberOr(sent, "shippingCost", 0), 10.0);
    }

    void aFailedLoadOffersRetry()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/orders", Reply::json(R"({"error":"Orders are resting."})", 500));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        // The error panel may not exist before the load has failed, so maybeChild is asked first
        // and child() is reached only when there is something to find.
        QTRY_VERIFY(rig.maybeChild("ordersError") && rig.child("ordersError")->isVisible());
        // The answer is changed before the press, so the retry reads an empty list and the empty
        // state takes the place of the error.
        rig.server.reply("GET", "/purchases/orders", Reply::json("[]"));
        QPushButton *retry = rig.child("ordersError")->findChild<QPushButton *>();
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(rig.child("ordersEmpty")->isVisible());
    }

    // The first post is made to lose its answer, so the delivery is confirmed only by a second
    // press. Until then the form must hold on to the order and its lines; afterwards it goes back
    // to being a plain goods receipt.
    void receiveTakesTheOrderIntoTheFormAndSendsItsLinesOnly()
    {
        PurchaseScreenRig rig;
        const QString orders = QString::fromLatin1(kOpenOrders).arg(QStringLiteral("2027-03-01T10:00:00Z"),
                                                                      QStringLiteral("2027-03-02T10:00:00Z"));
        rig.server.reply("GET", "/purchases/orders", Reply::json(orders.toStdString()));
        std::atomic<int> receipts{0};
        rig.server.route("POST", "/purchases/ord-1/receive-order", [&receipts](const RecordedRequest &) {
            return ++receipts == 1 ? Reply::drop() : Reply::json(R"({"id":"pur-9"})", 201);
        });
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        QTest::mouseClick(rig.child("ordersList")->findChildren<QPushButton *>("receiveOrder")[0], Qt::LeftButton);
        QCOMPARE(screen->section(), int(PurchaseScreen::receive));
        ReceiptForm *form = screen->receiptForm();
        QCOMPARE(rig.child<QLabel>("receiptTitle")->text(), QStringLiteral("Receiving PO-0001"));
        const GoodsReceipt r = form->receipt();
        QCOMPARE(r.supplierId.value_or(QString()), QStringLiteral("sup-1"));
        QCOMPARE(r.reference, QStringLiteral("WB-7"));
        QCOMPARE(r.carriage, 0.0); // charged on its first delivery, already made
        QCOMPARE(r.lines.size(), 2); // the product gone from the catalogue is left out
        QCOMPARE(r.lines[0].qty, 6.0);
        QCOMPARE(r.lines[0].unitCost, std::optional<double>(12.5));
        QCOMPARE(r.lines[1].qty, 2.5);
        QCOMPARE(r.lines[1].unitCost, std::optional<double>(10)); // none on the order: the product's cost

        QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/ord-1/receive-order"), 1);
        // The answer was lost: the form stays on the order, and the retry is the same delivery.
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(form->receivingOrder());
        QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/ord-1/receive-order"), 2);
        const std::vector<RecordedRequest> posts = rig.server.requestsTo("POST", "/purchases/ord-1/receive-order");
        QCOMPARE(bodyOf(posts[1]), bodyOf(posts[0]));
        const boost::json::object body = bodyOf(posts.front());
        QCOMPARE(body.size(), size_t(2)); // lines and the clientUuid, nothing of the supplier, carriage or payment
        QCOMPARE(body.at("lines").as_array().size(), size_t(2));
        QVERIFY(body.contains("clientUuid"));
        // A delivery goes to the order's own path. The path for receipts without an order must
        // stay unused, on the retry too.
        QCOMPARE(rig.server.countOf("POST", "/purchases/receive"), 0);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Received against PO-0001. Anything short stays on order."));
        QCOMPARE(rig.child<QLabel>("receiptTitle")->text(), QStringLiteral("Goods Receipt"));
        QVERIFY(!form->receivingOrder());
    }

    // In order mode the form shows what the delivery books: the order's
    // transport on its first delivery only, the deposit still unused taken
    // as far as the goods go (10 soap at 12.50 = 125.00), the rest owing.
    void aDeliveryShowsWhatItWillBook_data()
    {
        // This text is pasted into the order's JSON between two other members, so a row gives bare
        // members with no braces and no comma at either end.
        QTest::addColumn<QString>("terms");
        QTest::addColumn<double>("carriage");
        QTest::addColumn<QString>("deposit"); // empty: not shown
        QTest::addColumn<QString>("owing");   // empty: not shown
        // Owing is the goods alone, 10 x 12.50 = 125. The 20 of transport shows as carriage and is
        // not added to it.
        QTest::newRow("first delivery, no deposit")
            << R"("paid":0,"deliveries":[])" << 20.0 << "" << "Owing: GHS 125.00";
        // The deposit of 50 is smaller than the goods, so all of it is applied: 125 - 50 = 75.
        QTest::newRow("first delivery, part paid")
            << R"("paid":50,"deliveries":[])" << 20.0 << "Deposit applied: GHS 50.00" << "Owing: GHS 75.00";
        // Of the 200 paid an earlier delivery used 150, so 50 is left to apply and 125 - 50 = 75
        // stays owing. The delivery already listed is also why the carriage is 0.
        QTest::newRow("second delivery, deposit partly used")
            << R"("paid":200,"depositApplied":150,"deliveries":[{}])" << 0.0 << "Deposit applied: GHS 50.00"
            << "Owing: GHS 75.00";
        // Of the 300 only 125 is applied, as much as the goods cost. With nothing left to owe, the
        // owing label is hidden.
        QTest::newRow("a deposit above the goods")
            << R"("paid":300,"deliveries":[])" << 20.0 << "Deposit applied: GHS 125.00" << "";
        // 100 paid less 100 applied leaves nothing, so the deposit label is hidden and the goods
        // are owed in full.
        QTest::newRow("the deposit used up")
            << R"("paid":100,"depositApplied":100,"deliveries":[{}])" << 0.0 << "" << "Owing: GHS 125.00";
    }
    void aDeliveryShowsWhatItWillBook()
    {
        QFETCH(QString, terms);
        QFETCH(double, carriage);
        QFETCH(QString, deposit);
        QFETCH(QString, owing);
        PurchaseScreenRig rig;
        PurchaseScreen *screen = rig.openReady();
        const QString order = QStringLiteral(R"({"id":"ord-5","purchaseNo":"PO-0005",
            "supplier":{"id":"sup-1","name":"Kasapreko Distributors"},"shippingCost":20,%1,
            "lines":[{"productId":"p-soap","outstanding":10,"unitCost":12.5}]})").arg(terms);
        ReceiptForm *form = screen->receiptForm();
        QVERIFY(form->fillFromOrder(PurchaseOrder::fromJson(json::parse(order.toUtf8()))));
        QCOMPARE(form->receipt().carriage, carriage);
        auto *applied = rig.child<QLabel>("depositApplied");
        // A hidden label counts as empty whatever text it still holds, so one comparison covers
        // both the wording and whether it is shown.
        QCOMPARE(applied->isHidden() ? QString() : applied->text(), deposit);
        auto *owed = rig.child<QLabel>("owing");
        QCOMPARE(owed->isHidden() ? QString() : owed->text(), owing);
    }

    // An order card and the cancel question name what of the deposits no
    // delivery has used: paid less applied.
    void anOrdersPaidIsWhatIsStillUnused()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/orders", Reply::json(R"([
          {"id":"ord-1","purchaseNo":"PO-0001","supplier":{"id":"sup-1","name":"Kasapreko Distributors"},
           "createdAt":"2027-03-01T10:00:00Z","paid":200,"depositApplied":150,"balance":300,"outstandingValue":350,
           "deliveries":[{}],"partlyDelivered":true,"lines":[]}])"));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        // 200 paid less the 150 a delivery has used. The advance in the header is worked out the
        // same way, so the two agree for a single order.
        QCOMPARE(rig.child<QLabel>("orderPaid")->text(), QStringLiteral("GHS 50.00 paid"));
        QCOMPARE(rig.child<QLabel>("paidInAdvance")->text(), QStringLiteral("GHS 50.00 paid in advance"));
        QTest::mouseClick(rig.child("ordersList")->findChildren<QPushButton *>("cancelOrder")[0], Qt::LeftButton);
        QTRY_VERIFY(openConfirm(screen));
        QStringList texts;
        for (QLabel *l : openConfirm(screen)->findChildren<QLabel *>())
            texts << l->text();
        // The words may stand in any of the question's labels, so their texts are joined before
        // the search, and printed whole if it fails.
        QVERIFY2(texts.join(u'|').contains(u"GHS 50.00 paid against it that no delivery has used"),
                 qPrintable(texts.join(u'|')));
        // Answered with no, since this test is about the wording alone and sets up no reply for a
        // cancellation.
        QVERIFY(answerConfirm(screen, false));
    }

    void fromAnOrderAsksWhichOrderArrived()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/orders", Reply::json("[]"));
        PurchaseScreen *screen = rig.openReady();
        QTest::mouseClick(rig.child<QPushButton>("fromOrder"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Nothing is on order. Raise one under Orders first."));

        const QString orders = QString::fromLatin1(kOpenOrders).arg(QStringLiteral("2027-03-01T10:00:00Z"),
                                                                      QStringLiteral("2027-03-02T10:00:00Z"));
        // The reply is changed between two presses on the same screen, and the second press must
        // offer the new orders. The list is therefore read again at the press and not kept from
        // the first.
        rig.server.reply("GET", "/purchases/orders", Reply::json(orders.toStdString()));
        QTest::mouseClick(rig.child<QPushButton>("fromOrder"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("orderChoiceDialog")));
        const QList<QPushButton *> choices = dialog->findChildren<QPushButton *>("orderChoice");
        QCOMPARE(choices.size(), 2);
        // Counts all three lines, the one whose product is not in the catalogue included, although
        // the form will take only two of them.
        QCOMPARE(choices[0]->text(), QStringLiteral("PO-0001 - Kasapreko Distributors\n3 line(s) · GHS 1,250.00 · "
                                                    "GHS 200.00 paid · part-delivered"));
        // An order with nothing paid and no delivery yet leaves those two parts out of its text.
        QCOMPARE(choices[1]->text(), QStringLiteral("PO-0002 - Nestle Ghana\n0 line(s) · GHS 50.00"));
        // An order none of whose products is in the catalogue changes nothing.
        choices[1]->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("None of the products on that order are in the catalogue any more."));
        QVERIFY(!screen->receiptForm()->receivingOrder());
        QTest::mouseClick(rig.child<QPushButton>("fromOrder"), Qt::LeftButton);
        QTRY_VERIFY((dialog = rig.dialog("orderChoiceDialog")));
        dialog->findChildren<QPushButton *>("orderChoice")[0]->click();
        QTRY_VERIFY(screen->receiptForm()->receivingOrder());
        // The refused order before this one left the form as it was, so taking the other order now
        // needs no clearing first.
        QCOMPARE(screen->receiptForm()->receivingOrder()->id, QStringLiteral("ord-1"));
        QTest::mouseClick(rig.child<QPushButton>("notThisOrder"), Qt::LeftButton);
        QVERIFY(!screen->receiptForm()->receivingOrder());
        QCOMPARE(rig.child<QLabel>("receiptTitle")->text(), QStringLiteral("Goods Receipt"));
    }

    // An item added to a USD order takes the product's cost price at the
    // order's rate: GHS 6 at 12.5 is USD 0.48.
    void anItemAddedToAForeignOrderIsCostedInItsCurrency()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/orders", Reply::json(kForeignOrders));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        QTest::mouseClick(rig.child("ordersList")->findChildren<QPushButton *>("editOrder")[1], Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("orderEditDialog")));
        // The order brings cost fields of its own, so they are counted first and the added item is
        // recognised as one more, at the end.
        const qsizetype before = dialog->findChildren<QLineEdit *>("editCost").size();
        // Keyboard focus belongs to the active window. Without this the field may not take the
        // focus, and the choice made with the Return key could be lost.
        QApplication::setActiveWindow(dialog);
        auto *add = dialog->findChild<SearchPickerField *>("addItem");
        add->lineEdit()->setFocus();
        QTest::keyClicks(add->lineEdit(), QStringLiteral("soap"));
        QTest::keyClick(add->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(dialog->findChildren<QLineEdit *>("editCost").size(), before + 1);
        QCOMPARE(dialog->findChildren<QLineEdit *>("editCost").last()->text(), QStringLiteral("0.48"));
        // Closed without saving: the added line is wanted for its cost alone and no request should
        // follow.
        dialog->reject();
    }

    void anOrderIsEditedAndCancelled()
    {
        PurchaseScreenRig rig;
        const QString orders = QString::fromLatin1(kOpenOrders).arg(QStringLiteral("2027-03-01T10:00:00Z"),
                                                                      QStringLiteral("2027-03-02T10:00:00Z"));
        rig.server.reply("GET", "/purchases/orders", Reply::json(orders.toStdString()));
        rig.server.reply("PUT", "/purchases/ord-1/order", Reply::json("{}"));
        rig.server.reply("POST", "/purchases/ord-1/cancel-order", Reply::json("{}"));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        QTest::mouseClick(rig.child("ordersList")->findChildren<QPushButton *>("editOrder")[0], Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("orderEditDialog")));
        const QList<QLineEdit *> qty = dialog->findChildren<QLineEdit *>("editQty");
        const QList<QLineEdit *> cost = dialog->findChildren<QLineEdit *>("editCost");
        // All three of the order's lines can be edited, also the one whose product is not in the
        // catalogue. The receipt form, by contrast, leaves that line out.
        QCOMPARE(qty.size(), 3);
        QCOMPARE(qty[2]->text(), QStringLiteral("2.5"));
        QCOMPARE(cost[0]->text(), QStringLiteral("12.50"));
        // A line without a cost stays empty here. The receipt form fills in the product's cost
        // price for the same line, but an edit must not put a price on the order that nobody
        // agreed.
        QCOMPARE(cost[2]->text(), QString());
        typeInto(qty[0], QStringLiteral("0"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("saveOrder"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/purchases/ord-1/order"), 1);
        const boost::json::object body = bodyOf(rig.server.requestsTo("PUT", "/purchases/ord-1/order").front());
        // The supplier, reference and transport were not touched in the dialog, yet all of them
        // are sent: the update carries the order's terms along with its lines.
        QCOMPARE(body.at("supplierId").as_string(), "sup-1");
        QCOMPARE(body.at("reference").as_string(), "WB-7");
        QCOMPARE(json::numberOr(body, "shippingCost", -1), 20.0);
        const boost::json::array lines = body.at("lines").as_array();
        QCOMPARE(lines.size(), size_t(2)); // the item set to 0 is left out
        QCOMPARE(lines[0].as_object().at("productId").as_string(), "p-gone");
        // The tin milk's empty cost is left out of its line. Sending 0 instead would state a
        // price.
        QVERIFY(!lines[1].as_object().contains("unitCost"));
        QTRY_COMPARE(rig.snack(), QStringLiteral("PO-0001 updated."));

        // Waits for the list to settle after the update, so that the cancel button found next
        // belongs to a card that is still there.
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        QTest::mouseClick(rig.child("ordersList")->findChildren<QPushButton *>("cancelOrder")[0], Qt::LeftButton);
        QTRY_VERIFY(openConfirm(screen));
        QVERIFY(openConfirm(screen)->findChild<QLabel *>() != nullptr);
        QVERIFY(answerConfirm(screen, true));
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/ord-1/cancel-order"), 1);
        // An empty object and nothing more: the order to cancel is named by the path alone.
        QCOMPARE(rig.server.requestsTo("POST", "/purchases/ord-1/cancel-order").front().body, std::string("{}"));
    }
};

QTEST_MAIN(TestPurchaseOrdersScreens)
#include "tst_purchase_orders_screens.moc"
