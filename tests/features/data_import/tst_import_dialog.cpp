// The CSV import dialog driven as a user would: files come through the
// scripted file chooser, the import goes to the in-process stand-in.
#include "features/data_import/import_dialog.h"

#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "platform/file_chooser.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"
#include "shared/snack_bar.h"

#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUuid>

using namespace tandivo;
using namespace tandivo::data_import;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// A ten-column import with two required columns. The column examples become the template's second
// line, and an empty example leaves an empty cell there. The options stay at their defaults.
ImportSetup productSetup()
{
    const auto column = [](const char *name, bool required, const char *example) {
        return ImportColumn{QString::fromLatin1(name), required, QString::fromLatin1(example)};
    };
    return {
        QStringLiteral("Bulk upload products"),
        ImportKind::products,
        {column("sku", true, "SKU-001"), column("name", true, "Sample Product"),
         column("category", false, "General"), column("costPrice", false, "10"),
         column("retailPrice", false, "15"), column("quantity", false, "0"), column("barcode", false, ""),
         column("unit", false, "pcs"), column("brand", false, ""), column("sellOnline", false, "yes")},
        QStringLiteral("products-template.csv"),
        QStringLiteral("retailPrice is the normal selling price and quantity is your opening stock count. "
                       "Leave any cell blank to leave that value unchanged."),
        {}};
}

// The setup with options of its own. dayFirst and defaultBookName are sent in the request beside
// the rows, and the comma in the party example makes the template writer quote that cell.
ImportSetup cashSetup()
{
    ImportSetup s{QStringLiteral("Import cash entries"),
                  ImportKind::cashEntries,
                  {{QStringLiteral("date"), true, QStringLiteral("2026-08-01")},
                   {QStringLiteral("type"), true, QStringLiteral("OUT")},
                   {QStringLiteral("amount"), true, QStringLiteral("250.00")},
                   {QStringLiteral("book"), false, QStringLiteral("Shop float")},
                   {QStringLiteral("party"), false, QStringLiteral("Total filling station, Osu")}},
                  QStringLiteral("cash-entries-template.csv"),
                  QStringLiteral("Only date, type and amount are needed."),
                  {}};
    s.options.dayFirst = false;
    s.options.defaultBookName = QStringLiteral("Shop float");
    return s;
}

// Holds several irregularities at once: spaces around headings and cells, capitals, a column the
// setup does not know, an empty line between the records and empty cells at the end. It must still
// read as two rows.
const QByteArray kTwoProducts = " SKU ,Name,costPrice,Colour\nA1,Cola,4.5,red\n\nA2, Fanta ,,\n";

// Members are destroyed in reverse order, so the order of declaration matters: the engine refers
// to the client, database and preferences, and the pending task goes before the window that holds
// the dialog. The task sits in an optional because it can start only in the constructor body, once
// the window is showing.
struct Rig
{
    StandinServer server;
    ApiClient client{server.baseUrl()};
    TestHome home;
    db::AppDatabase database{db::openConnection()};
    platform::SettingsPreferences prefs{home.preferencesFile()};
    SyncEngine engine{client, database, prefs};
    platform::ScriptedFileChooser chooser;
    platform::CurrentFileChooser current{chooser};
    QWidget window;
    std::optional<QCoro::Task<bool>> result;

    explicit Rig(ImportSetup setup = productSetup())
    {
        client.setTimeout(3s);
        window.resize(900, 700);
        window.show();
        // A QCoro task runs at once up to its first suspension, so the dialog already exists when
        // the constructor returns and tests can use it straight away.
        result.emplace(runImportDialog(&window, ImportService(client, engine), std::move(setup)));
    }

