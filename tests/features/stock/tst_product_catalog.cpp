// The product catalogue: its price texts and search as tables, the list
// filtered as the user types (trimmed, any case, every barcode), the
// restaurant's two sides, the empty and failed panels, the editor opened on
// the product fetched afresh (and not opened when the fetch is refused), the
// held catalogue shown without waiting for the service or a reload, a
// search kept across a change of the catalogue, and the catalogue closed
// while its requests hang or a product waits for them.
#include "stock_rig.h"

#include "features/data_import/data_import_routes.h"
#include "features/data_import/import_dialog.h"
#include "features/stock/catalogue/catalog_model.h"
#include "features/stock/catalogue/catalog_rows.h"
#include "features/stock/catalogue/product_catalog.h"
#include "features/stock/catalogue/product_catalog_screen.h"
#include "features/stock/catalogue/product_import_setup.h"
#include "features/stock/editor/product_form_screen.h"

#include "platform/file_chooser.h"
#include "test_home.h"

#include "core/async.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "shared/ui/search_field.h"

#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// Reads the display text row by row, so comparing the result checks the order of the list as well
// as its filter.
QStringList shownNames(const CatalogModel *model)
{
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r)
        names << model->index(r, 0).data().toString();
    return names;
}

// Puts a plain widget beneath the catalogue, so there is a screen to return to when a test closes
// it. The catalogue may still be loading on return: callers wait for "catalogBody" before they
// read rows, and set special server answers before the call.
ProductCatalog *openCatalogue(StockRig &rig)
{
    rig.navigator.push(new QWidget);
    return rig.open<ProductCatalogScreen>()->catalog();
}

} // namespace

