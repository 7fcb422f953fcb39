#include "core/heap_reuse.h"

#include "core/heap_trim_gate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <time.h>
#endif

namespace tandivo {

void keepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    // Free memory at the top of a heap is handed back only beyond this:
    // a load's worth of small frees is kept for the next allocations, a
    // screen's lists left behind are not. Each thread gets a heap of its own
    // at its first allocation, busy or not, up to eight a core (fifteen in a
    // tour of the back office; an ended thread's goes to the next started),
    // and a walk of the heap (returnFreedHeap) trims only the main one's
    // top: at 32 MB, what stayed after a tour hung on which thread each load
    // had run (a second tour added 0-37 MB; 0-7 at 8 MB). Fewer heaps would
    // bound it too, but then workers share the interface thread's heap and
    // its lock. The interface thread's heap has the same bound: more than
    // 8 MB freed at its top and made again is faulted in again each time.
    constexpr int trimThreshold = 8 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
    // Setting the above stops glibc from moving the size from which a block
    // gets pages of its own as it would: fixed here, so that the large
    // arrays of a list (records, index tables) go back to the system as
    // they are freed instead of staying with a heap they were made in (one
    // cut from free memory a heap already had stays with it).
    constexpr int ownPagesFrom = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, ownPagesFrom);
#endif
}

void returnFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && UINTPTR_MAX == UINT64_MAX
#define TANDIVO_HEAP_LAYOUT 1
// The C library's layout: the word before a block holds its size and marks
// one of pages of its own (2) and one of a heap other than the main one (4);
// such a heap is a reservation of this size, aligned to it, that it grows
// into (twice the most the library lets a block's own pages start from).
constexpr size_t kOwnPages = 2;
constexpr size_t kNotMainHeap = 4;
constexpr uintptr_t kHeapBytes = uintptr_t(64) << 20;

// Whether to ask: malloc is the C library's, in that layout (not a
// sanitizer's or another library's put in its place, not set to heaps of
// explicit huge pages, which have another size), and the system gives huge
// pages where they are asked for (where it gives them everywhere, or never,
// there is nothing to ask, nor to take back).
bool worthAsking()
{
    static const bool worth = [] {
        const char *tunables = std::getenv("GLIBC_TUNABLES");
        if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
            return false;
        void *const used = dlsym(RTLD_DEFAULT, "malloc");
        if (!used || used != dlsym(RTLD_DEFAULT, "__libc_malloc"))
            return false;
        std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string line;
        return std::getline(mode, line) && line.find("[madvise]") != std::string::npos;
    }();
    return worth;
}
#endif

} // namespace

HugePageHeaps::~HugePageHeaps()
{
#if defined(TANDIVO_HEAP_LAYOUT)
    for (const uintptr_t heap : m_asked)
        madvise(reinterpret_cast<void *>(heap), kHeapBytes, MADV_NOHUGEPAGE);
#endif
}

void HugePageHeaps::askFor(const void *block)
{
#if defined(TANDIVO_HEAP_LAYOUT)
    if (!block || !worthAsking())
        return;
    size_t sizeWord = 0;
    std::memcpy(&sizeWord, static_cast<const char *>(block) - sizeof(size_t), sizeof(size_t));
    if ((sizeWord & kOwnPages) || !(sizeWord & kNotMainHeap))
        return;
    const uintptr_t heap = reinterpret_cast<uintptr_t>(block) & ~(kHeapBytes - 1);
    if (std::find(m_asked.begin(), m_asked.end(), heap) != m_asked.end())
        return;
    if (madvise(reinterpret_cast<void *>(heap), kHeapBytes, MADV_HUGEPAGE) == 0)
        m_asked.push_back(heap);
#else
    (void)block;
#endif
}

namespace {

#if defined(__GLIBC__)
// The C library's bound for the blocks its fast bins take, as it starts.
constexpr int kFastBinsDefault = 64 * int(sizeof(size_t)) / 4;

// Set by the environment: left as it is.
bool fastBinsTuned()
{
    static const bool tuned = [] {
        const char *tunables = std::getenv("GLIBC_TUNABLES");
        return tunables && std::strstr(tunables, "glibc.malloc.mxfast");
    }();
    return tuned;
}

std::mutex bulkFreesMutex;
int bulkFrees = 0;
#endif

} // namespace

