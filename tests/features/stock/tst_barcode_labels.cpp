// "Barcodes & labels" on the stock screen: the rows from the catalogue (a
// SKU alone is no barcode and cannot be ticked), copies and the label count,
// a size out of bounds stopping the print, barcodes generated for every
// product without one (asked first; a failure changes nothing) and handed
// to the till's catalogue when the product read afresh carries them, and
// the page handed to the browser (a refusal reported as "Print failed: ";
// a code zint cannot draw leaves only its product out, and says so).
#include "stock_screen_rig.h"

#include "confirm_answer.h"
#include "screen_shot.h"
#include "shot.h"

#include "core/async.h"
#include "core/json.h"
#include "features/stock/labels/barcode_labels_dialog.h"
#include "features/stock/labels/label_rows_model.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/notice.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

// Builds on StockScreenRig, so the dialog works on the products in kProducts: p1 (Milo) has a
// barcode, p2 (Tee shirt) and p3 (Onions) have none. The numbers checked below, such as 3 rows and
// 2 products without a barcode, come from that list.
struct LabelsRig : StockScreenRig
{
    // Goes through the screen's own button rather than building the dialog directly. The waits sit
    // in lambdas called on the spot because QTRY_VERIFY leaves its function with a plain return,
    // which would not compile in one that returns a pointer. A wait that fails therefore ends only
    // its lambda.
    BarcodeLabelsDialog *openDialog()
    {
        StockScreen *screen = openLoaded();
        child<QToolButton>("barcodeLabels")->click();
        BarcodeLabelsDialog *d = nullptr;
        [&] { QTRY_VERIFY((d = dialog<BarcodeLabelsDialog>("barcodeLabelsDialog"))); }();
        // A visible dialog may still be loading, and the tests read its rows as soon as they get
        // it.
        [&] { QTRY_VERIFY(!d->isLoading()); }();
        Q_UNUSED(screen);
        return d;
    }
};

// A missing label gives an empty string, so a comparison in the test fails with a readable message
// instead of a crash on null.
QString textOf(QWidget *d, const char *name)
{
    auto *l = d->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QString();
}

// The snack bar shown last over the dialog ("" when none).
QString snackIn(QWidget *d)
{
    SnackBar *s = SnackBar::current(d);
    return s ? s->text() : QString();
}

// The shown row of the product with that name.
int rowOf(BarcodeLabelsDialog *d, const QString &name)
{
    // Searches the model the table shows, so a row number found here holds only while the filter
    // stays as it is.
    LabelRowsModel *m = d->rowsModel();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, LabelRowsModel::product).data().toString() == name)
            return r;
    return -1;
}

} // namespace

