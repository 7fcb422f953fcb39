// The purchasing screen on the in-process stand-in, as a user meets it: its
// reads (every one refused, one hanging, two failing at different times,
// null answers, the newest load winning), the goods receipt (the cash
// supplier, foreign currency, on-hand figures, a figure that does not
// read) and its post (the body, one UUID per confirmed receipt reused on a
// retry, queued when no answer comes, a refusal keeping the form), and the
// screen closed while its requests hang.
#include "features/purchasing/goods_receipt/line_transport_dialog.h"
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/goods_receipt/receipt_pick_items.h"
#include "features/purchasing/purchase_screen.h"

#include "core/async.h"
#include "core/format.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/local/outbox_store.h"
#include "data/local/reference_store.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/code_index.h"
#include "services/purchasing/purchase_record.h"
#include "shared/currency_rate_field.h"
#include "shared/empty_state.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/ui/line_table.h"
#include "shared/ui/notice.h"
#include "shared/ui/segmented_control.h"

#include "confirm_answer.h"
#include "screen_rig.h"
#include "screen_shot.h"
#include "task_wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

// Figures the later checks are worked from: the soap sells at 10 and costs 6, which is where
// margins such as 67% come from. The name and SKU are also what the picker tests type and compare,
// so a change here reaches their expected texts.
const char *kProducts = R"([
  {"id":"p-soap","sku":"SOAP1","name":"Bar soap","basePrice":10,"costPrice":6},
  {"id":"p-milk","sku":"MILK1","name":"Tin milk","basePrice":12,"costPrice":8,"trackExpiry":true}
])";
// Two entries differ in case alone, so that the match on the cash supplier's name can be tested as
// exact. The count matters too: reads() and newestLoadWins() recognise this list by its size of 3.
const char *kSuppliers = R"([
  {"id":"sup-1","name":"Kasapreko Distributors","contactPerson":"Ama","phone":"0244"},
  {"id":"sup-cash","name":"Cash Purchase"},
  {"id":"sup-lower","name":"cash purchase"}
])";
// The tests expect a new receipt to start at b1 and use b2 as the branch to switch to.
const char *kBranches = R"([{"id":"b1","name":"Main shop","code":"M"},{"id":"b2","name":"Store","code":"S"}])";

// Sets up the local store and the scripted answers before a test opens the screen, and on the way
// out lets every held request finish. A test that wants another answer for a path scripts it again
// on the rig's server, before the request it is meant for is sent.
struct PurchaseRig : ScreenRig
{
    // With answerAll false no read is scripted, and the test gives the answers itself. With
    // withProducts false no products are cached, either because the test needs an empty catalogue
    // or because it caches its own list.
    explicit PurchaseRig(bool answerAll = true, bool withProducts = true)
    {
        if (withProducts)
            cacheProducts(QString::fromUtf8(kProducts));
        // The same product stands at 4 in b1 and at -3 in b2. Different figures, one of them below
        // nought, make it visible which branch a row or a line was worked out for.
        const QList<std::pair<QString, QString>> stock{
            {QStringLiteral("s1"),
             QStringLiteral(R"({"id":"s1","branchId":"b1","productId":"p-soap","quantity":4})")},
            {QStringLiteral("s2"),
             QStringLiteral(R"({"id":"s2","branchId":"b2","productId":"p-soap","quantity":-3})")}};
        wait(db::ReferenceStore(database).writeRows(db::ReferenceTable::Stock, stock, {}));
        if (answerAll) {
            server.reply("GET", "/branches", Reply::json(kBranches));
            server.reply("GET", "/suppliers", Reply::json(kSuppliers));
            server.reply("GET", "/purchases", Reply::json("[]"));
            server.reply("GET", "/shipments", Reply::json("[]"));
            server.reply("GET", "/pricing-categories", Reply::json("[]"));
            server.reply("GET", "/settings/rates", Reply::json("[]"));
        }
        // A plain page lies under the screen, so closing or leaving the screen uncovers another
        // page, and a test can tell by the navigator's top that the screen has gone.
        navigator.push(new QWidget);
    }
    // This body runs before the base rig's members are destroyed, so the server and the client are
    // still there to finish the requests. Hung replies have to be let go first, or the count of
    // unfinished requests could not fall. The wait ends after 10 seconds at the latest and its
    // outcome is not checked.
    ~PurchaseRig()
    {
        server.releaseHung();
        (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000);
    }

    PurchaseScreen *openReady()
    {
        // Waits for two things: the lists from the server, and the picker rows the form makes
        // after them. A test that typed into a picker earlier would meet rows still on their way.
        // The wait's outcome is dropped, so after 8 seconds the screen comes back in whatever
        // state it is in.
        auto *screen = open<PurchaseScreen>(false);
        (void)QTest::qWaitFor([screen] { return !screen->loading() && !screen->receiptForm()->preparing(); }, 8000);
        return screen;
    }
    QString snack() const
    {
        // With no snack bar showing the text is empty, so a test can poll this without a null
        // check.
        SnackBar *bar = SnackBar::current(&navigator);
        return bar ? bar->text() : QString();
    }
    // Hands back a fresh copy at each call. An element may be used within the same statement, as
    // in bodyOf(rig.posts().front()), but a reference kept beyond it would dangle.
    std::vector<RecordedRequest> posts() const { return server.requestsTo("POST", "/purchases/receive"); }
};

// The old text is deleted with a key of its own rather than overwritten by the first character.
// That is what lets an empty text clear the field, since keyClicks() sends nothing for it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Fills the form as a user would: supplier, then lines through the model.
void fill(ReceiptForm *form, const QString &supplierId, QList<std::pair<int, double>> soapLines)
{
    // An id that is not in the form's list chooses nothing and leaves the supplier as it was. The
    // lists must therefore be loaded before this is called, which openReady() waits for.
    for (const Supplier &s : form->suppliers()) {
        if (s.id == supplierId)
            form->chooseSupplier(s);
    }
    ReceiptLineModel *model = form->lines();
    for (int i = 0; i < soapLines.size(); ++i) {
        if (i > 0)
            model->addLine();
        Product soap;
        soap.id = QStringLiteral("p-soap");
        soap.name = QStringLiteral("Bar soap");
        soap.costPrice = 6;
        soap.basePrice = 10;
        // The product is chosen before the figures are set, because choosing it brings the
        // product's own cost. The cost set afterwards replaces that and counts as typed, so a
        // later change of currency leaves it as it is: 5 stays 5 in USD.
        model->choose(i, soap);
        model->setData(model->index(i, ReceiptLineModel::qtyColumn), QString::number(soapLines[i].first));
        model->setData(model->index(i, ReceiptLineModel::costColumn), QString::number(soapLines[i].second));
    }
}

// The picker of a line's product, its editor opened as a click does.
SearchPickerField *openPicker(ReceiptForm *form, int row)
{
    // A real click at the middle of the cell makes the table create its editor, and the editor may
    // appear a little later, hence the wait. The result is null when no editor comes or when it is
    // of another type, so callers check it before use.
    ui::LineTable *table = form->lineTable();
    const QModelIndex cell = form->lines()->index(row, ReceiptLineModel::productColumn);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    if (!QTest::qWaitFor([&] { return table->editorAt(row, ReceiptLineModel::productColumn) != nullptr; }))
        return nullptr;
    return qobject_cast<SearchPickerField *>(table->editorAt(row, ReceiptLineModel::productColumn));
}

// The rows the picker shows, "title|subtitle"; none while its list is hidden.
QStringList shownRows(const SearchPickerField *picker)
{
    QStringList out;
    // The row list may not exist yet, so it is tested before its visibility. An empty result
    // therefore means either no list or a hidden one, and callers poll until the rows they expect
    // appear.
    if (picker->rowList() && picker->rowList()->isVisible()) {
        for (const PickRow &r : picker->rowList()->rows())
            out << r.title + u'|' + r.subtitle;
    }
    return out;
}

