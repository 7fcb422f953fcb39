// The sync loop with short intervals against the in-process stand-in service:
// re-arming after each pass, passes that never overlap, notifications when
// the line drops and comes back, cached answers and staleSince, parked rows,
// start called twice, a loop gone while it counts, and the pull of
// reference data beside the loop.
#include "data/local/response_cache.h"
#include "services/sync/sync_service.h"

#include "refused_writes.h"
#include "sync_rig.h"

#include "core/async.h"

#include <QSignalSpy>

#include <QTest>
#include <atomic>
#include <memory>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
namespace bj = boost::json;

Q_DECLARE_METATYPE(tandivo::test::Reply)

namespace {

// The sync rig with its loop; every notification is recorded as the
// read-outs it carried.
struct LoopRig : SyncRig
{
    LoopRig()
    {
        service.setIntervals(60s, 30s); // far beyond the test, unless a test shortens them
        QObject::connect(&service, &SyncService::changed, [this] {
            notes << QStringLiteral("online=%1 pending=%2 parked=%3 stale=%4")
                         .arg(service.online())
                         .arg(service.pending())
                         .arg(service.parked())
                         .arg(service.staleSince().has_value());
        });
    }
    // A health check the loop started may still be on the line: let it end
    // before the client goes, or its coroutine is left behind.
    ~LoopRig()
    {
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000))
            qWarning("a request was still under way when the test ended");
    }
    QStringList enqueue(int n) { return enqueueSales(engine, n); }

    SyncService service{client, engine};
    QStringList notes;
};

// A pull answer with empty lists, `padding` (white space) before its end.
std::string emptyPull(const std::string &padding = {})
{
    return R"({"products":[],"customers":[],"stockItems":[])" + padding + "}";
}

QString note(bool online, int pending, int parked = 0, bool stale = false)
{
    return QStringLiteral("online=%1 pending=%2 parked=%3 stale=%4")
        .arg(online)
        .arg(pending)
        .arg(parked)
        .arg(stale);
}

} // namespace

