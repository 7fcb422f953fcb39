// A real sale killed at varied moments between "Validate" and the upload's
// answer: the till (this program run as a child) records the sale in its
// outbox, says "confirmed" as the cashier would see it, and uploads to the
// stand-in process; it is killed at once, after a delay, or as soon as it
// confirmed. Each time a restarted till uploads what is pending. In the end
// every confirmed sale is at the service exactly once, and no sale is there
// twice.
#include "standin_process.h"
#include "task_wait.h"
#include "test_home.h"

#include "data/local/app_database.h"
#include "data/local/outbox_store.h"
#include "data/remote/api_client.h"
#include "features/pos/checkout/sale_recording.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>
#include <map>
#include <set>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// The till: `sell` records one sale and uploads, `resume` only uploads.
int runTill(const QStringList &args)
{
    const QString mode = args.at(0), dir = args.at(1), url = args.at(2), token = args.at(3);
    db::AppDatabase database(db::openConnectionAt(dir + QStringLiteral("/till.sqlite")));
    platform::SettingsPreferences preferences(dir + QStringLiteral("/preferences.ini"));
    ApiClient client(url);
    client.setToken(token);
    SyncEngine engine(client, database, preferences);
    if (mode == QLatin1String("sell")) {
        pos::SaleToRecord sale;
        auto line = std::make_shared<pos::CartLine>();
        line->product.id = QStringLiteral("demo-001");
        line->product.name = QStringLiteral("Cola");
        line->quantity = 2;
        line->unitPrice = 6;
        sale.lines << line;
        sale.serials << std::nullopt;
        sale.payment = {{{pos::tender::cash, 12}}, 0, {}};
        sale.facts.now = QDateTime::currentDateTime();
        sale.facts.total = sale.facts.subtotal = 12;
        const pos::RecordedSale done = wait(pos::recordSale(engine, sale));
        std::printf("confirmed %s\n", qPrintable(done.clientUuid));
        std::fflush(stdout);
    }
    try {
        wait(engine.pushPending());
        std::printf("uploaded\n");
    } catch (...) {
        std::printf("upload failed\n");
    }
    std::fflush(stdout);
    return 0;
}

QStringList outboxUuids(const QString &file)
{
    db::AppDatabase database(db::openConnectionAt(file));
    return wait(database.run<QStringList>(QStringLiteral("uuids"), [](QSqlDatabase &db) {
        QStringList out;
        QSqlQuery q(QStringLiteral("SELECT client_uuid FROM outbox_items"), db);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }));
}

} // namespace

class TestSaleCrash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedBetweenValidateAndTheUploadsAnswer()
    {
        TestHome home;
        StandinProcess service(home.path() + QStringLiteral("/service"));
        const QString token = QString::fromStdString(service.signIn(kDemoAdmin));
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(service.port());
        const QString till = home.path() + QStringLiteral("/till");
        QDir().mkpath(till);
        const QString self = QCoreApplication::applicationFilePath();

        std::set<QString> confirmed;
        constexpr int runs = 24;
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            child.start(self, {QStringLiteral("--till"), QStringLiteral("sell"), till, url, token});
            QVERIFY(child.waitForStarted());
            // Killed: right away, after a delay across the sale's life, or
            // as soon as the sale was confirmed (before the upload's answer).
            if (run % 3 == 2) {
                while (child.state() == QProcess::Running && !child.canReadLine())
                    child.waitForReadyRead(5);
            } else {
                QTest::qWait((run * 37) % 400);
            }
            child.kill();
            child.waitForFinished();
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                if (line.startsWith("confirmed "))
                    confirmed.insert(QString::fromUtf8(line.mid(10)));
            }
            // The till starts again and uploads what waits.
            QProcess resume;
            resume.start(self, {QStringLiteral("--till"), QStringLiteral("resume"), till, url, token});
            QVERIFY(resume.waitForFinished(60000));
        }
        QVERIFY2(confirmed.size() >= 4, "too few runs got as far as confirming");

        std::map<QString, int> atService;
        const Answer held = service.get("/sync/documents?entity=sales_order", token.toStdString());
        const boost::json::value heldJson = held.json();
        for (const auto &d : heldJson.at("documents").as_array()) {
            const auto &o = d.as_object();
            const auto &payload = o.contains("payload") ? o.at("payload").as_object() : o;
            ++atService[QString::fromStdString(std::string(payload.at("clientUuid").as_string()))];
        }
        for (const auto &[uuid, times] : atService)
            QVERIFY2(times == 1, qPrintable(uuid + QStringLiteral(" is at the service twice")));
        const QStringList outbox = outboxUuids(till + QStringLiteral("/till.sqlite"));
        for (const QString &uuid : confirmed) {
            QVERIFY2(atService.count(uuid) == 1,
                     qPrintable(uuid + QStringLiteral(" confirmed but not uploaded")));
            QVERIFY(outbox.contains(uuid));
        }
        // Whatever reached the service came from this till's outbox.
        for (const auto &[uuid, times] : atService)
            QVERIFY(outbox.contains(uuid));
        service.stop();
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--till"))
        return runTill(args.mid(2));
    TestSaleCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pos_sale_crash.moc"
