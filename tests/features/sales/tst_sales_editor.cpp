// The sales document editor on the in-process stand-in, driven as a user
// would: a new invoice for a customer, the checks that stop a save, a save
// that is refused or hangs (one press, one document; the form kept), the
// offline save queued and uploaded once after a lost reply, a correction
// with its reason dialog, a quotation edit, the empty state, and the page
// closed while its loads hang.
#include "editor_fixtures.h"

#include "features/sales/editor/payment_block.h"
#include "features/sales/editor/sales_editor_screen.h"
#include "features/sales/editor/sales_line_model.h"
#include "features/sales/editor/sales_line_table.h"
#include "services/catalog/catalog_provider.h"

#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/outbox_store.h"
#include "data/local/reference_store.h"
#include "shared/empty_state.h"
#include "shared/navigation/routes/customer_route_types.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/roles.h"

#include "confirm_answer.h"
#include "desk_first.h"
#include "sales_desk.h"
#include "screen_rig.h"
#include "task_wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;

namespace {

// Drives the sales editor with key presses and clicks, then checks what the page shows and which
// requests reached the in-process server. Each test builds its own rig, which fills the local
// catalogue, scripts the customer list and puts a blank page under the editor, so a navigator
// depth of 1 means that the editor has closed. Opening through the rig waits for products and
// customers, because picking a row needs them loaded. Saves are judged from the recorded JSON, the
// count of onSaved calls and, for lost replies, the outbox in the local database.
const char *kCustomersJson = R"([
  {"id":"cust-1","name":"Kofi Mensah","phone":"0244000001"},
  {"id":"cust-9","name":"Esi Boateng","phone":"0244000009","pricingCategoryId":"tier-w"}
])";

// Bases are built in the order listed and destroyed in reverse, so the desk part exists before the
// ScreenRig part and outlives it. Swapping the two would end the desk while the rig that was given
// it still stands.
struct EditorRig : DeskFirst<SalesDesk>, ScreenRig
{
    // Raised by the route's onSaved callback. It stays 0 when a save is refused or the page is
    // closed before the answer.
    int savedCalls = 0;

    // The products are in the local catalogue, as the pull leaves them.
    explicit EditorRig(bool withProducts = true)
    {
        // Has to happen before the editor opens, since the editor takes its products from this
        // catalogue. Passing false leaves it empty for the empty-state test.
        if (withProducts)
            cacheProducts(QString::fromUtf8(kSalesProductsJson));
        server.reply("GET", "/customers", Reply::json(kCustomersJson));
        desk.install(server);
        navigator.push(new QWidget); // the page the editor returns to
    }
    // Runs before the base parts are destroyed. Hung replies are released first, because otherwise
    // the wait for unfinished requests would use up its full ten seconds, and the requests have to
    // end while the client still exists.
    ~EditorRig()
    {
        server.releaseHung();
        (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000);
    }

    // Opens the editor and waits up to five seconds for the products and again for the customers.
    // A timeout is not reported here; it shows up in the test's next check. Tests in which one of
    // the lists cannot arrive call ScreenRig::open directly, so that they do not sit through the
    // wait.
    SalesEditorScreen *open(QString type, std::optional<SalesOrder> source = std::nullopt)
    {
        auto *editor = ScreenRig::open<SalesEditorScreen>(SalesEditorRoute{
            .type = std::move(type), .source = std::move(source), .onSaved = [this] { ++savedCalls; }});
        (void)QTest::qWaitFor(
            [editor] {
                return !editor->lineTable()->products().isEmpty() && !editor->lineTable()->preparing();
            },
            5000);
        (void)QTest::qWaitFor([editor] { return !editor->customers().isEmpty(); }, 5000);
        return editor;
    }

    // New documents only. A correction and a quotation edit go to other paths, and their tests
    // read those paths themselves.
    std::vector<RecordedRequest> posts() const { return server.requestsTo("POST", "/sales-orders"); }
    // Empty when no bar is up, so a test can compare with an empty string to check that no message
    // was shown.
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(&navigator);
        return bar ? bar->text() : QString();
    }
};

// Types into the picker and takes the first match with Enter, as a cashier does.
void pick(SearchPickerField *picker, const QString &typed)
{
    // Enter takes the top row, so the typed text has to bring the wanted one first. The tests use
    // names, a phone number and a code such as MALT6 for this.
    picker->lineEdit()->setFocus();
    QTest::keyClicks(picker->lineEdit(), typed);
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
}

// Clears the field and types with key events instead of calling setText, because a QLineEdit emits
// textEdited only for edits made by the user. The old text is deleted first, so the new text does
// not add to it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString labelText(const EditorRig &rig, const char *name)
{
    return rig.child<QLabel>(name)->text();
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// before the one it feeds. Some of the bodies stand after the QTEST_MAIN line, which makes no
// difference to the run.
class TestSalesEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // German writes a decimal comma and groups with points. With it as the default, the "10.00"
    // and "95.51" in these tests show that the editor neither prints nor reads money by the
    // default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }
    void newInvoiceForACustomer();
    void checksStopTheSave();
    void refusedSaveKeepsTheForm();
    void onePressIsOneDocumentAndClosedWhileSaving();
    void offlineSaveIsQueuedAndUploadedOnce();
    void correctionAsksAReasonAndListsDroppedLines();
    void quotationEditIsPutWithoutReason();
    void correctedDocumentPricesNewLinesForItsCustomer();
    void correctionKeepsItsCustomerWithoutTheList();
    void newCustomerAndQuickAddedProduct();
    void noProductsShowsTheEmptyState();
    void closedWhileLoadsHang();
    void escapeAsksBeforeLeavingWhatWasEntered_data();
    void escapeAsksBeforeLeavingWhatWasEntered();
    void keysSave_data();
    void keysSave();
    void tabAfterAPickGoesToTheNextField();
    void failedSaveShowsItsCell();
};

