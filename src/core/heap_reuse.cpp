#include "core/heap_reuse.h"

#include <atomic>
#include <chrono>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tandivo {

void keepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    // Free memory at the top of the heap is handed back only beyond this.
    constexpr int trimThreshold = 512 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
    // Setting the above stops glibc from raising the size from which a
    // block gets pages of its own (mapped anew, and faulted in, every time)
    // as it would: raised here to glibc's largest, so that the index tables
    // come from the reused heap too.
    constexpr int ownPagesFrom = 32 * 1024 * 1024;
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
// Asked while a walk waits or runs: one more walk after it.
std::atomic<bool> asked{false};
std::atomic<bool> running{false};
} // namespace

bool returningFreedHeap()
{
    return running.load(std::memory_order_acquire);
}

void returnFreedHeapSoon()
{
    asked.store(true, std::memory_order_release);
    if (running.exchange(true, std::memory_order_acq_rel))
        return;
    std::thread([] {
        for (;;) {
            // Frees come in bursts (a screen's lists one after another): wait for the burst to end.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            asked.store(false, std::memory_order_release);
            returnFreedHeap();
            running.store(false, std::memory_order_release);
            if (!asked.load(std::memory_order_acquire) || running.exchange(true, std::memory_order_acq_rel))
                return;
        }
    }).detach();
}

} // namespace tandivo