    // Null once the dialog is gone. The lookups below go through it unchecked, so they may be
    // called only while the dialog exists.
    ImportDialog *dialog() const { return window.findChild<ImportDialog *>(); }
    template <typename T> T *child(const char *name) const
    {
        return dialog()->findChild<T *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    // The text of a label when it is shown, "" when hidden or absent.
    QString shown(const char *name) const
    {
        QLabel *l = child<QLabel>(name);
        // isVisibleTo asks whether the label would show if the dialog did, so the answer does not
        // depend on the window's own state. A label on the page of the stack that is not current
        // counts as hidden.
        return l && l->isVisibleTo(dialog()) ? l->text() : QString();
    }
    // The stack has the result at index 1; before the import it stands on another page.
    bool onResultView() const { return child<QStackedWidget>("views")->currentIndex() == 1; }

    QString file(const QByteArray &bytes)
    {
        // Static, so names do not repeat within a run, even across rigs.
        static int n = 0;
        const QString path = home.file(QStringLiteral("file%1.csv").arg(++n));
        QFile f(path);
        // A test macro cannot be used here because it returns without a value, so a fixture that
        // cannot be written stops the whole run.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        // Leaving the function closes the file, which puts the buffered bytes on disk before the
        // dialog opens it.
        return path;
    }
    // Picks a file holding `bytes` with "Choose CSV file" and waits until it
    // has been read and checked.
    void choose(const QByteArray &bytes)
    {
        // The answer has to be scripted before the click that asks for it.
        chooser.answerOpen(file(bytes));
        button("chooseFile")->click();
        // The button is disabled within the click and enabled again once the file has been dealt
        // with, so its state marks the end of reading. The long limit leaves room for the fixtures
        // of 20 MB and 100,000 rows.
        if (!QTest::qWaitFor([this] { return button("chooseFile")->isEnabled(); }, 60000))
            qFatal("the chosen file was never read");
    }
    // "Download CSV template" into a fresh file; what was written there.
    QByteArray saveTemplate()
    {
        // Numbered by the questions asked so far, so the first template of a rig is
        // template-0.csv.
        const QString path = home.file(QStringLiteral("template-%1.csv").arg(chooser.questions().size()));
        chooser.answerSave(path);
        button("downloadTemplate")->click();
        QFile saved(path);
        // A failure is returned as a text no template can equal, so the caller's comparison fails
        // and shows it.
        if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 5000) || !saved.open(QIODevice::ReadOnly))
            return "(not saved)";
        return saved.readAll();
    }
    bool imported()
    {
        return QTest::qWaitFor([this] { return onResultView(); }, 5000);
    }
    QString snack() const
    {
        // The bar is looked for on the dialog, not on the window behind it.
        SnackBar *bar = SnackBar::current(dialog());
        return bar ? bar->text() : QString();
    }
    // Moves the task out, so it can be called once per rig, and after the step that closes the
    // dialog, since it waits for the result.
    bool finish() { return test::wait(std::move(*result)); }
};

} // namespace

