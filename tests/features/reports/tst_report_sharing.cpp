// "Print or share" on the reports screen, through its seams: the page handed
// to the browser (the URL launcher's recorder) with the letterhead and the
// "Generated" time of the rig's clock, "Print failed: " and its text, the
// e-mail and WhatsApp dialogs receiving page, subject and text
// (messaging::SendDialogs); one build per press; nothing shown, printed or
// sent once the screen has closed; the menu shut until the report's figures
// for the filters set now are in; no late failure shown over another page.
#include "features/reports/loading/reports_state.h"
#include "features/reports/output/report_sharing.h"
#include "features/reports/reports_screen.h"

#include "services/messaging/send_dialogs.h"

#include "signed_in_rig.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;

namespace {

// Two products whose revenues add up to the total: 10.4 + 20.8 = 31.2. The first name holds an
// ampersand and angle brackets, so the tests can tell a page that escapes it from a text that
// leaves it plain.
const char *kAnalytics = R"({"sales":{"totalRevenue":31.2,"orderCount":3,
  "topProducts":[{"name":"Rice & <beans>","qty":1,"revenue":10.4},{"name":"Oil","qty":2,"revenue":20.8}]},
  "payments":{},"stock":{},"purchases":{},"debtors":{}})";

// One call to either dialog. What a dialog is not given stays empty: a WhatsApp record has no html
// and no subject.
struct Sent
{
    QString kind;
    QWidget *context;
    // The address for an e-mail, the phone number for WhatsApp.
    QString to;
    QString html;
    QString subject;
    QString text;
};

// Takes the place of the real dialogs: each call is written down and its task ends without waiting
// for anyone, so sharing comes to its end without a user.
class RecordingDialogs final : public messaging::SendDialogs
{
public:
    explicit RecordingDialogs(QList<Sent> &sent) : m_sent(sent) {}
    QCoro::Task<> whatsapp(QWidget *context, QString message, QString phone) override
    {
        m_sent.append({QStringLiteral("whatsapp"), context, phone, QString(), QString(), message});
        // Makes this a coroutine; without it the body would have to return a Task of its own.
        co_return;
    }
    QCoro::Task<> email(QWidget *context, QString to, QString html, QString subject, QString text) override
    {
        m_sent.append({QStringLiteral("email"), context, to, html, subject, text});
        co_return;
    }

private:
    // A reference to the rig's list, not a copy, so a test can read the calls even after the
    // screen that made them has closed.
    QList<Sent> &m_sent;
};

struct SharingRig : SignedInRig
{
    QList<Sent> sent;

    // The order matters: the server's answers are in place before the settings are loaded, and the
    // settings and recorder before a test opens the screen that uses them.
    SharingRig()
    {
        // Read back by printsThePage as "Generated 2024-03-15 10:07".
        clock.fixed = QDateTime(QDate(2024, 3, 15), QTime(10, 7));
        // The shop's name needs escaping in HTML, and the logo's value has quotes in it that would
        // end an attribute. printsThePage expects the first escaped and the second left out
        // altogether.
        server.reply(
            "GET", "/settings",
            Reply::json("{\"currency\":\"GHS\",\"shopName\":\"Ama & Sons <Ltd>\",\"phone\":\"024 000\","
                        "\"logoData\":\"data:image/png;base64,x\\\" onerror=\\\"alert(1)\"}"));
        server.reply("GET", "/branches", Reply::json("[]"));
        server.reply("GET", "/customers", Reply::json("[]"));
        server.reply("GET", "/users", Reply::json("[]"));
        server.reply("GET", "/reports/analytics", Reply::json(kAnalytics));
        server.reply("GET", "/reports/invoices", Reply::json(R"({"invoices":[],"totals":{}})"));
        wait(scope.settings().load());
        scope.provide<messaging::SendDialogs>(
            [this](AppScope &) { return std::make_unique<RecordingDialogs>(sent); });
        navigator.resize(1366, 768);
    }

    // Starts on product_sales and waits until its figures are shown, so the share menu can be used
    // as soon as this returns.
    ReportsScreen *openReports()
    {
        auto *screen = open<ReportsScreen>(std::optional<QString>(QStringLiteral("product_sales")));
        settle(screen);
        return screen;
    }
    void settle(ReportsScreen *screen)
    {
        // Both conditions are needed: not loading is also true of a screen that shows no report.
        // By default a timeout marks the test as failed and leaves this function only, not its
        // caller.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().isLoading() && screen->isReportShown(), 10000);
    }
    // Triggers the entry itself, past the menu and its button, so a test can also press it while
    // the button is shut.
    void choose(const char *entry) { child<QAction>(entry)->trigger(); }
    // The page the browser was asked to open.
    QString printedPage(int i = 0) const
    {
        // at() needs the entry to exist, so wait for the launcher's list to grow before calling
        // this.
        QFile f(devices.launcher.opened.at(i).url.toLocalFile());
        // A file that cannot be opened gives a text that no wanted fragment matches, so the test
        // fails and does not compare with an empty page.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(unreadable)");
    }
};

} // namespace

