// The stock screens' hand-written models, each watched by Qt's model tester
// from before its first data: filled, narrowed, grown, emptied and, where it
// edits, changed through its cells.

#include "features/stock/catalogue/catalog_model.h"
#include "features/stock/labels/label_rows_model.h"
#include "features/stock/levels/category_total_model.h"
#include "features/stock/levels/location_list_page.h"
#include "features/stock/levels/stock_on_hand_model.h"
#include "shared/ui/painted_row_model.h"

#include "services/stock/stock_book.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include <memory>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

// The barcode may be left null, and the product then has no barcodes at all. The SKU is the id in
// capitals, so "p1" gives "P1".
Product product(const char *id, const char *name, const char *barcode = nullptr)
{
    Product p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.sku = p.id.toUpper();
    p.basePrice = 10;
    p.minLevel = 5;
    if (barcode)
        p.barcodes = {QString::fromLatin1(barcode)};
    return p;
}

const QList<Product> kProducts{product("p1", "Bar soap", "6001"), product("p2", "Tin milk"),
                               product("p3", "Rice 5 kg", "6003")};

// Items alternate between the two branches and cycle through the three products, with quantities
// 0, 3, 6 and so on: book(4) ends with item-3, 9 of p1 in b2. Each call builds a new book, so two
// calls with one count give equal contents in separate objects.
std::shared_ptr<const StockBook> book(int items)
{
    const QList<Branch> branches{
        {.id = QStringLiteral("b1"), .name = QStringLiteral("Main shop"), .code = QStringLiteral("M")},
        {.id = QStringLiteral("b2"),
         .name = QStringLiteral("Store"),
         .code = QStringLiteral("S"),
         .isWarehouse = true}};
    QList<StockItem> list;
    for (int i = 0; i < items; ++i)
        list.append(StockItem{.branchId = branches[i % 2].id,
                              .productId = kProducts[i % 3].id,
                              .quantity = double(i * 3),
                              .productName = kProducts[i % 3].name,
                              .id = QStringLiteral("item-%1").arg(i)});
    // An empty book also loses its branches, which lets the locations model be emptied as well.
    // With one item both branches are still there.
    return std::make_shared<const StockBook>(list, branches.mid(0, items > 0 ? 2 : 0),
                                             catalog::ProductList::of(kProducts));
}

QList<ui::RowTexts> trackRows(int n)
{
    QList<ui::RowTexts> rows;
    for (int i = 0; i < n; ++i)
        rows.append(
            {.glyph = Glyph::check, .tone = ui::ColorRole::info, .title = QStringLiteral("Row %1").arg(i)});
    return rows;
}

} // namespace

class TestStockModels : public QObject
{
    Q_OBJECT

    static void watch(QAbstractItemModel *model)
    {
        // The model is the tester's parent, so the tester lives exactly as long as the model it
        // watches. In QtTest mode a broken model rule fails the running test.
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    }

private Q_SLOTS:
    void onHand()
    {
        StockOnHandModel model;
        watch(&model);
        // The counts make the rows shrink, grow past their first number and vanish, so removal,
        // insertion and emptying all pass under the tester.
        for (int items : {4, 1, 6, 0}) {
            const std::shared_ptr<const StockBook> b = book(items);
            model.setView(b, onHandView(*b, {}));
            QCOMPARE(model.rowCount(), int(model.view().rows.size()));
            // The low view comes from a second book with the same contents, so the model changes
            // its book and narrows its rows in one step.
            const std::shared_ptr<const StockBook> low = book(items);
            model.setView(low, onHandView(*low, {.lowOnly = true}));
        }
    }

    void categoryTotals()
    {
        CategoryTotalModel model;
        watch(&model);
        const QString ghs = QStringLiteral("GHS");
        model.setTotals({{QStringLiteral("Soap"), 4, 40, 1}, {QStringLiteral("Food"), 9, 120, 2}}, ghs);
        model.setTotals({{QStringLiteral("Soap"), 4, 40, 1}}, ghs);
        model.setTotals({}, ghs);
        QCOMPARE(model.rowCount(), 0);
    }

    void locations()
    {
        LocationModel model;
        watch(&model);
        // Three items fill both branches, and the rows count branches rather than items: two, not
        // three.
        model.setBook(book(3));
        QCOMPARE(model.rowCount(), 2);
        model.setBook(book(0));
        QCOMPARE(model.rowCount(), 0);
    }

    void labelRows()
    {
        LabelChoice choice;
        for (const Product &p : kProducts)
            choice.rows.append(labelRowOf(p));
        // The model has to work on this very choice and not on a copy: the tick made through its
        // cell below is what choice.visible(true, ...) finds when it returns one row out of three.
        LabelRowsModel model(choice);
        watch(&model);
        model.setShown(choice.visible(false, QString()));
        QCOMPARE(model.rowCount(), 3);
        model.setData(model.index(0, LabelRowsModel::product), Qt::Checked, Qt::CheckStateRole);
        model.press(model.index(0, LabelRowsModel::plus));
        model.setData(model.index(0, LabelRowsModel::copies), QStringLiteral("4"));
        model.setShown(choice.visible(true, QString()));
        QCOMPARE(model.rowCount(), 1);
        model.setShown({});
    }

    void trackRowsModel()
    {
        ui::RowTextsModel model;
        watch(&model);
        for (int n : {3, 1, 5, 0})
            model.setRecords(trackRows(n));
        QCOMPARE(model.rowCount(), 0);
    }

    void catalogue()
    {
        CatalogModel model;
        watch(&model);
        // This snapshot is kept in a variable because keys belong to one snapshot: a second list
        // made from kProducts has the same products but does not count as the same.
        const catalog::ProductList products = catalog::ProductList::of(kProducts);
        model.setProducts(products);
        // The whole list shows before its search keys; a search waits for them.
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(!model.searchable());
        // The filter is set before the keys exist and must be remembered. It shows nothing for
        // now, and finds "Bar soap" once the right keys arrive, without being set again.
        model.setFilter(QStringLiteral("soap"), std::nullopt);
        QCOMPARE(model.rowCount(), 0);
        // Keys of another snapshot are not taken.
        model.setKeys(catalog::ProductList::of(kProducts), CatalogModel::keysFor(products));
        QVERIFY(!model.searchable());
        model.setKeys(products, CatalogModel::keysFor(products));
        QCOMPARE(model.rowCount(), 1);
        // A later snapshot comes with its keys: the search answers at once.
        const catalog::ProductList more =
            catalog::ProductList::of(kProducts + QList{product("p4", "Soap flakes")});
        model.setProducts(more, CatalogModel::keysFor(more));
        QVERIFY(model.searchable());
        // The filter "soap" is still in force and now matches "Bar soap" and "Soap flakes".
        QCOMPARE(model.rowCount(), 2);
        // Keys that are not the snapshot's are not taken.
        model.setProducts(products, CatalogModel::keysFor(more));
        QVERIFY(!model.searchable());
        // Back on the first snapshot without valid keys, the same filter shows no rows rather than
        // the whole list.
        QCOMPARE(model.rowCount(), 0);
        model.setFilter(QString(), false);
        model.setProducts({});
        QCOMPARE(model.rowCount(), 0);
    }
};

// The moc file has to be included below because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(TestStockModels)
#include "tst_stock_models.moc"
