// The cash report screen against the in-process stand-in: a fixture report's
// totals, bars, months and modes as shown; the empty period; the filters'
// queries and the category kept or dropped with the book; overlapping loads;
// and the export written byte for byte through the save dialog, with a
// cancelled dialog, a failed write and a refused download.
#include "features/cash/cash_reports_screen.h"

#include "platform/file_chooser.h"
#include "shared/charts/ranked_bar.h"
#include "shared/empty_state.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/segmented_control.h"

#include "signed_in_rig.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>

#include <atomic>

using namespace tandivo;
using namespace tandivo::cash;
using namespace tandivo::test;

namespace {

// Figures chosen so that each display rule has a case. totalIn is a string while totalOut is a
// number, and both must be read as amounts. Net is 1234.5 − 1500 = −265.5. Sales has money in
// only, Transport money out only, and Refunds the same amount both ways. Of the two modes,
// "mobile_money" gets a readable label and "barter" is shown as it came.
const char *kReport = R"({"entries":5,"totalIn":"1234.5","totalOut":1500,"net":-265.5,"closing":880,
  "byCategory":[{"name":"Sales","in":1000,"out":0},
                {"name":"Transport","in":0,"out":400,"subs":{"Fuel":300,"Fares":100}},
                {"name":"Refunds","in":234.5,"out":234.5}],
  "byMonth":[{"month":"2026-02","in":1234.5,"out":0,"net":1234.5},{"month":"2026-03","in":0,"out":1500,"net":-1500}],
  "byMode":[{"mode":"mobile_money","in":1000,"out":0},{"mode":"barter","in":0,"out":5}]})";

// The filter test relies on these ids: c1 is Transport, s1 is Fuel inside it. Both books get this
// same answer, so a move from one to the other keeps both filters until a test replaces the reply.
const char *kCategories = R"([{"id":"c1","name":"Transport","kind":"OUT",
  "children":[{"id":"s1","name":"Fuel","parentId":"c1"}]},{"id":"c2","name":"Sales","kind":"IN"}])";

// A signed-in owner with canned answers for what the report screen reads. A test that needs other
// answers replaces them after building the rig and before the step that triggers the request.
struct ReportRig : SignedInRig
{
    ReportRig() : SignedInRig(QStringLiteral("ADMIN"))
    {
        // Must come before restore(), which rebuilds the session from the stored preferences.
        prefs.setValue(QStringLiteral("isOwner"), true);
        wait(session.restore());
        // Built from a local date and time, so the day is 5 March in whatever zone the test runs;
        // the export's suggested file name is checked against it.
        clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
        server.reply("GET", "/cash/books", Reply::json(R"([{"id":"b1","name":"Petty cash"},{"id":"b2","name":"Bank"}])"));
        server.reply("GET", "/cash/categories", Reply::json(kCategories));
        server.reply("GET", "/cash/reports", Reply::json(kReport));
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
    }
    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    // One string for each row widget of that name, its label texts joined by " | ". A label the
    // row lacks is left out rather than shown as an empty cell, so Sales, with no money out, gives
    // two cells where Refunds gives three.
    QStringList rows(const char *rowName, std::initializer_list<const char *> parts) const
    {
        QStringList out;
        for (QWidget *row : navigator.top()->findChildren<QWidget *>(QLatin1String(rowName))) {
            QStringList cells;
            for (const char *p : parts)
                if (auto *l = row->findChild<QLabel *>(QLatin1String(p)))
                    cells << l->text();
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }
    // Needs at least one report request already recorded, as back() has no meaning on an empty
    // list.
    QString lastQuery() const { return QString::fromStdString(server.requestsTo("GET", "/cash/reports").back().rawQuery); }
    // The export button is disabled while a report loads, so its being enabled again serves as the
    // sign that the load is over. After changing a filter, wait for the new query first, then for
    // this.
    bool loaded() const { return child<ui::BusyButton>("exportCsv")->isEnabled(); }
    // Chooses as a user would, by typing the start of a name and pressing Return: "Trans" ends up
    // as c1, "Fu" as s1.
    void pickCategory(const char *picker, const QString &typed)
    {
        auto *field = child<SearchPickerField>(picker);
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), typed);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
};

} // namespace

class TestCashReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Opened without a book, so no filter is set and the query checked at the end is empty.
    void aReportAsShown()
    {
        ReportRig rig;
        rig.open<CashReportsScreen>(std::nullopt);
        QTRY_VERIFY(rig.maybeChild<QWidget>("totalsCard"));
        QCOMPARE(rig.text("totalIn"), QStringLiteral("GHS 1,234.50"));
        QCOMPARE(rig.text("totalOut"), QStringLiteral("GHS 1,500.00"));
        // The sign of the net is carried by the word: −265.5 reads "Shortfall" with a plain 265.50
        // beside it.
        QCOMPARE(rig.text("netLabel"), QStringLiteral("Shortfall"));
        QCOMPARE(rig.text("net"), QStringLiteral("GHS 265.50"));
        QCOMPARE(rig.text("closing"), QStringLiteral("GHS 880.00"));
        QCOMPARE(rig.rows("categoryRow", {"categoryName", "categoryIn", "categoryOut"}),
                 (QStringList{QStringLiteral("Sales | +GHS 1,000.00"), QStringLiteral("Transport | −GHS 400.00"),
                              QStringLiteral("Refunds | +GHS 234.50 | −GHS 234.50")}));
        QList<std::pair<double, bool>> bars;
        const QList<charts::ShareBar *> drawn = rig.navigator.top()->findChildren<charts::ShareBar *>();
        for (auto *bar : drawn)
            bars.append({bar->fill(), bar->barRole() == ui::ColorRole::error});
        // Each fill is money in plus money out, over the largest such sum. Sales gives 1000 / 1000
        // = 1.0, Transport 400 / 1000 = 0.4, and Refunds (234.5 + 234.5) / 1000 = 0.469. Only
        // Transport, where more went out than came in, has the error colour; the even Refunds does
        // not.
        QCOMPARE(bars, (QList<std::pair<double, bool>>{{1.0, false}, {0.4, true}, {0.469, false}}));
        // Drawn: each bar's colour over its share of the grey track.
        rig.navigator.resize(900, 700);
        rig.navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));
        for (charts::ShareBar *bar : drawn) {
            // The bars get their real width from the layout once the window is shown, so grabbing
            // earlier could sample a bar too narrow for the points below.
            QTRY_VERIFY(bar->width() > 100);
            const QImage image = bar->grab().toImage();
            const QRectF filled = bar->barRect();
            QCOMPARE(image.pixelColor(filled.center().toPoint()), ui::color(bar->barRole()));
            // The track is sampled 6 pixels from the right edge, so this needs a fill that stops
            // more than 8 pixels short of it. The full Sales bar has no track left to sample and
            // is passed over.
            if (filled.right() < bar->width() - 8)
                QCOMPARE(image.pixelColor(QPoint(bar->width() - 6, bar->height() / 2)),
                         ui::color(ui::ColorRole::outlineVariant));
        }
        QStringList subs;
        for (auto *l : rig.navigator.top()->findChildren<QLabel *>(QStringLiteral("subLine")))
            subs << l->text();
        QCOMPARE(subs, (QStringList{QStringLiteral("↳ Fuel  GHS 300.00"), QStringLiteral("↳ Fares  GHS 100.00")}));
        // Two different minus signs are expected: money out has the typographic "−", even before
        // 0.00, while a negative net has a plain hyphen before the currency.
        QCOMPARE(rig.rows("monthRow", {"monthLabel", "monthIn", "monthOut", "monthNet"}),
                 (QStringList{QStringLiteral("Feb 2026 | +GHS 1,234.50 | −GHS 0.00 | GHS 1,234.50"),
                              QStringLiteral("Mar 2026 | +GHS 0.00 | −GHS 1,500.00 | -GHS 1,500.00")}));
        // Two of the three spaces before the bar belong to the modeIn label itself; the third
        // comes from the separator that rows() puts in.
        QCOMPARE(rig.rows("modeRow", {"modeName", "modeIn", "modeOut"}),
                 (QStringList{QStringLiteral("Mobile money | +GHS 1,000.00   | −GHS 0.00"),
                              QStringLiteral("barter | +GHS 0.00   | −GHS 5.00")}));
        QVERIFY(rig.maybeChild<QLabel>("transfersNote"));
        QCOMPARE(rig.lastQuery(), QString());
    }

    void emptyAndFailed()
    {
        ReportRig rig;
        // The closing balance of 500 is there on purpose: money in hand does not make a period
        // without entries count as a report.
        rig.server.reply("GET", "/cash/reports", Reply::json(R"({"entries":0,"closing":500,"byCategory":[]})"));
        rig.open<CashReportsScreen>(std::nullopt);
        QTRY_VERIFY(rig.maybeChild<QWidget>("reportEmpty"));
        QVERIFY(!rig.maybeChild<QWidget>("totalsCard"));
        rig.server.reply("GET", "/cash/reports", Reply::json(R"({"error":"Reports are resting."})", 500));
        // Changing the type is what makes the screen load again, now against the failing reply. It
        // also leaves a filter set for the Retry check below.
        rig.child<ui::SegmentedControl>("reportType")->segment(QStringLiteral("IN"))->click();
        QTRY_VERIFY(rig.maybeChild<QWidget>("reportFailed"));
        QVERIFY(rig.navigator.top()->findChild<QLabel *>(QStringLiteral("emptyStateMessage")));
        rig.server.reply("GET", "/cash/reports", Reply::json(kReport));
        // Counted before the click, so that the check below proves one press of Retry sends
        // exactly one request.
        const int before = rig.server.countOf("GET", "/cash/reports");
        // Retry is found by its visible text, so rewording the button means changing this too;
        // otherwise nothing is clicked and the wait below times out.
        for (QPushButton *b : rig.navigator.top()->findChildren<QPushButton *>())
            if (b->text() == u"Retry")
                b->click();
        QTRY_VERIFY(rig.maybeChild<QWidget>("totalsCard"));
        QCOMPARE(rig.server.countOf("GET", "/cash/reports"), before + 1);
        QCOMPARE(rig.lastQuery(), QStringLiteral("type=IN")); // Retry keeps the filters
    }

    // From a book's ledger, then narrowed: each query names its filters in
    // order; another book keeps a category it still holds and drops one it
    // does not, with its sub-category.
    void filtersAndTheirQueries()
    {
        ReportRig rig;
        auto *screen = rig.open<CashReportsScreen>(QStringLiteral("b1"));
        QTRY_VERIFY(rig.loaded());
        QCOMPARE(rig.lastQuery(), QStringLiteral("bookId=b1"));
        // The categories are asked for by book as well, which is how the screen can tell which
        // filters the chosen book still holds.
        QCOMPARE(QString::fromStdString(rig.server.requestsTo("GET", "/cash/categories").back().rawQuery),
                 QStringLiteral("bookId=b1"));
        // The sub-category field stays hidden until a category has been picked.
        QVERIFY(!rig.child<QWidget>("reportSubCategory")->isVisibleTo(rig.navigator.top()));
        rig.pickCategory("reportCategory", QStringLiteral("Trans"));
        QTRY_COMPARE(rig.lastQuery(), QStringLiteral("bookId=b1&categoryId=c1"));
        QTRY_VERIFY(rig.loaded());
        QVERIFY(rig.child<QWidget>("reportSubCategory")->isVisibleTo(rig.navigator.top()));
        rig.pickCategory("reportSubCategory", QStringLiteral("Fu"));
        QTRY_COMPARE(rig.lastQuery(), QStringLiteral("bookId=b1&categoryId=c1&subCategoryId=s1"));
        QTRY_VERIFY(rig.loaded());
        rig.child<ui::SegmentedControl>("reportType")->segment(QStringLiteral("OUT"))->click();
        QTRY_COMPARE(rig.lastQuery(), QStringLiteral("bookId=b1&categoryId=c1&subCategoryId=s1&type=OUT"));
        QTRY_VERIFY(rig.loaded());
        // Bank holds Transport too: the filters stay.
        auto *book = rig.child<QComboBox>("reportBook");
        // Index 0 is all books, 1 is Petty cash and 2 is Bank. Setting the index from code does
        // not emit activated(), which Qt keeps for a user's choice, so it is emitted by hand on
        // the next line.
        book->setCurrentIndex(2);
        emit book->activated(2);
        QTRY_COMPARE(rig.lastQuery(), QStringLiteral("bookId=b2&categoryId=c1&subCategoryId=s1&type=OUT"));
        QTRY_VERIFY(rig.loaded());
        // All books hold no Transport: category and sub-category go, before the report is asked for.
        rig.server.reply("GET", "/cash/categories", Reply::json(R"([{"id":"c2","name":"Sales"}])"));
        book->setCurrentIndex(0);
        emit book->activated(0);
        QTRY_COMPARE(rig.lastQuery(), QStringLiteral("type=OUT"));
        QTRY_VERIFY(rig.loaded());
        // The filter state itself is checked as well as the query, so a category cannot linger
        // unseen and return with a later request.
        QCOMPARE(screen->filters().categoryId, std::nullopt);
        QVERIFY(!rig.child<QWidget>("reportSubCategory")->isVisibleTo(rig.navigator.top()));
        QCOMPARE(rig.server.countOf("GET", "/cash/books"), 1); // the books once
    }

    // "In" chosen while "All" still loads: the older answer, arriving last, is dropped.
    void theNewestLoadWins()
    {
        ReportRig rig;
        std::atomic<int> reads{0};
        rig.server.route("GET", "/cash/reports", [&reads](const RecordedRequest &r) {
            ++reads;
            // An empty query is the first load, with no type chosen. It answers 111 after 1.2
            // seconds, while the "In" request answers 222 at once, so the answers arrive in the
            // opposite order to the requests.
            if (r.rawQuery.empty())
                return Reply::json(R"({"entries":1,"totalIn":111})").delayed(1200);
            return Reply::json(R"({"entries":1,"totalIn":222})");
        });
        rig.open<CashReportsScreen>(std::nullopt);
        // The first request must have reached the server before the type changes, or the two loads
        // might not overlap and the test would prove nothing.
        QTRY_COMPARE(reads.load(), 1);
        rig.child<ui::SegmentedControl>("reportType")->segment(QStringLiteral("IN"))->click();
        QTRY_VERIFY(rig.maybeChild<QLabel>("totalIn"));
        QCOMPARE(rig.text("totalIn"), QStringLiteral("GHS 222.00"));
        // Longer than the 1200 ms delay, so the older answer has had time to arrive and would have
        // put 111 on the screen if it were accepted.
        QTest::qWait(1500);
        QCOMPARE(rig.text("totalIn"), QStringLiteral("GHS 222.00"));
    }

    void theExport_data()
    {
        QTest::addColumn<QString>("fate"); // what the save dialog and the disk do
        // How the expected message is read: "%1" stands for the path written to, "*" for some
        // message that does not claim success, and an empty string for no message at all.
        QTest::addColumn<QString>("snack");
        QTest::newRow("saved") << "saved"
                               << "Exported the cash report as %1."; // the file it went to
        QTest::newRow("cancelled") << "cancelled" << "";
        QTest::newRow("unwritable") << "unwritable" << "*";
        QTest::newRow("refused") << "refused" << "You do not have permission to do that.";
    }
    void theExport()
    {
        QFETCH(QString, fate);
        QFETCH(QString, snack);
        ReportRig rig;
        // Bytes as the service sends them: a BOM-less UTF-8 text with CRLF and a quoted comma.
        const std::string csv = "date,book,note,amount\r\n2026-03-01,\"Café, main\",\"=HYPERLINK(\"\"http://x\"\")\",-12.5\r\n";
        // The refusal has an empty JSON object as its body, so the words expected for it are the
        // application's own and not the service's.
        rig.server.reply("GET", "/cash/reports.csv",
                         fate == u"refused" ? Reply::json("{}", 403) : Reply::text(csv, "text/csv; charset=utf-8"));
        QTemporaryDir dir;
        // The folders in this path do not exist inside the temporary directory, so opening the
        // file for writing fails whatever rights the test runs with.
        const QString path = dir.filePath(fate == u"unwritable" ? QStringLiteral("no/such/folder/r.csv")
                                                                : QStringLiteral("r.csv"));
        platform::ScriptedFileChooser chooser;
        platform::CurrentFileChooser current{chooser};
        // A cancelled dialog is one with no scripted answer.
        if (fate != u"cancelled")
            chooser.answerSave(path);
        rig.open<CashReportsScreen>(QStringLiteral("b1"));
        auto *button = rig.child<ui::BusyButton>("exportCsv");
        QTRY_VERIFY(button->isEnabled());
        rig.child<ui::SegmentedControl>("reportType")->segment(QStringLiteral("OUT"))->click();
        // Checked straight after the click, with no event loop in between: the button has to be
        // disabled at once, not when the request goes out. The same holds for the export's own
        // click below.
        QVERIFY(!button->isEnabled()); // not while the report loads
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY(button->isEnabled());
        // The export carries the filters in force when it is pressed: the book the screen was
        // opened with and the type chosen since.
        QCOMPARE(QString::fromStdString(rig.server.requestsTo("GET", "/cash/reports.csv").back().rawQuery),
                 QStringLiteral("bookId=b1&type=OUT"));
        if (snack == u"*")
            QTRY_VERIFY(!rig.snack().isEmpty() && !rig.snack().startsWith(u"Exported"));
        else if (snack.contains(u"%1"))
            QTRY_COMPARE(rig.snack(), snack.arg(QDir::toNativeSeparators(path)));
        else if (!snack.isEmpty())
            QTRY_COMPARE(rig.snack(), snack);
        // Gives an unwanted message time to appear, without which the check for no message could
        // pass too early.
        QTest::qWait(50);
        if (snack.isEmpty())
            QCOMPARE(rig.snack(), QString());
        // For a refused download nothing is asserted about the dialog, whether it was opened or
        // not.
        if (fate != u"refused") {
            QCOMPARE(chooser.questions().size(), 1);
            // The date is the rig's clock, 5 March, not the 1 March of the exported row.
            QCOMPARE(chooser.questions()[0].suggestedName, QStringLiteral("cash-report-2026-03-05.csv"));
        }
        QFile written(path);
        // Only a completed export may leave a file behind; the other three outcomes must not
        // create even an empty one.
        QCOMPARE(written.exists(), fate == u"saved");
        if (fate == u"saved") {
            QVERIFY(written.open(QIODevice::ReadOnly));
            // Written again as this application writes CSV: no cell a spreadsheet would run.
            QCOMPARE(QString::fromUtf8(written.readAll()),
                     QStringLiteral("date,book,note,amount\n2026-03-01,\"Café, main\",\"'=HYPERLINK(\"\"http://x\"\")\",-12.5"));
        }
    }

    // Only with TANDIVO_SHOTS_DIR set: the report at 1366x768, to look at.
    void pictured()
    {
        const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        // QSKIP leaves the function here, so an ordinary run writes no picture.
        if (shots.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        ReportRig rig;
        rig.navigator.resize(1366, 768);
        rig.navigator.show();
        rig.open<CashReportsScreen>(std::nullopt);
        QTRY_VERIFY(rig.maybeChild<QWidget>("totalsCard"));
        QTest::qWait(200);
        // Saving does not create folders, so a missing one would make the save below return false
        // and fail the test.
        QDir().mkpath(shots);
        QVERIFY(rig.navigator.grab().save(shots + QStringLiteral("/cash-report.png")));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCashReports)
#include "tst_cash_reports.moc"
