// The product editor's tabs beyond the first, driven as a user would: the
// pricing hints following the typing and the bundle lines, a package's
// selling price alone, variants generated from sizes and colours and kept
// by id, package components never offering the product edited, kitchen
// stations, the picture preview (web addresses only, no session token), the
// rental fields, and the editor opened by route after its fetch.
#include "screen_shot.h"
#include "stock_rig.h"

#include "features/stock/editor/bundle_lines.h"
#include "features/stock/editor/component_choices.h"
#include "features/stock/editor/component_lines.h"
#include "features/stock/editor/inventory_tab.h"
#include "features/stock/editor/package_tab.h"
#include "features/stock/editor/picture_preview.h"
#include "features/stock/editor/pricing_tab.h"
#include "features/stock/editor/product_form_screen.h"
#include "features/stock/editor/variant_lines.h"
#include "features/stock/stock_routes.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/product_route_types.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// Pushes a plain page first, so the editor has a page beneath it to go back to when it closes
// itself after a save. With `existing` the editor works on that product and a save goes out as PUT
// to its id; without it the editor starts a new product and a save goes out as POST to /products.
ProductFormScreen *openEditor(StockRig &rig, std::optional<Product> existing = std::nullopt)
{
    rig.navigator.push(new QWidget);
    return rig.open<ProductFormScreen>(ProductFormArgs{.existing = std::move(existing)});
}

// Waits for the catalogue to load before looking the product up, since nothing can be found
// earlier. The result is dereferenced without a check, so `id` must be one of the rig's own
// products. The return is a copy, which lets a test change it before handing it to the editor.
Product stored(StockRig &rig, const char *id)
{
    wait(rig.catalogue().ensureLoaded());
    return *rig.catalogue().productWithId(QString::fromLatin1(id));
}

// Takes the tab's value, not its label: the strip names each button productTabsStrip_ plus the
// value, so "pricing" presses productTabsStrip_pricing whatever the business calls that tab.
void showTab(StockRig &rig, const char *value)
{
    QTest::mouseClick(rig.child<QPushButton>(qPrintable(QStringLiteral("productTabsStrip_") + QLatin1String(value))),
                      Qt::LeftButton);
}

// Presses Save and returns the JSON of the request it caused. The count is taken before the press
// and must grow by exactly one, so an earlier request to the same path cannot be mistaken for this
// one, and a save sent twice does not pass as one.
boost::json::object saveAndRead(StockRig &rig, const std::string &method, const std::string &path)
{
    const size_t before = rig.server.requestsTo(method, path).size();
    QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
    // The lambda is there because QTRY_COMPARE leaves the enclosing function with a bare return,
    // which does not compile in a function that returns a value. When the wait times out the test
    // is marked failed, but only the lambda ends; the next line still runs.
    [&] { QTRY_COMPARE(rig.server.requestsTo(method, path).size(), before + 1); }();
    return json::parse(rig.lastBody(method, path)).as_object();
}

// Turns a value into text so a whole list can be compared at once. The comparison then depends on
// the order of the keys and on how numbers are written: a quantity of 12 held as a double reads
// 12.0, so expected texts must spell it that way.
QString textOf(const boost::json::value &v)
{
    return QString::fromStdString(json::writeJson(v));
}