boost::json::object bodyOf(const RecordedRequest &r)
{
    // The object is returned by value, so it outlives the parsed document, which is a temporary. A
    // body that is not a JSON object ends in an exception, not in an empty object.
    return json::parse(QByteArray::fromStdString(r.body)).as_object();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and
// supplies the rows for the slot of the same name without that ending, which reads them with
// QFETCH. Tests that need a screen build a rig of their own, so no form, store or scripted answer
// carries over from one row to the next.
class TestPurchaseScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
    void newestLoadWins();
    void cashSupplierAndForeignReceipt();
    void aChosenProductsCostComesAtTheReceiptsRate_data();
    void aChosenProductsCostComesAtTheReceiptsRate();
    void aProductsCostFollowsTheReceiptsTerms_data();
    void aProductsCostFollowsTheReceiptsTerms();
    void onHandFollowsTheBranch();
    void pickerRows_data();
    void pickerRows();
    void typedBeforeThePickerRowsArrive_data();
    void typedBeforeThePickerRowsArrive();
    void pickerRowsFollowTheCatalogue_data();
    void pickerRowsFollowTheCatalogue();
    void correctionTakesItsBranchAndWaitsForAPost();
    void aCorrectionTakesOnlyWhatItCanRead_data();
    void aCorrectionTakesOnlyWhatItCanRead();
    void aShopSizedCatalogue();
    void postSendsOnceAndResets();
    void aPostingBringsTheNewStockAndCost();
    void retryKeepsTheUuidAndRefusalKeepsTheForm();
    void offlineIsQueuedUnderTheAttemptsUuid();
    void unreadableFigureBlocksThePost();
    void transportOfOneLine();
    void leavingOrderModeWithShipmentsClearsCarriage();
    void quickSupplier();
    void leavingAHalfEnteredReceiptAsks();
    void closedWhileItsRequestHangs();
};

void TestPurchaseScreen::reads_data()
{
    // This word picks the scripted answers in reads(). In each row one of the two texts is filled:
    // a panel text means the whole screen gives way to an error, a strip text means the screen
    // shows with a notice about the part that failed.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("panel"); // a pattern of the whole text
    QTest::addColumn<QString>("strip");
    QTest::newRow("every read refused")
        << "refused" << QStringLiteral("You do not have permission to do that\\.") << QString();
    QTest::newRow("one read hangs, nothing cached")
        << "hang" << QString() << QStringLiteral("Some of this screen did not load: /shipments: No connection to the server.");
    QTest::newRow("two delayed failures: the earlier arrival's text")
        << "two" << QString() << QStringLiteral("Some of this screen did not load: suppliers down");
    // The long lists are streamed: null for a list is a malformed answer, named as such.
    QTest::newRow("null answers") << "null"
                                  << QStringLiteral("/(suppliers|purchases|shipments): Unexpected data: "
                                                    "(supplier|purchase|shipment) is not a list\\.")
                                  << QString();
}

void TestPurchaseScreen::reads()
{
    QFETCH(QString, how);
    QFETCH(QString, panel);
    QFETCH(QString, strip);
    // The rows that expect the full error panel run without cached products. The rows that expect
    // the strip have products in the cache.
    const bool emptyCatalogue = how == u"refused" || how == u"null";
    PurchaseRig rig(false, !emptyCatalogue);
    for (const char *path : {"/branches", "/suppliers", "/purchases", "/shipments", "/pricing-categories"}) {
        // The default answer is a good one, with the real suppliers so that the check for 3 of
        // them holds in the strip rows. The branches below replace it for all paths or for the
        // chosen ones.
        Reply reply = Reply::json(std::string(path) == "/suppliers" ? kSuppliers : "[]");
        if (how == u"refused")
            reply = Reply::json(R"({"message":"no"})", 403);
        else if (how == u"null")
            reply = Reply::json("null");
        else if (how == u"hang" && std::string(path) == "/shipments")
            reply = Reply::hang();
        else if (how == u"two" && std::string(path) == "/branches")
            reply = Reply::json(R"({"error":"branches down"})", 500).delayed(600);
        else if (how == u"two" && std::string(path) == "/purchases")
            reply = Reply::json(R"({"error":"suppliers down"})", 500).delayed(100);
        rig.server.reply("GET", path, reply);
    }
    if (how == u"two") // named by what arrived first, whatever the path
        rig.server.reply("GET", "/purchases", Reply::json(R"({"error":"suppliers down"})", 500).delayed(100));
    auto *screen = rig.open<PurchaseScreen>(false);
    // In the "hang" row nothing releases the held reply before the rig is destroyed. loading() can
    // therefore turn false only if the wait for /shipments is given up without an answer, and that
    // has to happen within 8 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 8000);
    EmptyState *error = rig.maybeChild<EmptyState>("loadError");
    // Compares in both directions: the panel must show when a text is expected and must not show
    // otherwise. The null test allows for a panel that was never created.
    QCOMPARE(error != nullptr && error->isVisible(), !panel.isEmpty());
    if (!panel.isEmpty()) {
        QVERIFY(error->findChild<QLabel *>(QString(), Qt::FindChildrenRecursively));
        bool found = false;
        // Anchoring makes the pattern cover a label's whole text, so a longer message that merely
        // contains the words does not pass. One matching label among those in the panel is enough.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(panel));
        for (QLabel *l : error->findChildren<QLabel *>())
            found = found || pattern.match(l->text()).hasMatch();
        QVERIFY2(found, qPrintable(panel));
        // The strip and the filled form are checked in the rows without a panel only, since with
        // the panel up there is no partly loaded screen to look at.
        return;
    }
    auto *notice = rig.child<ui::Notice>("partialStrip");
    QCOMPARE(notice->isVisible(), !strip.isEmpty());
    QCOMPARE(notice->text(), strip);
    // The rest filled in.
    QCOMPARE(screen->receiptForm()->suppliers().size(), 3);
    if (how == u"two")
        QCOMPARE(screen->lists().purchasesError.value_or(QString()), QStringLiteral("suppliers down"));
}

// The first load's suppliers come late and hold one entry, the second load's come at once and hold
// three. The size of the list therefore tells which answer the form took.
void TestPurchaseScreen::newestLoadWins()
{
    PurchaseRig rig;
    rig.server.reply("GET", "/suppliers", Reply::json(R"([{"id":"old","name":"Old"}])").delayed(800));
    auto *screen = rig.open<PurchaseScreen>(false);
    // Gives the first load time to send its request and be matched with the delayed answer. If the
    // reply were replaced at once, both loads could get the new list and the test would prove
    // nothing.
    QTest::qWait(50);
    rig.server.reply("GET", "/suppliers", Reply::json(kSuppliers));
    startDetached(screen->load());
    QTRY_COMPARE_WITH_TIMEOUT(screen->receiptForm()->suppliers().size(), 3, 5000);
    QTest::qWait(1000); // the older answer arrives, and is dropped
    QCOMPARE(screen->receiptForm()->suppliers().size(), 3);
}

