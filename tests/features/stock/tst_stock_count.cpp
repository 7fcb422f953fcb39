// The count sheet against the stand-in: what it shows, the save delay and
// the order of the counts sent, one counts request at a time so a slow
// request cannot land after a newer one, a failed save putting back only
// counts that have nothing newer, completion stopping on a failed save and
// waiting for the request in flight, and leaving with counts unsent; a count
// whose request arrives after its deadline never beats a newer one, and is
// shown as saved only once read back; a completion whose answer was lost is
// retried as the same completion, and found completed closes the sheet as
// done; "Complete" only for who may adjust stock.
// A whole shop's sheet is searched off the interface thread, the newest
// search showing, and counts typed survive searches and a reload; an answer
// refused, of the wrong shape or cut short shows why the sheet did not load;
// a sheet read for a screen closed meanwhile ends without it.
#include "screen_shot.h"
#include "stocktake_rig.h"

#include "confirm_answer.h"
#include "shot.h"

#include "core/async.h"
#include "features/stock/counts/count_sheet_view.h"
#include "features/stock/counts/stocktake_screen.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/search_field.h"

#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::stock;
using namespace tandivo::test;

namespace {

QToolButton *completeButton(QWidget *sheet)
{
    return sheet->findChild<QToolButton *>(QStringLiteral("completeStocktake"));
}

// A sheet of `lines` lines over as many products "Item <n>".
struct LargeSheet
{
    QList<Product> products;
    QList<StocktakeLine> lines;

    explicit LargeSheet(int count)
    {
        products.reserve(count);
        for (int i = 0; i < count; ++i) {
            Product p;
            p.id = QStringLiteral("p%1").arg(i);
            p.sku = QStringLiteral("SKU%1").arg(i);
            p.name = QStringLiteral("Item %1").arg(i);
            products.append(p);
            lines.append(StocktakeLine{p.id, QString(), double(i % 7), std::nullopt});
        }
    }

    CountSheet sheet() const
    {
        return countSheet(lines, [this](const QString &id) { return &products.at(id.mid(1).toInt()); });
    }
};

// The product names the table shows, in order.
QStringList shownNames(CountSheetView &view)
{
    QStringList out;
    QAbstractItemModel *m = view.table()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

} // namespace

class TestStockCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsShowLabelsExpectationsAndSavedCounts()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet();
        QCOMPARE(tableRows(sheet->table()),
                 QStringList({QStringLiteral("Milo 400g | System says 4 |  | "),
                              QStringLiteral("Tee shirt \u2014 S Red | System says 2 |  | "),
                              QStringLiteral("Tee shirt \u2014 M | System says 1 | 3 | 3"),
                              QStringLiteral("Onions | System says 5 kg |  | "),
                              QStringLiteral("p9 | System says 2.5 |  | ")}));
        QCOMPARE(CountRig::help(sheet), QStringLiteral("4 of 5 still to count. Saves as you type."));

