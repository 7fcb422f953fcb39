// A new owner's purchasing day against the stand-in process, through the
// screens: a receipt in USD, a second delivery against an order with a
// deposit, a cancelled order's deposit, then one settlement over a supplier
// owed in cedis and dollars. Every figure the screens show is the one the
// service then holds. Pictured with TANDIVO_SHOTS_DIR.
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "services/catalog/catalog_provider.h"
#include "services/messaging/messaging_service.h"
#include "shared/ui/record_list_view.h"

#include "screen_shot.h"
#include "signed_in_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <string>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace bj = boost::json;

namespace {

// A missing member and one that is not a string both read as an empty string. The bill comparison
// near the end relies on that: a bill with an empty currency code is taken to be in cedis.
std::string text(const bj::object &o, const char *key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// The fallback is -1 and not 0, so a figure the service leaves out cannot pass for a real one. The
// check that the second bill's shippingCost is 0 would otherwise hold for a bill with no such
// member.
double number(const bj::object &o, const char *key)
{
    return json::numberOr(o, key, -1);
}

// Writes two decimals and no thousands separator, so 20 in dollars gives "USD 20.00". The bills
// compared through it stay below a thousand; a larger one would need the comma the screens put in.
QString money(const char *code, double amount)
{
    return QString::fromLatin1(code) + u' ' + QString::number(amount, 'f', 2);
}

// Hidden dialogs are passed over, because a closed dialog can live on as a child of the window
// until it is deleted. Null means none is shown yet, which lets the caller poll until the dialog
// opens.
QDialog *openDialog(const SignedInRig &rig, const char *name)
{
    for (QDialog *d : rig.navigator.window()->findChildren<QDialog *>(QLatin1String(name))) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

} // namespace

// The whole day is one slot because the balances run on: the credit, the second bill and the final
// settlement all follow from what the earlier steps booked. Changing a quantity or the order of
// two steps changes the figures expected further down.
class TestPurchaseJourney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aPurchasingDayShowsWhatTheServiceHolds()
    {
        // Declared before the service so that it is destroyed after it: locals go in reverse
        // order, and the directory whose path the service was given has to outlast it.
        QTemporaryDir data;
        StandinProcess service(data.path());
        const std::string token = service.signIn(kDemoAdmin);
        SignedInRig rig(QStringLiteral("ADMIN"));
        rig.scope.provide<MessagingService>([](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
        rig.server.setFallback([&service, &token](const RecordedRequest &r) {
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            const Answer a = r.method == "GET" ? service.get(target, token)
                                               : service.send(r.method, target, r.json(), token);
            return Reply::json(a.body, a.status);
        });
        // Changes the service without going through a screen, for steps the day needs but does not
        // test by hand. A status other than 200 or 201 stops the run through QTEST_ASSERT, since
        // QVERIFY expands to a plain return and cannot stand in a lambda that returns a value.
        const auto post = [&](const std::string &path, bj::object body) {
            const Answer a = service.send("POST", path, body, token);
            QTEST_ASSERT(a.status == 200 || a.status == 201);
            return a.json().as_object();
        };
        const bj::object made = post("/suppliers", bj::object{{"name", "Accra Imports"}});
        const std::string supplier = text(made, "id");
        // The product list comes from the service itself and goes in before the screen opens. The
        // two lookups by id further down are dereferenced unchecked, so both products must be in
        // the catalogue by then.
        rig.cacheProducts(QString::fromStdString(service.get("/products", token).body));

        rig.navigator.push(new QWidget);
        auto *screen = rig.open<PurchaseScreen>(false);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading() && !screen->receiptForm()->preparing(), 15000);
        ReceiptForm *form = screen->receiptForm();
        // Taken from the form's own list, so the step also shows that a supplier made through the
        // service has reached the screen.
        std::optional<Supplier> accra;
        for (const Supplier &s : form->suppliers())
            if (s.id.toStdString() == supplier)
                accra = s;
        QVERIFY(accra);
        const catalog::CatalogProvider &catalogue = rig.scope.shared<catalog::CatalogProvider>();
        const Product soap = *catalogue.productWithId(u"prod-004");
        const Product rice = *catalogue.productWithId(u"prod-002");

        // A receipt in USD at 12.50: the product's cedi cost comes in dollars.
        form->chooseSupplier(accra);
        form->setCurrency(QStringLiteral("USD"), 12.5);
        ReceiptLineModel *lines = form->lines();
        lines->choose(0, soap);
        // The cost offered is the cedi cost divided by the rate and rounded to the cent: a cost of
        // 6 at 12.5 would come in as 0.48.
        QCOMPARE(*lines->line(0).unitCost, std::round(soap.costPrice / 12.5 * 100) / 100);
        // Ten at USD 2 replace the offered cost, which makes USD 20.00, and 20 x 12.5 is the GHS
        // 250.00 shown beside it.
        lines->setData(lines->index(0, ReceiptLineModel::qtyColumn), QStringLiteral("10"));
        lines->setData(lines->index(0, ReceiptLineModel::costColumn), QStringLiteral("2"));
        QCOMPARE(rig.child<QLabel>("total")->text(), QStringLiteral("Total: USD 20.00"));
        QCOMPARE(rig.child<QLabel>("totalInBase")->text(), QStringLiteral("= GHS 250.00"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("journey-1-usd-receipt"));
        QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
        // The move to the received section is the sign that the receipt went through. Reading the
        // product from the service any earlier could still give its old cost.
        QTRY_COMPARE_WITH_TIMEOUT(screen->section(), int(PurchaseScreen::received), 10000);
        // The catalogue holds what the service now holds of the product.
        const bj::object soapNow = service.get("/products/prod-004", token).json().as_object();
        QTRY_COMPARE_WITH_TIMEOUT(catalogue.productWithId(u"prod-004")->costPrice, number(soapNow, "costPrice"), 5000);
        // USD 2 at 12.5 is GHS 25: the cost is stored in cedis whatever currency the receipt was
        // in, and the latest cost replaces the one before.
        QCOMPARE(number(soapNow, "costPrice"), 25.0);

        // A cedi bill as well, then an order of ten soaps at 15 with 30 of transport
        // and 100 paid ahead, four of which came already.
        post("/purchases/receive", bj::object{{"branchId", "br-accra"},
                                              {"supplierId", supplier},
                                              {"amountPaid", 0},
                                              {"lines", bj::array{bj::object{{"productId", "prod-002"},
                                                                             {"quantity", 5},
                                                                             {"unitCost", 20}}}},
                                              {"clientUuid", "journey-cedi"}});
        // The goods come to 10 x 15 = 150 and the transport to 30. Nothing is paid in the order
        // itself; the deposit of 100 follows as a payment that names the order through purchaseId.
        const bj::object order =
            post("/purchases/order",
                 bj::object{{"branchId", "br-accra"},
                            {"supplierId", supplier},
                            {"amountPaid", 0},
                            {"shippingCost", 30},
                            {"lines", bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 10}, {"unitCost", 15}}}},
                            {"clientUuid", "journey-order"}});
        const std::string orderId = text(order, "id");
        post("/purchases/pay", bj::object{{"supplierId", supplier},
                                          {"purchaseId", orderId},
                                          {"amount", 100},
                                          {"method", "Cash"},
                                          {"clientUuid", "journey-deposit"}});
        // Four at 15 are 60 of goods, which the deposit covers, so 100 - 60 leaves the 40 the
        // order card must show. The 30 of transport is not taken out of the deposit.
        post("/purchases/" + orderId + "/receive-order",
             bj::object{{"lines", bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 4}, {"unitCost", 15}}}},
                        {"clientUuid", "journey-first-part"}});

        // The order card shows what of the deposit is still unused; the rest arrives.
        screen->showSection(PurchaseScreen::onOrder);
        auto *orders = rig.child<PurchaseOrdersList>("ordersList");
        // The label is waited for as well as the end of loading, because front() on an empty list
        // is undefined.
        QTRY_VERIFY_WITH_TIMEOUT(!orders->loading() && !orders->findChildren<QLabel *>("orderPaid").isEmpty(), 10000);
        QCOMPARE(orders->findChildren<QLabel *>("orderPaid").front()->text(), QStringLiteral("GHS 40.00 paid"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("journey-2-on-order"));
        QTest::mouseClick(orders->findChildren<QPushButton *>("receiveOrder").front(), Qt::LeftButton);
        QTRY_VERIFY(form->receivingOrder());
        QCOMPARE(form->receipt().carriage, 0.0); // the transport came with the first part
        // Six of the ten are left, 6 x 15 = 90. The remaining 40 of the deposit goes against them
        // and 50 is owed.
        QCOMPARE(rig.child<QLabel>("total")->text(), QStringLiteral("Total: GHS 90.00"));
        QCOMPARE(rig.child<QLabel>("depositApplied")->text(), QStringLiteral("Deposit applied: GHS 40.00"));
        QCOMPARE(rig.child<QLabel>("owing")->text(), QStringLiteral("Owing: GHS 50.00"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("journey-3-second-delivery"));
        QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->section(), int(PurchaseScreen::received), 10000);
        // Stays empty if the service lists no bill for the order; number() then gives -1 and the
        // comparisons below fail.
        bj::object secondBill;
        const bj::value listed = service.get("/purchases?supplierId=" + supplier, token).json();
        // Both deliveries carry the same orderId, so the emptiness test keeps the first match and
        // stops the older bill from replacing it.
        for (const bj::value &v : listed.as_array())
            if (text(v.as_object(), "orderId") == orderId && secondBill.empty())
                secondBill = v.as_object(); // newest first
        QCOMPARE(number(secondBill, "total"), 90.0);
        QCOMPARE(number(secondBill, "amountPaid"), 40.0);
        QCOMPARE(number(secondBill, "balance"), 50.0);
        QCOMPARE(number(secondBill, "shippingCost"), 0.0);

        // Another order cancelled with 25 paid on it: the supplier holds that.
        const bj::object other = post(
            "/purchases/order",
            bj::object{{"branchId", "br-accra"},
                       {"supplierId", supplier},
                       {"amountPaid", 0},
                       {"lines", bj::array{bj::object{{"productId", "prod-002"}, {"quantity", 2}, {"unitCost", 20}}}},
                       {"clientUuid", "journey-other"}});
        // Nothing of this order is delivered before it is cancelled, so no bill uses up the 25 and
        // the whole of it becomes credit.
        post("/purchases/pay", bj::object{{"supplierId", supplier},
                                          {"purchaseId", other.at("id")},
                                          {"amount", 25},
                                          {"method", "Cash"},
                                          {"clientUuid", "journey-other-deposit"}});
        post("/purchases/" + text(other, "id") + "/cancel-order", bj::object());

        // Pay Supplier: the cedi bills (100 and 50) less the credit of 25; the dollar bill apart.
        screen->showSection(PurchaseScreen::paySupplier);
        PaySupplierPage *page = screen->payPage();
        // The selection runs on its own while the next line keeps the event loop going until the
        // page has loaded.
        startDetached(page->selectSupplier(QString::fromStdString(supplier)));
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading() && rig.child("settleButton")->isVisible(), 10000);
        // 5 x 20 = 100 from the cedi receipt and 50 from the second delivery. The first delivery
        // was covered by the deposit, so it is not among the two bills.
        QCOMPARE(rig.child<QLabel>("owedTotal")->text(), QStringLiteral("GHS 150.00"));
        QCOMPARE(rig.child<QLabel>("owedCount")->text(), QStringLiteral("Total owed · 2 bill(s)"));
        QCOMPARE(rig.child<QLabel>("owedLeftOut")->text(),
                 QStringLiteral("1 bill in USD not counted - pay those bills one by one."));
        QCOMPARE(rig.child<QLabel>("supplierCredit")->text(),
                 QStringLiteral("Credit from cancelled orders: GHS 25.00, used first when you pay."));
        // Each bill as the service holds it, in its own currency.
        QStringList shown;
        const QAbstractItemModel *bills = page->billList()->table()->model();
        for (int row = 0; row < bills->rowCount(); ++row)
            shown << bills->index(row, 3).data().toString();
        QStringList held;
        const bj::value owed = service.get("/purchases?unpaid=1&supplierId=" + supplier, token).json();
        for (const bj::value &v : owed.as_array()) {
            const std::string code = text(v.as_object(), "currency");
            held << money(code.empty() ? "GHS" : code.c_str(), number(v.as_object(), "balance"));
        }
        // The table and the service may list the bills in different orders, so both are sorted as
        // text. That puts "GHS 100.00" before "GHS 50.00", since 1 sorts before 5.
        shown.sort();
        held.sort();
        QCOMPARE(shown, held);
        QCOMPARE(held, QStringList({"GHS 100.00", "GHS 50.00", "USD 20.00"}));
        test::shootScreen(rig.navigator.window(), QStringLiteral("journey-4-pay-supplier"));

        QTest::mouseClick(rig.child<QPushButton>("settleButton"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The inner parentheses hold an assignment: each poll looks again, and the pointer is kept
        // once the dialog is up.
        QTRY_VERIFY((dialog = openDialog(rig, "settleDialog")));
        // The amount offered is what remains to be paid in cash, 150 owed less 25 of credit.
        QCOMPARE(dialog->findChild<QLineEdit *>("settleAmount")->text(), QStringLiteral("125.00"));
        test::shootScreen(dialog, QStringLiteral("journey-5-settle"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmSettle"), Qt::LeftButton);
        // 125 in cash and 25 of credit make 150, which closes the bills of 100 and 50 in full.
        QTRY_COMPARE_WITH_TIMEOUT(rig.snack(),
                                  QStringLiteral("GHS 125.00 paid across 2 bill(s), 2 fully settled, with GHS 25.00 of credit."),
                                  10000);
        // The service holds the same: the cedi bills paid, the dollar bill untouched.
        const bj::value stillOwed = service.get("/purchases?unpaid=1&supplierId=" + supplier, token).json();
        // A reference into stillOwed, so that value has to stay alive as long as left is used.
        const bj::array &left = stillOwed.as_array();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(text(left.front().as_object(), "currency"), std::string("USD"));
        QCOMPARE(number(left.front().as_object(), "balance"), 20.0);
        // With the cedi bills gone a single currency is left, so the total is given in dollars and
        // there is no bill to mention as left out.
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading() && rig.child<QLabel>("owedTotal")->text() == u"USD 20.00", 10000);
        QVERIFY(rig.child<QLabel>("owedLeftOut")->isHidden());
        QVERIFY(rig.child<QLabel>("supplierCredit")->isHidden());
        test::shootScreen(rig.navigator.window(), QStringLiteral("journey-6-after-settlement"));
    }
};

// Supplies main() with an application object for the widgets. The moc file is included below
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestPurchaseJourney)
#include "tst_purchase_journey.moc"
