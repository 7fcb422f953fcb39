// The till's delivery note and pending uploads: note numbers at fixed clocks,
// the note's text byte for byte, the preview and its printing, the words of
// the forced upload's report, and the report against a service that
// accepts, refuses or stays silent while sales refused for good are present,
// and an empty till while its first catalogue downloads.
#include "till_rig.h"

#include "features/pos/checkout/delivery_note.h"
#include "features/pos/till_bar.h"
#include "features/pos/uploads/pending_report.h"
#include "services/documents/receipt_template.h"
#include "services/settings/business_settings.h"
#include "services/sync/document_kinds.h"
#include "shared/snack_bar.h"
#include "sync_push_store.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimeZone>
#include <QToolButton>

// Checks the till's delivery note and its upload report at two levels. Pure functions are compared
// with fixed tables or text, while the screen tests build a TillRig, open the till on it, press
// its widgets and read back dialogs, snacks, chip texts and requests. Replies scripted on the
// rig's server decide how uploads and catalogue pulls go, so a reply has to be set before the
// action that meets it. Work that ends later is awaited with QTRY_ macros or wait(), and plain
// comparisons mark what must already hold. PendingOutcome is declared as a meta type because the
// report table uses it as a QTest column.
Q_DECLARE_METATYPE(tandivo::pos::PendingOutcome)

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// The text carries no zone, so it is first parsed as local time. setTimeZone keeps the clock
// digits and only changes the zone, so 16:00 becomes 16:00 UTC on a machine in any zone; a
// conversion with toTimeZone would shift the digits instead.
QDateTime utc(const char *iso)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    t.setTimeZone(QTimeZone::utc());
    return t;
}

// Hidden dialogs are passed over, so one that was closed but not yet deleted counts as gone. The
// null result lets callers poll with QTRY_VERIFY both for a dialog to appear and for it to vanish.
QDialog *openDialog(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<QDialog *>(w);
            d && d->isVisible() && d->objectName() == QLatin1String(name))
            return d;
    }
    return nullptr;
}

// No snack bar gives an empty text, so a test can compare for "nothing shown" without checking a
// pointer first.
QString snackText(QWidget *context)
{
    SnackBar *bar = SnackBar::current(context);
    return bar ? bar->text() : QString();
}

// The number only makes the order number distinct: sale(3) has LOCAL-3. The uuid that the push
// store refuses by is not in here; it goes separately to enqueue.
json::bj::object sale(int n)
{
    json::bj::object o;
    o["type"] = "INVOICE";
    o["orderNo"] = "LOCAL-" + std::to_string(n);
    return o;
}

} // namespace

