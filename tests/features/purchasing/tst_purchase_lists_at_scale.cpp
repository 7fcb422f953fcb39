// The purchasing lists at a shop's size: thousands of suppliers and hundreds
// of open orders read streamed and shown through models (a row a record, a
// card only for the orders in view), the models checked by the model tester
// from before their first rows; one bad supplier left out, not the list.
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/rows/card_list_view.h"
#include "features/purchasing/suppliers/suppliers_page.h"
#include "shared/ui/painted_row_model.h"

#include "shared/ui/record_list_view.h"

#include "purchase_rig.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <string>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

// With oneBad set the array is one longer than count: 5000 asked for gives 5001 records, of which
// the screen must keep 5000. Counting the names up from 100000 keeps them equally long, so sorting
// them as text also sorts them by number.
boost::json::array manySuppliers(int count, bool oneBad)
{
    boost::json::array out;
    for (int i = 0; i < count; ++i)
        out.push_back(boost::json::object{{"id", "sup-" + std::to_string(i)},
                                          {"name", "Supplier " + std::to_string(100000 + i)},
                                          {"phone", "0244" + std::to_string(i)}});
    if (oneBad)
        out.push_back(boost::json::object{{"id", "sup-bad"}}); // no name: does not read
    return out;
}

// Orders have one, two or three lines in turn (i % 3 + 1), so the cards are not all alike. The
// outstanding value is a flat 24 whatever the lines say, and 500 x 24 = 12,000 is the figure the
// summary must show.
boost::json::array manyOrders(int count)
{
    boost::json::array out;
    for (int i = 0; i < count; ++i) {
        boost::json::array lines;
        for (int l = 0; l <= i % 3; ++l)
            lines.push_back(
                boost::json::object{{"productId", "p-soap"}, {"name", "Bar soap"}, {"outstanding", 4}, {"unitCost", 6}});
        out.push_back(boost::json::object{{"id", "po-" + std::to_string(i)},
                                          {"purchaseNo", "PO-" + std::to_string(10000 + i)},
                                          {"supplier", boost::json::object{{"id", "sup-1"}, {"name", "Kasapreko"}}},
                                          {"createdAt", "2027-03-01T10:00:00Z"},
                                          {"status", "ORDERED"},
                                          {"outstandingValue", 24},
                                          {"lines", lines}});
    }
    return out;
}

} // namespace

