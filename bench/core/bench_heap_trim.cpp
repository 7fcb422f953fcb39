// Handing the freed heap back while the user works. A structure of about
// 400 MB in small blocks (as records and their texts are) is built on the
// interface thread, so that its memory lies in the heap that thread
// allocates from, and let go with releaseOffThread, which asks for the walk
// as a screen let go does. The interface thread beats every 5 ms, as a
// heartbeat timer, and at each beat takes a block too large for its
// thread's cache, as painting does (so it needs the heap's lock). In the
// rounds (paired, times are the longest gap between two beats):
//   BM_WalkAskedWhileWorking: the user gives input at every beat for 2 s
//     after the free, then stops; the longest gap while the user works;
//   BM_NoWalkWhileWorking: the same with the free done on a thread of its
//     own and no walk asked for (the bare beat under the same work).
// Before the rounds, once each: where the free memory lies before the walk
// (main heap, other heaps), the resident size before and after it, and
// the stall of a walk begun at once, as it was before it waited for the
// interface to be quiet, and of the walk that waited (seen by a beat with
// no user at work). Prints `check heap-trim-stall-while-working-ms` (the
// worst round) and the ratio of the medians' pairs.
//
//   taskset -c 0,1 bench_heap_trim

#include "bench_ratio.h"
#include "core/heap_reuse.h"
#include "core/off_thread.h"
#include "heap_arenas.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace tandivo;

namespace {

constexpr size_t kHeldBytes = size_t(400) * 1024 * 1024;
constexpr int kBeatMs = 5;
constexpr int kWorkMs = 2000;
constexpr int kRounds = 3;

using Blocks = std::vector<std::unique_ptr<char[]>>;

// Blocks of 48 to 1,500 bytes, every page written; every 16th stays, so that
// what is freed lies in runs between blocks in use, as after a real screen.
struct Built
{
    Blocks freed;
    Blocks kept;
};

Built build()
{
    Built b;
    size_t total = 0;
    unsigned seed = 12345;
    for (size_t i = 0; total < kHeldBytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t n = 48 + (seed >> 8) % 1452;
        auto p = std::make_unique<char[]>(n);
        std::memset(p.get(), int(i), n);
        total += n;
        (i % 16 == 0 ? b.kept : b.freed).push_back(std::move(p));
    }
    return b;
}

// A receiver for the user's keys.
QObject &keyTarget()
{
    static QObject target;
    return target;
}

// Beats every 5 ms until `until` holds, giving a key at each beat while
// `working` holds; returns the longest gap between beats (ms) while working.
double beat(const std::function<bool()> &working, const std::function<bool()> &until,
            double *idleGapMs = nullptr)
{
    QElapsedTimer since;
    since.start();
    double longestWorking = 0;
    double longestIdle = 0;
    QElapsedTimer deadline;
    deadline.start();
    while (!until() && deadline.elapsed() < 60000) {
        // A gap counts as the user's when they were at work as it began.
        const bool work = working();
        QThread::msleep(kBeatMs);
        const double gap = double(since.nsecsElapsed()) / 1e6;
        since.restart();
        (work ? longestWorking : longestIdle) = std::max(work ? longestWorking : longestIdle, gap);
        if (work) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(&keyTarget(), &key);
        }
        // A block past the thread's cache: taken under the heap's lock.
        void *block = std::malloc(64 * 1024);
        benchmark::DoNotOptimize(block);
        std::free(block);
        QCoreApplication::processEvents();
    }
    if (idleGapMs)
        *idleGapMs = longestIdle;
    return longestWorking;
}

// The walk's end, waited for without input (the user has stopped).
void awaitWalk()
{
    beat([] { return false; }, [] { return !returningFreedHeap() && releasesRunning() == 0; });
}

double residentMb()
{
    return double(bench::statusKb("VmRSS")) / 1024.0;
}

double g_worstWorkingMs = 0;

void BM_WalkAskedWhileWorking(benchmark::State &state)
{
    for (auto _ : state) {
        Built b = build();
        QElapsedTimer work;
        work.start();
        releaseOffThread(std::move(b.freed));
        const double gap =
            beat([&] { return work.elapsed() < kWorkMs; }, [&] { return work.elapsed() >= kWorkMs; });
        g_worstWorkingMs = std::max(g_worstWorkingMs, gap);
        state.SetIterationTime(gap / 1e3);
        awaitWalk();
    }
}

void BM_NoWalkWhileWorking(benchmark::State &state)
{
    for (auto _ : state) {
        Built b = build();
        QElapsedTimer work;
        work.start();
        std::thread freeing([blocks = std::move(b.freed)]() mutable { blocks.clear(); });
        const double gap =
            beat([&] { return work.elapsed() < kWorkMs; }, [&] { return work.elapsed() >= kWorkMs; });
        freeing.join();
        state.SetIterationTime(gap / 1e3);
        // The next round starts from a heap handed back, as the other's does.
        returnFreedHeap();
    }
}

const bench::Pair kPair{"BM_WalkAskedWhileWorking", BM_WalkAskedWhileWorking, "BM_NoWalkWhileWorking",
                        BM_NoWalkWhileWorking};

// Once: a walk begun at once, 250 ms after the free as before, under work.
void walkAtOnce()
{
    Built b = build();
    b.freed.clear();
    bench::printHeapFree("after the free, before the walk");
    const double before = residentMb();
    std::atomic<bool> walked{false};
    std::thread walking([&walked] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        QElapsedTimer t;
        t.start();
        returnFreedHeap();
        std::printf("walk at once took %.0f ms\n", double(t.nsecsElapsed()) / 1e6);
        walked.store(true);
    });
    const double gap = beat([&] { return !walked.load(); }, [&] { return walked.load(); });
    walking.join();
    bench::printHeapFree("after the walk");
    std::printf(
        "walk at once: resident %.0f MB before, %.0f MB after; longest gap while the walk ran %.1f ms\n",
        before, residentMb(), gap);
}

// Once: the walk that waits, seen from a beat that stops working after 2 s.
void walkWhenQuiet()
{
    Built b = build();
    const double before = residentMb();
    QElapsedTimer work;
    work.start();
    releaseOffThread(std::move(b.freed));
    double idleGap = 0;
    const double gap =
        beat([&] { return work.elapsed() < kWorkMs; },
             [&] { return work.elapsed() >= kWorkMs && !returningFreedHeap() && releasesRunning() == 0; },
             &idleGap);
    std::printf(
        "walk when quiet: resident %.0f MB before, %.0f MB after (%.1f s after the free); longest gap "
        "while working %.1f ms, while quiet %.1f ms\n",
        before, residentMb(), double(work.elapsed()) / 1e3, gap, idleGap);
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedHeapForReuse(); // as main() does
    QCoreApplication app(argc, argv);
    watchInterfaceForHeapReturn();
    walkAtOnce();
    walkWhenQuiet();
    bench::registerPairedRounds(kPair, kRounds, 1, true);
    return bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check heap-trim-stall-while-working-ms %.1f 50\n", g_worstWorkingMs);
        return bench::medianRatio(t, kPair, kRounds);
    });
}
