// The root view over the real long-lived objects, made in start-up order
// against the in-process stand-in service, with the credential store in
// memory: restart, sign-in and sign-out, 401 answers, the offline strip, the
// owner's daily cash reminder armed as the session begins, and both daily
// notices as a user manager's timers (notifications and the manager on a
// private bus of the test's own).
#include "app/app_services.h"
#include "app/main_window.h"
#include "app/pos_app.h"
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "features/home/home_screen.h"
#include "features/pos/cart/cart_provider.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/catalog/catalog_provider.h"
#include "services/payments/link_senders.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"
#include "shared/offline_bar.h"
#include "shared/snack_bar.h"

#include "data/local/cached_response_store.h"
#include "services/cash/cash_notify.h"
#include "data/remote/api_client.h"
#include "platform/notifications/notification_schedule.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"

#include "core/async.h"
#include "damaged_database.h"
#include "private_notifications.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"
#include "user_manager_double.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::test;
using tandivo::auth::LoginScreen;
using tandivo::home::HomeScreen;
using namespace std::chrono_literals;

namespace {

// The token is spliced into the JSON unescaped, so it must hold no quote or backslash.
// signInReply("tok-1") gives {"token":"tok-1","user":{...}} for user u1 of branch b1, the same
// user and branch that Rig::storeSession writes, but marked as an owner here.
std::string signInReply(const std::string &token)
{
    return R"({"token":")" + token +
           R"(","user":{"id":"u1","name":"Ama","role":"ADMIN","branchId":"b1",)"
           R"("isOwner":true}})";
}

// The order of the members matters: they are destroyed in reverse, so the preferences, the
// credential store and the server outlive the services that were started with them. A test sets
// replies, stored values and pullRetry first and calls start() afterwards.
struct Rig
{
    TestHome home;
    StandinServer server;
    // Takes its path from `home`, which therefore has to be declared before it.
    platform::SettingsPreferences prefs{home.preferencesFile()};
    platform::MemoryCredentialStore store;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PosApp> root;
    // Read once, by start(), so a test that wants a quick retry changes it before that. An hour
    // keeps a retry from falling within a test that does not ask for one.
    std::chrono::milliseconds pullRetry = 1h;

    // The replies a plain start and sign-in need. A test puts its own in place by calling reply()
    // again with the same method and path, as the failed-pull test does for /sync/pull.
    Rig()
    {
        server.reply("GET", "/sync/pull", Reply::json(R"({"products":[],"customers":[],"stockItems":[]})"));
        server.reply("GET", "/settings", Reply::json(R"({"shopName":"Ama Stores","businessType":"retail"})"));
        server.reply("POST", "/auth/login", Reply::json(signInReply("tok-1")));
    }
    ~Rig()
    {
        // The root view goes before the window it was built on, and both go before the services
        // whose scope they use. The services themselves are still alive after this body and fall
        // with the members.
        root.reset();
        window.reset();
        if (services) {
            // A test may end before it calls start(), so there may be no services to stop. The
            // loop is stopped first, so that it begins no further pass while the wait below runs
            // down what is already under way.
            services->syncService().stop();
            // Requests still under way, the cache saves their answers start
            // and an upload pass touch the services when they end: let them.
            const bool settled = QTest::qWaitFor(
                [this] { return services->api().unfinished() == 0 && !services->syncService().isBusy(); },
                30000);
            // Going on would destroy the services beneath a running request, so the whole run is
            // ended here instead of failing one test.
            if (!settled)
                qFatal("requests still under way at the end of the test");
            // The number is not used. The call is here to be awaited, so that the database has
            // answered once more before it is closed.
            wait(db::CachedResponseStore(services->database()).count());
        }
    }

    // A session as an earlier run left it.
    void storeSession(const QString &token)
    {
        // The token goes to the credential store and the rest to the preferences; a user id
        // without a token is no session. The owner flag is not written here, so a test that needs
        // an owner sets isOwner itself before the start.
        store.set(Session::tokenKey, token);
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        prefs.setValue(QStringLiteral("branchId"), QStringLiteral("b1"));
        prefs.sync();
    }