void TestPurchaseScreen::cashSupplierAndForeignReceipt()
{
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    // Nothing here ticks the box: choosing the cash supplier alone must set paid in full and hide
    // the field for an amount, since nothing is left to owe.
    fill(form, QStringLiteral("sup-cash"), {{10, 5}});
    QVERIFY(form->receipt().paidInFull);
    QVERIFY(rig.child<QWidget>("cashRow")->isVisible());
    QVERIFY(!rig.child<QWidget>("amountPaidField")->isVisible());
    // Only the exact name is the cash supplier.
    fill(form, QStringLiteral("sup-lower"), {});
    QVERIFY(!form->receipt().paidInFull);
    QVERIFY(rig.child<QCheckBox>("paidInFull")->isVisible());

    // A foreign receipt names its currency on costs, carriage, payment and owing.
    rig.server.reply("POST", "/purchases/receive", Reply::json(R"({"id":"pur-1"})"));
    fill(form, QStringLiteral("sup-1"), {{10, 5}});
    // The rate 0 stands for a rate not yet entered. The cost of 5 was typed on the line, so it is
    // now read as USD 5 without conversion.
    form->setCurrency(QStringLiteral("USD"), 0);
    QVERIFY(rig.child<QLabel>("totalInBase")->isHidden()); // no rate, no business-currency figure
    // The press must be refused with a message and without a request. The count of posts is read
    // after the message has appeared, when the press has been dealt with.
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    QTRY_COMPARE(rig.snack(), QStringLiteral("Enter the rate for USD."));
    QCOMPARE(rig.posts().size(), size_t(0));
    // At 15 the ten pieces come to 10 × 5 = USD 50, which is 50 × 15 = GHS 750. For the margin the
    // cost is taken to GHS as well: 5 × 15 = 75 against a sell price of 10 gives (10 - 75) / 75,
    // shown as -87%.
    form->setCurrency(QStringLiteral("USD"), 15);
    QCOMPARE(rig.child<QLabel>("amountPaidLabel")->text(), QStringLiteral("Amount paid now (USD)"));
    QCOMPARE(rig.child<QLabel>("carriageLabel")->text(), QStringLiteral("Transport / carriage (USD)"));
    QCOMPARE(rig.child<QLabel>("total")->text(), QStringLiteral("Total: USD 50.00"));
    QCOMPARE(rig.child<QLabel>("totalInBase")->text(), QStringLiteral("= GHS 750.00"));
    // No amount was typed as paid, so the whole total is owed, and in the receipt's currency
    // rather than in GHS.
    QCOMPARE(rig.child<QLabel>("owing")->text(), QStringLiteral("Owing: USD 50.00"));
    // The sell price stays in GHS: 10 against a landed 5 USD at 15 is far below cost.
    QCOMPARE(form->lines()->index(0, ReceiptLineModel::figuresColumn).data().toString(),
             QStringLiteral("have 4  ·  -87%"));
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    QTRY_COMPARE(rig.posts().size(), size_t(1));
    QTRY_COMPARE(rig.snack(), QStringLiteral("Purchase recorded (USD 50.00 owing)."));
    // The body carries the currency and the rate beside the amounts. A receipt in GHS sends
    // neither, as the list of keys in postSendsOnceAndResets() shows.
    const boost::json::object body = bodyOf(rig.posts().front());
    QCOMPARE(json::text(body, "currency"), QStringLiteral("USD"));
    QCOMPARE(json::numberOr(body, "fxRate", 0), 15.0);
}

void TestPurchaseScreen::aChosenProductsCostComesAtTheReceiptsRate_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("cost");
    // The product costs 79 in GHS and the line's cost is 79 divided by the rate, rounded to two
    // places: 79 / 15.45 = 5.113 gives 5.11, and 79 / 16 = 4.9375 gives 4.94.
    QTest::newRow("business currency") << "GHS" << 1.0 << 79.0;
    QTest::newRow("USD at 15.45") << "USD" << 15.45 << 5.11;
    QTest::newRow("EUR at 16") << "EUR" << 16.0 << 4.94;
}
void TestPurchaseScreen::aChosenProductsCostComesAtTheReceiptsRate()
{
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(double, cost);
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    // The terms are set before the product is chosen, so this covers the conversion made at the
    // moment of choosing. The next test covers terms that change afterwards.
    form->setCurrency(currency, rate);
    Product rice;
    // The id is that of a cached product whose cost is 6, while the product handed over costs 79.
    // The expected figures follow from 79, so the line must take its cost from what is passed to
    // choose().
    rice.id = QStringLiteral("p-soap");
    rice.name = QStringLiteral("Rice");
    rice.costPrice = 79;
    form->lines()->choose(0, rice);
    // Two optionals are compared with plain equality, without the tolerance QCOMPARE gives to bare
    // doubles. The model must therefore hold the rounded figure itself, not 5.1133 shown as 5.11.
    QCOMPARE(form->lines()->line(0).unitCost, std::optional<double>(cost));
}

// A cost that came with its product is the product's cost at whatever
// currency and rate the receipt then takes; a cost typed on the line stays
// as typed. The total follows the converted costs.
void TestPurchaseScreen::aProductsCostFollowsTheReceiptsTerms_data()
{
    QTest::addColumn<QString>("firstCurrency");
    QTest::addColumn<double>("firstRate");
    QTest::addColumn<QString>("typed"); // a cost typed on the line; empty: none
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("cost");
    // 79 / 15 = 5.267, so the line shows 5.27.
    QTest::newRow("chosen in GHS, then USD at 15") << "GHS" << 1.0 << ""
                                                   << "USD" << 15.0 << 5.27;
    QTest::newRow("chosen in USD at 15, then the rate 16") << "USD" << 15.0 << ""
                                                           << "USD" << 16.0 << 4.94;
    QTest::newRow("chosen in USD at 15, then EUR at 17") << "USD" << 15.0 << ""
                                                         << "EUR" << 17.0 << 4.65;
    // This row shows that the line remembers the product's own cost. Converting the rounded figure
    // back would give 5.27 × 15 = 79.05 and not 79.
    QTest::newRow("chosen in USD at 15, back to GHS") << "USD" << 15.0 << ""
                                                      << "GHS" << 1.0 << 79.0;
    // A typed cost is a number the user gave for this receipt. It keeps its digits when the
    // currency changes, so 10 in GHS becomes 10 in USD.
    QTest::newRow("typed in GHS, then USD at 15") << "GHS" << 1.0 << "10"
                                                  << "USD" << 15.0 << 10.0;
    QTest::newRow("typed in USD, then the rate 16") << "USD" << 15.0 << "6.5"
                                                    << "USD" << 16.0 << 6.5;
}
void TestPurchaseScreen::aProductsCostFollowsTheReceiptsTerms()
{
    QFETCH(QString, firstCurrency);
    QFETCH(double, firstRate);
    QFETCH(QString, typed);
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(double, cost);
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    // The first terms go in directly through the form, because only the second change is under
    // test.
    form->setCurrency(firstCurrency, firstRate);
    Product rice;
    rice.id = QStringLiteral("p-soap");
    rice.name = QStringLiteral("Rice");
    rice.costPrice = 79;
    ReceiptLineModel *model = form->lines();
    model->choose(0, rice);
    // A quantity of 2 makes the total differ from the unit cost, so the check of the total cannot
    // pass on the cost alone.
    model->setData(model->index(0, ReceiptLineModel::qtyColumn), QStringLiteral("2"));
    if (!typed.isEmpty())
        model->setData(model->index(0, ReceiptLineModel::costColumn), typed);
    // The second terms picked and typed as a user does: the rate key by key.
    auto *terms = rig.child<CurrencyRateField>("currency");
    auto *codes = terms->findChild<QComboBox *>(QStringLiteral("currency"));
    const int at = codes->findText(currency);
    QVERIFY(at >= 0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // The signal is emitted by hand so that code listening for a user's choice runs.
    codes->setCurrentIndex(at);
    Q_EMIT codes->activated(at);
    // The rows that go back to GHS have the rate 1 and type none. For the others the text is
    // selected first so that the keys replace it. Typing 16 passes through 1, so the cost is
    // worked out at 1 on the way and must still end at 79 / 16 = 4.94.
    if (rate != 1) {
        auto *typedRate = terms->findChild<QLineEdit *>(QStringLiteral("rate"));
        typedRate->selectAll();
        QTest::keyClicks(typedRate, QString::number(rate));
    }
    QCOMPARE(form->receipt().fxRate, rate);
    QCOMPARE(model->line(0).unitCost, std::optional<double>(cost));
    // The cell's editor must start from the same converted figure the model holds. If it offered
    // the old one, opening and leaving the cell could put the old cost back.
    QCOMPARE(model->index(0, ReceiptLineModel::costColumn).data(Qt::EditRole).toDouble(), cost);
    // The total is made from the rounded line cost: at USD 15 it is 2 × 5.27 = 10.54, whereas 2 ×
    // 79 / 15 would round to 10.53.
    QCOMPARE(rig.child<QLabel>("total")->text(),
             QStringLiteral("Total: ") + format::money(currency, 2 * cost));
    // One row is enough for the picture, so the others skip it.
    if (QTest::currentDataTag() == QLatin1String("chosen in GHS, then USD at 15"))
        test::shootScreen(rig.navigator.window(), QStringLiteral("goods-receipt-converted-cost"));
}

void TestPurchaseScreen::onHandFollowsTheBranch()
{
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    fill(form, QStringLiteral("sup-1"), {{2, 6}});
    const QModelIndex figures = form->lines()->index(0, ReceiptLineModel::figuresColumn);
    // The margin is taken on the cost: (10 - 6) / 6 = 0.667, shown as 67%. Changing the branch
    // below replaces the on-hand figure and leaves this part alone.
    QCOMPARE(figures.data().toString(), QStringLiteral("have 4  ·  67%"));
    form->chooseBranch(QStringLiteral("b2"));
    QCOMPARE(figures.data().toString(), QStringLiteral("have -3  ·  67%"));
}

// What a line's product picker offers: the name; the SKU and barcodes to
// match; the SKU and what is on hand at the branch, variants added up and
// other branches left out.
void TestPurchaseScreen::pickerRows_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("subtitle");
    const QString b1 = QStringLiteral("b1");
    QTest::newRow("in stock, two barcodes") << b1 << "p-soap" << "SOAP1 6001 6002" << "SOAP1  ·  4 in stock";
    // The milk has 5 at b2 and no stock item at b1. It must read the same as a product whose item
    // holds 0.
    QTest::newRow("only at another branch") << b1 << "p-milk" << "MILK1" << "MILK1  ·  none in stock";
    // The rice has one stock item for each of two variants at b1, 2.5 and 1, and the row shows
    // their sum of 3.5.
    QTest::newRow("two variants added") << b1 << "p-rice" << "RICE1" << "RICE1  ·  3.5 in stock";
    QTest::newRow("an item of nought") << b1 << "p-salt" << "SALT1" << "SALT1  ·  none in stock";
    QTest::newRow("below nought") << b1 << "p-oil" << "OIL1" << "OIL1  ·  -3 in stock - count this first";
    QTest::newRow("other branch") << "b2" << "p-milk" << "MILK1" << "MILK1  ·  5 in stock";
    // With no branch chosen nothing counts as on hand, even though the soap has 4 at b1. Adding up
    // all the branches would be wrong here.
    QTest::newRow("no branch") << "" << "p-soap" << "SOAP1 6001 6002" << "SOAP1  ·  none in stock";
}

