#pragma once
// Size-class pools for small blocks: large pages of equal blocks; released blocks go on a free list,
// and the newest page's blocks not yet handed out follow it. Pages are never returned to the system.
// A pool is not thread-safe by itself: the memory manager's lock guards it.
//
// The pool set files every page in an address index that any thread may read without the lock:
// the owner of a pointer is found from its address alone, without reading the memory it names.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/memory_manager.h"

// Allocates a page from the system; never answers null (failure ends the process).
using MemoryPageAllocator = void* (*)(size_t bytes);

class MemoryPool {
public:
    MemoryPool(uint32_t blockSize, uint32_t pageBytes, uint32_t blocksPerPage);

    // Takes the head of the free list, or else the newest page's highest block not yet handed out
    // (adding a page when there is none). A block handed out for the first time reads as the fill
    // byte 0x78. `requested` (at most the block size) is the part the caller may touch; with
    // `clear` the whole block is zeroed.
    void* Alloc(size_t requested, bool clear, MemoryPageAllocator allocatePage);
    // Puts a block start of this pool back on the free list.
    void Free(void* block);

    // Takes up to `most` free blocks at once (`taken` of them; a page is added only when none is
    // free), in the order Alloc would hand them out, as a chain of free blocks whose first is handed
    // out first; they count as used. `last` receives the chain's end. Where the free list starts
    // with a chain given back whole (GiveBackChain) of at most `wholeChainMost` blocks, with what
    // Free and Alloc have since put on and taken off its head, that chain is taken as it is, however
    // long, without walking its blocks: a chain of blocks released in scattered order would
    // otherwise cost a cache miss for each block, one after another.
    void* TakeChain(uint32_t most, uint32_t wholeChainMost, MemoryPageAllocator allocatePage, void*& last,
                    uint32_t& taken);
    // Puts a chain of `count` free blocks of this pool back at the head of the free list.
    void GiveBackChain(void* first, void* last, uint32_t count);

    // In sanitizer builds: makes the first `requested` bytes of a block in use addressable
    // (growing its addressable part, never shrinking it); a free block is reported.
    void Extend(void* block, size_t requested);
    // In sanitizer builds: makes the whole block readable, for copying it out before release; a
    // free block is reported.
    void ExposeWhole(void* block);

    uint32_t BlockSize() const { return m_blockSize; }
    uint32_t PageBytes() const { return m_pageBytes; }
    uint32_t BlocksPerPage() const { return m_blocksPerPage; }
    MemoryPoolStats Stats() const;

    struct PageRange {
        uintptr_t pageStart;
        uintptr_t pageEnd;
        uintptr_t blocksStart;
        uintptr_t blocksEnd;
    };
    // Set when a page was added since the last call; the pool set indexes it.
    bool TakeNewPage(PageRange& range);

private:
    void AddPage(MemoryPageAllocator allocatePage);
    // The next block Alloc would take, as a free block (poisoned, link word free to use).
    void* TakeFree(MemoryPageAllocator allocatePage);
    // The highest block of the newest page not yet handed out, filled, as a free block.
    void* TakeFresh();
    // Takes the chain of the newest recorded run whole, or cut after `count` blocks.
    void* TakeFromRun(uint32_t count, void*& last);

    // A chain given back whole and its end, so that it is taken again without a walk.
    struct Run {
        void* first;
        void* last;
        uint32_t count;
    };
    // The newest runs in a ring: the newest starts at the free list's head and each ends where the
    // one before it in the ring starts. Below the oldest the list goes on unrecorded; once the ring
    // is full a new run takes the oldest one's place (its blocks stay on the list). A ring of this
    // size records the chains of hundreds of thousands of blocks released at once.
    static constexpr uint32_t kRecordedRuns = 1024;
    Run& NewestRun() { return m_runs[m_newestRun]; }
    void ForgetNewestRun()
    {
        m_newestRun = (m_newestRun + kRecordedRuns - 1) % kRecordedRuns;
        --m_runCount;
    }

    uint32_t m_blockSize;
    uint32_t m_pageBytes;
    uint32_t m_blocksPerPage;
    void* m_pages = nullptr;      // singly linked through the first word of each page
    void* m_freeHead = nullptr;   // each free block's first word points to the next
    // The newest page's blocks never handed out: [m_freshStart, m_freshEnd), taken from the top.
    uintptr_t m_freshStart = 0;
    uintptr_t m_freshEnd = 0;
    Run m_runs[kRecordedRuns]{};
    uint32_t m_newestRun = 0;
    uint32_t m_runCount = 0;
    uint32_t m_pageCount = 0;
    uint32_t m_used = 0;
    uint32_t m_free = 0;
    bool m_hasNewPage = false;
    PageRange m_newPage{};
};