    // An empty `cloudUrl` stands for the rig's own server. The short timeout and the long
    // intervals are set once the services exist but before root->start(), so the requests and
    // passes of the session already run under them.
    void start(const QString &cloudUrl = QString(), const QUrl &startAddress = QUrl())
    {
        services = wait(AppServices::start(prefs, store, cloudUrl.isEmpty() ? server.baseUrl() : cloudUrl));
        services->api().setTimeout(3s);
        services->syncService().setIntervals(1h, 1h); // only the passes a test causes
        services->syncService().setPullRetryInterval(pullRetry);
        window = std::make_unique<MainWindow>();
        window->resize(1000, 700);
        root = std::make_unique<PosApp>(services->scope(), *window, startAddress);
        window->show();
        root->start();
    }
    // Ready does not mean that the first pull has landed: that goes on by itself, so tests wait
    // for pullState() separately. False means the root view was not ready within ten seconds.
    bool startAndWait()
    {
        start();
        return QTest::qWaitFor([this] { return root->ready(); }, 10000);
    }

    Navigator *navigator() const { return window->navigator(); }
    // Null while the navigator is empty. The casts in showsHome() and showsSignIn() turn that into
    // false, so both can be polled before the first page is there.
    QWidget *rootPage() const { return navigator()->depth() ? navigator()->widget(0) : nullptr; }
    // Asks for the home screen with nothing on top of it, while showsSignIn() looks at the bottom
    // page alone and so stays true with another page, such as sign-up, pushed over it.
    bool showsHome() const { return qobject_cast<HomeScreen *>(rootPage()) && navigator()->depth() == 1; }
    bool showsSignIn() const { return qobject_cast<LoginScreen *>(rootPage()) != nullptr; }
    Session &session() const { return services->session(); }
    SyncService &sync() const { return services->syncService(); }
    OfflineBar *strip() const { return window->findChild<OfflineBar *>(); }

    void signInOnScreen(const QString &password = QStringLiteral("pw"))
    {
        auto *screen = qobject_cast<LoginScreen *>(rootPage());
        QVERIFY(screen);
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("email")),
                         QStringLiteral("ama@shop.gh"));
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("password")), password);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("login")), Qt::LeftButton);
        QTRY_VERIFY(showsHome());
    }
    // Needs a page at the bottom of the navigator with the logout button on it, that is, a
    // signed-in state. It returns when the sign-in screen has taken that page's place, so pointers
    // to the old page must not be used afterwards.
    void signOutOnScreen()
    {
        auto *logout = rootPage()->findChild<QToolButton *>(QStringLiteral("logout"));
        QVERIFY(logout);
        QTest::mouseClick(logout, Qt::LeftButton);
        QTRY_VERIFY(showsSignIn());
    }
};

} // namespace

// One private bus serves all the tests, while each test that starts the application makes a Rig of
// its own, so replies, preferences, tokens and files do not carry over. A slot whose name ends in
// _data supplies the rows for the slot of the same name without it.
class TestPosApp : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;