void TestPurchaseScreen::pickerRows()
{
    QFETCH(QString, branch);
    QFETCH(QString, productId);
    QFETCH(QString, search);
    QFETCH(QString, subtitle);
    // This test needs no screen: it calls the function that makes the rows with products and stock
    // built by hand.
    QList<Product> products;
    for (const char *id : {"p-soap", "p-milk", "p-rice", "p-salt", "p-oil"}) {
        Product p;
        p.id = QString::fromLatin1(id);
        // The SKU is cut from the id, so "p-soap" loses its first two characters, becomes "SOAP"
        // and ends as "SOAP1". The expected texts in the data rows follow this rule.
        p.sku = p.id.mid(2).toUpper() + u'1';
        p.name = u"Name of " + p.id;
        products.append(p);
    }
    products[0].barcodes = QStringList{QStringLiteral("6001"), QStringLiteral("6002")};
    const auto item = [](const char *id, const char *branchId, const char *productId, double qty,
                         std::optional<QString> variant = std::nullopt) {
        StockItem s;
        s.id = QString::fromLatin1(id);
        s.branchId = QString::fromLatin1(branchId);
        s.productId = QString::fromLatin1(productId);
        s.quantity = qty;
        s.variantId = std::move(variant);
        return s;
    };
    // One set of stock serves all the rows. It holds items for both branches together, so each row
    // also shows that the other branch's items are left out.
    const catalog::StockLevels levels(QList<StockItem>{
        item("s1", "b1", "p-soap", 4), item("s2", "b2", "p-milk", 5),
        item("s3", "b1", "p-rice", 2.5, QStringLiteral("v-small")),
        item("s4", "b1", "p-rice", 1, QStringLiteral("v-big")), item("s5", "b1", "p-salt", 0),
        item("s6", "b1", "p-oil", -3)});
    const catalog::CodeIndex index(products);
    const QList<PickItem> items = receiptPickItems(index.products(), levels, branch);
    QCOMPARE(items.size(), products.size());
    const auto at =
        std::find_if(products.cbegin(), products.cend(), [&](const Product &p) { return p.id == productId; });
    // Looks the item up by the product's position, which relies on the function giving one item
    // for each product in the same order. The search above finds its product because the ids in
    // the data rows all occur in the list.
    const PickItem &got = items.at(at - products.cbegin());
    QCOMPARE(got.label, at->name);
    QCOMPARE(got.searchText, search);
    QCOMPARE(got.subtitle, subtitle);
}

// A line's picker gets its rows off the interface thread, after the screen
// shows: an Enter typed before they arrive (a scanner's) waits for them and
// picks, what is typed is matched when they do, and they follow the branch
// chosen.
void TestPurchaseScreen::typedBeforeThePickerRowsArrive_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name") << QStringLiteral("soap");
    QTest::newRow("a scanned code") << QStringLiteral("SOAP1");
}

void TestPurchaseScreen::typedBeforeThePickerRowsArrive()
{
    QFETCH(QString, typed);
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    SearchPickerField *picker = openPicker(form, 0);
    QVERIFY(picker);

    // The list is taken from the catalogue before the form is emptied, so the same products can be
    // given back a moment later.
    const catalog::ProductList products = rig.scope.shared<catalog::CatalogProvider>().products();
    form->setProducts({}); // as when the lists came before the catalogue
    form->setProducts(products);
    // Giving the products again starts the making of the rows anew. If the form were already done
    // here, the Enter below would meet finished rows and the test would miss its case.
    QVERIFY(form->preparing());
    picker->lineEdit()->setFocus();
    QVERIFY(picker->lineEdit()->hasFocus());
    QTest::keyClicks(picker->lineEdit(), typed);
    // This Enter comes while there is nothing to pick from. It has to be remembered and acted on
    // when the rows arrive, because a scanner sends it straight after the code and will not send
    // it twice.
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    QVERIFY(form->preparing()); // nothing ran the event loop: the rows are still on their way
    // Nothing may be picked yet. The QTRY on the next line then runs the event loop, which is what
    // lets the rows arrive and the waiting Enter take effect.
    QVERIFY(!form->lines()->line(0).product);
    QTRY_VERIFY(form->lines()->line(0).product);
    QCOMPARE(form->lines()->line(0).product->id, QStringLiteral("p-soap"));

    // Empties the line again for the second part, and the editor is then opened afresh instead of
    // relying on the earlier pointer.
    form->lines()->choose(0, std::nullopt);
    picker = openPicker(form, 0);
    QVERIFY(picker);
    typeInto(picker->lineEdit(), QStringLiteral("soap"));
    QTRY_COMPARE(shownRows(picker), QStringList{QStringLiteral("Bar soap|SOAP1  ·  4 in stock")});
    // The branch changes while the list is open. The open list must be redrawn with the figure of
    // b2 and the typed text must survive it, as the check after it demands.
    form->chooseBranch(QStringLiteral("b2"));
    QTRY_COMPARE(shownRows(picker), QStringList{QStringLiteral("Bar soap|SOAP1  ·  -3 in stock - count this first")});
    QCOMPARE(picker->lineEdit()->text(), QStringLiteral("soap"));
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    // Checked at once, without waiting: with the rows already there, Enter must pick within the
    // key press itself.
    QVERIFY(form->lines()->line(0).product);
    QCOMPARE(form->lines()->line(0).product->id, QStringLiteral("p-soap"));
}

