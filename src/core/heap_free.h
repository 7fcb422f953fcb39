#pragma once

// Where the free memory of the process's heap lies: in the main heap (the
// one the interface thread allocates from, whose lock a walk of the freed
// heap holds) or in the heaps of other threads. Read from malloc_info, which
// holds each heap's lock while it counts that heap's free blocks.

#include <cstddef>
#include <string_view>

namespace tandivo {

struct HeapFree
{
    bool read = false;      // false: unreadable, the figures are 0
    size_t mainBytes = 0;   // free in the main heap
    size_t othersBytes = 0; // free in the other heaps
    int heaps = 0;
};

// The figures of malloc_info's XML.
HeapFree heapFreeIn(std::string_view xml);
// The process's own.
HeapFree heapFree();

} // namespace tandivo