// Follows one invoice from the pickers to the JSON sent, with a line that takes its price from the
// customer's tier, one with a typed price and one with a discount above its limit.
void TestSalesEditor::newInvoiceForACustomer()
{
    EditorRig rig;
    // The date shown is the local day of the scope's clock, not the machine's.
    rig.clock.fixed = QDateTime(QDate(2031, 12, 31), QTime(23, 30));
    // The clock is set before the page opens. At half past eleven on the last day of the year, a
    // shift of the time by an hour forward would show 2032-01-01.
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    QCOMPARE(labelText(rig, "date"), QStringLiteral("2031-12-31"));
    SalesLineTable *table = editor->lineTable();
    QCOMPARE(labelText(rig, "totalAmount"), QStringLiteral("GHS 0.00"));
    // The last remaining row cannot be removed; the button comes alive once there is a second one.
    QVERIFY(!table->removeAt(0)->isEnabled());

    pick(table->pickerAt(0), QStringLiteral("soap"));
    QCOMPARE(table->fieldAt(0, SalesLineModel::priceColumn)->text(), QStringLiteral("10.00"));
    // The customer's tier prices the untyped line again.
    pick(rig.child<SearchPickerField>("customerPicker"), QStringLiteral("0244000009"));
    QCOMPARE(editor->customer()->id, QStringLiteral("cust-9"));
    QCOMPARE(table->fieldAt(0, SalesLineModel::priceColumn)->text(), QStringLiteral("8.00"));
    typeInto(table->fieldAt(0, SalesLineModel::quantityColumn), QStringLiteral("5"));

    QTest::mouseClick(rig.child<QPushButton>("addLine"), Qt::LeftButton);
    pick(table->pickerAt(1), QStringLiteral("MALT6"));
    // The tax rate is filled in from the picked product, not typed.
    QCOMPARE(table->fieldAt(1, SalesLineModel::taxColumn)->text(), QStringLiteral("15"));
    // This price replaces the product's own and has to reach the request as 7.0.
    typeInto(table->fieldAt(1, SalesLineModel::priceColumn), QStringLiteral("7"));
    QVERIFY(table->removeAt(0)->isEnabled());

    QTest::mouseClick(rig.child<QPushButton>("addLine"), Qt::LeftButton);
    pick(table->pickerAt(2), QStringLiteral("salt"));
    // A discount above 100 would make the line negative. It is held to 100, and the request below
    // carries 100.0 as well, so the totals and the saved document agree.
    typeInto(table->fieldAt(2, SalesLineModel::discountColumn), QStringLiteral("150"));

    // 5 x 8 + 7 (tax 1.05) + 0 (discount held to 100).
    QCOMPARE(labelText(rig, "untaxedAmount"), QStringLiteral("GHS 47.00"));
    QCOMPARE(labelText(rig, "taxAmount"), QStringLiteral("GHS 1.05"));
    QCOMPARE(labelText(rig, "totalAmount"), QStringLiteral("GHS 48.05"));

    auto *combo = rig.child<QComboBox>("paymentMethod");
    // The method has no meaning without a payment, so its box appears only when an amount is
    // entered.
    QVERIFY(combo->isHidden());
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("20"));
    QVERIFY(!combo->isHidden());
    combo->setCurrentIndex(combo->findData(QStringLiteral("mobile_money")));
    // 48.05 - 20.00 = 28.05.
    QCOMPARE(labelText(rig, "balance"), QStringLiteral("Balance (customer debt): GHS 28.05"));

    QTest::mouseClick(rig.child<QPushButton>("saveDocument"), Qt::LeftButton);
    QTRY_COMPARE(rig.savedCalls, 1);
    QCOMPARE(rig.navigator.depth(), 1);
    const auto posts = rig.posts();
    QCOMPARE(posts.size(), size_t(1));
    // The UUID differs on each run. It is checked for presence and then removed, so that the rest
    // of the body can be compared as one text.
    boost::json::object body = posts.front().json().as_object();
    QVERIFY(!body.at("clientUuid").as_string().empty());
    body.erase("clientUuid");
    // Comparing the written text pins the order of the fields and the form of the numbers too, and
    // shows that no unexpected field is sent. taxRate is the percentage, not the tax amount of
    // 1.05.
    QCOMPARE(
        QString::fromStdString(json::writeJson(body)),
        QStringLiteral(
            R"({"type":"INVOICE","branchId":null,"customerId":"cust-9","lines":[)"
            R"({"productId":"p-soap","description":"Bar soap","quantity":5.0,"unitPrice":8.0,"discountPct":0.0,"taxRate":0.0},)"
            R"({"productId":"p-malt","description":"Malt drink","quantity":1.0,"unitPrice":7.0,"discountPct":0.0,"taxRate":15.0},)"
            R"({"productId":"p-salt","description":"Iodised salt","quantity":1.0,"unitPrice":2.25,"discountPct":100.0,"taxRate":0.0}],)"
            R"("amountPaid":20.0,"method":"mobile_money"})"));
}