private Q_SLOTS:
    // Qt Test calls this before the first test. The bus has to be up and its address in the
    // environment before any services are made, since the session bus is looked up through that
    // variable.
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        // The application's notifications reach this bus, never the user's.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void cleanupTestCase() { m_bus.reset(); }

    // An owner's session arms the reminder as it begins, whether restored at
    // start or signed in, without the reminder screen ever opening; signing
    // out takes it back.
    void theOwnersSessionArmsTheCashReminder()
    {
        // Declared before the rig and so destroyed after it: the application has a notification
        // server on the bus for as long as it runs.
        NotificationServerDouble notifications(*m_bus);
        Rig rig;
        rig.server.reply("GET", "/cash/reminder", Reply::json(R"({"enabled":true,"hour":18,"minute":0})"));
        rig.storeSession(QStringLiteral("tok-stored"));
        rig.prefs.setValue(QStringLiteral("isOwner"), true);
        QVERIFY(rig.startAndWait());
        // The armed time comes from this answer, so the request is awaited first. Hour 18 and
        // minute 0 must become 18:00.
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/reminder"), 1);
        auto &schedule = rig.services->scope().shared<platform::NotificationSchedule>();
        QTRY_VERIFY(schedule.armedAt(cash::cashReminderId).has_value());
        // Compared in local time, since the hour is one on the shop's wall clock, whatever the
        // zone of the machine running the test.
        QCOMPARE(schedule.armedAt(cash::cashReminderId)->toLocalTime().time(), QTime(18, 0));
        rig.signOutOnScreen();
        // Not retried on purpose: the reminder has to be gone by the time the sign-in screen
        // shows, not some time later.
        QCOMPARE(schedule.armedAt(cash::cashReminderId), std::nullopt);
        rig.signInOnScreen();
        // A second request shows that signing in asks the server again instead of arming from what
        // the first session knew. The sign-in answer says isOwner, so this session arms the
        // reminder too.
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/reminder"), 2);
        QTRY_VERIFY(schedule.armedAt(cash::cashReminderId).has_value());
        QVERIFY(notifications.shown.isEmpty());
    }

    // With a user manager on the bus both notices become its timers: files
    // only the user reads, holding no token, password, contact or name of
    // the business; signing out takes both back, signing in arms them again.
    void theSessionsNoticesAreTheUserManagersTimers()
    {
        NotificationServerDouble notifications(*m_bus);
        Rig rig;
        const QString units = rig.home.file(QStringLiteral("systemd/user"));
        // On the bus before the application starts, with its unit folder inside the rig's home, so
        // that the notices become timers there and no real user's units are touched.
        UserManagerDouble manager(*m_bus, units);
        rig.server.reply("GET", "/cash/reminder", Reply::json(R"({"enabled":true,"hour":18,"minute":0})"));
        // The address and the number are in the answer so that there is something to leak:
        // privateAndPlain looks for both in the unit files.
        rig.server.reply("GET", "/reports/daily-summary/settings",
                         Reply::json(R"({"enabled":true,"hour":20,"minute":0,"viaApp":true,)"
                                     R"("email":"owner@amastores.gh","whatsapp":"233241234567"})"));
        // This token and the stored one below both begin with "tok-", so a single search string
        // finds either of them.
        rig.server.reply("POST", "/auth/login", Reply::json(signInReply("tok-from-the-password")));
        rig.storeSession(QStringLiteral("tok-kept-in-the-store"));
        rig.prefs.setValue(QStringLiteral("isOwner"), true);
        QVERIFY(rig.startAndWait());
        const QStringList both{QStringLiteral("tandivo-cash-reminder.timer"),
                               QStringLiteral("tandivo-daily-summary.timer")};
        // Works on a sorted copy because the two timers may be started in either order; `both` is
        // written in sorted order.
        const auto armed = [&manager] {
            QStringList active = manager.active;
            active.sort();
            return active;
        };
        const QDir folder(units);
        // The bits that must be off. Mode 0600 masked with them leaves 0 and passes, while 0640
        // leaves ReadGroup and fails.
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Private to the user, and nothing of the session or the business in them.
        const auto privateAndPlain = [&folder, &units, others] {
            // The comparison is with the full list, so a leftover or temporary file fails it as
            // well as a missing one. Sorting by name fixes the order.
            const QStringList files = folder.entryList(QDir::Files, QDir::Name);
            QCOMPARE(files, QStringList({QStringLiteral("tandivo-cash-reminder.service"),
                                         QStringLiteral("tandivo-cash-reminder.timer"),
                                         QStringLiteral("tandivo-daily-summary.service"),
                                         QStringLiteral("tandivo-daily-summary.timer")}));
            QCOMPARE(int(QFile::permissions(units) & others), 0);
            for (const QString &name : files) {
                QCOMPARE(int(QFile::permissions(folder.filePath(name)) & others), 0);
                QFile file(folder.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                for (const char *secret : {"tok-", "kente-door-7731", "owner@amastores.gh", "233241234567",
                                           "Ama Stores", "ama@shop.gh"})
                    QVERIFY2(!text.contains(QLatin1String(secret)),
                             qPrintable(name + QStringLiteral(": ") + secret));
            }
        };
        QTRY_COMPARE(armed(), both);
        privateAndPlain();
        // A failed check inside the lambda returns from the lambda alone, so the test has to ask
        // here whether to go on.
        if (QTest::currentTestFailed())
            return;

        rig.signOutOnScreen();
        QTRY_VERIFY(manager.active.isEmpty());
        // QDir::System also lists symbolic links that lead nowhere, so a link left behind after
        // its timer file was removed is caught too.
        QTRY_COMPARE(folder.entryList(QDir::Files | QDir::System), QStringList());
        rig.signInOnScreen(QStringLiteral("kente-door-7731"));
        QTRY_COMPARE(armed(), both);
        privateAndPlain();
        if (QTest::currentTestFailed())
            return;
        rig.signOutOnScreen();
        QTRY_VERIFY(manager.active.isEmpty());
        QTRY_COMPARE(folder.entryList(QDir::Files | QDir::System), QStringList());
        QVERIFY(notifications.shown.isEmpty());
    }

    void restartRestoresTheSessionAndPulls()
    {
        Rig rig;
        rig.storeSession(QStringLiteral("tok-stored"));
        rig.start();
        QTRY_VERIFY(rig.root->ready());
        QVERIFY(rig.showsHome());
        // Retried, because the root view is ready and the home screen up while the pull may still
        // be running.
        QTRY_COMPARE(rig.sync().pullState(), SyncService::PullState::landed);

        const auto pulls = rig.server.requestsTo("GET", "/sync/pull");
        // Exactly one pull for one start. The branch it names comes from the preferences and the
        // bearer token from the credential store, which shows that both halves of the stored
        // session were restored.
        QCOMPARE(pulls.size(), size_t(1));
        QCOMPARE(pulls[0].param("branchId"), std::string("b1"));
        QCOMPARE(pulls[0].header("Authorization"), std::string("Bearer tok-stored"));
        QVERIFY(rig.sync().isRunning());
        QTRY_COMPARE(rig.services->scope().settings().settings().shopName, QStringLiteral("Ama Stores"));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Tandivo"));
    }

    // A catalogue the screens loaded follows every later pull without a screen asking.
    void aPullRefreshesTheLoadedCatalogue()
    {
        Rig rig;
        rig.server.reply("GET", "/sync/pull",
                         Reply::json(R"({"products":[{"id":"p1","sku":"S1","name":"Tea","costPrice":2}],)"
                                     R"("customers":[],"stockItems":[]})"));
        rig.storeSession(QStringLiteral("tok-stored"));
        QVERIFY(rig.startAndWait());
        QTRY_COMPARE(rig.sync().pullState(), SyncService::PullState::landed);
        auto &catalogue = rig.services->scope().shared<catalog::CatalogProvider>();
        // The catalogue has to be loaded before the second pull, or there would be nothing for
        // that pull to refresh. This is the one load() in the test.
        wait(catalogue.load());
        QCOMPARE(catalogue.productWithId(u"p1")->costPrice, 2.0);

        // Set before signing out, because the sign-in that follows causes the second pull. The
        // price goes from 2 to 3.5 and the stock of p1 in b1 becomes 8, so old and new data cannot
        // be confused.
        rig.server.reply("GET", "/sync/pull",
                         Reply::json(R"({"products":[{"id":"p1","sku":"S1","name":"Tea","costPrice":3.5}],)"
                                     R"("customers":[],"stockItems":[{"id":"s1","productId":"p1",)"
                                     R"("branchId":"b1","quantity":8,"variantId":null}]})"));
        rig.signOutOnScreen();
        rig.signInOnScreen();
        QTRY_COMPARE(rig.server.countOf("GET", "/sync/pull"), 2);
        QTRY_COMPARE(catalogue.productWithId(u"p1")->costPrice, 3.5);
        QTRY_COMPARE(catalogue.onHand(QStringLiteral("p1"), QStringLiteral("b1")), std::optional<double>(8));
    }

    // A pull that trickles in (a byte every 10 ms, for seconds) holds up neither the
    // start nor the upload of the sales waiting from the last run.
    void theStartNeverWaitsForThePull()
    {
        Rig rig;
        // Blanks before the closing brace keep the JSON valid while making it long: 746 bytes, one
        // every 10 ms, take about 7.5 seconds. That is longer than the 3 second timeout set in
        // start(), and the pull is still expected to land.
        const std::string answer =
            R"({"products":[],"customers":[],"stockItems":[])" + std::string(700, ' ') + "}";
        rig.server.reply("GET", "/sync/pull", Reply::slowly(answer, 1, 10));
        rig.server.reply("POST", "/sync/push", Reply::json(R"({"results":[]})"));
        rig.storeSession(QStringLiteral("tok-stored"));
        rig.start();
        QTRY_VERIFY(rig.root->ready());
        QVERIFY(rig.showsHome());
        QVERIFY(rig.sync().isRunning());
        // A sale waiting: the loop's next pass, soon, uploads it.
        rig.sync().setIntervals(1h, 50ms);
        wait(rig.services->scope().syncEngine().enqueue(documents::salesOrder, {{"total", 5}}));
        // The push is awaited first and the pull's state read straight after it: still `running`
        // shows that the upload did not queue behind the pull. The last wait needs its own limit,
        // since the usual five seconds would run out before the answer is complete.
        QTRY_COMPARE(rig.server.countOf("POST", "/sync/push"), 1);
        QCOMPARE(rig.sync().pullState(), SyncService::PullState::running);
        QTRY_COMPARE_WITH_TIMEOUT(rig.sync().pullState(), SyncService::PullState::landed, 30000);
    }

    void aStoredShopServerIsUsedWhenItAnswers_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("answers its probe") << true;
        QTest::newRow("silent") << false;
    }

    // The rig's server plays the shop's server and `cloud` the fallback. The address in use is
    // checked as soon as start() returns, so the probe must have been decided by then. The stored
    // address has to survive a silent probe, so that a later start can try it again.
    void aStoredShopServerIsUsedWhenItAnswers()
    {
        QFETCH(bool, answers);
        Rig rig;
        StandinServer cloud;
        rig.server.reply("GET", "/health",
                         answers ? Reply::json(R"({"service":"tandivo","ok":true,"role":"shop"})")
                                 : Reply::drop());
        rig.prefs.setValue(QStringLiteral("shopServerUrl"), rig.server.baseUrl());
        rig.start(cloud.baseUrl());
        QCOMPARE(rig.services->api().baseUrl(), answers ? rig.server.baseUrl() : cloud.baseUrl());
        QCOMPARE(rig.prefs.text(QStringLiteral("shopServerUrl")),
                 std::optional<QString>(rig.server.baseUrl()));
        QVERIFY(QTest::qWaitFor([&] { return rig.root->ready(); }, 10000));
    }

    void withoutATokenOnlyTheSignInScreenShows()
    {
        Rig rig;
        rig.prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1")); // no token: not a session
        QVERIFY(rig.startAndWait());
        QVERIFY(rig.showsSignIn());
        QVERIFY(!rig.session().signedIn());
        // That nothing is sent cannot be awaited, so a stray request gets a moment to arrive
        // before the list is read.
        QTest::qWait(50);
        QVERIFY(rig.server.requests().empty()); // no pull, no settings load
        QVERIFY(!rig.sync().isRunning());
    }

    // A failed pull leaves the start as it is, says why and is tried again.
    void aFailedPullIsTriedAgain_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::newRow("refused") << false;
        QTest::newRow("no answer") << true;
    }

    void aFailedPullIsTriedAgain()
    {
        QFETCH(bool, drop);
        Rig rig;
        // Must come before startAndWait(), because start() copies it into the sync service.
        rig.pullRetry = 100ms;
        rig.server.reply("GET", "/sync/pull", drop ? Reply::drop() : Reply::json(R"({"error":"down"})", 500));
        rig.storeSession(QStringLiteral("tok-stored"));
        QVERIFY(rig.startAndWait());
        QVERIFY(rig.showsHome());
        QVERIFY(rig.sync().isRunning());
        QTRY_COMPARE(rig.server.countOf("GET", "/settings"), 1);
        QTRY_COMPARE(rig.sync().pullState(), SyncService::PullState::failed);
        // With no answer the text is the application's own; with a 500 it is the "error" field of
        // the answer, here "down".
        QCOMPARE(describeException(rig.sync().pullError()),
                 drop ? QStringLiteral("No connection to the server.") : QStringLiteral("down"));

        // Nothing else is done from here on: the pull can land only through the service's own
        // retry.
        rig.server.reply("GET", "/sync/pull",
                         Reply::json(R"({"products":[],"customers":[],"stockItems":[]})"));
        QTRY_COMPARE(rig.sync().pullState(), SyncService::PullState::landed);
    }

    void signingOutAndInAgainRunsTheStepsAgainWithOneLoop()
    {
        Rig rig;
        // Uploads are refused, so every pass of the loop shows as one push.
        rig.server.reply("POST", "/sync/push", Reply::json(R"({"error":"busy"})", 503));
        QVERIFY(rig.startAndWait());
        // Queued before the sign-in, so that the loop's first pass has something to send. The 503
        // keeps the sale waiting, and a further pass would therefore show as a second push.
        wait(rig.services->scope().syncEngine().enqueue(documents::salesOrder, {{"total", 5}}));

        rig.signInOnScreen();
        QTRY_VERIFY(rig.sync().isRunning());
        QTRY_COMPARE(rig.server.countOf("POST", "/sync/push"), 1);
        QTRY_COMPARE(rig.server.countOf("GET", "/sync/pull"), 1);
        QTRY_COMPARE(rig.server.countOf("GET", "/settings"), 1);

        rig.signOutOnScreen();
        QVERIFY(rig.sync().isRunning()); // sign-out leaves the loop alone
        rig.signInOnScreen();
        QTRY_COMPARE(rig.server.countOf("GET", "/settings"), 2);
        QTRY_COMPARE(rig.server.countOf("GET", "/sync/pull"), 2);
        // The loop's interval is an hour, so a push within this pause could come only from a
        // second loop or from a pass caused by signing in again.
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 1); // no second loop, no extra pass
    }

    void a401ToAnyRequestReturnsToSignIn()
    {
        Rig rig;
        rig.storeSession(QStringLiteral("tok-stored"));
        QVERIFY(rig.startAndWait());
        QVERIFY(rig.showsHome());
        // A module page is open when the refusal comes.
        rig.navigator()->push(new QWidget);

        // An ordinary request, not one of the session's own, is refused. The page pushed above
        // must go as well, which is why the depth is checked to be 1, and the session must be gone
        // from the credential store and the preferences alike.
        rig.server.reply("GET", "/customers", Reply::json(R"({"error":"Session expired"})", 401));
        QVERIFY(failureOf(rig.services->api().get(QStringLiteral("/customers"))));
        QTRY_VERIFY(rig.showsSignIn());
        QCOMPARE(rig.navigator()->depth(), 1);
        QVERIFY(!rig.session().signedIn());
        QVERIFY(!rig.store.contains(Session::tokenKey));
        QVERIFY(!rig.prefs.contains(QStringLiteral("userId")));
    }

    void aLate401ToAnEarlierSignInChangesNothing()
    {
        Rig rig;
        rig.storeSession(QStringLiteral("tok-old"));
        QVERIFY(rig.startAndWait());
        // The delay holds the refusal back while the test waits for the request to reach the
        // server; the sign-out and sign-in follow. The refusal belongs to tok-old, so tok-1 must
        // stay in use although the call itself fails.
        rig.server.reply("GET", "/slow", Reply::json(R"({"error":"expired"})", 401).delayed(500));
        auto late = rig.services->api().get(QStringLiteral("/slow")); // carries tok-old
        QVERIFY(QTest::qWaitFor([&] { return rig.server.countOf("GET", "/slow") == 1; }, 5000));

        rig.signOutOnScreen();
        rig.signInOnScreen(); // tok-1
        QVERIFY(failureOf(std::move(late)));
        QTest::qWait(50);
        QVERIFY(rig.session().signedIn());
        QCOMPARE(rig.services->api().token(), std::optional<QString>(QStringLiteral("tok-1")));
        QVERIFY(rig.showsHome());
    }

    void offlineStripFollowsTheSyncLoop()
    {
        Rig rig;
        rig.storeSession(QStringLiteral("tok-stored"));
        QVERIFY(rig.startAndWait());
        OfflineBar *strip = rig.strip();
        QVERIFY(strip);
        QVERIFY(!strip->isVisible());
        // The strip appears when a saved answer stands in for the server, so the settings must be
        // in the cache under this key before the line is cut.
        const QString key = rig.services->api().cacheKey(QStringLiteral("/settings"), {});
        QVERIFY(QTest::qWaitFor(
            [&] { return wait(db::CachedResponseStore(rig.services->database()).byKey(key)).has_value(); },
            5000));

        // What the start sent has been answered, so no late success hides the strip.
        QVERIFY(QTest::qWaitFor(
            [&] { return rig.services->api().unfinished() == 0 && !rig.services->syncService().isBusy(); },
            30000));
        // The line goes (the sync loop's health check too): the settings come from the saved answer.
        rig.server.reply("GET", "/health", Reply::drop());
        rig.server.reply("GET", "/settings", Reply::drop());
        // The home screen made again asks for expiring batches: no answer either.
        rig.server.reply("GET", "/stock/batches", Reply::drop());
        // Completes without an exception although the server drops the request, because the saved
        // answer is used. That use is what brings the strip up.
        wait(rig.services->scope().settings().load());
        QTRY_VERIFY(strip->isVisible());
        QVERIFY(!rig.sync().online());
        QCOMPARE(strip->text(),
                 QStringLiteral("No connection — showing what was saved a moment ago. Sales you ring "
                                "now are kept and sent when the line returns."));

        // A request without a saved answer keeps the strip as it was.
        rig.server.reply("GET", "/nothing-saved", Reply::drop());
        QVERIFY(failureOf(rig.services->api().get(QStringLiteral("/nothing-saved"))));
        QVERIFY(strip->isVisible());

        // The line returns.
        rig.server.reply("GET", "/health", Reply::json(R"({"service":"tandivo","ok":true})"));
        rig.server.reply("GET", "/settings", Reply::json(R"({"shopName":"Ama Stores"})"));
        wait(rig.services->scope().settings().load());
        QTRY_VERIFY(!strip->isVisible());
        QVERIFY(rig.sync().online());
    }

    void theStartAddressOpensSignupOncePerProcess()
    {
        Rig rig;
        rig.start(QString(), QUrl(QStringLiteral("tandivo:?signup=1")));
        QTRY_VERIFY(rig.root->ready());
        // Two pages: sign-in at the bottom and sign-up over it.
        QTRY_COMPARE(rig.navigator()->depth(), 2);
        auto *signup = qobject_cast<auth::SignupScreen *>(rig.navigator()->top());
        QVERIFY(signup);
        // The sign-up screen asks the server something as it opens; this is awaited so that the
        // page is not popped in the middle of it.
        QVERIFY(QTest::qWaitFor([signup] { return !signup->askingServer(); }, 5000));
        rig.navigator()->pop();

        rig.signInOnScreen();
        rig.signOutOnScreen();
        QTest::qWait(50);
        // The sign-in screen has been made anew by now. A depth of 2 would mean that the start
        // address had opened sign-up a second time.
        QCOMPARE(rig.navigator()->depth(), 1);
    }

    void sharedObjectsAreMadeOnFirstUseAndKept()
    {
        Rig rig;
        QVERIFY(rig.startAndWait());
        AppScope &scope = rig.services->scope();
        // Checked before anything asks for them: neither the start nor the sign-in screen may make
        // these objects.
        QVERIFY(!scope.has<catalog::CatalogProvider>());
        QVERIFY(!scope.has<pos::CartProvider>());

        pos::CartProvider &cart = scope.shared<pos::CartProvider>();
        QVERIFY(scope.has<catalog::CatalogProvider>()); // made first, for the cart
        QCOMPARE(&scope.shared<pos::CartProvider>(), &cart);
        QVERIFY(scope.shared<RouteRegistry>().hasModule(Module::hotelHome));
    }

    // A payment link may be sent by WhatsApp or e-mail: the application gives
    // the payment flows the send dialogs of the messaging feature.
    void paymentLinksGoThroughTheSendDialogs()
    {
        Rig rig;
        QVERIFY(rig.startAndWait());
        const payments::LinkSenders &senders = rig.services->scope().shared<payments::LinkSenders>();
        QVERIFY(senders.whatsapp);
        QVERIFY(senders.email);
        QWidget *screen = rig.navigator()->top();
        // The task is kept, not awaited yet: it ends when the dialog closes, and the dialog has to
        // be found and rejected from here while the event loop runs.
        QCoro::Task<> sending =
            senders.whatsapp(screen, QStringLiteral("Pay here"), QStringLiteral("0241234567"));
        QDialog *dialog = nullptr;
        // The search is part of the condition, so it is repeated until the dialog exists and is
        // visible.
        QTRY_VERIFY((dialog = screen->window()->findChild<QDialog *>(QStringLiteral("whatsappDialog"))) &&
                    dialog->isVisible());
        dialog->reject();
        // Awaited before the rig goes, so that the sender is not left running against a window
        // that has been destroyed.
        test::wait(std::move(sending));
    }

    void aDamagedDatabaseIsSetAsideAndTheTillSaysSo()
    {
        Rig rig;
        const QString path = rig.home.databaseFile();
        // The file has to lie in place, already damaged, before the start opens it, and its folder
        // may not exist yet.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeCatalogueFile(path, 3000);
        QVERIFY(overwriteMiddlePages(path, 20));
        QVERIFY(rig.startAndWait());

        const std::optional<QString> aside = rig.services->database().setAsideFile();
        QVERIFY(aside && QFile::exists(*aside));
        SnackBar *bar = SnackBar::current(rig.navigator());
        QVERIFY(bar);
        QCOMPARE(bar->text(), PosApp::damagedDatabaseText(*aside));
        // The till goes on with a new file.
        QCOMPARE(wait(db::CachedResponseStore(rig.services->database()).count()), 0);
    }

    // Said before the first sale, not at the payment: the journal's place
    // leads nowhere, so reads work and the first write fails.
    void aDatabaseThatCannotBeWrittenIsSaidAtStart()
    {
        Rig rig;
        const QString path = rig.home.databaseFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeCatalogueFile(path, 1);
        // The link's target comes first, its name second. SQLite puts its rollback journal beside
        // the database under the name with "-journal" added; this link points into a folder that
        // does not exist, so the journal cannot be created.
        QVERIFY(QFile::link(rig.home.file(QStringLiteral("gone/journal")), path + QStringLiteral("-journal")));
        QVERIFY(rig.startAndWait());

        const std::optional<QString> problem = rig.services->database().writeProblem();
        QVERIFY(problem);
        SnackBar *bar = SnackBar::current(rig.navigator());
        QVERIFY(bar);
        QCOMPARE(bar->text(), PosApp::unwritableDatabaseText(QFileInfo(path).path(), *problem));
    }

    // Pages printed earlier may still lie there: the folder is closed to
    // others before anything runs, not at the next print.
    void aWidePrintFolderIsNarrowedAtStart()
    {
        Rig rig;
        const QString folder = rig.home.file(QStringLiteral("print"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        QVERIFY(rig.startAndWait());
        // On Unix Qt reports the current user's rights as separate User bits beside the Owner
        // bits; they are masked out, leaving the mode itself. 0755 must have become 0700.
        QCOMPARE(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The window wants 1280x800. An area smaller in either direction gives no geometry: 790 is too
    // low although 1920 is wide enough. Otherwise it is centred: (1920-1280)/2 = 320 and
    // (1080-800)/2 = 140. On the second screen the area's own left edge is added, 1920+320 = 2240.
    void windowOpensWithinTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed"); // null: maximised
        QTest::newRow("1366x768 with a panel") << QRect(0, 27, 1366, 741) << QRect();
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QRect();
        QTest::newRow("wide but short") << QRect(0, 0, 1920, 790) << QRect();
        QTest::newRow("just fits") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800);
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QRect(320, 140, 1280, 800);
        QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QRect(2240, 140, 1280, 800);
    }
    void windowOpensWithinTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        // value_or turns "no geometry" into the null rectangle that the rows use for maximised.
        QCOMPARE(MainWindow::startGeometry(available).value_or(QRect()), placed);
    }

    void signInThatCannotBeRememberedSaysSo()
    {
        Rig rig;
        // Switched off before the start, since the sign-in screen already has to show the notice
        // when it first appears.
        rig.store.setAvailable(false);
        QVERIFY(rig.startAndWait());
        auto *notice = rig.rootPage()->findChild<QWidget *>(QStringLiteral("rememberNotice"));
        QVERIFY(notice && notice->isVisible());
        rig.signInOnScreen();
        // The notice went with the sign-in screen, so the same text has to be said again over the
        // home screen. The session itself works as usual; it is just not kept for the next start.
        SnackBar *bar = SnackBar::current(rig.navigator());
        QVERIFY(bar);
        QCOMPARE(bar->text(), LoginScreen::rememberNoticeText());
        QVERIFY(rig.session().signedIn());
        QTRY_VERIFY(rig.sync().isRunning());
    }
};

// Makes a QApplication, which the windows and widgets used here need, and runs the slots of the
// class in the order they are declared.
QTEST_MAIN(TestPosApp)
#include "tst_pos_app.moc"
