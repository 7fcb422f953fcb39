#pragma once

// The process keeps some of the memory it frees for its next allocations
// instead of handing it back to the system at once: a load builds and frees
// records by the hundred megabytes, and every page handed back is faulted in
// again by the next load. What is kept is bounded (8 MB at the top of each
// heap; large arrays mostly go back), so that the screens a user left do not
// stay with the process.

#include <cstdint>
#include <vector>

namespace tandivo {

// Called once, at the start of the process, before any large allocation.
void keepFreedHeapForReuse();

// Hands the free pages of the heap back to the system: called once a large
// structure (a replaced catalogue) was freed, so that what the process keeps
// is what it holds, not the largest it ever held. Costs a walk of the heap.
void returnFreedHeap();

// The same, soon and on a thread of its own: called after a large free, a
// screen let go or a large list released. Calls close together make one
// walk. The walk holds the lock of the heap the interface thread allocates
// from (a quarter of a second with a few hundred megabytes free), so once
// the interface is watched it waits until the user has left the interface
// quiet for a while and no work off the interface thread runs.
void returnFreedHeapSoon();

// Held while a large value is freed off the interface thread (what
// releaseOffThread lets go, what a runOffThread job held). A freed small
// block otherwise waits unmerged on its heap's fast bins, and the next thread
// to free a large block in that heap merges them all, holding it meanwhile:
// a worker freeing a hundred thousand stock items read on another thread
// left a million there, and the interface thread, freeing a widget of the
// screen it closed, merged them for over a tenth of a second. While one is
// held, frees skip the fast bins, process-wide (the C library merges a heap
// only from within), and are merged as they go by the thread that frees.
class BulkFree
{
public:
    BulkFree();
    ~BulkFree();
    BulkFree(const BulkFree &) = delete;
    BulkFree &operator=(const BulkFree &) = delete;
};

// Asks for huge pages, while it lives, in the heaps that the blocks it is
// shown (blocks of malloc's, not of pages of their own) were cut from, when
// such a heap is not the main one: a load that makes a hundred thousand
// products' texts and lists on a worker otherwise faults them in four
// kilobytes at a time, each load again once the last one's pages went back,
// and on a virtual machine each fault costs as much as making a few records.
// Such a heap is one aligned reservation that grows in place, so one ask
// covers its growth; a heap that fills is followed by another, which a block
// from there covers. The ask is taken back when it goes: the system would
// otherwise make whole huge pages again, in the background, of what a walk
// of the freed heap (returnFreedHeap) handed back around the pages still in
// use. Does nothing unless malloc is the C library's own, in its usual
// layout, and the system gives huge pages where they are asked for.
class HugePageHeaps
{
public:
    HugePageHeaps() = default;
    ~HugePageHeaps();
    HugePageHeaps(const HugePageHeaps &) = delete;
    HugePageHeaps &operator=(const HugePageHeaps &) = delete;

    void askFor(const void *block);

private:
    std::vector<uintptr_t> m_asked; // a load's blocks come from a heap or two
};

// Called once on the interface thread, once the application object exists:
// from then on a walk waits for the interface to be quiet (see above).
void watchInterfaceForHeapReturn();

// Work off the interface thread that wakes it when it ends (a parse, a large
// free) begins or ends: a walk waits until none runs.
void heapWorkStarted();
void heapWorkEnded();

// Whether a walk asked for by returnFreedHeapSoon waits or runs (a benchmark
// lets it end before it measures its next round).
bool returningFreedHeap();

// A walk that waits runs without waiting any longer for the interface to be
// quiet (a benchmark that measures what is left after it).
void hurryFreedHeapReturn();

} // namespace tandivo
