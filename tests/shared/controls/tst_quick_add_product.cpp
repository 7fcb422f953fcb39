// The quick new-product sheet driven as a user would, against the in-process
// stand-in: the suggested code, the form's messages, the request body and a
// refusal that keeps the sheet open with what was typed.
#include "shared/quick_add_product.h"

#include "data/remote/api_client.h"

#include "core/clock.h"
#include "core/json_writer.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

const std::string kCreated =
    R"({"id":"prod-9","sku":"MIL1430","name":"Milo","basePrice":12.5,"costPrice":9,"itemType":"STOCK"})";

struct Rig
{
    // The order of these members matters. The client takes its address from the server, so the
    // server comes first. The window comes last and is destroyed first, taking the sheet with it
    // while the client and clock still exist.
    StandinServer server;
    ApiClient client{server.baseUrl()};
    // 14:30 is where the 1430 in the suggested code MIL1430 comes from.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::LocalTime)};
    QWidget window;

    Rig()
    {
        // Bounds a request that gets no answer, so a failing test ends in seconds.
        client.setTimeout(3s);
        window.resize(800, 700);
        window.show();
    }
    // Opens the sheet over the rig's own window and hands back the task. Tests work the controls
    // first and wait on the task afterwards, so the sheet has to be there as soon as this returns.
    QCoro::Task<std::optional<Product>> open(const QString &name, bool costFirst = false)
    {
        return quickAddProduct(&window, client, name, {.costFirst = costFirst, .clock = &clock});
    }
    QuickAddProductSheet *sheet() const { return window.findChild<QuickAddProductSheet *>(); }
    template <typename T> T *child(const char *name) const
    {
        return sheet()->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QPushButton *save() const { return child<QPushButton>("save"); }
    // The shown text of a label, "" when it is hidden.
    QString shown(const char *name) const
    {
        QLabel *l = child<QLabel>(name);
        // Asks whether the label would show within the sheet, so the state of the window around it
        // plays no part. A hidden label may still hold an old message, which should not count.
        return l->isVisibleTo(sheet()) ? l->text() : QString();
    }
    // Clears the box first, since key clicks would add to what is there. An empty text therefore
    // leaves the box empty.
    void type(const char *name, const QString &text) const
    {
        edit(name)->clear();
        QTest::keyClicks(edit(name), text);
    }
    std::vector<RecordedRequest> posts() const { return server.requestsTo("POST", "/products"); }
};

} // namespace

