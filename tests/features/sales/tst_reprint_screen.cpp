// The reprint screen: every kind of sale listed with its kind, a receipt
// opened from the list as it was recorded (title with " (REPRINT)", the
// recording user, PAID and BALANCE, "(duplicate receipt)"), printed with the
// dialog left open, a failed print, a failed search, and the page closed
// while its search hangs.
#include "sales_screen_rig.h"

#include "features/sales/reprints/reprint_screen.h"
#include "features/sales/sales_routes.h"

#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/ui/record_list_view.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;
using State = ui::RecordListView::State;

namespace {

// Hidden dialogs are passed over, so a receipt that was closed but still exists reads as null.
// Tests rely on that to wait for one receipt to go before opening the next.
QDialog *receiptDialog(const SalesScreenRig &rig)
{
    for (QDialog *d : rig.navigator.window()->findChildren<QDialog *>(QStringLiteral("receiptDialog"))) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

ui::RecordListView *listOf(const SalesScreenRig &rig)
{
    return rig.child<ui::RecordListView>("reprintSalesList");
}

// The receipt of the listed row, from its dialog.
QString openRow(SalesScreenRig &rig, int row)
{
    // The row counts from the top of the list as shown. An earlier receipt must be closed first,
    // because a dialog that is still visible would satisfy the wait below at once and its old text
    // would be returned.
    Q_EMIT listOf(rig)->recordActivated(row);
    // The QTRY macros leave with a bare return, which a function that returns a string cannot use,
    // so qWaitFor is called directly. On a timeout the marker text makes the caller's checks on
    // the content fail.
    if (!QTest::qWaitFor([&rig] { return receiptDialog(rig) != nullptr; }))
        return QStringLiteral("<no dialog>");
    return receiptDialog(rig)->findChild<QPlainTextEdit *>(QStringLiteral("receiptText"))->toPlainText();
}

} // namespace

// Each test sets up its own rig, so a reply or a launcher setting changed in one does not reach
// another.
class TestReprintScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsEveryKind()
    {
        SalesScreenRig rig(demoSales());
        registerSalesRoutes(rig.routes());
        auto *from = new QWidget;
        rig.navigator.push(from);
        QVERIFY(qobject_cast<ReprintScreen *>(openRoute(from, rig.scope, ReprintRoute{})));
        QTRY_COMPARE(listOf(rig)->state(), State::records);
        // No type asked for.
        QCOMPARE(rig.server.requests().back().rawQuery, "");
        // The extra parentheses around the expected list keep the preprocessor from taking its
        // commas as separators between macro arguments.
        QCOMPARE(
            rig.rows("reprintSalesListTable"),
            (QStringList{
                "RF-7   \u00b7   Refund | Walk-in \u00b7 2024-06-16 09:15 \u00b7 1 item(s) | GHS 11.50",
                "QUO-3   \u00b7   Quote | Yaw Boateng \u00b7 2024-06-15 08:00 \u00b7 1 item(s) | GHS 40.00",
                "INV-1001   \u00b7   Invoice | Ama & Sons <Ltd> \u00b7 2024-06-15 23:30 \u00b7 2 item(s) | "
                "GHS 125.00"}));
        QCOMPARE(rig.child<QLineEdit>("reprintSalesSearch")->placeholderText(),
                 QStringLiteral("Enter order no (e.g. INV-1001)"));
        // The blanks around QUO must be trimmed, as the query below shows, and a part of the
        // number is enough to find QUO-3.
        rig.child<QLineEdit>("reprintSalesSearch")->setText(QStringLiteral(" QUO "));
        rig.child<QPushButton>("reprintSalesSearchButton")->click();
        // The list already shows records from the first load, so the second request is awaited
        // before the state is looked at.
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 2);
        QTRY_COMPARE(listOf(rig)->state(), State::records);
        QCOMPARE(rig.server.requests().back().rawQuery, "orderNo=QUO");
        QCOMPARE(rig.rows("reprintSalesListTable").size(), 1);
    }

    void receiptAsRecorded()
    {
        SalesScreenRig rig(demoSales());
        // Whoever is signed in now, the receipt names who recorded the sale.
        rig.open<ReprintScreen>();
        QTRY_COMPARE(listOf(rig)->state(), State::records);

        const QString refund = openRow(rig, 0);
        // The title is centred in 42 columns: "REFUND (REPRINT)" has 16 characters, which leaves
        // 13 blanks in front.
        QVERIFY2(refund.contains(QStringLiteral("\n             REFUND (REPRINT)\n")), qPrintable(refund));
        // The dashes straight after the name show that no customer line stands between them. The
        // list calls this buyer Walk-in, but the receipt leaves the line out.
        QVERIFY(refund.contains(QStringLiteral("\nDate : 2024-06-16 09:15\nServed by: Akosua Mensah\n---")));
        QVERIFY(!refund.contains(QStringLiteral("Customer:")));
        QVERIFY(refund.contains(QStringLiteral("\nPAID                             GHS 11.50\n")));
        // The refund was paid out in full, 11.50 of 11.50, and a balance of nothing gets no line.
        QVERIFY(!refund.contains(QStringLiteral("BALANCE")));
        QVERIFY(refund.contains(
            QStringLiteral("\n                Thank you!\n           (duplicate receipt)\n")));
        QCOMPARE(receiptDialog(rig)->windowTitle(), QStringLiteral("Reprint RF-7"));
        receiptDialog(rig)->findChild<QPushButton *>("closeReceipt")->click();
        // The wait is needed before the next openRow, which would otherwise find this receipt
        // still open.
        QTRY_VERIFY(!receiptDialog(rig));

        const QString quote = openRow(rig, 1);
        QVERIFY(quote.contains(QStringLiteral("QUOTATION (REPRINT)")));
        // Nothing paid of 40.00: PAID 0.00 and the balance.
        QVERIFY(quote.contains(QStringLiteral("\nBALANCE                          GHS 40.00\n")));
        // The quote has no such line at all, and the name of the user now signed in is not put in
        // its place.
        QVERIFY(!quote.contains(QStringLiteral("Served by")));
        receiptDialog(rig)->reject();
        QTRY_VERIFY(!receiptDialog(rig));

        const QString invoice = openRow(rig, 2);
        QVERIFY(invoice.contains(QStringLiteral("RECEIPT (REPRINT)")));
        QVERIFY(invoice.contains(QStringLiteral("Customer: Ama & Sons <Ltd>")));
        // 125.00 less the 50.00 paid leaves 75.00. The two lines are matched as one text, so the
        // balance must follow the payment directly.
        QVERIFY(invoice.contains(QStringLiteral("\nPAID                             GHS 50.00\n"
                                                "BALANCE                          GHS 75.00\n")));
        // The stored amounts, not summed again.
        QVERIFY(invoice.contains(QStringLiteral("\nTOTAL                           GHS 125.00\n")));
        // Nothing more was fetched for it.
        QCOMPARE(rig.server.requests().size(), size_t(1));
    }

    void printsAndStaysOpen()
    {
        SalesScreenRig rig(demoSales());
        rig.open<ReprintScreen>();
        QTRY_COMPARE(listOf(rig)->state(), State::records);
        // The returned text is not needed; the call serves to open the receipt and wait for its
        // dialog.
        openRow(rig, 2);
        // No receipt printer: the browser page is opened instead.
        receiptDialog(rig)->findChild<QPushButton *>("printReceipt")->click();
        QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        // The button is enabled again when the print is over. The second click below depends on
        // it, since click does nothing on a disabled button.
        QTRY_VERIFY(receiptDialog(rig)->findChild<QPushButton *>("printReceipt")->isEnabled());
        QVERIFY(receiptDialog(rig));

        rig.devices.launcher.succeed = false;
        receiptDialog(rig)->findChild<QPushButton *>("printReceipt")->click();
        // The message is looked up on the dialog and not on the page behind it, where the receipt
        // would cover it. It may not exist at first, so it is tested for null before its text is
        // read.
        QTRY_VERIFY(
            SnackBar::current(receiptDialog(rig)) &&
            SnackBar::current(receiptDialog(rig))->text().startsWith(QStringLiteral("Print failed: ")));
        QVERIFY(receiptDialog(rig));
    }

    void failedSearch()
    {
        SalesScreenRig rig(demoSales());
        rig.server.reply("GET", "/sales-orders", Reply::drop());
        rig.open<ReprintScreen>();
        // A dropped connection ends in the offline state, which the list keeps apart from a search
        // that found nothing.
        QTRY_COMPARE(listOf(rig)->state(), State::offline);
        QStringList texts;
        for (const QLabel *l : listOf(rig)->findChild<QWidget *>("loadFailure")->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY2(texts.contains(QStringLiteral("Could not load sales: No connection to the server.")),
                 qPrintable(texts.join('|')));
        // The list of texts is matched by whole entries, so the longer message above does not
        // satisfy this check and the heading needs its own label.
        QVERIFY(texts.contains(QStringLiteral("Could not load sales")));
    }

    // "Retry" after a failed search repeats that search, not the unsearched list.
    void retryRepeatsTheFailedSearch()
    {
        SalesScreenRig rig(demoSales());
        rig.open<ReprintScreen>();
        QTRY_COMPARE(listOf(rig)->state(), State::records);
        // The first load has to succeed before the reply is switched, so that an unsearched list
        // exists which a wrong retry could fall back to.
        rig.server.reply("GET", "/sales-orders", Reply::drop());
        auto *search = rig.child<QLineEdit>("reprintSalesSearch");
        search->setText(QStringLiteral("QUO-3"));
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(listOf(rig)->state(), State::offline);
        // An empty answer gives the retry a state of its own. Neither the records of the first
        // load nor the offline state before it can be mistaken for its result.
        rig.server.reply("GET", "/sales-orders", Reply::json(R"([])"));
        // The count is taken after the failed search, so the loop below looks at what the retry
        // sent and not at the first load, which had no orderNo.
        const size_t before = rig.server.requestsTo("GET", "/sales-orders").size();
        Q_EMIT listOf(rig)->retryRequested();
        QTRY_COMPARE(listOf(rig)->state(), State::empty);
        const auto sent = rig.server.requestsTo("GET", "/sales-orders");
        // Without this check the loop would pass without testing anything if the retry had sent no
        // request.
        QVERIFY(sent.size() > before);
        for (size_t i = before; i < sent.size(); ++i)
            QCOMPARE(sent[i].param("orderNo"), std::string("QUO-3"));
    }

    void closedWhileItsSearchHangs()
    {
        SalesScreenRig rig(demoSales());
        rig.server.reply("GET", "/sales-orders", Reply::hang());
        rig.open<ReprintScreen>();
        // The request must have reached the server before the page is closed, or there would be
        // nothing hanging to test.
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 1);
        rig.closeTop();
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // The pause gives a late message or dialog time to show up before the checks that there is
        // none.
        QTest::qWait(50);
        QCOMPARE(rig.snackText(), QString());
        QVERIFY(!receiptDialog(rig));
    }
};

// As the test class is declared in this source file, its moc output has to be included here for
// the slots to be found and run.
QTEST_MAIN(TestReprintScreen)
#include "tst_reprint_screen.moc"