class TestSyncService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idlePassTouchesNothing()
    {
        LoopRig rig;
        rig.server.reply("GET", "/products", Reply::drop());
        // Before start the loop does not listen: a request without answer leaves online as it is.
        QVERIFY(failureOf(rig.client.get(QStringLiteral("/products"))));
        QVERIFY(rig.service.online());
        QVERIFY(!rig.service.armedInterval());

        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 0);
        QVERIFY(rig.notes.isEmpty());
        QVERIFY(rig.service.online());
        QVERIFY(!rig.service.staleSince());
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms));
        QVERIFY(rig.service.allUploaded());
    }

    void passUploadsAndReArmsByWhatWaits()
    {
        LoopRig rig;
        const QStringList uuids = rig.enqueue(3);
        rig.store.refuse(uuids[2].toStdString(), bj::object{{"status", "rejected"}});

        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(rig.notes, QStringList({note(true, 3), note(true, 1)}));
        QCOMPARE(rig.service.armedInterval(), std::optional(30000ms)); // a row still waits

        rig.store.forgive(uuids[2].toStdString());
        wait(rig.service.tick());
        QCOMPARE(rig.notes.mid(2), QStringList({note(true, 0)}));
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms)); // nothing waits
        QCOMPARE(rig.store.size(), size_t(3));
    }

    void timerRunsPassesByItself()
    {
        LoopRig rig;
        rig.service.setIntervals(30ms, 10ms);
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        rig.enqueue(2); // a sale while the loop idles: the next timed pass sends it
        QTRY_COMPARE(rig.store.size(), size_t(2));
        QTRY_COMPARE(rig.service.pending(), 0);
        QTRY_COMPARE(rig.service.armedInterval(), std::optional(30ms));
    }

    void passesNeverOverlap()
    {
        LoopRig rig;
        rig.service.setIntervals(10ms, 10ms);
        rig.enqueue(2);
        rig.server.reply("POST", "/sync/push", Reply::hang());
        rig.service.start();
        QTRY_COMPARE(rig.server.countOf("POST", "/sync/push"), 1);
        QVERIFY(rig.service.isBusy());
        // The till asks for a pass and the timer fires again and again meanwhile.
        wait(rig.service.tick(), 1s);
        spin(150);
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 1);

        rig.store.install(rig.server);
        rig.server.releaseHung(); // that upload gets no answer; a later pass sends the rows
        QTRY_COMPARE(rig.store.size(), size_t(2));
        QTRY_COMPARE(rig.service.pending(), 0);
        QTRY_VERIFY(rig.service.online());
    }

    void lineDropNotifiesOnce()
    {
        LoopRig rig;
        rig.enqueue(2);
        rig.server.reply("POST", "/sync/push", Reply::drop());
        rig.server.reply("GET", "/products", Reply::drop());
        rig.server.reply("GET", "/health", Reply::drop());
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        // The upload's own missing answer turns online false; the failing pass adds nothing.
        QCOMPARE(rig.notes, QStringList({note(true, 2), note(false, 2)}));
        QCOMPARE(rig.service.armedInterval(), std::optional(30000ms));

        QVERIFY(failureOf(rig.client.get(QStringLiteral("/products"))));
        wait(rig.service.tick());
        QCOMPARE(rig.notes.size(), 2);
        QCOMPARE(wait(rig.engine.pendingCount()), 2);
    }

    void cachedAnswerMarksStaleUntilTheNextAnswer()
    {
        LoopRig rig;
        ManualClock clock(QDateTime::fromSecsSinceEpoch(1700000000));
        db::ResponseCache cache(rig.database, 400, clock);
        rig.client.setCache(&cache);
        wait(cache.save(rig.client.cacheKey(QStringLiteral("/settings"), {}),
                        QStringLiteral(R"({"name":"Shop"})")));
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());

        rig.server.reply("GET", "/settings", Reply::drop());
        QVERIFY(wait(rig.client.get(QStringLiteral("/settings"))));
        QCOMPARE(rig.service.staleSince(), std::optional(QDateTime::fromSecsSinceEpoch(1700000000)));
        QCOMPARE(rig.notes, QStringList({note(false, 0), note(false, 0, 0, true)}));

        // A sale while offline is counted at once; the next answered request
        // brings the line back and starts a pass at once.
        rig.enqueue(1);
        QTRY_COMPARE(rig.notes.value(2), note(false, 1, 0, true));
        rig.server.reply("GET", "/settings", Reply::json(R"({"name":"Shop"})"));
        wait(rig.client.get(QStringLiteral("/settings")));
        QVERIFY(!rig.service.staleSince());
        QVERIFY(rig.service.online());
        QCOMPARE(rig.notes.value(3), note(true, 1));
        QTRY_COMPARE(rig.store.size(), size_t(1));
        QTRY_COMPARE(rig.service.pending(), 0);
    }

    void parkedRowsKeepTheOutboxFromCountingAsUploaded()
    {
        LoopRig rig;
        const QStringList uuids = rig.enqueue(2);
        QVERIFY(editOutboxRow(rig.database, uuids[1], QStringLiteral("\"attempts\" = 4")));
        rig.store.refuse(uuids[1].toStdString(),
                         bj::object{{"status", "rejected"}, {"error", "Closed period"}});

        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(rig.notes, QStringList({note(true, 2), note(true, 0, 1)}));
        QVERIFY(!rig.service.allUploaded());
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms)); // parked rows are not waited for

        wait(rig.service.tick());
        QCOMPARE(rig.notes.size(), 2);
        QCOMPARE(rig.service.parked(), 1);
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 1);
    }

    void refusedUploadCountsNoAttempt()
    {
        LoopRig rig;
        int signedOut = 0;
        rig.client.setToken(QStringLiteral("t0k"));
        rig.client.setOnUnauthorized([&] {
            ++signedOut;
            rig.client.setToken(std::nullopt);
        });
        const QStringList uuids = rig.enqueue(1);
        rig.server.reply("POST", "/sync/push", Reply::json(R"({"error":"expired"})", 401));
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(signedOut, 1);
        QCOMPARE(rig.notes, QStringList({note(true, 1), note(true, 1)}));
        QCOMPARE(outboxRow(rig.database, uuids[0]).attempts, 0);
        QCOMPARE(rig.service.armedInterval(), std::optional(30000ms));

        // After the next sign-in the following pass uploads with the new token.
        rig.client.setToken(QStringLiteral("t1k"));
        rig.store.install(rig.server);
        wait(rig.service.tick());
        QCOMPARE(rig.service.pending(), 0);
        QCOMPARE(rig.server.requestsTo("POST", "/sync/push").back().header("Authorization"),
                 std::string("Bearer t1k"));
    }

    void queuedDocumentIsCountedAtOnce()
    {
        LoopRig rig;
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms));

        rig.enqueue(1); // no pass runs: the outbox says so
        QTRY_COMPARE(rig.service.pending(), 1);
        QCOMPARE(rig.notes, QStringList{note(true, 1)});
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 0);
        QCOMPARE(rig.service.armedInterval(), std::optional(30000ms));
    }

    // A document the disk has no room for is not kept: the read-out says so
    // at once, and the next document kept takes it back.
    void aRefusedWriteIsSaidAtOnce()
    {
        LoopRig rig;
        QVERIFY(refuseWrites(rig.database, Refused::diskFull));
        QSignalSpy changed(&rig.service, &SyncService::changed);
        QVERIFY_THROWS_EXCEPTION(db::WriteFailure, rig.enqueue(1));
        QCOMPARE(rig.service.saveRefusal(), std::optional(db::WriteRefusal::diskFull));
        QCOMPARE(changed.size(), 1);
        QVERIFY(allowWrites(rig.database));
        rig.enqueue(1);
        QCOMPARE(rig.service.saveRefusal(), std::nullopt);
        QCOMPARE(changed.size(), 2);
    }

    // The checkout and the till's chip upload outside a pass: the count
    // follows their verdicts at once, not 20 s later at the next pass.
    void anUploadOutsideAPassIsCountedAtOnce()
    {
        LoopRig rig;
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        const QStringList uuids = rig.enqueue(2);
        QTRY_COMPARE(rig.service.pending(), 2);
        rig.notes.clear();
        rig.store.refuse(uuids[1].toStdString(), bj::object{{"status", "rejected"}});

        QCOMPARE(wait(rig.engine.pushPending()), 1);
        QTRY_COMPARE(rig.service.pending(), 1);
        QCOMPARE(rig.notes, QStringList({note(true, 1)}));

        rig.store.forgive(uuids[1].toStdString());
        QCOMPARE(wait(rig.engine.pushPending()), 1);
        QTRY_VERIFY(rig.service.allUploaded());
        QCOMPARE(rig.notes.mid(1), QStringList({note(true, 0)}));
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms)); // nothing waits
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 2); // the two uploads above, no pass
    }

    void idlePassNoticesADropAndTheReturn()
    {
        LoopRig rig;
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(rig.server.countOf("GET", "/health"), 1);

        rig.server.reply("GET", "/health", Reply::drop());
        wait(rig.service.tick());
        QVERIFY(!rig.service.online());
        QCOMPARE(rig.notes, QStringList{note(false, 0)});
        QCOMPARE(rig.service.armedInterval(), std::optional(30000ms)); // asked again sooner

        rig.server.reply("GET", "/health", Reply::json(R"({"ok":true})"));
        wait(rig.service.tick());
        QVERIFY(rig.service.online());
        QCOMPARE(rig.notes, QStringList({note(false, 0), note(true, 0)}));
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms));
    }

    void offlinePassAsksBeforeUploading()
    {
        LoopRig rig;
        rig.server.reply("GET", "/health", Reply::drop());
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QVERIFY(!rig.service.online());
        rig.enqueue(2);
        QTRY_COMPARE(rig.service.pending(), 2);

        // Still no answer: no upload is tried.
        wait(rig.service.tick());
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 0);
        QVERIFY(!rig.service.online());

        // The service answers again (a refusal is an answer too): the same pass uploads.
        rig.server.reply("GET", "/health", Reply::json(R"({"error":"Not found."})", 404));
        wait(rig.service.tick());
        QVERIFY(rig.service.online());
        QCOMPARE(rig.store.size(), size_t(2));
        QCOMPARE(rig.service.pending(), 0);
    }

    void startTwiceRunsOneLoop()
    {
        LoopRig rig;
        rig.enqueue(2);
        rig.service.start();
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        QCOMPARE(rig.store.requestCount(), 1);
        QCOMPARE(rig.service.armedInterval(), std::optional(60000ms));

        rig.service.stop();
        QVERIFY(!rig.service.armedInterval());
        rig.server.reply("GET", "/products", Reply::drop());
        QVERIFY(failureOf(rig.client.get(QStringLiteral("/products"))));
        QVERIFY(rig.service.online()); // stopped: the callbacks are given back
    }

    // The pull runs beside the loop: sales waiting to upload go while a pull
    // trickles in (one byte every 10 ms), and the pull still lands.
    void aTricklingPullHoldsNoUpload()
    {
        LoopRig rig;
        rig.client.setToken(QStringLiteral("tok"));
        const std::string answer = emptyPull(std::string(300, ' '));
        rig.server.reply("GET", "/sync/pull", Reply::slowly(answer, 1, 10));
        rig.enqueue(2);
        QSignalSpy landed(&rig.service, &SyncService::pullLanded);
        rig.service.pullReferenceData(QStringLiteral("b1"));
        QCOMPARE(rig.service.pullState(), SyncService::PullState::running);
        rig.service.start();
        QTRY_COMPARE(rig.store.size(), size_t(2));
        QCOMPARE(rig.service.pullState(), SyncService::PullState::running);
        QTRY_COMPARE_WITH_TIMEOUT(landed.count(), 1, 30000);
        QCOMPARE(rig.service.pullState(), SyncService::PullState::landed);
        QCOMPARE(rig.server.requestsTo("GET", "/sync/pull").front().param("branchId"), std::string("b1"));
    }

    // A failed pull says why, and is tried again after the retry interval;
    // a sign-in meanwhile asks at once.
    void aFailedPullIsTriedAgain_data()
    {
        QTest::addColumn<Reply>("failure");
        QTest::addColumn<QString>("why");
        QTest::newRow("refused") << Reply::json(R"({"error":"Rebuilding the catalogue"})", 503)
                                 << "Rebuilding the catalogue";
        QTest::newRow("no answer") << Reply::drop() << "No connection to the server.";
    }
    void aFailedPullIsTriedAgain()
    {
        QFETCH(Reply, failure);
        QFETCH(QString, why);
        LoopRig rig;
        rig.client.setToken(QStringLiteral("tok"));
        rig.service.setPullRetryInterval(1h);
        rig.server.reply("GET", "/sync/pull", failure);
        rig.service.pullReferenceData(std::nullopt);
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::failed);
        QCOMPARE(describeException(rig.service.pullError()), why);
        const int failed = rig.server.countOf("GET", "/sync/pull"); // Qt sends a GET again on a dropped line

        rig.server.reply("GET", "/sync/pull", Reply::json(emptyPull()));
        rig.service.pullReferenceData(QStringLiteral("b2"));
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::landed);
        QVERIFY(!rig.service.pullError());
        QCOMPARE(rig.server.countOf("GET", "/sync/pull"), failed + 1);

        // Failing once more: the retry brings it in by itself.
        std::atomic<int> calls = 0;
        rig.server.route("GET", "/sync/pull", [&calls, failure](const RecordedRequest &) {
            return calls++ == 0 ? failure : Reply::json(emptyPull());
        });
        rig.service.setPullRetryInterval(20ms);
        rig.service.pullReferenceData(QStringLiteral("b2"));
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::landed);
        QVERIFY(calls.load() >= 2);
        QCOMPARE(rig.server.requestsTo("GET", "/sync/pull").back().param("branchId"), std::string("b2"));
    }

    // A pull that got no answer is tried again as soon as the service answers.
    void aPullWithoutAnswerIsTriedAgainOnTheReturn()
    {
        LoopRig rig;
        rig.client.setToken(QStringLiteral("tok"));
        rig.service.setPullRetryInterval(1h);
        rig.service.start();
        QTRY_VERIFY(!rig.service.isBusy());
        rig.server.reply("GET", "/sync/pull", Reply::drop());
        rig.service.pullReferenceData(std::nullopt);
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::failed);
        QVERIFY(!rig.service.online());
        const int failed = rig.server.countOf("GET", "/sync/pull");

        rig.server.reply("GET", "/sync/pull", Reply::json(emptyPull()));
        wait(rig.service.tick()); // its health check is answered
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::landed);
        QCOMPARE(rig.server.countOf("GET", "/sync/pull"), failed + 1);
    }

    // Without a token (signed out) a failed pull waits for the next sign-in.
    void aFailedPullWaitsForASignIn()
    {
        LoopRig rig;
        rig.service.setPullRetryInterval(10ms);
        rig.server.reply("GET", "/sync/pull", Reply::json(R"({"error":"Session expired"})", 401));
        rig.service.pullReferenceData(std::nullopt);
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::failed);
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/sync/pull"), 1);
    }

    // A second ask while a pull runs pulls once more when it ends, for the
    // newest branch; never two pulls at once.
    // A loop that goes while it counts (a window closed mid-pass, a test's
    // rig torn down) touches nothing of itself when the count comes back.
    void goneWhileCounting()
    {
        SyncRig rig;
        auto loop = std::make_unique<SyncService>(rig.client, rig.engine);
        startDetached(loop->tick());
        loop.reset();
        QVERIFY(!wait(rig.engine.counts()).pending); // the loop's read comes back before this one
    }

    void askingDuringAPullPullsOnceMore()
    {
        LoopRig rig;
        rig.client.setToken(QStringLiteral("tok"));
        rig.server.reply("GET", "/sync/pull", Reply::json(emptyPull()).delayed(200));
        QSignalSpy landed(&rig.service, &SyncService::pullLanded);
        rig.service.pullReferenceData(QStringLiteral("b1"));
        rig.service.pullReferenceData(QStringLiteral("b2"));
        rig.service.pullReferenceData(QStringLiteral("b3"));
        QTRY_COMPARE(rig.service.pullState(), SyncService::PullState::landed);
        const auto pulls = rig.server.requestsTo("GET", "/sync/pull");
        QCOMPARE(pulls.size(), size_t(2));
        QCOMPARE(pulls[0].param("branchId"), std::string("b1"));
        QCOMPARE(pulls[1].param("branchId"), std::string("b3"));
        QCOMPARE(landed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_sync_service.moc"