// Repairs the form one step at a time, so each press of Save meets the next check: no product at
// all, a priced line without a product, a missing deposit, a deposit above the total, and a
// quantity that cannot be read.
void TestSalesEditor::checksStopTheSave()
{
    EditorRig rig;
    SalesEditorScreen *editor = rig.open(QStringLiteral("LAYBY"));
    // The caption is reached through the parent of the amount field, as its first label, and its
    // wording is the one for a layby.
    QVERIFY(rig.child<QWidget>("amountPaid")
                ->parentWidget()
                ->findChild<QLabel *>()
                ->text()
                .startsWith(QStringLiteral("Initial deposit (GHS)")));
    auto *save = rig.child<QPushButton>("saveDocument");
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(rig.snack(), QStringLiteral("Add at least one product line."));

    pick(editor->lineTable()->pickerAt(0), QStringLiteral("oil"));
    QTest::mouseClick(rig.child<QPushButton>("addLine"), Qt::LeftButton);
    // The typed price is what makes this row count as a priced line although no product was
    // chosen.
    typeInto(editor->lineTable()->fieldAt(1, SalesLineModel::priceColumn), QStringLiteral("4"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(rig.snack(), QStringLiteral("Choose a product for every priced line, or remove it."));

    QTest::mouseClick(editor->lineTable()->removeAt(1), Qt::LeftButton);
    // The row count is polled, and only then is Save pressed again, so the check for a missing
    // product cannot answer for the removed row.
    QTRY_COMPARE(editor->lines()->rowCount(), 1);
    QTest::mouseClick(save, Qt::LeftButton);
    // The amount is still empty here, which counts as no deposit.
    QCOMPARE(rig.snack(), QStringLiteral("Deposit must be greater than zero and not exceed the total."));
    // One hundredth above the total of 95.50. The save at the end goes through with exactly 95.50,
    // so a deposit equal to the total is allowed.
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("95.51"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(rig.snack(), QStringLiteral("Deposit must be greater than zero and not exceed the total."));
    QCOMPARE(rig.posts().size(), size_t(0));
    QCOMPARE(rig.navigator.top(), editor);

    // A quantity that does not read is never sent as 1: the save names the cell.
    QLineEdit *qty = editor->lineTable()->fieldAt(0, SalesLineModel::quantityColumn);
    typeInto(qty, QStringLiteral("1x"));
    // The deposit is valid from here on, so only the quantity can stop this save.
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("95.50"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(rig.snack(), QStringLiteral("Row 1, Qty: Enter a quantity such as 2 or 1.5"));
    QCOMPARE(rig.posts().size(), size_t(0));
    QVERIFY(ui::isInvalid(qty));
    typeInto(qty, QStringLiteral("1"));
    // The mark goes as soon as the text reads as a number again, without another press of Save.
    QVERIFY(!ui::isInvalid(qty));

    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("95.50"));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(rig.savedCalls, 1);
    QCOMPARE(rig.posts().front().json().as_object().at("amountPaid").as_double(), 95.5);
}

void TestSalesEditor::refusedSaveKeepsTheForm()
{
    EditorRig rig;
    // Set after the rig has installed the desk, so this answer takes the place of the desk's own
    // for the post.
    rig.server.reply("POST", "/sales-orders",
                     Reply::json(R"({"error":"Stock is closed for counting."})", 409));
    SalesEditorScreen *editor = rig.open(QStringLiteral("QUOTATION"));
    // A quotation takes no payment, so the whole block is missing and not merely hidden.
    QVERIFY(!rig.maybeChild<QWidget>("paymentBlock"));
    pick(editor->lineTable()->pickerAt(0), QStringLiteral("rice"));
    typeInto(editor->lineTable()->fieldAt(0, SalesLineModel::quantityColumn), QStringLiteral("2"));
    auto *save = rig.child<ui::BusyButton>("saveDocument");
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(rig.snack(), QStringLiteral("Stock is closed for counting."));
    // The button has to come out of its busy state, or the user could not try again. It is polled
    // separately because the message and the button need not change at the same moment.
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(rig.navigator.top(), editor);
    // The text of the cell and the product in the model are both checked, since a reset of either
    // would lose the user's work.
    QCOMPARE(editor->lineTable()->fieldAt(0, SalesLineModel::quantityColumn)->text(), QStringLiteral("2"));
    QCOMPARE(editor->lines()->line(0).product->id, QStringLiteral("p-rice"));
    QCOMPARE(rig.savedCalls, 0);
}

// The post is left hanging, which holds the editor in the middle of its save. The first half tries
// to start a second save, the second half closes the page and lets the request end.
void TestSalesEditor::onePressIsOneDocumentAndClosedWhileSaving()
{
    EditorRig rig;
    rig.server.reply("POST", "/sales-orders", Reply::hang());
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    pick(editor->lineTable()->pickerAt(0), QStringLiteral("salt"));
    // 2.25 is the full price of one salt, so the walk-in owes nothing.
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("2.25"));
    auto *save = rig.child<ui::BusyButton>("saveDocument");
    auto *barSave = rig.child<QToolButton>("save");
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(rig.server.countOf("POST", "/sales-orders"), 1);
    QVERIFY(save->isBusy());
    QVERIFY(!save->isEnabled());
    QVERIFY(!barSave->isEnabled());
    barSave->click(); // a disabled button takes no click, and neither does a second save
    // Calls save() past the disabled buttons, so the refusal has to come from save() itself. The
    // editor lives in this thread, so the call runs at once.
    QMetaObject::invokeMethod(editor, [editor] { (void)editor->save(); });
    // Gives a second post time to arrive; counting at once could miss it.
    QTest::qWait(100);
    QCOMPARE(rig.server.countOf("POST", "/sales-orders"), 1);

    rig.closeTop();
    rig.server.releaseHung();
    // Closing the page does not cancel the save, so the request is followed to its end. After
    // that, neither the callback nor a message may come from a page that is gone.
    QTRY_COMPARE(rig.client.unfinished(), 0);
    QCOMPARE(rig.savedCalls, 0);
    QCOMPARE(rig.snack(), QString());
    // The post got no answer: the one document waits in the outbox under its UUID.
    db::OutboxStore outbox(rig.database);
    const QList<db::OutboxItem> queued = wait(outbox.pending());
    QCOMPARE(queued.size(), 1);
    // The queued copy has to carry the UUID of the post already sent, because that is how the desk
    // knows a later upload for the same document.
    QCOMPARE(queued.front().clientUuid.toStdString(),
             std::string(rig.posts().front().json().as_object().at("clientUuid").as_string()));
}

void TestSalesEditor::offlineSaveIsQueuedAndUploadedOnce()
{
    EditorRig rig;
    // The desk still takes the post, but the editor gets no answer, so it cannot tell this from a
    // dead line.
    rig.desk.setLoseReplies(true);
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    pick(editor->lineTable()->pickerAt(0), QStringLiteral("oil"));
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("95.5"));
    QTest::mouseClick(rig.child<QPushButton>("saveDocument"), Qt::LeftButton);
    // A queued document counts as saved: the callback runs and the user is told that it is sent
    // later.
    QTRY_COMPARE(rig.savedCalls, 1);
    QCOMPARE(rig.snack(),
             QStringLiteral("No connection — saved on this device and sent when the line returns."));

    db::OutboxStore outbox(rig.database);
    const QList<db::OutboxItem> queued = wait(outbox.pending());
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.front().entity, QStringLiteral("sales_order"));
    // The service kept the lost post; the upload brings the same document, kept once.
    QCOMPARE(rig.desk.documents().size(), size_t(1));
    // The desk's documents are keyed by UUID, so the first key is that of the one post it
    // received.
    const std::string uuid = rig.desk.documents().begin()->first;
    QCOMPARE(queued.front().clientUuid.toStdString(), uuid);

    rig.desk.setLoseReplies(false);
    // The result is the number of entries uploaded, here the single queued document.
    QCOMPARE(wait(rig.engine.pushPending()), 1);
    QCOMPARE(rig.desk.documents().size(), size_t(1));
    // It still counts as arrived by the post, so the upload did not replace the first copy. The
    // repeat counter shows that the UUID really came a second time.
    QCOMPARE(rig.desk.documents().at(uuid).via, std::string("post"));
    QVERIFY(rig.desk.repeats() >= 1);
    QCOMPARE(wait(rig.engine.pendingCount()), 0);
    // With the queue empty, another run sends nothing and adds no document.
    QCOMPARE(wait(rig.engine.pushPending()), 0);
    QCOMPARE(rig.desk.documents().size(), size_t(1));
}

