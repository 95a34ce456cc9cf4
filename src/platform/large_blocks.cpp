#include "platform/large_blocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr int kLargeBlockBytes = 1 << 20;
// Setting the mapping bound fixes the C library's trim bound too, at its small default (128 KB): the
// GL driver frees and takes back memory at the heap's top every frame, and each free then gave pages
// back to the system (a brk call and fresh page faults per frame). Free memory at the top is kept up
// to this much. The software rasteriser's binning of a heavy frame (the editor's largest level of
// lethal circles, 276,000 triangles) takes and frees between 16 and 32 MB of it a frame; under a
// smaller bound that frame faulted in some 6,000 fresh pages, each cleared by the kernel.
constexpr int kKeptTopBytes = 64 << 20;

}  // namespace

void Platform_MapLargeBlocksApart()
{
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}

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
