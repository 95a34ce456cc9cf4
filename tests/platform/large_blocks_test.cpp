#include "platform/large_blocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

size_t PageBytes() { return size_t(sysconf(_SC_PAGESIZE)); }

// How many of the memory pages from `at` on, `pages` of them, are resident.
size_t ResidentPages(void* at, size_t pages)
{
    std::vector<unsigned char> resident(pages);
    if (mincore(at, pages * PageBytes(), resident.data()) != 0) return size_t(-1);
    size_t count = 0;
    for (unsigned char page : resident) count += page & 1;
    return count;
}

TEST(LargeBlocksTest, FaultingInABlockKeepsEveryByteItHolds)
{
    // Blocks of every shape: smaller than a page, across a page's end, starting mid-page, several pages.
    const size_t page = PageBytes();
    struct Case {
        size_t offset, bytes;
    };
    const Case cases[] = {{0, 0}, {3, 1}, {page - 8, 16}, {100, page}, {17, 5 * page + 3}, {0, 8 * page}};
    std::vector<uint8_t> memory(10 * page);
    for (const Case& shape : cases) {
        for (size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 7 + 1);
        Platform_FaultInBlock(memory.data() + shape.offset, shape.bytes);
        for (size_t i = 0; i < memory.size(); ++i)
            ASSERT_EQ(memory[i], uint8_t(i * 7 + 1)) << "byte " << i << " of a block at " << shape.offset << " of "
                                                     << shape.bytes << " bytes";
    }
}

TEST(LargeBlocksTest, AFreshBlockIsResidentAfterItIsFaultedInAndReadsAsZero)
{
    const size_t page = PageBytes(), pages = 64;
    void* fresh = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    ASSERT_EQ(ResidentPages(fresh, pages), 0u);
#ifdef MADV_POPULATE_WRITE
    // A kernel older than 5.14 cannot; then the block is left to fault in as it is written.
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool kernelCan = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, page);
    if (!kernelCan) {
        munmap(fresh, pages * page);
        GTEST_SKIP() << "this kernel cannot fault in a block ahead of its writes";
    }
    // From mid-way into the first page: the pages wholly inside the block are faulted in, not the first.
    Platform_FaultInBlock(static_cast<uint8_t*>(fresh) + 16, pages * page - 16);
    EXPECT_EQ(ResidentPages(fresh, pages), pages - 1);
    EXPECT_EQ(ResidentPages(static_cast<uint8_t*>(fresh) + page, pages - 1), pages - 1);
    const auto* bytes = static_cast<const uint8_t*>(fresh);
    for (size_t i = 0; i < pages * page; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
#endif
    munmap(fresh, pages * page);
}

// The process's minor page faults so far: pages it touched for the first time, each cleared by the kernel.
long MinorFaultsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What a heavy frame of the software GL driver does with the heap: 24 MB in 64 KB blocks (below the
// mapping bound, so from the heap's top), every byte written, then all freed.
constexpr size_t kHeavyFrameBlockBytes = 64 << 10;
constexpr size_t kHeavyFrameBlocks = 384;
// Far below the 6,144 pages such a frame faults in when its memory went back to the system.
constexpr long kMostFreshPagesOfFramesAfterTheFirst = 256;

void TakeAndFreeAHeavyFramesMemory()
{
    std::vector<void*> blocks(kHeavyFrameBlocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i] = std::malloc(kHeavyFrameBlockBytes);
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], int(i), kHeavyFrameBlockBytes);
    }
    for (size_t i = blocks.size(); i-- > 0;) std::free(blocks[i]);
}

TEST(LargeBlocksTest, AHeavyFramesMemoryFreedAtTheHeapsTopIsKeptForTheNextFrames)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator takes the C library's place";
#endif
    Platform_MapLargeBlocksApart();
    TakeAndFreeAHeavyFramesMemory();
    const long before = MinorFaultsSoFar();
    for (int frame = 0; frame < 4; ++frame) TakeAndFreeAHeavyFramesMemory();
    EXPECT_LT(MinorFaultsSoFar() - before, kMostFreshPagesOfFramesAfterTheFirst);
}

}  // namespace