// Each test slot builds its own LabelsRig, so no server replies, catalogue or dialog carry over
// from one to the next. Qt Test calls a slot ending in _data first, to fill the table for the slot
// of the same name, which then runs once per row.
class TestBarcodeLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Drives the rows through the model, with setData for the tick and press for the plus and
    // minus cells, then reads the outcome from the dialog's labels and its print button.
    void rowsCopiesAndSize()
    {
        LabelsRig rig;
        BarcodeLabelsDialog *d = rig.openDialog();
        LabelRowsModel *m = d->rowsModel();
        QCOMPARE(m->rowCount(), 3);
        auto *missing = d->findChild<ui::Notice *>(QStringLiteral("missingBox"));
        QVERIFY(missing->isVisible());
        QCOMPARE(missing->text(), QStringLiteral("2 product(s) have no barcode \u2014 they can't be scanned at the till."));
        const int tee = rowOf(d, QStringLiteral("Tee shirt"));
        QCOMPARE(m->index(tee, LabelRowsModel::code).data().toString(),
                 QStringLiteral("TEE01 \u00B7 no barcode \u2014 generate one first"));
        // setData returning false is how the model refuses the tick. With nothing ticked the print
        // button has to stay disabled, which the next check relies on.
        QVERIFY(!m->setData(m->index(tee, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!d->confirmButton()->isEnabled());

        const int milo = rowOf(d, QStringLiteral("Milo 400g"));
        QCOMPARE(m->index(milo, LabelRowsModel::code).data().toString(), QStringLiteral("MIL400 \u00B7 6001087"));
        QVERIFY(m->setData(m->index(milo, 0), Qt::Checked, Qt::CheckStateRole));
        m->press(m->index(milo, LabelRowsModel::minus)); // stays at 1
        m->press(m->index(milo, LabelRowsModel::plus));
        m->press(m->index(milo, LabelRowsModel::plus));
        // Copies start at 1: minus leaves 1, two presses of plus give 3, and the minus that
        // follows gives the 2 labels expected below.
        QCOMPARE(m->index(milo, LabelRowsModel::copies).data().toString(), QStringLiteral("3"));
        m->press(m->index(milo, LabelRowsModel::minus));
        QCOMPARE(textOf(d, "labelCount"), QStringLiteral("2 label(s)"));
        saveShot(d, QStringLiteral("labels-dialog"));
        QCOMPARE(d->confirmButton()->label(), QStringLiteral("Print 2 label(s)"));
        QVERIFY(d->confirmButton()->isEnabled());

        // A custom size out of bounds stops printing; turned, the page swaps its sides.
        auto *size = d->findChild<QComboBox *>(QStringLiteral("labelSize"));
        size->setCurrentIndex(7);
        // setCurrentIndex alone does not emit activated, which QComboBox keeps for a choice made
        // by the user, so the signal is sent by hand.
        Q_EMIT size->activated(7);
        d->findChild<QLineEdit *>(QStringLiteral("labelWidth"))->setText(QStringLiteral("9.9"));
        QVERIFY(d->findChild<QLabel *>(QStringLiteral("sizeError"))->isVisible());
        QVERIFY(!d->confirmButton()->isEnabled());
        // Back within bounds before turning: a width of 60 beside the height of 30 becomes a page
        // of 30 × 60 once rotated, and the error must be gone.
        d->findChild<QLineEdit *>(QStringLiteral("labelWidth"))->setText(QStringLiteral("60"));
        d->findChild<QPushButton *>(QStringLiteral("rotateLabel"))->click();
        QVERIFY(!d->findChild<QLabel *>(QStringLiteral("sizeError"))->isVisible());
        QCOMPARE(textOf(d, "pageText"), QStringLiteral("Page: 30 \u00D7 60 mm"));
        QCOMPARE(textOf(d, "printsText"), QStringLiteral("Prints 30 \u00D7 60 mm"));
        // The @page rule is what sets the paper size in the browser, so it has to carry the turned
        // sides, not the ones typed.
        QVERIFY(d->buildHtml().contains(QStringLiteral("@page { size: 30.0mm 60.0mm; margin: 0; }")));
        QVERIFY(d->confirmButton()->isEnabled());
        d->reject();
    }

    // Three rounds on one dialog: cancelled, refused by the server, then accepted. The first two
    // must leave the state as it was, since the third starts from the same two products without a
    // barcode.
    void generatingBarcodes()
    {
        LabelsRig rig;
        // Read by the route when a request arrives, so changing it between clicks changes the next
        // answer without setting up the route again.
        std::atomic<int> status = 500;
        rig.server.route("POST", "/barcodes/generate", [&](const RecordedRequest &) {
            if (status != 200)
                return Reply::json(R"({"error":"Generator offline"})", status);
            // One code comes as a JSON number and one as a string. The number has to end up as the
            // plain text 200000000017, which the label and the scan below both look for. The
            // product p9 is not in the catalogue, so its code has no row to go to.
            return Reply::json(R"({"items":[{"productId":"p3","barcode":200000000017},{"productId":"p9","barcode":"1"}],"generated":1})");
        });
        rig.server.reply("GET", "/products/p3",
                         Reply::json(R"({"id":"p3","sku":"ONI","name":"Onions","basePrice":3,"barcodes":["200000000017"]})"));
        BarcodeLabelsDialog *d = rig.openDialog();
        d->findChild<QPushButton *>(QStringLiteral("noBarcodeChip"))->click();
        // Only Tee shirt and Onions pass the filter, as Milo has a barcode.
        QCOMPARE(d->rowsModel()->rowCount(), 2);

        // Asked first: "Cancel" sends nothing.
        d->findChild<QPushButton *>(QStringLiteral("generateBarcodes"))->click();
        QTRY_VERIFY(openConfirm(d));
        QCOMPARE(openConfirm(d)->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral("2 product(s) have no barcode. Each will get a new in-store barcode that scans like "
                                "any other product. Existing barcodes are never changed."));
        QVERIFY(answerConfirm(d, false));
        // Nothing can be polled for when no request is expected, so a request sent by mistake gets
        // a moment to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/barcodes/generate"), 0);

        d->findChild<QPushButton *>(QStringLiteral("generateBarcodes"))->click();
        QTRY_VERIFY(openConfirm(d));
        QVERIFY(answerConfirm(d, true));
        QTRY_COMPARE(snackIn(d), QStringLiteral("Generator offline"));
        // The snack bar may show before the run has ended; the state is compared, and the button
        // clicked again, only after that.
        QTRY_VERIFY(!d->isGenerating());
        QCOMPARE(d->choice().missingCount(), 2);
        // Only the ids of products without a barcode are sent; p1 must not be among them.
        QCOMPARE(rig.lastBody("POST", "/barcodes/generate"), std::string(R"({"productIds":["p2","p3"]})"));

        status = 200;
        d->findChild<QPushButton *>(QStringLiteral("generateBarcodes"))->click();
        QTRY_VERIFY(openConfirm(d));
        QVERIFY(answerConfirm(d, true));
        QTRY_COMPARE(snackIn(d), QStringLiteral("Generated 1 barcode(s) \u2014 selected for printing"));
        // Of the two missing, p3 now has its code and p2 got none in the answer, which leaves 1.
        QCOMPARE(d->choice().missingCount(), 1);
        QCOMPARE(d->rowsModel()->rowCount(), 1); // onions left the filter, yet are printed
        QCOMPARE(textOf(d, "labelCount"), QStringLiteral("1 label(s)"));
        QVERIFY(d->buildHtml().contains(QStringLiteral("<div class=\"code\">200000000017</div>")));
        // The till scans the new code at once; the product read afresh is what it holds.
        QTRY_VERIFY(rig.catalogue().byScannedCode(u"200000000017"));
        QCOMPARE(rig.catalogue().byScannedCode(u"200000000017")->id, QStringLiteral("p3"));
        QCOMPARE(rig.server.countOf("GET", "/products/p9"), 0); // matched no row
        d->reject();
    }

    // The generated code is the same in every row; what differs is the answer to the product read
    // that follows. Only the first row returns the right product with the code in it, so only
    // there may the till scan it.
    void newCodesReachTheCatalogue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer"); // of "/products/p2"
        QTest::addColumn<bool>("scans");
        QTest::newRow("read afresh") << 200 << R"({"id":"p2","sku":"TEE01","name":"Tee shirt","barcodes":["2000000000024"]})"
                                     << true;
        QTest::newRow("an answer without the code") << 200 << R"({"id":"p2","sku":"TEE01","name":"Tee shirt"})" << false;
        QTest::newRow("another product") << 200 << R"({"id":"p3","sku":"ONI","name":"Onions","barcodes":["2000000000024"]})"
                                         << false;
        QTest::newRow("refused") << 404 << R"({"error":"Not found"})" << false;
    }
    void newCodesReachTheCatalogue()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(bool, scans);
        LabelsRig rig;
        rig.server.reply("POST", "/barcodes/generate",
                         Reply::json(R"({"items":[{"productId":"p2","barcode":"2000000000024"}],"generated":1})"));
        rig.server.reply("GET", "/products/p2", Reply::json(answer.toStdString(), status));
        BarcodeLabelsDialog *d = rig.openDialog();
        d->findChild<QPushButton *>(QStringLiteral("generateBarcodes"))->click();
        QTRY_VERIFY(openConfirm(d));
        QVERIFY(answerConfirm(d, true));
        // This shows that the read was sent, not that its answer was handled, so the checks in
        // both branches wait again before looking at the result.
        QTRY_COMPARE(rig.server.countOf("GET", "/products/p2"), 1);
        if (scans) {
            QTRY_VERIFY(rig.catalogue().byScannedCode(u"2000000000024"));
            QCOMPARE(rig.catalogue().byScannedCode(u"2000000000024")->name, QStringLiteral("Tee shirt"));
            // Kept in the stored rows too: a reload still has it.
            wait(rig.catalogue().load());
            QVERIFY(rig.catalogue().byScannedCode(u"2000000000024"));
            QCOMPARE(snackIn(d), QStringLiteral("Generated 1 barcode(s) \u2014 selected for printing"));
        } else {
            QTRY_COMPARE(snackIn(d), QStringLiteral("1 new barcode(s) reach the till only with its next refresh."));
            // A plain check is enough here, because the message waited for above comes only once
            // the read has been given up.
            QVERIFY(!rig.catalogue().byScannedCode(u"2000000000024"));
            QCOMPARE(rig.catalogue().productWithId(u"p2")->barcodes, QStringList());
        }
        // The dialog's rows have the code either way.
        QCOMPARE(d->choice().labelCount(), 1);
        d->reject();
    }

    // The product is read afresh while the till's catalogue moves on: a
    // newer copy (an editor save, a pull) is kept rather than replaced by the
    // older read, one that carries the code already is left as it is, and
    // after a sign-out nothing is written.
    void newCodesKeepNewerCatalogueData_data()
    {
        QTest::addColumn<QString>("meanwhile"); // a product saved into the catalogue, or "sign out"
        QTest::addColumn<QString>("name");      // p2's name in the catalogue after
        QTest::addColumn<bool>("scans");
        // The raw strings use the delimiter j because a name such as "Tee shirt (large)" contains
        // a closing bracket followed by a quote, which would end a plain raw string early.
        QTest::newRow("an editor save") << R"j({"id":"p2","sku":"TEE01","name":"Tee shirt (large)"})j"
                                        << "Tee shirt (large)" << false;
        QTest::newRow("a pull bringing the code")
            << R"j({"id":"p2","sku":"TEE01","name":"Tee shirt (blue)","barcodes":["2000000000024"]})j"
            << "Tee shirt (blue)" << true;
        QTest::newRow("signed out") << "sign out" << "Tee shirt" << false;
    }
    void newCodesKeepNewerCatalogueData()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, name);
        QFETCH(bool, scans);
        LabelsRig rig;
        rig.server.reply("POST", "/barcodes/generate",
                         Reply::json(R"({"items":[{"productId":"p2","barcode":"2000000000024"}],"generated":1})"));
        // The request is held open until answerHung, which lets the test change the catalogue
        // between the sending of the read and its answer.
        rig.server.reply("GET", "/products/p2", Reply::hang());
        BarcodeLabelsDialog *d = rig.openDialog();
        d->findChild<QPushButton *>(QStringLiteral("generateBarcodes"))->click();
        QTRY_VERIFY(openConfirm(d));
        QVERIFY(answerConfirm(d, true));
        // The read must be on its way before the catalogue changes; otherwise the change would
        // come first and there would be no older read to refuse.
        QTRY_COMPARE(rig.server.countOf("GET", "/products/p2"), 1);
        if (meanwhile == u"sign out")
            wait(rig.session.logout());
        else
            wait(rig.catalogue().upsertProduct(json::parse(meanwhile.toStdString()).as_object()));
        rig.server.answerHung(
            Reply::json(R"({"id":"p2","sku":"TEE01","name":"Tee shirt","barcodes":["2000000000024"]})"));
        // The expected result is that nothing is overwritten, so there is no change to poll for,
        // only a fixed time for the late answer to be handled.
        QTest::qWait(300);
        // The late answer carries the plain name "Tee shirt", so in the first two rows the name
        // tells which copy was kept.
        QCOMPARE(rig.catalogue().productWithId(u"p2")->name, name);
        QCOMPARE(rig.catalogue().byScannedCode(u"2000000000024") != nullptr, scans);
        // Nor in the stored rows.
        wait(rig.catalogue().load());
        QCOMPARE(rig.catalogue().productWithId(u"p2")->name, name);
        QCOMPARE(rig.catalogue().byScannedCode(u"2000000000024") != nullptr, scans);
    }

    // Follows a print from the button to the page file whose address the rig's launcher records,
    // and reads that file back. The dialog stays open after a print, so the same one is used for
    // four runs.
    void printingThroughTheBrowser()
    {
        LabelsRig rig;
        BarcodeLabelsDialog *d = rig.openDialog();
        LabelRowsModel *m = d->rowsModel();
        const int milo = rowOf(d, QStringLiteral("Milo 400g"));
        m->setData(m->index(milo, 0), Qt::Checked, Qt::CheckStateRole);
        m->press(m->index(milo, LabelRowsModel::plus));
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.devices.launcher.opened.size(), qsizetype(1));
        QVERIFY(d->isVisible());
        QFile page(rig.devices.launcher.opened.front().url.toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // One plus on the starting single copy makes 2, and the page holds one label block per
        // copy.
        QCOMPARE(html.count(QStringLiteral("<div class=\"label\">")), 2);
        QVERIFY(html.contains(QStringLiteral("<div class=\"price\">GHS 42.50</div>")));

        // A code zint cannot draw leaves its product out, not the whole run.
        d->choice().rows[milo].barcode = QStringLiteral("\u8336-1");
        // The row numbers from rowOf are used as positions in choice().rows, which fits here
        // because no filter is set.
        const int tee = rowOf(d, QStringLiteral("Tee shirt"));
        d->choice().rows[tee].barcode = QStringLiteral("TEE-1");
        d->choice().rows[tee].selected = true;
        // The rows were written directly, past the model, so the dialog has to be told to take up
        // the change before the click.
        d->refresh();
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.devices.launcher.opened.size(), qsizetype(2));
        QTRY_COMPARE(snackIn(d), QStringLiteral("Printed without 1 product(s) whose barcode cannot be drawn: "
                                                "Milo 400g (\u8336-1)."));
        saveShot(d, QStringLiteral("labels-left-out"));
        QFile second(rig.devices.launcher.opened.back().url.toLocalFile());
        QVERIFY(second.open(QIODevice::ReadOnly));
        const QString without = QString::fromUtf8(second.readAll());
        // Milo is still ticked with 2 copies, so a single label block means that both of its
        // copies were left out and only the tee shirt's one remains.
        QCOMPARE(without.count(QStringLiteral("<div class=\"label\">")), 1);
        QVERIFY(without.contains(QStringLiteral("<div class=\"code\">TEE-1</div>")));
        QVERIFY(!without.contains(QStringLiteral("Milo")));
        // Nothing left to print: the browser is not opened.
        d->choice().rows[tee].selected = false;
        d->refresh();
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(snackIn(d), QStringLiteral("Nothing printed: the barcode of 1 product(s) cannot be drawn: "
                                                "Milo 400g (\u8336-1)."));
        // Still the two openings from the earlier runs.
        QCOMPARE(rig.devices.launcher.opened.size(), qsizetype(2));
        // Milo is still ticked, so giving it back a code that can be drawn lets the next run get
        // as far as the launcher, which is then made to fail.
        d->choice().rows[milo].barcode = QStringLiteral("6001087");

        rig.devices.launcher.succeed = false;
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        // Where the page went, to open it by hand.
        QTRY_VERIFY(
            snackIn(d).startsWith(QStringLiteral("Print failed: No browser opened the page to print. It is "
                                                 "saved as ")));
        // The number in the file name differs from run to run, so the end of the message is
        // matched by pattern, anchored to the last character.
        QVERIFY2(
            QRegularExpression(QStringLiteral("/pos_doc_\\d+\\.html: open it in a browser to print it\\.$"))
                .match(snackIn(d))
                .hasMatch(),
            qPrintable(snackIn(d)));
        test::shootScreen(d, QStringLiteral("labels-print-failed"));
        QVERIFY(d->isVisible());
        d->reject();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBarcodeLabels)
#include "tst_barcode_labels.moc"
