#pragma once
// The largest single heap allocation made while a watch is open, seen through AddressSanitizer's
// allocation hook: readers of outside input must size their storage by what the input holds, not
// by a count or size it claims. Without AddressSanitizer nothing is seen; tests check Available().
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                        void (*freeHook)(const volatile void*));
#endif

namespace allocation_test {

class LargestAllocation {
public:
    LargestAllocation()
    {
        Install();
        s_largest = 0;
        s_watching = true;
    }
    ~LargestAllocation() { s_watching = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    size_t Bytes() const { return s_largest; }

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
};

}  // namespace allocation_test
