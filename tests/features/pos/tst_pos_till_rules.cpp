// The till's rules below the screen: which tiles a category and a search
// text leave, the words of amounts and lines, the tile sizes, and the order
// lines model following the cart without resetting.
#include "pos_fixtures.h"
#include "task_wait.h"
#include "test_home.h"

#include "data/local/app_database.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/product_filter.h"
#include "features/pos/catalogue/product_grid.h"
#include "features/pos/catalogue/product_tile_delegate.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/catalogue/tile_size.h"
#include "features/pos/order/keypad_input.h"
#include "features/pos/order/order_lines_model.h"
#include "features/pos/figures/till_text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace tandivo;
using namespace tandivo::pos;
using test::product;

namespace {

// Each product is here for a rule: p3 is an ingredient with COLA in its SKU and a category of its
// own, p4 has COLA only in its barcode, and p5 has no category. Tests also pick products by
// position, such as at(1) for p2 and at(5) for p6, so the order matters.
QList<Product> shelf()
{
    return {
        product("p1", R"("name":"Coca-Cola 500ml","sku":"BEV-001","category":{"name":"Beverages"},)"
                      R"("barcodes":[{"barcode":"6039876000011"}])"),
        product("p2", R"("name":"Butter Bread","sku":"BAK-002","category":{"name":"Bakery"})"),
        product("p3", R"("name":"Salt","sku":"COLA-SALT","isIngredient":true,"category":{"name":"Kitchen"})"),
        product("p4", R"("name":"Fanta","sku":"BEV-004","category":{"name":"Beverages"},)"
                      R"("barcodes":[{"barcode":"X-COLA-9"}])"),
        product("p5", R"("name":"Gift card","sku":"GIFT","category":null)"),
        product("p6", R"("name":"Cake","sku":"BAK-006","category":{"name":"Bakery"})")};
}

// The positions index the filter's present catalogue, so they must come from a match made after
// the last setCatalogue.
QStringList idsOf(const ProductFilter &filter, const std::vector<int> &positions)
{
    QStringList ids;
    for (int p : positions)
        ids << filter.catalogue().at(p).id;
    return ids;
}

} // namespace

