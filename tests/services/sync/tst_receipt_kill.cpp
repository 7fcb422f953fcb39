// A goods receipt survives the death of the till while its request is on
// the way: the till (the application's client, database, outbox and sync
// loop) runs in a child process against the stand-in process through a
// pass-through server that holds the receipt's first request before the
// service reads it. The child is killed with SIGKILL there; the restarted
// till uploads what it had written down, and the stand-in holds the receipt
// exactly once.
#include "data/local/app_database.h"
#include "data/models/product.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/purchasing/purchasing_service.h"
#include "services/sync/action_key.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"

#include "core/json.h"

#include "standin_process.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <mutex>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

constexpr const char *tillArgument = "--till";

// The child: signs in as the owner, then either sends a receipt of one line
// of `productJson` (and waits, to be killed) or, restarted, lets the sync
// loop run until nothing waits in the outbox.
int runTill(const QString &url, const QString &token, const QString &mode, const QString &productJson)
{
    platform::SettingsPreferences prefs(QString::fromLocal8Bit(qgetenv("TANDIVO_HOME")) +
                                        QStringLiteral("/till.ini"));
    db::AppDatabase database(db::openConnection());
    ApiClient client(url);
    client.setToken(token);
    SyncEngine engine(client, database, prefs);
    if (mode == u"send") {
        purchasing::GoodsReceipt receipt;
        receipt.businessCurrency = QStringLiteral("GHS");
        receipt.supplierId = QStringLiteral("sup-nestle");
        receipt.branchId = QStringLiteral("br-accra");
        receipt.reference = QStringLiteral("DN-77");
        purchasing::ReceiptLine line;
        line.product = Product::fromJson(json::parse(productJson.toStdString()).as_object());
        line.qty = 4;
        line.unitCost = 12.5;
        receipt.lines = {line};
        purchasing::PurchasingService purchases(client, engine);
        wait(purchases.receive(std::move(receipt), ActionKey()), std::chrono::minutes(5));
        return 3; // never reached: the request is held until the till is killed
    }
    SyncService loop(client, engine);
    loop.start();
    const bool uploaded = QTest::qWaitFor([&] { return wait(engine.pendingCount()) == 0; }, 60000);
    loop.stop();
    (void)QTest::qWaitFor([&] { return client.unfinished() == 0 && !loop.isBusy(); }, 30000);
    return uploaded ? 0 : 1;
}

} // namespace

class TestReceiptKill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedWhileSendingReceiptIsHeldOnceAfterRestart()
    {
        QTemporaryDir serviceDir;
        StandinProcess service(serviceDir.path());
        const std::string token = service.signIn(kDemoAdmin);
        std::atomic<bool> holding{true};
        std::mutex heldMutex;
        std::string heldBody;
        StandinServer proxy;
        proxy.setFallback([&](const RecordedRequest &r) {
            if (holding && r.method == "POST" && r.path == "/purchases/receive") {
                {
                    std::lock_guard lock(heldMutex);
                    heldBody = r.body;
                }
                holding = false;
                return Reply::hang();
            }
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            std::string auth = r.header("Authorization");
            const std::string bearer = "Bearer ";
            auth = auth.rfind(bearer, 0) == 0 ? auth.substr(bearer.size()) : std::string();
            const Answer a = r.method == "GET" ? service.get(target, auth)
                                               : service.sendText(r.method, target, r.body, auth);
            return Reply::json(a.body, a.status);
        });

        std::string productJson;
        const bj::value products = service.get("/products", token).json();
        for (const bj::value &p : products.as_array())
            if (p.at("id").as_string() == "prod-001")
                productJson = bj::serialize(p);
        QVERIFY(!productJson.empty());
        const auto receipts = [&] {
            const bj::value held = service.get("/sync/documents?entity=purchase_receive", token).json();
            return held.at("documents").as_array();
        };
        const size_t before = receipts().size();

        TestHome home;
        const QString self = QCoreApplication::applicationFilePath();
        QProcess till;
        till.setProcessChannelMode(QProcess::ForwardedChannels);
        till.start(self, {QString::fromLatin1(tillArgument), proxy.baseUrl(), QString::fromStdString(token),
                          QStringLiteral("send"), QString::fromStdString(productJson)});
        QVERIFY(till.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!holding, 60000);
        ::kill(pid_t(till.processId()), SIGKILL);
        QVERIFY(till.waitForFinished(10000));
        QCOMPARE(till.exitStatus(), QProcess::CrashExit);
        QString heldUuid;
        {
            std::lock_guard lock(heldMutex);
            heldUuid = QString::fromStdString(std::string(json::parse(heldBody).at("clientUuid").as_string()));
        }
        QCOMPARE(receipts().size(), before);

        QProcess restarted;
        restarted.setProcessChannelMode(QProcess::ForwardedChannels);
        restarted.start(self, {QString::fromLatin1(tillArgument), proxy.baseUrl(), QString::fromStdString(token),
                               QStringLiteral("resume"), QString()});
        QVERIFY(restarted.waitForFinished(120000));
        QCOMPARE(restarted.exitStatus(), QProcess::NormalExit);
        QCOMPARE(restarted.exitCode(), 0);

        const bj::array after = receipts();
        QCOMPARE(after.size(), before + 1);
        int withHeldUuid = 0;
        for (const bj::value &doc : after)
            withHeldUuid += doc.at("payload").at("clientUuid").as_string() == heldUuid.toStdString();
        QCOMPARE(withHeldUuid, 1);
        proxy.releaseHung();
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], tillArgument) == 0)
        return runTill(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    TestReceiptKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_receipt_kill.moc"
