// The purchasing screen as the application draws it (its theme) in a
// 1366x768 window: a receipt of five lines and a foreign one, the Received
// stage, the suppliers, a supplier's bills, the purchase view and the open
// orders with one in US dollars. What must
// hold at that size is checked; with TANDIVO_SHOTS_DIR set, each is
// pictured there.
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/received/received_model.h"
#include "features/purchasing/received/received_page.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"

#include "core/async.h"
#include "core/json.h"
#include "services/purchasing/purchase_order.h"
#include "services/purchasing/purchase_record.h"
#include "services/catalog/catalog_provider.h"
#include "shared/ui/line_table.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/theme.h"

#include "purchase_rig.h"
#include "screen_shot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

// p-soap and p-milk are not listed here although fillFive looks them up as well, so the rig's own
// catalogue has to supply those two.
const char *kMoreProducts = R"([
  {"id":"p-rice","sku":"RICE5","name":"Royal Aroma rice 5 kg","basePrice":120,"costPrice":95,"trackExpiry":false},
  {"id":"p-oil","sku":"OIL1","name":"Frytol cooking oil 1 L","basePrice":38,"costPrice":30,"trackExpiry":true},
  {"id":"p-milo","sku":"MILO4","name":"Milo 400 g tin","basePrice":45,"costPrice":36},
  {"id":"p-sugar","sku":"SUG1","name":"Sugar 1 kg","basePrice":18,"costPrice":14}
])";

// The order of the rows matters: the correction mode takes index 2 and expects PUR-0001. PUR-0003
// is the part-paid one, 1250.5 less 250 leaving 1000.5, and it carries a fractional quantity and a
// null unit cost. PUR-0002 is still ORDERED and has neither movements nor a supplier name.
const char *kPurchases = R"([
  {"id":"pur-3","purchaseNo":"PUR-0003","status":"RECEIVED","supplierId":"sup-2","supplier":{"name":"Nestle Ghana"},
   "branchId":"b1","reference":"INV #7","total":1250.5,"amountPaid":250,"balance":1000.5,
   "createdAt":"2026-03-02T10:00:00Z","movements":[
     {"productId":"p-soap","product":{"name":"Bar soap"},"quantity":10,"unitCost":6},
     {"productId":"p-milk","product":{"name":"Tin milk"},"quantity":4,"unitCost":10},
     {"productId":"p-milo","product":{"name":"Milo 400 g tin"},"quantity":2.5,"unitCost":null}]},
  {"id":"pur-2","purchaseNo":"PUR-0002","status":"ORDERED","supplierId":"sup-1","total":50},
  {"id":"pur-1","purchaseNo":"PUR-0001","status":"RECEIVED","supplierId":"sup-1",
   "supplier":{"name":"Kasapreko Distributors"},"branchId":"b1","total":40,"amountPaid":40,"balance":0,
   "createdAt":"2026-03-01T10:00:00Z","movements":[{"productId":"p-soap","quantity":4,"unitCost":10}]}
])";