// Goes from the parts to the whole: the row model alone, the card view over a small model, then
// both lists inside the real screen.
class PurchaseListsAtScaleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowModelKeepsItsContract_data()
    {
        QTest::addColumn<QList<int>>("sizes"); // the lists set one after another
        QTest::newRow("grows") << QList<int>{0, 3, 5000};
        QTest::newRow("shrinks to nothing") << QList<int>{5000, 1, 0};
    }
    void rowModelKeepsItsContract()
    {
        QFETCH(QList<int>, sizes);
        ui::RowTextsModel model;
        // Follows the model's signals from the empty state on and reports a broken rule as a
        // failure of this test. It is declared after the model so that it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int size : sizes) {
            QList<ui::RowTexts> rows;
            for (int i = 0; i < size; ++i)
                rows.append(
                    ui::RowTexts{.title = QStringLiteral("Row %1").arg(i), .subtitle = QStringLiteral("x")});
            // The list is moved into the model, so the checks after this use size and not rows.
            model.setRecords(std::move(rows));
            QCOMPARE(model.rowCount(), size);
            if (size > 0) {
                QCOMPARE(model.index(size - 1, 0).data().toString(), QStringLiteral("Row %1").arg(size - 1));
                // The title is "Row 4999" while the search text is "ROW 4999": the match has to
                // ignore case.
                QVERIFY(model.rowMatches(size - 1, QStringLiteral("ROW %1").arg(size - 1)));
            }
        }
    }

    void cardsAreMadeOnlyForTheRowsInView()
    {
        ui::RecordModel<QString> model({{.title = QStringLiteral("Name"), .text = [](const QString &s) { return s; }}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        CardListView view(QStringLiteral("cards"));
        view.setModel(&model);
        int made = 0;
        // The first function builds the card for a row and the second gives the row's shape, here
        // even or odd. Note the two counters: made adds up all the cards ever built, while
        // cardsMade() drops to 1 after the reset below and so tells how many are held now.
        view.setCards(
            [&](int row) {
                ++made;
                auto *card = new QLabel(model.at(row));
                card->setMinimumHeight(row % 2 ? 90 : 60); // two shapes of card
                return card;
            },
            [](int row) { return row % 2; });
        view.resize(600, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList rows;
        for (int i = 0; i < 500; ++i)
            rows << QStringLiteral("Order %1").arg(i);
        model.setRecords(rows);
        QTRY_VERIFY(view.cardAt(0));
        // Cards of 60 and 90 average 75, so about seven fill a view 500 high. The limit of 20
        // leaves room for a few beyond the edge and is still far from 500.
        QVERIFY2(view.cardsMade() < 20, qPrintable(QString::number(view.cardsMade())));
        // A QPointer turns null when its widget is deleted, which is how the test sees that a card
        // was let go.
        QPointer<QWidget> first = view.cardAt(0);
        QCOMPARE(first->geometry().height(), 60);
        QCOMPARE(view.cardAt(1)->geometry().height(), 90);

        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QTRY_VERIFY(view.cardAt(499));
        QVERIFY(!first); // out of view: let go
        QVERIFY(view.cardsMade() < 20);
        QCOMPARE(qobject_cast<QLabel *>(view.cardAt(499))->text(), QStringLiteral("Order 499"));
        QVERIFY(view.viewport()->rect().intersects(view.cardAt(499)->geometry()));
        // Counted over the jump from the first row to the last: fewer than 60 of 500 cards were
        // built, so the rows passed over got none.
        QVERIFY(made < 60);

        // A reset lets the old cards go at once: none of them is found after it.
        QPointer<QWidget> last = view.cardAt(499);
        model.setRecords({QStringLiteral("Only")});
        // Checked with no wait on purpose. The event loop has not run since setRecords, so a card
        // merely marked with deleteLater would still be there and fail this.
        QVERIFY(!last);
        QTRY_VERIFY(view.cardAt(0));
        QCOMPARE(view.cardsMade(), 1);
    }

    void theScreenAtAShopsSize()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/suppliers", Reply::of(manySuppliers(5000, true)));
        rig.server.reply("GET", "/purchases/orders", Reply::of(manyOrders(500)));
        PurchaseScreen *screen = rig.openReady();
        QCOMPARE(screen->supplierList().size(), 5000);

        screen->showSection(PurchaseScreen::suppliers);
        auto *suppliers = rig.child<SuppliersPage>("suppliersPage");
        // Made into rows off the interface thread.
        QTRY_COMPARE(rig.child<QLabel>("supplierCount")->text(), QStringLiteral("5000 supplier(s)"));
        QCOMPARE(suppliers->list()->model()->rowCount(), 5000);
        QCOMPARE(suppliers->suppliers().size(), 5000);
        QVERIFY(suppliers->findChildren<QAbstractButton *>().size() < 10); // no row is a widget

        screen->showSection(PurchaseScreen::onOrder);
        auto *orders = rig.child<PurchaseOrdersList>("ordersList");
        QTRY_VERIFY(!orders->loading());
        QCOMPARE(orders->orders().size(), 500);
        QCOMPARE(rig.child<QLabel>("ordersSummary")->text(),
                 QStringLiteral("500 order(s) awaiting delivery - GHS 12,000.00 of goods"));
        QTRY_VERIFY(orders->cards()->cardAt(0));
        const int cards = orders->findChildren<QWidget *>(QStringLiteral("orderCard")).size();
        QVERIFY2(cards > 0 && cards < 20, qPrintable(QString::number(cards)));
        // One button for each card found, so a card that was let go has not left its button behind
        // in the list.
        QCOMPARE(orders->findChildren<QPushButton *>(QStringLiteral("receiveOrder")).size(), cards);
    }
};

QTEST_MAIN(PurchaseListsAtScaleTest)
#include "tst_purchase_lists_at_scale.moc"
