// The forms that write a document to this computer's outbox before it goes,
// saving onto a database that keeps no write (a full disk, a file that cannot
// be written): each says so in the one text for it, records nothing, sends
// nothing, and keeps what the user entered.
#include "features/cash/cash_book_screen.h"
#include "features/payments/payment_dialogs.h"
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"
#include "features/sales/document/invoice_screen.h"
#include "features/sales/editor/sales_editor_screen.h"
#include "features/sales/editor/sales_line_model.h"
#include "features/sales/editor/sales_line_table.h"
#include "features/stock/stock_screen.h"

#include "core/async.h"
#include "core/json.h"
#include "data/local/outbox_store.h"
#include "services/cash/cash_records.h"
#include "services/catalog/product_pictures.h"
#include "services/messaging/messaging_service.h"
#include "shared/bottom_sheet.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/record_list_view.h"

#include "refused_writes.h"
#include "screen_shot.h"
#include "signed_in_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// The words typed into the pickers, "soap" and "Milo", each match just one of these two, so Enter
// on the first match is never in doubt.
const char *kProducts = R"([
  {"id":"p-soap","sku":"SOAP1","name":"Bar soap","basePrice":10,"costPrice":6},
  {"id":"p-milo","sku":"MIL400","name":"Milo 400g","basePrice":42.5,"costPrice":35}
])";

