// The store of kept actions on an in-process stand-in: an action is written
// down before it leaves, taken away once the service answered (done or
// refused), kept when no answer came (a dropped line, the deadline, a
// gateway's 502-504, a 401); the sync loop's sends take only what no screen
// holds and only the signed-in user's, oldest first, an action kept from an
// earlier run before anything new of its kind, each outcome told once; a
// row that cannot be read is set aside and told, never sent.

#include "data/local/kept_action_store.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"
#include "services/sync/action_store.h"
#include "services/sync/send_action.h"
#include "services/sync/sync_service.h"

#include "core/json.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <memory>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
namespace bj = boost::json;

namespace {

const std::string kPath = "/accounting/expenses";

// A till signed in as `user` against an in-process stand-in; the engine can
// be made again over the same database, as a restart does.
struct Till
{
    explicit Till(const char *user = "u1")
    {
        client.setTimeout(3s);
        client.setUserId(QString::fromLatin1(user));
        client.setToken(QStringLiteral("tok"));
    }
    ~Till()
    {
        server.releaseHung();
        (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000);
    }

    // The engine of a new run over the same database.
    void restart()
    {
        (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000);
        engine = std::make_unique<SyncEngine>(client, home.database, home.preferences);
    }
    ActionStore &actions() { return engine->actions(); }

    // An expense of `amount` sent under `key`: the failure, nullptr when recorded.
    std::exception_ptr expense(double amount, ActionKey key, ActionKind kind = actions::expense)
    {
        key.uuidFor(QString::number(amount));
        ActionRequest request{
            .path = QString::fromStdString(kPath), .body = bj::object{{"amount", amount}}, .amount = amount};
        return failureOf(sendAction(*engine, kind, std::move(request), key));
    }

    QList<db::KeptAction> rows() { return wait(db::KeptActionStore(home.database).all()); }
    std::vector<std::string> sentUuids() const
    {
        std::vector<std::string> out;
        for (const RecordedRequest &r : server.requestsTo("POST", kPath))
            out.emplace_back(r.json().at("clientUuid").as_string());
        return out;
    }

    StandinServer server;
    ApiClient client{server.baseUrl()};
    EngineHome home{client};
    std::unique_ptr<SyncEngine> engine =
        std::make_unique<SyncEngine>(client, home.database, home.preferences);
};

// The texts told so far.
QStringList toldTexts(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).value<ActionReport>().text(QStringLiteral("GHS"));
    return out;
}

} // namespace

class TestActionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the service's answer does to the action written down, and what
    // reaches the screen.
    void anAnswerRemovesItNoAnswerKeepsIt_data()
    {
        QTest::addColumn<int>("status"); // 0: the line drops, -1: the deadline passes
        QTest::addColumn<bool>("kept");
        QTest::newRow("done") << 201 << false;
        QTest::newRow("refused") << 409 << false;
        QTest::newRow("the service failed") << 500 << false;
        QTest::newRow("nobody it knows") << 401 << true;
        QTest::newRow("bad gateway") << 502 << true;
        QTest::newRow("service unavailable") << 503 << true;
        QTest::newRow("gateway timeout") << 504 << true;
        QTest::newRow("line dropped") << 0 << true;
        QTest::newRow("deadline passed") << -1 << true;
    }
    void anAnswerRemovesItNoAnswerKeepsIt()
    {
        QFETCH(int, status);
        QFETCH(bool, kept);
        Till till;
        till.client.setTimeout(500ms);
        const bool done = status >= 200 && status < 300;
        till.server.reply("POST", kPath,
                          status == 0    ? Reply::drop()
                          : status == -1 ? Reply::hang()
                          : done         ? Reply::json(R"({"id":"exp-1"})", status)
                                         : Reply::json(R"({"error":"Closed"})", status));
        ActionKey key;
        const std::exception_ptr failure = till.expense(33.25, key);
        QCOMPARE(failure == nullptr, done);
        if (failure)
            QCOMPARE(notReached(failure), kept);
        QCOMPARE(key.isKept(), kept);
        QCOMPARE(till.rows().size(), kept ? 1 : 0);
        QCOMPARE(till.sentUuids(), std::vector<std::string>{key.pendingUuid().toStdString()});
        if (kept)
            QCOMPARE(till.rows().front().clientUuid, key.pendingUuid());
    }

    // On its way, it is written down whole: were the till to stop now, the
    // restart would have all it needs. A database that cannot write sends nothing.
    void writtenDownBeforeItLeaves()
    {
        Till till;
        till.server.reply("POST", kPath, Reply::hang());
        ActionKey key;
        key.uuidFor(QStringLiteral("a"));
        ActionRequest request{.path = QString::fromStdString(kPath),
                              .body = bj::object{{"amount", 33.25}},
                              .subject = QStringLiteral("2026-03"),
                              .amount = 33.25};
        QCoro::Task<std::optional<bj::value>> sending =
            sendAction(*till.engine, actions::expense, std::move(request), key);
        QTRY_COMPARE(till.server.countOf("POST", kPath), 1);
        const QList<db::KeptAction> rows = till.rows();
        QCOMPARE(rows.size(), 1);
        const db::KeptAction &row = rows.front();
        QCOMPARE(row.clientUuid, key.pendingUuid());
        QCOMPARE(row.kind, QStringLiteral("expense"));
        QCOMPARE(row.method, QStringLiteral("POST"));
        QCOMPARE(row.path, QString::fromStdString(kPath));
        QCOMPARE(json::parse(row.body), json::parse(till.server.requestsTo("POST", kPath).front().body));
        QCOMPARE(row.subject, QStringLiteral("2026-03"));
        QCOMPARE(row.amount, std::optional<QString>(QStringLiteral("33.25")));
        QCOMPARE(row.userId, QStringLiteral("u1"));
        till.server.releaseHung();
        QVERIFY(failureOf(std::move(sending)));
        QVERIFY(key.isKept());

        ActionKey another;
        till.home.database.failOperation(1);
        QVERIFY(till.expense(12, another));
        QCOMPARE(till.server.countOf("POST", kPath), 1);
    }

    // While its screen holds the key, only the screen's button sends it
    // again; let go, the loop sends it once and tells what became of it.
    void theLoopSendsWhatNoScreenHolds()
    {
        Till till;
        till.server.reply("POST", kPath, Reply::drop());
        QSignalSpy told(&till.actions(), &ActionStore::told);
        ActionKey key;
        QVERIFY(till.expense(40, key));
        till.server.reply("POST", kPath, Reply::json(R"({"id":"exp-1"})", 201));
        QCOMPARE(wait(till.actions().sendKept()), 0);
        QCOMPARE(till.sentUuids().size(), size_t(1));
        key.letGo();
        QCOMPARE(wait(till.actions().sendKept()), 1);
        QCOMPARE(wait(till.actions().sendKept()), 0);
        const std::vector<std::string> sent = till.sentUuids();
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[1], sent[0]);
        QCOMPARE(toldTexts(told), QStringList{QStringLiteral("Recorded: expense GHS 40.00")});
        QVERIFY(till.rows().isEmpty());
        QVERIFY(!key.isKept());
    }

    // After a restart only the user who confirmed an action sends it; another
    // user's waits (counted) until that user signs in.
    void afterARestartTheUsersOwnGoFirst()
    {
        Till till;
        till.server.reply("POST", kPath, Reply::drop());
        QVERIFY(till.expense(33.25, ActionKey()));
        QVERIFY(till.expense(12, ActionKey(), actions::hotelPayment));
        till.restart();
        till.server.reply("POST", kPath, Reply::json(R"({"id":"exp-1"})", 201));
        QSignalSpy told(&till.actions(), &ActionStore::told);

        till.client.setUserId(QStringLiteral("u2"));
        QCOMPARE(wait(till.actions().counts()), (db::KeptCounts{2, 0, 0}));
        QCOMPARE(wait(till.actions().sendKept()), 0);
        // A new action of the kind goes first for u2 too: u1's stay kept.
        QVERIFY(!till.expense(5, ActionKey()));
        QCOMPARE(till.sentUuids().size(), size_t(3));

        till.client.setUserId(QStringLiteral("u1"));
        const QList<db::KeptAction> kept = till.rows();
        QCOMPARE(kept.size(), 2);
        // A new expense: the kept one goes out first, under its own UUID; the
        // payment (another kind) is not its business.
        ActionKey fresh;
        QVERIFY(!till.expense(7, fresh));
        const std::vector<std::string> sent = till.sentUuids();
        QCOMPARE(sent.size(), size_t(5));
        QCOMPARE(QString::fromStdString(sent[3]), kept[0].clientUuid);
        QCOMPARE(QString::fromStdString(sent[4]), fresh.pendingUuid());
        QCOMPARE(toldTexts(told), QStringList{QStringLiteral("Recorded after restart: expense GHS 33.25")});
        QCOMPARE(wait(till.actions().sendKept()), 1);
        QCOMPARE(toldTexts(told).last(), QStringLiteral("Recorded after restart: hotel payment GHS 12.00"));
        QVERIFY(till.rows().isEmpty());
    }

    // A kept action the service refuses is told once, with its reason, and forgotten.
    void aRefusalIsToldOnce()
    {
        Till till;
        till.server.reply("POST", kPath, Reply::drop());
        QVERIFY(till.expense(33.25, ActionKey()));
        till.server.reply("POST", kPath, Reply::json(R"({"error":"The period is closed."})", 409));
        QSignalSpy told(&till.actions(), &ActionStore::told);
        QCOMPARE(wait(till.actions().sendKept()), 1);
        QCOMPARE(wait(till.actions().sendKept()), 0);
        QCOMPARE(toldTexts(told),
                 QStringList{QStringLiteral("Not recorded: expense GHS 33.25. The period is closed.")});
        QCOMPARE(till.sentUuids().size(), size_t(2));
        QVERIFY(till.rows().isEmpty());
    }

    // Taken with an answer that does not read: recorded all the same, so a
    // refund waiting on it is not made a second time.
    void anUnreadableAnswerIsRecorded()
    {
        Till till;
        till.server.reply("POST", kPath, Reply::drop());
        QVERIFY(till.expense(33.25, ActionKey()));
        till.server.reply("POST", kPath, Reply::json("{\"id\":", 201));
        QSignalSpy told(&till.actions(), &ActionStore::told);
        QCOMPARE(wait(till.actions().sendKept()), 1);
        QCOMPARE(toldTexts(told), QStringList{QStringLiteral("Recorded: expense GHS 33.25")});
        QVERIFY(till.rows().isEmpty());
    }

    // A row that cannot be read as it was written is not sent (it might move
    // something else): set aside, counted, told once.
    void aDamagedRowIsSetAside_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("why");
        QTest::newRow("body not JSON") << R"("body" = '{"amount":33.25')"
                                       << "not a JSON object";
        QTest::newRow("body of another action") << R"("body" = '{"amount":33.25,"clientUuid":"x"}')"
                                                << "does not carry its own client UUID";
        QTest::newRow("unknown kind") << R"("kind" = 'teleport')"
                                      << "\"teleport\" is unknown";
        QTest::newRow("unknown method") << R"("method" = 'PATCH')"
                                        << "\"PATCH\" is unknown";
        QTest::newRow("another host") << R"("path" = '//evil.example/x')"
                                      << "not one of the service's";
    }
    void aDamagedRowIsSetAside()
    {
        QFETCH(QString, assignment);
        QFETCH(QString, why);
        Till till;
        till.server.reply("POST", kPath, Reply::drop());
        QVERIFY(till.expense(33.25, ActionKey()));
        QVERIFY(wait(till.home.database.withConnection<bool>([assignment](QSqlDatabase &c) {
            return QSqlQuery(c).exec(QStringLiteral("UPDATE \"kept_actions\" SET ") + assignment);
        })));
        till.restart();
        till.server.reply("POST", kPath, Reply::json("{}", 201));
        QSignalSpy told(&till.actions(), &ActionStore::told);
        QCOMPARE(wait(till.actions().sendKept()), 1);
        QCOMPARE(wait(till.actions().sendKept()), 0);
        QCOMPARE(till.sentUuids().size(), size_t(1));
        QCOMPARE(told.size(), 1);
        const ActionReport report = told.front().at(0).value<ActionReport>();
        QCOMPARE(report.outcome, ActionReport::Outcome::damaged);
        QVERIFY2(report.reason.contains(why), qPrintable(report.reason));
        QCOMPARE(wait(till.actions().counts()), (db::KeptCounts{0, 0, 1}));
        QCOMPARE(till.rows().size(), 1);
    }

    // The loop counts what is kept with the outbox and sends it in its pass.
    void theLoopCountsAndSendsThem()
    {
        Till till;
        till.server.reply("POST", kPath, Reply::drop());
        till.server.reply("GET", "/health", Reply::json("{}"));
        SyncService loop(till.client, *till.engine);
        QVERIFY(till.expense(33.25, ActionKey()));
        wait(loop.tick());
        QCOMPARE(loop.pending(), qint64(1));
        QCOMPARE(loop.keptActions(), qint64(1));
        till.server.reply("POST", kPath, Reply::json("{}", 201));
        wait(loop.tick());
        QCOMPARE(loop.pending(), qint64(0));
        QCOMPARE(till.sentUuids().size(), size_t(3));
    }
};

QTEST_GUILESS_MAIN(TestActionStore)
#include "tst_action_store.moc"