void TestSalesEditor::correctionAsksAReasonAndListsDroppedLines()
{
    EditorRig rig;
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"), recordedInvoice());
    // The lines are rebuilt from the source after the page opens, so nothing about them can be
    // checked earlier.
    QTRY_VERIFY(editor->prefilled());
    // Two lines could be rebuilt. The one that could not is named in the dialog as dropped, so the
    // user learns of it before accepting.
    QCOMPARE(editor->lines()->rowCount(), 2);
    QTRY_VERIFY(editor->customer().has_value());
    QCOMPARE(editor->customer()->id, QStringLiteral("cust-9"));
    QCOMPARE(editor->lineTable()->fieldAt(0, SalesLineModel::priceColumn)->text(), QStringLiteral("9.50"));
    // The carried amount counts; the field stays empty.
    QCOMPARE(rig.child<QLineEdit>("amountPaid")->text(), QString());
    // The 25.0 comes from the recorded invoice and is sent with the correction, although the user
    // has typed nothing.
    QCOMPARE(editor->amountPaid(), 25.0);

    auto *save = rig.child<QPushButton>("saveDocument");
    // Given up: nothing is sent.
    QTest::mouseClick(save, Qt::LeftButton);
    // Assigned inside the polled condition below, which looks the dialog up again on each try. The
    // null test comes first, so isVisible() is called only on a dialog that was found.
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = rig.navigator.window()->findChild<QDialog *>("correctionDialog")) &&
                dialog->isVisible());
    QVERIFY(dialog->findChild<QLabel *>("correctionDropped")
                ->text()
                .contains(QStringLiteral("Old biscuits × 2")));
    QVERIFY(dialog->findChild<QLabel *>("correctionMessage")
                ->text()
                .startsWith(QStringLiteral("INV-00007 keeps its number and is marked corrected.")));
    dialog->findChild<QPushButton *>("correctionCancel")->click();
    // Waits for the cancelled dialog to be gone, so that the lookup after the next press cannot
    // find the old one.
    QTRY_VERIFY(!rig.navigator.window()->findChild<QDialog *>("correctionDialog"));
    QCOMPARE(rig.server.countOf("POST", "/sales-orders/so/7/correct"), 0);

    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY((dialog = rig.navigator.window()->findChild<QDialog *>("correctionDialog")) &&
                dialog->isVisible());
    auto *reason = dialog->findChild<QLineEdit *>("correctionReason");
    QCOMPARE(reason->maxLength(), 300);
    // Six characters typed, but only two without the outer spaces. The counter counts all six,
    // while the check for a long enough reason looks at the trimmed text.
    QTest::keyClicks(reason, QStringLiteral("  ab  "));
    dialog->findChild<QPushButton *>("correctionAccept")->click();
    QVERIFY(dialog->isVisible()); // two characters keep it open
    QCOMPARE(dialog->findChild<QLabel *>("correctionCount")->text(), QStringLiteral("6/300"));
    // The spaces around the reason are there to be trimmed; the request below has it without them.
    typeInto(reason, QStringLiteral(" price entered with an extra zero "));
    dialog->findChild<QPushButton *>("correctionAccept")->click();

    QTRY_COMPARE(rig.savedCalls, 1);
    const auto sent = rig.server.requestsTo("POST", "/sales-orders/so/7/correct");
    QCOMPARE(sent.size(), size_t(1));
    // The id "so/7" contains a slash. It has to travel as %2F, or the server would see one more
    // path segment and another address. The server's lookup by path uses the decoded form, hence
    // the two spellings.
    QCOMPARE(sent.front().rawPath, std::string("/sales-orders/so%2F7/correct"));
    const boost::json::object body = sent.front().json().as_object();
    QCOMPARE(body.at("reason").as_string(), "price entered with an extra zero");
    QCOMPARE(body.at("customerId").as_string(), "cust-9");
    QCOMPARE(body.at("amountPaid").as_double(), 25.0);
    // A correction changes a document that already exists, so it carries no UUID of its own,
    // unlike a new one.
    QVERIFY(!body.contains("clientUuid"));
    const boost::json::array &lines = body.at("lines").as_array();
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines.at(1).as_object().at("variantId").as_string(), "v-jasmine");
    // The field is left out for a line without a variant, not sent as null.
    QVERIFY(!lines.at(0).as_object().contains("variantId"));
}

