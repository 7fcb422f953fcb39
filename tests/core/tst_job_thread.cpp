// A job thread stopping while other threads, or its own jobs, still post:
// every job either runs or is refused with JobThreadStopped, its future
// always settles (never left waiting, never cancelled), nothing is touched
// after the thread is gone.
#include "core/job_thread.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace tandivo;

namespace {

enum class Settled { Ran, Refused, Other };

Settled settledAs(QFuture<int> &f)
{
    try {
        f.waitForFinished(); // rethrows a stored exception
    } catch (const JobThreadStopped &) {
        return Settled::Refused;
    } catch (...) {
        return Settled::Other;
    }
    // A promise dropped unsettled ends cancelled, with no result.
    return f.resultCount() == 1 && f.result() == 7 ? Settled::Ran : Settled::Other;
}

} // namespace

class TestJobThread : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void postingWhileStopping_data()
    {
        QTest::addColumn<bool>("fromJobs"); // the worker's own jobs post, else another thread
        QTest::newRow("another thread posts") << false;
        QTest::newRow("jobs post follow-ups") << true;
    }

    void postingWhileStopping()
    {
        QFETCH(bool, fromJobs);
        for (int round = 0; round < 200; ++round) {
            auto jobs = std::make_unique<JobThread>(QStringLiteral("test-jobs"));
            std::mutex lock;
            std::vector<QFuture<int>> futures;
            std::atomic<bool> refused{false};
            const auto postOne = [&] {
                QFuture<int> f = jobs->run<int>([] { return 7; });
                const std::lock_guard<std::mutex> hold(lock);
                futures.push_back(f);
            };
            std::thread poster;
            std::function<void()> chain;
            if (fromJobs) {
                // Each job posts the next, until the thread refuses.
                chain = [&] {
                    if (!jobs->post(chain))
                        refused = true;
                    postOne();
                };
                jobs->post(chain);
            } else {
                poster = std::thread([&] {
                    while (!refused) {
                        postOne();
                        const std::lock_guard<std::mutex> hold(lock);
                        refused = futures.back().isFinished() && futures.back().resultCount() == 0;
                    }
                });
            }
            std::this_thread::sleep_for(std::chrono::microseconds(round % 20 * 10));
            jobs->stop();
            if (poster.joinable())
                poster.join();
            QVERIFY(refused || fromJobs);
            for (QFuture<int> &f : futures)
                QVERIFY(settledAs(f) != Settled::Other);
            QVERIFY(!jobs->post([] {}));
        }
    }

    // Jobs posted before stop() all run, in order.
    void stopRunsWhatWasPosted()
    {
        JobThread jobs(QStringLiteral("test-jobs"));
        std::vector<int> order;
        for (int i = 0; i < 100; ++i)
            jobs.post([&order, i] { order.push_back(i); });
        jobs.stop();
        QCOMPARE(order.size(), size_t(100));
        QVERIFY(std::is_sorted(order.begin(), order.end()));
    }
};

QTEST_GUILESS_MAIN(TestJobThread)
#include "tst_job_thread.moc"
