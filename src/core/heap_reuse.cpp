#include "core/heap_reuse.h"

#include <cstdlib> // defines __GLIBC__ on glibc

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

} // namespace tandivo
