// The shop server screen against in-process stand-ins: who may change the
// server, a typed address probed without the token before a confirmation
// that names the host, the switch and the way back to the cloud (the next
// request goes to the new address), a server that answers too slowly for
// the start-up probe, the search over an injected list of two networks (only
// 127.0.0.0/8 is ever probed), and the screen closed while its probe hangs.
#include "features/settings/shop_server/shop_server_screen.h"

#include "data/remote/api_client.h"
#include "services/net/server_locator.h"
#include "services/net/shop_server_search.h"
#include "shared/snack_bar.h"
#include "shared/ui/notice.h"

#include "confirm_answer.h"
#include "health_farm.h"
#include "screen_rig.h"
#include "task_wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
using settings::ShopServerScreen;

namespace {

// The shape of health answer both features accept: the switch goes by "service" alone, while the
// search also needs "role" to be "shop", so tests vary these fields to tell the two apart.
const std::string kShopHealth = R"({"service":"tandivo","ok":true,"role":"shop"})";

struct ShopServerRig : ScreenRig
{
    explicit ShopServerRig(const QString &role = QStringLiteral("MANAGER"))
    {
        // Token, user id and role have to be in place before restore() runs, because the session
        // is rebuilt from them and the screen's permission check depends on that role.
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), role);
        wait(session.restore());
        // A plain page goes underneath, so the screen under test is not the navigator's sole page
        // and can be closed like any pushed one.
        navigator.push(new QWidget);
    }
    ~ShopServerRig()
    {
        // Hung replies are let go first, then the event loop runs until the client has no
        // unfinished request. Without this a reply could still arrive while the rig's members are
        // being destroyed.
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    // The qualified call is needed: this method hides the base template of the same name, so an
    // unqualified open<...>() would not find it.
    ShopServerScreen *open() { return ScreenRig::open<ShopServerScreen>(); }
    void typeAndUse(const QString &address) const
    {
        // setText replaces whatever the field held, so a test can call this repeatedly. The click
        // is synchronous, which lets the caller check the button's state straight afterwards.
        child<QLineEdit>("serverAddress")->setText(address);
        QTest::mouseClick(child<QPushButton>("useAddress"), Qt::LeftButton);
    }
    QString status() const
    {
        // Title and text are joined with a bar so that one comparison covers both, for example
        // "Using the cloud|" followed by the address and the explanation.
        auto *n = child<ui::Notice>("serverStatus");
        return n->title() + QLatin1Char('|') + n->text();
    }
    QString error() const
    {
        auto *n = child<ui::Notice>("serverError");
        // A hidden notice reads as empty, so text left from an earlier attempt does not count as a
        // current error.
        return n->isVisible() ? n->text() : QString();
    }
    QString snack() const
    {
        SnackBar *s = SnackBar::current(&navigator);
        return s ? s->text() : QString();
    }
    // An absent setting gives an empty optional, which is how the tests tell "never saved" or
    // "cleared" from a stored address, even a blank one.
    std::optional<QString> saved() const { return prefs.text(QStringLiteral("shopServerUrl")); }
    QStringList foundShown() const
    {
        QStringList out;
        // Labels that exist but are hidden are left out. The order is that of the widget tree, and
        // the search test compares against it, so a change in row order shows up there.
        for (QLabel *l : navigator.top()->findChildren<QLabel *>(QStringLiteral("serverAddressText")))
            if (l->isVisible())
                out << l->text();
        return out;
    }
};

} // namespace

class TestShopServerScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with the slot of the same name and runs that slot once per row, each time
    // with a fresh rig for the row's role.
    void onlyManagersMayChangeIt_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("cashier") << "CASHIER" << false;
        QTest::newRow("cleaner") << "Cleaner" << false;
        QTest::newRow("manager") << "MANAGER" << true;
        QTest::newRow("admin") << "ADMIN" << true;
    }
    void onlyManagersMayChangeIt()
    {
        QFETCH(QString, role);
        QFETCH(bool, allowed);
        ShopServerRig rig(role);
        StandinServer shop;
        shop.reply("GET", "/health", Reply::json(kShopHealth));
        // The returned pointer is kept because a refused role has no visible button to click, so
        // the refusal is also tested by calling use() directly.
        ShopServerScreen *screen = rig.open();
        auto *ask = rig.child<ui::Notice>("askManager");
        QCOMPARE(ask->isVisible(), !allowed);
        QCOMPARE(ask->text(), QStringLiteral("Ask a manager to change the shop server."));
        QCOMPARE(rig.child<QPushButton>("useAddress")->isVisible(), allowed);
        QCOMPARE(rig.child<QPushButton>("findServer")->isVisible(), allowed);
        if (allowed)
            return;
        // Not even a direct call reaches the address.
        wait(screen->use(shop.baseUrl()));
        QCOMPARE(shop.requests().size(), size_t(0));
        QVERIFY(!rig.saved());
    }

    void addressThatNeverAnswersSavesNothing()
    {
        ShopServerRig rig;
        StandinServer shop;
        shop.reply("GET", "/health", Reply::hang());
        rig.open();
        const QString before = rig.client.baseUrl();
        rig.typeAndUse(shop.baseUrl() + QLatin1Char('/'));
        // The button is locked while a probe runs, so a second click cannot start another one. The
        // later check for exactly one health request relies on this.
        QVERIFY(!rig.child<QPushButton>("useAddress")->isEnabled());
        const QString expected = QStringLiteral("Nothing answered at %1. Check the machine is on and on this same "
                                                "network.")
                                     .arg(shop.baseUrl());
        // The typed address ended in a slash, yet the message must show it without one. Six
        // seconds leaves room for the switch's probe of three seconds to run out.
        QTRY_COMPARE_WITH_TIMEOUT(rig.error(), expected, 6000);
        QVERIFY(rig.child<QPushButton>("useAddress")->isEnabled());
        QVERIFY(!rig.saved());
        QCOMPARE(rig.client.baseUrl(), before);
        QVERIFY(!openConfirm(rig.navigator.top()));
        // The probe went to the health path, without the till's token.
        const std::vector<RecordedRequest> probes = shop.requestsTo("GET", "/health");
        QCOMPARE(probes.size(), size_t(1));
        QVERIFY(!probes[0].hasHeader("Authorization"));
        QVERIFY(!probes[0].hasHeader("Cookie"));
        shop.releaseHung();
    }

    void switchAfterConfirmationAndBackToTheCloud()
    {
        ShopServerRig rig;
        // After the yes the locator probes the shop again with its own, much shorter limit.
        // Raising it keeps a slow test machine from falling back to the cloud and failing the
        // checks on the client's address.
        rig.locator.setProbeTimeout(5000ms);
        StandinServer shop;
        // The service tag is enough; "ok" and "role" are not looked at.
        shop.reply("GET", "/health", Reply::json(R"({"service":"tandivo","ok":false,"role":"cloud"})"));
        shop.reply("GET", "/ping", Reply::json("{}"));
        rig.server.reply("GET", "/ping", Reply::json("{}"));
        rig.open();
        QCOMPARE(rig.status(), QStringLiteral("Using the cloud|%1\nThis till talks to the internet directly.")
                                   .arg(rig.server.baseUrl()));
        QVERIFY(!rig.child<QPushButton>("backToCloud")->isVisible());

        // Surrounding blanks, a missing scheme and two trailing slashes must not stop the probe
        // from reaching the shop.
        rig.typeAndUse(QStringLiteral(" 127.0.0.1:%1// ").arg(shop.port()));
        QTRY_VERIFY_WITH_TIMEOUT(openConfirm(rig.navigator.top()), 6000);
        QDialog *question = openConfirm(rig.navigator.top());
        // Joining the text of every label keeps the check independent of which label carries the
        // question. The host is named without its port.
        QStringList texts;
        for (QLabel *l : question->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("Use the shop server at 127.0.0.1?")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!rig.saved()); // nothing changes before the yes

        // "Cancel" leaves everything as it was.
        QVERIFY(answerConfirm(rig.navigator.top(), false));
        // The button becoming usable again marks the end of the cancelled attempt, so the checks
        // that nothing changed do not run too early.
        QTRY_VERIFY(rig.child<QPushButton>("useAddress")->isEnabled());
        QVERIFY(!rig.saved());
        QCOMPARE(rig.client.baseUrl(), rig.server.baseUrl());

        rig.typeAndUse(QStringLiteral("127.0.0.1:%1").arg(shop.port()));
        QTRY_VERIFY_WITH_TIMEOUT(openConfirm(rig.navigator.top()), 6000);
        QVERIFY(answerConfirm(rig.navigator.top(), true));
        QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), QStringLiteral("This till now uses the shop server at %1.").arg(shop.baseUrl()),
                                  8000);
        QCOMPARE(rig.saved(), shop.baseUrl());
        QCOMPARE(rig.client.baseUrl(), shop.baseUrl());
        QCOMPARE(rig.status(), QStringLiteral("Using the shop server|%1\nEverything works here even with no internet.")
                                   .arg(shop.baseUrl()));
        // The till's token went nowhere before the yes.
        for (const RecordedRequest &r : shop.requests())
            QVERIFY(!r.hasHeader("Authorization"));

        // The next request goes to the shop server.
        wait(rig.client.get(QStringLiteral("/ping")));
        QCOMPARE(shop.countOf("GET", "/ping"), 1);
        QCOMPARE(rig.server.countOf("GET", "/ping"), 0);

        auto *back = rig.child<QPushButton>("backToCloud");
        QVERIFY(back->isVisible());
        // Counted just before the click, since both earlier attempts already added health
        // requests. An unchanged count proves that going back to the cloud does not ask the shop,
        // which may well be switched off by then.
        const int healthBefore = shop.countOf("GET", "/health");
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), QStringLiteral("This till now uses the cloud."), 5000);
        QVERIFY(!openConfirm(rig.navigator.top()));
        QCOMPARE(shop.countOf("GET", "/health"), healthBefore);
        QVERIFY(!rig.saved());
        QCOMPARE(rig.client.baseUrl(), rig.server.baseUrl());
        QVERIFY(!rig.child<QPushButton>("backToCloud")->isVisible());
        wait(rig.client.get(QStringLiteral("/ping")));
        QCOMPARE(rig.server.countOf("GET", "/ping"), 1);
    }

    void emptyAddressMeansTheCloud()
    {
        ShopServerRig rig;
        rig.open();
        // Twice: the second switch to the cloud still finds its address.
        for (int round = 0; round < 2; ++round) {
            // An address of blanks alone counts as empty: it is neither probed nor reported as an
            // error, but takes the same way as the button back to the cloud.
            rig.typeAndUse(QStringLiteral("   "));
            QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), QStringLiteral("This till now uses the cloud."), 5000);
            QVERIFY(!rig.saved());
            QCOMPARE(rig.client.baseUrl(), rig.server.baseUrl());
            // The bar from round one carries the very text round two waits for, so it must go or
            // the second wait would succeed at once. deleteLater() alone would leave it until the
            // event loop next handles deferred deletes; sending them here removes it now.
            SnackBar::current(&rig.navigator)->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void tooSlowForTheStartUpProbeFallsBackToTheCloud()
    {
        ShopServerRig rig;
        StandinServer shop;
        // Within the 3 seconds of the switch's probe, beyond the 600 ms of the start-up one.
        shop.reply("GET", "/health", Reply::json(kShopHealth).delayed(1500));
        rig.open();
        rig.typeAndUse(shop.baseUrl());
        QTRY_VERIFY_WITH_TIMEOUT(openConfirm(rig.navigator.top()), 6000);
        QVERIFY(answerConfirm(rig.navigator.top(), true));
        QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), QStringLiteral("This till now uses the shop server at %1.").arg(shop.baseUrl()),
                                  8000);
        // The choice is kept although the client stays on the cloud: the saved address and the one
        // in use may differ, and the status text has to explain this.
        QCOMPARE(rig.saved(), shop.baseUrl());
        QCOMPARE(rig.client.baseUrl(), rig.server.baseUrl());
        QCOMPARE(rig.status(),
                 QStringLiteral("Using the cloud|%1\nThe shop server at %2 did not answer, so this till fell back to "
                                "the cloud. It will use the shop server again as soon as it is back.")
                     .arg(rig.server.baseUrl(), shop.baseUrl()));
    }

    void searchKeepsShopServersOfBothNetworks()
    {
        ShopServerRig rig;
        // Network one: this till is 127.0.0.7; network two: 127.0.1.7.
        HealthFarm farm({3, 7, 9, 40, 256 + 2, 256 + 50, 256 + 60}, 20);
        farm.setHealth(3, QByteArray::fromStdString(kShopHealth));
        farm.setHealth(7, QByteArray::fromStdString(kShopHealth)); // the till's own address: never probed
        // A cloud role is dropped here, though the switch would accept it. The printer is dropped
        // for its service, while 256 + 2 stays in the list because "ok" is not considered.
        farm.setHealth(9, R"({"service":"tandivo","ok":true,"role":"cloud"})");
        farm.setHealth(40, R"({"service":"printer","role":"shop"})");
        farm.setHealth(256 + 2, R"({"service":"tandivo","ok":false,"role":"shop"})");
        farm.setHealth(256 + 50, QByteArray::fromStdString(kShopHealth));
        const QString port = QString::number(farm.port());
        auto address = [&port](const char *host) { return QStringLiteral("http://%1:%2").arg(QLatin1String(host), port); };
        // Replaces the search the screen would otherwise look up, so it sees two fixed interfaces
        // and the farm's port instead of the machine's real networks.
        rig.scope.provide<ShopServerSearch>([&farm](AppScope &) {
            QList<platform::InterfaceAddress> two{{QStringLiteral("eth0"), QStringLiteral("127.0.0.7")},
                                                  {QStringLiteral("wlan0"), QStringLiteral("127.0.1.7")}};
            return std::make_unique<ShopServerSearch>(
                std::make_shared<platform::FixedNetworkInterfaces>(std::move(two)), farm.port(), 5000ms);
        });
        // The server this till uses is marked as such.
        rig.locator.setShopServer(address("127.0.1.50"));
        rig.open();
        auto *find = rig.child<QPushButton>("findServer");
        QTest::mouseClick(find, Qt::LeftButton);
        QVERIFY(!find->isEnabled());
        // The button is disabled for the length of the search, so its return is the signal that
        // the results are complete.
        QTRY_VERIFY_WITH_TIMEOUT(find->isEnabled(), 20000);
        QCOMPARE(rig.foundShown(),
                 QStringList({address("127.0.0.3"), address("127.0.1.2"), address("127.0.1.50")}));
        // The limit on simultaneous probes covers the whole search, not each network separately.
        QVERIFY2(farm.maxInFlight() <= ServerLocator::discoverGroupSize, QByteArray::number(farm.maxInFlight()).constData());
        QCOMPARE(farm.requests(), 6);
        QVERIFY(!rig.child<ui::Notice>("noServerFound")->isVisible());
        QList<QLabel *> inUse = rig.navigator.top()->findChildren<QLabel *>(QStringLiteral("inUseText"));
        inUse.removeIf([](QLabel *l) { return !l->isVisible(); });
        QCOMPARE(inUse.size(), 1);
        QCOMPARE(inUse.front()->text(), QStringLiteral("In use by this till"));
        QList<QPushButton *> useThis = rig.navigator.top()->findChildren<QPushButton *>(QStringLiteral("useThis"));
        useThis.removeIf([](QPushButton *b) { return !b->isVisible(); });
        // Three servers are shown, and the one already in use offers no button, which leaves two.
        QCOMPARE(useThis.size(), 2);
    }

    void searchThatFindsNothing()
    {
        ShopServerRig rig;
        // Nobody provided a network list: nothing is scanned.
        rig.open();
        QTest::mouseClick(rig.child<QPushButton>("findServer"), Qt::LeftButton);
        auto *none = rig.child<ui::Notice>("noServerFound");
        QTRY_VERIFY_WITH_TIMEOUT(none->isVisible(), 5000);
        QCOMPARE(none->title(), QStringLiteral("No shop server found"));
        QVERIFY(rig.foundShown().isEmpty());
    }

    void closedWhileItsProbeHangs()
    {
        ShopServerRig rig;
        StandinServer shop;
        shop.reply("GET", "/health", Reply::hang());
        rig.open();
        rig.typeAndUse(shop.baseUrl());
        // Closing has to wait until the request has reached the shop; otherwise the screen could
        // be gone before its probe was under way.
        QTRY_COMPARE(shop.countOf("GET", "/health"), 1);
        rig.closeTop();
        // The probe ends by its time-out with nobody left to tell.
        QTest::qWait(int(ShopServerScreen::useProbeTimeout.count()) + 500);
        QVERIFY(!rig.saved());
        QCOMPARE(rig.client.baseUrl(), rig.server.baseUrl());
        shop.releaseHung();
    }
};

QTEST_MAIN(TestShopServerScreen)
#include "tst_shop_server_screen.moc"