BulkFree::BulkFree()
{
#if defined(__GLIBC__)
    if (fastBinsTuned())
        return;
    const std::lock_guard lock(bulkFreesMutex);
    if (bulkFrees++ == 0)
        mallopt(M_MXFAST, 0);
#endif
}

BulkFree::~BulkFree()
{
#if defined(__GLIBC__)
    if (fastBinsTuned())
        return;
    const std::lock_guard lock(bulkFreesMutex);
    if (--bulkFrees == 0)
        mallopt(M_MXFAST, kFastBinsDefault);
#endif
}

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Frees come in bursts (a screen's lists one after another): a walk waits for the burst to end.
constexpr auto kBurst = 250ms;
// How long the interface stays quiet before a walk, and how often the wait looks again.
constexpr auto kQuiet = 1500ms;
constexpr auto kLook = 100ms;
// The interface thread counts as busy above this share of its time on a core
// (a 5 ms heartbeat or a blinking cursor stay far below it).
constexpr double kBusyShare = 0.2;

HeapTrimGate &gate()
{
    static HeapTrimGate g(kQuiet, kBusyShare);
    return g;
}

// Asked while a walk waits or runs: one more walk after it.
std::atomic<bool> asked{false};
std::atomic<bool> running{false};
std::atomic<bool> hurried{false};
std::atomic<int> workRunning{0};
std::atomic<bool> watching{false};
#if defined(__GLIBC__)
// Set before `watching`.
clockid_t interfaceCpuClock{};
bool haveInterfaceCpu = false;
#endif

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Sees every event of the interface thread's objects; marks the user's input.
class InputStamp final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isInput(event->type()))
            gate().inputAt(SteadyClock::now());
        return QObject::eventFilter(watched, event);
    }
};

// Looks at the interface thread's CPU time (from the waiting thread).
void readInterfaceCpu()
{
#if defined(__GLIBC__)
    timespec ts{};
    if (haveInterfaceCpu && clock_gettime(interfaceCpuClock, &ts) == 0)
        gate().interfaceCpuAt(SteadyClock::now(),
                              std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
#endif
}

// Waits for the burst to end, then, watching, for the interface to be quiet;
// without a watched interface, only for the work off it to end.
void waitToWalk()
{
    std::this_thread::sleep_for(kBurst);
    for (;;) {
        if (hurried.exchange(false, std::memory_order_acq_rel))
            return;
        const int work = workRunning.load(std::memory_order_acquire);
        if (watching.load(std::memory_order_acquire)) {
            readInterfaceCpu();
            if (gate().mayWalk(SteadyClock::now(), work))
                return;
        } else if (work == 0) {
            return;
        }
        std::this_thread::sleep_for(kLook);
    }
}

} // namespace

void watchInterfaceForHeapReturn()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || watching.load(std::memory_order_acquire))
        return;
    app->installEventFilter(new InputStamp(app));
#if defined(__GLIBC__)
    // Unreadable, input alone counts.
    haveInterfaceCpu = pthread_getcpuclockid(pthread_self(), &interfaceCpuClock) == 0;
#endif
    watching.store(true, std::memory_order_release);
}

void heapWorkStarted()
{
    workRunning.fetch_add(1, std::memory_order_acq_rel);
}

void heapWorkEnded()
{
    workRunning.fetch_sub(1, std::memory_order_acq_rel);
}

bool returningFreedHeap()
{
    return running.load(std::memory_order_acquire);
}

void hurryFreedHeapReturn()
{
    if (running.load(std::memory_order_acquire))
        hurried.store(true, std::memory_order_release);
}

void returnFreedHeapSoon()
{
    asked.store(true, std::memory_order_release);
    if (running.exchange(true, std::memory_order_acq_rel))
        return;
    std::thread([] {
        for (;;) {
            waitToWalk();
            asked.store(false, std::memory_order_release);
            returnFreedHeap();
            hurried.store(false, std::memory_order_release);
            running.store(false, std::memory_order_release);
            if (!asked.load(std::memory_order_acquire) || running.exchange(true, std::memory_order_acq_rel))
                return;
        }
    }).detach();
}

} // namespace tandivo
