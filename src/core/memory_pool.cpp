/*
 * Hands out fixed-size blocks of five size classes and records which addresses their pages cover.
 * A pool serves blocks from a linked free list first, then from the never-used blocks of its
 * newest page, and takes another page when both are empty. Blocks move singly through Alloc and
 * Free or as linked chains through TakeChain and GiveBackChain; returned chains are remembered as
 * runs, so one can leave again without being walked. The set enters a new page in the index before
 * handing out its first block. The pools take no lock themselves, so callers must keep threads
 * apart.
 */
#include "core/memory_pool.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/memory_free_block.h"
#include "platform/gs_assert.h"

namespace {

using FreeBlock::Poison;
using FreeBlock::Unpoison;

#if defined(GS_SANITIZE)
// Counts the bytes before the first poisoned one: a 64-byte block opened for 40 bytes gives 40, a
// fully open one 64.
size_t AddressableBytes(void* block, size_t blockSize)
{
    void* firstPoisoned = __asan_region_is_poisoned(block, blockSize);
    return firstPoisoned ? static_cast<size_t>(static_cast<char*>(firstPoisoned) - static_cast<char*>(block))
                         : blockSize;
}
#endif

void WriteLink(void* block, void* link) { std::memcpy(block, &link, sizeof link); }

struct PoolClass {
    uint32_t blockSize;
    uint32_t pageBytes;
    uint32_t blocksPerPage;
};
// Each page size is blockSize * (blocksPerPage + 2) + 4, for example 8 * 16385 + 4 = 131084. The
// first block starts at most blockSize + 4 bytes in, so the last one ends inside the page wherever
// alignment puts the first.
constexpr PoolClass kPoolClasses[MemoryPoolSet::kClassCount] = {
    {8, 131084, 16383}, {16, 262164, 16383}, {32, 262180, 8191}, {64, 524356, 8191}, {128, 524420, 4095},
};

// Pages come from the system allocator, whose blocks are 16-byte aligned; with that, the first
// block (page + block size + 4, aligned down to the block size) always lies past the link word.
static_assert(alignof(std::max_align_t) >= 16);

}  // namespace

MemoryPool::MemoryPool(uint32_t blockSize, uint32_t pageBytes, uint32_t blocksPerPage)
    : m_blockSize(blockSize), m_pageBytes(pageBytes), m_blocksPerPage(blocksPerPage)
{
}

void MemoryPool::AddPage(MemoryPageAllocator allocatePage)
{
    // The result is written to at once, so allocatePage must not return null.
    auto* page = static_cast<unsigned char*>(allocatePage(m_pageBytes));
    WriteLink(page, m_pages);
    m_pages = page;

    const uintptr_t start = reinterpret_cast<uintptr_t>(page);
    // The mask needs a power-of-two block size. With 32-byte blocks, a page on a 32-byte boundary
    // starts its blocks at offset 32, and one 16 bytes past a boundary at offset 16.
    const uintptr_t firstBlock = (start + m_blockSize + 4) & ~uintptr_t(m_blockSize - 1);
    const uintptr_t blocksEnd = firstBlock + uintptr_t(m_blockSize) * m_blocksPerPage;
    // The page's blocks follow the free list, the last block first (as if they had been threaded
    // onto it in address order). Each is filled when it is first handed out, so the page's memory
    // is touched only as far as it is used.
    m_freshStart = firstBlock;
    m_freshEnd = blocksEnd;
    Poison(page + sizeof(void*), m_pageBytes - sizeof(void*));

    m_pageCount++;
    m_free += m_blocksPerPage;
    // There is room for one range only, so the owner must collect it with TakeNewPage before
    // another page is added.
    m_newPage = {start, start + m_pageBytes, firstBlock, blocksEnd};
    m_hasNewPage = true;
}

bool MemoryPool::TakeNewPage(PageRange& range)
{
    if (!m_hasNewPage) return false;
    range = m_newPage;
    m_hasNewPage = false;
    return true;
}

void* MemoryPool::TakeFree(MemoryPageAllocator allocatePage)
{
    void* block = m_freeHead;
    if (block) {
        m_freeHead = FreeBlock::Next(block);
        // While runs are recorded, the newest one starts at the free list's head. Once its last
        // block is gone, the new head is the first block of the run before it.
        if (m_runCount > 0) {
            Run& newest = NewestRun();
            if (--newest.count == 0) ForgetNewestRun();
            else newest.first = m_freeHead;
        }
    } else {
        if (m_freshEnd == m_freshStart) AddPage(allocatePage);
        block = TakeFresh();
    }
    m_used++;
    m_free--;
    return block;
}

