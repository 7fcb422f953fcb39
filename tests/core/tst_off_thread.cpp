// Work handed off the interface thread by runOffThread and releaseOffThread
// runs on the few shared workers: off the caller's thread, its result or
// exception back on it, a result nobody awaits any more dropped safely; a
// release waits for the loop's next turn (or its time limit) and leaves no
// freed blocks queued unmerged in the heap they came from; the workers run
// what was posted before they end, without hanging.
#include "core/off_thread.h"
#include "core/off_thread_workers.h"

#include "task_wait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TANDIVO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDIVO_OWN_ALLOCATOR 1
#endif
#endif

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

#if defined(__GLIBC__) && !defined(TANDIVO_OWN_ALLOCATOR)
// Freed blocks waiting unmerged on the fast bins of all the process's heaps.
long fastBinBlocks()
{
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    if (!f)
        return -1;
    malloc_info(0, f);
    std::fclose(f);
    // A total a heap, then the process's, last.
    long blocks = 0;
    const char *total = "<total type=\"fast\" count=\"";
    for (const char *at = std::strstr(text, total); at; at = std::strstr(at + 1, total))
        blocks = std::atol(at + std::strlen(total));
    std::free(text);
    return blocks;
}
#endif

QCoro::Task<Qt::HANDLE> threadOfJob()
{
    co_return co_await runOffThread([] { return QThread::currentThreadId(); });
}

// Awaits a slow job for `owner`, and touches it only if it is still there.
QCoro::Task<> resultFor(QPointer<QObject> owner, std::shared_ptr<std::atomic<bool>> gate,
                        std::shared_ptr<bool> delivered)
{
    const QString text = co_await runOffThread([gate] {
        while (!gate->load())
            std::this_thread::sleep_for(1ms);
        return QStringLiteral("done");
    });
    if (owner) {
        owner->setObjectName(text);
        *delivered = true;
    }
}

// Counts the frees of its copies that reach zero, and on which thread.
struct Tracked
{
    std::shared_ptr<std::atomic<Qt::HANDLE>> freedOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
    std::shared_ptr<int> payload = std::make_shared<int>(1);
    Tracked() = default;
    Tracked(const Tracked &) = default;
    Tracked(Tracked &&other) noexcept = default;
    ~Tracked()
    {
        if (payload && payload.use_count() == 1)
            freedOn->store(QThread::currentThreadId());
    }
};

// Notes, once a ready future is awaited, whether its starter had run on.
QCoro::Task<> awaitReady(const bool *starterRanOn, bool *seen)
{
    co_await tandivo::detail::laterTurnAfter(QtFuture::makeReadyFuture());
    *seen = *starterRanOn;
}

} // namespace

