// The booking website editor against the built stand-in service: what the
// editor saves is kept and read back by a new editor, the address is kept
// apart, the domain check answers "not verified" naming the domain, and a
// cashier's save is refused with the service's message.
#include "features/hotel/setup/website/website_editor.h"

#include "shared/snack_bar.h"

#include "screen_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json/object.hpp>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using hotel::WebsiteEditor;

namespace {

// Empties the field before typing, so the text replaces whatever the editor loaded. The text goes
// in as key events, so validators and edit signals run as they would for a user.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Gives an empty string when no bar is up, so a caller can poll it until the expected message
// appears without testing for null.
QString snackOf(QWidget *page)
{
    SnackBar *bar = SnackBar::current(page);
    return bar ? bar->text() : QString();
}

} // namespace

class TestHotelWebsiteStandin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the directory outlives the object that was
    // given its path.
    std::unique_ptr<StandinProcess> m_service;

    // Each call gives a separate client and session, so two rigs share only what the service
    // holds. The base URL has to be set before the login is sent.
    std::unique_ptr<ScreenRig> rigAs(const std::string &email)
    {
        auto rig = std::make_unique<ScreenRig>();
        rig->client.setBaseUrl(m_service->baseUrl());
        // Longer than the 20 second waits in the tests, so a stuck request shows up as a failed
        // check before the client gives up.
        rig->client.setTimeout(std::chrono::seconds(60));
        wait(rig->session.login(QString::fromStdString(email), QStringLiteral("demo1234")));
        return rig;
    }
    // Returns only once the editor reports its data loaded; typing earlier could be overwritten by
    // the load. A failure ends the whole run through qFatal, because QVERIFY cannot return from a
    // function that has a result.
    static WebsiteEditor *openEditor(ScreenRig &rig)
    {
        auto *e = rig.open<WebsiteEditor>();
        if (!QTest::qWaitFor([e] { return e->loaded(); }, 20000))
            qFatal("the editor did not load");
        return e;
    }

