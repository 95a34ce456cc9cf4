/*
 * Exercises the memory manager through its public calls: blocks of up to 128 bytes come from five
 * pools, larger ones from the heap behind a 16-byte header, and records are counted as heap
 * blocks. Its counts belong to the whole process, so tests take them at the start and compare
 * differences, and give back what they took. Some tests first empty a pool with DrainPool, because
 * contents and page counts can be predicted only when the next block comes from a fresh page. With
 * GS_SANITIZE, further tests check which bytes may be touched, running the forbidden accesses in
 * child processes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "core/memory_manager.h"

#if defined(GS_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The position in this array is the class index that PoolStats takes, so the literal 2, 3 and 4
// used below mean the 32, 64 and 128-byte pools.
constexpr uint32_t kClassSizes[] = {8, 16, 32, 64, 128};

// Copies the word out, so the offset may be negative, as for a header, and the address need not be
// aligned.
uint32_t Word(const void* address, ptrdiff_t offset)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(address) + offset, sizeof word);
    return word;
}

// Writes a back distance in front of an address inside a block; the caller must own those four
// bytes.
void PutWord(void* address, ptrdiff_t offset, uint32_t word)
{
    std::memcpy(static_cast<char*>(address) + offset, &word, sizeof word);
}

// A length of 0 gives true, which the test of reused blocks relies on when the link covers
// everything asked for.
bool AllBytesAre(const void* block, size_t length, unsigned char value)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < length; ++i)
        if (bytes[i] != value) return false;
    return true;
}

// Reads the pools one after another, so the sum is exact only while no other thread takes or
// releases blocks. The block size is left out, as it has no meaning across classes.
MemoryPoolStats SumOfPools()
{
    MemoryPoolStats sum;
    for (size_t c = 0; c < 5; ++c) {
        const MemoryPoolStats stats = MemoryManager::PoolStats(c);
        sum.pages += stats.pages;
        sum.used += stats.used;
        sum.free += stats.free;
    }
    return sum;
}

TEST(MemoryManager, SmallSizesTakeTheSmallestClassThatFitsAndLargerOnesAHeapBlock)
{
    struct Case {
        size_t size;
        uint32_t poolBlockSize;   // 0: a heap block
    } cases[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {33, 64}, {64, 64}, {65, 128}, {128, 128}, {129, 0}};
    // The sizes sit on both sides of each class limit: 16 still takes a 16-byte block and 17 a
    // 32-byte one, while 129 leaves the pools.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const MemoryStats before = MemoryManager::Stats();
        void* block = MemAlloc(c.size);
        ASSERT_NE(block, nullptr);
        const MemoryStats during = MemoryManager::Stats();
        EXPECT_EQ(during.blocksHandedOut, before.blocksHandedOut + 1);
        EXPECT_EQ(MemoryManager::PoolBlockSizeOf(block), c.poolBlockSize);
        if (c.poolBlockSize) {
            // A pool block is aligned to its own size, so a request for 65 bytes gets an address
            // divisible by 128.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.poolBlockSize, 0u);
            EXPECT_EQ(during.heapBlocks, before.heapBlocks);
            EXPECT_EQ(during.heapBytes, before.heapBytes);
        } else {
            EXPECT_EQ(during.heapBlocks, before.heapBlocks + 1);
            // The total counts the bytes asked for, without the header: 129 bytes add 129.
            EXPECT_EQ(during.heapBytes, before.heapBytes + c.size);
        }
        MemFree(block);
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
    }
}

TEST(MemoryManager, HeapBlockCarriesSizeAndGuardsInItsHeader)
{
    void* block = MemAlloc(200);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    // The header's four words lie right in front of the block: the size, two guard values and a
    // zero. The zero stands where an address inside a block would have its back distance.
    EXPECT_EQ(Word(block, -16), 200u);
    EXPECT_EQ(Word(block, -12), 0xDEADC0DEu);
    EXPECT_EQ(Word(block, -8), 0xBAADB00Bu);
    EXPECT_EQ(Word(block, -4), 0u);
    MemFree(block);
}

TEST(MemoryManager, ZeroSizeAndSizesBeyondAHeaderGiveNullAndFreeingNullDoesNothing)
{
    const MemoryStats before = MemoryManager::Stats();
    EXPECT_EQ(MemAlloc(0), nullptr);
    EXPECT_EQ(MemAllocClear(0), nullptr);
    EXPECT_EQ(MemAllocClear(0xFFFFFFF0u), nullptr);   // size + 16 does not fit in 32 bits
    // A size of 2^40 can't be held in the header's 32-bit size word.
    EXPECT_EQ(MemAlloc(size_t(1) << 40), nullptr);
    MemFree(nullptr);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
}

// Takes every free block of a class so that the next allocation opens a fresh page.
std::vector<void*> DrainPool(size_t classIndex)
{
    // The blocks are kept, since releasing them would make them free again. The caller must free
    // them all once it is done.
    std::vector<void*> taken;
    while (MemoryManager::PoolStats(classIndex).free > 0) taken.push_back(MemAlloc(kClassSizes[classIndex]));
    return taken;
}

TEST(MemoryManager, BlockFromAFreshPageReadsAsFillBytesUnlessCleared)
{
    for (size_t classIndex = 0; classIndex < 5; ++classIndex) {
        const uint32_t blockSize = kClassSizes[classIndex];
        SCOPED_TRACE(blockSize);
        std::vector<void*> taken = DrainPool(classIndex);
        const MemoryPoolStats before = MemoryManager::PoolStats(classIndex);

        // With no free block left in the class, this call has to open a page.
        void* fresh = MemAlloc(blockSize);
        const MemoryPoolStats after = MemoryManager::PoolStats(classIndex);
        EXPECT_EQ(after.pages, before.pages + 1);
        EXPECT_EQ(after.used, before.used + 1);
        EXPECT_EQ(after.blockSize, blockSize);
        // The fill covers the first word as well, although a released block would have had its
        // link there.
        EXPECT_TRUE(AllBytesAre(fresh, blockSize, 0x78));

        void* clearedFresh = MemAllocClear(blockSize);
        EXPECT_TRUE(AllBytesAre(clearedFresh, blockSize, 0));
        // The last block of a page is handed out first, then its neighbour below.
        EXPECT_EQ(static_cast<char*>(fresh) - static_cast<char*>(clearedFresh), ptrdiff_t(blockSize));

        MemFree(clearedFresh);
        MemFree(fresh);
        for (void* block : taken) MemFree(block);
    }
}

TEST(MemoryManager, ReleasedPoolBlockIsReusedAndClearZeroesTheWholeBlock)
{
    // 24 bytes fall in the 32-byte class, index 2, so the request for 32 bytes further down can
    // get the same block.
    auto* first = static_cast<unsigned char*>(MemAlloc(24));
    std::memset(first, 0xAB, 24);
    const uint32_t usedBefore = MemoryManager::PoolStats(2).used;
    MemFree(first);
    EXPECT_EQ(MemoryManager::PoolStats(2).used, usedBefore - 1);
    auto* second = static_cast<unsigned char*>(MemAllocClear(32));
    EXPECT_EQ(second, first);
    // All 32 bytes must be zero, including the last 8, which lie beyond the first request.
    EXPECT_TRUE(AllBytesAre(second, 32, 0));
    MemFree(second);

    auto* heap = static_cast<unsigned char*>(MemAllocClear(1000));
    EXPECT_TRUE(AllBytesAre(heap, 1000, 0));
    MemFree(heap);
}

// A block released and taken again on the same thread comes from the thread's cache: its first word,
// the free list's link while it was free, reads as the fill byte and the rest as it was left, unless
// it is taken cleared. For every class, with the whole block asked for and with one byte.
TEST(MemoryManager, ABlockTakenAgainShowsTheFillWhereItsLinkWasOrZerosWhenCleared)
{
    for (const uint32_t blockSize : kClassSizes) {
        // Half the block plus one is the smallest request that still lands in classes 16 to 128,
        // for example 17 for 32. For the 8-byte class it is simply a shorter request of 5.
        for (const uint32_t requested : {blockSize, blockSize / 2 + 1}) {
            SCOPED_TRACE(testing::Message() << blockSize << " bytes, " << requested << " asked for");
            auto* block = static_cast<unsigned char*>(MemAlloc(blockSize));
            std::memset(block, 0xAB, blockSize);
            MemFree(block);

            auto* again = static_cast<unsigned char*>(MemAlloc(requested));
            ASSERT_EQ(again, block);
            // With 5 bytes asked for, the link covers them all and nothing remains to compare with
            // 0xAB. With 17 bytes and 8-byte pointers, 8 read as fill and 9 as left.
            const size_t link = std::min<size_t>(requested, sizeof(void*));
            EXPECT_TRUE(AllBytesAre(again, link, 0x78));
            EXPECT_TRUE(AllBytesAre(again + link, requested - link, 0xAB));
            // New contents, so that zeros found after the next call come from clearing and not
            // from an earlier state.
            std::memset(again, 0xCD, requested);
            MemFree(again);

            auto* cleared = static_cast<unsigned char*>(MemAllocClear(requested));
            ASSERT_EQ(cleared, block);
            EXPECT_TRUE(AllBytesAre(cleared, requested, 0));
            MemFree(cleared);
        }
    }
}

// A cleared heap block is zero even where the system hands back memory that was written before:
// a released block of the same size, or any memory at all from an installed system allocator.
void* DirtySystemAllocator(size_t bytes)
{
    // Hands out memory full of 0xCD, so a manager that took system memory to be zero already would
    // be caught.
    void* memory = std::malloc(bytes);
    if (memory) std::memset(memory, 0xCD, bytes);
    return memory;
}

TEST(MemoryManager, ClearedHeapBlocksAreZeroWhateverMemoryTheSystemReuses)
{
    // From a small block to sizes that C libraries commonly map apart, where pages arrive zeroed
    // the first time but reused memory doesn't.
    for (const size_t size : {size_t(1000), size_t(300000), size_t(3000000)}) {
        for (const bool dirtySystem : {false, true}) {
            const MemorySystemAllocator previous =
                MemoryManager_SetSystemAllocator(dirtySystem ? DirtySystemAllocator : nullptr);
            auto* used = static_cast<unsigned char*>(MemAlloc(size));
            std::memset(used, 0xAB, size);
            MemFree(used);
            auto* cleared = static_cast<unsigned char*>(MemAllocClear(size));
            EXPECT_TRUE(AllBytesAre(cleared, size, 0)) << size << (dirtySystem ? " from a dirty system" : "");
            std::memset(cleared, 0xAB, size / 2);
            // Half of the cleared block was overwritten. For size 1000, bytes 0 to 499 must keep
            // 0xAB, and bytes 500 to 1999 must be zero, whether they come from the old block or
            // from the growth.
            auto* grown = static_cast<unsigned char*>(MemResize(cleared, size * 2));
            EXPECT_TRUE(AllBytesAre(grown, size / 2, 0xAB)) << size;
            EXPECT_TRUE(AllBytesAre(grown + size / 2, size * 2 - size / 2, 0)) << size;
            MemFree(grown);
            // The setting is shared by the whole process, so the previous allocator goes back
            // before the next round or test. The blocks taken under the other one are released by
            // then.
            MemoryManager_SetSystemAllocator(previous);
        }
    }
}

TEST(MemoryManager, ResizeKeepsTheBlockWhenItIsLargeEnoughAndNeverShrinks)
{
    // 100 bytes sit in a 128-byte block, so each size up to 128 is met without moving, even 50,
    // which alone would take a 64-byte block.
    void* block = MemAllocClear(100);
    ASSERT_EQ(MemoryManager::PoolBlockSizeOf(block), 128u);
    struct Case {
        size_t newSize;
    } sameBlock[] = {{50}, {120}, {128}, {1}};
    for (const Case& c : sameBlock) {
        SCOPED_TRACE(c.newSize);
        EXPECT_EQ(MemResize(block, c.newSize), block);
    }
    // Grown through the same block: the bytes up to the new size are the caller's now.
    std::memset(block, 0x11, 128);
    MemFree(block);

    void* heap = MemAlloc(300);
    // A heap block asked to become smaller stays where it is, and going back to 300 bytes is met
    // in place too.
    EXPECT_EQ(MemResize(heap, 250), heap);
    EXPECT_EQ(MemResize(heap, 300), heap);
    MemFree(heap);
}

TEST(MemoryManager, ResizeBeyondTheBlockCopiesTheOldBlockAndZeroesTheRest)
{
    // Emptying the 128-byte class makes the next block come from a fresh page, whose fill byte the
    // test looks for after the copy.
    std::vector<void*> taken = DrainPool(4);
    // A fresh 128-byte block: bytes 100 to 127 still hold the page fill and are copied too.
    auto* block = static_cast<unsigned char*>(MemAlloc(100));
    // The values run from 1 to 100, so none can be mistaken for a zeroed byte.
    for (int i = 0; i < 100; ++i) block[i] = static_cast<unsigned char>(i + 1);
    const MemoryStats before = MemoryManager::Stats();
    const uint32_t usedBefore = MemoryManager::PoolStats(4).used;

    auto* grown = static_cast<unsigned char*>(MemResize(block, 200));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    // 200 bytes exceed the largest class, so the block moves to the heap and belongs to no pool.
    EXPECT_EQ(MemoryManager::PoolBlockSizeOf(grown), 0u);
    EXPECT_TRUE(MemoryManager::IsAllocated(grown));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(grown[i], i + 1) << i;
    EXPECT_TRUE(AllBytesAre(grown + 100, 28, 0x78));
    // The whole 128-byte block is copied, not just the 100 bytes asked for, so zeros begin at byte
    // 128 and run to 199.
    EXPECT_TRUE(AllBytesAre(grown + 128, 72, 0));
    EXPECT_EQ(MemoryManager::PoolStats(4).used, usedBefore - 1);
    // The old pool block was not part of the heap total, so the full 200 bytes are added.
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes + 200);

    // Heap to larger heap block: grown where it lies or moved, and a moved block's old place is
    // released (the C library's realloc decides which).
    std::memset(grown, 0x5A, 200);
    auto* larger = static_cast<unsigned char*>(MemResize(grown, 5000));
    EXPECT_TRUE(MemoryManager::IsAllocated(larger));
    if (larger != grown) {
        EXPECT_FALSE(MemoryManager::IsAllocated(grown));
    }
    EXPECT_TRUE(AllBytesAre(larger, 200, 0x5A));
    EXPECT_TRUE(AllBytesAre(larger + 200, 4800, 0));
    // The total moves to the new size instead of adding it on top: 5000 more than at the start,
    // not 5200.
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes + 5000);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks + 1);

    MemFree(larger);
    for (void* b : taken) MemFree(b);
}

// A heap block grown many times by an eighth, as a long list grows, from 64 KB past the sizes the C
// library maps apart: each time its bytes, then zeros, and one block recorded at its new size.
TEST(MemoryManager, AHeapBlockGrownManyTimesKeepsItsBytesAndZeroesTheRest)
{
    const MemoryStats before = MemoryManager::Stats();
    size_t size = 64 * 1024;
    auto* block = static_cast<unsigned char*>(MemAlloc(size));
    // The pattern has values from 1 to 251 and repeats every 251 bytes. Data shifted by a page
    // doesn't match it, and zeros can't pass for data.
    for (size_t i = 0; i < size; ++i) block[i] = static_cast<unsigned char>(i % 251 + 1);
    // The first step goes from 65536 to 73728 bytes, and the loop ends once 6 MB is reached.
    while (size < 6 * 1024 * 1024) {
        const size_t next = size + size / 8;
        block = static_cast<unsigned char*>(MemResize(block, next));
        ASSERT_NE(block, nullptr);
        // Samples every 4093rd byte to keep the many rounds short; the last old byte, where a copy
        // cut short would show, is checked separately.
        for (size_t i = 0; i < size; i += 4093) ASSERT_EQ(block[i], i % 251 + 1) << "byte " << i << " of " << next;
        ASSERT_EQ(block[size - 1], (size - 1) % 251 + 1);
        ASSERT_TRUE(AllBytesAre(block + size, next - size, 0)) << "the tail of " << next;
        // The new tail gets the pattern too, so the next round can check it as old contents.
        for (size_t i = size; i < next; ++i) block[i] = static_cast<unsigned char>(i % 251 + 1);
        size = next;
        ASSERT_TRUE(MemoryManager::IsAllocated(block));
        // Checked in every round, so a size left unrecorded by one step can't be hidden by the
        // next.
        ASSERT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes + size);
        ASSERT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks + 1);
    }
    MemFree(block);
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
}

// A pooled block grown into a larger class: its bytes, then zeros to the end of the new block, so a
// later resize within that block finds zeros too.
TEST(MemoryManager, ResizeFromOnePoolToALargerOneCopiesAndZeroesTheWholeNewBlock)
{
    for (const size_t from : {size_t(8), size_t(24), size_t(100)}) {
        SCOPED_TRACE(from);
        auto* block = static_cast<unsigned char*>(MemAlloc(from));
        const uint32_t fromSize = MemoryManager::PoolBlockSizeOf(block);
        for (size_t i = 0; i < from; ++i) block[i] = static_cast<unsigned char>(i + 1);
        // One byte more than the block holds forces a move: 9, 33 and 129 bytes. The last is past
        // the pools and ends on the heap.
        const size_t to = fromSize + 1;
        auto* grown = static_cast<unsigned char*>(MemResize(block, to));
        const uint32_t toSize = MemoryManager::PoolBlockSizeOf(grown);
        if (to <= 128) {
            ASSERT_EQ(toSize, 2 * fromSize);
            // Going up to the class size stays in the same block, so the bytes between `to` and
            // the block's end must have been zeroed by the first resize.
            EXPECT_EQ(MemResize(grown, toSize), grown);
        }
        const size_t size = to <= 128 ? toSize : to;
        for (size_t i = 0; i < from; ++i) ASSERT_EQ(grown[i], i + 1) << i;
        // Starts at the old block's size, not at `from`: of the 24-byte request, bytes 24 to 31
        // are copied leftovers whose values are not fixed.
        EXPECT_TRUE(AllBytesAre(grown + fromSize, size - fromSize, 0));
        MemFree(grown);
    }
}

TEST(MemoryManager, ResizeToZeroFreesAndResizeOfNullAllocatesCleared)
{
    const MemoryStats before = MemoryManager::Stats();
    void* heap = MemAlloc(400);
    // A size of 0 releases the block and returns null, so the old pointer must not be used again.
    EXPECT_EQ(MemResize(heap, 0), nullptr);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);

    void* pooled = MemAlloc(40);
    // 40 bytes take a 64-byte block, which is class index 3.
    const uint32_t used = MemoryManager::PoolStats(3).used;
    EXPECT_EQ(MemResize(pooled, 0), nullptr);
    EXPECT_EQ(MemoryManager::PoolStats(3).used, used - 1);

    EXPECT_EQ(MemResize(nullptr, 0), nullptr);
    void* fresh = MemResize(nullptr, 40);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(AllBytesAre(fresh, 40, 0));
    MemFree(fresh);

    int* table = nullptr;
    // Takes the pointer by reference and stores the resulting block in it. The three calls go
    // through a null pointer, a growth from 40 to 400 bytes, which moves the table from a pool to
    // the heap, and a release that leaves null.
    MemoryManager::ResizeBlockRef(table, 10 * sizeof(int), __FILE__, __LINE__);
    ASSERT_NE(table, nullptr);
    table[9] = 7;
    MemoryManager::ResizeBlockRef(table, 100 * sizeof(int), __FILE__, __LINE__);
    EXPECT_EQ(table[9], 7);
    // Bytes added by the growth read as zero, so the last new element is 0 without being written.
    EXPECT_EQ(table[99], 0);
    MemoryManager::ResizeBlockRef(table, 0, __FILE__, __LINE__);
    EXPECT_EQ(table, nullptr);
}

TEST(MemoryManager, ResizingABlockTheManagerDidNotHandOutIsRefused)
{
    auto* foreign = static_cast<unsigned char*>(std::malloc(64));
    // A known pattern lets the test see afterwards that the refused call left the block as it was.
    std::memset(foreign, 0x3C, 64);
    void* pooled = MemAlloc(64);
    void* insidePool = static_cast<char*>(pooled) + 8;
    void* heap = MemAlloc(500);
    void* insideHeap = static_cast<char*>(heap) + 40;   // no back-distance word in front of it

    for (void* block : {static_cast<void*>(foreign), insidePool, insideHeap}) {
        testing::internal::CaptureStdout();
        // A refusal returns null and releases nothing, so the caller still owns the block it
        // passed in. Null here doesn't mean that the old block is gone.
        EXPECT_EQ(MemResize(block, 1000), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Why are we reallocing a block that we didn't alloc?!\n");
    }
    EXPECT_TRUE(AllBytesAre(foreign, 64, 0x3C));
    std::free(foreign);
    MemFree(pooled);
    MemFree(heap);
}

TEST(MemoryManager, IsAllocatedAnswersForHeapBlocksOnly)
{
    void* pooled = MemAlloc(20);
    void* heap = MemAlloc(200);
    void* foreign = std::malloc(200);
    int onStack = 0;
    EXPECT_FALSE(MemoryManager::IsAllocated(nullptr));
    // A live pool block gets false as well, so this call can't be used to ask whether just any
    // pointer is in use.
    EXPECT_FALSE(MemoryManager::IsAllocated(pooled));
    EXPECT_TRUE(MemoryManager::IsAllocated(heap));
    EXPECT_FALSE(MemoryManager::IsAllocated(static_cast<char*>(heap) + 8));
    EXPECT_FALSE(MemoryManager::IsAllocated(foreign));
    EXPECT_FALSE(MemoryManager::IsAllocated(&onStack));
    MemFree(heap);
    // The address is only compared with what is recorded; the released block itself must not be
    // read.
    EXPECT_FALSE(MemoryManager::IsAllocated(heap));
    MemFree(pooled);
    std::free(foreign);
}

// An inside pointer is preceded by 0x80000000 | its distance from the header of its heap block.
TEST(MemoryManager, InsidePointerCountsAsItsHeapBlockAndIsNeverFreedByItself)
{
    auto* block = static_cast<char*>(MemAlloc(9000));
    const MemoryStats before = MemoryManager::Stats();
    struct Case {
        // The distance counts from the header, 16 bytes before the caller's start, so offset 96
        // needs 112. Offset 8000 gives 8016, just within the limit, and 8200 gives 8216, beyond
        // it.
        ptrdiff_t offset;      // from the caller's start of the block
        uint32_t word;         // written just before it
        bool inside;
    } cases[] = {
        {96, 0x80000000u | (96 + 16), true},
        {8000, 0x80000000u | (8000 + 16), true},
        {96, 96 + 16, false},                         // top bit clear
        {96, 0x80000000u | 96, false},                // does not lead to the header
        {8200, 0x80000000u | (8200 + 16), false},     // distance not below 8,192
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        PutWord(block, c.offset - 4, c.word);
        void* inside = block + c.offset;
        EXPECT_EQ(MemoryManager::IsAllocated(inside), c.inside);
        if (c.inside) {
            // The pointer comes back unchanged although 1 MB is far more than the 9000-byte block
            // holds, so success here gives no additional room.
            EXPECT_EQ(MemResize(inside, 1 << 20), inside);
        } else {
            // The refusal prints its message; capturing it keeps it out of the test output.
            testing::internal::CaptureStdout();
            EXPECT_EQ(MemResize(inside, 1 << 20), nullptr);
            testing::internal::GetCapturedStdout();
        }
        // Neither a valid nor an invalid distance word may release the enclosing block, as the
        // unchanged counts show.
        MemFree(inside);
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
        // Several cases use offset 96, so each must leave a plain word behind for the next.
        PutWord(block, c.offset - 4, 0);
    }
    MemFree(block);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks - 1);
}

TEST(MemoryManager, PointersInsideAPoolPageButNotOnABlockAreLeftAlone)
{
    auto* block = static_cast<char*>(MemAlloc(64));
    const MemoryPoolStats before = MemoryManager::PoolStats(3);
    // 16 bytes into a 64-byte block is inside the page but not on a block start, so the call
    // changes no count.
    MemFree(block + 16);
    const MemoryPoolStats after = MemoryManager::PoolStats(3);
    EXPECT_EQ(after.used, before.used);
    EXPECT_EQ(after.free, before.free);
    // The size is found for each address within the block, so a nonzero answer does not prove that
    // the pointer can be released.
    EXPECT_EQ(MemoryManager::PoolBlockSizeOf(block + 16), 64u);
    MemFree(block);
    EXPECT_EQ(MemoryManager::PoolStats(3).used, before.used - 1);
}

// Many pages of every class, interleaved with system blocks: each block, and each address inside
// one, is found in its own pool's page; system blocks are in none; releasing gives every block back.
TEST(MemoryManager, EveryBlockOfManyPagesIsFoundInItsPoolAndNoSystemBlockIs)
{
    std::vector<std::pair<char*, uint32_t>> blocks;
    std::vector<void*> foreign;
    MemoryPoolStats before[5];
    for (size_t c = 0; c < 5; ++c) before[c] = MemoryManager::PoolStats(c);
    for (size_t c = 0; c < 5; ++c) {
        const uint32_t size = kClassSizes[c];
        const uint32_t blocksPerPage[] = {16383, 16383, 8191, 8191, 4095};
        // First uses up the free blocks, then two full pages and one block more. With none free in
        // the 8-byte class, that makes 2 * 16383 + 1 = 32767 blocks.
        const uint32_t count = before[c].free + 2 * blocksPerPage[c] + 1;
        for (uint32_t i = 0; i < count; ++i) {
            blocks.emplace_back(static_cast<char*>(MemAlloc(size)), size);
            // A system block now and then may end up between the pages, where a lookup by address
            // range alone could claim it.
            if (i % 4096 == 0) foreign.push_back(std::malloc(size));
        }
        EXPECT_GE(MemoryManager::PoolStats(c).pages, before[c].pages + 2) << size;
    }
    for (const auto& [block, size] : blocks) {
        ASSERT_EQ(MemoryManager::PoolBlockSizeOf(block), size);
        // The last byte is the one a wrong page limit or rounding would place elsewhere.
        ASSERT_EQ(MemoryManager::PoolBlockSizeOf(block + size - 1), size);
    }
    for (void* block : foreign) EXPECT_EQ(MemoryManager::PoolBlockSizeOf(block), 0u);
    for (const auto& entry : blocks) MemFree(entry.first);
    for (void* block : foreign) MemFree(block);
    // Compares the used counts and not the pages, since the pages opened here add free blocks to
    // the pools.
    for (size_t c = 0; c < 5; ++c) EXPECT_EQ(MemoryManager::PoolStats(c).used, before[c].used) << kClassSizes[c];
}

// Blocks released on the thread that took them come back last-released first, also across the
// many blocks a thread's cache gives back to its pool and takes again.
TEST(MemoryManager, ReleasedBlocksComeBackLastReleasedFirstAcrossManyBlocks)
{
    for (size_t classIndex = 0; classIndex < 5; ++classIndex) {
        SCOPED_TRACE(kClassSizes[classIndex]);
        constexpr int kCount = 1500;
        std::vector<void*> blocks(kCount);
        for (void*& block : blocks) block = MemAlloc(kClassSizes[classIndex]);
        for (void* block : blocks) MemFree(block);
        // The block released last is at the end of the list, so the addresses are expected from
        // the end backwards.
        for (int i = kCount - 1; i >= 0; --i) ASSERT_EQ(MemAlloc(kClassSizes[classIndex]), blocks[size_t(i)]) << i;
        for (void* block : blocks) MemFree(block);
    }
}

// Many blocks taken and released on one thread go through its cache's refills from the pool and its
// trims back to it. Afterwards the counts are what they were, and every block the pool counts as
// free can be taken: each once, each inside the pool, and only then does the pool open a page.
TEST(MemoryManager, RefillsAndTrimsOfTheThreadsCacheKeepThePoolsCountsAndFreeBlocksWhole)
{
    for (size_t classIndex = 0; classIndex < 5; ++classIndex) {
        const uint32_t blockSize = kClassSizes[classIndex];
        SCOPED_TRACE(blockSize);
        const MemoryPoolStats before = MemoryManager::PoolStats(classIndex);
        std::vector<void*> blocks(1500);
        for (void*& block : blocks) block = MemAlloc(blockSize);
        // Blocks that the thread's cache holds in advance must not count as used: exactly 1500
        // more, however many a refill brought.
        EXPECT_EQ(MemoryManager::PoolStats(classIndex).used, before.used + 1500);
        for (void* block : blocks) MemFree(block);
        const MemoryPoolStats after = MemoryManager::PoolStats(classIndex);
        EXPECT_EQ(after.used, before.used);

        std::vector<void*> taken = DrainPool(classIndex);
        // Draining takes blocks until the free count reaches 0, so this shows that each block
        // counted as free was really handed out once.
        EXPECT_EQ(taken.size(), after.free);
        std::vector<void*> sorted = taken;
        std::sort(sorted.begin(), sorted.end());
        // After sorting, a block handed out twice would be next to itself, and adjacent_find would
        // stop there.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        for (void* block : taken) ASSERT_EQ(MemoryManager::PoolBlockSizeOf(block), blockSize);
        EXPECT_EQ(MemoryManager::PoolStats(classIndex).pages, after.pages);
        // With no free block left, this is the first allocation that may open a page.
        void* onANewPage = MemAlloc(blockSize);
        EXPECT_EQ(MemoryManager::PoolStats(classIndex).pages, after.pages + 1);
        MemFree(onANewPage);
        for (void* block : taken) MemFree(block);
    }
}

// Threads take and release small blocks without the lock, through caches of their own: a block
// released counts as free at once, whichever thread released it, and what a thread still held when
// it ended is back in the pools.
TEST(MemoryManagerThreads, BlocksReleasedOnAnyThreadCountAsFreeAndEndedThreadsGiveTheirsBack)
{
    const MemoryPoolStats before = SumOfPools();
    const uint64_t handedOutBefore = MemoryManager::Stats().blocksHandedOut;
    constexpr uint32_t kPerClass = 700;
    std::vector<void*> taken;
    std::thread taker([&taken] {
        // 700 blocks from each of the five classes, 3500 in all, stay taken after the thread has
        // ended.
        for (uint32_t size : kClassSizes)
            for (uint32_t i = 0; i < kPerClass; ++i) taken.push_back(MemAlloc(size));
        for (int i = 0; i < 100; ++i) MemFree(MemAlloc(24));   // kept by this thread until it ends
    });
    taker.join();
    // Each call counts, even when the same cached block goes round: 3500 blocks kept plus 100
    // taken and released.
    EXPECT_EQ(MemoryManager::Stats().blocksHandedOut, handedOutBefore + 5 * kPerClass + 100);
    const MemoryPoolStats held = SumOfPools();
    EXPECT_EQ(held.used, before.used + 5 * kPerClass);

    uint32_t usedWhileCached = 0;
    std::thread releaser([&taken, &usedWhileCached] {
        for (void* block : taken) MemFree(block);
        // Read inside the releasing thread, before its end gives the cache back, to show that
        // cached blocks count as free already.
        usedWhileCached = SumOfPools().used;
    });
    releaser.join();
    EXPECT_EQ(usedWhileCached, before.used);
    const MemoryPoolStats after = SumOfPools();
    EXPECT_EQ(after.used, before.used);
    // Releasing opens no page, so the free count must rise by exactly the 3500 blocks.
    EXPECT_EQ(after.pages, held.pages);
    EXPECT_EQ(after.free, held.free + 5 * kPerClass) << "every block given back exactly once";
}

TEST(MemoryManager, UnknownPointerIsHandedToTheSystemAllocator)
{
    // The manager did not hand this block out, so MemFree must pass it on. In an ordinary build
    // the test can only show that the call goes through.
    void* foreign = std::malloc(48);
    MemFree(foreign);
#if defined(GS_SANITIZE)
    EXPECT_TRUE(__asan_address_is_poisoned(foreign));   // released by the system allocator
#endif
}

TEST(MemoryManager, DumpMemoryPrintsTheHeapTotal)
{
    void* heap = MemAlloc(1000);
    // Heap blocks held elsewhere in the process are part of the total, so the expected line is
    // built from the statistics and not from 1000 alone.
    const uint64_t total = MemoryManager::Stats().heapBytes;
    testing::internal::CaptureStdout();
    MemoryManager::DumpMemory();
    char expected[96];
    // The total appears in decimal and as at least eight hexadecimal digits; for 1000 that is
    // "1000(0x000003e8)".
    std::snprintf(expected, sizeof expected, "Total memory used = %d(0x%08lx) bytes\n", int(total),
                  static_cast<unsigned long>(total));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    MemFree(heap);
}

TEST(MemoryManager, ConcurrentAllocationAndReleaseKeepBlocksApartAndStatisticsExact)
{
    const MemoryStats before = MemoryManager::Stats();
    const uint32_t pooledBefore = SumOfPools().used;
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    // One counter for each thread, written by that thread alone and read after the joins, so no
    // lock is needed.
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &faults] {
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int round = 0; round < kRounds; ++round) {
                // Gives sizes from 1 to 300, so the threads work with every pool and the heap at
                // once.
                const size_t size = 1 + (round * 37 + t * 11) % 300;
                auto* block = static_cast<unsigned char*>(MemAlloc(size));
                // The byte names the thread, so a block handed to two threads shows a foreign
                // value when it is checked.
                std::memset(block, t + 1, size);
                live.emplace_back(block, size);
                // Three blocks come in for each two that go, so the list grows to 1000 by the last
                // round and small and large blocks stay live together.
                if (round % 3 == 2) {
                    // Grow one, release two: blocks are handed back in a different order.
                    auto& [grownBlock, grownSize] = live[live.size() / 2];
                    // The block may move, so the result replaces the list's entry, which would
                    // otherwise point to released memory.
                    grownBlock = static_cast<unsigned char*>(MemResize(grownBlock, grownSize + 50));
                    std::memset(grownBlock + grownSize, t + 1, 50);
                    grownSize += 50;
                    for (int k = 0; k < 2; ++k) {
                        auto [oldest, oldestSize] = live.front();
                        if (!AllBytesAre(oldest, oldestSize, static_cast<unsigned char>(t + 1))) faults[t]++;
                        MemFree(oldest);
                        live.erase(live.begin());
                    }
                }
            }
            for (auto [block, size] : live) {
                if (!AllBytesAre(block, size, static_cast<unsigned char>(t + 1))) faults[t]++;
                MemFree(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
    // Read after the threads have ended, when their caches are back in the pools.
    EXPECT_EQ(SumOfPools().used, pooledBefore);
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
}

#if defined(GS_SANITIZE)
TEST(MemoryManagerSanitizer, PoolBlocksArePoisonedWhileFreeAndBeyondTheRequestedSize)
{
    auto* block = static_cast<char*>(MemAlloc(20));
    ASSERT_EQ(MemoryManager::PoolBlockSizeOf(block), 32u);
    EXPECT_EQ(__asan_region_is_poisoned(block, 20), nullptr);
    // __asan_region_is_poisoned returns the first poisoned address, so this says that exactly 20
    // of the 32 bytes may be touched.
    EXPECT_EQ(__asan_region_is_poisoned(block, 32), block + 20);

    // Growing inside the block opens 10 more bytes without moving it.
    EXPECT_EQ(MemResize(block, 30), block);
    EXPECT_EQ(__asan_region_is_poisoned(block, 32), block + 30);
    EXPECT_EQ(MemResize(block, 10), block);   // never shrinks, nor does what may be touched
    EXPECT_EQ(__asan_region_is_poisoned(block, 32), block + 30);

    MemFree(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    // From its first byte on, the released block is closed, the bytes opened by the resize
    // included.
    EXPECT_EQ(__asan_region_is_poisoned(block, 32), block);
}

// A block grown into a larger class may be touched exactly over the size asked for; the block it
// left is free.
TEST(MemoryManagerSanitizer, GrownPoolBlockIsAddressableOverTheNewSizeAndTheOldOneIsPoisoned)
{
    // The targets cover a pool jump over several classes, the next class, and the move from a pool
    // to the heap.
    struct Case {
        size_t from, to, addressable;
    } cases[] = {{8, 100, 100}, {20, 33, 33}, {64, 65, 65}, {100, 200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        auto* block = static_cast<char*>(MemAlloc(c.from));
        auto* grown = static_cast<char*>(MemResize(block, c.to));
        ASSERT_NE(grown, block);
        EXPECT_TRUE(__asan_address_is_poisoned(block));
        EXPECT_EQ(__asan_region_is_poisoned(grown, c.addressable), nullptr);
        // In a pool block this byte is the unused rest of the class; after a heap block it is the
        // sanitizer's own guard zone.
        EXPECT_TRUE(__asan_address_is_poisoned(grown + c.addressable));
        MemFree(grown);
        EXPECT_TRUE(__asan_address_is_poisoned(grown));
    }
}

TEST(MemoryManagerSanitizerDeathTest, MisuseOfAResizedPoolBlockIsReported)
{
    struct Case {
        const char* why;
        // Lambdas without captures convert to this plain function pointer. The accesses go through
        // volatile pointers so that the compiler can't drop them.
        void (*misuse)();
        // Text that must appear in the child's stderr. Pool blocks report poisoning, while a heap
        // block is reported as an overflow.
        const char* report;
    } cases[] = {
        {"written past the size it grew to, inside its block",
         [] {
             auto* grown = static_cast<volatile char*>(MemResize(MemAlloc(8), 100));
             grown[100] = 1;
         },
         "use-after-poison"},
        {"written past the size it grew to within its own block",
         [] {
             auto* block = static_cast<volatile char*>(MemAlloc(20));
             MemResize(const_cast<char*>(block), 30);
             block[30] = 1;
         },
         "use-after-poison"},
        {"grown onto the heap and written past its size",
         [] {
             auto* grown = static_cast<volatile char*>(MemResize(MemAlloc(100), 200));
             grown[200] = 1;
         },
         "heap-buffer-overflow"},
        {"the block it left, written after the resize",
         [] {
             auto* block = static_cast<volatile char*>(MemAlloc(8));
             MemResize(const_cast<char*>(block), 50);
             block[0] = 1;
         },
         "use-after-poison"},
        {"read after its release",
         [] {
             auto* grown = static_cast<volatile char*>(MemResize(MemAlloc(8), 100));
             MemFree(const_cast<char*>(grown));
             (void)grown[10];
         },
         "use-after-poison"},
        {"resized again after its release, to another class",
         [] {
             void* block = MemAlloc(16);
             MemFree(block);
             MemResize(block, 100);
         },
         "use-after-poison"},
        {"resized again after its release, within its class",
         [] {
             void* block = MemAlloc(16);
             MemFree(block);
             MemResize(block, 12);
         },
         "use-after-poison"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each misuse runs in a child process, so the sanitizer's abort ends that child and the
        // loop goes on.
        EXPECT_DEATH(c.misuse(), c.report);
    }
}

TEST(MemoryManagerSanitizerDeathTest, UseAfterReleaseAndDoubleReleaseOfAPoolBlockAreReported)
{
    // Three separate children are needed, because the first report ends the process that caused
    // it.
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(MemAlloc(16));
            MemFree(const_cast<char*>(block));
            block[3] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            void* block = MemAlloc(16);
            MemFree(block);
            MemFree(block);
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(MemAlloc(20));
            block[24] = 1;   // past the size asked for, inside the 32-byte block
        },
        "use-after-poison");
}
#endif

}  // namespace

namespace {

// Sizes no other kind of record has, one set for each test, so that the other tests' records
// leave these arenas alone.
constexpr size_t kRecordSizes[] = {8, 200, 1000};
// None of these sizes appears in the list above, so this test and the one for single records don't
// share free records.
constexpr size_t kThreadRecordSizes[] = {24, 300, 700};

}  // namespace

TEST(MemoryManager, ARecordCountsAsAHeapBlockOfItsSizeAndGoesBackThroughFreeBlock)
{
    for (const size_t size : kRecordSizes) {
        SCOPED_TRACE(size);
        // Taken anew for each size, so that one size's counts don't enter the next comparison.
        const MemoryStats before = MemoryManager::Stats();
        auto* first = static_cast<unsigned char*>(MemAllocRecord(size));
        auto* second = static_cast<unsigned char*>(MemAllocRecord(size));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        std::memset(first, 0x5A, size);
        std::memset(second, 0xA5, size);
        const MemoryStats during = MemoryManager::Stats();
        // Even the 8-byte record counts here, although an ordinary request of that size would go
        // to a pool.
        EXPECT_EQ(during.heapBlocks, before.heapBlocks + 2);
        EXPECT_EQ(during.heapBytes, before.heapBytes + 2 * size);
        EXPECT_EQ(during.blocksHandedOut, before.blocksHandedOut + 2);
        EXPECT_TRUE(MemoryManager::IsAllocated(first));
        EXPECT_EQ(MemoryManager::PoolBlockSizeOf(first), 0u);
#if !defined(GS_SANITIZE)
        // On lines of their own.
        const size_t lines = (size + 63) / 64 * 64;
        // A record starts on a 64-byte boundary, unlike a heap block, for which the test above
        // asks just 16.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 64, 0u);
        // Sizes round up to whole lines: 8 gives 64, 200 gives 256 and 1000 gives 1024. max and
        // min make the order of the two addresses irrelevant.
        EXPECT_GE(std::max(first, second) - std::min(first, second), ptrdiff_t(lines));
        EXPECT_FALSE(MemoryManager::IsAllocated(first + 8));
        // Part of a record is left alone, as part of a heap block is.
        MemFree(first + 8);
        EXPECT_TRUE(MemoryManager::IsAllocated(first));
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks + 2);
#endif
        // Writing the second record must not have touched the first one.
        EXPECT_TRUE(AllBytesAre(first, size, 0x5A));

        // Grown, a record becomes a heap block with its bytes and zeros after them.
        auto* grown = static_cast<unsigned char*>(MemResize(second, size + 300));
        ASSERT_NE(grown, nullptr);
        EXPECT_TRUE(AllBytesAre(grown, size, 0xA5));
        EXPECT_TRUE(AllBytesAre(grown + size, 300, 0));
        // The record left behind and the heap block that replaces it cancel out, so there are
        // still two blocks, with 300 bytes more.
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks + 2);
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes + 2 * size + 300);

        MemFree(first);
        MemFree(grown);
        EXPECT_FALSE(MemoryManager::IsAllocated(first));
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
#if !defined(GS_SANITIZE)
        // Freed twice, a record is left alone the second time.
        MemFree(first);
        EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
        EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
        // The record given back last is the next one handed out.
        void* again = MemAllocRecord(size);
        // The test relies on no other record of this size having been released in between.
        EXPECT_EQ(again, first);
        MemFree(again);
#endif
    }
}

TEST(MemoryManager, RecordsMadeAndFreedOnManyThreadsStayApartAndTheStatisticsExact)
{
    const MemoryStats before = MemoryManager::Stats();
    constexpr int kThreads = 4;
    constexpr int kRounds = 4000;
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &faults] {
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int round = 0; round < kRounds; ++round) {
                // Each thread starts at a different place in the list, so at any round number
                // neighbouring threads use different sizes while all of them share the three
                // kinds.
                const size_t size = kThreadRecordSizes[(round + t) % std::size(kThreadRecordSizes)];
                auto* record = static_cast<unsigned char*>(MemAllocRecord(size));
                std::memset(record, t + 1, size);
                live.emplace_back(record, size);
                // Four records come in and three go out, so 1000 remain at the end for the final
                // loop to check and free.
                if (round % 4 == 3) {
                    // Two freed from the middle, one from the front: records go back out of order.
                    for (size_t at : {live.size() / 2, live.size() / 3, size_t(0)}) {
                        // The three positions are fixed before the first erase and run downwards,
                        // for example 2, 1, 0 with four records, so removing one doesn't shift
                        // those still to come.
                        auto [block, blockSize] = live[at];
                        // Checked just before the release, since the contents are no longer this
                        // thread's afterwards.
                        if (!AllBytesAre(block, blockSize, static_cast<unsigned char>(t + 1))) faults[t]++;
                        MemFree(block);
                        live.erase(live.begin() + ptrdiff_t(at));
                    }
                }
            }
            for (auto [block, size] : live) {
                if (!AllBytesAre(block, size, static_cast<unsigned char>(t + 1))) faults[t]++;
                MemFree(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
    // With the threads joined, an exact match shows that no count was lost between simultaneous
    // updates.
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    EXPECT_EQ(MemoryManager::Stats().heapBytes, before.heapBytes);
}