// QTest calls a slot ending in _data to fill a table, then runs the slot of the same name once per
// row, where QFETCH reads the columns by name and type. Every test that needs a rig makes its own
// as a local, so no queue, cart or scripted reply carries over from one row to the next.
class TestPosTillUploads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin the number as "DN-" and the milliseconds since the epoch in base 36, upper case
    // and without padding. 16:00 UTC on that day is 1765641600000 ms, which is MJ4HF5S0; 35 is the
    // single digit Z and 36 carries over to 10.
    void deliveryNoteNumbers_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("number");
        QTest::newRow("16:00 UTC, 13 December 2025") << utc("2025-12-13T16:00:00.000") << "DN-MJ4HF5S0";
        QTest::newRow("one millisecond later") << utc("2025-12-13T16:00:00.001") << "DN-MJ4HF5S1";
        // toTimeZone keeps the instant and moves the clock to 17:00, so this row fails if the
        // number is ever taken from the local clock reading.
        QTest::newRow("the same instant seen from Berlin")
            << utc("2025-12-13T16:00:00.000").toTimeZone(QTimeZone("Europe/Berlin")) << "DN-MJ4HF5S0";
        QTest::newRow("the epoch") << utc("1970-01-01T00:00:00.000") << "DN-0";
        QTest::newRow("35 ms: the last digit, upper case") << utc("1970-01-01T00:00:00.035") << "DN-Z";
        QTest::newRow("36 ms") << utc("1970-01-01T00:00:00.036") << "DN-10";
    }
    void deliveryNoteNumbers()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, number);
        QCOMPARE(pos::deliveryNoteNumber(at), number);
    }

    // The cart's lines and totals, PAID 0.00 and BALANCE the total, and the
    // signature block in place of the footer.
    void deliveryNoteText()
    {
        TillRig rig;
        // The scanned codes below are dereferenced without a check, so the catalogue has to be in
        // memory first.
        wait(rig.catalog().load());
        pos::CartProvider &cart = rig.cart();
        cart.addProduct(*rig.catalog().byScannedCode(QStringLiteral("6001")));
        // A second scan of the same code must raise the quantity, not add a line: the note shows
        // one Cola line, 2 x 6.00 = 12.00.
        cart.addProduct(*rig.catalog().byScannedCode(QStringLiteral("6001")));
        cart.addProduct(*rig.catalog().byScannedCode(QStringLiteral("SKU-bread")));
        // The bread was added last, so it is the line discounted. The 10 is a percentage: 20.00
        // becomes 18.00, while the note still prints the unit price as 1 x 20.00. The subtotal is
        // then 12.00 + 18.00 = 30.00.
        cart.setDiscount(cart.lines().last(), 10);
        cart.setCustomer(rig.catalog().customers().first());
        BusinessSettings settings;
        settings.shopName = QStringLiteral("Kofi Stores");
        settings.addressLine = QStringLiteral("12 Ring Road");
        settings.city = QStringLiteral("Accra");
        settings.phone = QStringLiteral("0244 000 000");
        // Set only to show that it is left out: the expected text has the signature block and no
        // "Thank you!".
        settings.receiptFooter = QStringLiteral("Thank you!");
        const QString text =
            pos::deliveryNoteFor(cart, settings, QStringLiteral("Ama"), utc("2025-12-13T16:00:00.000"))
                .render();
        // The rows are laid out for 42 columns. Centred text has its left padding rounded down, so
        // the 11 letters of "Kofi Stores" get 15 spaces from (42 - 11) / 2 = 15.5, and amounts end
        // at column 42. A change to the shared layout of widths or blank lines shows up here.
        const QString expected = QStringLiteral("               Kofi Stores\n"
                                                "               12 Ring Road\n"
                                                "                  Accra\n"
                                                "            Tel: 0244 000 000\n"
                                                "------------------------------------------\n"
                                                "              DELIVERY NOTE\n"
                                                "------------------------------------------\n"
                                                "Order: DN-MJ4HF5S0\n"
                                                "Date : 2025-12-13 16:00\n"
                                                "Served by: Ama\n"
                                                "Customer: Kwame Mensah\n"
                                                "------------------------------------------\n"
                                                "Cola 500ml\n"
                                                "  2 x 6.00                       GHS 12.00\n"
                                                "Bread Loaf\n"
                                                "  1 x 20.00                      GHS 18.00\n"
                                                "------------------------------------------\n"
                                                "Subtotal                         GHS 30.00\n"
                                                "Tax                               GHS 0.00\n"
                                                "TOTAL                            GHS 30.00\n"
                                                "------------------------------------------\n"
                                                "PAID                              GHS 0.00\n"
                                                "BALANCE                          GHS 30.00\n"
                                                "------------------------------------------\n"
                                                "Received the above goods in good condition.\n"
                                                "\n"
                                                "Signature: __________________________\n"
                                                "\n"
                                                "Name:      __________________________\n"
                                                "\n"
                                                "\n\n\n\n");
        QCOMPARE(text, expected);
        // Without a customer or a cashier's name those lines go.
        cart.setCustomer(std::nullopt);
        const QString bare =
            pos::deliveryNoteFor(cart, settings, std::nullopt, utc("2025-12-13T16:00:00.000")).render();
        QVERIFY(!bare.contains(QLatin1String("Customer:")));
        QVERIFY(!bare.contains(QLatin1String("Served by:")));
    }

    // The till's action: disabled on an empty cart; the preview prints the
    // same note each time and changes nothing; a failed print keeps it open.
    void deliveryNoteAtTheTill()
    {
        TillRig rig;
        rig.devices.spooler.setPrinters({QStringLiteral("POS-80")});
        pos::PosScreen *till = rig.openTill();
        auto *button = rig.child<QToolButton>("deliveryNote");
        QVERIFY(!button->isEnabled());
        till->onScan(QStringLiteral("6001"));
        QTRY_VERIFY(button->isEnabled());
        // click() has to return while the preview is still open, since the rest of the test works
        // on the dialog from outside.
        button->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog("deliveryNoteDialog")));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Delivery Note"));
        const QString text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("noteText"))->toPlainText();
        QVERIFY(text.contains(QLatin1String("DELIVERY NOTE")));
        QVERIFY(text.contains(QLatin1String("Cola 500ml")));
        auto *print = dialog->findChild<QPushButton *>(QStringLiteral("print"));
        print->click();
        QTRY_COMPARE(rig.devices.spooler.jobs.size(), 1);
        // click() on a disabled button does nothing, so the second press must wait until the first
        // print has given the button back.
        QTRY_VERIFY(print->isEnabled());
        print->click();
        QTRY_COMPARE(rig.devices.spooler.jobs.size(), 2);
        // Equal bytes mean both prints come from one note. A note built anew at each press would
        // take a later clock reading and with it another number.
        QCOMPARE(rig.devices.spooler.jobs[0].bytes, rig.devices.spooler.jobs[1].bytes);
        // Only "DN-" and the first three digits are compared. The five low digits move on with the
        // milliseconds that pass between making the note and this line.
        QVERIFY(rig.devices.spooler.jobs[0].bytes.contains(
            pos::deliveryNoteNumber(QDateTime::currentDateTime()).left(6).toLatin1()));

        // Nothing printable and no browser: the failure shows in the preview, which stays.
        QTRY_VERIFY(print->isEnabled());
        rig.devices.spooler.notAccepting = {QStringLiteral("POS-80")};
        rig.devices.launcher.succeed = false;
        print->click();
        QTRY_VERIFY(snackText(dialog).startsWith(QLatin1String("Print failed: ")));
        QVERIFY(dialog->isVisible());
        dialog->findChild<QPushButton *>(QStringLiteral("close"))->click();
        QTRY_VERIFY(!openDialog("deliveryNoteDialog"));
        // A delivery note is not a sale: the cart keeps its line and nothing is queued for upload.
        QCOMPARE(rig.cart().lines().size(), 1);
        QCOMPARE(wait(rig.engine.counts()), db::OutboxCounts{});
    }

    // The report is built from counts: before minus after is what was synced, so 3 and 2 read "1
    // synced, 2 still waiting". Sales refused for good are counted apart in failed and add a
    // sentence of their own at the end. Fields a row leaves out keep their defaults, and online is
    // true by default, as the rows without a connection set it to false themselves.
    void pendingReportWords_data()
    {
        QTest::addColumn<pos::PendingOutcome>("o");
        QTest::addColumn<QString>("text");
        using O = pos::PendingOutcome;
        const QString bad = QStringLiteral("Bad total");
        QTest::newRow("three accepted") << O{.before = 3, .after = 0} << "All 3 sales synced.";
        QTest::newRow("one accepted") << O{.before = 1, .after = 0} << "All 1 sale synced.";
        QTest::newRow("nothing waiting") << O{} << "Everything is already synced.";
        // Being offline decides the wording before any error does: the sentence promises a later
        // upload and gives no reason.
        QTest::newRow("two, no connection")
            << O{.before = 2, .after = 2, .online = false}
            << "Still offline. 2 sales will upload by themselves when the connection returns.";
        QTest::newRow("one refused") << O{.before = 1, .after = 1, .lastError = bad}
                                     << "Couldn't sync 1 sale: Bad total";
        // With no error text the reason falls back to "no connection", although the outcome counts
        // as online. The sentence for sales refused for good has its own fallback, "no reason
        // given".
        QTest::newRow("refused, no reason")
            << O{.before = 2, .after = 2} << "Couldn't sync 2 sales: no connection";
        QTest::newRow("one of three accepted")
            << O{.before = 3, .after = 2, .lastError = bad} << "1 synced, 2 still waiting: Bad total";
        // With nothing waiting but one sale refused for good, "Everything is already synced." must
        // not appear; the refusal stands alone.
        QTest::newRow("refused for good, nothing else waiting")
            << O{.failed = 1, .failedReason = bad}
            << "1 sale refused by the server and not uploaded: Bad total";
        QTest::newRow("refused for good beside accepted ones")
            << O{.before = 2, .after = 0, .failed = 2, .failedReason = bad}
            << "All 2 sales synced. 2 sales refused by the server and not uploaded: Bad total";
        QTest::newRow("refused for good while offline")
            << O{.before = 1, .after = 1, .online = false, .failed = 1}
            << "Still offline. 1 sale will upload by themselves when the connection returns. "
               "1 sale refused by the server and not uploaded: no reason given";
    }
    void pendingReportWords()
    {
        QFETCH(pos::PendingOutcome, o);
        QFETCH(QString, text);
        QCOMPARE(pos::pendingReport(o), text);
    }

    // The chip's action against the service, with one sale already refused
    // five times (parked) beside the ones waiting.
    void pendingReportAgainstTheService_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("chipBefore");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("chipAfter");
        // The parked sale is never uploaded by the press, so this sentence ends the report in
        // every row and "1 failed" stays on the chip throughout.
        const QString parked = QStringLiteral("1 sale refused by the server and not uploaded: Bad total");
        QTest::newRow("accepting") << "accepting" << 3 << "3 pending sync · 1 failed"
                                   << "All 3 sales synced. " + parked << "1 failed";
        QTest::newRow("accepting, nothing waiting") << "accepting" << 0 << "1 failed" << parked << "1 failed";
        // A first refusal does not park a sale. It stays among the waiting ones, so the chip reads
        // the same before and after and only the report tells of the attempt.
        QTest::newRow("refusing") << "refusing" << 1 << "1 pending sync · 1 failed"
                                  << "Couldn't sync 1 sale: Out of stock " + parked
                                  << "1 pending sync · 1 failed";
        // Only here does the chip change its wording to "Offline", since the upload got no answer
        // at all.
        QTest::newRow("silent") << "silent" << 2 << "2 pending sync · 1 failed"
                                << "Still offline. 2 sales will upload by themselves when the connection "
                                   "returns. " +
                                       parked
                                << "Offline · 2 waiting · 1 failed";
    }
    void pendingReportAgainstTheService()
    {
        QFETCH(QString, service);
        QFETCH(int, waiting);
        QFETCH(QString, chipBefore);
        QFETCH(QString, report);
        QFETCH(QString, chipAfter);
        PushStore store; // outlives the rig's server
        TillRig rig;
        store.install(rig.server);
        rig.server.reply("GET", "/health", Reply::json("{}"));
        // One sale refused five times: parked.
        wait(rig.engine.enqueue(documents::salesOrder, sale(0), QStringLiteral("uuid-parked")));
        // The refusal is tied to the uuid, so the sales queued later are not affected by it.
        store.refuse("uuid-parked", {{"status", "rejected"}, {"error", "Bad total"}});
        // Each push is one refused attempt, awaited before the next. The fifth moves the sale from
        // pending to parked, which the counts below confirm before the till is opened.
        for (int i = 0; i < 5; ++i)
            wait(rig.engine.pushPending());
        QCOMPARE(wait(rig.engine.counts()), (db::OutboxCounts{.pending = 0, .parked = 1}));

        // The till opens while the service is silent; sales are rung up after.
        rig.server.reply("POST", "/sync/push", Reply::drop());
        // With pushes dropped from here on, no upload started before the chip is pressed can carry
        // the new sales off, and the chip can be seen with all of them waiting.
        pos::PosScreen *till = rig.openTill();
        auto *chip = till->bar()->findChild<QAbstractButton *>(QStringLiteral("uploadsChip"));
        QTRY_COMPARE(chip->text(), QStringLiteral("1 failed"));
        QVERIFY(chip->isVisible());
        QVERIFY(chip->toolTip().contains(QLatin1String("Bad total")));
        // Numbering starts at 1, so uuid-1 is the sale refused in the "refusing" row. With waiting
        // at 0 nothing is queued and the parked sale is alone.
        for (int i = 1; i <= waiting; ++i)
            wait(rig.engine.enqueue(documents::salesOrder, sale(i), QStringLiteral("uuid-%1").arg(i)));
        // The sales went straight into the engine and not through the till, so the till is told to
        // count again.
        till->refreshPending();
        QTRY_COMPARE(chip->text(), chipBefore);

        // Installing the store again replaces the dropped push reply. In the silent row that reply
        // stays, and the health check is dropped too, so nothing tells the till that the service
        // is there.
        if (service != QLatin1String("silent"))
            store.install(rig.server);
        else
            rig.server.reply("GET", "/health", Reply::drop());
        if (service == QLatin1String("refusing"))
            store.refuse("uuid-1", {{"status", "rejected"}, {"error", "Out of stock"}});
        chip->click();
        // Checked straight after click(), before the event loop runs again, so the chip must be
        // disabled within the press itself. A QTRY_ here would let the upload finish first.
        QVERIFY(!chip->isEnabled()); // one press, one upload
        QTRY_COMPARE(snackText(till), report);
        // Compared without waiting: by the time the report shows, the chip must already have its
        // new text and be enabled again.
        QCOMPARE(chip->text(), chipAfter);
        QVERIFY(chip->isEnabled());
    }

    // Closed while the chip's upload hangs: nothing shown, no crash.
    void closedWhileTheUploadHangs()
    {
        TillRig rig;
        wait(rig.engine.enqueue(documents::salesOrder, sale(1), QStringLiteral("uuid-1")));
        rig.server.reply("POST", "/sync/push", Reply::hang());
        pos::PosScreen *till = rig.openTill();
        auto *chip = till->bar()->findChild<QAbstractButton *>(QStringLiteral("uploadsChip"));
        chip->click();
        // One hanging push need not be the one from the chip, so the page is closed only once a
        // second has arrived.
        QTRY_VERIFY(rig.server.requestsTo("POST", "/sync/push").size() >= 2);
        rig.closeTop();
        // The held requests end only now, with the page already closed, so whatever follows the
        // upload has to cope without its till.
        rig.server.releaseHung();
        // There is no event to wait for when nothing should happen, so a fixed pause gives a late
        // message time to appear. The snack is then looked up from the navigator, as the till has
        // been closed.
        QTest::qWait(200);
        QCOMPARE(snackText(&rig.navigator), QString());
    }

    // A till opened before its first catalogue came says how the download
    // goes, never "connect to the network" while the service answers, and
    // sells once the catalogue is in.
    void anEmptyTillFollowsTheCatalogueDownload()
    {
        TillRig rig(QStringLiteral("ADMIN"), true, {}, {});
        // An hour keeps the automatic retry out of the test, so the pulls that run are the ones
        // asked for here.
        rig.sync.setPullRetryInterval(1h);
        rig.server.reply("GET", "/sync/pull", Reply::json(R"({"error":"Rebuilding the catalogue"})", 503));
        rig.sync.pullReferenceData(std::nullopt);
        // The failure is complete before the till opens, so the till must read the present state
        // and cannot rely on seeing the change.
        QTRY_COMPARE(rig.sync.pullState(), SyncService::PullState::failed);

        pos::PosScreen *till = rig.open<pos::PosScreen>();
        auto *pages = till->findChild<QStackedWidget *>(QStringLiteral("tillPages"));
        QWidget *empty = rig.child("noProductsCached");
        auto *message = empty->findChild<QLabel *>(QStringLiteral("emptyStateMessage"));
        QTRY_COMPARE(pages->currentWidget(), empty);
        QCOMPARE(message->text(),
                 QStringLiteral("The product catalog could not be downloaded:\nRebuilding the "
                                "catalogue\nIt is tried again shortly."));

        // The pull's tables are read into memory once, not by the till as well.
        int loads = 0;
        // changed may fire several times during one load, so only the step from not loading to
        // loading is counted: false, true, true, false makes one. Starting from the present state
        // keeps a load already under way from being counted.
        bool wasLoading = rig.catalog().loading();
        QObject::connect(&rig.catalog(), &catalog::CatalogProvider::changed, till, [&] {
            if (rig.catalog().loading() && !wasLoading)
                ++loads;
            wasLoading = rig.catalog().loading();
        });
        const QString products = QStringLiteral("[%1]").arg(demoProducts().join(QLatin1Char(',')));
        // The delay keeps the download under way long enough for its message to be seen; the reply
        // then holds the whole demo catalogue.
        rig.server.reply("GET", "/sync/pull",
                         Reply::json(QStringLiteral(R"({"products":%1,"customers":[],"stockItems":[]})")
                                         .arg(products)
                                         .toStdString())
                             .delayed(300));
        rig.sync.pullReferenceData(std::nullopt);
        // Compared without waiting, so the message has to change as soon as the pull starts,
        // replacing the earlier failure.
        QCOMPARE(message->text(),
                 QStringLiteral("The product catalog is downloading. The till opens as soon as it is in."));
        QTRY_COMPARE(pages->currentWidget()->objectName(), QStringLiteral("sellingLayout"));
        QCOMPARE(rig.catalog().products().size(), demoProducts().size());
        // The last load must be over before the count is read, as the selling page may show while
        // loading still runs.
        QTRY_VERIFY(!rig.catalog().loading());
        QCOMPARE(loads, 1);
    }
};

// The test class is declared in a .cpp file, so its moc output is included after it; without that
// the Q_OBJECT class would not link.
QTEST_MAIN(TestPosTillUploads)
#include "tst_pos_till_uploads.moc"