// One user of every form: the owner, with what each form reads answered.
struct FormRig : SignedInRig
{
    // Prepares all that the six forms read, so one rig serves any of them. Order counts: the owner
    // flag is set before the session is restored, and the /settings answer is in place before the
    // settings are loaded. Writes are still allowed while this runs; the test refuses them only
    // once the rig is complete.
    FormRig() : SignedInRig(QStringLiteral("ADMIN"))
    {
        prefs.setValue(QStringLiteral("isOwner"), true);
        wait(session.restore());
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS","businessType":"retail"})"));
        wait(scope.settings().load());
        cacheProducts(QString::fromUtf8(kProducts));
        scope.provide<MessagingService>(
            [](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
        scope.provide<catalog::ProductPictures>(
            [](AppScope &) { return std::make_unique<catalog::ProductPictures>(); });
        payments::providePaymentDialogs(scope);
        server.reply("GET", "/branches", Reply::json(R"([{"id":"b1","name":"Main shop","code":"M"}])"));
        server.reply("GET", "/cash/books",
                     Reply::json(R"([{"id":"b1","name":"Petty cash","currency":"GHS","balance":130}])"));
        server.reply("GET", "/cash/reminder", Reply::json(R"({"enabled":false})"));
        server.reply("GET", "/cash/categories", Reply::json("[]"));
        server.reply("GET", "/cash/entries", Reply::json("[]"));
        // Four in stock, so the adjustment of -3 made below leaves 1 and does not go below zero.
        server.reply("GET", "/stock/items",
                     Reply::json(R"([{"id":"s1","branchId":"b1","productId":"p-milo","quantity":4}])"));
        server.reply("GET", "/pricing-categories", Reply::json(R"([{"id":"t-r","name":"Retail"}])"));
        server.reply("GET", "/product-categories", Reply::json("[]"));
        server.reply("GET", "/taxes", Reply::json("[]"));
        server.reply("GET", "/suppliers",
                     Reply::json(R"([{"id":"sup-1","name":"Kasapreko Distributors"},)"
                                 R"({"id":"sup-cash","name":"Cash Purchase"}])"));
        // Answers by supplier: sup-1 has one unpaid bill of 100, and any other supplier, or none,
        // gets an empty list. supplierPayment relies on this when it waits for exactly one bill.
        server.route("GET", "/purchases", [](const RecordedRequest &r) {
            return Reply::json(r.param("supplierId") == "sup-1"
                                   ? R"([{"id":"pur-1","supplierId":"sup-1","purchaseNo":"PUR-0001",)"
                                     R"("total":100,"balance":100,"createdAt":"2026-03-01T10:00:00Z"}])"
                                   : "[]");
        });
        server.reply("GET", "/purchases/payments", Reply::json("[]"));
        server.reply("GET", "/shipments", Reply::json("[]"));
        server.reply("GET", "/settings/rates", Reply::json("[]"));
        server.reply("GET", "/customers", Reply::json(R"([{"id":"c1","name":"Kwame Mensah"}])"));
        // A total of 100 with 40 paid leaves 60 owing, so the payment of 25 typed in
        // customerPayment stays within the balance.
        server.reply("GET", "/sales-orders/i1",
                     Reply::json(R"({"id":"i1","orderNo":"INV-0001","type":"INVOICE",
            "status":"CONFIRMED","branchId":"b1","customerId":"c1","customer":{"id":"c1","name":"Kwame Mensah"},
            "subtotal":100,"taxTotal":0,"total":100,"amountPaid":40,"createdAt":"2026-03-05T14:05:00",
            "lines":[{"id":"l1","productId":"p-soap","description":"Bar soap","quantity":10,"unitPrice":10,
                      "discountPct":0,"taxRate":0,"lineTotal":100}]})"));
        navigator.push(new QWidget); // the page each form returns to
    }

    // Finds a dialog by name among the window's children, passing over hidden ones, since a closed
    // dialog can stay a child until it is deleted. Gives null when none is showing, so callers
    // poll it while the dialog opens.
    template <typename D = QDialog> D *dialog(const char *name) const
    {
        for (D *d : navigator.window()->findChildren<D *>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
};

// Replaces the field's text by key events, as a user would. Unlike setText, this makes the field
// emit textEdited, which a form may listen to. The Delete clears the old text even when the new
// text is empty.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Types into the picker and takes the first match with Enter, as a user does.
void pick(SearchPickerField *picker, const QString &typed)
{
    // A widget takes keyboard focus only in the active window, and the picker may sit in a dialog
    // with a window of its own, so that window is activated before typing.
    QApplication::setActiveWindow(picker->window());
    (void)QTest::qWaitForWindowActive(picker->window());
    typeInto(picker->lineEdit(), typed);
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
}

// A form driven to its save: what it says, and whether it still holds what was entered.
struct Saved
{
    // The message the form showed, or empty when none came in time.
    QString told;
    // False unless a form proves otherwise. A form that never got its dialog open returns an empty
    // Saved, which then fails both checks in the test.
    bool kept = false;
};
using Form = std::function<Saved(FormRig &)>;

// Polls for up to ten seconds until the text is not empty, then reads it once more. Running out of
// time is not reported here: the empty text comes back and fails the comparison in the test.
QString waitedText(const std::function<QString()> &text)
{
    (void)QTest::qWaitFor([&text] { return !text().isEmpty(); }, 10000);
    return text();
}

Saved cashEntry(FormRig &rig)
{
    // The same book as the rig's /cash/books answer, so the screen is opened on an id that the
    // service also knows.
    const QList<cash::CashBook> books = cash::cashBooksOf(
        json::parse(std::string_view(R"([{"id":"b1","name":"Petty cash","currency":"GHS","balance":130}])")));
    rig.open<cash::CashBookScreen>(books.front());
    // The button can exist before it may be used, so the click waits until it is enabled; a click
    // on a disabled button does nothing.
    auto *cashOut = rig.child<QPushButton>("cashOut");
    (void)QTest::qWaitFor([cashOut] { return cashOut->isEnabled(); }, 10000);
    QTest::mouseClick(cashOut, Qt::LeftButton);
    (void)QTest::qWaitFor([&rig] { return BottomSheet::current(rig.navigator.top()) != nullptr; }, 5000);
    // A QPointer turns null if the sheet is deleted. The last line tests it before touching the
    // amount field, which is a child of the sheet and would go with it.
    QPointer<BottomSheet> sheet = BottomSheet::current(rig.navigator.top());
    if (!sheet)
        return {};
    auto *amount = sheet->findChild<QLineEdit *>(QStringLiteral("entryAmount"));
    typeInto(amount, QStringLiteral("12.5"));
    sheet->findChild<QPushButton *>(QStringLiteral("saveEntry"))->click();
    auto *error = sheet->findChild<QLabel *>(QStringLiteral("entryError"));
    // The label's text counts only while the label is shown in its window, so text sitting in a
    // hidden label is not taken for a message.
    const QString told =
        waitedText([error] { return error->isVisibleTo(error->window()) ? error->text() : QString(); });
    return {told, sheet && sheet->isOpen() && amount->text() == u"12.5"};
}

Saved stockAdjustment(FormRig &rig)
{
    auto *screen = rig.open<stock::StockScreen>();
    (void)QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000);
    // Started without waiting for its end, so that this function can go on to find the dialog and
    // work in it.
    startDetached(screen->openAdjustment());
    QDialog *d = nullptr;
    (void)QTest::qWaitFor([&] { return (d = rig.dialog("adjustmentDialog")) != nullptr; }, 5000);
    if (!d)
        return {};
    pick(d->findChild<SearchPickerField *>(QStringLiteral("stockProduct")), QStringLiteral("Milo"));
    auto *quantity = d->findChild<QLineEdit *>(QStringLiteral("adjustQuantity"));
    typeInto(quantity, QStringLiteral("-3"));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("saveAdjustment")), Qt::LeftButton);
    // The dialog found by name is taken to be a DialogFrame without a check. This form reports on
    // the dialog's own failure line, not in a snack.
    QLabel *line = static_cast<ui::DialogFrame *>(d)->failureLine();
    const QString told = waitedText([line] { return line->text(); });
    // Kept means that the dialog is still open with -3 in its field, ready to be saved again.
    return {told, d->isVisible() && quantity->text() == u"-3"};
}