private Q_SLOTS:
    // Runs once before the tests, which then share one service and its stored state. The business
    // type is set with the admin's token.
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        const std::string admin = m_service->signIn(kDemoAdmin);
        QCOMPARE(
            m_service->send("PUT", "/settings", boost::json::object{{"businessType", "hotel"}}, admin).status,
            200);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // The first rig lives in an inner scope and is gone before the second signs in, so the values
    // checked at the end cannot come from the first editor's widgets.
    void savedAndReadBack()
    {
        {
            auto rig = rigAs(kDemoAdmin);
            openEditor(*rig);
            // The blanks at both ends are typed on purpose: the text read back at the end has lost
            // them.
            typeInto(rig->child<QLineEdit>("siteTagline"), QStringLiteral("  Comfort by the lagoon "));
            QTest::mouseClick(rig->child<QAbstractButton>("siteDesign_luxe"), Qt::LeftButton);
            QTest::mouseClick(rig->child<QAbstractButton>("brandColour7"), Qt::LeftButton);
            // The click toggles the box, so the unchecked state expected after reopening depends
            // on it starting out checked.
            rig->child<QCheckBox>("showGallery")->click();
            QTest::mouseClick(rig->child<QAbstractButton>("saveWebsite"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(
                snackOf(rig->navigator.top()),
                QStringLiteral("Website saved — open your booking page to see it live."), 20000);
            typeInto(rig->child<QLineEdit>("siteSubdomain"), QStringLiteral("lagoon"));
            typeInto(rig->child<QLineEdit>("siteCustomDomain"), QStringLiteral("Book.Lagoon.test"));
            QTest::mouseClick(rig->child<QAbstractButton>("saveWebAddress"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(snackOf(rig->navigator.top()), QStringLiteral("Web address saved."),
                                      20000);
            // Read back as the service keeps it.
            QTRY_COMPARE_WITH_TIMEOUT(rig->child<QLineEdit>("siteCustomDomain")->text(),
                                      QStringLiteral("book.lagoon.test"), 20000);
            // A click on a disabled button does nothing, so the test waits for the button before
            // pressing it.
            QTRY_VERIFY_WITH_TIMEOUT(rig->child<QAbstractButton>("checkDomain")->isEnabled(), 20000);
            QTest::mouseClick(rig->child<QAbstractButton>("checkDomain"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(
                snackOf(rig->navigator.top()).startsWith(u"book.lagoon.test does not point"), 20000);
            QCOMPARE(rig->child<QLabel>("siteDomainChip")->text(), QStringLiteral("Not verified"));
            // Lets every request finish before the scope ends and the rig with its client is
            // destroyed.
            QTRY_COMPARE_WITH_TIMEOUT(rig->client.unfinished(), 0, 20000);
        }
        auto rig = rigAs(kDemoAdmin);
        WebsiteEditor *again = openEditor(*rig);
        QCOMPARE(rig->child<QLineEdit>("siteTagline")->text(), QStringLiteral("Comfort by the lagoon"));
        QCOMPARE(rig->child<QLineEdit>("siteSubdomain")->text(), QStringLiteral("lagoon"));
        QVERIFY(rig->child<QAbstractButton>("siteDesign_luxe")->isChecked());
        QVERIFY(!rig->child<QCheckBox>("showGallery")->isChecked());
        // The colour is checked on the draft, not on a button: choosing brandColour7 has to come
        // back as this exact value.
        QCOMPARE(again->draft().themeColor, std::optional(QStringLiteral("#00695C")));
        QTRY_COMPARE_WITH_TIMEOUT(rig->client.unfinished(), 0, 20000);
    }

    // An address that is no name is refused before it is kept; a cashier may
    // change nothing.
    void addressRefused_data()
    {
        // The field column is the JSON key sent in the body, and status is the HTTP status
        // expected back.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("cashier");
        QTest::addColumn<int>("status");
        QTest::newRow("space in the name") << "subdomain"
                                           << "palm tree" << false << 400;
        QTest::newRow("name with a dot") << "subdomain"
                                         << "palm.tree" << false << 400;
        // 64 characters is one more than the 63 a DNS label may have.
        QTest::newRow("name too long") << "subdomain" << QString(64, u'a') << false << 400;
        QTest::newRow("one label") << "customDomain"
                                   << "localhost" << false << 400;
        QTest::newRow("empty label") << "customDomain"
                                     << "book..palm.test" << false << 400;
        QTest::newRow("an IP address") << "customDomain"
                                       << "10.0.0.1" << false << 400;
        QTest::newRow("a web address") << "customDomain"
                                       << "https://palm.test/x" << false << 400;
        // The address itself is well formed, so the 403 comes from the role and not from the
        // value.
        QTest::newRow("cashier") << "customDomain"
                                 << "book.palm.test" << true << 403;
    }
    // Compares the whole site body before and after the refused request, so no stored value has to
    // be known. Both reads use the same token as the write.
    void addressRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, cashier);
        const std::string token = m_service->signIn(cashier ? kDemoCashier : kDemoAdmin);
        const std::string before = m_service->get("/hotel/site", token).body;
        const boost::json::object body{{field.toStdString(), value.toStdString()}};
        QTEST(m_service->send("PUT", "/hotel/site/domain", body, token).status, "status");
        QCOMPARE(m_service->get("/hotel/site", token).body, before);
    }

    // The editor still loads for a cashier, as openEditor would otherwise end the run; the refusal
    // comes at the save, after which the button must work again.
    void cashierRefused()
    {
        auto rig = rigAs(kDemoCashier);
        openEditor(*rig);
        QTest::mouseClick(rig->child<QAbstractButton>("saveWebsite"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(snackOf(rig->navigator.top()),
                                  QStringLiteral("You do not have permission to do that."), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(rig->child<QAbstractButton>("saveWebsite")->isEnabled(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rig->client.unfinished(), 0, 20000);
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestHotelWebsiteStandin)
#include "tst_hotel_website_standin.moc"
