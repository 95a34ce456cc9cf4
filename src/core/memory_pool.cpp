#include "core/memory_pool.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(GS_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Free blocks are poisoned in sanitizer builds so that AddressSanitizer reports use after free and
// overruns into the unused tail of a block, as it would for blocks of the system allocator.
#if defined(GS_SANITIZE)
void Poison(void* address, size_t bytes) { ASAN_POISON_MEMORY_REGION(address, bytes); }
void Unpoison(void* address, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(address, bytes); }
size_t AddressableBytes(void* block, size_t blockSize)
{
    void* firstPoisoned = __asan_region_is_poisoned(block, blockSize);
    return firstPoisoned ? static_cast<size_t>(static_cast<char*>(firstPoisoned) - static_cast<char*>(block))
                         : blockSize;
}
#else
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

constexpr unsigned char kFreshFill = 0x78;

void* ReadLink(const void* block)
{
    void* link;
    std::memcpy(&link, block, sizeof link);
    return link;
}

void WriteLink(void* block, void* link) { std::memcpy(block, &link, sizeof link); }

struct PoolClass {
    uint32_t blockSize;
    uint32_t pageBytes;
    uint32_t blocksPerPage;
};
constexpr PoolClass kPoolClasses[MemoryPoolSet::kClassCount] = {
    {8, 131084, 16383}, {16, 262164, 16383}, {32, 262180, 8191}, {64, 524356, 8191}, {128, 524420, 4095},
};

// Pages come from the system allocator, whose blocks are 16-byte aligned; with that, the first
// block (page + block size + 4, aligned down to the block size) always lies past the link word.
static_assert(alignof(std::max_align_t) >= 16);

size_t WindowHash(uintptr_t window, size_t mask) { return static_cast<size_t>((window * 0x9E3779B97F4A7C15ull) >> 32) & mask; }

}  // namespace

MemoryPool::MemoryPool(uint32_t blockSize, uint32_t pageBytes, uint32_t blocksPerPage)
    : m_blockSize(blockSize), m_pageBytes(pageBytes), m_blocksPerPage(blocksPerPage)
{
}

void MemoryPool::AddPage(MemoryPageAllocator allocatePage)
{
    auto* page = static_cast<unsigned char*>(allocatePage(m_pageBytes));
    WriteLink(page, m_pages);
    m_pages = page;

    const uintptr_t start = reinterpret_cast<uintptr_t>(page);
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

void* MemoryPool::Alloc(size_t requested, bool clear, MemoryPageAllocator allocatePage)
{
    void* block = m_freeHead;
    if (block) {
        Unpoison(block, m_blockSize);
        m_freeHead = ReadLink(block);
        // The link word is not the caller's business: a block reads as the page fill there.
        std::memset(block, kFreshFill, sizeof(void*));
    } else {
        if (m_freshEnd == m_freshStart) AddPage(allocatePage);
        m_freshEnd -= m_blockSize;
        block = reinterpret_cast<void*>(m_freshEnd);
        Unpoison(block, m_blockSize);
        std::memset(block, kFreshFill, m_blockSize);
    }
    if (clear) std::memset(block, 0, m_blockSize);
    Poison(block, m_blockSize);
    Unpoison(block, requested);
    m_used++;
    m_free--;
    return block;
}

void MemoryPool::Free(void* block)
{
#if defined(GS_SANITIZE)
    // A block in use always has its first byte addressable; a poisoned one was freed already.
    // Touch it so that AddressSanitizer reports the double release instead of the list breaking.
    if (__asan_address_is_poisoned(block)) {
        volatile const char* probe = static_cast<volatile const char*>(block);
        (void)*probe;
        return;
    }
#endif
    Unpoison(block, sizeof(void*));
    WriteLink(block, m_freeHead);
    m_freeHead = block;
    Poison(block, m_blockSize);
    m_used--;
    m_free++;
}

void MemoryPool::Extend([[maybe_unused]] void* block, [[maybe_unused]] size_t requested)
{
#if defined(GS_SANITIZE)
    if (requested > AddressableBytes(block, m_blockSize)) Unpoison(block, requested);
#endif
}

void MemoryPool::ExposeWhole(void* block) { Unpoison(block, m_blockSize); }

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

void MemoryPoolSet::IndexWindow(uintptr_t window, const MemoryPool::PageRange& range, MemoryPool* pool)
{
    const size_t mask = m_pages.size() - 1;
    size_t slot = WindowHash(window, mask);
    while (m_pages[slot].window != 0) slot = (slot + 1) & mask;
    m_pages[slot] = IndexedPage{window, range, pool};
    ++m_filed;
}

void MemoryPoolSet::IndexPage(const MemoryPool::PageRange& range, MemoryPool* pool)
{
    static_assert(kPoolClasses[3].pageBytes < kIndexWindow && kPoolClasses[4].pageBytes < kIndexWindow);
    if (2 * (m_filed + 2) > m_pages.size()) {
        std::vector<IndexedPage> old(std::max<size_t>(64, 2 * m_pages.size()));
        old.swap(m_pages);
        m_filed = 0;
        for (const IndexedPage& page : old)
            if (page.window != 0) IndexWindow(page.window, page.range, page.pool);
    }
    const uintptr_t first = range.pageStart / kIndexWindow;
    const uintptr_t last = (range.pageEnd - 1) / kIndexWindow;
    for (uintptr_t window = first; window <= last; ++window) IndexWindow(window, range, pool);
}

void* MemoryPoolSet::Alloc(size_t size, bool clear, MemoryPageAllocator allocatePage)
{
    MemoryPool* pool = PoolFor(size);
    if (!pool) return nullptr;
    void* block = pool->Alloc(size, clear, allocatePage);
    MemoryPool::PageRange range;
    if (pool->TakeNewPage(range)) IndexPage(range, pool);
    return block;
}

MemoryPoolSet::Owner MemoryPoolSet::Find(const void* address) const
{
    if (m_pages.empty()) return {};
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    const uintptr_t window = a / kIndexWindow;
    const size_t mask = m_pages.size() - 1;
    const IndexedPage* found = nullptr;
    for (size_t slot = WindowHash(window, mask); m_pages[slot].window != 0; slot = (slot + 1) & mask) {
        const IndexedPage& page = m_pages[slot];
        if (page.window == window && a >= page.range.pageStart && a < page.range.pageEnd) {
            found = &page;
            break;
        }
    }
    if (!found) return {};
    const IndexedPage& page = *found;
    Owner owner;
    owner.pool = page.pool;
    owner.blockStart = a >= page.range.blocksStart && a < page.range.blocksEnd &&
                       ((a - page.range.blocksStart) & (page.pool->BlockSize() - 1)) == 0;   // sizes are powers of two
    return owner;
}
