// The product editor driven as a user would: its tabs per business, the
// reference load (saves off until it succeeded, its error panel and Retry),
// the codes (a code the product has in another case, one another product
// carries, "Use another code", a typed code that Save adds as the SKU), what
// a save sends and hands to the till's catalogue, a code another till took
// meanwhile, numbers that cannot be saved, and the page closed while its
// requests hang.
#include "stock_rig.h"

#include "features/stock/editor/code_taken_dialog.h"
#include "features/stock/editor/product_form_screen.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "shared/ui/segmented_control.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// The plain page underneath gives the editor somewhere to return to, which lets tests detect that
// it closed by comparing navigator.top() with the form. `ingredient` asks for an ingredient
// instead of a product, but the business decides whether that counts, as the tab rows below show.
ProductFormScreen *openEditor(StockRig &rig, std::optional<Product> existing = std::nullopt, bool ingredient = false)
{
    rig.navigator.push(new QWidget);
    return rig.open<ProductFormScreen>(ProductFormArgs{.existing = std::move(existing), .asIngredient = ingredient});
}

// Loads the catalogue before the look-up and returns a copy. The id must exist in the rig's data,
// as the result is dereferenced unchecked.
Product stored(StockRig &rig, const char *id)
{
    wait(rig.catalogue().ensureLoaded());
    return *rig.catalogue().productWithId(QString::fromLatin1(id));
}

// Enters a code as a scanner or a user would, ending with Return, which starts the look-up. The
// text goes in exactly as given, outer spaces included. Tests that want a code left pending set
// the field themselves and leave Return out.
void offer(StockRig &rig, const QString &code)
{
    auto *field = rig.child<QLineEdit>("codeField");
    field->setText(code);
    QTest::keyClick(field, Qt::Key_Return);
}

// Searches from the window down and not from the page, so the dialog is found even if its parent
// is not the page. Returns null while no such dialog is open, which the tests use both to wait for
// it and to see that it has gone.
CodeTakenDialog *takenDialog(QWidget *page)
{
    return page->window()->findChild<CodeTakenDialog *>();
}

} // namespace