// Pays 25 on invoice i1 from its document page. This dialog is not expected to stay open, so the
// result is judged by the page behind it.
Saved customerPayment(FormRig &rig)
{
    rig.open<sales::InvoiceScreen>(QStringLiteral("i1"));
    (void)QTest::qWaitFor(
        [&rig] {
            QWidget *page = rig.maybeChild<QWidget>("documentPage");
            return page && page->isVisible();
        },
        10000);
    rig.child<QPushButton>("documentReceivePayment")->click();
    QDialog *d = nullptr;
    (void)QTest::qWaitFor([&] { return (d = rig.dialog("paymentDialog")) != nullptr; }, 5000);
    if (!d)
        return {};
    typeInto(d->findChild<QLineEdit *>(QStringLiteral("paymentAmount")), QStringLiteral("25"));
    d->findChild<QPushButton *>(QStringLiteral("paymentConfirm"))->click();
    // One GET of the invoice is the page's first load. A second would mean that the page had
    // fetched it again, as if the payment had changed it.
    const QString told = waitedText([&rig] { return rig.snack(); });
    // The dialog hands its answer over as it closes: the invoice stays, its balance as it was.
    return {told,
            rig.maybeChild<QWidget>("documentPage") && rig.server.countOf("GET", "/sales-orders/i1") == 1};
}

Saved supplierPayment(FormRig &rig)
{
    auto *screen = rig.open<purchasing::PurchaseScreen>(false);
    (void)QTest::qWaitFor([screen] { return !screen->loading(); }, 10000);
    screen->showSection(purchasing::PurchaseScreen::paySupplier);
    purchasing::PaySupplierPage *page = screen->payPage();
    // Runs detached while the wait below watches for its result: the single bill that the rig
    // serves for sup-1.
    startDetached(page->selectSupplier(QStringLiteral("sup-1")));
    (void)QTest::qWaitFor([page] { return page->bills().size() == 1; }, 10000);
    QTableView *table = page->billList()->table();
    // A table receives mouse events on its viewport, and visualRect gives viewport coordinates, so
    // the click lands in the middle of the first cell. That opens the payment dialog for the bill.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    QDialog *d = nullptr;
    (void)QTest::qWaitFor([&] { return (d = rig.dialog("billPaymentDialog")) != nullptr; }, 5000);
    if (!d)
        return {};
    auto *amount = d->findChild<QLineEdit *>(QStringLiteral("payAmount"));
    typeInto(amount, QStringLiteral("60"));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("confirmPay")), Qt::LeftButton);
    const QString told = waitedText([&rig] { return rig.snack(); });
    // Unlike the customer's payment, this dialog must stay open, still holding 60 of the 100 owed.
    return {told, d->isVisible() && amount->text() == u"60"};
}

// The supplier and the line are set through the form and its model, not typed; only the receive
// button is clicked. The test is therefore about the save and not about the entry fields.
Saved goodsReceipt(FormRig &rig)
{
    auto *screen = rig.open<purchasing::PurchaseScreen>(false);
    purchasing::ReceiptForm *form = screen->receiptForm();
    (void)QTest::qWaitFor([screen, form] { return !screen->loading() && !form->preparing(); }, 10000);
    // The suppliers are there to search only after the wait above. If sup-cash were missing, the
    // loop would choose nobody and raise no error here.
    for (const Supplier &s : form->suppliers())
        if (s.id == u"sup-cash")
            form->chooseSupplier(s);
    purchasing::ReceiptLineModel *lines = form->lines();
    // Built by hand with the same id, name and prices as the soap in kProducts, so it stands for a
    // product the rig has cached.
    Product soap;
    soap.id = QStringLiteral("p-soap");
    soap.name = QStringLiteral("Bar soap");
    soap.costPrice = 6;
    soap.basePrice = 10;
    lines->choose(0, soap);
    // Quantity and cost are set after the product is chosen, so that 2 and 5 stand whatever
    // choosing put in the row; the product's own cost is 6.
    lines->setData(lines->index(0, purchasing::ReceiptLineModel::qtyColumn), QStringLiteral("2"));
    lines->setData(lines->index(0, purchasing::ReceiptLineModel::costColumn), QStringLiteral("5"));
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    const QString told = waitedText([&rig] { return rig.snack(); });
    // The form must still show its receive section and hold the line. Comparing with == is exact
    // here, as 2 has an exact double form.
    return {told, screen->section() == purchasing::PurchaseScreen::receive && lines->line(0).qty == 2.0};
}