// The answer for supplier sup-2 alone. It holds two bills where kPurchases holds three records, so
// the count checked on the pay page tells the two answers apart.
const char *kBillsOf2 = R"([
  {"id":"pur-3","supplierId":"sup-2","purchaseNo":"PUR-0003","reference":"INV #7","total":1250.5,"balance":1000.5,
   "createdAt":"2026-03-02T10:00:00Z"},
  {"id":"pur-5","supplierId":"sup-2","purchaseNo":"PUR-0005","total":300,"balance":300,"createdAt":"2026-03-05T10:00:00Z"}
])";
// The sums agree within each order. ord-1 is 100 at 12.5, so 1250 outstanding, less 200 paid
// leaves 1050. ord-3 is 1000 at 4 plus 200 at 5, so 5000 in US dollars, less 40 leaves 4960. Tests
// pick ord-3 by its index, 1, so a new order belongs after it.
const char *kOpenOrders = R"([
  {"id":"ord-1","purchaseNo":"PO-0001","supplier":{"id":"sup-1","name":"Kasapreko Distributors"},
   "createdAt":"2026-02-10T10:00:00Z","reference":"WB-7","paid":200,"balance":1050,"outstandingValue":1250,
   "lines":[{"productId":"p-soap","name":"Bar soap","sku":"SOAP1","outstanding":100,"unitCost":12.5}]},
  {"id":"ord-3","purchaseNo":"PO-0003","supplier":{"id":"sup-2","name":"Nestle Ghana"},
   "createdAt":"2026-03-02T10:00:00Z","currency":"USD","fxRate":12.5,"paid":40,"balance":4960,
   "outstandingValue":5000,"partlyDelivered":true,"deliveries":[{}],
   "lines":[{"productId":"p-milo","name":"Milo 400 g tin","sku":"MILO4","outstanding":1000,"unitCost":4},
            {"productId":"p-milk","name":"Tin milk","sku":"MILK1","outstanding":200,"unitCost":5}]}
])";
// The 250 matches the amountPaid of PUR-0003 in kPurchases.
const char *kPaymentsOf2 =
    R"([{"amount":250,"method":"bank","createdAt":"2026-03-03T09:30:00Z","purchase":{"purchaseNo":"PUR-0003"}}])";

// Grabs the whole window that holds the widget, so passing a child still pictures everything
// around it. The name needs its suffix, since QPixmap::save picks the image format from it.
void picture(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
    // Without the variable the wait below is skipped too, so no check may count on picture() to
    // give the layout time to settle.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(150);
    widget->window()->grab().save(dir + u'/' + name);
}

// The rectangle of `w` in its window.
QRect inWindow(const QWidget *w)
{
    // The result has its origin at the window's top left corner, so it can be compared directly
    // with window()->rect() and with other rectangles from this function.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Fills an empty receipt with quantities 6, 12, 18, 24, 30 and costs 4.5, 11.5, 18.5, 25.5, 32.5.
// The last line is therefore worth 30 x 32.5 = 975, and the goods come to 2085. kMoreProducts must
// be cached first, because each product found is dereferenced without a check.
void fillFive(PurchaseScreenRig &rig, ReceiptForm *form)
{
    const QStringList ids{"p-soap", "p-milk", "p-rice", "p-oil", "p-milo"};
    const catalog::CatalogProvider &catalogue = rig.scope.shared<catalog::CatalogProvider>();
    form->chooseSupplier(form->suppliers().at(1));
    ReceiptLineModel *lines = form->lines();
    for (int i = 0; i < ids.size(); ++i) {
        // The form is expected to start with one blank line, so only four are added for the five
        // products.
        if (i > 0)
            lines->addLine();
        lines->choose(i, *catalogue.productWithId(ids[i]));
        // Quantity and cost are written after the product is chosen, so these figures stand last
        // whatever choosing puts in the line. They go in as text through setData, the way a cell
        // editor hands them over.
        lines->setData(lines->index(i, ReceiptLineModel::qtyColumn), QString::number(6 * (i + 1)));
        lines->setData(lines->index(i, ReceiptLineModel::costColumn), QString::number(4.5 + 7 * i));
    }
}

} // namespace