// Each test makes a rig of its own, so answers, records and the launcher's setting do not carry
// over from one to the next.
class TestReportSharing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsThePage()
    {
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        rig.choose("print");
        QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        // The launcher records the page before sharing is known to have ended, so both are waited
        // for.
        QTRY_VERIFY(!screen->sharing().isBusy());
        const QString page = rig.printedPage();
        // The details follow the shop's name with nothing between them, and both names appear
        // escaped.
        for (const QString &want : {QStringLiteral("<div class=\"shop\">Ama &amp; Sons &lt;Ltd&gt;</div><div "
                                                   "class=\"details\">Tel: 024 000</div>"),
                                    QStringLiteral("<h2>Product Sales</h2>"),
                                    QStringLiteral("<td class=\"\">Rice &amp; &lt;beans&gt;</td>"),
                                    QStringLiteral("Generated 2024-03-15 10:07</div>")})
            QVERIFY2(page.contains(want), qPrintable(want));
        QVERIFY(!page.contains(QStringLiteral("onerror")));
        QVERIFY(!page.contains(QStringLiteral("<img")));
        // A print that works shows no message.
        QCOMPARE(rig.snack(), QString());
    }

    void printFailureShown()
    {
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        // Set once the screen is up, so that the launcher's refusal is the one thing that goes
        // wrong.
        rig.devices.launcher.succeed = false;
        rig.choose("print");
        QTRY_VERIFY(
            rig.snack().startsWith(QStringLiteral("Print failed: No browser opened the page to print.")));
        // The busy mark must be cleared after a failure too, or later presses would be ignored.
        QVERIFY(!screen->sharing().isBusy());
    }

    void sendsThroughTheDialogs()
    {
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        rig.choose("email");
        QTRY_COMPARE(rig.sent.size(), 1);
        // The e-mail must be finished before the next press, since a press made while sharing is
        // busy does nothing.
        QTRY_VERIFY(!screen->sharing().isBusy());
        rig.choose("whatsapp");
        QTRY_COMPARE(rig.sent.size(), 2);
        const Sent email = rig.sent.at(0);
        QCOMPARE(email.kind, QStringLiteral("email"));
        QCOMPARE(email.context, screen);
        QCOMPARE(email.to, QString());
        // A subject is plain text, so the shop's name stands here unescaped, while the page beside
        // it has the product's name escaped.
        QCOMPARE(email.subject, QStringLiteral("Ama & Sons <Ltd> \u2014 Product Sales"));
        QVERIFY(email.html.startsWith(QStringLiteral("<!doctype html>")));
        QVERIFY(email.html.contains(QStringLiteral("Rice &amp; &lt;beans&gt;")));
        const QStringList lines = email.text.split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("Ama & Sons <Ltd> \u2014 Product Sales"));
        // The row's revenue is 10.4. The check stops after "GHS 10", so it does not settle how
        // decimals are shown.
        QVERIFY2(email.text.contains(QStringLiteral("\nRice & <beans>  \u2014  1  \u2014  GHS 10")),
                 qPrintable(email.text));
        const Sent whatsapp = rig.sent.at(1);
        QCOMPARE(whatsapp.kind, QStringLiteral("whatsapp"));
        QCOMPARE(whatsapp.to, QString());
        // Both ways send the same text.
        QCOMPARE(whatsapp.text, email.text);
        QVERIFY(rig.devices.launcher.opened.isEmpty());
    }

    // A second press while the first is being built does nothing.
    void onePressOneAction()
    {
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        // Three presses in a row without a return to the event loop: the first is taken, the
        // others find it still busy.
        rig.choose("email");
        rig.choose("email");
        rig.choose("print");
        QTRY_VERIFY(!screen->sharing().isBusy());
        // Gives a second send or a print time to turn up before they are counted.
        spin(200);
        QCOMPARE(rig.sent.size(), 1);
        QVERIFY(rig.devices.launcher.opened.isEmpty());
    }

    // Closed while the page is being built: nothing opens, prints or shows.
    void closedMeanwhile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("print") << "print";
        QTest::newRow("email") << "email";
        QTest::newRow("whatsapp") << "whatsapp";
    }
    void closedMeanwhile()
    {
        QFETCH(QString, entry);
        SharingRig rig;
        // The screen is not kept in a variable, as it must not be touched once it has been closed
        // below.
        rig.openReports();
        // With a launcher that fails, a print that went on after the close could also give itself
        // away by its message.
        rig.devices.launcher.succeed = false;
        rig.choose(qPrintable(entry));
        // Follows the press directly, with no events handled between, so the close comes before
        // later steps of the sharing.
        rig.closeTop();
        spin(500);
        QVERIFY(rig.sent.isEmpty());
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        QCOMPARE(rig.snack(), QString());
    }

    void menuShutBeforeAnAnswer()
    {
        SharingRig rig;
        // Replaces the answer set by the rig. openReports() cannot be used here: it would wait for
        // a load that does not end.
        rig.server.reply("GET", "/reports/analytics", Reply::hang());
        rig.open<ReportsScreen>(std::optional<QString>());
        QVERIFY(!rig.child<QToolButton>("reportShare")->isEnabled());
    }

    // A press while the figures of the report shown are on their way would
    // print an empty report: the menu is shut until they are in, and stays
    // shut when they fail.
    void menuShutWhileTheFiguresLoad_data()
    {
        // The path picks both the request held back and the way to cause it: the invoices by
        // picking that report, the analytics by changing the period.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fails");
        QTest::newRow("own figures of the report picked") << "/reports/invoices" << false;
        QTest::newRow("own figures fail") << "/reports/invoices" << true;
        QTest::newRow("figures of a new period") << "/reports/analytics" << false;
        QTest::newRow("figures of a new period fail") << "/reports/analytics" << true;
    }
    void menuShutWhileTheFiguresLoad()
    {
        QFETCH(QString, path);
        QFETCH(bool, fails);
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        auto *share = rig.child<QToolButton>("reportShare");
        QVERIFY(share->isEnabled());
        const std::string route = path.toStdString();
        const Reply good = route == "/reports/invoices" ? Reply::json(R"({"invoices":[],"totals":{}})")
                                                        : Reply::json(kAnalytics);
        // Set after the first load, so the report opens as usual and the next request on this
        // route is the one that hangs.
        rig.server.reply("GET", route, Reply::hang());
        if (route == "/reports/invoices")
            screen->state().pick(QStringLiteral("invoices"));
        else
            screen->state().setPeriod(PeriodKind::last7Days);
        QTRY_VERIFY(screen->state().isLoading());
        QVERIFY(!share->isEnabled());
        // Pressed past the shut button: the entries must do nothing by themselves as well.
        rig.choose("print");
        rig.choose("email");
        spin(200);
        QVERIFY(!screen->sharing().isBusy());
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        QVERIFY(rig.sent.isEmpty());

        const Reply answer = fails ? Reply::json("{}", 503) : good;
        // The route is given its answer before the hung request is released, so a further request
        // would not hang again.
        rig.server.reply("GET", route, answer);
        rig.server.answerHung(answer);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().isLoading(), 10000);
        // Open after good figures, still shut after a 503.
        QCOMPARE(share->isEnabled(), !fails);
        rig.choose("print");
        if (!fails) {
            QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        } else {
            spin(200);
            QVERIFY(rig.devices.launcher.opened.isEmpty());
        }
    }

    // A failure met while another page covers the reports is not shown over it.
    void failureNotShownOverAnotherPage()
    {
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        rig.devices.launcher.succeed = false;
        rig.choose("print");
        // Put on top straight after the press, before the failure can be reported.
        auto *other = new QWidget;
        rig.navigator.push(other);
        QTRY_VERIFY(!screen->sharing().isBusy());
        spin(200);
        QCOMPARE(rig.snack(), QString());
        // The failure must not bring the reports back to the front either.
        QCOMPARE(rig.navigator.top(), other);
    }

    void menuShutOnTheAssistant()
    {
        SharingRig rig;
        ReportsScreen *screen = rig.openReports();
        auto *share = rig.child<QToolButton>("reportShare");
        QVERIFY(share->isEnabled());
        screen->state().pick(QStringLiteral("ai_assistant"));
        // Waited for, as the button may follow the picked report a little later. Picking
        // product_sales again must open the menu without a reload by the test.
        QTRY_VERIFY(!share->isEnabled());
        screen->state().pick(QStringLiteral("product_sales"));
        QTRY_VERIFY(share->isEnabled());
    }
};

QTEST_MAIN(TestReportSharing)
#include "tst_report_sharing.moc"
