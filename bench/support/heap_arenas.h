#pragma once

// Where the free memory of the process's heap lies: in the main heap (the
// one the interface thread allocates from, whose lock a walk of the freed
// heap holds) or in the heaps of other threads. Read from malloc_info.

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tandivo::bench {

struct HeapFree
{
    double mainMb = 0;   // free in the main heap, its top included
    double othersMb = 0; // free in the other heaps
    int heaps = 0;
};

inline HeapFree heapFree()
{
    HeapFree out;
#if defined(__GLIBC__)
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    if (!f)
        return out;
    malloc_info(0, f);
    std::fclose(f);
    const std::string xml(text, size);
    std::free(text);
    // Per heap: its free blocks, in fast bins and the others.
    const auto sizeAfter = [&](size_t from, const std::string &what) -> double {
        const size_t at = xml.find(what, from);
        if (at == std::string::npos)
            return 0;
        const size_t s = xml.find("size=\"", at);
        return s == std::string::npos ? 0 : std::strtod(xml.c_str() + s + 6, nullptr);
    };
    for (size_t at = xml.find("<heap nr=\""); at != std::string::npos; at = xml.find("<heap nr=\"", at + 1)) {
        const int nr = std::atoi(xml.c_str() + at + 10);
        const double bytes = sizeAfter(at, "<total type=\"fast\"") + sizeAfter(at, "<total type=\"rest\"");
        (nr == 0 ? out.mainMb : out.othersMb) += bytes / (1024.0 * 1024.0);
        ++out.heaps;
    }
#endif
    return out;
}

inline void printHeapFree(const char *when)
{
    const HeapFree h = heapFree();
    std::printf("heap %s: %.0f MB free in the main heap, %.0f MB in the %d other heaps\n", when, h.mainMb,
                h.othersMb, h.heaps > 0 ? h.heaps - 1 : 0);
}

} // namespace tandivo::bench
