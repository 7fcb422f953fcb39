// The outbox under faults: every database statement of an enqueue-and-upload
// cycle failing in turn, and a till process killed at varied moments while
// it enqueues and uploads. Each run must end with every document at the
// service exactly once and nothing left pending.
#include "data/local/db_error.h"
#include "services/sync/submit_or_queue.h"

#include "outbox_sale.h"
#include "sync_rig.h"

#include <QProcess>
#include <QTest>

#include <atomic>
#include <csignal>
#include <map>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
namespace bj = boost::json;

namespace {

// What the callers of one cycle were told was recorded.
struct Recorded
{
    bool a = false;
    bool b = false;
    bool c = false; // the payment posted directly, queued when unanswered
};

template <typename T> bool succeeded(QCoro::Task<T> task)
{
    return failureOf(std::move(task)) == nullptr;
}

// Two sales to the outbox, a payment posted without answer, two uploads;
// each step on its own, as the screens and the loop would run them.
void runCycle(SyncRig &rig, Recorded &done)
{
    done.a = succeeded(rig.engine.enqueue(documents::salesOrder, sale(1), saleUuid(1)));
    done.b = succeeded(rig.engine.enqueue(documents::salesOrder, sale(2), saleUuid(2)));
    done.c = succeeded(submitOrQueue(rig.engine, documents::payment, sale(3)));
    for (int i = 0; i < 2; ++i) {
        succeeded(rig.engine.pushPending());
        succeeded(rig.engine.counts());
    }
}

// The callers retry what failed; then uploads run until nothing waits.
void recover(SyncRig &rig, const Recorded &done)
{
    if (!done.a)
        wait(rig.engine.enqueue(documents::salesOrder, sale(1), saleUuid(1)));
    if (!done.b)
        wait(rig.engine.enqueue(documents::salesOrder, sale(2), saleUuid(2)));
    if (!done.c)
        wait(submitOrQueue(rig.engine, documents::payment, sale(3)));
    for (int i = 0; i < 3 && wait(rig.engine.pendingCount()) > 0; ++i)
        wait(rig.engine.pushPending());
}

// How often the service holds each numbered document.
std::map<int64_t, int> heldNumbers(const PushStore &store)
{
    std::map<int64_t, int> out;
    for (const auto &[uuid, doc] : store.documents())
        ++out[json::parse(std::string_view(doc.payload)).as_object().at("number").as_int64()];
    return out;
}

} // namespace

class TestOutboxReliability : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void injectedDatabaseFaults()
    {
        int cleanOperations = 0;
        for (int failing = 1; failing < 100 && cleanOperations == 0; ++failing) {
            SyncRig rig;
            rig.server.reply("POST", "/payments", Reply::drop());
            int operations = 0;
            QString failed;
            rig.database.setFaultHook([&](int n, const QString &name) {
                operations = n;
                if (n == failing) {
                    failed = name;
                    throw db::DatabaseError(QStringLiteral("Injected fault"));
                }
            });
            Recorded done;
            runCycle(rig, done);
            rig.database.setFaultHook({});
            if (failed.isEmpty())
                cleanOperations = operations;

            recover(rig, done);
            const QByteArray where = QByteArray::number(failing) + ' ' + failed.toUtf8();
            QVERIFY2((heldNumbers(rig.store) == std::map<int64_t, int>{{1, 1}, {2, 1}, {3, 1}}),
                     where.constData());
            for (const auto &[uuid, doc] : rig.store.documents())
                QVERIFY2(rig.store.timesStored(uuid) == 1, where.constData());
            QVERIFY2((wait(rig.engine.counts()) == db::OutboxCounts{0, 0}), where.constData());
            const QList<db::OutboxItem> rows = outboxRows(rig.database);
            QVERIFY2(rows.size() == 3, where.constData());
            for (const db::OutboxItem &row : rows)
                QVERIFY2(row.synced && row.attempts == 0, where.constData());
        }
        // Every statement of the cycle had its turn.
        QVERIFY(cleanOperations >= 10);
    }

    void killedTillLosesAndDuplicatesNothing()
    {
        constexpr int count = 150;
        constexpr int runs = 30;
        StandinServer server;
        const QString worker = QStringLiteral(OUTBOX_WORKER);
        int killed = 0;
        for (int run = 0; run < runs; ++run) {
            TestHome home;
            PushStore store;
            store.install(server);
            QProcess till;
            till.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            std::atomic<qint64> pid{0};
            // Killed at varied moments: run % 3 == 0 after a delay anywhere
            // from start-up to the last upload (the worker runs for about
            // 300 ms here); == 1 when an upload reached the service, before
            // it is applied; == 2 after the service applied it, before it
            // answers.
            const int mode = run % 3;
            const int atRequest = 1 + (run / 3) % 6;
            auto killTill = [&pid] {
                if (pid > 0)
                    ::kill(pid_t(pid.load()), SIGKILL);
            };
            if (mode == 1)
                store.setBeforeApplying([=](int request) {
                    if (request != atRequest)
                        return true;
                    killTill();
                    return false;
                });
            if (mode == 2)
                store.setOnApplied([=](int request) {
                    if (request == atRequest)
                        killTill();
                });
            till.start(worker, {server.baseUrl(), QString::number(count)});
            QVERIFY(till.waitForStarted());
            pid = till.processId();
            if (mode == 0 && !till.waitForFinished(10 + run / 3 * 30))
                till.kill();
            // However long a loaded machine takes: the test's own limit stops a hang.
            QVERIFY2(till.state() == QProcess::NotRunning || till.waitForFinished(-1),
                     QByteArray("run " + QByteArray::number(run)).constData());
            store.setBeforeApplying({});
            store.setOnApplied({});
            killed += till.exitStatus() == QProcess::CrashExit;

            QProcess restarted;
            restarted.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            restarted.start(worker, {server.baseUrl(), QString::number(count)});
            QVERIFY(restarted.waitForFinished(-1));
            QCOMPARE(restarted.exitStatus(), QProcess::NormalExit);
            QCOMPARE(restarted.exitCode(), 0);

            const QByteArray where = "run " + QByteArray::number(run);
            const std::map<int64_t, int> held = heldNumbers(store);
            QVERIFY2(held.size() == size_t(count), where.constData());
            for (const auto &[number, times] : held)
                QVERIFY2(number >= 0 && number < count && times == 1, where.constData());
            for (const auto &[uuid, doc] : store.documents())
                QVERIFY2(store.timesStored(uuid) == 1, where.constData());
            db::AppDatabase database(db::openConnection());
            QVERIFY2((wait(db::OutboxStore(database).counts()) == db::OutboxCounts{0, 0}), where.constData());
            QVERIFY2(outboxRows(database).size() == count, where.constData());
        }
        QVERIFY2(killed >= 20, QByteArray::number(killed).constData());
    }
};

QTEST_GUILESS_MAIN(TestOutboxReliability)
#include "tst_outbox_reliability.moc"