class TestOffThread : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The heap as the application keeps it (a large list's array gets pages of its own).
    void initTestCase() { keepFreedHeapForReuse(); }

    void jobsRunOffTheCallersThreadOnFewThreads()
    {
        QSet<Qt::HANDLE> threads;
        for (int i = 0; i < 20; ++i) {
            const Qt::HANDLE ran = wait(threadOfJob());
            QVERIFY(ran != QThread::currentThreadId());
            threads.insert(ran);
        }
        // The same few threads, not one a job.
        QVERIFY2(threads.size() <= 3, qPrintable(QString::number(threads.size())));
    }

    void resultsAndErrorsComeBack()
    {
        QCOMPARE(wait(runOffThread([] { return std::vector<int>(1000, 7); })).size(), size_t(1000));
        const std::exception_ptr failed =
            failureOf(runOffThread([]() -> int { throw std::runtime_error("unreadable"); }));
        QVERIFY(failed);
        try {
            std::rethrow_exception(failed);
        } catch (const std::runtime_error &e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("unreadable"));
        }
    }

    // A warm worker may end a short job before it is awaited: the awaiting
    // code still goes on only on a later turn, after its starter has run on.
    void anEndedJobIsTakenUpOnALaterTurn()
    {
        bool starterRanOn = false;
        bool seenByTheAwait = false;
        QCoro::Task<> awaiting = awaitReady(&starterRanOn, &seenByTheAwait);
        starterRanOn = true;
        wait(std::move(awaiting));
        QVERIFY(seenByTheAwait);
    }

    void jobsOverlapUpToTheWorkers()
    {
        // Three jobs that each wait for the others to start end only if they run at once.
        auto started = std::make_shared<std::atomic<int>>(0);
        std::vector<QCoro::Task<bool>> tasks;
        for (int i = 0; i < 3; ++i) {
            tasks.push_back(runOffThread([started] {
                started->fetch_add(1);
                QElapsedTimer waited;
                waited.start();
                while (started->load() < 3 && waited.elapsed() < 5000)
                    std::this_thread::sleep_for(1ms);
                return started->load() == 3;
            }));
        }
        for (QCoro::Task<bool> &t : tasks)
            QVERIFY(wait(std::move(t)));
    }

    void aResultWhoseOwnerIsGoneIsDropped()
    {
        auto gate = std::make_shared<std::atomic<bool>>(false);
        auto delivered = std::make_shared<bool>(false);
        auto *owner = new QObject;
        QCoro::Task<> awaiting = resultFor(QPointer<QObject>(owner), gate, delivered);
        delete owner;
        gate->store(true);
        wait(std::move(awaiting));
        QVERIFY(!*delivered);
        // The workers go on serving.
        QVERIFY(wait(threadOfJob()) != QThread::currentThreadId());
    }

    void aReleaseWaitsForTheNextTurn()
    {
        Tracked value;
        auto freedOn = value.freedOn;
        releaseOffThread(std::move(value));
        // Not before this turn of the loop ends (unless its time limit passed).
        QElapsedTimer turn;
        turn.start();
        std::this_thread::sleep_for(20ms);
        if (turn.elapsed() < OffThreadWorkers::kHeldAtMost.count() / 2)
            QCOMPARE(freedOn->load(), Qt::HANDLE(nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(freedOn->load() != nullptr, 5000);
        QVERIFY(freedOn->load() != QThread::currentThreadId());
        QTRY_COMPARE_WITH_TIMEOUT(releasesRunning(), 0, 5000);
    }

    // Lists made on a thread of its own (as a streamed list is), then freed
    // on a worker, let go by releaseOffThread or held by a job's work: their
    // blocks are merged as they go, not queued in the heap they came from for
    // the next thread that frees a large block there to merge all at once
    // (the interface thread, held for a tenth of a second by a hundred
    // thousand records).
    void freedOffThreadLeavesNoUnmergedBlocks()
    {
#if !defined(__GLIBC__) || defined(TANDIVO_OWN_ALLOCATOR)
        QSKIP("the C library's heap is not the one in use");
#else
        constexpr int blocks = 200000;
        using List = std::vector<std::unique_ptr<char[]>>;
        List released;
        List held;
        // The maker stays until the end, so that no other thread takes its heap over.
        std::atomic<bool> made{false};
        std::atomic<bool> done{false};
        std::thread maker([&] {
            for (List *list : {&released, &held}) {
                list->reserve(blocks);
                for (int i = 0; i < blocks; ++i)
                    list->push_back(std::make_unique<char[]>(24));
            }
            made = true;
            while (!done)
                std::this_thread::sleep_for(1ms);
        });
        const auto joined = qScopeGuard([&] {
            done = true;
            maker.join();
        });
        while (!made)
            std::this_thread::sleep_for(1ms);
        for (const bool release : {true, false}) {
            // No walk of the freed heap runs meanwhile (one follows a release): it merges them anyway.
            QTRY_VERIFY_WITH_TIMEOUT(!returningFreedHeap(), 10000);
            const long before = fastBinBlocks();
            if (release)
                releaseOffThread(std::move(released));
            else
                QCOMPARE(wait(runOffThread([list = std::move(held)] { return list.size(); })),
                         size_t(blocks));
            QTRY_COMPARE_WITH_TIMEOUT(OffThreadWorkers::shared().pending(), 0, 10000);
            const long queued = fastBinBlocks() - before;
            QVERIFY2(queued < blocks / 10,
                     qPrintable(QStringLiteral("%1 queued, %2")
                                    .arg(queued)
                                    .arg(release ? QStringLiteral("released") : QStringLiteral("held"))));
        }
#endif
    }

    void aReleaseGoesWhenTheLoopDoesNotTurn()
    {
        Tracked value;
        auto freedOn = value.freedOn;
        releaseOffThread(std::move(value));
        // A caller that spins without the loop, as some waits do.
        QElapsedTimer waited;
        waited.start();
        while (freedOn->load() == nullptr && waited.elapsed() < 5000)
            std::this_thread::sleep_for(1ms);
        QVERIFY(freedOn->load() != nullptr);
        QVERIFY(waited.elapsed() < 5000);
    }

    void workersRunWhatWasPostedBeforeTheyEnd_data()
    {
        QTest::addColumn<bool>("held"); // posted as a release from the loop's thread
        QTest::addColumn<bool>("drained"); // drained before they end, as the application's end does
        QTest::newRow("posted") << false << false;
        QTest::newRow("held for the next turn") << true << false;
        QTest::newRow("posted, drained") << false << true;
        QTest::newRow("held, drained") << true << true;
    }

    void workersRunWhatWasPostedBeforeTheyEnd()
    {
        QFETCH(bool, held);
        QFETCH(bool, drained);
        auto ran = std::make_shared<std::atomic<int>>(0);
        QElapsedTimer ending;
        {
            OffThreadWorkers workers(2);
            for (int i = 0; i < 50; ++i) {
                const auto job = [ran] {
                    std::this_thread::sleep_for(1ms);
                    ran->fetch_add(1);
                };
                if (held)
                    workers.postAfterThisTurn(job);
                else
                    workers.post(job);
            }
            // A job posting another while the workers end: it runs too.
            workers.post([ran, &workers] { workers.post([ran] { ran->fetch_add(1); }); });
            if (drained) {
                workers.drain();
                QCOMPARE(ran->load(), 51);
                QCOMPARE(workers.pending(), 0);
                // The threads stay for what comes after.
                workers.post([ran] { ran->fetch_add(1); });
            }
            ending.start();
        }
        QCOMPARE(ran->load(), drained ? 52 : 51);
        QVERIFY(ending.elapsed() < 5000);
        // The loop's turn asked for by the held jobs finds the workers gone and does nothing.
        QTest::qWait(10);
    }
};

QTEST_GUILESS_MAIN(TestOffThread)
#include "tst_off_thread.moc"