// What a pull or a save changes reaches the open pickers: new stock figures
// of the same products, and a renamed product that is then picked as it is now.
void TestPurchaseScreen::pickerRowsFollowTheCatalogue_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("row");
    QTest::newRow("stock saved") << "stock" << QStringLiteral("Bar soap|SOAP1  ·  9 in stock");
    QTest::newRow("a pull renamed the product") << "pull" << QStringLiteral("Bar soap 250g|SOAP1  ·  4 in stock");
}

void TestPurchaseScreen::pickerRowsFollowTheCatalogue()
{
    QFETCH(QString, change);
    QFETCH(QString, row);
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    SearchPickerField *picker = openPicker(form, 0);
    QVERIFY(picker);
    typeInto(picker->lineEdit(), QStringLiteral("soap"));
    QTRY_COMPARE(shownRows(picker), QStringList{QStringLiteral("Bar soap|SOAP1  ·  4 in stock")});
    catalog::CatalogProvider &catalogue = rig.scope.shared<catalog::CatalogProvider>();
    // Both changes are made while the picker is open with "soap" typed. The saved stock item has
    // the id of the cached one, so its 9 replaces the 4; adding the two would show 13.
    if (change == u"stock") {
        wait(catalogue.upsertStock(
            {json::parse(QByteArrayLiteral(R"({"id":"s1","branchId":"b1","productId":"p-soap","quantity":9})"))
                 .as_object()}));
    } else {
        // Stands in for a pull: the cached products are written again under the new name and the
        // catalogue reads them from the cache. The stock is not touched, so the row still says 4.
        rig.cacheProducts(QString::fromUtf8(kProducts).replace(QStringLiteral("\"Bar soap\""),
                                                               QStringLiteral("\"Bar soap 250g\"")));
        wait(catalogue.load());
    }
    QTRY_COMPARE(shownRows(picker), QStringList{row});
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    QVERIFY(form->lines()->line(0).product);
    // The title is the part of the expected row before the bar. The line must get the product
    // under its present name, not a copy held since the picker was opened.
    QCOMPARE(form->lines()->line(0).product->name, row.section(u'|', 0, 0));
}

// A correction is received into its own branch, and the pickers' figures
// follow it. While a receipt is being sent none is taken in: the post's
// reset would wipe it.
void TestPurchaseScreen::correctionTakesItsBranchAndWaitsForAPost()
{
    PurchaseRig rig;
    // Without an answer the post stays in flight, which keeps the form busy for as long as the
    // second half of the test needs.
    rig.server.reply("POST", "/purchases/receive", Reply::hang());
    ReceiptForm *form = rig.openReady()->receiptForm();
    // The record belongs to b2 while the form stands at b1, so a correction that kept the form's
    // branch would be noticed.
    const PurchaseRecord record = PurchaseRecord::fromJson(json::parse(QByteArrayLiteral(
        R"({"id":"pur-1","purchaseNo":"PUR-0001","supplierId":"sup-1","branchId":"b2","total":10,)"
        R"("amountPaid":0,"movements":[{"productId":"p-soap","quantity":2,"unitCost":5}]})")));
    QCOMPARE(form->receipt().branchId.value_or(QString()), QStringLiteral("b1"));
    QVERIFY(form->startCorrection(record));
    QCOMPARE(form->receipt().branchId.value_or(QString()), QStringLiteral("b2"));
    // The branch is held in the receipt and shown in the box, and a correction must move both. A
    // box left at b1 would show the user a branch the goods do not go to.
    QCOMPARE(rig.child<QComboBox>("branch")->currentData().toString(), QStringLiteral("b2"));
    SearchPickerField *picker = openPicker(form, 0);
    QVERIFY(picker);
    typeInto(picker->lineEdit(), QStringLiteral("soap"));
    QTRY_COMPARE(shownRows(picker), QStringList{QStringLiteral("Bar soap|SOAP1  ·  -3 in stock - count this first")});
    QTest::keyClick(picker->lineEdit(), Qt::Key_Escape);
    // The correction is dropped first, because the second part needs an ordinary receipt under
    // way.
    form->cancelCorrection();
    QVERIFY(!form->correcting());

    fill(form, QStringLiteral("sup-1"), {{3, 5}});
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    QTRY_VERIFY(form->isBusy());
    // The same record was taken a moment ago, so the refusal can come only from the post in
    // flight. The quantity of 3 checked below shows that the receipt being sent was not
    // overwritten by the record's 2.
    QVERIFY(!form->startCorrection(record));
    QVERIFY(!form->correcting());
    QCOMPARE(rig.snack(), QStringLiteral("A receipt is being sent. Try again when it is done."));
    QCOMPARE(form->lines()->line(0).qty, 3.0);
    // The post ends while the event loop still runs, so it settles its outbox row.
    rig.server.releaseHung();
    QTRY_VERIFY(!form->isBusy());
}

// A correction books the receipt again in full: it is taken only when every
// line's product is in the catalogue and every cost reads (a missing cost
// counts 0); otherwise nothing changes and the user is told why.
void TestPurchaseScreen::aCorrectionTakesOnlyWhatItCanRead_data()
{
    // The text goes into the JSON unchanged, so a row can leave a figure out, make it null or give
    // it the wrong type, which a typed column could not express.
    QTest::addColumn<QString>("soapFigures"); // the soap movement's "quantity" and "unitCost" as written
    QTest::addColumn<QString>("milkId");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("as recorded") << R"("quantity":2,"unitCost":5)" << "p-milk" << QString();
    QTest::newRow("cost missing") << R"("quantity":2)" << "p-milk" << QString();
    QTest::newRow("cost null") << R"("quantity":2,"unitCost":null)" << "p-milk" << QString();
    QTest::newRow("cost unreadable")
        << R"("quantity":2,"unitCost":"soon")" << "p-milk"
        << "PUR-0001 cannot be corrected here: the quantity or cost of Bar soap does not read. Nothing was done.";
    QTest::newRow("quantity unreadable")
        << R"("quantity":"two","unitCost":5)" << "p-milk"
        << "PUR-0001 cannot be corrected here: the quantity or cost of Bar soap does not read. Nothing was done.";
    // The id is unknown to the catalogue, so the message has to take the name from the movement
    // itself.
    QTest::newRow("product not in the catalogue")
        << R"("quantity":2,"unitCost":5)" << "p-gone"
        << "PUR-0001 cannot be corrected here: this till's catalogue does not hold Tin milk. Nothing was done.";
}

