#pragma once

// Bytes allocated on this thread while a meter runs, seen through the
// sanitizer allocator's hooks: available() only in the sanitizer build.
//
//     test::AllocationMeter meter;
//     till->afterSale();
//     QVERIFY(meter.bytes() < limit);

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDIVO_ALLOCATION_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace tandivo::test {

class AllocationMeter
{
public:
    static bool available()
    {
#ifdef TANDIVO_ALLOCATION_HOOKS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
        return installed;
#else
        return false;
#endif
    }

    AllocationMeter()
    {
        available();
        running() = true;
        counted() = 0;
    }
    ~AllocationMeter()
    {
        running() = false;
    }
    AllocationMeter(const AllocationMeter &) = delete;
    AllocationMeter &operator=(const AllocationMeter &) = delete;

    size_t bytes() const
    {
        return counted();
    }

private:
    static bool &running()
    {
        thread_local bool on = false;
        return on;
    }
    static size_t &counted()
    {
        thread_local size_t n = 0;
        return n;
    }
    static void onMalloc(const volatile void *, size_t size)
    {
        if (running())
            counted() += size;
    }
    static void onFree(const volatile void *) {}
};

} // namespace tandivo::test
