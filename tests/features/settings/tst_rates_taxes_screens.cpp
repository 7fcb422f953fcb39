// The exchange rates and taxes pages against the in-process stand-in: the
// lists as received, what a save sends, the typed values the pages refuse
// (with the dialog and its text kept), a refused save that keeps the dialog,
// removal (a rate at once as one encoded segment, a tax after a question),
// failed loads, and the pages closed while their load hangs.
#include "features/settings/rates/rates_screen.h"
#include "features/settings/taxes/taxes_screen.h"

#include "services/settings/settings_provider.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/record_list_view.h"

#include "confirm_answer.h"
#include "screen_rig.h"
#include "task_wait.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using settings::RatesScreen;
using settings::TaxesScreen;

namespace {

// Fixture with a signed-in administrator and loaded business settings, built before the page under
// test opens. Each test then registers the answers it needs, opens the page and works through
// helpers that look on the navigator's top page. Widgets are found by object name, so renaming one
// in a page breaks the helpers that look it up.
struct PagesRig : ScreenRig
{
    PagesRig()
    {
        // Token, user id and role are stored before restore() runs, because the session is rebuilt
        // from what is already there.
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        // The answer has to be registered before load() asks for it. Its currency, GHS, is what
        // the rate texts and the empty state are checked against. This request also stays in the
        // server's record and counts in totals taken over all requests.
        server.reply("GET", "/settings", Reply::json(R"({"shopName":"Makola Mart","currency":"GHS"})"));
        wait(scope.settings().load());
        // A blank page goes underneath, so the page under test opens above something and can be
        // closed again.
        navigator.push(new QWidget);
    }
    ~PagesRig()
    {
        // Hung requests are let go first; otherwise the wait below could not reach zero unfinished
        // requests and would run its full ten seconds. The wait keeps the client from being torn
        // down while requests are still under way.
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    ui::RecordListView *list(const char *name) const { return child<ui::RecordListView>(name); }
    // True for any state other than loading, so an empty or failed list counts as loaded too.
    // Tests that need one particular outcome compare the state itself.
    bool loaded(const char *name) const
    {
        const ui::RecordListView::State s = list(name)->state();
        return s != ui::RecordListView::State::loading;
    }
    // Reads the text through the table's model, with rows and columns counted from 0. A cell
    // without data gives an empty string, which is how a missing date is checked.
    QString cell(const char *name, int row, int column) const
    {
        QAbstractItemModel *m = list(name)->table()->model();
        return m->data(m->index(row, column)).toString();
    }
    // The edit and delete buttons act on the selected row, so tests call this before pressing
    // them.
    void choose(const char *name, int row) const { list(name)->table()->selectRow(row); }
    // Every label text on the page on top, "|"-joined.
    QString shownTexts() const
    {
        QStringList out;
        // Hidden labels are skipped, so a text that exists but is not showing cannot satisfy a
        // check. Callers search the joined string with contains(), which also matches part of a
        // label.
        for (QLabel *l : navigator.top()->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                out << l->text();
        return out.join(QLatin1Char('|'));
    }
    // Gives null when the top page holds no such dialog. Tests rely on that to see that a dialog
    // has closed, polling for it because the widget may outlive the click that closes it.
    ui::DialogFrame *dialog(const char *name) const
    {
        return navigator.top()->findChild<ui::DialogFrame *>(QLatin1String(name));
    }
    // A hidden failure line reads as an empty string, whatever text it still holds, so only a
    // message the user can see is compared.
    QString failureOf(ui::DialogFrame *d) const
    {
        return d->failureLine()->isVisible() ? d->failureLine()->text() : QString();
    }
    // Clears the field and then sends real key presses, so the field's length limit and its
    // handling of typed letters take part. An empty text leaves the field blank, which the rows
    // for a missing rate use.
    void type(ui::DialogFrame *d, const char *field, const QString &text) const
    {
        auto *edit = d->findChild<QLineEdit *>(QLatin1String(field));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString text(ui::DialogFrame *d, const char *field) const
    {
        return d->findChild<QLineEdit *>(QLatin1String(field))->text();
    }
    void press(ui::DialogFrame *d, const char *button) const
    {
        QTest::mouseClick(d->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
};

// One rate comes as a number with a date, the other as text without one, so both forms are read.
// The slash in the second code is there for the removal test, where it must not split the request
// path.
const std::string kRates = R"([{"code":"USD","rate":15,"updatedAt":"2025-03-03T10:00:00Z"},)"
                           R"({"code":"A/B","rate":"2.50"}])";
// The first tax has a numeric rate and is the default; the second has its rate as text and no
// default member at all.
const std::string kTaxes = R"([{"id":"t1","name":"VAT","rate":15,"isDefault":true},)"
                           R"({"id":"t2","name":"Levy","rate":"12.5"}])";

} // namespace

// Each test function builds its own rig, so no answers or request counts carry over between tests
// or data rows. Functions ending in _data supply the rows for the function of the same name.
class TestRatesTaxesScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ratesListAndEmptyState()
    {
        PagesRig rig;
        rig.server.reply("GET", "/settings/rates", Reply::json(kRates));
        rig.open<RatesScreen>();
        QTRY_VERIFY(rig.loaded("ratesList"));
        // The rate is shown as it was received: the number 15 stays "15", and the text "2.50" in
        // the next row keeps its trailing zero.
        QCOMPARE(rig.cell("ratesList", 0, 0), QStringLiteral("1 USD = GHS 15"));
        QCOMPARE(rig.cell("ratesList", 0, 1), QStringLiteral("Set 3 Mar 2025"));
        QCOMPARE(rig.cell("ratesList", 1, 0), QStringLiteral("1 A/B = GHS 2.50"));
        // The second record has no updatedAt, so its date column stays empty rather than showing a
        // made-up date.
        QCOMPARE(rig.cell("ratesList", 1, 1), QString());
        QVERIFY(rig.shownTexts().contains(QStringLiteral("Your books stay in GHS.")));

        // A second rig answers the same path with an empty array, which must lead to the empty
        // state and its advice instead of a table without rows.
        PagesRig none;
        none.server.reply("GET", "/settings/rates", Reply::json("[]"));
        none.open<RatesScreen>();
        QTRY_COMPARE(none.list("ratesList")->state(), ui::RecordListView::State::empty);
        QVERIFY(none.shownTexts().contains(QStringLiteral("Only GHS so far")));
        QVERIFY(none.shownTexts().contains(
            QStringLiteral("Add a currency to buy or sell in it. Until then every document is in GHS, exactly as "
                           "before.")));
    }

    void addingACurrency()
    {
        PagesRig rig;
        rig.server.reply("GET", "/settings/rates", Reply::json("[]"));
        // The save is answered with its own body, so the page gets back a record that matches what
        // it sent.
        rig.server.route("PUT", "/settings/rates", [](const RecordedRequest &r) { return Reply::json(r.body); });
        rig.open<RatesScreen>();
        QTRY_VERIFY(rig.loaded("ratesList"));
        QTest::mouseClick(rig.child<QPushButton>("addCurrency"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("rateDialog");
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Add a currency"));
        // The leading space uses up one of the three places: space, u and s fit, and the d is
        // dropped.
        rig.type(d, "rateCode", QStringLiteral(" usd"));
        QCOMPARE(rig.text(d, "rateCode"), QStringLiteral(" US")); // three characters at most, in capitals
        // Here the three letters fill the field and the trailing space no longer fits, leaving
        // "USD" for the save.
        rig.type(d, "rateCode", QStringLiteral("usd "));
        rig.type(d, "rateValue", QStringLiteral("15.5"));
        rig.press(d, "saveRate");
        QTRY_COMPARE(rig.server.countOf("PUT", "/settings/rates"), 1);
        // The rate leaves as a JSON number, not as the typed text, and the code in capitals.
        QCOMPARE(rig.server.requestsTo("PUT", "/settings/rates").back().body,
                 std::string(R"({"code":"USD","rate":15.5})"));
        // The first GET came from opening the page; the second shows that a successful save reads
        // the list again.
        QTRY_COMPARE(rig.server.countOf("GET", "/settings/rates"), 2);
        QTRY_VERIFY(!rig.dialog("rateDialog"));
    }

    // Each row spoils one field and keeps the other valid, so a refusal can be traced to one rule.
    // A rate of 0 marks the edge: it is refused because the rate must be above zero.
    void refusedRates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rate");
        QTest::newRow("two letters") << "US" << "15";
        QTest::newRow("rate 0") << "USD" << "0";
        QTest::newRow("negative rate") << "USD" << "-2";
        QTest::newRow("rate not a number") << "USD" << "abc";
        QTest::newRow("no rate") << "USD" << "";
    }
    void refusedRates()
    {
        QFETCH(QString, code);
        QFETCH(QString, rate);
        PagesRig rig;
        rig.server.reply("GET", "/settings/rates", Reply::json("[]"));
        rig.open<RatesScreen>();
        QTRY_VERIFY(rig.loaded("ratesList"));
        QTest::mouseClick(rig.child<QPushButton>("addCurrency"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("rateDialog");
        rig.type(d, "rateCode", code);
        rig.type(d, "rateValue", rate);
        rig.press(d, "saveRate");
        // Compared at once, without polling: the refusal is decided in the page during the click
        // and does not wait for the server.
        QCOMPARE(rig.failureOf(d), QStringLiteral("A three-letter code and a rate above zero."));
        QVERIFY(d->isVisible());
        QCOMPARE(rig.text(d, "rateCode"), code);
        QCOMPARE(rig.text(d, "rateValue"), rate);
        // A count of zero straight after the click would prove little, so a request sent by
        // mistake gets 50 ms to arrive first.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/settings/rates"), 0);
    }

    void refusedSaveKeepsTheDialog()
    {
        PagesRig rig;
        rig.server.reply("GET", "/settings/rates", Reply::json(kRates));
        rig.server.reply("PUT", "/settings/rates",
                         Reply::json(R"({"error":"The business currency needs no rate."})", 400));
        rig.open<RatesScreen>();
        QTRY_VERIFY(rig.loaded("ratesList"));
        rig.choose("ratesList", 0);
        QTest::mouseClick(rig.child<QPushButton>("editRate"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("rateDialog");
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Rate for USD"));
        // When editing, the dialog has no code field, since the code names the rate being changed.
        // The request checked below still carries "USD", taken from the chosen row.
        QVERIFY(!d->findChild<QLineEdit *>(QStringLiteral("rateCode")));
        // The same 15 that the list shows as "15" appears in this field as "15.0".
        QCOMPARE(rig.text(d, "rateValue"), QStringLiteral("15.0"));
        rig.type(d, "rateValue", QStringLiteral("16.25"));
        rig.press(d, "saveRate");
        QTRY_COMPARE(rig.failureOf(d), QStringLiteral("The business currency needs no rate."));
        QVERIFY(d->isVisible());
        QCOMPARE(rig.text(d, "rateValue"), QStringLiteral("16.25"));
        QCOMPARE(rig.server.requestsTo("PUT", "/settings/rates").back().body,
                 std::string(R"({"code":"USD","rate":16.25})"));
        // Still only the GET from opening: a refused save does not reload the list.
        QCOMPARE(rig.server.countOf("GET", "/settings/rates"), 1);
    }

    void removingARateIsOneEncodedSegment()
    {
        PagesRig rig;
        rig.server.reply("GET", "/settings/rates", Reply::json(kRates));
        // The fallback answers requests that have no reply of their own, so the DELETE succeeds
        // whatever its path looks like. The path is then judged from the record below.
        rig.server.setFallback([](const RecordedRequest &) { return Reply::json(R"({"ok":true})"); });
        rig.open<RatesScreen>();
        QTRY_VERIFY(rig.loaded("ratesList"));
        rig.choose("ratesList", 1);
        QTest::mouseClick(rig.child<QPushButton>("deleteRate"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("GET", "/settings/rates"), 2);
        // The reload has already happened by now, so a rate is removed without a question, unlike
        // a tax.
        QVERIFY(!openConfirm(rig.navigator.top()));
        std::vector<RecordedRequest> deletes;
        // Collected by method alone, because the path is the thing under test and filtering by it
        // would hide a wrong one.
        for (const RecordedRequest &r : rig.server.requests())
            if (r.method == "DELETE")
                deletes.push_back(r);
        QCOMPARE(deletes.size(), size_t(1));
        // The slash in "A/B" becomes %2F, so the code stays one segment after /settings/rates/.
        // Sent raw, it would be read as two segments, A and B. The raw path is compared because a
        // decoded one would look the same either way.
        QCOMPARE(deletes[0].rawPath, std::string("/settings/rates/A%2FB"));
    }

    void taxesList()
    {
        PagesRig rig;
        rig.server.reply("GET", "/taxes", Reply::json(kTaxes));
        rig.open<TaxesScreen>();
        QTRY_VERIFY(rig.loaded("taxesList"));
        QCOMPARE(rig.cell("taxesList", 0, 0), QStringLiteral("VAT"));
        // The default mark follows the rate after a middle dot. The second tax, which has no
        // isDefault member, shows its rate alone.
        QCOMPARE(rig.cell("taxesList", 0, 1), QStringLiteral("15% \u00b7 default"));
        QCOMPARE(rig.cell("taxesList", 1, 1), QStringLiteral("12.5%"));

        rig.choose("taxesList", 0);
        QTest::mouseClick(rig.child<QPushButton>("editTax"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("taxDialog");
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Edit Tax"));
        QCOMPARE(rig.text(d, "taxName"), QStringLiteral("VAT"));
        // Unlike the rate dialog, which turns 15 into "15.0", this one shows the number as "15".
        QCOMPARE(rig.text(d, "taxRate"), QStringLiteral("15"));
        QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("taxDefault"))->isChecked());
    }

    void newTaxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("sent"); // "" when refused
        // Zero is a valid tax rate, although it is refused for an exchange rate. It is sent as
        // 0.0.
        QTest::newRow("zero-rated") << "Exempt" << "0" << R"({"name":"Exempt","rate":0.0,"isDefault":false})";
        QTest::newRow("name trimmed") << " VAT " << "15" << R"({"name":"VAT","rate":15.0,"isDefault":false})";
        QTest::newRow("negative") << "VAT" << "-5" << "";
        QTest::newRow("blank rate") << "VAT" << "" << "";
        QTest::newRow("rate is text") << "VAT" << "ten" << "";
        // Trimming leaves nothing of a name made of spaces, so it is refused as if no name had
        // been given.
        QTest::newRow("name of spaces") << "   " << "15" << "";
    }
    void newTaxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QString, sent);
        PagesRig rig;
        rig.server.reply("GET", "/taxes", Reply::json("[]"));
        rig.server.reply("POST", "/taxes", Reply::json("{}", 201));
        rig.open<TaxesScreen>();
        QTRY_COMPARE(rig.list("taxesList")->state(), ui::RecordListView::State::empty);
        QVERIFY(rig.shownTexts().contains(QStringLiteral("No taxes yet")));
        QTest::mouseClick(rig.child<QPushButton>("newTax"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("taxDialog");
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("New Tax"));
        rig.type(d, "taxName", name);
        rig.type(d, "taxRate", rate);
        rig.press(d, "saveTax");
        // Refused rows stop here: the message shows at once, the typed name is kept untrimmed, and
        // after a short wait no POST has arrived.
        if (sent.isEmpty()) {
            QCOMPARE(rig.failureOf(d), QStringLiteral("Enter a name and a valid rate."));
            QVERIFY(d->isVisible());
            QCOMPARE(rig.text(d, "taxName"), name);
            QTest::qWait(50);
            QCOMPARE(rig.server.countOf("POST", "/taxes"), 0);
            return;
        }
        QTRY_COMPARE(rig.server.countOf("POST", "/taxes"), 1);
        // The whole body is compared as text, so the order of the members and the form of the
        // number, such as 15.0, are checked along with the values.
        QCOMPARE(QString::fromStdString(rig.server.requestsTo("POST", "/taxes").back().body), sent);
        QTRY_COMPARE(rig.server.countOf("GET", "/taxes"), 2);
        QTRY_VERIFY(!rig.dialog("taxDialog"));
    }

    void refusedTaxSaveKeepsTheDialog()
    {
        PagesRig rig;
        rig.server.reply("GET", "/taxes", Reply::json(kTaxes));
        // The tax's id is part of the path, so this reply is reached only if the dialog saves the
        // second row, t2.
        rig.server.reply("PUT", "/taxes/t2", Reply::json("{\"error\":\"A tax named \\\"VAT\\\" exists already.\"}", 409));
        rig.open<TaxesScreen>();
        QTRY_VERIFY(rig.loaded("taxesList"));
        rig.choose("taxesList", 1);
        QTest::mouseClick(rig.child<QPushButton>("editTax"), Qt::LeftButton);
        ui::DialogFrame *d = rig.dialog("taxDialog");
        rig.type(d, "taxName", QStringLiteral("VAT"));
        rig.press(d, "saveTax");
        QTRY_COMPARE(rig.failureOf(d), QStringLiteral("A tax named \"VAT\" exists already."));
        QVERIFY(d->isVisible());
        QCOMPARE(rig.text(d, "taxName"), QStringLiteral("VAT"));
        // Only the name was retyped; the rate must still hold what the record brought, even after
        // the refusal.
        QCOMPARE(rig.text(d, "taxRate"), QStringLiteral("12.5"));
        QCOMPARE(rig.server.countOf("GET", "/taxes"), 1);
    }

    void deletingATaxAsksFirst()
    {
        PagesRig rig;
        rig.server.reply("GET", "/taxes", Reply::json(kTaxes));
        rig.server.reply("DELETE", "/taxes/t1", Reply::json(R"({"ok":true})"));
        rig.open<TaxesScreen>();
        QTRY_VERIFY(rig.loaded("taxesList"));
        rig.choose("taxesList", 0);
        auto *drop = rig.child<QPushButton>("deleteTax");
        QTest::mouseClick(drop, Qt::LeftButton);
        // The DELETE must wait for the answer, so the test polls for the question and then checks
        // that it names the tax.
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QStringList texts;
        for (QLabel *l : openConfirm(rig.navigator.top())->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("Delete VAT?")));
        // Declining must send nothing; the pause gives a stray DELETE time to show up.
        QVERIFY(answerConfirm(rig.navigator.top(), false));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("DELETE", "/taxes/t1"), 0);

        // The row is not chosen again, so the selection must survive a declined question for the
        // button to ask a second time.
        QTest::mouseClick(drop, Qt::LeftButton);
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QVERIFY(answerConfirm(rig.navigator.top(), true));
        QTRY_COMPARE(rig.server.countOf("DELETE", "/taxes/t1"), 1);
        QTRY_COMPARE(rig.server.countOf("GET", "/taxes"), 2);
    }

    void failedLoads_data()
    {
        QTest::addColumn<bool>("rates");
        QTest::newRow("rates") << true;
        QTest::newRow("taxes") << false;
    }
    void failedLoads()
    {
        QFETCH(bool, rates);
        PagesRig rig;
        // The page must show two texts for this answer: its own heading, which differs per page,
        // and the reason from the service.
        rig.server.reply("GET", rates ? "/settings/rates" : "/taxes",
                         Reply::json(R"({"error":"Service is resting."})", 503));
        if (rates)
            rig.open<RatesScreen>();
        else
            rig.open<TaxesScreen>();
        const char *list = rates ? "ratesList" : "taxesList";
        QTRY_COMPARE(rig.list(list)->state(), ui::RecordListView::State::failed);
        QVERIFY(rig.shownTexts().contains(rates ? QStringLiteral("Could not load rates")
                                                : QStringLiteral("Could not load taxes")));
        QVERIFY(rig.shownTexts().contains(QStringLiteral("Service is resting.")));
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<bool>("rates");
        QTest::newRow("rates") << true;
        QTest::newRow("taxes") << false;
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(bool, rates);
        PagesRig rig;
        const std::string path = rates ? "/settings/rates" : "/taxes";
        rig.server.reply("GET", path, Reply::hang());
        if (rates)
            rig.open<RatesScreen>();
        else
            rig.open<TaxesScreen>();
        // The page is closed only after its request has reached the server, so the request is
        // certainly under way at that moment.
        QTRY_COMPARE(rig.server.countOf("GET", path), 1);
        rig.closeTop();
        QTest::qWait(100);
        // Closing must not set off a retry or a reload. The two requests are the settings read by
        // the rig's constructor and the list that hangs.
        QCOMPARE(rig.server.requests().size(), size_t(2)); // the settings and the hung list, nothing more
        // The answer that never came ends with nobody left to show it.
        rig.server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 10000);
    }
};

QTEST_MAIN(TestRatesTaxesScreens)
#include "tst_rates_taxes_screens.moc"