// The source's customer chosen by the prefill prices what is added afterwards
// for its tier, as a customer picked by hand does; the rebuilt lines keep
// their recorded prices.
void TestSalesEditor::correctedDocumentPricesNewLinesForItsCustomer()
{
    EditorRig rig;
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"), recordedInvoice());
    QTRY_VERIFY(editor->prefilled());
    // The document's own customer stands in until the list brings its tier.
    QTRY_VERIFY(editor->customer().has_value());
    // Polled, because the customer is set before its tier is known. Adding the product earlier
    // could price it without the tier.
    QTRY_COMPARE(editor->customer()->pricingCategoryId, std::optional<QString>(QStringLiteral("tier-w")));
    SalesLineTable *table = editor->lineTable();
    QTest::mouseClick(rig.child<QPushButton>("addLine"), Qt::LeftButton);
    pick(table->pickerAt(2), QStringLiteral("soap"));
    // The tier price, where the same product costs 10.00 without a tier.
    QCOMPARE(table->fieldAt(2, SalesLineModel::priceColumn)->text(), QStringLiteral("8.00"));
    // A recorded price is not recomputed when the tier arrives; otherwise a correction would
    // quietly change what the customer was charged.
    QCOMPARE(table->fieldAt(0, SalesLineModel::priceColumn)->text(), QStringLiteral("9.50"));
}

// The customers cannot be read and none are saved: the correction still
// goes out for the source document's customer, never as a walk-in's.
void TestSalesEditor::correctionKeepsItsCustomerWithoutTheList()
{
    EditorRig rig;
    rig.server.reply("GET", "/customers", Reply::json(R"({"error":"Down for maintenance"})", 503));
    // The rig's own open() would wait five seconds for customers that cannot come, so the base
    // version is called and the callback is passed here.
    SalesEditorScreen *editor = rig.ScreenRig::open<SalesEditorScreen>(
        SalesEditorRoute{.type = QStringLiteral("INVOICE"), .source = recordedInvoice(), .onSaved = [&rig] { ++rig.savedCalls; }});
    QTRY_VERIFY(editor->prefilled());
    // The list counts as empty only once the request has been made; before that it would be empty
    // anyway.
    QTRY_VERIFY(rig.server.countOf("GET", "/customers") >= 1);
    QVERIFY(editor->customers().isEmpty());
    QVERIFY(editor->customer().has_value());
    QCOMPARE(editor->customer()->id, QStringLiteral("cust-9"));

    QTest::mouseClick(rig.child<QPushButton>("saveDocument"), Qt::LeftButton);
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = rig.navigator.window()->findChild<QDialog *>("correctionDialog")) &&
                dialog->isVisible());
    typeInto(dialog->findChild<QLineEdit *>("correctionReason"), QStringLiteral("wrong quantity"));
    dialog->findChild<QPushButton *>("correctionAccept")->click();
    QTRY_COMPARE(rig.server.countOf("POST", "/sales-orders/so/7/correct"), 1);
    const boost::json::object body =
        rig.server.requestsTo("POST", "/sales-orders/so/7/correct").front().json().as_object();
    QCOMPARE(body.at("customerId").as_string(), "cust-9");
}