// Each test has a StockRig of its own, and a reply that differs from the usual one is set before
// the step that asks for it. A request count goes up when the request arrives, before its reply
// has been dealt with, so tests that depend on the outcome also wait for something that follows
// the reply.
class TestProductForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two rows cover more than their names say: "RESTAURANT" in capitals shows that the business
    // is matched in any case, and the shop row sets the ingredient flag to show that a shop
    // ignores it and still gets "Add Product". Plain string literals are stored as QString by Qt
    // Test, so they fit the QString columns.
    void tabsFollowTheBusiness_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<bool>("ingredient");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("title");
        QTest::newRow("restaurant ingredient") << "restaurant" << true << QStringList{"General", "Cost", "Stock"}
                                               << "Add Ingredient";
        QTest::newRow("restaurant meal") << "RESTAURANT" << false
                                         << QStringList{"General", "Pricing", "Recipe", "Online menu"} << "Add Meal";
        QTest::newRow("rental") << "rental" << false << QStringList{"General", "Rental", "Sale price", "Stock"}
                                << "Add Product";
        QTest::newRow("shop") << "retail" << true
                              << QStringList{"General", "Pricing", "Package", "Inventory", "Online store"}
                              << "Add Product";
    }

    // The labels are compared as a list, so their order counts. Each tab must also have its button
    // on the strip, found by the tab's value, which is separate from the label the user reads.
    void tabsFollowTheBusiness()
    {
        QFETCH(QString, business);
        QFETCH(bool, ingredient);
        QFETCH(QStringList, tabs);
        QFETCH(QString, title);
        StockRig rig(business);
        ProductFormScreen *form = openEditor(rig, std::nullopt, ingredient);
        QTRY_VERIFY(form->isReady());
        QStringList labels;
        for (const ProductTab &t : form->tabs()) {
            labels << t.label;
            QVERIFY(rig.child<QPushButton>(qPrintable(QStringLiteral("productTabsStrip_") + t.value)));
        }
        QCOMPARE(labels, tabs);
        QCOMPARE(rig.child<QPushButton>("saveProduct")->text(), title);
    }

    // The tax request is left hanging to hold the editor in its loading state. Waiting until the
    // server has the request makes sure that the buttons are checked during the load and not
    // before it began. Saving is offered in two places, and both must be off.
    void savesWaitForTheReferenceLoad()
    {
        StockRig rig;
        rig.server.reply("GET", "/taxes", Reply::hang());
        ProductFormScreen *form = openEditor(rig);
        QTRY_COMPARE(rig.server.countOf("GET", "/taxes"), 1);
        QVERIFY(!rig.child<QPushButton>("saveProduct")->isEnabled());
        QVERIFY(!rig.child<QToolButton>("save")->isEnabled());
        // Closed while its request hangs: nothing shown, nothing sent.
        rig.closeTop();
        QCOMPARE(rig.server.countOf("POST", "/products"), 0);
        QCOMPARE(rig.snack(), QString());
        // The form is not used after closeTop(), since the page may be gone by then.
        Q_UNUSED(form);
    }

    // One failed request out of the reference load is enough to show the error panel and keep
    // saving off. The panel's button must run the load again, not just hide the message.
    void failedLoadOffersRetry()
    {
        StockRig rig;
        rig.server.reply("GET", "/taxes", Reply::drop());
        openEditor(rig);
        QLabel *message = nullptr;
        QTRY_VERIFY((message = rig.maybeChild<QLabel>("emptyStateMessage")) && message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Could not load form: No connection to the server."));
        QVERIFY(!rig.child<QPushButton>("saveProduct")->isEnabled());

        // The good reply has to be in place before the button is pressed, or the second load would
        // meet the dropped connection again.
        rig.server.reply("GET", "/taxes", Reply::json("[]"));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ProductFormScreen *>(rig.navigator.top())->isReady());
        QVERIFY(rig.child<QPushButton>("saveProduct")->isEnabled());
    }

    // Follows a new product from the form to the till. The code keeps its outer spaces in the
    // field and is sent trimmed, " FAN1 " as "FAN1".
    void newProductSavesAndRingsUpAtOnce()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig);
        QTRY_VERIFY(form->isReady());
        // The business's default tax is chosen once the taxes came.
        QCOMPARE(form->draft().taxId, std::optional<QString>(QStringLiteral("x1")));
        rig.child<QLineEdit>("name")->setText(QStringLiteral("Fan Ice"));
        // A code typed but not added becomes the SKU on Save.
        rig.child<QLineEdit>("codeField")->setText(QStringLiteral(" FAN1 "));
        QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/products"), 1);
        // The POST is counted as soon as it arrives. The page leaves only after the reply, so this
        // wait is what makes it right to read the catalogue further down.
        QTRY_VERIFY(rig.navigator.top() != form);
        const boost::json::object body = json::parse(rig.lastBody("POST", "/products")).as_object();
        QCOMPARE(json::text(body, "sku"), QStringLiteral("FAN1"));
        QCOMPARE(json::text(body, "taxId"), QStringLiteral("x1"));
        // The code look-up went through the till's code index, never a read of every product.
        QCOMPARE(rig.server.countOf("GET", "/products"), 0);
        // Every standard tier already existed, in any case: none made.
        QCOMPARE(rig.server.countOf("POST", "/pricing-categories"), 0);
        // Found without a new load of the catalogue, and with the code in lower case: the saved
        // product was handed to the catalogue, whose look-up ignores case.
        const Product *rung = rig.catalogue().byScannedCode(u"fan1");
        QVERIFY(rung);
        QCOMPARE(rung->name, QStringLiteral("Fan Ice"));
    }

    // The three ways an offered code can end: already on this product, on another product, or
    // free. The expected list keeps the product's own spelling MIL400 in the first row, and in the
    // last row the trimmed code is added at the end.
    void codeCases_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("snack");
        QTest::newRow("own code in another case") << "mil400" << false << QStringList{"MIL400", "6001087"}
                                                  << "This product already has that code.";
        QTest::newRow("another product's variant-less SKU") << " tee01 " << true
                                                             << QStringList{"MIL400", "6001087"} << "";
        QTest::newRow("a new code with spaces") << " 600999 " << false
                                                << QStringList{"MIL400", "6001087", "600999"} << "";
    }

    // Both branches first wait for a sign that the look-up is over: the dialog when another
    // product has the code, the emptied field otherwise. Only then do the list of codes and the
    // message mean anything.
    void codeCases()
    {
        QFETCH(QString, code);
        QFETCH(bool, asked);
        QFETCH(QStringList, codes);
        QFETCH(QString, snack);
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        offer(rig, code);
        if (asked) {
            CodeTakenDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = takenDialog(form)));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ownerName"))->text(), QStringLiteral("Tee shirt"));
            QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("editOwner"))->text(),
                     QStringLiteral("Edit Tee shirt"));
            // "Use another code": the code stays in the field, the list as it was.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("useAnotherCode")), Qt::LeftButton);
            QTRY_VERIFY(!takenDialog(form));
            // The field still holds the text as typed, spaces included, so the user can correct
            // it.
            QCOMPARE(rig.child<QLineEdit>("codeField")->text(), code);
        } else {
            QTRY_COMPARE(rig.child<QLineEdit>("codeField")->text(), QString());
        }
        QCOMPARE(form->draft().codes, codes);
        QCOMPARE(rig.snack(), snack);
    }

    // Any code of another product counts as taken, not only its SKU: 6001087 is the second code of
    // p1. Going on to the owner's editor replaces this page, so unsaved changes must be confirmed
    // first. Both answers are tried in turn on the same form.
    void secondBarcodeOfAnotherProductOpensItsEditorAfterAsking()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p2"));
        QTRY_VERIFY(form->isReady());
        // Makes the form differ from what is stored; it is this change that brings up the
        // question.
        rig.child<QLineEdit>("name")->setText(QStringLiteral("Tee shirt (white)"));
        offer(rig, QStringLiteral("6001087"));
        CodeTakenDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = takenDialog(form)));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ownerName"))->text(), QStringLiteral("Milo 400g"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("editOwner")), Qt::LeftButton);
        // The name was changed: the replacement asks first; no keeps the page.
        QTRY_VERIFY(openConfirm(form));
        QVERIFY(answerConfirm(form, false));
        QTRY_VERIFY(!takenDialog(form));
        QCOMPARE(rig.navigator.top(), form);
        QCOMPARE(form->draft().name, QStringLiteral("Tee shirt (white)"));

        // Answering no closed the dialog as well, so the code has to be offered again to reach the
        // same question.
        offer(rig, QStringLiteral("6001087"));
        QTRY_VERIFY((dialog = takenDialog(form)));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("editOwner")), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(form));
        QVERIFY(answerConfirm(form, true));
        QTRY_VERIFY(rig.navigator.top() != form);
        auto *owner = qobject_cast<ProductFormScreen *>(rig.navigator.top());
        QVERIFY(owner);
        QCOMPARE(owner->draft().name, QStringLiteral("Milo 400g"));
    }

    // MIL400 is no longer in the draft, yet the catalogue still gives it to p1. The look-up must
    // see that the owner is the very product being edited and add the code without a dialog.
    void removedOwnCodeComesBackWithoutAsking()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        QTest::mouseClick(rig.child<QToolButton>("removeCode_0"), Qt::LeftButton);
        // The second code became the SKU.
        QCOMPARE(form->draft().sku(), QStringLiteral("6001087"));
        offer(rig, QStringLiteral("MIL400"));
        // The first code in the list is the SKU, and a code that comes back goes to the end.
        // Removing MIL400 and adding it again therefore leaves 6001087 as the SKU.
        QTRY_COMPARE(form->draft().codes, (QStringList{"6001087", "MIL400"}));
        QVERIFY(!takenDialog(form));
    }

    // Nothing was changed, so the code look-up had no reason to object; the refusal comes only
    // from the server's 409. Its text must appear at the codes, the page must stay, and Save must
    // work again so the user can correct the code and retry.
    void codeTakenMeanwhileIsShownOnTheCodeField()
    {
        StockRig rig;
        rig.server.reply("PUT", "/products/p1",
                         Reply::json(R"({"error":"The code 6001087 already belongs to Milo tin."})", 409));
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
        QLabel *error = nullptr;
        QTRY_VERIFY((error = rig.maybeChild<QLabel>("codesError")) && error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("The code 6001087 already belongs to Milo tin."));
        QCOMPARE(rig.navigator.top(), form);
        QVERIFY(rig.child<QPushButton>("saveProduct")->isEnabled());
        // Saving an existing product keeps its tier prices: the load filled them.
        const boost::json::object body = json::parse(rig.lastBody("PUT", "/products/p1")).as_object();
        QCOMPARE(body.at("priceListItems").as_array().size(), size_t(3));
    }

    // `field` is the name of the input, and its error line has the same name with "Error" added,
    // so a new row needs both. The cost row shows that a decimal comma is refused: "12,5" is read
    // neither as 12.5 nor as 125.
    void numbersThatCannotBeSaved_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("comma decimal cost") << "pricing" << "cost" << "12,5" << "Enter a number, e.g. 12.50";
        QTest::newRow("negative minimum level") << "inventory" << "minLevel" << "-2" << "Cannot be negative";
        QTest::newRow("negative reorder quantity") << "inventory" << "reorder" << "-1" << "Cannot be negative";
    }

    void numbersThatCannotBeSaved()
    {
        QFETCH(QString, tab);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        StockRig rig;
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        QTest::mouseClick(rig.child<QPushButton>(qPrintable(QStringLiteral("productTabsStrip_") + tab)), Qt::LeftButton);
        rig.child<QLineEdit>(qPrintable(field))->setText(text);
        // Saving from General hides the faulty field first. A widget counts as visible only when
        // its whole tab is shown, so the error line below can pass only if the failed save
        // switched back to the field's tab.
        QTest::mouseClick(rig.child<QPushButton>("productTabsStrip_general"), Qt::LeftButton);
        QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
        QLabel *line = nullptr;
        QTRY_VERIFY((line = rig.maybeChild<QLabel>(qPrintable(field + QStringLiteral("Error")))) && line->isVisible());
        QCOMPARE(line->text(), error);
        QCOMPARE(rig.server.countOf("PUT", "/products/p1"), 0);
    }

    // The code, the name and the price are all wrong, and one message covers the three. The save
    // starts from Pricing, where the bad price is, but must lead to General, where the first
    // missing fields are.
    void requiredFieldsBeforeAnything()
    {
        StockRig rig;
        ProductFormScreen *form = openEditor(rig);
        QTRY_VERIFY(form->isReady());
        QTest::mouseClick(rig.child<QPushButton>("productTabsStrip_pricing"), Qt::LeftButton);
        rig.child<QLineEdit>("retail")->setText(QStringLiteral("abc"));
        QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("A SKU / barcode, Name and a valid Retail Price are required."));
        QCOMPARE(rig.child<QPushButton>("productTabsStrip_general")->isChecked(), true);
        QCOMPARE(rig.server.countOf("POST", "/products"), 0);
    }

    // A reply that comes after the page has closed must neither touch the page nor show a message.
    // The hung request is let go only after closeTop(), which puts the two events in the order
    // that matters.
    void closedWhileItsSaveHangs()
    {
        StockRig rig;
        rig.server.reply("PUT", "/products/p1", Reply::hang());
        ProductFormScreen *form = openEditor(rig, stored(rig, "p1"));
        QTRY_VERIFY(form->isReady());
        QTest::mouseClick(rig.child<QPushButton>("saveProduct"), Qt::LeftButton);
        // The save must have reached the server before the page closes, or there would be nothing
        // left to hang.
        QTRY_COMPARE(rig.server.countOf("PUT", "/products/p1"), 1);
        // One press is one action.
        QVERIFY(!rig.child<QPushButton>("saveProduct")->isEnabled());
        QVERIFY(!rig.child<QPushButton>("cancel")->isEnabled());
        rig.closeTop();
        rig.server.releaseHung();
        // Waits until the client has no request open, so a late message would already have been
        // shown when the snack is read.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(rig.snack(), QString());
    }
};

QTEST_MAIN(TestProductForm)
#include "tst_product_form.moc"
