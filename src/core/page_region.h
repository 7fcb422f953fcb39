#pragma once

// Memory taken from the system in one piece for many records made together
// and let go together (a catalogue's products), asked for as huge pages where
// the system has them. Made from the heap, 100,000 products met a page fault
// and an address-translation miss every few records, which cost more than
// making the records. Slices are handed out in order and not given back one
// by one; the pages go back to the system when the last holder of the region
// lets it go.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace tandivo {

// The size of a huge page: the least worth pages of their own.
inline constexpr size_t hugePageBytes = size_t(2) << 20;

// Pages of their own for `bytes`, as huge pages where the system has them;
// nullptr when refused. Given back with givePages and the same size.
void *takePages(size_t bytes);
void givePages(void *p, size_t bytes);

class PageRegion
{
public:
    // Room for `bytes`; a region of less than a huge page, or one the system
    // refuses, holds nothing (its records go to the heap).
    explicit PageRegion(size_t bytes);
    ~PageRegion();
    PageRegion(const PageRegion &) = delete;
    PageRegion &operator=(const PageRegion &) = delete;

    // `bytes` not handed out before, aligned for any record; nullptr when
    // the region has no room left for them.
    void *take(size_t bytes);
    bool holds(const void *p) const;
    // A slice no longer used. It is not handed out again, and its pages go
    // back with the region's: a block replaced by its copy on a save stays
    // until the load's other blocks go (at the next full load at the
    // latest). Giving its pages back one by one split the huge pages, which
    // cost a load of 100,000 products about a tenth of its time. Marked
    // freed for the address sanitizer.
    void giveBack(void *p, size_t bytes);

private:
    std::byte *m_begin = nullptr;
    size_t m_size = 0;
    size_t m_used = 0;
};

// A container's allocator that takes from a region while it has room and
// from the heap otherwise. A copy of the container takes from the heap: the
// region is the first load's, not what the records become afterwards.
template <typename T> class RegionAllocator
{
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    RegionAllocator() = default;
    explicit RegionAllocator(std::shared_ptr<PageRegion> region) : m_region(std::move(region)) {}
    template <typename U> RegionAllocator(const RegionAllocator<U> &o) : m_region(o.region()) {}

    T *allocate(size_t n)
    {
        if (m_region) {
            if (void *p = m_region->take(n * sizeof(T)))
                return static_cast<T *>(p);
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, size_t n)
    {
        if (m_region && m_region->holds(p))
            m_region->giveBack(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    RegionAllocator select_on_container_copy_construction() const { return {}; }

    const std::shared_ptr<PageRegion> &region() const { return m_region; }
    template <typename U> bool operator==(const RegionAllocator<U> &o) const
    {
        return m_region == o.region();
    }

private:
    std::shared_ptr<PageRegion> m_region;
};

// For the large tables of an index (hash slots of 100,000 products): an array
// of at least a huge page gets pages of its own, a smaller one the heap's.
template <typename T> class LargePagesAllocator
{
public:
    using value_type = T;

    LargePagesAllocator() = default;
    template <typename U> LargePagesAllocator(const LargePagesAllocator<U> &) {}

    T *allocate(size_t n)
    {
        if (isLarge(n)) {
            if (void *p = takePages(n * sizeof(T)))
                return static_cast<T *>(p);
            throw std::bad_alloc();
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, size_t n)
    {
        if (isLarge(n))
            givePages(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <typename U> bool operator==(const LargePagesAllocator<U> &) const { return true; }

private:
#if defined(__linux__)
    static bool isLarge(size_t n)
    {
        return n * sizeof(T) >= hugePageBytes;
    }
#else
    static bool isLarge(size_t)
    {
        return false;
    } // no pages of its own here
#endif
};

} // namespace tandivo