void TestSalesEditor::quotationEditIsPutWithoutReason()
{
    EditorRig rig;
    // The recorded invoice with only its type changed, so the differences below come from the type
    // alone.
    SalesOrder quote = recordedInvoice();
    quote.type = QStringLiteral("QUOTATION");
    SalesEditorScreen *editor = rig.open(QStringLiteral("QUOTATION"), quote);
    QTRY_VERIFY(editor->prefilled());
    QTest::mouseClick(rig.child<QPushButton>("saveDocument"), Qt::LeftButton);
    QTRY_COMPARE(rig.savedCalls, 1);
    // Editing a quotation asks for no reason: the save went through with no dialog to answer.
    QVERIFY(!rig.navigator.window()->findChild<QDialog *>("correctionDialog"));
    const auto sent = rig.server.requestsTo("PUT", "/sales-orders/so/7");
    QCOMPARE(sent.size(), size_t(1));
    const boost::json::object body = sent.front().json().as_object();
    QVERIFY(!body.contains("reason"));
    QVERIFY(!body.contains("clientUuid"));
    // The same record sends 25.0 when corrected as an invoice. As a quotation it sends 0, since a
    // quotation takes no payment.
    QCOMPARE(body.at("amountPaid").as_double(), 0.0);
}

void TestSalesEditor::newCustomerAndQuickAddedProduct()
{
    EditorRig rig;
    // Holds the callback that the editor passes along with its route. The test calls it in place
    // of the customer form, whose page is only a blank widget here.
    std::function<void(const Customer &)> onSaved;
    rig.routes().addRoute<NewCustomerRoute>([&](AppScope &, const NewCustomerRoute &route) {
        onSaved = route.onSaved;
        return new QWidget;
    });
    rig.server.reply("POST", "/products",
                     Reply::json(R"({"id":"p-kenkey","sku":"KEN1","name":"Kenkey","basePrice":12})", 201));
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    pick(editor->lineTable()->pickerAt(0), QStringLiteral("soap"));

    // The customer form is reached through its route; the customer it saves is chosen.
    QTest::mouseClick(rig.child<QToolButton>("newCustomer"), Qt::LeftButton);
    QVERIFY(onSaved);
    // The blank page is closed first, so the new customer arrives when the editor is on top again.
    // The callback was copied out of the route and stays valid after the page has gone.
    rig.navigator.pop();
    onSaved(salesCustomer(QStringLiteral("cust-new"), QStringLiteral("Ama Darko"), QStringLiteral("tier-w")));
    QCOMPARE(editor->customer()->id, QStringLiteral("cust-new"));
    QStringList names;
    for (const Customer &c : editor->customers())
        names << c.name;
    // The new customer is placed by name. The server's list had Kofi before Esi, so this order
    // also shows that the editor sorts.
    QCOMPARE(names, (QStringList{QStringLiteral("Ama Darko"), QStringLiteral("Esi Boateng"),
                                 QStringLiteral("Kofi Mensah")}));
    // Choosing a customer with a tier reprices the soap line from 10.00 to 8.00, just as a pick
    // from the list does.
    QCOMPARE(editor->lineTable()->fieldAt(0, SalesLineModel::priceColumn)->text(), QStringLiteral("8.00"));

    // A product that does not exist yet, made from the picker's create row.
    SearchPickerField *line = editor->lineTable()->pickerAt(0);
    line->lineEdit()->setFocus();
    // The field still holds the name of the picked soap. Selecting it makes the typing replace
    // that text.
    line->lineEdit()->selectAll();
    QTest::keyClicks(line->lineEdit(), QStringLiteral("Kenkey"));
    PickRowList *rows = line->rowList();
    QVERIFY(rows && rows->isVisible());
    // The create row is found by its kind and not by its position, because matches may stand
    // before it. Without one, the index stays -1 and the check fails.
    int create = -1;
    for (int i = 0; i < rows->rows().size(); ++i) {
        if (rows->rows().at(i).kind == PickRow::Kind::create)
            create = i;
    }
    QVERIFY(create >= 0);
    QCOMPARE(rows->rows().at(create).title, QStringLiteral("Add \"Kenkey\" as a new product"));
    // Emits the list's own signal in place of a mouse click on the row.
    Q_EMIT rows->rowPicked(create);
    QWidget *sheet = nullptr;
    QTRY_VERIFY((sheet = rig.navigator.window()->findChild<QWidget *>("quickAddProductSheet")) &&
                sheet->isVisible());
    typeInto(sheet->findChild<QLineEdit *>("sellingPrice"), QStringLiteral("12"));
    QTest::mouseClick(sheet->findChild<QPushButton *>("save"), Qt::LeftButton);
    // The line takes the product from the server's reply, with the id given there, and so only
    // once the reply has arrived.
    QTRY_COMPARE(editor->lines()->line(0).product->id, QStringLiteral("p-kenkey"));
    QCOMPARE(editor->lineTable()->fieldAt(0, SalesLineModel::priceColumn)->text(), QStringLiteral("12.00"));
    QCOMPARE(line->lineEdit()->text(), QStringLiteral("Kenkey"));
    // It joins the catalogue and its table: the next picker and the till offer it.
    QTRY_COMPARE(editor->lineTable()->products().size(), salesProducts().size() + 1);
    QTRY_VERIFY(wait(db::ReferenceStore(rig.database).products()).size() == salesProducts().size() + 1);
    QVERIFY(rig.scope.shared<catalog::CatalogProvider>().productWithId(u"p-kenkey"));
}