void* MemoryPool::Alloc(size_t requested, bool clear, MemoryPageAllocator allocatePage)
{
    void* block = TakeFree(allocatePage);
    FreeBlock::HandOut(block, m_blockSize, requested, clear);
    return block;
}

void MemoryPool::Free(void* block)
{
    // When TakeBack refuses the block, the list and the counts stay untouched.
    if (!FreeBlock::TakeBack(block, m_blockSize)) return;
    FreeBlock::SetNext(block, m_freeHead);
    m_freeHead = block;
    // The freed block now lies in front of the newest run, so it joins that run to keep the run's
    // start equal to the list head.
    if (m_runCount > 0) {
        Run& newest = NewestRun();
        newest.first = block;
        ++newest.count;
    }
    m_used--;
    m_free++;
}

// Needs at least one fresh block left. The block is filled and poisoned again because callers
// treat it like one from the free list.
void* MemoryPool::TakeFresh()
{
    m_freshEnd -= m_blockSize;
    void* block = reinterpret_cast<void*>(m_freshEnd);
    Unpoison(block, m_blockSize);
    std::memset(block, FreeBlock::kFill, m_blockSize);
    Poison(block, m_blockSize);
    return block;
}

// Count must lie between 1 and the newest run's length. A whole run is cut off through its stored
// last block; a part of it costs a walk of count - 1 links.
void* MemoryPool::TakeFromRun(uint32_t count, void*& last)
{
    Run& newest = NewestRun();
    void* first = newest.first;
    if (count == newest.count) {
        last = newest.last;
        m_freeHead = FreeBlock::Next(last);
        ForgetNewestRun();
    } else {
        last = first;
        for (uint32_t n = 1; n < count; ++n) last = FreeBlock::Next(last);
        m_freeHead = FreeBlock::Next(last);
        newest.first = m_freeHead;
        newest.count -= count;
    }
    return first;
}

// Cuts off a null-terminated chain, adding a page only when nothing is free. `most` must be at
// least 1, as the last block's link is written at the end. The chain's blocks count as used even
// while a cache holds them.
void* MemoryPool::TakeChain(uint32_t most, uint32_t wholeChainMost, MemoryPageAllocator allocatePage, void*& last,
                            uint32_t& taken)
{
    if (m_free == 0) AddPage(allocatePage);
    uint32_t count = most < m_free ? most : m_free;
    void* first = nullptr;
    last = nullptr;
    uint32_t n = 0;
    if (m_runCount > 0) {
        // The newest run holds blocks of the free list only, so never more than m_free.
        const uint32_t runCount = NewestRun().count;
        // A short enough run leaves whole, even above `most`: with most 32 and wholeChainMost 64,
        // a run of 50 gives 50, a run of 100 gives 32 and a run of 20 gives just 20.
        if (runCount <= wholeChainMost) count = runCount;
        else if (count > runCount) count = runCount;
        first = TakeFromRun(count, last);
        n = count;
    } else if (m_freeHead) {
        // The head of the free list is a chain already: it is cut after `count` blocks or where it
        // ends.
        first = last = m_freeHead;
        for (n = 1; n < count; ++n) {
            void* next = FreeBlock::Next(last);
            if (!next) break;
            last = next;
        }
        m_freeHead = FreeBlock::Next(last);
    }
    // Fresh blocks fill what the list could not: 10 linked blocks and a count of 32 take 22 more.
    // Since m_free includes the fresh blocks, they suffice.
    for (; n < count; ++n) {
        void* block = TakeFresh();
        if (last) FreeBlock::SetNext(last, block);
        else first = block;
        last = block;
    }
    FreeBlock::SetNext(last, nullptr);
    m_used += count;
    m_free -= count;
    taken = count;
    return first;
}

// The chain must already be linked from first to last and hold exactly `count` blocks, as only the
// last link is written. When the ring of runs is full, the oldest record is overwritten; its
// blocks stay in the free list, below the recorded runs.
void MemoryPool::GiveBackChain(void* first, void* last, uint32_t count)
{
    FreeBlock::SetNext(last, m_freeHead);
    m_freeHead = first;
    m_newestRun = (m_newestRun + 1) % kRecordedRuns;
    if (m_runCount < kRecordedRuns) ++m_runCount;
    NewestRun() = {first, last, count};
    m_used -= count;
    m_free += count;
}

