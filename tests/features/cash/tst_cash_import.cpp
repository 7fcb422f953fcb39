// The cash history import screen with the shared import dialog, against the
// in-process stand-in: the default book and the date order, the template's
// header and example row, the upload's keys, the past uploads' lines, and an
// upload undone after its confirmation (or kept).
#include "features/cash/cash_import_screen.h"
#include "features/data_import/data_import_routes.h"

#include "core/json_convert.h"
#include "core/json_writer.h"
#include "platform/file_chooser.h"
#include "shared/navigation/route_registry.h"
#include "shared/ui/segmented_control.h"

#include "confirm_answer.h"
#include "signed_in_rig.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>

#include <atomic>

using namespace tandivo;
using namespace tandivo::cash;
using namespace tandivo::test;

namespace {

// The four entries differ in shape on purpose: both dates and an upload time with milliseconds, an
// upload time only, dates only with "to" given as a full timestamp, and no batch at all. cimp-2
// has to stay first, because the undo tests press the first card and expect a DELETE for that
// batch.
const char *kUploads = R"([
  {"batch":"cimp-2","entries":12,"importedAt":"2026-04-03T14:05:00.000Z","from":"2025-01-01","to":"2025-03-31"},
  {"batch":"cimp-1","entries":3,"importedAt":"2026-04-01T09:00:00Z"},
  {"batch":"cimp-0","entries":1,"from":"2025-01-01","to":"2025-01-01T00:00:00Z"},
  {"entries":2}])";

// A signed-in session with canned answers for each request the import screen makes here, plus
// helpers that drive the screen and the dialog as a user would. A test builds its own rig, so
// replies, request counts and files don't carry over. `current` is built from `chooser` and
// therefore has to be declared after it.
struct ImportRig : SignedInRig
{
    QTemporaryDir dir;
    platform::ScriptedFileChooser chooser;
    platform::CurrentFileChooser current{chooser};

    // `books` is the raw JSON body for GET /cash/books, so a test can start with a different list,
    // such as "[]" for none.
    explicit ImportRig(const char *books = R"([{"id":"b1","name":"Shop float"},{"id":"b2","name":"Bank"}])")
        : SignedInRig(QStringLiteral("ADMIN"))
    {
        prefs.setValue(QStringLiteral("isOwner"), true);
        wait(session.restore());
        // Registered before a screen is opened, so its first requests find their answers. A test
        // may register the same method and path again to replace one, as the failed first load
        // does.
        server.reply("GET", "/cash/books", Reply::json(books));
        server.reply("GET", "/cash/imports", Reply::json(kUploads));
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
        server.reply("POST", "/cash/import", Reply::json(R"({"created":2,"batch":"cimp-3"})"));
        data_import::registerDataImportRoutes(routes());
    }
    // The combo box may not exist yet, hence maybeChild first. A count above zero is enough even
    // with no books, since the "Create one" item is then still there.
    bool loaded() const { return maybeChild<QComboBox>("defaultBook") && child<QComboBox>("defaultBook")->count() > 0; }
    // Dialogs that are closed but not yet deleted can still be found by name, so only a visible
    // one counts; nullptr means none is open.
    QDialog *importDialog() const
    {
        for (QDialog *d : navigator.window()->findChildren<QDialog *>(QStringLiteral("importDialog")))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Call it only while the import dialog is open: the result of importDialog() is used directly,
    // so callers wait for the dialog first.
    QPushButton *inDialog(const char *name) const
    {
        return importDialog()->findChild<QPushButton *>(QLatin1String(name));
    }
    // Uploads a two-row file through the dialog; the body sent.
    json::bj::object upload()
    {
        const QString path = dir.filePath(QStringLiteral("history.csv"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("no file");
        // One slashed date that reads differently by day or month order, and one ISO date that
        // doesn't.
        f.write("date,type,amount\n03/04/2026,OUT,20\n2026-04-01,IN,100\n");
        f.close();
        // The answer is queued before the dialog's "chooseFile" press, which is what asks for a
        // file.
        chooser.answerOpen(path);
        child<QPushButton>("chooseCsv")->click();
        // qWaitFor with qFatal rather than QTRY_VERIFY: that macro leaves with a bare return,
        // which a function returning a value can't have.
        if (!QTest::qWaitFor([this] { return importDialog() != nullptr; }))
            qFatal("no import dialog");
        inDialog("chooseFile")->click();
        if (!QTest::qWaitFor([this] { return inDialog("import")->isEnabled(); }))
            qFatal("the file was not taken");
        inDialog("import")->click();
        if (!QTest::qWaitFor([this] { return inDialog("done")->isVisible(); }))
            qFatal("no summary");
        inDialog("done")->click();
        // The last request is taken, so a second upload in the same test returns its own body and
        // not the first one's.
        return server.requestsTo("POST", "/cash/import").back().json().as_object();
    }
    // One string per shown card, "title | line", with " | Undo" added when the card has that
    // button; a single list comparison then checks order, wording and buttons together.
    QStringList uploads() const
    {
        QStringList out;
        for (QWidget *card : navigator.top()->findChildren<QWidget *>(QStringLiteral("uploadCard"))) {
            // Measured against the page, so a card counts as shown even if the page's own window
            // isn't on screen.
            if (!card->isVisibleTo(navigator.top()))
                continue;
            out << card->findChild<QLabel *>(QStringLiteral("uploadTitle"))->text() + QStringLiteral(" | ") +
                       card->findChild<QLabel *>(QStringLiteral("uploadLine"))->text() +
                       (card->findChild<QPushButton *>(QStringLiteral("undoUpload")) ? QStringLiteral(" | Undo")
                                                                                     : QString());
        }
        return out;
    }
};

// Keys come out in the object's own order, so comparing the list checks the order of the body as
// well as its content.
QStringList keysOf(const json::bj::object &o)
{
    QStringList keys;
    for (const auto &kv : o)
        keys << QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size()));
    return keys;
}

} // namespace

class TestCashImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Accra is at UTC+0, so an upload time of 14:05Z is expected on screen as 14:05 whatever
        // zone the machine is in. tzset makes the C library take up the new value before a test
        // formats a time.
        qputenv("TZ", "Africa/Accra");
        tzset();
    }

    void thePageAndPastUploads()
    {
        ImportRig rig;
        rig.open<CashImportScreen>();
        QTRY_VERIFY(rig.loaded());
        auto *book = rig.child<QComboBox>("defaultBook");
        // The two books plus the "Create one" item, which sits at index 0; the preselected book is
        // therefore index 1.
        QCOMPARE(book->count(), 3);
        QCOMPARE(book->itemText(0), QStringLiteral("Create one called \"Cash book\""));
        QCOMPARE(book->currentText(), QStringLiteral("Shop float")); // the first book at first
        // The list comes from its own request, hence the retrying compare. A missing date range or
        // upload time drops its part of the line along with the separator, and a timestamp in "to"
        // is shown as its date alone.
        QTRY_COMPARE(rig.uploads(),
                     (QStringList{QStringLiteral("12 entries | 1 Jan 2025 – 31 Mar 2025  ·  uploaded 3 Apr, 14:05 | Undo"),
                                  QStringLiteral("3 entries | uploaded 1 Apr, 09:00 | Undo"),
                                  QStringLiteral("1 entries | 1 Jan 2025 – 1 Jan 2025 | Undo"),
                                  QStringLiteral("2 entries | ")})); // no batch: nothing to undo by
    }

    // The template the dialog offers for the cash columns.
    void theTemplate()
    {
        ImportRig rig;
        rig.open<CashImportScreen>();
        QTRY_VERIFY(rig.loaded());
        rig.child<QPushButton>("chooseCsv")->click();
        QTRY_VERIFY(rig.importDialog());
        const QString path = rig.dir.filePath(QStringLiteral("template.csv"));
        rig.chooser.answerSave(path);
        rig.inDialog("downloadTemplate")->click();
        QTRY_VERIFY(QFile::exists(path));
        QCOMPARE(rig.chooser.questions().back().suggestedName, QStringLiteral("cash-entries-template.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Split on either line ending and with empty parts skipped, so a trailing newline doesn't
        // count as a third row.
        QCOMPARE(QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("date,type,amount,book,category,subcategory,mode,party,reference,note"),
                              QStringLiteral("2026-08-01,OUT,250.00,Shop float,Transport,Fuel,cash,Total filling "
                                             "station,RCT-1042,Weekly fuel")}));
        QCOMPARE(rig.importDialog()->findChild<QLabel *>(QStringLiteral("helpText"))->text(),
                 QStringLiteral("Only date, type and amount are needed. Books and categories named in the sheet are "
                                "created automatically. Type accepts IN/OUT, credit/debit, income/expense — or leave "
                                "it blank and use a negative amount for money out."));
        rig.inDialog("cancel")->click();
    }

    void theUploadsKeys()
    {
        ImportRig rig;
        rig.open<CashImportScreen>();
        QTRY_VERIFY(rig.loaded());
        // Taken before the upload, so the check further down sees just the reload that "Done"
        // causes.
        const int loads = rig.server.countOf("GET", "/cash/imports");
        json::bj::object sent = rig.upload();
        QCOMPARE(keysOf(sent), (QStringList{QStringLiteral("dayFirst"), QStringLiteral("defaultBookName"),
                                            QStringLiteral("rows"), QStringLiteral("clientUuid")}));
        // Its value isn't one the test can write down beforehand, so it is removed before the
        // exact comparison.
        sent.erase("clientUuid");
        // Cells travel as the text in the file: "20" stays a string and 03/04/2026 isn't
        // converted. dayFirst goes along to say how to read it, here as 3 April.
        QCOMPARE(json::writeJson(sent), std::string(R"({"dayFirst":true,"defaultBookName":"Shop float","rows":[)"
                                                    R"({"date":"03/04/2026","type":"OUT","amount":"20"},)"
                                                    R"({"date":"2026-04-01","type":"IN","amount":"100"}]})"));
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/imports"), loads + 1); // listed again after "Done"
        // Month first, and rows with no book into a new "Cash book".
        rig.child<ui::SegmentedControl>("dateOrder")->segment(QStringLiteral("MONTH"))->click();
        auto *book = rig.child<QComboBox>("defaultBook");
        book->setCurrentIndex(0);
        // setCurrentIndex alone doesn't emit activated, which Qt sends only for a user's choice,
        // so the signal is raised by hand.
        emit book->activated(0);
        // The first dialog must be gone, or upload() would find it at once and work on the old
        // one.
        QTRY_VERIFY(!rig.importDialog());
        sent = rig.upload();
        sent.erase("clientUuid");
        sent.erase("rows");
        // Choosing "Create one" leaves defaultBookName out altogether; it isn't sent as an empty
        // string.
        QCOMPARE(json::writeJson(sent), std::string(R"({"dayFirst":false})"));
    }

    void withNoBooks()
    {
        ImportRig rig("[]");
        rig.open<CashImportScreen>();
        QTRY_VERIFY(rig.loaded());
        // Only the "Create one" item is left, so the upload below carries no defaultBookName.
        QCOMPARE(rig.child<QComboBox>("defaultBook")->count(), 1);
        json::bj::object sent = rig.upload();
        QCOMPARE(keysOf(sent), (QStringList{QStringLiteral("dayFirst"), QStringLiteral("rows"), QStringLiteral("clientUuid")}));
    }

    // Books not read: no form to upload from (rows without a book would go to
    // a new "Cash book"), the failure with Retry instead.
    void aFailedFirstLoadOffersRetryNotTheForm()
    {
        ImportRig rig;
        // Replaces the rig's book list before the screen opens, so the very first load gets the
        // 500.
        rig.server.reply("GET", "/cash/books", Reply::json(R"({"error":"Server busy"})", 500));
        rig.open<CashImportScreen>();
        QTRY_VERIFY(rig.maybeChild<QWidget>("importFailed"));
        QVERIFY(rig.child<QWidget>("importFailed")->isVisibleTo(rig.navigator.top()));
        QVERIFY(!rig.child<QWidget>("importPage")->isVisibleTo(rig.navigator.top()));
        // The good answer has to be in place before Retry is pressed, as the press sends the
        // request again.
        rig.server.reply("GET", "/cash/books", Reply::json(R"([{"id":"b1","name":"Shop float"}])"));
        rig.child<QWidget>("importFailed")->findChild<QPushButton *>(QStringLiteral("emptyStateAction"))->click();
        QTRY_VERIFY(rig.loaded());
        QCOMPARE(rig.child<QComboBox>("defaultBook")->currentText(), QStringLiteral("Shop float"));
    }

    void undoAfterAsking()
    {
        ImportRig rig;
        rig.server.reply("DELETE", "/cash/imports/cimp-2", Reply::json(R"({"removed":12})"));
        rig.open<CashImportScreen>();
        QTRY_VERIFY(!rig.uploads().isEmpty());
        // Looks the card up afresh at each press, so no pointer is kept across a reload of the
        // list.
        auto undoFirst = [&rig] {
            rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("uploadCard")).first()
                ->findChild<QPushButton *>(QStringLiteral("undoUpload"))->click();
        };
        undoFirst();
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QCOMPARE(openConfirm(rig.navigator.top())->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                 QStringLiteral("Undo this upload?"));
        QVERIFY(answerConfirm(rig.navigator.top(), false)); // "Keep"
        // Leaves time for a wrongly sent removal to arrive; without the wait, a count of zero
        // would prove little.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("DELETE", "/cash/imports/cimp-2"), 0);
        const int loads = rig.server.countOf("GET", "/cash/imports");
        undoFirst();
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QVERIFY(answerConfirm(rig.navigator.top(), true)); // "Remove them"
        QTRY_COMPARE(rig.snack(), QStringLiteral("Removed 12 entries."));
        QCOMPARE(rig.server.countOf("DELETE", "/cash/imports/cimp-2"), 1);
        // The list is read once more after the removal, counted from the number taken after
        // "Keep".
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/imports"), loads + 1);
    }

    // One press is one undo: pressed again while it is asked about or sent,
    // no second question and no second removal; pressable again once done.
    void undoIsPressedOnce()
    {
        ImportRig rig;
        // The 200 ms delay holds the removal open long enough to press Undo again while it is
        // under way.
        rig.server.reply("DELETE", "/cash/imports/cimp-2", Reply::json(R"({"removed":12})").delayed(200));
        rig.open<CashImportScreen>();
        QTRY_VERIFY(!rig.uploads().isEmpty());
        const auto firstUndo = [&rig] {
            return rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("uploadCard")).first()
                ->findChild<QPushButton *>(QStringLiteral("undoUpload"));
        };
        // Counts the visible questions, since openConfirm alone wouldn't show that a second one
        // had opened.
        const auto questions = [&rig] {
            int open = 0;
            for (QDialog *d : rig.navigator.window()->findChildren<QDialog *>(QStringLiteral("confirmDialog")))
                open += d->isVisible();
            return open;
        };
        firstUndo()->click();
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QVERIFY(!firstUndo()->isEnabled());
        // click() does nothing on a disabled button, so the count below must stay at one.
        firstUndo()->click();
        QTest::qWait(50);
        QCOMPARE(questions(), 1);
        // Another upload's Undo stays pressable.
        QVERIFY(rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("uploadCard"))[1]
                    ->findChild<QPushButton *>(QStringLiteral("undoUpload"))->isEnabled());
        QVERIFY(answerConfirm(rig.navigator.top(), true));
        QTRY_COMPARE(rig.server.countOf("DELETE", "/cash/imports/cimp-2"), 1);
        QVERIFY(!firstUndo()->isEnabled());
        firstUndo()->click(); // while the removal is under way
        QTest::qWait(50);
        // The answered question has closed and the press during the removal opened no other.
        QCOMPARE(questions(), 0);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Removed 12 entries."));
        // Longer than the reply's 200 ms delay, so a second removal would have been counted by
        // now.
        QTest::qWait(250);
        QCOMPARE(rig.server.countOf("DELETE", "/cash/imports/cimp-2"), 1);
        // Once done, a new press asks again.
        QTRY_VERIFY(firstUndo()->isEnabled());
        firstUndo()->click();
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QVERIFY(answerConfirm(rig.navigator.top(), false));
    }

    // A failed undo may have gone through before its answer was lost: the
    // uploads are read again, and pressing again is the same undo (one
    // clientUuid), which the service answers as done.
    void aFailedUndoReloadsAndItsRetryIsTheSameUndo_data()
    {
        // "lost" picks how the first DELETE fails: a 409 whose own error text is shown, or no
        // answer until the client times out, which gives the connection message.
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << false << "Already undone.";
        QTest::newRow("answer lost") << true << "No connection to the server.";
    }
    void aFailedUndoReloadsAndItsRetryIsTheSameUndo()
    {
        QFETCH(bool, lost);
        QFETCH(QString, message);
        ImportRig rig;
        // Atomic, so the count holds even if the handler runs on another thread than the test.
        std::atomic<int> deletes = 0;
        rig.server.route("DELETE", "/cash/imports/cimp-2", [&deletes, lost](const RecordedRequest &) {
            // Only the first DELETE fails; the retry gets the normal answer in both rows.
            if (++deletes > 1)
                return Reply::json(R"({"removed":12})");
            return lost ? Reply::hang() : Reply::json(R"({"error":"Already undone."})", 409);
        });
        // Shortened so that the hanging answer fails after half a second.
        rig.client.setTimeout(std::chrono::milliseconds(500));
        rig.open<CashImportScreen>();
        QTRY_VERIFY(!rig.uploads().isEmpty());
        const int loads = rig.server.countOf("GET", "/cash/imports");
        const auto press = [&rig] {
            rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("uploadCard")).first()
                ->findChild<QPushButton *>(QStringLiteral("undoUpload"))->click();
            QTRY_VERIFY(openConfirm(rig.navigator.top()));
            QVERIFY(answerConfirm(rig.navigator.top(), true));
        };
        press();
        QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), message, 8000);
        // A failure reloads the list too, exactly once.
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/imports"), loads + 1);
        QTRY_VERIFY(rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("uploadCard")).first()
                        ->findChild<QPushButton *>(QStringLiteral("undoUpload"))->isEnabled());
        // Pressed only after the button is enabled again, since a click before that would be
        // ignored.
        press();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Removed 12 entries."));
        const auto sent = rig.server.requestsTo("DELETE", "/cash/imports/cimp-2");
        QCOMPARE(sent.size(), size_t(2));
        const QString uuid = json::text(sent[0].json().as_object(), "clientUuid");
        // Checked on its own, because two missing ids would also compare equal.
        QVERIFY(!uuid.isEmpty());
        QCOMPARE(json::text(sent[1].json().as_object(), "clientUuid"), uuid);
    }

    // Only with TANDIVO_SHOTS_DIR set: the screen at 1366x768, to look at.
    void pictured()
    {
        const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (shots.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        ImportRig rig;
        rig.navigator.resize(1366, 768);
        rig.navigator.show();
        rig.open<CashImportScreen>();
        QTRY_VERIFY(!rig.uploads().isEmpty());
        // Gives layout and painting time to settle before the picture is taken.
        QTest::qWait(200);
        // save() doesn't create missing folders, so the path is made first.
        QDir().mkpath(shots);
        QVERIFY(rig.navigator.grab().save(shots + QStringLiteral("/cash-import.png")));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCashImport)
#include "tst_cash_import.moc"