void TestPurchaseScreen::aCorrectionTakesOnlyWhatItCanRead()
{
    QFETCH(QString, soapFigures);
    QFETCH(QString, milkId);
    QFETCH(QString, refusal);
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    // A receipt being typed, in another currency: a refusal leaves it as it is.
    fill(form, QStringLiteral("sup-1"), {{3, 4}});
    // The currency is changed after the lines were filled and the costs there count as typed, so
    // the line still holds 4 at the end of a refusal.
    form->setCurrency(QStringLiteral("EUR"), 14);
    // The placeholders take the soap's figures and the milk's id from the data row. The milk's
    // quantity is written as -1 and is expected on the line as 1, so the sign of a movement is not
    // carried over.
    const QString json =
        QStringLiteral(R"({"id":"pur-1","purchaseNo":"PUR-0001","supplierId":"sup-1","branchId":"b2","total":10,)"
                       R"("amountPaid":0,"movements":[{"productId":"p-soap","product":{"name":"Bar soap"},%1},)"
                       R"({"productId":"%2","product":{"name":"Tin milk"},"quantity":-1,"unitCost":7}]})")
            .arg(soapFigures, milkId);
    const PurchaseRecord record = PurchaseRecord::fromJson(json::parse(json.toUtf8()));
    // The return value and the form's own state must agree: a refused correction gives false and
    // leaves correcting() empty.
    QCOMPARE(form->startCorrection(record), refusal.isEmpty());
    QCOMPARE(form->correcting().has_value(), refusal.isEmpty());
    ReceiptLineModel *lines = form->lines();
    if (!refusal.isEmpty()) {
        QCOMPARE(rig.snack(), refusal);
        // A refusal must be complete. The soap comes first in the record and may be readable when
        // the milk is not, so taking lines over one by one would leave half a correction behind.
        QCOMPARE(lines->lineCount(), 1);
        QCOMPARE(lines->line(0).qty, 3.0);
        QCOMPARE(lines->line(0).unitCost, std::optional<double>(4));
        QCOMPARE(form->receipt().branchId.value_or(QString()), QStringLiteral("b1"));
        QCOMPARE(form->receipt().currency, QStringLiteral("EUR"));
        QCOMPARE(form->receipt().fxRate, 14.0);
        return;
    }
    QCOMPARE(lines->lineCount(), 2);
    QCOMPARE(lines->line(0).product->id, QStringLiteral("p-soap"));
    QCOMPARE(lines->line(0).qty, 2.0);
    // Of the rows that get this far, the one with a cost of 5 has that digit in its text and the
    // rows with a missing or null cost do not; those expect 0. The unreadable rows have returned
    // above.
    QCOMPARE(lines->line(0).unitCost, std::optional<double>(soapFigures.contains(u"5") ? 5 : 0));
    QCOMPARE(lines->line(1).product->id, QStringLiteral("p-milk"));
    QCOMPARE(lines->line(1).qty, 1.0);
    QCOMPARE(lines->line(1).unitCost, std::optional<double>(7));
    QCOMPARE(form->receipt().branchId.value_or(QString()), QStringLiteral("b2"));
}

// Past the size from which the pickers make and match their rows off the
// interface thread: the rows swapped while a picker's list shows, and the
// form closed while rows for another branch are being made (every copy of
// them, and of the products, let go without touching the form).
void TestPurchaseScreen::aShopSizedCatalogue()
{
    // The rig's own products are left out because the test caches a longer list of its own.
    PurchaseRig rig(true, false);
    QString products = QString::fromUtf8(kProducts).trimmed();
    // Takes off the end of the list so that more objects can be added; the bracket is put back
    // when the text is cached. Each added object starts with a comma, since the soap and the milk
    // already stand before it.
    products.chop(1); // the closing bracket
    // As many products as the limit are added to the two already in the list, so the catalogue
    // ends above it. The number is padded to four digits, so 42 gives "Item 0042", the name typed
    // further down.
    for (int i = 0; i < SearchPickerField::offThreadItems; ++i)
        products += QStringLiteral(R"(,{"id":"p-%1","sku":"SKU%1","name":"Item %1","basePrice":2,"costPrice":1})")
                        .arg(i, 4, 10, QLatin1Char('0'));
    rig.cacheProducts(products + u']');
    ReceiptForm *form = rig.openReady()->receiptForm();
    QVERIFY(rig.scope.shared<catalog::CatalogProvider>().productCount() > SearchPickerField::offThreadItems);
    SearchPickerField *picker = openPicker(form, 0);
    QVERIFY(picker);
    typeInto(picker->lineEdit(), QStringLiteral("soap"));
    QTRY_COMPARE(shownRows(picker), QStringList{QStringLiteral("Bar soap|SOAP1  ·  4 in stock")});
    // Rows for the other branch are made while the list of the old ones is showing. The switch
    // must be complete before the Enter below, which then picks from the new rows.
    form->chooseBranch(QStringLiteral("b2"));
    QTRY_COMPARE(shownRows(picker), QStringList{QStringLiteral("Bar soap|SOAP1  ·  -3 in stock - count this first")});
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    QVERIFY(form->lines()->line(0).product);
    QCOMPARE(form->lines()->line(0).product->id, QStringLiteral("p-soap"));

    typeInto(picker->lineEdit(), QStringLiteral("item 0042"));
    form->chooseBranch(QStringLiteral("b1"));
    // Makes sure the work is under way when the form closes. Were the rows finished already, the
    // closing below would test nothing.
    QVERIFY(form->preparing());
    rig.closeTop();
    // Time for the background work to end and to report to a form that is gone. The count after it
    // must then come down to 0, which shows that the large lists were released and not left
    // behind.
    QTest::qWait(300);
    QTRY_COMPARE(releasesRunning(), 0);
}

void TestPurchaseScreen::postSendsOnceAndResets()
{
    PurchaseRig rig;
    rig.server.reply("POST", "/purchases/receive", Reply::json(R"({"id":"pur-1"})"));
    PurchaseScreen *screen = rig.openReady();
    ReceiptForm *form = screen->receiptForm();
    // Both lines are worth 50, so the goods total 100. A carriage of 100 is shared by value, 50 to
    // each: 50 / 10 = 5 lands the first line at 10, and 50 / 5 = 10 lands the second at 20. The
    // amount owed is 100 - 30 = 70.
    fill(form, QStringLiteral("sup-1"), {{10, 5}, {5, 10}});
    typeInto(rig.child<QLineEdit>("amountPaid"), QStringLiteral("30"));
    typeInto(rig.child<QLineEdit>("carriage"), QStringLiteral("100"));
    // The carriage lands on the lines by value and is not owed to the supplier.
    QCOMPARE(form->lines()->landed(), (QList<double>{10, 20}));
    QCOMPARE(rig.child<QLabel>("owing")->text(), QStringLiteral("Owing: GHS 70.00"));
    auto *receive = rig.child<QPushButton>("receive");
    QTest::mouseClick(receive, Qt::LeftButton);
    // The second press follows with no waiting in between, so the form must have locked itself
    // during the first press. A lock set only when the request starts later would let two receipts
    // out.
    QTest::mouseClick(receive, Qt::LeftButton); // one press, one receipt
    QTRY_COMPARE(screen->section(), int(PurchaseScreen::received));
    QCOMPARE(rig.posts().size(), size_t(1));
    const boost::json::object body = bodyOf(rig.posts().front());
    QStringList keys;
    for (const auto &kv : body)
        keys << QString::fromUtf8(kv.key().data(), int(kv.key().size()));
    // The whole list is compared, in the order the body is written, so an extra key fails as
    // surely as a missing one. Currency and rate are absent because the receipt is in GHS.
    QCOMPARE(keys, (QStringList{"branchId", "supplierId", "amountPaid", "shippingCost", "lines", "clientUuid"}));
    QCOMPARE(json::numberOr(body, "amountPaid", 0), 30.0);
    QCOMPARE(rig.snack(), QStringLiteral("Purchase recorded (GHS 70.00 owing)."));
    // Reset for the next delivery; the supplier stays.
    QCOMPARE(form->lines()->lineCount(), 1);
    QVERIFY(!form->lines()->line(0).product);
    // The carriage belongs to the delivery just sent. Left in place it would raise the landed
    // costs of the next one.
    QCOMPARE(rig.child<QLineEdit>("carriage")->text(), QString());
    QCOMPARE(form->receipt().supplierId.value_or(QString()), QStringLiteral("sup-1"));
}