void MemoryPool::Extend([[maybe_unused]] void* block, [[maybe_unused]] size_t requested)
{
#if defined(GS_SANITIZE)
    // Only widens the open part, never narrows it; `requested` must fit the block, or its
    // neighbour's bytes would be opened too.
    if (FreeBlock::InUse(block) && requested > AddressableBytes(block, m_blockSize)) Unpoison(block, requested);
#endif
}

void MemoryPool::ExposeWhole(void* block) { FreeBlock::ExposeInUse(block, m_blockSize); }

MemoryPoolStats MemoryPool::Stats() const { return {m_blockSize, m_pageCount, m_used, m_free}; }

MemoryPoolSet::MemoryPoolSet()
    : m_pools{
          {kPoolClasses[0].blockSize, kPoolClasses[0].pageBytes, kPoolClasses[0].blocksPerPage},
          {kPoolClasses[1].blockSize, kPoolClasses[1].pageBytes, kPoolClasses[1].blocksPerPage},
          {kPoolClasses[2].blockSize, kPoolClasses[2].pageBytes, kPoolClasses[2].blocksPerPage},
          {kPoolClasses[3].blockSize, kPoolClasses[3].pageBytes, kPoolClasses[3].blocksPerPage},
          {kPoolClasses[4].blockSize, kPoolClasses[4].pageBytes, kPoolClasses[4].blocksPerPage},
      }
{
}

namespace {

// Zeroed memory from the system that is never given back; the process ends when there is none.
template <typename T>
T* ZeroedArray(size_t count)
{
    void* memory = std::calloc(count, sizeof(T));
    if (!memory) MemoryManager_OutOfMemory(count * sizeof(T));
    return static_cast<T*>(memory);
}

}  // namespace

PoolPageIndex::PoolPageIndex() : m_root(ZeroedArray<Window*>(kRootEntries)) {}

// Lists the page in each window it touches. A page is longer than a window, so at most two can
// share one. Calls must not overlap, since finding an empty slot and filling it are separate
// steps.
void PoolPageIndex::Add(const MemoryPool::PageRange& range, MemoryPool* pool, uint32_t classIndex)
{
    static_assert(uintptr_t(1) << kWindowBits < 131084, "a page must be longer than a window");
    auto* page = new Page{range, pool, pool->BlockSize(), classIndex};
    GS_ASSERT(range.pageEnd - 1 < uintptr_t(1) << kAddressBits, "pool page beyond the indexed address space");
    // pageEnd is exclusive; the - 1 keeps a page ending on a window boundary out of the next
    // window.
    for (uintptr_t window = range.pageStart >> kWindowBits; window <= (range.pageEnd - 1) >> kWindowBits; ++window) {
        std::atomic_ref root(m_root[window >> kLeafBits]);
        Window* leaf = root.load(std::memory_order_relaxed);
        if (!leaf) {
            leaf = ZeroedArray<Window>(kLeafWindows);
            root.store(leaf, std::memory_order_release);
        }
        Window& entry = leaf[window & (kLeafWindows - 1)];
        const bool first = std::atomic_ref(entry.pages[0]).load(std::memory_order_relaxed) == nullptr;
        GS_ASSERT(first || std::atomic_ref(entry.pages[1]).load(std::memory_order_relaxed) == nullptr,
                  "three pool pages in one window");
        // The release store publishes the finished Page, so a reader that loads the pointer with
        // acquire sees its fields complete.
        std::atomic_ref(entry.pages[first ? 0 : 1]).store(page, std::memory_order_release);
    }
}

void MemoryPoolSet::IndexNewPage(size_t classIndex)
{
    MemoryPool::PageRange range;
    if (m_pools[classIndex].TakeNewPage(range)) m_index.Add(range, &m_pools[classIndex], uint32_t(classIndex));
}

void* MemoryPoolSet::Alloc(size_t size, bool clear, MemoryPageAllocator allocatePage)
{
    const size_t classIndex = ClassFor(size);
    void* block = m_pools[classIndex].Alloc(size, clear, allocatePage);
    IndexNewPage(classIndex);
    return block;
}

void* MemoryPoolSet::TakeChain(size_t classIndex, uint32_t most, uint32_t wholeChainMost, MemoryPageAllocator allocatePage,
                               void*& last, uint32_t& taken)
{
    void* first = m_pools[classIndex].TakeChain(most, wholeChainMost, allocatePage, last, taken);
    IndexNewPage(classIndex);
    return first;
}