void TestSalesEditor::noProductsShowsTheEmptyState()
{
    EditorRig rig(false);
    // With an empty catalogue the rig's open() would run into its time limit, so the base version
    // is used.
    auto *editor =
        rig.ScreenRig::open<SalesEditorScreen>(SalesEditorRoute{.type = QStringLiteral("INVOICE")});
    // Waits until the catalogue has been read, so that "no products" is a result and not just the
    // state before loading.
    QTRY_VERIFY(rig.scope.shared<catalog::CatalogProvider>().loaded());
    QTRY_COMPARE(rig.client.unfinished(), 0);
    auto *body = editor->findChild<QStackedWidget *>();
    QCOMPARE(body->currentWidget()->objectName(), QStringLiteral("noProducts"));
}

void TestSalesEditor::closedWhileLoadsHang()
{
    EditorRig rig;
    // The products are made to hang as well, although they should not be asked for: the request
    // count below shows that the page goes without them.
    rig.server.reply("GET", "/products", Reply::hang());
    rig.server.reply("GET", "/customers", Reply::hang());
    rig.ScreenRig::open<SalesEditorScreen>(SalesEditorRoute{.type = QStringLiteral("INVOICE")});
    // Closing makes sense only once the request is on its way; otherwise nothing would be pending.
    QTRY_COMPARE(rig.server.countOf("GET", "/customers"), 1);
    // The products come from the catalogue: the service's whole list is never asked for.
    QCOMPARE(rig.server.countOf("GET", "/products"), 0);
    rig.closeTop();
    rig.server.releaseHung();
    // The customers' reply ends after the page has closed. It must not touch the page, show a
    // message or send anything.
    QTRY_COMPARE(rig.client.unfinished(), 0);
    QCOMPARE(rig.server.countOf("POST", "/sales-orders"), 0);
    QCOMPARE(rig.snack(), QString());
    QCOMPARE(rig.navigator.depth(), 1);
}

// The widgets, focus and key events used here need a full QApplication, which this macro creates.
QTEST_MAIN(TestSalesEditor)
#include "tst_sales_editor.moc"

// Escape leaves an untouched document at once; what the user entered is
// never dropped without asking, and "Stay" keeps it.
void TestSalesEditor::escapeAsksBeforeLeavingWhatWasEntered_data()
{
    // Names the one thing that the test changes before Escape. It is empty when nothing is
    // touched.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asks");
    QTest::newRow("untouched") << QString() << false;
    QTest::newRow("a product") << "product" << true;
    QTest::newRow("a customer") << "customer" << true;
    QTest::newRow("an amount paid") << "amount" << true;
    QTest::newRow("a price typed") << "price" << true;
    // Filling the form from its source does not count as something the user entered, so leaving it
    // needs no question.
    QTest::newRow("an unchanged correction") << "correction" << false;
}

void TestSalesEditor::escapeAsksBeforeLeavingWhatWasEntered()
{
    QFETCH(QString, change);
    QFETCH(bool, asks);
    EditorRig rig;
    const bool correction = change == u"correction";
    SalesEditorScreen *editor = correction ? rig.open(QStringLiteral("INVOICE"), recordedInvoice())
                                           : rig.open(QStringLiteral("INVOICE"));
    // Without this wait Escape could arrive before the source has been filled in, and the row
    // would not test what its name says.
    if (correction)
        QTRY_VERIFY(editor->prefilled());
    SalesLineTable *table = editor->lineTable();
    if (change == u"product")
        pick(table->pickerAt(0), QStringLiteral("soap"));
    else if (change == u"customer")
        pick(rig.child<SearchPickerField>("customerPicker"), QStringLiteral("Kofi"));
    else if (change == u"amount")
        typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("5"));
    else if (change == u"price")
        typeInto(table->fieldAt(0, SalesLineModel::priceColumn), QStringLiteral("4"));

    // A real key press goes to the widget with the focus, so Escape has to reach the page from
    // within a field as well. The editor itself gets it when nothing has the focus.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : editor, Qt::Key_Escape);
    if (!asks) {
        QTRY_COMPARE(rig.navigator.depth(), 1);
        QVERIFY(!openConfirm(&rig.navigator));
        return;
    }
    QTRY_VERIFY(openConfirm(editor));
    // False stands for "Stay". The short wait after it gives a wrong close time to happen before
    // the page is looked for.
    QVERIFY(answerConfirm(editor, false));
    QTest::qWait(50);
    QCOMPARE(rig.navigator.top(), editor);
    // Staying must not use up the question: a second Escape asks again, and this time the answer
    // lets the page go.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(openConfirm(editor));
    QVERIFY(answerConfirm(editor, true));
    QTRY_COMPARE(rig.navigator.depth(), 1);
    QCOMPARE(rig.posts().size(), size_t(0));
}

// Ctrl+S anywhere and Enter in a field save the document once, and the
// saved page leaves without asking.
void TestSalesEditor::keysSave_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("ctrlS");
    QTest::newRow("Ctrl+S in a line") << "quantity" << true;
    QTest::newRow("Enter in a line") << "quantity" << false;
    QTest::newRow("Enter in the amount") << "amount" << false;
    QTest::newRow("Enter after a pick") << "picker" << false;
}