// After a posting the screens show the stock and cost it made: the posted
// products and their stock at the branch are read again into the catalogue.
void TestPurchaseScreen::aPostingBringsTheNewStockAndCost()
{
    PurchaseRig rig;
    rig.server.reply("POST", "/purchases/receive", Reply::json(R"({"id":"pur-1"})"));
    // These answers are the server's view after the posting: the cost has become 5.5 and the stock
    // 14, which is the 4 from before and the 10 received. The stock answer also holds an item for
    // the milk, which was not on the receipt.
    rig.server.reply("GET", "/products/p-soap",
                     Reply::json(R"({"id":"p-soap","sku":"SOAP1","name":"Bar soap","basePrice":10,"costPrice":5.5})"));
    rig.server.reply("GET", "/stock/items", Reply::json(R"([
      {"id":"s1","branchId":"b1","productId":"p-soap","quantity":14},
      {"id":"s7","branchId":"b1","productId":"p-milk","quantity":99}])"));
    PurchaseScreen *screen = rig.openReady();
    ReceiptForm *form = screen->receiptForm();
    fill(form, QStringLiteral("sup-1"), {{10, 5.5}});
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    QTRY_COMPARE(screen->section(), int(PurchaseScreen::received));
    const catalog::CatalogProvider &catalogue = rig.scope.shared<catalog::CatalogProvider>();
    // The screen moves on before the fresh figures are in, so this one is waited for. The cost on
    // the next line is not, which means that it has to be in the catalogue by the time the new
    // stock is.
    QTRY_COMPARE(catalogue.onHand(QStringLiteral("p-soap"), QStringLiteral("b1")), std::optional<double>(14));
    QCOMPARE(catalogue.productWithId(u"p-soap")->costPrice, 5.5);
    // Only the posted products: the milk's stock was not touched.
    QCOMPARE(catalogue.onHand(QStringLiteral("p-milk"), QStringLiteral("b1")), std::nullopt);
    // The requests are kept in a variable because the iterators taken from their parameters below
    // point into them. With a temporary they would be left pointing at nothing.
    const std::vector<RecordedRequest> reads = rig.server.requestsTo("GET", "/stock/items");
    QCOMPARE(reads.size(), size_t(1));
    QCOMPARE(reads.front().param("branchId"), std::string("b1"));
    // Of the posted product alone, not the branch's whole list.
    const auto asked = reads.front().params.equal_range("productId");
    std::vector<std::string> products;
    for (auto it = asked.first; it != asked.second; ++it)
        products.push_back(it->second);
    QCOMPARE(products, std::vector<std::string>{"p-soap"});
    // The form's next line of that product shows what is now on hand.
    screen->showSection(PurchaseScreen::receive);
    // Taken from the catalogue and not built by hand, so the line gets the cost that was just
    // read. With that the margin is (10 - 5.5) / 5.5 = 0.818, shown as 82%.
    Product soap = *catalogue.productWithId(u"p-soap");
    form->lines()->choose(0, soap);
    QTRY_COMPARE(form->lines()->index(0, ReceiptLineModel::figuresColumn).data().toString(),
                 QStringLiteral("have 14  ·  82%"));
    QCOMPARE(form->lines()->line(0).unitCost, std::optional<double>(5.5));
}

void TestPurchaseScreen::retryKeepsTheUuidAndRefusalKeepsTheForm()
{
    PurchaseRig rig;
    // The answer names two fields, and the user must see both in one message, each with its field
    // in front.
    rig.server.reply("POST", "/purchases/receive",
                     Reply::json(R"({"error":{"fieldErrors":{"lines":["Unknown product"],"amountPaid":["Too much"]}}})", 422));
    ReceiptForm *form = rig.openReady()->receiptForm();
    fill(form, QStringLiteral("sup-1"), {{3, 5}});
    auto *receive = rig.child<QPushButton>("receive");
    QTest::mouseClick(receive, Qt::LeftButton);
    QTRY_COMPARE(rig.snack(), QStringLiteral("lines: Unknown product, amountPaid: Too much"));
    // The button comes back when the attempt has ended. Pressing earlier would do nothing, as the
    // form takes no second press while it sends, and the count of posts below would not rise.
    QTRY_VERIFY(receive->isEnabled());
    QCOMPARE(form->lines()->line(0).qty, 3.0); // the form is kept
    db::OutboxStore outbox(rig.database);
    // A refusal is an answer. Sending the same receipt later would be refused again, so the outbox
    // is kept for the case where no answer came.
    QCOMPARE(wait(outbox.pending()).size(), 0); // a refusal is never queued

    QTest::mouseClick(receive, Qt::LeftButton);
    QTRY_COMPARE(rig.posts().size(), size_t(2));
    QTRY_VERIFY(receive->isEnabled());
    const auto uuidOf = [](const RecordedRequest &r) { return json::text(bodyOf(r), "clientUuid"); };
    // Nothing changed between the two presses, so both attempts carry the same UUID and count as
    // one receipt. Once the quantity is changed below, the third attempt must have a new one.
    QCOMPARE(uuidOf(rig.posts()[1]), uuidOf(rig.posts()[0]));
    // A changed receipt is another action.
    form->lines()->setData(form->lines()->index(0, ReceiptLineModel::qtyColumn), QStringLiteral("4"));
    QTest::mouseClick(receive, Qt::LeftButton);
    QTRY_COMPARE(rig.posts().size(), size_t(3));
    QVERIFY(uuidOf(rig.posts()[2]) != uuidOf(rig.posts()[0]));
}

void TestPurchaseScreen::offlineIsQueuedUnderTheAttemptsUuid()
{
    PurchaseRig rig;
    // The connection ends without an answer, so the form cannot know whether the server took the
    // receipt.
    rig.server.reply("POST", "/purchases/receive", Reply::drop());
    PurchaseScreen *screen = rig.openReady();
    ReceiptForm *form = screen->receiptForm();
    fill(form, QStringLiteral("sup-cash"), {{2, 5}});
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    // A queued receipt is treated as done: the screen moves on and the form is emptied, just as
    // after an answer. The longer timeout leaves room for the attempt to fail first.
    QTRY_COMPARE_WITH_TIMEOUT(screen->section(), int(PurchaseScreen::received), 8000);
    QCOMPARE(rig.snack(),
             QStringLiteral("No connection - the delivery is saved on this device and sent when the line returns."));
    db::OutboxStore outbox(rig.database);
    const QList<db::OutboxItem> queued = wait(outbox.pending());
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.front().entity, QStringLiteral("purchase_receive"));
    // The queued row must have the UUID of the attempt already made. If that attempt did reach the
    // server, the later sending then names the same receipt and not a second one.
    QCOMPARE(queued.front().clientUuid, json::text(bodyOf(rig.posts().front()), "clientUuid"));
    QCOMPARE(form->lines()->lineCount(), 1);
    QVERIFY(!form->lines()->line(0).product);
}

void TestPurchaseScreen::unreadableFigureBlocksThePost()
{
    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    fill(form, QStringLiteral("sup-1"), {{2, 5}});
    // A number with a stray letter must be refused as a whole. Reading it as 12.5 or as nothing
    // would book a carriage the user did not mean.
    typeInto(rig.child<QLineEdit>("carriage"), QStringLiteral("12,5x"));
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    QTRY_VERIFY(!rig.snack().isEmpty());
    QVERIFY(rig.child<QLabel>("carriageError")->isVisible());
    // An unreadable cell of a line blocks it too.
    typeInto(rig.child<QLineEdit>("carriage"), QString());
    // The text is not a number, so the line keeps its last readable cost of 5, as the final check
    // shows. The post must still be stopped, or the receipt would go out with a figure the user
    // has typed over.
    form->lines()->setData(form->lines()->index(0, ReceiptLineModel::costColumn), QStringLiteral("5,5,5"));
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    // An absent request cannot be waited for, so a short pause gives a wrong one time to show up.
    // The count of 0 then covers both presses.
    QTest::qWait(100);
    QCOMPARE(rig.posts().size(), size_t(0));
    QCOMPARE(form->lines()->line(0).unitCost, std::optional<double>(5));
}

