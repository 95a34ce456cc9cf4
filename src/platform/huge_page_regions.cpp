#include "platform/huge_page_regions.h"

#include <sys/mman.h>

#include <cstdint>

void* Platform_MapHugePageRegion(size_t bytes)
{
    // Mapped one alignment longer than asked, then trimmed at both ends to the aligned span.
    const size_t mappedBytes = bytes + kHugePageRegionBytes;
    void* mapped = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePageRegionBytes - 1) & ~uintptr_t(kHugePageRegionBytes - 1);
    const uintptr_t end = start + mappedBytes;
    if (aligned > start) munmap(mapped, aligned - start);
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* region = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only a speed-up: where the kernel has no huge pages for it, the region keeps small ones.
    madvise(region, bytes, MADV_HUGEPAGE);
#endif
    return region;
}

void Platform_UnmapHugePageRegion(void* region, size_t bytes)
{
    if (region) munmap(region, bytes);
}
