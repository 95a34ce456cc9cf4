#pragma once
// The largest single heap allocation made while a watch is open, and the heap's highest use, seen
// through AddressSanitizer's allocation hook: readers of outside input must size their storage by what the input holds, not
// by a count or size it claims. Without AddressSanitizer nothing is seen; tests check Available().
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                        void (*freeHook)(const volatile void*));
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace allocation_test {

class LargestAllocation {
public:
    LargestAllocation()
    {
        Install();
        s_largest = 0;
        s_peak = HeapBytes();
        s_watching = true;
    }
    ~LargestAllocation() { s_watching = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    size_t Bytes() const { return s_largest; }
    // The heap in use now, and at its highest since the watch opened.
    static size_t HeapBytes()
    {
#if defined(__SANITIZE_ADDRESS__)
        return __sanitizer_get_current_allocated_bytes();
#else
        return 0;
#endif
    }
    size_t PeakHeapBytes() const { return s_peak > HeapBytes() ? s_peak : HeapBytes(); }

    static bool Available()
    {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }

private:
    static void OnMalloc(const volatile void*, size_t size)
    {
        if (s_watching && size > s_largest) s_largest = size;
#if defined(__SANITIZE_ADDRESS__)
        if (s_watching) {
            const size_t now = __sanitizer_get_current_allocated_bytes();
            if (now > s_peak) s_peak = now;
        }
#endif
    }
    static void OnFree(const volatile void*) {}
    static void Install()
    {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)installed;
#endif
    }

    static inline volatile bool s_watching = false;
    static inline volatile size_t s_largest = 0;
    static inline volatile size_t s_peak = 0;
};

}  // namespace allocation_test