void TestPurchaseScreen::transportOfOneLine()
{
    ReceiptLine l;
    l.qty = 4;
    l.unitCost = 20;
    // The 10 is the carriage for the whole line, not for one piece: 10 / 4 = 2.50 on top of 20.00
    // gives 22.50 each.
    QCOMPARE(LineTransportDialog::preview(l, QStringLiteral("GHS"), QStringLiteral("10")),
             QStringLiteral("Lands at GHS 22.50 each — 4 × GHS 20.00 plus the carriage."));
    // With no quantity there is nothing to divide the carriage by, so the preview gives advice in
    // place of a figure.
    l.qty = 0;
    QVERIFY(LineTransportDialog::preview(l, QStringLiteral("GHS"), QStringLiteral("10")).startsWith(u"Leave it empty"));

    PurchaseRig rig;
    ReceiptForm *form = rig.openReady()->receiptForm();
    fill(form, QStringLiteral("sup-1"), {{10, 5}, {5, 10}});
    // A fixed 0 takes no share: the other line carries the whole pool.
    form->lines()->setTransport(0, 0.0);
    // Both lines are worth 50 and would share the carriage equally, but the first is fixed at 0
    // and stays at its cost of 5. The second takes all 50: 50 / 5 = 10 on top of 10 makes 20.
    typeInto(rig.child<QLineEdit>("carriage"), QStringLiteral("50"));
    QCOMPARE(form->lines()->landed(), (QList<double>{5, 20}));
    QCOMPARE(form->lines()->index(0, ReceiptLineModel::transportColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Transport on this line: GHS 0.00"));
}

void TestPurchaseScreen::leavingOrderModeWithShipmentsClearsCarriage()
{
    PurchaseRig rig;
    PurchaseScreen *screen = rig.openReady();
    ReceiptForm *form = screen->receiptForm();
    typeInto(rig.child<QLineEdit>("carriage"), QStringLiteral("40"));
    // The first call is made while the carriage field is on show, the second after the settings
    // have hidden it. The same call must keep the amount in one case and clear it in the other.
    form->leaveOrderMode();
    QCOMPARE(form->receipt().carriage, 40.0); // shown, so kept
    // Switches shipments on while the screen is open. The settings are loaded again and the field
    // must disappear without the form being rebuilt.
    rig.server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS","shipmentsEnabled":true})"));
    wait(rig.scope.settings().load());
    QVERIFY(rig.scope.settings().settings().shipmentsEnabled);
    QVERIFY(!rig.child<QWidget>("carriageField")->isVisible());
    form->leaveOrderMode();
    // Hidden, so it must not change landed costs or be posted.
    QCOMPARE(form->receipt().carriage, 0.0);
    // The key has to be missing from the body altogether; a carriage of 0 is not sent as a figure.
    QVERIFY(!receiptBody(form->receipt()).contains("shippingCost"));
}

void TestPurchaseScreen::quickSupplier()
{
    PurchaseRig rig;
    // The first attempt is refused, so the dialog has to stay open with its text and allow another
    // try. The answer is replaced further down, once the refusal has been checked.
    rig.server.reply("POST", "/suppliers", Reply::json(R"({"error":"Name taken"})", 409));
    ReceiptForm *form = rig.openReady()->receiptForm();
    auto *picker = rig.child<SearchPickerField>("supplierPicker");
    picker->lineEdit()->setFocus();
    // The text first equals a supplier that exists, and one more letter then makes it a new name.
    // The choice must go by the final text and not by the match found on the way.
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("Cash Purchase"));
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("s"));
    // The create row is last; the typed text matches no supplier.
    QTest::keyClick(picker->lineEdit(), Qt::Key_Down);
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    QDialog *dialog = nullptr;
    // The dialog opens some time after the key, so the search is repeated until it finds it. The
    // assignment inside the condition keeps the pointer for the lines below.
    QTRY_VERIFY((dialog = rig.navigator.window()->findChild<QDialog *>("quickSupplierDialog")));
    auto *name = dialog->findChild<QLineEdit *>("supplierName");
    QCOMPARE(name->text(), QStringLiteral("Cash Purchases"));
    typeInto(name, QStringLiteral("   "));
    auto *add = dialog->findChild<QPushButton *>("addSupplier");
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(rig.server.countOf("POST", "/suppliers"), 0); // a blank name sends nothing
    // Spaces around the name must be cut before sending. The phone is given as blanks only, and
    // the body compared below shows that it is then left out and not sent as an empty text.
    typeInto(name, QStringLiteral(" Cash Purchase "));
    typeInto(dialog->findChild<QLineEdit *>("supplierPhone"), QStringLiteral("  "));
    QTest::mouseClick(add, Qt::LeftButton);
    QTRY_COMPARE(dialog->findChild<QLabel *>("dialogFailure")->text(), QStringLiteral("Name taken"));
    QTRY_VERIFY(add->isEnabled());
    QCOMPARE(json::toJsonText(bodyOf(rig.server.requestsTo("POST", "/suppliers").front())),
             QStringLiteral(R"({"name":"Cash Purchase"})"));
    // A second press in the same dialog must go through, which shows that the refusal left it
    // usable.
    rig.server.reply("POST", "/suppliers", Reply::json(R"({"id":"sup-new","name":"Cash Purchase"})", 201));
    QTest::mouseClick(add, Qt::LeftButton);
    // Chosen, and as the cash supplier it ticks paid in full.
    QTRY_COMPARE(form->receipt().supplierId.value_or(QString()), QStringLiteral("sup-new"));
    // The new supplier has an id the form has never seen, so it is the name that makes it the cash
    // supplier.
    QVERIFY(form->receipt().paidInFull);
}

void TestPurchaseScreen::leavingAHalfEnteredReceiptAsks()
{
    PurchaseRig rig;
    PurchaseScreen *screen = rig.openReady();
    fill(screen->receiptForm(), QStringLiteral("sup-1"), {{2, 5}});
    // Escape must not close the screen at once, because a filled line would be lost. The question
    // has to come first.
    QTest::keyClick(screen, Qt::Key_Escape);
    QTRY_VERIFY(openConfirm(screen));
    QVERIFY(answerConfirm(screen, false)); // Stay
    QCOMPARE(rig.navigator.top(), screen);
    // Staying must leave the receipt as it was, not just the screen in place.
    QCOMPARE(screen->receiptForm()->lines()->line(0).qty, 2.0);
    // The first question has to be gone before leaving is tried again. Otherwise the next check
    // could find the old one and take it for a new one.
    QTRY_VERIFY(!openConfirm(screen));
    // The back button, pressed until the first question has ended (a press meanwhile does nothing).
    QTRY_VERIFY((rig.navigator.pop(), openConfirm(screen) != nullptr));
    QVERIFY(answerConfirm(screen, true));
    QTRY_VERIFY(rig.navigator.top() != screen);
}

void TestPurchaseScreen::closedWhileItsRequestHangs()
{
    PurchaseRig rig;
    rig.server.reply("POST", "/purchases/receive", Reply::hang());
    ReceiptForm *form = rig.openReady()->receiptForm();
    fill(form, QStringLiteral("sup-1"), {{2, 5}});
    QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
    // The request must have reached the server before the screen closes, or there would be no
    // answer left to arrive late.
    QTRY_COMPARE(rig.posts().size(), size_t(1));
    rig.closeTop();
    // Lets the held answer go now that the screen is closed, and the pause runs the event loop so
    // that it is delivered. Nothing is compared: the test passes when the late answer does no
    // harm.
    rig.server.releaseHung();
    QTest::qWait(100);

    // And closed while its reads hang.
    rig.server.reply("GET", "/suppliers", Reply::hang());
    rig.open<PurchaseScreen>(false);
    // Gives the new screen time to send its reads before it is closed; the suppliers' one is held
    // back by the server.
    QTest::qWait(50);
    rig.closeTop();
    rig.server.releaseHung();
    QTest::qWait(100);
}

// Supplies main() with the application object that widgets need. The .moc file below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPurchaseScreen)
#include "tst_purchase_screen.moc"
