#pragma once

// Prints where the free memory of the process's heap lies (core/heap_free.h).

#include "core/heap_free.h"

#include <cstdio>

namespace tandivo::bench {

inline void printHeapFree(const char *when)
{
    const HeapFree h = heapFree();
    constexpr double mb = 1024.0 * 1024.0;
    std::printf("heap %s: %.0f MB free in the main heap, %.0f MB in the %d other heaps\n", when,
                double(h.mainBytes) / mb, double(h.othersBytes) / mb, h.heaps > 0 ? h.heaps - 1 : 0);
}

} // namespace tandivo::bench