// Reads the display role, that is the text the table shows, not the value used for editing.
QString cell(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// Setting the index from code does not emit activated(), which Qt keeps for a choice made by the
// user. The signal is therefore sent by hand; without it, code that listens for the user's choice
// would not run.
void chooseItemType(StockRig &rig, int index)
{
    auto *type = rig.child<QComboBox>("itemType");
    type->setCurrentIndex(index);
    Q_EMIT type->activated(index);
}

// Encodes a real 8 by 8 image in memory, so the preview has something it can decode without a
// picture file on disk. The buffer writes straight into `bytes` and must be open before save() is
// called.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each test builds its own StockRig, so the server's replies, the recorded requests and the
// catalogue do not carry over from one test to the next. The tests wait for isReady() before
// touching the form, because the editor loads its reference data first. A slot ending in _data
// fills the rows for the test of the same name.
class TestProductEditorTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Product p1 sells at 42.50 retail and 40.00 wholesale from 6 pieces, and has no cost at
    // first. The hints are read straight after each change without waiting, so they must be worked
    // out while the text changes and not on leaving the field or on saving.
    void pricingHintsFollowTheTyping()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        showTab(rig, "pricing");
        QCOMPARE(rig.child<QLineEdit>("wholesalePrice")->text(), QStringLiteral("40.00"));
        QCOMPARE(rig.child<QLineEdit>("wholesaleQty")->text(), QStringLiteral("6"));
        // Without a cost: no retail hint, the discount alone under the tier.
        QVERIFY(!rig.child<QLabel>("retailHint")->isVisible());
        // 2.50 off 42.50 is 5.9%, shown as 6%. The discount needs only the two selling prices, so
        // it can be shown before a cost is known.
        QCOMPARE(rig.child<QLabel>("wholesaleHint")->text(), QStringLiteral("↗ 6% off retail"));
        rig.child<QLineEdit>("cost")->setText(QStringLiteral("41"));
        QVERIFY(rig.child<QLabel>("retailHint")->isVisible());
        // Markup is counted on the cost, not on the price: 42.50 less 41 leaves 1.50, and 1.50 /
        // 41 is 3.7%, shown as 4%.
        QCOMPARE(rig.child<QLabel>("retailHint")->text(), QStringLiteral("↗ Markup: 4%  ·  profit 1.50/unit"));
        // A price under the cost is shown with its minus sign instead of being hidden: 40 less 41
        // is -1.00, and -1 / 41 is -2.4%, shown as -2%. The discount from before stays at the end
        // of the line.
        QCOMPARE(rig.child<QLabel>("wholesaleHint")->text(),
                 QStringLiteral("↗ Markup: -2%  ·  profit -1.00/unit  ·  6% off retail"));

        // A box of 12 at 480: 40 each, under the cost of 41.
        auto *add = rig.child<QPushButton>("addBundle");
        QCOMPARE(add->text(), QStringLiteral("Add a bundle price"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(add->text(), QStringLiteral("Add another bundle price"));
        auto *pricing = qobject_cast<PricingTab *>(rig.child<QWidget>("pricingTab"));
        BundleLines *bundles = pricing->bundleLines();
        bundles->setData(bundles->index(0, BundleLines::priceColumn), QStringLiteral("480"));
        bundles->setData(bundles->index(0, BundleLines::qtyColumn), QStringLiteral("12"));
        // The hint compares the price of one piece with the cost, so it needs both the box price
        // and the quantity: 480 / 12 = 40, one below 41. Unlike the wholesale hint, it carries no
        // discount off retail.
        QCOMPARE(cell(bundles, 0, BundleLines::hintColumn), QStringLiteral("Markup: -2%  ·  profit -1.00/unit"));
        // A second row with box quantity 0 is dropped on save.
        QTest::mouseClick(add, Qt::LeftButton);
        bundles->setData(bundles->index(1, BundleLines::priceColumn), QStringLiteral("100"));
        bundles->setData(bundles->index(1, BundleLines::qtyColumn), QStringLiteral("0"));
        const boost::json::object body = saveAndRead(rig, "PUT", "/products/p1");
        QCOMPARE(textOf(body.at("bundlePrices")), QStringLiteral(R"([{"minQty":12.0,"price":480.0}])"));
        // Each tier is sent with its own minimum quantity, and t-b goes out with a price of 0
        // instead of being left out of the list.
        QCOMPARE(textOf(body.at("priceListItems")),
                 QStringLiteral(R"([{"pricingCategoryId":"t-r","price":42.5,"minQty":1.0},)"
                                R"({"pricingCategoryId":"t-w","price":40.0,"minQty":6.0},)"
                                R"({"pricingCategoryId":"t-b","price":0.0,"minQty":1.0}])"));
    }

    // Guards against a tab that writes its own formatted text back into the draft when it is
    // merely shown. The product is given values that rounding or tidying would alter: a price with
    // three decimals, a component quantity of a quarter and a picture address that is not a web
    // address.
    void visitingEveryTabChangesNothing()
    {
        StockRig rig;
        Product p = stored(rig, "p2");
        // The quantity comes first, then the price. Rounded to two decimals, 110.005 would change
        // and the form would count as edited.
        p.bundlePrices = {{12, 110.005}};
        p.packageItems = {{QStringLiteral("p3"), 0.25}};
        p.isPackage = true;
        p.imageUrl = QStringLiteral("file:///x.png");
        ProductFormScreen *form = openEditor(rig, p);
        QTRY_VERIFY(form->isReady());
        for (const char *tab : {"pricing", "package", "inventory", "online", "general"}) {
            showTab(rig, tab);
            // Checked after each tab, with the tab's value as the message, so a failure names the
            // tab that changed the draft.
            QVERIFY2(!form->isDirty(), tab);
        }
        // Saved so, the box keeps its stored price to the last decimal.
        const boost::json::object body = saveAndRead(rig, "PUT", "/products/p2");
        QCOMPARE(textOf(body.at("bundlePrices")), QStringLiteral(R"([{"minQty":12.0,"price":110.005}])"));
        QCOMPARE(textOf(body.at("packageComponents")), QStringLiteral(R"([{"componentProductId":"p3","quantity":0.25}])"));
    }

    // A box price that is not a number must stop the save, not be read as far as it goes or
    // dropped with its row. The text here is a 4 followed by two letters O, which looks like 400;
    // reading only the leading digit would give 4.
    void unreadableBoxPriceBlocksTheSave()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        showTab(rig, "pricing");
        QTest::mouseClick(rig.child<QPushButton>("addBundle"), Qt::LeftButton);
        BundleLines *bundles = qobject_cast<PricingTab *>(rig.child<QWidget>("pricingTab"))->bundleLines();
        bundles->setData(bundles->index(0, BundleLines::priceColumn), QStringLiteral("4OO"));
        bundles->setData(bundles->index(0, BundleLines::qtyColumn), QStringLiteral("12"));
        // Leaves the Pricing tab before saving. Otherwise the later check that Pricing is selected
        // would hold even if the failed save did not bring the user to the faulty row.
        showTab(rig, "general");
        QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
        // The row number in the message counts from 1, so the model's row 0 is "Bundle price 1".
        // Waiting for the message also means the save has been refused by the time the requests
        // are counted below.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Bundle price 1: Enter a number, e.g. 12.50"));
        QVERIFY(rig.child<QPushButton>("productTabsStrip_pricing")->isChecked());
        QCOMPARE(rig.server.countOf("PUT", "/products/p1"), 0);
    }

    // A package has one price of its own in place of the cost and tier fields. The cost field is
    // checked as visible first, so that finding it hidden afterwards shows the effect of the item
    // type and not of a field that was missing all along.
    void packageShowsItsSellingPriceAlone()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        showTab(rig, "pricing");
        QVERIFY(rig.child<QLineEdit>("cost")->isVisible());
        showTab(rig, "general");
        // Index 2 is the package type in the list, so inserting an entry before it would break
        // this test.
        chooseItemType(rig, 2);
        // Choosing the package type went to the Package tab.
        QVERIFY(rig.child<QPushButton>("productTabsStrip_package")->isChecked());
        showTab(rig, "pricing");
        QVERIFY(!rig.child<QLineEdit>("cost")->isVisible());
        QVERIFY(rig.child<QWidget>("costHidden")->isVisible());
        auto *price = rig.child<QLineEdit>("packagePrice");
        QCOMPARE(price->text(), QStringLiteral("42.5"));
        price->clear();
        QTest::keyClicks(price, QStringLiteral("99"));
        // The package's price is kept in the draft's retail price, not in a field of its own. That
        // is why the box already held 42.5 from p1, and why typing 99 here changes `retail`.
        QCOMPARE(form->draft().retail, QStringLiteral("99"));
        // The Inventory tab follows the item type too: for a package a note takes the place of the
        // stock fields, the unit among them.
        showTab(rig, "inventory");
        QVERIFY(rig.child<QWidget>("stockHidden")->isVisible());
        QVERIFY(!rig.child<QWidget>("unit")->isVisible());
    }

    // Follows p2 from its two stored variants, v1 in size S and v2 in size M, to four. Generating
    // must add the missing combinations without replacing the stored rows, since their ids are
    // what tie them to the variants already saved.
    void variantsFromSizesAndColours()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p2"));
        QTRY_VERIFY(form->isReady());
        showTab(rig, "inventory");
        // The stored variants' sizes are listed.
        QCOMPARE(rig.child<QPushButton>("sizes_0")->text(), QStringLiteral("S"));
        QCOMPARE(rig.child<QPushButton>("sizes_1")->text(), QStringLiteral("M"));
        QCOMPARE(rig.child<QLabel>("variantCount")->text(), QStringLiteral("2 variant(s)"));
        // Typing a comma adds what came before it; a lower-case s is already there.
        QTest::keyClicks(rig.child<QLineEdit>("sizesField"), QStringLiteral("s,"));
        QVERIFY(!rig.maybeChild<QPushButton>("sizes_2"));
        QTest::keyClicks(rig.child<QLineEdit>("coloursField"), QStringLiteral("Red,"));
        QCOMPARE(rig.child<QPushButton>("colours_0")->text(), QStringLiteral("Red"));
        QTest::mouseClick(rig.child<QPushButton>("generateVariants"), Qt::LeftButton);
        VariantLines *lines = qobject_cast<InventoryTab *>(rig.child<QWidget>("inventoryTab"))->variantLines();
        QStringList shown;
        for (int r = 0; r < lines->rowCount(); ++r)
            shown << cell(lines, r, VariantLines::labelColumn) + u'=' + cell(lines, r, VariantLines::skuColumn);
        // One colour over two sizes adds two rows, and the size-only rows stay beside them, which
        // makes four. They stand in order of their labels, so M comes before S though S is the
        // first chip. The automatic SKU is the product's code, the size and the colour in
        // capitals.
        QCOMPARE(shown, (QStringList{"M=TEE01-M", "M / Red=TEE01-M-RED", "S=TEE01-S", "S / Red=TEE01-S-RED"}));
        QCOMPARE(rig.child<QLabel>("variantCount")->text(), QStringLiteral("4 variant(s)"));
        // Removing a size chip leaves the rows.
        QTest::mouseClick(rig.child<QWidget>("sizesRemove_0"), Qt::LeftButton);
        QCOMPARE(lines->rowCount(), 4);
        // The final price: the retail price (0 here) plus the difference.
        lines->setData(lines->index(1, VariantLines::deltaColumn), QStringLiteral("-2"));
        QCOMPARE(cell(lines, 1, VariantLines::finalColumn), QStringLiteral("-2.00"));
        // A cleared SKU is saved with the automatic one.
        lines->setData(lines->index(3, VariantLines::skuColumn), QString());
        const boost::json::object body = saveAndRead(rig, "PUT", "/products/p2");
        // Only the rows that were stored carry an id. S / Red, whose SKU was cleared, goes out as
        // TEE01-S-RED, and both S rows are sent although the S chip was removed.
        QCOMPARE(textOf(body.at("variants")),
                 QStringLiteral(R"([{"id":"v2","sku":"TEE01-M","size":"M","priceDelta":0.0},)"
                                R"({"sku":"TEE01-M-RED","size":"M","colour":"Red","priceDelta":-2.0},)"
                                R"({"id":"v1","sku":"TEE01-S","size":"S","priceDelta":0.0},)"
                                R"({"sku":"TEE01-S-RED","size":"S","colour":"Red","priceDelta":0.0}])"));
    }

    // Variants generated right after typing a new product's code are named
    // from that code (not "SKU"), so a second product's never collide with
    // the first's; the code then saves as the SKU.
    void variantsTakeTheCodeStillInTheBox()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig);
        QTRY_VERIFY(form->isReady());
        rig.child<QLineEdit>("name")->setText(QStringLiteral("Polo shirt"));
        // The code is typed without Return, so it is still in the box and not yet in the list of
        // codes when the variants are generated.
        QTest::keyClicks(rig.child<QLineEdit>("codeField"), QStringLiteral("POLO7"));
        // The picture is taken before the tab changes, so it shows the General tab with the name
        // and code filled in.
        test::shootScreen(form, QStringLiteral("product-general"));
        showTab(rig, "inventory");
        // Each comma adds the size before it, so the last comma is the one that adds L. With no
        // colour given, each size makes one row.
        QTest::keyClicks(rig.child<QLineEdit>("sizesField"), QStringLiteral("S,L,"));
        QTest::mouseClick(rig.child<QPushButton>("generateVariants"), Qt::LeftButton);
        VariantLines *lines =
            qobject_cast<InventoryTab *>(rig.child<QWidget>("inventoryTab"))->variantLines();
        QStringList skus;
        for (int r = 0; r < lines->rowCount(); ++r)
            skus << cell(lines, r, VariantLines::skuColumn);
        QCOMPARE(skus, (QStringList{"POLO7-L", "POLO7-S"}));
        const boost::json::object body = saveAndRead(rig, "POST", "/products");
        QCOMPARE(json::text(body, "sku"), QStringLiteral("POLO7"));
        QCOMPARE(textOf(body.at("variants")),
                 QStringLiteral(R"([{"sku":"POLO7-L","size":"L","priceDelta":0.0},)"
                                R"({"sku":"POLO7-S","size":"S","priceDelta":0.0}])"));
    }

    // Deleting the last variant has to reach the server as an empty list. at() throws when the key
    // is absent, so a body that left out "variants" would fail here and not pass as empty.
    void removingEveryVariantSendsAnEmptyList()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p2"));
        QTRY_VERIFY(form->isReady());
        showTab(rig, "inventory");
        VariantLines *lines = qobject_cast<InventoryTab *>(rig.child<QWidget>("inventoryTab"))->variantLines();
        // Removes the top row until none is left, since the rows below move up after each removal.
        // The loop ends only if each press really takes a row away.
        while (lines->rowCount() > 0)
            lines->press(0, VariantLines::removeColumn);
        QVERIFY(!rig.child<QWidget>("variantTable")->isVisible());
        const boost::json::object body = saveAndRead(rig, "PUT", "/products/p2");
        QCOMPARE(textOf(body.at("variants")), QStringLiteral("[]"));
    }

    // A product that contained itself would have no end to its parts. The first half checks the
    // list of choices directly, built with p1 as the product to leave out; the second half fills
    // in rows on the Package tab and saves them.
    void componentsNeverOfferTheProductEdited()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        const ComponentChoices choices(rig.catalogue().products(), QStringLiteral("p1"));
        QStringList offered;
        for (const PickItem &item : choices.items())
            offered << item.label;
        QCOMPARE(offered, (QStringList{"Tee shirt", "Onions"}));

        showTab(rig, "package");
        QVERIFY(!rig.child<QWidget>("componentTable")->isVisible());
        rig.child<QCheckBox>("isPackage")->setChecked(true);
        QVERIFY(rig.child<QLabel>("noComponents")->isVisible());
        QTest::mouseClick(rig.child<QPushButton>("addComponent"), Qt::LeftButton);
        ComponentLines *lines = qobject_cast<PackageTab *>(rig.child<QWidget>("packageTab"))->componentLines();
        // A new row starts with no product and the quantity text "1". This one is left so to the
        // end, and the saved body below does not contain it: a row without a product is dropped.
        QCOMPARE(lines->line(0), (PackageRow{std::nullopt, QStringLiteral("1")}));
        QTest::mouseClick(rig.child<QPushButton>("addComponent"), Qt::LeftButton);
        lines->choose(1, QStringLiteral("p3"));
        // The quantity stays text while it is edited and becomes a number on saving, so "0.5" is
        // sent as 0.5.
        lines->setData(lines->index(1, ComponentLines::qtyColumn), QStringLiteral("0.5"));
        QCOMPARE(cell(lines, 1, ComponentLines::productColumn), QStringLiteral("Onions"));
        // Switched off, the rows hide and still go.
        rig.child<QCheckBox>("isPackage")->setChecked(false);
        QVERIFY(!rig.child<QWidget>("componentTable")->isVisible());
        const boost::json::object body = saveAndRead(rig, "PUT", "/products/p1");
        QCOMPARE(textOf(body.at("packageComponents")),
                 QStringLiteral(R"([{"componentProductId":"p3","quantity":0.5}])"));
        QCOMPARE(body.at("isPackage").as_bool(), false);
    }

    // Ticking the package box is not enough to enable "add component": with no product to choose
    // from, the button stays disabled and the noCandidates label is shown.
    void noOtherProductNoComponent()
    {
        StockRig rig(QStringLiteral("retail"), false);
        ProductFormScreen *form = openEditor(rig);
        QTRY_VERIFY(form->isReady());
        showTab(rig, "package");
        rig.child<QCheckBox>("isPackage")->setChecked(true);
        QVERIFY(!rig.child<QPushButton>("addComponent")->isEnabled());
        QVERIFY(rig.child<QLabel>("noCandidates")->isVisible());
    }

    // The second row gives a station id that the list does not hold: it is shown as unassigned,
    // but without the note. The note depends on the list being empty and not on the product having
    // no station, which is why only the last row expects it.
    void kitchenStations_data()
    {
        QTest::addColumn<QString>("stations");
        QTest::addColumn<QString>("stationId");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("note");
        QTest::newRow("known station") << R"([{"id":"kitchen","name":"Kitchen"}])" << "kitchen" << "Kitchen" << false;
        QTest::newRow("station the list lacks") << R"([{"id":"kitchen","name":"Kitchen"}])" << "bar" << "Unassigned"
                                                << false;
        QTest::newRow("no stations") << "[]" << "" << "Unassigned" << true;
    }

    void kitchenStations()
    {
        QFETCH(QString, stations);
        QFETCH(QString, stationId);
        QFETCH(QString, shown);
        QFETCH(bool, note);
        StockRig rig(QStringLiteral("restaurant"));
        // The reply is set before the editor opens, because the station list is fetched as part of
        // its loading.
        rig.server.reply("GET", "/restaurant/stations", Reply::json(stations.toStdString()));
        Product meal = stored(rig, "p1");
        // An empty id in the row means no station at all. The second branch names the optional
        // type because nullopt and a plain QString have no common type for the conditional.
        meal.prepStationId = stationId.isEmpty() ? std::nullopt : std::optional<QString>(stationId);
        ProductFormScreen *form = openEditor(rig, meal);
        QTRY_VERIFY(form->isReady());
        showTab(rig, "package");
        QCOMPARE(rig.child<QComboBox>("prepStation")->currentText(), shown);
        QCOMPARE(rig.maybeChild<QLabel>("stationsNote") != nullptr, note);
        QCOMPARE(rig.child<QCheckBox>("isPackage")->text(), QStringLiteral("This dish is made from a recipe"));
    }

    // Takes the preview through its states: the symbol while there is no address, cannotLoad for a
    // file address and for a 404, the picture once it has loaded, and the symbol again after
    // removal. The pictures come from the rig's own server, so each fetch is recorded and can be
    // counted.
    void picturePreviewFetchesWebAddressesOnly()
    {
        StockRig rig;
        rig.server.reply("GET", "/pic.png", Reply::text(pngBytes().toStdString(), "image/png"));
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        showTab(rig, "online");
        auto *preview = rig.child<PicturePreview>("picturePreview");
        auto *image = rig.child<QLineEdit>("image");
        QCOMPARE(preview->shows(), PicturePreview::Shows::symbol);
        QVERIFY(!rig.child<QPushButton>("removePicture")->isVisible());
        QVERIFY(!rig.child<QPushButton>("uploadPicture")->isEnabled());

        // A path on the local disk must end in cannotLoad without being opened, even though the
        // address is well formed.
        image->setText(QStringLiteral("file:///etc/hostname"));
        QTRY_COMPARE(preview->shows(), PicturePreview::Shows::cannotLoad);
        rig.server.reply("GET", "/missing.png", Reply::json("{}", 404));
        image->setText(rig.server.baseUrl() + QStringLiteral("/missing.png"));
        // The preview already shows cannotLoad from the file address, so checking the state alone
        // would pass at once. Waiting for the request first shows that the web address was really
        // tried.
        QTRY_COMPARE(rig.server.countOf("GET", "/missing.png"), 1);
        QTRY_COMPARE(preview->shows(), PicturePreview::Shows::cannotLoad);
        // An address typed key by key is fetched once the typing pauses, not at every key.
        image->clear();
        QTest::keyClicks(image, rig.server.baseUrl() + QStringLiteral("/pic.png"));
        QTRY_COMPARE(preview->shows(), PicturePreview::Shows::picture);
        QCOMPARE(rig.server.countOf("GET", "/pic.png"), 1);
        // Looks for fetches of a half-typed address. rfind with position 0 tests the start of the
        // path only, so "/pic.p" fails while "/missing.png" passes. The prefix is "/pi" because
        // "/p" would also match the "/products" paths.
        for (const RecordedRequest &r : rig.server.requests())
            QVERIFY2(r.path == "/pic.png" || r.path.rfind("/pi", 0) != 0, r.path.c_str());
        // The picture's host never sees the session token.
        for (const RecordedRequest &r : rig.server.requestsTo("GET", "/pic.png"))
            QVERIFY(!r.hasHeader("Authorization"));

        QTest::mouseClick(rig.child<QPushButton>("removePicture"), Qt::LeftButton);
        QCOMPARE(image->text(), QString());
        // Read without waiting: an emptied field shows the symbol at once, with no pause as for
        // typing.
        QCOMPARE(preview->shows(), PicturePreview::Shows::symbol);
    }

    // Opens the screen directly because openEditor() has no argument for defaultCanRent, which
    // starts the product as rentable. The price is typed before the box is unticked, so its
    // absence from the body shows that a value already entered is held back, while canRent itself
    // is still sent as false.
    void rentalFieldsOnlyWhileRentable()
    {
        StockRig rig(QStringLiteral("rental"));
        rig.navigator.push(new QWidget);
        auto *form = rig.open<ProductFormScreen>(ProductFormArgs{.defaultCanRent = true});
        QTRY_VERIFY(form->isReady());
        rig.child<QLineEdit>("name")->setText(QStringLiteral("Canopy"));
        rig.child<QLineEdit>("codeField")->setText(QStringLiteral("CAN1"));
        showTab(rig, "rental");
        QVERIFY(rig.child<QWidget>("rentalFields")->isVisible());
        rig.child<QLineEdit>("rentalPrice")->setText(QStringLiteral("150"));
        rig.child<QCheckBox>("canRent")->setChecked(false);
        QVERIFY(!rig.child<QWidget>("rentalFields")->isVisible());
        const boost::json::object body = saveAndRead(rig, "POST", "/products");
        QCOMPARE(body.at("canRent").as_bool(), false);
        QVERIFY(!body.contains("rentalPricePerDay"));
        QVERIFY(!body.contains("rentalUnits"));
    }

    // The route carries only an id, so the product has to be fetched before there is anything to
    // edit. The first fetch loses its connection and must leave a message with a button; pressing
    // it fetches again and then puts the editor on top.
    void editorRouteFetchesFirst()
    {
        StockRig rig;
        // The routes have to be registered before openRoute() is called, as it finds the screen
        // through this registry.
        registerStockRoutes(rig.scope.shared<RouteRegistry>());
        rig.server.reply("GET", "/products/p1", Reply::drop());
        auto *from = new QWidget;
        rig.navigator.push(from);
        openRoute(from, rig.scope, ProductEditorRoute{QStringLiteral("p1")});
        QLabel *message = nullptr;
        // The label is looked up again at each poll, so the pointer is fresh when the wait ends.
        // The && keeps isVisible() from being called while there is no label yet.
        QTRY_VERIFY((message = rig.maybeChild<QLabel>("emptyStateMessage")) && message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Could not load product: No connection to the server."));
        rig.server.reply("GET", "/products/p1",
                         Reply::json(R"({"id":"p1","sku":"MIL400","name":"Milo 400g","basePrice":42.5})"));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        ProductFormScreen *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<ProductFormScreen *>(rig.navigator.top())));
        QTRY_VERIFY(form->isReady());
        QCOMPARE(form->draft().name, QStringLiteral("Milo 400g"));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the program does not link.
QTEST_MAIN(TestProductEditorTabs)
#include "tst_product_editor_tabs.moc"