// No test here opens a window. Most call a rule directly with values from a table; the tile model
// test needs the event loop for its other thread, and the order lines test needs a cart on a
// database.
class TestPosTillRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void categoriesComeFromOfferedProductsInFirstOrder()
    {
        ProductFilter filter;
        // "All" comes first, then p1 gives Beverages and p2 Bakery; p4 and p6 repeat those two and
        // add nothing.
        filter.setCatalogue(shelf());
        // The ingredient's "Kitchen" has no chip; no sorting; no chip for a product without one.
        QCOMPARE(filter.categories(), (QStringList{"All", "Beverages", "Bakery"}));
    }

    void tilesForCategoryAndSearch_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all, no search: offered only, catalogue order")
            << "All"
            << "" << QStringList{"p1", "p2", "p4", "p5", "p6"};
        QTest::newRow("a category") << "Bakery"
                                    << "" << QStringList{"p2", "p6"};
        // Trimming and ignoring case turn the text into "butter" before it is compared.
        QTest::newRow("name, any case, spaces trimmed") << "All"
                                                        << "  bUTTer " << QStringList{"p2"};
        QTest::newRow("SKU") << "All"
                             << "bak-00" << QStringList{"p2", "p6"};
        QTest::newRow("barcode") << "All"
                                 << "60398760" << QStringList{"p1"};
        // p1 matches by its name and p4 by its barcode. p3 would match by its SKU but is an
        // ingredient.
        QTest::newRow("name, SKU or barcode; never the ingredient") << "All"
                                                                    << "cola" << QStringList{"p1", "p4"};
        QTest::newRow("search within a category") << "Beverages"
                                                  << "fan" << QStringList{"p4"};
        // p1's name ends in "500ml" and its SKU starts with "BEV". This row and the next make sure
        // that a search cannot match across that border, with or without a line break in the text.
        QTest::newRow("no field runs into the next") << "All"
                                                     << "ml\nbev" << QStringList{};
        QTest::newRow("name end and SKU start do not join") << "All"
                                                            << "mlbev" << QStringList{};
        // Kitchen belongs to the ingredient alone. An unknown chip must leave no tiles, not fall
        // back to all of them.
        QTest::newRow("a chip nobody carries") << "Kitchen"
                                               << "" << QStringList{};
    }
    void tilesForCategoryAndSearch()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        // A new filter for each row, so no earlier result can influence this one; the next test
        // covers that.
        ProductFilter filter;
        filter.setCatalogue(shelf());
        QCOMPARE(idsOf(filter, filter.match(category, query)), ids);
    }

    // Typing narrows the last result; deleting or changing the chip starts afresh.
    void typingNarrowsAndBackspaceWidens()
    {
        // One filter is kept through all the steps, because what it remembers from the last match
        // is the thing under test.
        ProductFilter filter;
        filter.setCatalogue(shelf());
        // The first key after an empty box (every offered product) narrows that.
        QCOMPARE(idsOf(filter, filter.match("All", "  ")), (QStringList{"p1", "p2", "p4", "p5", "p6"}));
        QCOMPARE(idsOf(filter, filter.match("All", "b")), (QStringList{"p1", "p2", "p4", "p6"}));
        QCOMPARE(idsOf(filter, filter.match("All", "ba")), (QStringList{"p2", "p6"}));
        QCOMPARE(idsOf(filter, filter.match("All", "bak-006")), QStringList{"p6"});
        // The step before left p6 alone. Narrowing that further would give just p6, so the shorter
        // text has to search the whole catalogue again.
        QCOMPARE(idsOf(filter, filter.match("All", "b")), (QStringList{"p1", "p2", "p4", "p6"}));
        QCOMPARE(idsOf(filter, filter.match("Bakery", "b")), (QStringList{"p2", "p6"}));
        // The text is the same but the chip differs. Bakery and Beverages share no product, so
        // working on from the last result would leave nothing.
        QCOMPARE(idsOf(filter, filter.match("Beverages", "b")), (QStringList{"p1", "p4"}));
        // The last match held positions 0 and 3 of the old list; the new one has a single entry,
        // so remembered positions must be dropped with the catalogue.
        filter.setCatalogue({shelf().at(1)});
        QCOMPARE(idsOf(filter, filter.match("All", "b")), QStringList{"p2"});
    }

    // A catalogue is prepared for the tiles on another thread and swapped in
    // whole; of two handed over meanwhile only the newest is ever shown.
    void tilesArePreparedOffTheInterfaceThread()
    {
        ProductTileModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Written on the other thread and read here, hence atomic. The loader holds it by
        // reference, so it must not outlive this function.
        std::atomic<QThread *> preparedOn = nullptr;
        model.setCatalogue([&preparedOn] {
            preparedOn = QThread::currentThread();
            return catalog::ProductList::of(shelf());
        });
        // Handed over before the event loop has run, so the first catalogue cannot have been shown
        // yet. This call passes a finished list, the first one a function that makes the list.
        model.setCatalogue(QList<Product>{shelf().at(1), shelf().at(5)});
        QCOMPARE(model.rowCount(), 0); // nothing prepared here
        QVERIFY(model.preparing());
        // The wait runs the event loop, which the finished catalogue needs in order to reach the
        // model.
        QTRY_VERIFY(!model.preparing());
        QVERIFY(model.hasCatalogue());
        QCOMPARE(idsOf(model.filter(), {0, 1}), (QStringList{"p2", "p6"}));
        QCOMPARE(model.rowCount(), 2);
        // A single reset shows that the first catalogue never reached the view, although the check
        // below shows that its loader did run, and on another thread.
        QCOMPARE(resets.count(), 1);
        QVERIFY(preparedOn.load() && preparedOn.load() != QThread::currentThread());
    }

    // The unit price is 4 in every row, so the differences come from the unit, the quantity, the
    // discount and the typed price. Whole numbers are shown without decimals: 10.0 becomes -10%
    // and 12.5 becomes -12.5%.
    void texts_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("detail");
        QTest::newRow("plain") << R"("unit":"kg")" << 2.5 << 0.0 << false << "2.5 kg x GHS 4.00";
        QTest::newRow("whole discount") << "" << 3.0 << 10.0 << false << "3 x GHS 4.00  -10%";
        QTest::newRow("decimal discount") << "" << 1.0 << 12.5 << false << "1 x GHS 4.00  -12.5%";
        QTest::newRow("typed price") << "" << 1.0 << 0.0 << true << "1 x GHS 4.00  (manual)";
    }
    void texts()
    {
        QFETCH(QString, members);
        QFETCH(double, quantity);
        QFETCH(double, discount);
        QFETCH(bool, typed);
        QFETCH(QString, detail);
        CartLine line;
        line.product = product("p", members);
        line.quantity = quantity;
        line.unitPrice = 4;
        line.discountPct = discount;
        line.priceOverridden = typed;
        QCOMPARE(lineDetail(line), detail);
        // Amounts have two decimals and no thousands separator, and half a pesewa is rounded up.
        QCOMPARE(tillMoney(1234.5), QStringLiteral("GHS 1234.50"));
        QCOMPARE(tillMoney(0.005), QStringLiteral("GHS 0.01"));
    }

    void tileSizes_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("extent");
        QTest::addColumn<double>("scale");
        QTest::newRow("compact") << "compact" << 120 << 0.9;
        QTest::newRow("normal") << "normal" << 150 << 1.0;
        QTest::newRow("large") << "large" << 200 << 1.3;
        // An unknown setting gives the same size as "normal" instead of failing.
        QTest::newRow("anything else") << "huge" << 150 << 1.0;
    }
    void tileSizes()
    {
        QFETCH(QString, setting);
        QFETCH(int, extent);
        QFETCH(double, scale);
        QCOMPARE(tileSizeOf(setting).extent, extent);
        QCOMPARE(tileSizeOf(setting).fontScale, scale);
    }

    // A name too long for its tile keeps both ends: names that differ only at
    // the end stay apart, and the text fits the tile.
    void tileNamesStayApart_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("extent");
        QTest::newRow("sizes, compact") << "Coca-Cola Original Taste Bottle 330ml"
                                        << "Coca-Cola Original Taste Bottle 500ml" << 120;
        QTest::newRow("flavours, normal") << "Fan Milk Frozen Yoghurt Family Pack Strawberry"
                                          << "Fan Milk Frozen Yoghurt Family Pack Vanilla" << 150;
        QTest::newRow("short names") << "Malt" << "Milo" << 150;
    }
    void tileNamesStayApart()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, extent);
        const QFont font = ui::font(ui::TextRole::caption, ui::Emphasis::plain, tileSizeOf(QString()).fontScale);
        // The room left for the text is the tile less its inset on both sides and 16 pixels more.
        // Shortening and measuring below use the same font and width, otherwise the fit would
        // prove nothing.
        const int width = extent - 2 * ProductTileDelegate::inset - 16;
        const QString a = ProductTileDelegate::shownName(first, font, width);
        const QString b = ProductTileDelegate::shownName(second, font, width);
        QVERIFY2(a != b, qPrintable(a));
        QVERIFY(QFontMetrics(font).horizontalAdvance(a) <= width);
        QVERIFY(QFontMetrics(font).horizontalAdvance(b) <= width);
        // Together with the check that the two names differ, this shows that the cut is made in
        // the middle: the start is kept and so is the end that tells them apart.
        QCOMPARE(a.left(3), first.left(3));
    }

    // The fewest columns that keep a tile no wider than the extent (a cell is a tile and a gap).
    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Two cells fill 316 pixels, so a cell is 158: the 150 of the tile and a gap of 8. At 317
        // two columns would be wider than that, so a third is added. The count never drops below
        // one, even with no width at all.
        QTest::newRow("exactly two cells") << 316 << 2;
        QTest::newRow("one pixel more needs a third") << 317 << 3;
        QTest::newRow("narrower than a tile") << 100 << 1;
        QTest::newRow("nothing") << 0 << 1;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(ProductGrid::columnsFor(width, 150), columns);
    }

    void keysEditTheBuffer_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("buffer");
        QTest::newRow("digits") << QStringList{"1", "0", "5"} << "105";
        QTest::newRow("dot first") << QStringList{"."} << "0.";
        QTest::newRow("second dot ignored") << QStringList{"1", ".", "5", "."} << "1.5";
        QTest::newRow("back") << QStringList{"1", "2", "back"} << "1";
        QTest::newRow("back on empty") << QStringList{"back", "back"} << "";
        // The last key is an Arabic-Indic one, which Unicode counts as a digit; the buffer takes
        // ASCII digits only. Minus and "e" are ignored too, so neither a sign nor an exponent can
        // get in.
        QTest::newRow("other keys ignored") << QStringList{"1", "-", "e", "١"} << "1";
    }
    void keysEditTheBuffer()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, buffer);
        QString b;
        // pressKey keeps no state: it takes the buffer and returns the new one, so each result is
        // fed into the next call.
        for (const QString &k : keys)
            b = pressKey(b, k);
        QCOMPARE(b, buffer);
    }

    // The model follows additions, removals, holds and recalls as row moves,
    // so that the view keeps its scroll place; the model tester checks every step.
    void orderLinesFollowTheCart()
    {
        // Locals are destroyed in reverse order, so the model goes before the cart, the cart
        // before the database and the database before the home declared here. Keep this order when
        // adding to the test.
        test::TestHome home;
        db::AppDatabase db{db::openConnection()};
        CartProvider cart(db);
        OrderLinesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The model is given the complete list of lines after every change and has to work out for
        // itself which rows came or went.
        auto follow = [&] { model.setLines(cart.lines()); };
        QObject::connect(&cart, &CartProvider::changed, &model, follow);

        for (const char *id : {"a", "b", "c", "d"})
            cart.addProduct(product(QString::fromLatin1(id), R"("basePrice":2)"));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(inserted.size(), 4);
        // The same product joins its existing line, so the quantity in row 1 becomes 2 while the
        // count of insertions stays at 4.
        cart.addProduct(product("b", R"("basePrice":2)")); // one more unit: no row added
        QCOMPARE(inserted.size(), 4);
        QCOMPARE(model.index(1).data(OrderLinesModel::detailRole).toString(), QStringLiteral("2 x GHS 2.00"));
        cart.removeLine(cart.lines().at(1));
        QCOMPARE(removed.size(), 1);
        // With b gone the rows are a, c and d, so c has moved up into row 1.
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("Product c"));
        // The selection is given as a cart line, not as a row number; the line at position 2 is
        // now d.
        model.setSelected(cart.lines().at(2));
        QVERIFY(model.index(2).data(OrderLinesModel::selectedRole).toBool());
        QVERIFY(!model.index(0).data(OrderLinesModel::selectedRole).toBool());
        cart.holdCurrent();
        QCOMPARE(model.rowCount(), 0);
        // Holding took all three lines away, and the recall brings them back together.
        cart.recall(cart.held().first());
        QCOMPARE(model.rowCount(), 3);
        // Checked last so that it covers the whole sequence, including the hold and the recall,
        // where a reset would be the easy way out.
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_MAIN(TestPosTillRules)
#include "tst_pos_till_rules.moc"