// Each test slot builds its own rig and screen, so no slot depends on what another left behind or
// on their order. A slot ending in _data supplies the rows for the slot of the same name, which
// runs once per row.
class TestPurchasingLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void receiptOfFiveLines_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("shot");
        // An empty currency leaves the receipt as it opens: the code box and the rate are not
        // touched, and the total in base currency is not asked for.
        QTest::newRow("business currency") << "" << "receipt-five-lines.png";
        QTest::newRow("foreign") << "USD" << "receipt-foreign.png";
    }
    void receiptOfFiveLines()
    {
        QFETCH(QString, currency);
        QFETCH(QString, shot);
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        rig.cacheProducts(QString::fromUtf8(kMoreProducts));
        PurchaseScreen *screen = rig.openReady();
        ReceiptForm *form = screen->receiptForm();
        fillFive(rig, form);
        if (!currency.isEmpty()) {
            auto *code = rig.child<QComboBox>("currency");
            // Opening the list serves only the picture, so an ordinary run goes straight to the
            // choice.
            if (test::shootingScreens()) {
                code->showPopup();
                test::shootScreen(screen, QStringLiteral("receipt-currency-open"));
                code->hidePopup();
            }
            code->setCurrentIndex(code->findText(currency));
            // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex,
            // so the signal is sent by hand to stand for that pick.
            Q_EMIT code->activated(code->currentIndex());
            QLineEdit *rate = rig.child<QLineEdit>("rate");
            rate->setFocus();
            // Typed key by key because QLineEdit emits textEdited for typing but not for setText.
            // No Enter follows, so the form has to take up the rate while it is being typed.
            QTest::keyClicks(rate, QStringLiteral("12.5"));
            QCOMPARE(form->receipt().fxRate, 12.5);
        }
        rig.child<QLineEdit>("carriage")->setText(QStringLiteral("60"));
        // Lets the event loop run so that layout changes caused by the new figures are done before
        // anything is measured.
        QTest::qWait(100);
        picture(screen, shot);
        // The window keeps the screen's size; the form scrolls above its foot,
        // and the total, what is owed and the button stay in view.
        QCOMPARE(screen->window()->size(), QSize(1366, 768));
        const QRect window = screen->window()->rect();
        // Being visible is not enough, since Qt also calls a widget visible when it lies beyond
        // the window's edge. The rectangle has to fit wholly inside as well.
        for (const char *name : {"total", "owing", "receive"})
            QVERIFY2(window.contains(inWindow(rig.child(name))) && rig.child(name)->isVisible(), name);
        auto *scroll = rig.child<QScrollArea>("receiveScroll");
        // Scrolls down to the price option, so the second picture shows the lower part of the
        // form. The table is then measured in that scrolled state.
        scroll->ensureWidgetVisible(rig.child("updatePrices"));
        QTest::qWait(50);
        picture(screen, QStringLiteral("bottom-") + shot);
        // Every line shows whole in the table, and its value whole ("GHS 975.00", not "GHS 97…").
        ui::LineTable *table = form->lineTable();
        // The five rows are those of fillFive; the bound must follow if its list of products
        // changes. visualRect answers in viewport coordinates, which is why the viewport's own
        // rectangle is the measure.
        for (int row = 0; row < 5; ++row) {
            const QRect r = table->visualRect(form->lines()->index(row, ReceiptLineModel::productColumn));
            QVERIFY2(table->viewport()->rect().contains(r), qPrintable(QStringLiteral("line %1").arg(row)));
            const QModelIndex value = form->lines()->index(row, ReceiptLineModel::valueColumn);
            const QString text = value.data().toString();
            // The model always gives the full text, even when the view elides it, so only its
            // measured width shows whether it fits. The 8 pixels are kept as room around the text
            // in the cell.
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) + 8 <= table->columnWidth(value.column()),
                     qPrintable(text));
        }
        // A bigger value still shows whole.
        QVERIFY(table->fontMetrics().horizontalAdvance(QStringLiteral("GHS 158,000.00")) + 8 <=
                table->columnWidth(ReceiptLineModel::valueColumn));
        if (!currency.isEmpty())
            QVERIFY(rig.child<QLabel>("totalInBase")->isVisible());
    }

    // Each mode of the form at that size: its title and its posting button
    // read whole, and the buttons of the other modes are away.
    void receiptInEachMode_data()
    {
        // The titles are tied to the sample data: PO-0003 is the order at index 1 of kOpenOrders,
        // and PUR-0001 the record at index 2 of kPurchases.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("receive");
        QTest::newRow("plain") << "plain" << "Goods Receipt" << "Receive into Stock";
        QTest::newRow("order") << "order" << "Receiving PO-0003" << "Receive into Stock";
        QTest::newRow("correction") << "correction" << "Correcting PUR-0001" << "Save Correction";
    }
    void receiptInEachMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(QString, receive);
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        rig.cacheProducts(QString::fromUtf8(kMoreProducts));
        PurchaseScreen *screen = rig.openReady();
        ReceiptForm *form = screen->receiptForm();
        if (mode == u"plain") {
            fillFive(rig, form);
        } else if (mode == u"order") {
            const boost::json::array orders = json::parse(QByteArray(kOpenOrders)).as_array();
            // The result is checked at once, so an order the form refuses fails here and not later
            // as a puzzling wrong title.
            QVERIFY(form->fillFromOrder(PurchaseOrder::fromJson(orders.at(1))));
        } else {
            const boost::json::array records = json::parse(QByteArray(kPurchases)).as_array();
            QVERIFY(form->startCorrection(PurchaseRecord::fromJson(records.at(2))));
        }
        screen->showSection(PurchaseScreen::receive);
        // The form must be on show before the buttons are checked below, since isVisible is false
        // for any child of a hidden parent.
        QTRY_VERIFY(form->isVisible());
        picture(screen, QStringLiteral("receipt-mode-%1.png").arg(mode));
        auto *titleLabel = rig.child<QLabel>("receiptTitle");
        QCOMPARE(titleLabel->text(), title);
        // text() returns the whole string even when the label is too narrow to paint it, so the
        // width is checked apart from the wording.
        QVERIFY(titleLabel->fontMetrics().horizontalAdvance(title) <= titleLabel->width());
        auto *button = rig.child<QPushButton>("receive");
        QCOMPARE(button->text(), receive);
        QVERIFY(form->window()->rect().contains(inWindow(button)));
        // Of these three buttons exactly one is expected in each mode, so each row also proves
        // that the other two are hidden.
        QCOMPARE(rig.child<QPushButton>("fromOrder")->isVisible(), mode == u"plain");
        QCOMPARE(rig.child<QPushButton>("notThisOrder")->isVisible(), mode == u"order");
        QCOMPARE(rig.child<QPushButton>("cancelCorrection")->isVisible(), mode == u"correction");
    }

    void listsAndTheView()
    {
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        // One path serves two lists: with supplierId=sup-2 in the query it gives that supplier's
        // bills, otherwise all purchases. The replies are set before openReady so that requests
        // made while the screen opens already get them.
        rig.server.route("GET", "/purchases", [](const RecordedRequest &r) {
            return Reply::json(r.param("supplierId") == "sup-2" ? kBillsOf2 : kPurchases);
        });
        rig.server.reply("GET", "/purchases/payments", Reply::json(kPaymentsOf2));
        PurchaseScreen *screen = rig.openReady();
        // The title bar's "Pay Supplier", which the receipt form's text points to, says so.
        auto *pay = rig.child<QToolButton>("paySupplier");
        QCOMPARE(pay->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(pay->text(), QStringLiteral("Pay Supplier"));
        // Icon and text share the button's width in this style, so the two are added together.
        QVERIFY(pay->fontMetrics().horizontalAdvance(pay->text()) + pay->iconSize().width() <= pay->width());

        screen->showSection(PurchaseScreen::received);
        auto *received = rig.child<ReceivedPage>("receivedPage");
        // The page prepares and loads while the event loop runs, so both conditions are polled.
        // The list must reach its records state before its table is measured.
        QTRY_VERIFY(!received->preparing());
        QTRY_COMPARE(received->list()->state(), ui::RecordListView::State::records);
        picture(screen, QStringLiteral("received.png"));
        // The rows fill the width: the totals sit at the right edge of the list.
        QTableView *table = received->list()->table();
        QVERIFY(table->columnWidth(0) >= table->viewport()->width() - 1);

        screen->showSection(PurchaseScreen::suppliers);
        picture(screen, QStringLiteral("suppliers.png"));

        screen->showSection(PurchaseScreen::paySupplier);
        // startDetached does not wait for the selection to finish, so the lines below poll for the
        // end of loading and then for the two bills of kBillsOf2.
        startDetached(screen->payPage()->selectSupplier(QStringLiteral("sup-2")));
        QTRY_VERIFY(!screen->payPage()->loading());
        QTRY_COMPARE(screen->payPage()->bills().size(), 2);
        picture(screen, QStringLiteral("supplier-bills.png"));

        screen->showSection(PurchaseScreen::received);
        startDetached(screen->openPurchase(received->model()->at(0).record));
        QDialog *view = nullptr;
        // The dialog appears only after the detached opening has got far enough, so the lookup is
        // repeated until it gives a pointer. The inner parentheses mark the assignment as meant.
        QTRY_VERIFY((view = rig.dialog("purchaseView")));
        picture(view, QStringLiteral("purchase-view.png"));
        // Inside the window, every action button whole.
        QVERIFY(view->window()->rect().contains(inWindow(view)));
        for (QPushButton *b : view->findChildren<QPushButton *>()) {
            // Hidden buttons may never have been laid out, so their width says nothing.
            if (b->isVisible())
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width(), qPrintable(b->text()));
        }
        // Closes the dialog while the rig and its screen are still alive; they go at the end of
        // this slot.
        view->reject();
    }

    void openOrdersInTheirOwnCurrency()
    {
        PurchaseScreenRig rig;
        // Fixed before the screen opens, so anything reckoned from the rig's clock is the same on
        // whichever day the test runs. The orders are then 27 and 7 days old.
        rig.clock.fixed = QDateTime(QDate(2026, 3, 9), QTime(9, 0));
        rig.server.reply("GET", "/purchases/orders", Reply::json(kOpenOrders));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::onOrder);
        QTRY_VERIFY(!rig.child<PurchaseOrdersList>("ordersList")->loading());
        picture(screen, QStringLiteral("open-orders.png"));
        QCOMPARE(screen->window()->size(), QSize(1366, 768));
        // Every amount whole, the USD one under its own code.
        QWidget *list = rig.child("ordersList");
        QStringList values;
        for (QLabel *l : list->findChildren<QLabel *>()) {
            // A wrapped label spreads its text over several lines, so the width of that text on
            // one line may rightly exceed the label's.
            if (!l->isVisible() || l->wordWrap())
                continue;
            // One pixel of slack is allowed between the measured text and the label.
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width() + 1, qPrintable(l->text()));
            if (l->objectName() == u"orderValue")
                values.append(l->text());
        }
        // The order follows kOpenOrders. The second value stays 5,000.00 in dollars; at the rate
        // of 12.5 it would have read 62,500.00 in the business currency.
        QCOMPARE(values, QStringList({QStringLiteral("GHS 1,250.00"), QStringLiteral("USD 5,000.00")}));
        // The column of cards stands in the middle of the list.
        const QRect card = inWindow(list->findChildren<QWidget *>(QStringLiteral("orderCard")).first());
        // Both centres are in window coordinates, and up to 16 pixels between them is accepted.
        QVERIFY2(std::abs(card.center().x() - inWindow(list).center().x()) <= 16,
                 qPrintable(QStringLiteral("%1 against %2").arg(card.center().x()).arg(inWindow(list).center().x())));

        // Index 1 is meant to be the button of the dollar order, the second card. The click must
        // return before the wait below can run, so the deposit dialog has to open without blocking
        // in a loop of its own.
        QTest::mouseClick(list->findChildren<QPushButton *>("payOrder")[1], Qt::LeftButton);
        QDialog *deposit = nullptr;
        QTRY_VERIFY((deposit = rig.dialog("depositDialog")));
        picture(deposit, QStringLiteral("deposit-usd.png"));
        deposit->reject();
    }
};

int main(int argc, char **argv)
{
    // Qt reads this variable when QApplication is constructed, so it has to be set before that. A
    // value already given is kept, which allows a run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The theme is applied before any slot creates a widget, so the text widths measured in the
    // tests are those of the themed application.
    ui::applyTheme(app);
    TestPurchasingLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_purchasing_look.moc"
