#include "platform/large_blocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr int kLargeBlockBytes = 1 << 20;

}  // namespace

void Platform_MapLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes); }

void Platform_FaultInBlock(void* block, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t pageBytes = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + pageBytes - 1) & ~(pageBytes - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(pageBytes - 1);
    // Only a speed-up: where the kernel refuses (older than 5.14), the writer faults the pages in itself.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}
