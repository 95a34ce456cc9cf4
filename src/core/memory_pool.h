#pragma once
// Size-class pools for small blocks: large pages of equal blocks; released blocks go on a free list,
// and the newest page's blocks not yet handed out follow it. Pages are never returned to the system. Not thread-safe by itself; the memory manager's lock guards it.
//
// The pool set files each page under every aligned window of kIndexWindow bytes it overlaps (a page
// is shorter than a window, so one or two): the owner of a pointer is found by a look-up in a hash
// of windows, without reading the memory the pointer names.
#include <cstddef>
#include <cstdint>
#include <vector>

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
    // In sanitizer builds: makes the first `requested` bytes of a block in use addressable
    // (growing its addressable part, never shrinking it).
    void Extend(void* block, size_t requested);
    // In sanitizer builds: makes the whole block readable, for copying it out before release.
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
    // Set when Alloc added a page since the last call; the pool set indexes it.
    bool TakeNewPage(PageRange& range);

private:
    void AddPage(MemoryPageAllocator allocatePage);

    uint32_t m_blockSize;
    uint32_t m_pageBytes;
    uint32_t m_blocksPerPage;
    void* m_pages = nullptr;      // singly linked through the first word of each page
    void* m_freeHead = nullptr;   // each free block's first word points to the next
    // The newest page's blocks never handed out: [m_freshStart, m_freshEnd), taken from the top.
    uintptr_t m_freshStart = 0;
    uintptr_t m_freshEnd = 0;
    uint32_t m_pageCount = 0;
    uint32_t m_used = 0;
    uint32_t m_free = 0;
    bool m_hasNewPage = false;
    PageRange m_newPage{};
};

// The five pools (8, 16, 32, 64, 128 bytes) and an address index of their pages, so that the owner
// of a pointer is found by address comparison alone, without reading memory.
class MemoryPoolSet {
public:
    static constexpr size_t kClassCount = 5;
    static constexpr size_t kLargestBlock = 128;

    MemoryPoolSet();

    // The pool of the smallest class that holds `size` (1 to 128), or null.
    MemoryPool* PoolFor(size_t size)
    {
        return size - 1 < kLargestBlock ? &m_pools[kClassOfSize[(size - 1) >> 3]] : nullptr;
    }
    void* Alloc(size_t size, bool clear, MemoryPageAllocator allocatePage);

    struct Owner {
        MemoryPool* pool = nullptr;   // null: not inside any pool page
        bool blockStart = false;      // the address is the start of one of the pool's blocks
    };
    Owner Find(const void* address) const;

    MemoryPool& Pool(size_t classIndex) { return m_pools[classIndex]; }
    const MemoryPool& Pool(size_t classIndex) const { return m_pools[classIndex]; }

private:
    static constexpr uintptr_t kIndexWindow = uintptr_t(1) << 20;
    // Class index by (size - 1) / 8 for sizes 1 to 128.
    static constexpr uint8_t kClassOfSize[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};

    struct IndexedPage {
        uintptr_t window = 0;   // an address / kIndexWindow the page overlaps; 0 marks an empty slot
        MemoryPool::PageRange range{};
        MemoryPool* pool = nullptr;
    };
    void IndexPage(const MemoryPool::PageRange& range, MemoryPool* pool);
    void IndexWindow(uintptr_t window, const MemoryPool::PageRange& range, MemoryPool* pool);

    MemoryPool m_pools[kClassCount];
    // Open addressing, linear probing, at most half full; sized by powers of two.
    std::vector<IndexedPage> m_pages;
    size_t m_filed = 0;
};
