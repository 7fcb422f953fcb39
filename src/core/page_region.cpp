#include "core/page_region.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Its marks are no-ops unless built with the address sanitizer.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>

namespace tandivo {

namespace {

constexpr size_t recordAlign = alignof(std::max_align_t);

size_t roundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

} // namespace

void *takePages(size_t bytes)
{
#if defined(__linux__)
    if (bytes == 0)
        return nullptr;
    // Whole huge pages, starting on one: the system backs only aligned ones.
    const size_t size = roundUp(bytes, hugePageBytes);
    void *mapped =
        mmap(nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *raw = static_cast<std::byte *>(mapped);
    auto *begin = reinterpret_cast<std::byte *>(roundUp(reinterpret_cast<uintptr_t>(raw), hugePageBytes));
    if (begin > raw)
        munmap(raw, size_t(begin - raw));
    if (const size_t after = size_t(raw + size + hugePageBytes - (begin + size)); after > 0)
        munmap(begin + size, after);
    // A hint: without huge pages the pages are ordinary ones, faulted in as used.
    madvise(begin, size, MADV_HUGEPAGE);
    return begin;
#else
    (void)bytes;
    return nullptr;
#endif
}

void givePages(void *p, size_t bytes)
{
#if defined(__linux__)
    if (p)
        munmap(p, roundUp(bytes, hugePageBytes));
#else
    (void)p;
    (void)bytes;
#endif
}

PageRegion::PageRegion(size_t bytes)
{
    // Less than a huge page is better served by the heap: a few records would
    // otherwise take a whole one.
    if (bytes < hugePageBytes)
        return;
    m_begin = static_cast<std::byte *>(takePages(bytes));
    m_size = m_begin ? roundUp(bytes, hugePageBytes) : 0;
    // What is not handed out, or was given back, reads as freed memory.
    ASAN_POISON_MEMORY_REGION(m_begin, m_size);
}

PageRegion::~PageRegion()
{
    // Pages mapped here later are not this region's.
    ASAN_UNPOISON_MEMORY_REGION(m_begin, m_size);
    givePages(m_begin, m_size);
}

void *PageRegion::take(size_t bytes)
{
    const size_t at = roundUp(m_used, recordAlign);
    if (!m_begin || bytes > m_size - std::min(at, m_size))
        return nullptr;
    m_used = at + bytes;
    ASAN_UNPOISON_MEMORY_REGION(m_begin + at, bytes);
    return m_begin + at;
}

void PageRegion::giveBack(void *p, size_t bytes)
{
    ASAN_POISON_MEMORY_REGION(p, bytes);
}

bool PageRegion::holds(const void *p) const
{
    const auto *b = static_cast<const std::byte *>(p);
    return m_begin && b >= m_begin && b < m_begin + m_size;
}

} // namespace tandivo
