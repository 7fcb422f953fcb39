/*
 * Adds up the free bytes in the XML that malloc_info writes, keeping the main heap apart from the
 * others. heapFree() captures the XML in memory and heapFreeIn() goes through it heap by heap,
 * using sizeOf() for each figure. The result is all or nothing: if a figure cannot be read,
 * everything stays 0 and read is false.
 */
#include "core/heap_free.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tandivo {

namespace {

// The size="…" of the first `tag` between `from` and `end`; none when absent.
bool sizeOf(std::string_view xml, std::string_view tag, size_t from, size_t end, size_t &out)
{
    const size_t at = xml.find(tag, from);
    // A match past the end belongs to a later heap or to the totals of the whole process.
    if (at == std::string_view::npos || at > end)
        return false;
    constexpr std::string_view key = "size=\"";
    const size_t value = xml.find(key, at);
    const size_t close = value == std::string_view::npos ? value : xml.find('"', value + key.size());
    if (close == std::string_view::npos || close > end)
        return false;
    // Copied because strtoull() needs a terminated string, which a view does not give.
    const std::string digits(xml.substr(value + key.size(), close - value - key.size()));
    char *stop = nullptr;
    const unsigned long long n = std::strtoull(digits.c_str(), &stop, 10);
    if (digits.empty() || *stop != '\0')
        return false;
    out = size_t(n);
    return true;
}

} // namespace

HeapFree heapFreeIn(std::string_view xml)
{
    HeapFree out;
    constexpr std::string_view open = "<heap nr=\"";
    for (size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        const size_t end = xml.find("</heap>", at);
        size_t fast = 0;
        size_t rest = 0;
        if (end == std::string_view::npos || !sizeOf(xml, "<total type=\"fast\"", at, end, fast) ||
            !sizeOf(xml, "<total type=\"rest\"", at, end, rest))
            return HeapFree{};
        // The closing quote is compared too, so only the number 0 itself matches.
        const bool main = xml.substr(at + open.size(), 2) == "0\"";
        (main ? out.mainBytes : out.othersBytes) += fast + rest;
        out.read = out.read || main;
        ++out.heaps;
    }
    // Without heap 0 the other figures are dropped as well.
    return out.read ? out : HeapFree{};
}

HeapFree heapFree()
{
#if defined(__GLIBC__)
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    if (!f)
        return {};
    const int failed = malloc_info(0, f);
    // Closing brings text and size up to date, so it must come before they are read; the buffer is
    // then ours to free.
    std::fclose(f);
    HeapFree out;
    if (failed == 0 && text)
        out = heapFreeIn(std::string_view(text, size));
    std::free(text);
    return out;
#else
    return {};
#endif
}

} // namespace tandivo