// The tests count on the products StockRig supplies: Milo 400g, Tee shirt and Onions, in that
// order, with Onions the restaurant's only ingredient.
class TestProductCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceTexts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        // A tier price of 0 counts as no price, so the text falls back to basePrice, written with
        // the currency.
        QTest::newRow("no tier prices, fixed currency")
            << R"({"id":"a","sku":"A","name":"A","basePrice":0,"priceListItems":[{"pricingCategoryId":"t-r","price":0}]})"
            << "GHS 0.00";
        // Sorted by price this gives 6, 5, 4. The id "gone" is not among the tiers passed in, so
        // its price gets the plain name "Price".
        QTest::newRow("highest first, unknown tier named Price")
            << R"({"id":"a","sku":"A","name":"A","basePrice":5,"priceListItems":[{"pricingCategoryId":"t-w","price":4},{"pricingCategoryId":"gone","price":6},{"pricingCategoryId":"t-r","price":5}]})"
            << "Price 6.00  ·  Retail 5.00  ·  Wholesale 4.00";
        // Both prices are 4, so the sort must be stable: t-w comes first in the JSON and stays
        // first in the text.
        QTest::newRow("equal prices keep their order")
            << R"({"id":"a","sku":"A","name":"A","priceListItems":[{"pricingCategoryId":"t-w","price":4},{"pricingCategoryId":"t-r","price":4}]})"
            << "Wholesale 4.00  ·  Retail 4.00";
    }

    // Calls the text function directly on a parsed product, so no rig or server is needed.
    void priceTexts()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        const TierNames tiers{{QStringLiteral("t-r"), QStringLiteral("Retail")},
                              {QStringLiteral("t-w"), QStringLiteral("Wholesale")}};
        QCOMPARE(catalogPriceText(Product::fromJson(json::asObject(json::parse(json))), tiers), text);
    }

    void searchAsTheUserTypes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing typed") << "" << QStringList{"Milo 400g", "Tee shirt", "Onions"};
        QTest::newRow("spaces around, other case") << "  MILO " << QStringList{"Milo 400g"};
        QTest::newRow("second barcode") << "6001087" << QStringList{"Milo 400g"};
        QTest::newRow("sku part") << "tee0" << QStringList{"Tee shirt"};
        // Name and codes are matched one at a time. Joined into one string such as "milo 400g
        // mil400", they would wrongly match this text.
        QTest::newRow("across two codes matches nothing") << "400g mil" << QStringList{};
    }

    void searchAsTheUserTypes()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        StockRig rig;
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        // Typed at once: answered as soon as the search keys are made.
        rig.child<ui::SearchField>("catalogSearch")->setText(typed);
        // The model filters only once its search keys exist, so the rows are compared after this
        // wait and not straight after the typing.
        QTRY_VERIFY(catalogue->model()->searchable());
        QCOMPARE(shownNames(catalogue->model()), shown);
        // The "noMatches" panel must be up exactly when the filter leaves no row.
        QCOMPARE(rig.child<QWidget>("noMatches")->isVisible(), shown.isEmpty());
        // The list is the till's own catalogue, not a read of every product.
        QCOMPARE(rig.server.countOf("GET", "/products"), 0);
        // The subtitle counts variants.
        if (shown == QStringList{QStringLiteral("Tee shirt")})
            QCOMPARE(catalogue->model()->index(0, 0).data(CatalogModel::subtitleRole).toString(),
                     QStringLiteral("TEE01 • 2 variants"));
    }

    // A search typed keeps its rows while the catalogue changes under it:
    // the shown snapshot stays until the new one's keys are made, then both
    // change in one step.
    void aSearchKeepsItsRowsAcrossACatalogueChange()
    {
        StockRig rig;
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        QTRY_VERIFY(catalogue->model()->searchable());
        rig.child<ui::SearchField>("catalogSearch")->setText(QStringLiteral("milo"));
        QCOMPARE(shownNames(catalogue->model()), QStringList{"Milo 400g"});
        // Collects the row count after every model reset. A list that went empty for a moment
        // would leave a 0 here, which a look at the final rows alone would miss.
        QList<int> rows;
        connect(catalogue->model(), &QAbstractItemModel::modelReset, this,
                [&rows, catalogue] { rows << catalogue->model()->rowCount(); });
        // One product is new and the other renames p1. Both names contain "milo", so a correct
        // list never drops below one row at any step.
        for (const char *product : {R"({"id":"p9","sku":"MIL900","name":"Milo 900g","basePrice":80})",
                                    R"({"id":"p1","sku":"MIL400","name":"Milo 400g tin","basePrice":45})"})
            wait(rig.catalogue().upsertProduct(json::asObject(json::parse(std::string_view(product)))));
        // Sorted for the comparison, since this test is about which rows are shown and not about
        // their order.
        const auto sortedNames = [catalogue] {
            QStringList names = shownNames(catalogue->model());
            names.sort();
            return names;
        };
        QTRY_COMPARE(sortedNames(), (QStringList{"Milo 400g tin", "Milo 900g"}));
        // Without this the next check could pass for nothing: a list with no recorded reset
        // contains no 0 either.
        QVERIFY(!rows.isEmpty());
        // Only for the failure message, which lists the counts in the order the resets came.
        QString seen;
        for (const int n : std::as_const(rows))
            seen += QString::number(n) + u' ';
        QVERIFY2(!rows.contains(0), qPrintable(QStringLiteral("rows after each change: ") + seen));
        QVERIFY(!rig.child<QWidget>("noMatches")->isVisible());
    }

    // The screen starts on the menu side, which leaves Onions out; the ingredients side shows
    // nothing else. The button's tooltip follows the chosen side.
    void restaurantMenuSides()
    {
        StockRig rig(QStringLiteral("restaurant"));
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        QCOMPARE(shownNames(catalogue->model()), (QStringList{"Milo 400g", "Tee shirt"}));
        QCOMPARE(rig.child<QPushButton>("addProduct")->toolTip(), QStringLiteral("New meal"));
        QTest::mouseClick(rig.child<QPushButton>("menuSide_ingredients"), Qt::LeftButton);
        // Compared without waiting, so the change of side must take effect within the click
        // itself.
        QCOMPARE(shownNames(catalogue->model()), QStringList{"Onions"});
        QCOMPARE(rig.child<QPushButton>("addProduct")->toolTip(), QStringLiteral("New ingredient"));
    }

    // The toggle's tooltip names the view a click leads to, not the one in use: it reads "Grid
    // view" while the list is shown.
    void gridAndListViews()
    {
        StockRig rig;
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        auto *toggle = rig.child<QToolButton>("viewToggle");
        QCOMPARE(toggle->toolTip(), QStringLiteral("Grid view"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(catalogue->isGrid());
        QCOMPARE(rig.child<QListView>("catalogView")->viewMode(), QListView::IconMode);
        QCOMPARE(toggle->toolTip(), QStringLiteral("List view"));
    }

    // Each half has a rig in a block of its own, so the first is torn down before the second
    // starts.
    void emptyAndFailedPanels()
    {
        {
            StockRig rig;
            // Dropping the categories request alone is enough to bring up the failed panel.
            rig.server.reply("GET", "/product-categories", Reply::drop());
            openCatalogue(rig);
            QWidget *failed = nullptr;
            // The panel may not exist yet while this polls, hence maybeChild() and the null test
            // before isVisible(). The assignment keeps the pointer for the lines below.
            QTRY_VERIFY((failed = rig.maybeChild<QWidget>("catalogFailed")) && failed->isVisible());
            QCOMPARE(failed->findChild<QLabel *>(QStringLiteral("emptyStateMessage"))->text(),
                     QStringLiteral("Could not load products: No connection to the server."));
            // Set before the click, as the panel's button asks again at once and should now get an
            // answer.
            rig.server.reply("GET", "/product-categories", Reply::json("[]"));
            QTest::mouseClick(failed->findChild<QPushButton *>(QStringLiteral("emptyStateAction")),
                              Qt::LeftButton);
            QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        }
        {
            // No product at all: the restaurant's own panel, its action opens a new meal.
            StockRig rig(QStringLiteral("restaurant"), false);
            openCatalogue(rig);
            QWidget *empty = nullptr;
            QTRY_VERIFY((empty = rig.maybeChild<QWidget>("catalogEmpty")) && empty->isVisible());
            QCOMPARE(empty->findChild<QLabel *>(QStringLiteral("emptyStateTitle"))->text(),
                     QStringLiteral("Nothing on the menu yet"));
            QVERIFY(empty->findChild<QPushButton *>(QStringLiteral("emptyBulkUpload")));
            QTest::mouseClick(empty->findChild<QPushButton *>(QStringLiteral("emptyStateAction")),
                              Qt::LeftButton);
            ProductFormScreen *form = nullptr;
            QTRY_VERIFY((form = qobject_cast<ProductFormScreen *>(rig.navigator.top())));
            // The action follows the menu side, where the screen starts, so the draft is a meal
            // and not an ingredient.
            QVERIFY(!form->draft().isIngredient);
        }
    }

    // The list holds "Milo 400g" while the server answers "Milo 400g tin", so the name in the form
    // shows which of the two the editor was given.
    void editsTheProductFetchedAfresh()
    {
        StockRig rig;
        rig.server.reply("GET", "/products/p1",
                         Reply::json(R"({"id":"p1","sku":"MIL400","name":"Milo 400g tin","basePrice":45})"));
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        startDetached(catalogue->openForm(catalogue->model()->product(0)));
        ProductFormScreen *form = nullptr;
        // The cast gives null as long as another screen is on top, so this both waits for the form
        // and fetches it.
        QTRY_VERIFY((form = qobject_cast<ProductFormScreen *>(rig.navigator.top())));
        QCOMPARE(form->draft().name, QStringLiteral("Milo 400g tin"));
    }

    // The catalogue the till holds shows at once: neither the service's
    // categories and tier names (slow here) nor a reload of the catalogue
    // under way hold the list back; its search works once its keys are
    // made; a product opened meanwhile waits for the categories, then opens.
    void theHeldCatalogueShowsAtOnce()
    {
        StockRig rig;
        // Loaded once and waited for, so that the till already holds a catalogue when the screen
        // opens.
        wait(rig.catalogue().load());
        // The 1500 ms delay is three times the 500 ms allowed below, so a list that waited for the
        // service would time out.
        rig.server.reply("GET", "/product-categories",
                         Reply::json(R"([{"id":"c1","name":"Drinks"}])").delayed(1500));
        rig.server.reply("GET", "/pricing-categories", Reply::json("[]").delayed(1500));
        rig.server.reply("GET", "/products/p1",
                         Reply::json(R"({"id":"p1","sku":"MIL400","name":"Milo 400g tin","basePrice":45})"));
        // This second load is left running, and loading() is checked right after it to prove that
        // the screen opens in the middle of a reload.
        startDetached(rig.catalogue().load());
        QVERIFY(rig.catalogue().loading());
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY_WITH_TIMEOUT(rig.child<QWidget>("catalogBody")->isVisible(), 500);
        QCOMPARE(shownNames(catalogue->model()), (QStringList{"Milo 400g", "Tee shirt", "Onions"}));
        QTRY_VERIFY_WITH_TIMEOUT(catalogue->model()->searchable(), 500);
        rig.child<ui::SearchField>("catalogSearch")->setText(QStringLiteral("6001087"));
        QCOMPARE(shownNames(catalogue->model()), QStringList{"Milo 400g"});
        // Showing and searching the held list must not fetch the product; only opening it does.
        QVERIFY(rig.server.countOf("GET", "/products/p1") == 0);

        startDetached(catalogue->openForm(catalogue->model()->product(0)));
        QTRY_VERIFY(rig.maybeChild<QWidget>("fetchingProduct") &&
                    rig.child<QWidget>("fetchingProduct")->isVisible());
        // While the waiting panel is up the product has not been asked for: its request comes
        // after the categories, not alongside them.
        QCOMPARE(rig.server.countOf("GET", "/products/p1"), 0);
        ProductFormScreen *form = nullptr;
        // Leaves ample room for the 1500 ms the categories take before the product can be fetched.
        QTRY_VERIFY_WITH_TIMEOUT((form = qobject_cast<ProductFormScreen *>(rig.navigator.top())), 5000);
        QCOMPARE(form->draft().name, QStringLiteral("Milo 400g tin"));
        QVERIFY(!rig.catalogue().loading());
    }

    void refusedFetchOpensNoEditor()
    {
        StockRig rig;
        rig.server.reply("GET", "/products/p1", Reply::empty(404));
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        // Noted before the attempt, so the last line can tell that the same screen is still on
        // top.
        QWidget *screen = rig.navigator.top();
        startDetached(catalogue->openForm(catalogue->model()->product(0)));
        // The message shows that the refusal has been handled; comparing the top screen earlier
        // would prove nothing.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Not found."));
        QCOMPARE(rig.navigator.top(), screen);
    }

    // The fixed columns stay in place, and each tier adds a price and a minqty column between head
    // and tail, in the order given. Two tiers make 5 + 4 + 5 = 14 columns. The help gains its
    // sentence about tiers only when there are some.
    void uploadColumnsFollowTheTiers_data()
    {
        QTest::addColumn<QStringList>("tiers");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("help");
        const QString first = QStringLiteral(
            "retailPrice is the normal selling price and quantity is your opening stock count. ");
        const QString last = QStringLiteral("Leave any cell blank to leave that value unchanged.");
        const QStringList head{"sku", "name", "category", "costPrice", "retailPrice"};
        const QStringList tail{"quantity", "barcode", "unit", "brand", "sellOnline"};
        QTest::newRow("no tiers") << QStringList{} << head + tail << first + last;
        QTest::newRow("two tiers in the service's order")
            << QStringList{"Wholesale", "Retail"}
            << head + QStringList{"price_Wholesale", "minqty_Wholesale", "price_Retail", "minqty_Retail"} +
                   tail
            << first +
                   QStringLiteral(
                       "price_<tier> sets that tier's price (e.g. price_Wholesale), and minqty_<tier> is "
                       "the quantity it starts applying at — leave blank to skip a tier. ") +
                   last;
    }

    // Only the names of the columns are compared, including their order.
    void uploadColumnsFollowTheTiers()
    {
        QFETCH(QStringList, tiers);
        QFETCH(QStringList, columns);
        QFETCH(QString, help);
        QStringList names;
        for (const ImportColumnSpec &c : productImportColumns(tiers))
            names << c.name;
        QCOMPARE(names, columns);
        QCOMPARE(productImportHelp(tiers), help);
    }

    // Follows one file from the catalogue's button through the import dialog to the request, then
    // back to the message on the catalogue.
    void bulkUploadThroughTheImportDialog()
    {
        StockRig rig;
        // The upload button opens a dialog that belongs to data_import, so that module's routes
        // have to be registered here.
        data_import::registerDataImportRoutes(rig.routes());
        platform::ScriptedFileChooser chooser;
        // Declared after the chooser it refers to, so it is destroyed first and never outlives it.
        platform::CurrentFileChooser current{chooser};
        rig.server.reply("POST", "/products/import", Reply::json(R"({"created":1,"updated":0})"));
        openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());

        TestHome home;
        const QString path = home.file(QStringLiteral("products.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The header mixes upper and lower case and the name has spaces around it, to show what
        // the dialog tidies: the row sent has the key "price_retail" and the name "Fan Ice".
        f.write("SKU,Name,Price_Retail,minqty_Retail\nA9, Fan Ice ,5,1\n");
        // Closing writes out what QFile still buffers; the dialog would otherwise risk reading an
        // empty file.
        f.close();
        // The answer has to be in place before "chooseFile" is clicked, since no real file dialog
        // is there to wait for the user.
        chooser.answerOpen(path);

        QTest::mouseClick(rig.child<QPushButton>("bulkUpload"), Qt::LeftButton);
        data_import::ImportDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.navigator.window()->findChild<data_import::ImportDialog *>()));
        auto *choose = dialog->findChild<QPushButton *>(QStringLiteral("chooseFile"));
        choose->click();
        auto *import = dialog->findChild<QPushButton *>(QStringLiteral("import"));
        // The button comes on once the chosen file is accepted, so the click must wait for it.
        QTRY_VERIFY(import->isEnabled());
        import->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/products/import"), 1);
        // Takes the first row of the last import request. A missing "rows" or an empty array
        // throws here and does not pass unnoticed.
        const boost::json::object row = rig.server.requestsTo("POST", "/products/import")
                                            .back()
                                            .json()
                                            .as_object()
                                            .at("rows")
                                            .as_array()
                                            .at(0)
                                            .as_object();
        QCOMPARE(json::text(row, "price_retail"), QStringLiteral("5"));
        QCOMPARE(json::text(row, "name"), QStringLiteral("Fan Ice"));
        auto *done = dialog->findChild<QPushButton *>(QStringLiteral("done"));
        QTRY_VERIFY(done->isVisible());
        // The message "Products imported" is looked for after this click, once the user has
        // finished with the dialog.
        done->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Products imported"));
        // The imported products come with a pull of the catalogue.
        QTRY_VERIFY(rig.server.countOf("GET", "/sync/pull") >= 1);
    }

    // A product opened before the categories came waits for them; the
    // catalogue closed meanwhile ends that wait instead of leaving it
    // suspended for ever (its frame leaked, the rest never run).
    void closedWhileAProductWaitsForTheCategories()
    {
        StockRig rig;
        // The answer is held back until releaseHung(), so the wait for the categories cannot end
        // by itself while the test runs.
        rig.server.reply("GET", "/product-categories", Reply::hang());
        ProductCatalog *catalogue = openCatalogue(rig);
        QTRY_VERIFY(rig.child<QWidget>("catalogBody")->isVisible());
        // Kept in a variable and not started detached, because the test has to ask whether the
        // task has ended.
        QCoro::Task<> opening = catalogue->openForm(catalogue->model()->product(0));
        // The panel proves that openForm() has reached its wait; closing before that would test
        // something else.
        QTRY_VERIFY(rig.maybeChild<QWidget>("fetchingProduct"));
        QVERIFY(!opening.isReady());
        rig.closeTop();
        // Checked before releaseHung(), so it must be the closing that ends the task and not the
        // late answer.
        QTRY_VERIFY(opening.isReady());
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // Looked at after all requests are done: the ended wait must not go on to fetch the
        // product.
        QCOMPARE(rig.server.countOf("GET", "/products/p1"), 0);
    }

    void closedWhileItsRequestHangs()
    {
        StockRig rig;
        rig.server.reply("GET", "/pricing-categories", Reply::hang());
        openCatalogue(rig);
        // The request has to be at the server before the screen closes, or there would be nothing
        // left hanging.
        QTRY_COMPARE(rig.server.countOf("GET", "/pricing-categories"), 1);
        rig.closeTop();
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // The released answer has been dealt with by now, and a closed catalogue must show no
        // message about it.
        QCOMPARE(rig.snack(), QString());
    }
};

// Supplies main() with the application object the widgets need, then runs each test slot, once per
// row where it has a data function.
QTEST_MAIN(TestProductCatalog)
#include "tst_product_catalog.moc"