void TestSalesEditor::keysSave()
{
    QFETCH(QString, where);
    QFETCH(bool, ctrlS);
    EditorRig rig;
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    // Paid in full: a walk-in may take it.
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("4.50"));
    pick(editor->lineTable()->pickerAt(0), QStringLiteral("salt"));
    // After a pick the focus is still in the picker. The first Enter took the row, so the next one
    // is free to save.
    QWidget *target = editor->lineTable()->pickerAt(0)->lineEdit();
    if (where == u"quantity") {
        target = editor->lineTable()->fieldAt(0, SalesLineModel::quantityColumn);
        // Two salts at 2.25 come to the 4.50 entered above. The rows that leave the quantity at 1
        // pay more than their total of 2.25, and the invoice is saved all the same.
        typeInto(static_cast<QLineEdit *>(target), QStringLiteral("2"));
    } else if (where == u"amount") {
        target = rig.child<QLineEdit>("amountPaid");
        typeInto(static_cast<QLineEdit *>(target), QStringLiteral("4.5"));
    }
    // Makes sure that the key is pressed where the user's focus really is, not sent to a field
    // that has lost it.
    QCOMPARE(QApplication::focusWidget(), target);
    if (ctrlS)
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    else
        QTest::keyClick(target, Qt::Key_Return);
    QTRY_COMPARE(rig.savedCalls, 1);
    QCOMPARE(rig.navigator.depth(), 1);
    QVERIFY(!openConfirm(&rig.navigator));
    QCOMPARE(rig.posts().size(), size_t(1));
    // Enter must not add a row or be handled as another pick, so the document still has its single
    // line.
    QCOMPARE(rig.posts().front().json().as_object().at("lines").as_array().size(), size_t(1));
}

// A pick keeps the focus in its picker, so that Tab goes on through the
// document, never back to the app bar.
void TestSalesEditor::tabAfterAPickGoesToTheNextField()
{
    EditorRig rig;
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    auto *customer = rig.child<SearchPickerField>("customerPicker");
    pick(customer, QStringLiteral("Kofi"));
    QCOMPARE(editor->customer()->id, QStringLiteral("cust-1"));
    // Picking must leave the focus here, since Tab starts from the focused widget.
    QVERIFY(customer->lineEdit()->hasFocus());
    QTest::keyClick(customer->lineEdit(), Qt::Key_Tab);
    QWidget *next = QApplication::focusWidget();
    QVERIFY(next);
    QVERIFY(next != customer->lineEdit());
    QVERIFY(!rig.child<QWidget>("appBar")->isAncestorOf(next));
    // Any field of the card will do, because this test does not depend on which one follows the
    // customer.
    QVERIFY(rig.child<QWidget>("salesCard")->isAncestorOf(next));

    SalesLineTable *table = editor->lineTable();
    pick(table->pickerAt(0), QStringLiteral("soap"));
    QCOMPARE(editor->lines()->line(0).product->id, QStringLiteral("p-soap"));
    QVERIFY(table->pickerAt(0)->lineEdit()->hasFocus());
    QTest::keyClick(table->pickerAt(0)->lineEdit(), Qt::Key_Tab);
    // Within the table the next stop is fixed: the quantity in the same row.
    QCOMPARE(QApplication::focusWidget(), table->fieldAt(0, SalesLineModel::quantityColumn));
}

// The page is scrolled to its Save button; the cell that stops the save is
// brought back into view with the focus in it.
void TestSalesEditor::failedSaveShowsItsCell()
{
    EditorRig rig;
    SalesEditorScreen *editor = rig.open(QStringLiteral("INVOICE"));
    SalesLineTable *table = editor->lineTable();
    // Enough rows to make the page taller than its viewport, so that the first row and the Save
    // button cannot both be in view. The first row is there from the start, so only the others are
    // added.
    for (int row = 0; row < 14; ++row) {
        if (row > 0)
            QTest::mouseClick(rig.child<QPushButton>("addLine"), Qt::LeftButton);
        pick(table->pickerAt(row), QStringLiteral("salt"));
    }
    QLineEdit *qty = table->fieldAt(0, SalesLineModel::quantityColumn);
    // A quantity that cannot be read, placed in the row farthest from the Save button.
    typeInto(qty, QStringLiteral("2x"));
    auto *scroll = rig.child<QScrollArea>("formScroll");
    auto *save = rig.child<QPushButton>("saveDocument");
    // Maps the widget's rectangle to the viewport and asks that all of it lie inside, so a cell
    // cut off at the edge does not count as in view.
    const auto shown = [scroll](QWidget *w) {
        const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        return scroll->viewport()->rect().contains(at);
    };
    // Once the page has grown with its lines.
    QTRY_VERIFY((scroll->ensureWidgetVisible(save), shown(save) && !shown(qty)));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(rig.snack(), QStringLiteral("Row 1, Qty: Enter a quantity such as 2 or 1.5"));
    // The save has to do both, move the focus and scroll. Focus alone could leave the user typing
    // into a cell that is out of sight.
    QVERIFY(qty->hasFocus());
    QVERIFY(shown(qty));
    QCOMPARE(rig.posts().size(), size_t(0));
}