        // A scanned barcode finds its line; an unknown product hides while searching.
        auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("countSearch"));
        QTest::keyClicks(search, QStringLiteral("6001087"));
        QCOMPARE(tableRows(sheet->table()), QStringList({QStringLiteral("Milo 400g | System says 4 |  | ")}));
        search->setText(QStringLiteral(" tee01 "));
        QCOMPARE(sheet->table()->model()->rowCount(), 2);
        search->setText(QStringLiteral("p9"));
        QCOMPARE(sheet->table()->model()->rowCount(), 0);
        // The header counts over every line, whatever the search.
        QCOMPARE(CountRig::help(sheet), QStringLiteral("4 of 5 still to count. Saves as you type."));
    }

    void oneRequestCarriesTheLastCountOfEachLineInFirstEntryOrder()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(300);
        CountRig::type(sheet, 0, QStringLiteral("1"));
        CountRig::type(sheet, 0, QStringLiteral("12"));
        CountRig::type(sheet, 0, QStringLiteral("12.5"));
        QTRY_COMPARE(rig.sentCounts(), QStringList({QStringLiteral("p1=12.5")}));
        QTest::qWait(400);
        QCOMPARE(rig.sentCounts().size(), 1);

        CountRig::type(sheet, 3, QStringLiteral("4"));
        CountRig::type(sheet, 1, QStringLiteral("2"));
        CountRig::type(sheet, 3, QStringLiteral("4.25"));
        CountRig::type(sheet, 2, QStringLiteral("0"));
        QTRY_COMPARE(rig.sentCounts().size(), 2);
        QCOMPARE(rig.sentCounts().at(1), QStringLiteral("p3=4.25 p2|v1=2 p2|v2=0"));
        QTRY_COMPARE(rig.heldCount("p3|"), 4.25); // recorded as it came, held once applied
        QTRY_COMPARE(sheet->table()->model()->index(3, 3).data().toString(), QStringLiteral("4.25"));
        saveShot(rig.navigator.window(), QStringLiteral("count-sheet"));
    }

    void whatIsNotACountIsNeitherSentNorCounted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("help");
        QTest::newRow("below zero") << "-1"
                                    << "4 of 5 still to count. Saves as you type.";
        QTest::newRow("letters") << "abc"
                                 << "4 of 5 still to count. Saves as you type.";
        QTest::newRow("blank") << "  "
                               << "4 of 5 still to count. Saves as you type.";
        QTest::newRow("zero") << "0"
                              << "3 of 5 still to count. Saves as you type.";
    }
    void whatIsNotACountIsNeitherSentNorCounted()
    {
        QFETCH(QString, typed);
        QFETCH(QString, help);
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(100);
        CountRig::type(sheet, 0, typed);
        QCOMPARE(CountRig::help(sheet), help);
        if (typed == QStringLiteral("0")) {
            QTRY_COMPARE(rig.sentCounts(), QStringList({QStringLiteral("p1=0")}));
        } else {
            QTest::qWait(300);
            QCOMPARE(rig.sentCounts().size(), 0);
        }
        QCOMPARE(sheet->table()->model()->index(0, 2).data().toString(), typed);
    }

    void aClearedFieldKeepsItsSavedCount()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(100);
        // Saved before the sheet opened: cleared, the service still applies 3.
        CountRig::type(sheet, 2, QString());
        QCOMPARE(CountRig::help(sheet), QStringLiteral("4 of 5 still to count. Saves as you type."));
        QCOMPARE(sheet->table()->model()->index(2, 3).data().toString(), QStringLiteral("3"));
        // Saved while counting, then cleared.
        CountRig::type(sheet, 0, QStringLiteral("7"));
        QTRY_COMPARE(rig.heldCount("p1|"), 7.0);
        QTRY_VERIFY(!sheet->queue().isBusy());
        CountRig::type(sheet, 0, QStringLiteral("x"));
        QCOMPARE(CountRig::help(sheet), QStringLiteral("3 of 5 still to count. Saves as you type."));
        QTest::qWait(250);
        QCOMPARE(rig.sentCounts().size(), 1);
        // Typed then cleared before it went: nothing is sent.
        CountRig::type(sheet, 1, QStringLiteral("4"));
        CountRig::type(sheet, 1, QString());
        QVERIFY(!sheet->queue().isBusy());
        QTest::qWait(250);
        QCOMPARE(rig.sentCounts().size(), 1);
    }

    void unreadableFiguresBlockCompletion()
    {
        CountRig rig;
        rig.server.reply("POST", "/stocktakes/st1/complete",
                         Reply::json(R"({"adjusted":0,"up":0,"down":0})"));
        rig.server.reply("GET", "/stocktakes/st1",
                         Reply::json(R"({"id":"st1","takeNo":"ST-0004","status":"DRAFT",
            "lines":[{"productId":"p1","expectedQty":"lots"},
                     {"productId":"p2","variantId":"v1","expectedQty":2,"countedQty":"n/a"},
                     {"productId":"p3","expectedQty":5,"countedQty":""}]})"));
        StockCountScreen *sheet = rig.openSheet(50);
        // Shown as unreadable, never as 0; a blank count is simply not counted.
        QCOMPARE(tableRows(sheet->table()),
                 QStringList({QStringLiteral("Milo 400g | System figure unreadable |  | "),
                              QStringLiteral("Tee shirt \u2014 S Red | System says 2 |  | unreadable"),
                              QStringLiteral("Onions | System says 5 kg |  | ")}));
        saveShot(rig.navigator.window(), QStringLiteral("count-sheet-unreadable"));
        const auto refused = [&](int lines) {
            QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
            QTRY_COMPARE(
                rig.snack(),
                QStringLiteral("%1 line(s) show a figure that cannot be read, so the stocktake was not "
                               "completed. A new count replaces an unreadable one; an unreadable expected "
                               "quantity has to be put right on the service first.")
                    .arg(lines));
            QVERIFY(!openConfirm(sheet));
            QCOMPARE(rig.server.countOf("POST", "/stocktakes/st1/complete"), 0);
            QVERIFY(completeButton(sheet)->isEnabled());
        };
        refused(2);
        saveShot(rig.navigator.window(), QStringLiteral("count-sheet-refused"));

        // A new count saved over the unreadable one clears it; the expected figure still blocks.
        CountRig::type(sheet, 1, QStringLiteral("2"));
        QTRY_COMPARE(rig.heldCount("p2|v1"), 2.0);
        QTRY_COMPARE(sheet->table()->model()->index(1, 3).data().toString(), QStringLiteral("2"));
        refused(1);

        // The service sends the figure again, readable: completion asks.
        rig.server.reply("GET", "/stocktakes/st1",
                         Reply::json(R"({"id":"st1","takeNo":"ST-0004","status":"DRAFT",
            "lines":[{"productId":"p1","expectedQty":4},{"productId":"p2","variantId":"v1","expectedQty":2,"countedQty":2},
                     {"productId":"p3","expectedQty":5}]})"));
        startDetached(sheet->load());
        QTRY_VERIFY(!sheet->isLoading());
        QTRY_COMPARE(sheet->table()->model()->index(0, 1).data().toString(), QStringLiteral("System says 4"));
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QVERIFY(answerConfirm(sheet, false));
    }

    // A count typed over the unreadable one and not yet saved when
    // "Complete" is pressed: it is saved first, and then no longer blocks.
    void aCountNotYetSavedReplacesAnUnreadableOne()
    {
        CountRig rig;
        rig.server.reply("GET", "/stocktakes/st1",
                         Reply::json(R"({"id":"st1","takeNo":"ST-0004","status":"DRAFT",
            "lines":[{"productId":"p2","variantId":"v1","expectedQty":2,"countedQty":"n/a"}]})"));
        StockCountScreen *sheet = rig.openSheet(5000); // only completion saves
        CountRig::type(sheet, 0, QStringLiteral("2"));
        QCOMPARE(sheet->queue().pendingCount(), 1);
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QCOMPARE(rig.heldCount("p2|v1"), 2.0);
        QCOMPARE(rig.snack(), QString());
        QVERIFY(answerConfirm(sheet, false));
        QTRY_VERIFY(completeButton(sheet)->isEnabled());
        QCOMPARE(rig.server.countOf("POST", "/stocktakes/st1/complete"), 0);
    }

    void aSlowRequestCannotLandAfterANewerOne()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(100);
        rig.pauseMs = 700;
        CountRig::type(sheet, 0, QStringLiteral("5"));
        QTRY_VERIFY(sheet->queue().isSending());
        CountRig::type(sheet, 0, QStringLiteral("6"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.sentCounts().size(), 2, 5000);
        QTRY_VERIFY(!sheet->queue().isBusy());
        QCOMPARE(rig.sentCounts(), QStringList({QStringLiteral("p1=5"), QStringLiteral("p1=6")}));
        QCOMPARE(rig.mostInFlight.load(), 1);
        QCOMPARE(rig.heldCount("p1|"), 6.0);
    }

    // The first request is held past the client's deadline; the count typed
    // since goes, lands first, and the late one arrives after it.
    void aLateCountNeverBeatsANewerOne()
    {
        CountRig rig;
        rig.client.setTimeout(std::chrono::milliseconds(300));
        StockCountScreen *sheet = rig.openSheet(50);
        rig.pauseMs = 1200;
        CountRig::type(sheet, 0, QStringLiteral("5"));
        QTRY_COMPARE(rig.inFlight.load(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->queue().pendingCount(), 1, 3000); // given up, put back
        QCOMPARE(sheet->table()->model()->index(0, 3).data().toString(), QString());
        CountRig::type(sheet, 0, QStringLiteral("6"));
        QTRY_COMPARE(rig.heldCount("p1|"), 6.0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.applied.load(), 2, 5000); // the late one is through too
        QCOMPARE(rig.sentCounts(), QStringList({QStringLiteral("p1=5"), QStringLiteral("p1=6")}));
        QCOMPARE(rig.heldCount("p1|"), 6.0);
        // Shown as saved from what the service holds, read back after the save.
        QTRY_COMPARE(sheet->table()->model()->index(0, 3).data().toString(), QStringLiteral("6"));
        QVERIFY(rig.server.countOf("GET", "/stocktakes/st1") >= 2);
        QVERIFY(!sheet->queue().isBusy());
    }

    void aFailedSavePutsBackOnlyCountsWithNothingNewer()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(100);
        rig.status = 503;
        rig.pauseMs = 500;
        CountRig::type(sheet, 0, QStringLiteral("5"));
        CountRig::type(sheet, 1, QStringLiteral("3"));
        QTRY_COMPARE(rig.inFlight.load(), 1);          // refused, once its pause is over
        CountRig::type(sheet, 0, QStringLiteral("8")); // newer than the 5 under way
        rig.status = 200;                              // for the next request
        // The next save, due while the first was under way, sends the count put
        // back and Milo's newer one; the 5 that failed is not sent again.
        QTRY_COMPARE(rig.sentCounts().size(), 2);
        QTRY_VERIFY(!sheet->queue().isBusy());
        QCOMPARE(rig.sentCounts(),
                 QStringList({QStringLiteral("p1=5 p2|v1=3"), QStringLiteral("p2|v1=3 p1=8")}));
        QCOMPARE(rig.heldCount("p1|"), 8.0);
        QCOMPARE(rig.heldCount("p2|v1"), 3.0);
    }

    void completionStopsWhenItsSaveFails()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(5000); // only completion saves
        rig.server.reply("POST", "/stocktakes/st1/complete",
                         Reply::json(R"({"adjusted":3,"up":4,"down":1.5})"));
        rig.status = 0;
        CountRig::type(sheet, 0, QStringLiteral("9"));
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.snack(),
            QStringLiteral("1 count(s) could not be saved, so the stocktake was not completed. "
                           "Check the connection and try again."),
            8000);
        QVERIFY(!openConfirm(sheet));
        QCOMPARE(rig.server.countOf("POST", "/stocktakes/st1/complete"), 0);
        QVERIFY(completeButton(sheet)->isEnabled());
        QCOMPARE(sheet->queue().pendingCount(), 1);

        // Back: the save goes through first, then the question, then completion.
        rig.status = 200;
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QCOMPARE(rig.heldCount("p1|"), 9.0);
        QCOMPARE(openConfirm(sheet)->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral(
                     "2 of 5 products have been counted. Completing applies the differences as stock "
                     "corrections dated today. Products nobody counted are left untouched - an unfinished "
                     "walk is not a loss."));
        QVERIFY(answerConfirm(sheet, true));
        QTRY_COMPARE(rig.snack(),
                     QStringLiteral("ST-0004 done - 3 product(s) corrected (4 found, 1.5 missing)."));
        QTRY_VERIFY(rig.navigator.top() != sheet);
    }

    void completionWaitsForTheRequestInFlight()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(50);
        rig.server.reply("POST", "/stocktakes/st1/complete",
                         Reply::json(R"({"adjusted":1,"up":0,"down":2})"));
        rig.pauseMs = 800;
        CountRig::type(sheet, 3, QStringLiteral("3"));
        QTRY_VERIFY(sheet->queue().isSending());
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QVERIFY(!completeButton(sheet)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(openConfirm(sheet), 5000);
        QCOMPARE(rig.heldCount("p3|"), 3.0);
        QVERIFY(answerConfirm(sheet, false));
        QTRY_VERIFY(completeButton(sheet)->isEnabled());
        QCOMPARE(rig.server.countOf("POST", "/stocktakes/st1/complete"), 0);
    }

    void aRefusedCompletionKeepsTheSheet()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet();
        rig.server.reply("POST", "/stocktakes/st1/complete",
                         Reply::json(R"({"error":"Already completed"})", 409));
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QVERIFY(answerConfirm(sheet, true));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Already completed"));
        QCOMPARE(rig.navigator.top(), sheet);
        QTRY_VERIFY(completeButton(sheet)->isEnabled());
    }

    // The completion went through and its answer was lost: the sheet reads the
    // stocktake again, and pressing again is the same completion, answered as done.
    void aCompletionWhoseAnswerWasLostIsDoneOnce()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet();
        std::atomic<int> posts = 0;
        rig.server.route("POST", "/stocktakes/st1/complete", [&posts](const RecordedRequest &) {
            return ++posts == 1 ? Reply::drop() : Reply::json(R"({"adjusted":1,"up":1,"down":0})");
        });
        const int loads = rig.server.countOf("GET", "/stocktakes/st1");
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
            QTRY_VERIFY(openConfirm(sheet));
            QVERIFY(answerConfirm(sheet, true));
            if (press == 0) {
                QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), QStringLiteral("No connection to the server."), 8000);
                QTRY_COMPARE(rig.server.countOf("GET", "/stocktakes/st1"), loads + 1);
                QTRY_VERIFY(!sheet->isLoading() && completeButton(sheet)->isEnabled());
            }
        }
        QTRY_COMPARE(rig.snack(),
                     QStringLiteral("ST-0004 done - 1 product(s) corrected (1 found, 0 missing)."));
        QTRY_VERIFY(rig.navigator.top() != sheet);
        const auto sent = rig.server.requestsTo("POST", "/stocktakes/st1/complete");
        QCOMPARE(sent.size(), size_t(2));
        const QString uuid = json::text(sent[0].json().as_object(), "clientUuid");
        QVERIFY(!uuid.isEmpty());
        QCOMPARE(json::text(sent[1].json().as_object(), "clientUuid"), uuid);
    }

    // The completion went through and its answer was lost: read again, the
    // stocktake is completed, so the sheet closes as done instead of still
    // offering "Complete".
    void aCompletionFoundDoneAfterALostAnswerCloses()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet();
        rig.server.route("POST", "/stocktakes/st1/complete", [&rig](const RecordedRequest &) {
            std::lock_guard lock(rig.mutex);
            rig.takeStatus = "COMPLETED";
            return Reply::drop();
        });
        QTest::mouseClick(completeButton(sheet), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(sheet));
        QVERIFY(answerConfirm(sheet, true));
        QTRY_VERIFY_WITH_TIMEOUT(rig.navigator.top() != sheet, 8000);
        QCOMPARE(rig.snack(), QStringLiteral("ST-0004 is completed."));
        QCOMPARE(rig.server.countOf("POST", "/stocktakes/st1/complete"), 1);
    }

    void completeIsOfferedOnlyToWhoMayAdjustStock_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("offered");
        QTest::newRow("cashier without the right") << "CASHIER" << false << false;
        QTest::newRow("cashier with it") << "CASHIER" << true << true;
        QTest::newRow("manager without it") << "MANAGER" << false << false;
        QTest::newRow("owner, whatever the flag") << "ADMIN" << false << true;
    }
    void completeIsOfferedOnlyToWhoMayAdjustStock()
    {
        QFETCH(QString, role);
        QFETCH(bool, granted);
        QFETCH(bool, offered);
        CountRig rig;
        rig.prefs.setValue(QStringLiteral("role"), role);
        rig.prefs.setValue(QStringLiteral("canAdjustStock"), granted);
        wait(rig.session.restore());
        StockCountScreen *sheet = rig.openSheet(50);
        QCOMPARE(completeButton(sheet) != nullptr, offered);
        QCOMPARE(bool(sheet->findChild<QLabel *>(QStringLiteral("countWaits"))), !offered);
        // Counting goes on either way: the counts wait for one who may complete.
        CountRig::type(sheet, 0, QStringLiteral("3"));
        QTRY_COMPARE(rig.heldCount("p1|"), 3.0);
        if (!offered)
            saveShot(rig.navigator.window(), QStringLiteral("count-sheet-no-complete"));
    }

    void leavingSendsPendingCountsAndAsksWhenTheyCannotGo()
    {
        CountRig rig;
        StockCountScreen *sheet = rig.openSheet(5000);
        CountRig::type(sheet, 0, QStringLiteral("4"));
        rig.navigator.pop();
        QTRY_VERIFY(rig.navigator.top() != sheet);
        QCOMPARE(rig.heldCount("p1|"), 4.0);

        sheet = rig.openSheet(5000);
        rig.status = 0;
        CountRig::type(sheet, 0, QStringLiteral("6"));
        CountRig::type(sheet, 1, QStringLiteral("1"));
        rig.navigator.pop();
        QTRY_VERIFY_WITH_TIMEOUT(openConfirm(sheet), 8000);
        QCOMPARE(openConfirm(sheet)->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral("2 count(s) could not be saved. They are lost if you leave now."));
        QVERIFY(answerConfirm(sheet, false));
        QTest::qWait(50);
        QCOMPARE(rig.navigator.top(), sheet);
        rig.navigator.pop();
        QTRY_VERIFY_WITH_TIMEOUT(openConfirm(sheet), 8000);
        QVERIFY(answerConfirm(sheet, true));
        QTRY_VERIFY(rig.navigator.top() != sheet);
        QCOMPARE(rig.heldCount("p1|"), 4.0);
    }

    void aFailedLoadRetries_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown"); // in the failure's text
        QTest::newRow("refused") << R"({"error":"Server busy"})" << 500 << "Server busy";
        QTest::newRow("a line not an object")
            << R"({"id":"st1","lines":[{"productId":"p1","expectedQty":4},7]})" << 200
            << "Unexpected data: stocktake line is not an object.";
        QTest::newRow("lines not a list")
            << R"({"id":"st1","lines":{"productId":"p1"}})" << 200 << "Unexpected data";
        QTest::newRow("cut short") << R"({"id":"st1","lines":[{"productId":"p1","expectedQty":4})" << 200
                                   << "The server sent data that is not valid JSON.";
    }
    void aFailedLoadRetries()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        CountRig rig;
        rig.server.reply("GET", "/stocktakes/st1", Reply::json(answer.toStdString(), status));
        rig.navigator.push(new QWidget);
        auto *sheet = rig.open<StockCountScreen>(QStringLiteral("st1"), QStringLiteral("ST-0004"));
        QTRY_VERIFY(rig.maybeChild("countFailed"));
        QVERIFY(rig.child("countFailed")->isVisible());
        QStringList texts;
        for (const QLabel *l : rig.child("countFailed")->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY2(texts.contains(QStringLiteral("Could not load")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.join(u'|').contains(shown), qPrintable(texts.join(u'|')));
        QVERIFY(sheet->isLoading()); // a sheet that did not load completes nothing
        rig.server.reply("GET", "/stocktakes/st1", Reply::json(kTake));
        QPushButton *retry = nullptr;
        for (QPushButton *b : rig.child("countFailed")->findChildren<QPushButton *>())
            retry = b;
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(!sheet->isLoading() && sheet->rows().size() == 5);
        QVERIFY(rig.child("countSheet")->isVisible());
    }

    // Its rows are let go off the interface thread, without the screen.
    void aSheetReadForAClosedScreenEndsWithoutIt()
    {
        CountRig rig;
        rig.server.reply("GET", "/stocktakes/st1", Reply::json(kTake).delayed(300));
        rig.navigator.push(new QWidget);
        rig.open<StockCountScreen>(QStringLiteral("st1"), QStringLiteral("ST-0004"));
        QTRY_COMPARE(rig.server.requestsTo("GET", "/stocktakes/st1").size(), size_t(1));
        rig.closeTop();
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 5000);
        QCoreApplication::processEvents(); // the sheet's release is posted
    }

    void aLargeSheetIsSearchedOffTheInterfaceThreadAndKeepsItsCounts()
    {
        const LargeSheet shop(CountSheetView::offThreadRows * 3);
        CountSheetView view;
        QSignalSpy typed(&view, &CountSheetView::countTyped);
        view.setSheet(shop.sheet());
        QCOMPARE(view.table()->model()->rowCount(), shop.lines.size());

        // Typed one after the other: the newest search is what shows.
        view.search()->setText(QStringLiteral("item 1"));
        QVERIFY(view.isSearching());
        view.search()->setText(QStringLiteral(" ITEM 1111"));
        QTRY_VERIFY_WITH_TIMEOUT(!view.isSearching(), 10000);
        QStringList found{QStringLiteral("Item 1111")};
        for (int i = 0; i < 10; ++i)
            found << QStringLiteral("Item 1111%1").arg(i);
        QCOMPARE(shownNames(view), found);

        // A count typed in the found line stays through other searches and a reload of the lines.
        QAbstractItemModel *m = view.table()->model();
        m->setData(m->index(1, CountSheetView::countedColumn), QStringLiteral("4.5"));
        QCOMPARE(typed.size(), 1);
        QCOMPARE(typed.front().at(0).toString(), QStringLiteral("p11110|"));
        view.search()->setText(QStringLiteral("item 2"));
        QTRY_VERIFY_WITH_TIMEOUT(!view.isSearching(), 10000);
        view.setSheet(shop.sheet());
        view.search()->setText(QStringLiteral("item 11110"));
        QTRY_VERIFY_WITH_TIMEOUT(!view.isSearching(), 10000);
        QCOMPARE(shownNames(view), QStringList({QStringLiteral("Item 11110")}));
        m = view.table()->model();
        QCOMPARE(m->index(0, CountSheetView::countedColumn).data().toString(), QStringLiteral("4.5"));
        QCOMPARE(view.rows().at(11110).text, QStringLiteral("4.5"));
        QCOMPARE(view.countedCount(), 1);
        view.search()->clear();
        QVERIFY(!view.isSearching());
        QCOMPARE(view.table()->model()->rowCount(), shop.lines.size());
    }

    void theListOpensOnlyDraftsAndStartsCounts()
    {
        CountRig rig;
        rig.server.reply("GET", "/stocktakes", Reply::json(R"([
          {"id":"st1","takeNo":"ST-0004","status":"DRAFT","startedAt":"2026-03-12T23:30:00-05:00","userName":"Ama"},
          {"id":"st2","takeNo":"ST-0003","status":"COMPLETED","startedAt":"2026-02-01T08:00:00Z"},
          {"id":"st3","takeNo":"ST-0002","status":"CANCELLED","startedAt":"not a date","userName":"Kofi"}])"));
        rig.server.reply("POST", "/stocktakes",
                         Reply::json(R"({"id":"st1","takeNo":"ST-0004","status":"DRAFT"})", 201));
        rig.navigator.push(new QWidget);
        auto *list = rig.open<StockTakeScreen>();
        QTRY_COMPARE(list->stocktakes().size(), 3);
        // The floating button shows its whole text ("Start a count", not "Start a c").
        auto *startCount = rig.child<QPushButton>("startCount");
        QVERIFY(startCount->fontMetrics().horizontalAdvance(startCount->text()) +
                    startCount->iconSize().width() <
                startCount->width());
        QVERIFY(list->rect().contains(QRect(startCount->mapTo(list, QPoint(0, 0)), startCount->size())));
        test::shootScreen(list, QStringLiteral("stocktake-list"));
        QCOMPARE(tableRows(list->list()->table()).mid(0, 3),
                 QStringList({QStringLiteral("\u270E | ST-0004 | 12 Mar 2026 - Ama - draft"),
                              QStringLiteral("\u2714 | ST-0003 | 1 Feb 2026 - completed"),
                              QStringLiteral("\u2298 | ST-0002 |  - Kofi - cancelled")}));
        list->openRow(1);
        list->openRow(2);
        QCOMPARE(rig.navigator.top(), list);
        list->openRow(0);
        QTRY_VERIFY(qobject_cast<StockCountScreen *>(rig.navigator.top()));
        rig.navigator.pop();
        QTRY_COMPARE(rig.navigator.top(), list);
        QTRY_COMPARE(rig.server.countOf("GET", "/stocktakes"), 2);

        startDetached(list->start());
        QTRY_VERIFY(qobject_cast<StockCountScreen *>(rig.navigator.top()));
        QCOMPARE(rig.server.requestsTo("POST", "/stocktakes").front().body, std::string("{}"));
        rig.navigator.pop();
        QTRY_COMPARE(rig.server.countOf("GET", "/stocktakes"), 3);
        QTRY_VERIFY(rig.client.unfinished() == 0);
    }
};

QTEST_MAIN(TestStockCount)
#include "tst_stock_count.moc"