Saved salesDocument(FormRig &rig)
{
    // The editor outlives this function, as the rig holds the navigator it was opened on. Sharing
    // the counter keeps it valid if onSaved is called after the return.
    auto saved = std::make_shared<int>(0);
    auto *editor = rig.open<sales::SalesEditorScreen>(SalesEditorRoute{
        .type = QStringLiteral("QUOTATION"), .source = std::nullopt, .onSaved = [saved] { ++*saved; }});
    (void)QTest::qWaitFor(
        [editor] { return !editor->lineTable()->products().isEmpty() && !editor->lineTable()->preparing(); },
        10000);
    // Row 0 is there from the start, and its picker has rows to offer only after the wait above.
    pick(editor->lineTable()->pickerAt(0), QStringLiteral("soap"));
    QLineEdit *quantity = editor->lineTable()->fieldAt(0, sales::SalesLineModel::quantityColumn);
    typeInto(quantity, QStringLiteral("2"));
    QTest::mouseClick(rig.child<QPushButton>("saveDocument"), Qt::LeftButton);
    const QString told = waitedText([&rig] { return rig.snack(); });
    // Three signs together: onSaved was never called, the editor is still the top page, and the
    // quantity still reads 2.
    return {told, *saved == 0 && rig.navigator.top() == editor && quantity->text() == u"2"};
}

} // namespace

// Lets Qt Test carry a Form in a data column and hand it back through QFETCH. It must stand
// outside any namespace, which is why it comes after the unnamed one closes.
Q_DECLARE_METATYPE(Form)

class TestUnsavedForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Crosses six forms with two causes, which gives twelve rows, tagged like "cash entry, disk
    // full". A new form needs only a function that returns Saved and an entry in the list.
    void aFormOnADatabaseThatKeepsNothingSaysSo_data()
    {
        QTest::addColumn<Form>("form");
        // The cause travels as an int, which needs no metatype declaration, and is cast back to
        // Refused in the test.
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("told");
        const QList<std::pair<const char *, Form>> forms{{"cash entry", cashEntry},
                                                         {"stock adjustment", stockAdjustment},
                                                         {"customer payment", customerPayment},
                                                         {"supplier payment", supplierPayment},
                                                         {"goods receipt", goodsReceipt},
                                                         {"sales document", salesDocument}};
        const QList<std::tuple<const char *, Refused, QString>> causes{
            {"disk full", Refused::diskFull,
             QStringLiteral("Could not save on this computer: its disk is full. Nothing was recorded.")},
            {"read only", Refused::readOnly,
             QStringLiteral("Could not save on this computer: its database cannot be written. Nothing was "
                            "recorded.")}};
        for (const auto &[name, form] : forms)
            for (const auto &[cause, refused, told] : causes)
                QTest::addRow("%s, %s", name, cause) << form << int(refused) << told;
    }
    void aFormOnADatabaseThatKeepsNothingSaysSo()
    {
        QFETCH(Form, form);
        QFETCH(int, refused);
        QFETCH(QString, told);
        FormRig rig;
        // Each row has a fresh rig, and its database starts refusing only now, so whatever the
        // set-up stores is stored first.
        QVERIFY(refuseWrites(rig.database, Refused(refused)));
        const Saved saved = form(rig);
        // Pictured before the checks, so a failing row leaves its picture too. Spaces in the tag
        // become hyphens: "cash entry, disk full" gives "unsaved-cash-entry,-disk-full".
        shootScreen(rig.navigator.window(),
                    QStringLiteral("unsaved-%1")
                        .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        // The form may add words of its own around the shared text, so it is looked for within the
        // message. The whole message is printed on failure.
        QVERIFY2(saved.told.contains(told), qPrintable(saved.told));
        QVERIFY(saved.kept);
        // An empty outbox shows that the refused write left no document waiting to be sent later.
        QCOMPARE(wait(db::OutboxStore(rig.database).pending()).size(), 0);
        // Nothing went to the service either: the outbox row comes first.
        for (const RecordedRequest &r : rig.server.requests())
            QVERIFY2(r.method == "GET", r.path.c_str());
    }
};

int main(int argc, char **argv)
{
    // The rigs and forms are made of widgets, so the application object must exist before the
    // first row runs.
    QApplication app(argc, argv);
    TestUnsavedForms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_unsaved_forms.moc"