class TestQuickAddProduct : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void suggestedCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("code");
        // Several words give their first characters, so CC5 here, digits included. The time
        // follows with no leading zero on the hour and two digits for the minutes: 9:05 becomes
        // 905.
        QTest::newRow("three words") << "Coca Cola 500ml" << QTime(9, 5) << "CC5905";
        // A single word gives its first three letters instead of one initial.
        QTest::newRow("one word") << "Milo" << QTime(14, 30) << "MIL1430";
        // Go has two letters, so an X fills the third place, and 8:00 gives 800.
        QTest::newRow("short word padded") << "Go" << QTime(8, 0) << "GOX800";
        // The hyphen does not split the name: as two words it would have given FJ.
        QTest::newRow("hyphen joins") << "fresh-juice" << QTime(10, 15) << "FRE1015";
        // Extra spaces make no empty words. At seven past midnight the hour is a single 0 and the
        // minutes 07, which gives 007.
        QTest::newRow("two words") << "  sweet   bread " << QTime(0, 7) << "SB007";
        // At most three words count, so the d is left out.
        QTest::newRow("four words") << "a b c d" << QTime(23, 59) << "ABC2359";
        // With no usable letters there is no suggestion at all, not a code made of the time alone.
        // The user has to type one.
        QTest::newRow("other script") << QString::fromUtf8("Хлеб ржаной") << QTime(9, 0) << "";
        QTest::newRow("empty") << "" << QTime(9, 0) << "";
    }

    void suggestedCode()
    {
        QFETCH(QString, name);
        QFETCH(QTime, time);
        QFETCH(QString, code);
        QCOMPARE(suggestedProductCode(name, time), code);
    }

    // Bodies as sent, key order included.
    void requestBody_data()
    {
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<std::string>("body");
        // Spaces around a price are ignored, and whole numbers are written as doubles, so 9 goes
        // out as 9.0.
        QTest::newRow("both prices")
            << " 12.5 "
            << "9"
            << std::string(
                   R"({"name":"Milo","sku":"MIL1430","basePrice":12.5,"costPrice":9.0,"itemType":"STOCK"})");
        // The two prices differ when blank: the selling price is sent as 0.0, while the cost price
        // is left out of the body. Spaces alone count as blank.
        QTest::newRow("no prices")
            << ""
            << "  " << std::string(R"({"name":"Milo","sku":"MIL1430","basePrice":0.0,"itemType":"STOCK"})");
        // Text that is not a number is sent as 0.0 for both. A cost price is left out when it is
        // blank, not when it cannot be read.
        QTest::newRow("unreadable prices")
            << "abc"
            << "abc"
            << std::string(
                   R"({"name":"Milo","sku":"MIL1430","basePrice":0.0,"costPrice":0.0,"itemType":"STOCK"})");
    }

    void requestBody()
    {
        QFETCH(QString, selling);
        QFETCH(QString, cost);
        QFETCH(std::string, body);
        Rig rig;
        rig.server.reply("POST", "/products", Reply::json(kCreated, 201));
        // The spaces around the name are there to be trimmed: the body has "Milo", and the code is
        // made from the same three letters.
        auto task = rig.open(QStringLiteral(" Milo "));
        QCOMPARE(rig.edit("code")->text(), QStringLiteral("MIL1430"));
        rig.type("sellingPrice", selling);
        rig.type("costPrice", cost);
        rig.save()->click();
        const std::optional<Product> product = test::wait(std::move(task));
        QVERIFY(product);
        QCOMPARE(product->id, QStringLiteral("prod-9"));
        // This is the price in the server's answer. It is 12.5 even in the rows where 0.0 was
        // posted, so the sheet returns what the server stored and not what was typed.
        QCOMPARE(product->basePrice, 12.5);
        QCOMPARE(rig.posts().size(), size_t(1));
        // Compared as raw text, because parsing the JSON would hide a change in key order or
        // number format.
        QCOMPARE(rig.posts()[0].body, body);
    }

    void emptyNameOrCodeSendsNothing()
    {
        Rig rig;
        // A name with no usable letters opens the sheet with a valid name and an empty code, so
        // the code's message can be tested on its own.
        auto task = rig.open(QString::fromUtf8("Хлеб"));
        QCOMPARE(rig.edit("code")->text(), QString());
        QCOMPARE(rig.shown("nameError"), QString()); // checked only on save
        rig.save()->click();
        QCOMPARE(rig.shown("codeError"), QStringLiteral("Give it a code."));
        QCOMPARE(rig.shown("nameError"), QString());

        // A name of spaces alone counts as empty.
        rig.type("name", QStringLiteral("   "));
        rig.type("code", QStringLiteral("BRD1"));
        rig.save()->click();
        QCOMPARE(rig.shown("nameError"), QStringLiteral("Give it a name."));
        // The second save has to clear the message left by the first, now that the code is filled
        // in.
        QCOMPARE(rig.shown("codeError"), QString());
        // Gives a request sent by mistake the time to reach the server before the count is read.
        test::spin(50);
        QVERIFY(rig.posts().empty());
        QVERIFY(rig.sheet()->isOpen());

        rig.child<QPushButton>("cancel")->click();
        QVERIFY(!test::wait(std::move(task)));
    }

    void refusalKeepsTheSheetAndItsInput_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        // The server's own sentence is shown to the user unchanged.
        QTest::newRow("refusal") << Reply::json(
                                        R"({"error":"A product with the SKU MIL1430 already exists."})", 409)
                                 << "A product with the SKU MIL1430 already exists.";
        QTest::newRow("no answer") << Reply::drop() << "No connection to the server.";
        // This answer is readable JSON but an array, so it has to be reported like a refusal and
        // must not end the sheet with an empty product.
        QTest::newRow("not a product")
            << Reply::json("[]") << "Unexpected data: the new product is not an object.";
    }

    void refusalKeepsTheSheetAndItsInput()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        Rig rig;
        // The 150 ms delay keeps the request under way while the checks below look at the disabled
        // buttons. With an instant answer that state could be over before it was seen.
        rig.server.reply("POST", "/products", reply.delayed(150));
        auto task = rig.open(QStringLiteral("Milo"), true);
        rig.type("sellingPrice", QStringLiteral("12.5"));
        rig.save()->click();
        QCOMPARE(rig.save()->text(), QStringLiteral("Saving..."));
        QVERIFY(!rig.save()->isEnabled());
        QVERIFY(!rig.child<QPushButton>("cancel")->isEnabled());

        // Once the message is up the sheet must already be usable again: the buttons and the typed
        // text are checked without a retry.
        QTRY_COMPARE(rig.shown("error"), message);
        QVERIFY(rig.sheet()->isOpen());
        QVERIFY(rig.save()->isEnabled());
        QCOMPARE(rig.save()->text(), QStringLiteral("Add and use it"));
        QCOMPARE(rig.edit("name")->text(), QStringLiteral("Milo"));
        QCOMPARE(rig.edit("sellingPrice")->text(), QStringLiteral("12.5"));

        // The user changes the code and tries again.
        rig.server.reply("POST", "/products", Reply::json(kCreated, 201));
        // Changing the code has to reach the next request; the check on the last post below would
        // otherwise still see MIL1430.
        rig.type("code", QStringLiteral("MILO-2"));
        rig.save()->click();
        const std::optional<Product> product = test::wait(std::move(task));
        QVERIFY(product);
        QCOMPARE(rig.posts().back().json().as_object().at("sku").as_string(), "MILO-2");
    }

    // Escape or a click beside the sheet while the product is being made
    // leave the sheet open, and the product made is the one used.
    void notDismissedWhileSaving()
    {
        Rig rig;
        // The 300 ms delay leaves room for both Escape and the click to arrive before the answer
        // does.
        rig.server.reply("POST", "/products", Reply::json(kCreated, 201).delayed(300));
        auto task = rig.open(QStringLiteral("Milo"));
        rig.type("sellingPrice", QStringLiteral("12.5"));
        rig.save()->click();
        QuickAddProductSheet *sheet = rig.sheet();
        QTest::keyClick(sheet, Qt::Key_Escape);
        // The point (5, 5) is near the backdrop's top left corner, beside the sheet, where a click
        // would normally dismiss it.
        QTest::mouseClick(rig.window.findChild<QWidget *>(QStringLiteral("sheetBackdrop")), Qt::LeftButton,
                          {}, QPoint(5, 5));
        QVERIFY(sheet->isOpen());
        const std::optional<Product> product = test::wait(std::move(task));
        QVERIFY(product);
        QCOMPARE(product->id, QStringLiteral("prod-9"));
        QCOMPARE(rig.posts().size(), size_t(1));
        // The client should have no request left open once the product has been handed over.
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    void costFirstPutsTheCostBoxOnTheLeft()
    {
        for (const bool costFirst : {false, true}) {
            Rig rig;
            auto task = rig.open(QStringLiteral("Milo"), costFirst);
            QCOMPARE(rig.child<QLabel>("title")->text(), QStringLiteral("New product"));
            // Both positions are mapped to the sheet, because x() alone is relative to a box's own
            // parent and the two boxes may have different ones.
            const int cost = rig.edit("costPrice")->mapTo(rig.sheet(), QPoint()).x();
            const int selling = rig.edit("sellingPrice")->mapTo(rig.sheet(), QPoint()).x();
            // One comparison covers both rounds: the cost box must be on the left when costFirst
            // is true and must not be when it is false.
            QCOMPARE(cost < selling, costFirst);
            // Nothing is being saved here, so Escape does close the sheet, unlike in
            // notDismissedWhileSaving.
            QTest::keyClick(rig.sheet(), Qt::Key_Escape);
            QVERIFY(!test::wait(std::move(task)));
        }
    }

    // A 422's field errors stand under the fields of those names; one no
    // field takes goes to the red line.
    void fieldErrorsReachTheirFields()
    {
        Rig rig;
        rig.server.reply(
            "POST", "/products",
            Reply::json(R"({"error":{"fieldErrors":{"sku":["Already used"],"basePrice":["Too low"],)"
                        R"("unit":["Unknown unit"]}}})",
                        422));
        auto task = rig.open(QStringLiteral("Milo"));
        rig.save()->click();
        // The server's names differ from the sheet's: sku belongs to the code box and basePrice to
        // the selling price. Waiting for the first message is enough, as the others have to appear
        // together with it.
        QTRY_COMPARE(rig.shown("codeError"), QStringLiteral("Already used"));
        QCOMPARE(rig.shown("sellingPriceError"), QStringLiteral("Too low"));
        QCOMPARE(rig.shown("nameError"), QString());
        // The sheet has no box for "unit", so the message carries the field's name in front;
        // without it the user could not tell what it is about.
        QCOMPARE(rig.shown("error"), QStringLiteral("unit: Unknown unit"));
        QVERIFY(rig.sheet()->isOpen());
        QVERIFY(rig.save()->isEnabled());
        rig.child<QPushButton>("cancel")->click();
        QVERIFY(!test::wait(std::move(task)));
    }

    // The page closed while the product is being posted: the wait ends with
    // nothing, nothing is shown and nothing more is sent.
    void closedWhileItsRequestHangs()
    {
        Rig rig;
        // The server holds this request without answering until releaseHung() is called, so the
        // page can be deleted while the request is surely still open.
        rig.server.reply("POST", "/products", Reply::hang());
        auto *page = new QWidget(&rig.window);
        page->show();
        // Called directly because Rig::open would use the window, and here the sheet's parent has
        // to be a page that can be deleted while the window lives on.
        auto task = quickAddProduct(page, rig.client, QStringLiteral("Milo"), {.clock = &rig.clock});
        rig.save()->click();
        QTRY_COMPARE(rig.posts().size(), size_t(1));
        delete page;
        // The task has to finish although the server has not answered yet.
        QVERIFY(!test::wait(std::move(task)));
        QTRY_VERIFY(!rig.sheet());
        test::spin(50);
        QCOMPARE(rig.posts().size(), size_t(1));
        // The answer that comes at last changes nothing on the screen.
        rig.server.reply("POST", "/products", Reply::json(kCreated, 201));
        rig.server.releaseHung();
        // Waits until the client has dealt with the late answer; the check for labels would prove
        // nothing before that.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        test::spin(50);
        // The labels belonged to the sheet, so one found now would mean that a sheet or a message
        // had come back.
        QVERIFY(rig.window.findChildren<QLabel *>().isEmpty());
    }

    // A page closed under the sheet ends the wait: nothing.
    void closingTheWindowEndsTheWait()
    {
        // Held by pointer so that the whole rig can be destroyed while the task still exists.
        auto rig = std::make_unique<Rig>();
        auto task = rig->open(QStringLiteral("Milo"));
        // Takes away the window, clock, client and server before the wait begins, so the task has
        // to end with nothing and without using them again.
        rig.reset();
        QVERIFY(!test::wait(std::move(task)));
    }
};

QTEST_MAIN(TestQuickAddProduct)
#include "tst_quick_add_product.moc"