// Where every pool page lies, readable by any thread while the lock's holder adds pages. The
// address space is cut into 64 KB windows; a page is longer than a window, so one window meets at
// most two pages. A two-level table of windows (leaves made when a page first reaches them) holds
// up to two page records per window. Records and leaves are published with release stores and
// never change or go away afterwards.
class PoolPageIndex {
public:
    struct Page {
        MemoryPool::PageRange range;
        MemoryPool* pool;
        uint32_t blockSize;
        uint32_t classIndex;
    };

    PoolPageIndex();
    PoolPageIndex(const PoolPageIndex&) = delete;
    PoolPageIndex& operator=(const PoolPageIndex&) = delete;

    // Under the manager's lock.
    void Add(const MemoryPool::PageRange& range, MemoryPool* pool, uint32_t classIndex);
    // Any thread, any address: the page that holds it, or null.
    const Page* Find(uintptr_t address) const
    {
        if (address >> kAddressBits) return nullptr;
        const uintptr_t window = address >> kWindowBits;
        Window* leaf = std::atomic_ref(m_root[window >> kLeafBits]).load(std::memory_order_acquire);
        if (!leaf) return nullptr;
        Window& entry = leaf[window & (kLeafWindows - 1)];
        for (const Page*& slot : entry.pages) {
            const Page* page = std::atomic_ref(slot).load(std::memory_order_acquire);
            if (page && address >= page->range.pageStart && address < page->range.pageEnd) return page;
        }
        return nullptr;
    }

private:
    static constexpr unsigned kAddressBits = 47;   // user addresses on x86-64
    static constexpr unsigned kWindowBits = 16;
    static constexpr unsigned kLeafBits = 16;
    static constexpr size_t kLeafWindows = size_t(1) << kLeafBits;
    static constexpr size_t kRootEntries = size_t(1) << (kAddressBits - kWindowBits - kLeafBits);

    // The root and its leaves come zeroed from calloc, so only the pages of them that index a pool
    // page are ever touched; every entry is read and written through std::atomic_ref.
    struct Window {
        const Page* pages[2];
    };
    Window** m_root;   // kRootEntries entries

};

// The five pools (8, 16, 32, 64, 128 bytes) and the index of their pages.
class MemoryPoolSet {
public:
    static constexpr size_t kClassCount = 5;
    static constexpr size_t kLargestBlock = 128;

    MemoryPoolSet();

    // The class index of the smallest class that holds `size` (1 to 128).
    static size_t ClassFor(size_t size) { return kClassOfSize[(size - 1) >> 3]; }
    static constexpr uint32_t ClassBlockSize(size_t classIndex) { return uint32_t(8) << classIndex; }

    // Under the manager's lock.
    void* Alloc(size_t size, bool clear, MemoryPageAllocator allocatePage);
    // Adds at most one page (MemoryPool::TakeChain).
    void* TakeChain(size_t classIndex, uint32_t most, uint32_t wholeChainMost, MemoryPageAllocator allocatePage,
                    void*& last, uint32_t& taken);

    struct Owner {
        MemoryPool* pool = nullptr;   // null: not inside any pool page
        uint32_t classIndex = 0;
        bool blockStart = false;      // the address is the start of one of the pool's blocks
    };
    // Any thread, without the lock.
    Owner Find(const void* address) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(address);
        const PoolPageIndex::Page* page = m_index.Find(a);
        if (!page) return {};
        const MemoryPool::PageRange& range = page->range;
        // Block sizes are powers of two.
        return {page->pool, page->classIndex,
                a >= range.blocksStart && a < range.blocksEnd && ((a - range.blocksStart) & (page->blockSize - 1)) == 0};
    }

    MemoryPool& Pool(size_t classIndex) { return m_pools[classIndex]; }
    const MemoryPool& Pool(size_t classIndex) const { return m_pools[classIndex]; }

private:
    // Class index by (size - 1) / 8 for sizes 1 to 128.
    static constexpr uint8_t kClassOfSize[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};

    void IndexNewPage(size_t classIndex);

    MemoryPool m_pools[kClassCount];
    PoolPageIndex m_index;
};