// The bool of runImportDialog is the contract checked throughout: true after "Done" on the result
// page, and false when the dialog ends by Cancel, by Escape or with the widget under it.
class TestImportDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pickViewAndTemplate()
    {
        Rig rig;
        QVERIFY(rig.dialog()->isVisible());
        QCOMPARE(rig.dialog()->windowModality(), Qt::WindowModal);
        QCOMPARE(rig.shown("title"), QStringLiteral("Bulk upload products"));
        QCOMPARE(rig.shown("requiredColumns"), QStringLiteral("Required: sku, name"));
        QCOMPARE(
            rig.shown("optionalColumns"),
            QStringLiteral(
                "Optional: category, costPrice, retailPrice, quantity, barcode, unit, brand, sellOnline"));
        QVERIFY(rig.shown("helpText").startsWith(QStringLiteral("retailPrice is")));
        QCOMPARE(rig.button("import")->text(), QStringLiteral("Import"));
        // Nothing has been chosen yet, so there is nothing to import.
        QVERIFY(!rig.button("import")->isEnabled());

        // Two lines, the column names and their examples, with no line break at the end. The empty
        // examples for barcode and brand give the ",," on either side of pcs.
        QCOMPARE(rig.saveTemplate(),
                 QByteArray("sku,name,category,costPrice,retailPrice,quantity,barcode,unit,brand,"
                            "sellOnline\nSKU-001,Sample Product,General,10,15,0,,pcs,,yes"));
        QCOMPARE(rig.chooser.questions().last().suggestedName, QStringLiteral("products-template.csv"));
        // The snack bar names the file, so the owner knows where it went.
        QTRY_COMPARE(rig.snack(),
                     QStringLiteral("Saved the template as %1.")
                         .arg(QDir::toNativeSeparators(rig.home.file(QStringLiteral("template-0.csv")))));

        // A place that cannot be written is reported, not passed over.
        rig.chooser.answerSave(rig.home.file(QStringLiteral("no-folder/t.csv")));
        rig.button("downloadTemplate")->click();
        QTRY_VERIFY(rig.snack().startsWith(QStringLiteral("Could not save the template: ")));

        rig.button("cancel")->click();
        QVERIFY(!rig.finish());
    }

    void cashTemplateQuotesItsCells()
    {
        Rig rig(cashSetup());
        QCOMPARE(rig.shown("requiredColumns"), QStringLiteral("Required: date, type, amount"));
        // Only the party cell contains a comma, and only that cell is quoted.
        QCOMPARE(rig.saveTemplate(), QByteArray("date,type,amount,book,party\n2026-08-01,OUT,250.00,Shop "
                                                "float,\"Total filling station, Osu\""));
    }

    // In every row exactly one of error and ready is filled. The test relies on this when it
    // derives from ready whether "Import" is enabled.
    void chosenFiles_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("ready");
        const QString noRows =
            QStringLiteral("That file has no data rows. Check it has a header line and at least one row.");
        QTest::newRow("only a header") << false << QByteArray("sku,name\n") << noRows << "";
        // Lines made up of empty or blank cells are not rows, so this file counts as having none.
        QTest::newRow("data lines all empty") << false << QByteArray("sku,name\n,\n , \n") << noRows << "";
        QTest::newRow("empty file") << false << QByteArray() << noRows << "";
        // "Amount2" does not pass for amount. The missing names follow the order of the setup
        // (type, then amount), not that of the file.
        QTest::newRow("missing columns in column order")
            << true << QByteArray("Amount2,date,book\n1,2026-01-02,Till\n")
            << "Missing required column(s): type, amount. Use the template."
            << "";
        QTest::newRow("headings in any case with spaces")
            << false << kTwoProducts << ""
            << "2 row(s) ready to import. Existing records (matched on SKU) are updated; new ones are "
               "created.";
        // The text names the key that records are matched on: SKU for products, name for cash
        // entries.
        QTest::newRow("cash matched on name")
            << true << QByteArray("DATE,Type,amount\n2026-01-02,IN,5\n") << ""
            << "1 row(s) ready to import. Existing records (matched on name) are updated; new ones are "
               "created.";
        const QString split =
            QStringLiteral(" more than one import takes. Split it into smaller files and import "
                           "them one after another.");
        // 20 * 1024 * 1024 + 1 is 20,971,521 bytes, one over the limit. The content has no header
        // and no rows, so getting the size message shows that the size is judged first.
        QTest::newRow("larger than one import takes") << false << QByteArray(20 * 1024 * 1024 + 1, 'x')
                                                      << "That file is larger than 20 MB," + split << "";
        // 100,000 lines of 8 bytes come to about 800 KB, far below the size limit, so the row
        // limit alone decides. Equal lines count separately.
        const QByteArray rows = "sku,name\n" + QByteArray("A1,Cola\n").repeated(100'000);
        // One line more makes 100,001 rows, the first number refused.
        QTest::newRow("more rows than one import takes")
            << false << rows + "A2,Fanta\n"
            << "That file has more than 100,000 rows," + split << "";
        // The limit itself is still accepted.
        QTest::newRow("as many rows as one import takes")
            << false << rows << ""
            << "100000 row(s) ready to import. Existing records (matched on SKU) are updated; new ones are "
               "created.";
        // In UTF-8 the byte E9 opens a three-byte sequence, but here the file ends right after it.
        QTest::newRow("not UTF-8")
            << false << QByteArray("sku,name\nA1,Caf\xE9")
            << "Could not read that file: it is not UTF-8 text. Save it as \"CSV UTF-8\" and choose it again."
            << "";
    }

    void chosenFiles()
    {
        QFETCH(bool, cash);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(QString, ready);
        Rig rig(cash ? cashSetup() : productSetup());
        rig.choose(bytes);
        QTRY_COMPARE(rig.shown("fileError"), error);
        QCOMPARE(rig.shown("readyText"), ready);
        QCOMPARE(rig.button("import")->isEnabled(), !ready.isEmpty());
        // Reading and checking are local: the server hears nothing until "Import" is clicked.
        QVERIFY(rig.server.requests().empty());
    }

    // The click returns before the file is read: the window goes on meanwhile,
    // and closing it then leaves nothing behind.
    void fileIsReadAwayFromTheWindow()
    {
        Rig rig;
        rig.chooser.answerOpen(rig.file(kTwoProducts));
        rig.button("chooseFile")->click();
        // These checks follow the click with no event loop between them, so they see the dialog
        // while the file is still being read.
        QVERIFY(!rig.button("chooseFile")->isEnabled());
        QVERIFY(!rig.button("import")->isEnabled());
        QCOMPARE(rig.shown("readyText"), QString());
        QTRY_COMPARE(rig.button("import")->text(), QStringLiteral("Import 2 row(s)"));
        QVERIFY(rig.button("chooseFile")->isEnabled());

        rig.chooser.answerOpen(rig.file(kTwoProducts));
        rig.button("chooseFile")->click();
        // Cancel stays usable during a read, unlike during an import, and the rows on their way
        // are dropped.
        rig.button("cancel")->click();
        QVERIFY(!rig.finish());
    }

    void aRejectedFileKeepsEarlierRows()
    {
        Rig rig;
        rig.choose(kTwoProducts);
        QTRY_COMPARE(rig.button("import")->text(), QStringLiteral("Import 2 row(s)"));
        // A header alone is rejected for having no data rows, and the two rows read before must
        // remain ready to import.
        rig.choose("sku,name");
        QTRY_VERIFY(!rig.shown("fileError").isEmpty());
        QCOMPARE(rig.button("import")->text(), QStringLiteral("Import 2 row(s)"));
        QVERIFY(rig.button("import")->isEnabled());
        QVERIFY(!rig.shown("readyText").isEmpty());

        // Choosing again clears the error, even when nothing is chosen.
        rig.button("chooseFile")->click();
        QTRY_COMPARE(rig.shown("fileError"), QString());
        QCOMPARE(rig.button("import")->text(), QStringLiteral("Import 2 row(s)"));
    }

    void importSendsEveryColumnAsText()
    {
        Rig rig(cashSetup());
        rig.server.reply("POST", "/cash/import", Reply::json(R"({"created":2,"booksCreated":1})"));
        // Headings are trimmed and lower-cased, while cell texts go out as written: both date
        // forms and both spellings of the type stay as they are. Note is not in the setup but is
        // sent all the same, and its quoted comma does not split the cell.
        rig.choose("date,TYPE, Amount ,Note\n2026-01-02,IN,5,\"a, b\"\n02/01/2026,out,7,\n");
        QTRY_VERIFY(rig.button("import")->isEnabled());
        rig.button("import")->click();
        QVERIFY(rig.imported());
        const auto posts = rig.server.requestsTo("POST", "/cash/import");
        QCOMPARE(posts.size(), size_t(1));
        // The upload's own UUID goes last.
        json::bj::object sent = posts[0].json().as_object();
        QCOMPARE(QUuid(json::text(sent, "clientUuid")).version(), QUuid::Random);
        // Being last also matters for the erase below: Boost.JSON moves the last member into the
        // gap it leaves, so removing any other member would change the order compared next.
        QCOMPARE(std::string_view(sent.rbegin()->key()), std::string_view("clientUuid"));
        // The UUID is random for each upload, so it is taken out before the body is compared with
        // fixed text.
        sent.erase("clientUuid");
        QCOMPARE(json::writeJson(sent),
                 std::string(R"({"dayFirst":false,"defaultBookName":"Shop float","rows":[)"
                             R"({"date":"2026-01-02","type":"IN","amount":"5","note":"a, b"},)"
                             R"({"date":"02/01/2026","type":"out","amount":"7","note":""}]})"));
        // The reply has no "updated", so the headline gives a single number.
        QCOMPARE(rig.shown("headline"), QStringLiteral("2 imported"));
        // One of the two counts is enough to show this note; categories are absent from the reply
        // and read as 0.
        QCOMPARE(rig.shown("alsoCreated"),
                 QStringLiteral("Also created 1 book(s) and 0 categor(ies) named in the sheet."));
        rig.button("done")->click();
        QVERIFY(rig.finish());
    }

    // Each row gives a server reply, the notes that must show in their fixed order, and whether
    // the page warns.
    void resultView_data()
    {
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<QStringList>("shown"); // objectName=text of every note shown
        QTest::addColumn<bool>("warning");
        QTest::newRow("updated absent")
            << std::string(R"({"created":3})") << QStringList{"headline=3 imported"} << false;
        // "updated" being present, even as null, selects the two-number headline and counts as 0.
        // An empty error list gives no warning.
        QTest::newRow("updated null")
            << std::string(R"({"created":3,"updated":null,"hadBranch":true,"errors":[]})")
            << QStringList{QString::fromUtf8("headline=3 created · 0 updated")} << false;
        // Counts may arrive as text: "1" reads as 1. A batch id brings the undo note, and
        // hadBranch being false brings the branch note, which the row above with true does not
        // show.
        QTest::newRow("products with notes")
            << std::string(
                   R"({"created":"1","updated":2,"ignoredColumns":["colour","size"],"withoutPrice":2,)"
                   R"("withoutCost":1,"categoriesCreated":1,"hadBranch":false,"batch":"imp-1"})")
            << QStringList{QString::fromUtf8("headline=1 created · 2 updated"),
                           "alsoCreated=Also created 0 book(s) and 1 categor(ies) named in the sheet.",
                           "ignoredTitle=These columns were not used:",
                           "ignoredNames=colour, size",
                           QString::fromLatin1("ignoredHint=If any of them held a price, cost or quantity, "
                                               "rename the column and import again."),
                           QString::fromUtf8(
                               "missingPrices=2 product(s) came in with no selling price  ·  1 with no "
                               "cost price (profit will read high)"),
                           "undoNote=This upload can be undone as a whole from the import screen.",
                           "branchNote=No branch exists yet, so opening quantities were skipped."}
            << false;
        // Only the cost count is given, so the note starts with it and leaves the selling price
        // out. The second error has its row as text and markup in its message.
        QTest::newRow("errors listed")
            << std::string(R"({"created":1,"withoutCost":3,"errors":[{"row":3,"message":"SKU is required."},)"
                           R"({"row":"7","message":"<b>bold</b>"}]})")
            << QStringList{"headline=1 imported",
                           "missingPrices=3 with no cost price (profit will read high)",
                           "errorsTitle=2 row(s) had issues:"}
            << true;
    }

    void resultView()
    {
        QFETCH(std::string, reply);
        QFETCH(QStringList, shown);
        QFETCH(bool, warning);
        Rig rig;
        rig.server.reply("POST", "/products/import", Reply::json(reply));
        rig.choose(kTwoProducts);
        QTRY_VERIFY(rig.button("import")->isEnabled());
        rig.button("import")->click();
        QVERIFY(rig.imported());

        QStringList got;
        // Asking for every note by name catches those that should be absent: a hidden or missing
        // one gives "" and is skipped, and an unexpected one makes the list differ.
        for (const char *name : {"headline", "alsoCreated", "ignoredTitle", "ignoredNames", "ignoredHint",
                                 "missingPrices", "undoNote", "branchNote", "errorsTitle"}) {
            if (const QString text = rig.shown(name); !text.isEmpty())
                got << QString::fromLatin1(name) + QLatin1Char('=') + text;
        }
        QCOMPARE(got, shown);
        // The icons are told apart by existence, since just the one that applies is created.
        QCOMPARE(rig.child<QLabel>("warningIcon") != nullptr, warning);
        QCOMPARE(rig.child<QLabel>("successIcon") != nullptr, !warning);
        if (warning) {
            QStringList lines;
            for (QLabel *l : rig.dialog()->findChildren<QLabel *>(QStringLiteral("errorLine"))) {
                // Messages come from the server, so their labels must be plain text; otherwise
                // "<b>bold</b>" would be rendered instead of shown as written.
                QCOMPARE(l->textFormat(), Qt::PlainText);
                lines << l->text();
            }
            QCOMPARE(lines, (QStringList{"Row 3: SKU is required.", "Row 7: <b>bold</b>"}));
        }
        // Closed in any other way than "Done", even after an import: nothing.
        QTest::keyClick(rig.dialog(), Qt::Key_Escape);
        QVERIFY(!rig.finish());
    }

    // Three ways to fail: a refusal with its own message, a dropped connection, and an answer that
    // is valid JSON but an array where an object is needed.
    void failedImportKeepsTheRows_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refusal") << Reply::json(R"({"error":"Only managers may import."})", 403)
                                 << "Only managers may import.";
        QTest::newRow("no answer") << Reply::drop() << "No connection to the server.";
        QTest::newRow("not an object")
            << Reply::json("[1]") << "Unexpected data: the import summary is not an object.";
    }

    void failedImportKeepsTheRows()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        Rig rig;
        // The 200 ms delay holds the dialog busy long enough for the checks after the click to run
        // before the answer arrives.
        rig.server.reply("POST", "/products/import", reply.delayed(200));
        rig.choose(kTwoProducts);
        QTRY_VERIFY(rig.button("import")->isEnabled());
        rig.button("import")->click();

        QCOMPARE(rig.button("import")->text(), QStringLiteral("Importing…"));
        QVERIFY(!rig.button("import")->isEnabled());
        QVERIFY(!rig.button("cancel")->isEnabled());
        QVERIFY(!rig.button("chooseFile")->isEnabled());
        // Both ways round the disabled Cancel button are tried, the Escape key and closing the
        // window.
        QTest::keyClick(rig.dialog(), Qt::Key_Escape);
        rig.dialog()->close();
        QVERIFY(rig.dialog()->isVisible()); // cannot be closed while busy

        // The message marks the end of the attempt. The dialog must be back on its first page with
        // the rows still loaded and its buttons enabled.
        QTRY_COMPARE(rig.snack(), message);
        QVERIFY(!rig.onResultView());
        QVERIFY(rig.button("import")->isEnabled());
        QCOMPARE(rig.button("import")->text(), QStringLiteral("Import 2 row(s)"));
        QVERIFY(rig.button("cancel")->isEnabled());

        // The same rows go again.
        rig.server.reply("POST", "/products/import", Reply::json(R"({"created":2})"));
        rig.button("import")->click();
        QVERIFY(rig.imported());
        // (The network layer may resend a request whose connection dropped.)
        const auto posts = rig.server.requestsTo("POST", "/products/import");
        // At least two and not exactly two, because the dropped reply may lead to an extra send.
        QVERIFY(posts.size() >= 2);
        // The retry is the same upload: the same rows under the same UUID.
        QCOMPARE(posts.front().body, posts.back().body);
        // The UUID cannot be known beforehand, so it is read from the body and put into the
        // expected text. Keys are the file's own headings in lower case, with no entry for setup
        // columns the file lacks.
        const QString uuid = json::text(posts.back().json().as_object(), "clientUuid");
        QCOMPARE(posts.back().body,
                 std::string(R"({"rows":[{"sku":"A1","name":"Cola","costprice":"4.5","colour":"red"},)"
                             R"({"sku":"A2","name":"Fanta","costprice":"","colour":""}],"clientUuid":")") +
                     uuid.toStdString() + "\"}");
        rig.button("done")->click();
        QVERIFY(rig.finish());
    }

    // A page closed under the dialog (a sign-out) ends the wait: nothing.
    void closingTheWindowEndsTheWait()
    {
        auto rig = std::make_unique<Rig>();
        // Taken out of the rig first, or the task would be destroyed along with it and there would
        // be nothing left to wait for.
        QCoro::Task<bool> result = std::move(*rig->result);
        rig.reset();
        QVERIFY(!test::wait(std::move(result)));
    }

    // The page under the dialog closed while the import hangs: the wait
    // ends with nothing, no snack bar, nothing sent again.
    void closedWhileItsRequestHangs()
    {
        StandinServer server;
        ApiClient client{server.baseUrl()};
        TestHome home;
        db::AppDatabase database{db::openConnection()};
        platform::SettingsPreferences prefs{home.preferencesFile()};
        SyncEngine engine{client, database, prefs};
        platform::ScriptedFileChooser chooser;
        platform::CurrentFileChooser current{chooser};
        QWidget window;
        window.resize(900, 700);
        window.show();
        auto *page = new QWidget(&window);
        page->show();
        server.reply("POST", "/products/import", Reply::hang());
        // The page, not the window, is what the dialog is opened on.
        QCoro::Task<bool> result = runImportDialog(page, ImportService(client, engine), productSetup());
        auto *dialog = window.findChild<ImportDialog *>();
        const QString path = home.file(QStringLiteral("two.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kTwoProducts) == kTwoProducts.size());
        // Closed explicitly because the file object outlives the click, and its bytes must be on
        // disk before the dialog reads them.
        f.close();
        chooser.answerOpen(path);
        dialog->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
        auto *import = dialog->findChild<QPushButton *>(QStringLiteral("import"));
        QTRY_VERIFY(import->isEnabled());
        import->click();
        // The page may go only once the import is really waiting at the server.
        QTRY_COMPARE(server.countOf("POST", "/products/import"), 1);

        // Takes the dialog with it while the import is still awaiting its answer.
        delete page;
        QVERIFY(!test::wait(std::move(result)));
        // In place before the release, so that a second send would be answered and not left
        // hanging.
        server.reply("POST", "/products/import", Reply::json(R"({"created":2})"));
        server.releaseHung();
        QTRY_COMPARE(client.unfinished(), 0);
        // Leaves time for effects that must not come, which can be checked only by their absence.
        test::spin(50);
        QCOMPARE(SnackBar::current(&window), nullptr);
        QVERIFY(window.findChildren<QDialog *>().isEmpty());
    }
};

// Supplies main with the application object. The moc output is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(TestImportDialog)
#include "tst_import_dialog.moc"
