#include "core/memory_manager.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "core/console.h"
#include "core/current_builtin.h"
#include "core/memory_free_block.h"
#include "core/memory_heap_blocks.h"
#include "core/memory_log.h"
#include "core/memory_pool.h"
#include "core/record_arena.h"
#include "core/runner_options.h"
#include "core/thread.h"
#include "platform/huge_page_regions.h"
#include "platform/message_box.h"
#include "platform/process_exit.h"

namespace {

// Heap block header, in front of the caller's bytes: size, two guards, zero.
constexpr size_t kHeaderBytes = 16;
constexpr uint32_t kGuard0 = 0xDEADC0DEu;
constexpr uint32_t kGuard1 = 0xBAADB00Bu;
constexpr uint64_t kLargestHeapBlock = 0xFFFFFFFFull - kHeaderBytes;

// An inside pointer is preceded by a word with the top bit set whose low bits give the distance
// back to its heap block's header.
constexpr uint32_t kInsideMarker = 0x80000000u;
constexpr uint32_t kMaxBackDistance = 8192;

constexpr int kMaxContextDepth = 31;

void* DefaultSystemAllocator(size_t bytes) { return std::malloc(bytes); }
std::atomic<MemorySystemAllocator> g_systemAllocator{DefaultSystemAllocator};

void* SystemAlloc(size_t bytes)
{
    void* memory = g_systemAllocator.load()(bytes);
    if (!memory) MemoryManager_OutOfMemory(bytes);
    return memory;
}

// Zero-filled memory. The C library hands out pages fresh from the system without writing them, so
// a large cleared block costs no page until it is used.
void* SystemAllocCleared(size_t bytes)
{
    const MemorySystemAllocator allocator = g_systemAllocator.load();
    if (allocator != DefaultSystemAllocator) {
        void* memory = SystemAlloc(bytes);
        std::memset(memory, 0, bytes);
        return memory;
    }
    void* memory = std::calloc(1, bytes);
    if (!memory) MemoryManager_OutOfMemory(bytes);
    return memory;
}

// The manager's lock, taken by every call except those a thread's block cache answers. The thread
// holding it may take it again (a record of the event log being written may allocate). Taking a
// free lock is one atomic exchange and letting it go one store; a thread that finds it taken yields
// until it is free. Calls from threads other than the runner's are rare, so waits are short and rare.
class ManagerLock {
public:
    void Lock()
    {
        const void* me = ThreadToken();
        if (m_owner.load(std::memory_order_relaxed) == me) {
            ++m_depth;
            return;
        }
        while (m_taken.exchange(true, std::memory_order_acquire)) {
            while (m_taken.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
        m_owner.store(me, std::memory_order_relaxed);
        m_depth = 1;
    }
    void Unlock()
    {
        if (--m_depth > 0) return;
        m_owner.store(nullptr, std::memory_order_relaxed);
        m_taken.store(false, std::memory_order_release);
    }

private:
    // Only the thread itself ever stores its own token as the owner, so reading its own token back
    // means it holds the lock.
    static const void* ThreadToken()
    {
        static thread_local const char token = 0;
        return &token;
    }

    std::atomic<bool> m_taken{false};
    std::atomic<const void*> m_owner{nullptr};
    int m_depth = 0;
};

// A thread's cache of free pool blocks, one stack per class, so that most small allocations and
// releases take no lock: a block released goes on the releasing thread's stack and the next
// allocation of its class takes it back. An empty stack is refilled with a batch from the pool; a
// full one gives back all but its newest batch. Taken together, a thread's stacks over the pools
// behave as the pools alone would on that thread: blocks come back in the same order.
//
// The stacks belong to their thread; their counts are atomics only so that the statistics, taken
// under the lock, may read them from another thread. When the thread ends its blocks go back to
// the pools and its counts to the manager's totals.
struct ThreadBlockCache {
    enum class Phase : uint8_t { Unused, Active, Retired };
    struct Stack {
        void* top = nullptr;      // linked through the blocks' first words, as free lists are
        void* bottom = nullptr;
        std::atomic<uint32_t> count{0};
    };
    Stack stacks[MemoryPoolSet::kClassCount];
    std::atomic<uint64_t> handedOut{0};   // blocks this thread's stacks handed out
    Phase phase = Phase::Unused;
    ThreadBlockCache* next = nullptr;     // the manager's list of active caches
    ThreadBlockCache* previous = nullptr;
};

constexpr uint32_t kCacheBatch = 64;   // blocks taken from a pool at once
constexpr uint32_t kCacheLimit = 512;  // a stack this full gives back all but its top kCacheBatch
// A chain given back whole to a pool, up to a trim's, is taken back whole (MemoryPool::TakeChain).
constexpr uint32_t kCacheWholeChain = kCacheLimit - kCacheBatch;

// Plain per-thread storage (constant-initialised, trivially destroyed): reading it costs no guard.
thread_local ThreadBlockCache t_blockCache;

// Counts of the owning thread only: a load and a store, not an atomic increment. Answers the new count.
template <typename Count>
Count Add(std::atomic<Count>& count, Count delta)
{
    const Count now = count.load(std::memory_order_relaxed) + delta;
    count.store(now, std::memory_order_relaxed);
    return now;
}

// Activity names; touched only on the thread with the runner's marker.
struct ContextStack {
    int depth = 0;
    const char* names[kMaxContextDepth + 1] = {};
};

// The arenas of AllocRecord, one for each size asked for, made on first use. Sizes beyond the
// kinds kept are heap blocks.
struct RecordKinds {
    static constexpr size_t kKinds = 8;
    struct Kind {
        size_t size = 0;
        RecordArena* arena = nullptr;
    };
    Kind kinds[kKinds];
    uint64_t inUse = 0;   // records of every kind
};

struct ManagerState {
    ManagerLock lock;
    MemoryPoolSet pools;
    std::atomic<bool> logOpen{false};    // while the event log is open every call takes the lock
    ThreadBlockCache* caches = nullptr;  // the active caches
    uint64_t retiredHandedOut = 0;       // blocks handed out by caches of threads that ended
    HeapBlockTable heapBlocks;
    RecordKinds records;
    uint64_t heapBytes = 0;
    uint64_t blocksHandedOut = 0;
    MemoryEventLog log;
    bool logBusy = false;   // a record is being written: allocations made meanwhile are not logged
    bool exitFlushRegistered = false;
    MemoryLogFrame frames[MemoryEventLog::kMaxFrames];
    ContextStack contexts;
};

std::atomic<ManagerState*> g_createdState{nullptr};

// Created on first use (possibly by another static initialiser) and never destroyed: static
// destructors that run late may still release blocks. Two threads creating it at once keep the
// first one published.
[[gnu::noinline]] ManagerState& CreateState()
{
    auto* created = new ManagerState;
    ManagerState* published = nullptr;
    if (g_createdState.compare_exchange_strong(published, created, std::memory_order_acq_rel))
        return *created;
    delete created;
    return *published;
}

inline ManagerState& State()
{
    ManagerState* state = g_createdState.load(std::memory_order_acquire);
    return state ? *state : CreateState();
}

class StateLock {
public:
    explicit StateLock(ManagerState& state) : m_lock(state.lock) { m_lock.Lock(); }
    ~StateLock() { m_lock.Unlock(); }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    ManagerLock& m_lock;
};

// Gives a whole stack back to its pool.
void EmptyStack(ManagerState& state, size_t classIndex, ThreadBlockCache::Stack& stack)
{
    const uint32_t count = stack.count.load(std::memory_order_relaxed);
    if (count > 0) state.pools.Pool(classIndex).GiveBackChain(stack.top, stack.bottom, count);
    stack.top = stack.bottom = nullptr;
    stack.count.store(0, std::memory_order_relaxed);
}

// Ends the thread's cache when the thread ends: its blocks go back to the pools, its count to the
// totals, and later calls on this thread (other per-thread destructors may still allocate) take
// the lock.
struct BlockCacheRetirer {
    ~BlockCacheRetirer()
    {
        ThreadBlockCache& cache = t_blockCache;
        ManagerState& state = State();
        StateLock lock(state);
        for (size_t c = 0; c < MemoryPoolSet::kClassCount; ++c) EmptyStack(state, c, cache.stacks[c]);
        state.retiredHandedOut += cache.handedOut.load(std::memory_order_relaxed);
        cache.handedOut.store(0, std::memory_order_relaxed);
        if (cache.previous) cache.previous->next = cache.next;
        else state.caches = cache.next;
        if (cache.next) cache.next->previous = cache.previous;
        cache.next = cache.previous = nullptr;
        cache.phase = ThreadBlockCache::Phase::Retired;
    }
};
thread_local BlockCacheRetirer t_blockCacheRetirer;

// Makes the calling thread's cache active on its first use; null once the thread is ending.
[[gnu::noinline]] ThreadBlockCache* ActivateCache(ManagerState& state)
{
    ThreadBlockCache& cache = t_blockCache;
    if (cache.phase == ThreadBlockCache::Phase::Retired) return nullptr;
    StateLock lock(state);
    (void)&t_blockCacheRetirer;   // its destructor runs when the thread ends
    cache.next = state.caches;
    if (state.caches) state.caches->previous = &cache;
    state.caches = &cache;
    cache.phase = ThreadBlockCache::Phase::Active;
    return &cache;
}

// The calling thread's cache; null once the thread is ending.
inline ThreadBlockCache* ActiveCache(ManagerState& state)
{
    ThreadBlockCache& cache = t_blockCache;
    return cache.phase == ThreadBlockCache::Phase::Active ? &cache : ActivateCache(state);
}

[[gnu::noinline]] void RefillStack(ManagerState& state, size_t classIndex, ThreadBlockCache::Stack& stack)
{
    StateLock lock(state);
    uint32_t taken = 0;
    stack.top = state.pools.TakeChain(classIndex, kCacheBatch, kCacheWholeChain, SystemAlloc, stack.bottom, taken);
    Add(stack.count, taken);
}

// Gives back all but the top kCacheBatch blocks: the older ones, below, are those the pool would
// have handed out after the top ones.
[[gnu::noinline]] void TrimStack(ManagerState& state, size_t classIndex, ThreadBlockCache::Stack& stack)
{
    void* keptBottom = stack.top;
    for (uint32_t i = 1; i < kCacheBatch; ++i) keptBottom = FreeBlock::Next(keptBottom);
    void* givenTop = FreeBlock::Next(keptBottom);
    const uint32_t given = stack.count.load(std::memory_order_relaxed) - kCacheBatch;
    {
        StateLock lock(state);
        state.pools.Pool(classIndex).GiveBackChain(givenTop, stack.bottom, given);
    }
    FreeBlock::SetNext(keptBottom, nullptr);
    stack.bottom = keptBottom;
    stack.count.store(kCacheBatch, std::memory_order_relaxed);
}

// A free block of the class from the thread's cache, counted as handed out; still poisoned.
inline void* PopCached(ManagerState& state, ThreadBlockCache& cache, size_t classIndex)
{
    ThreadBlockCache::Stack& stack = cache.stacks[classIndex];
    if (!stack.top) RefillStack(state, classIndex, stack);
    void* block = stack.top;
    stack.top = FreeBlock::Next(block);
    // Blocks released in scattered order lie on scattered lines: the next one is fetched while the
    // caller uses this one.
    __builtin_prefetch(stack.top);
    Add(stack.count, uint32_t(-1));
    Add(cache.handedOut, uint64_t(1));
    return block;
}

// A pooled block in use onto the thread's cache (a block already free is reported, not taken).
inline void PushCached(ManagerState& state, ThreadBlockCache& cache, size_t classIndex, void* block)
{
    if (!FreeBlock::TakeBack(block, MemoryPoolSet::ClassBlockSize(classIndex))) return;
    ThreadBlockCache::Stack& stack = cache.stacks[classIndex];
    void* top = stack.top;
    FreeBlock::SetNext(block, top);
    if (!top) stack.bottom = block;
    stack.top = block;
    if (Add(stack.count, 1u) >= kCacheLimit) TrimStack(state, classIndex, stack);
}

const char* TopContextName(const ManagerState& state)
{
    const ContextStack& contexts = state.contexts;
    if (contexts.depth < 1 || contexts.depth > kMaxContextDepth) return nullptr;
    return contexts.names[contexts.depth];
}

uint32_t ReadWord(uintptr_t address)
{
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const void*>(address), sizeof word);
    return word;
}

void WriteWord(uintptr_t address, uint32_t word) { std::memcpy(reinterpret_cast<void*>(address), &word, sizeof word); }

bool HeaderGuardsIntact(uintptr_t header) { return ReadWord(header + 4) == kGuard0 && ReadWord(header + 8) == kGuard1; }

enum class BlockKind {
    Foreign,        // not the manager's
    Pooled,         // start of a pool block
    PoolInterior,   // inside a pool page but not a block start
    Heap,           // a heap block as handed out
    HeapInside,     // an inside pointer with a valid back-distance word
    HeapInterior,   // any other address inside a heap block
    Record,         // a record of AllocRecord
    RecordInterior, // any other address in a region of records
};

struct BlockInfo {
    BlockKind kind = BlockKind::Foreign;
    MemoryPool* pool = nullptr;
    uintptr_t header = 0;
    uint32_t heapSize = 0;   // the size recorded for the heap block, or asked for the record
    RecordArena* arena = nullptr;
};

// The kind of record whose regions hold the address; null when none do.
const RecordKinds::Kind* RecordKindAround(const ManagerState& state, const void* address)
{
    for (const RecordKinds::Kind& kind : state.records.kinds)
        if (kind.arena && kind.arena->InRegion(address)) return &kind;
    return nullptr;
}

#if !defined(GS_SANITIZE)
RecordArena* RecordArenaFor(ManagerState& state, size_t size)
{
    static constexpr RecordRegionSource kHugePages{Platform_MapHugePageRegion, Platform_UnmapHugePageRegion};
    for (RecordKinds::Kind& kind : state.records.kinds) {
        if (kind.size == size) return kind.arena;
        if (kind.arena) continue;
        kind.size = size;
        kind.arena = new RecordArena(size, kHugePageRegionBytes, kHugePages);
        return kind.arena;
    }
    return nullptr;
}
#endif

BlockInfo Classify(ManagerState& state, const void* block)
{
    const MemoryPoolSet::Owner owner = state.pools.Find(block);
    if (owner.pool) return {owner.blockStart ? BlockKind::Pooled : BlockKind::PoolInterior, owner.pool, 0, 0};

    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    uint32_t size = 0;
    if (address >= kHeaderBytes && state.heapBlocks.Find(address - kHeaderBytes, size))
        return {BlockKind::Heap, nullptr, address - kHeaderBytes, size};
    if (const RecordKinds::Kind* kind = RecordKindAround(state, block)) {
        if (!kind->arena->HoldsRecordAt(block)) return {BlockKind::RecordInterior};
        return {BlockKind::Record, nullptr, 0, uint32_t(kind->size), kind->arena};
    }
    HeapBlockTable::Holder holder;
    if (!state.heapBlocks.LastAtOrBelow(address, holder)) return {};
    const uintptr_t header = holder.header;
    if (address >= header + kHeaderBytes + holder.size) return {};
    if (address >= header + 4) {
        const uint32_t word = ReadWord(address - 4);
        const uint32_t distance = word & ~kInsideMarker;
        if ((word & kInsideMarker) && distance < kMaxBackDistance && address - distance == header &&
            HeaderGuardsIntact(header))
            return {BlockKind::HeapInside, nullptr, header, holder.size};
    }
    return {BlockKind::HeapInterior, nullptr, header, holder.size};
}

void* HeapAlloc(ManagerState& state, size_t size, bool clear)
{
    const uintptr_t header = reinterpret_cast<uintptr_t>(clear ? SystemAllocCleared(size + kHeaderBytes)
                                                               : SystemAlloc(size + kHeaderBytes));
    WriteWord(header, uint32_t(size));
    WriteWord(header + 4, kGuard0);
    WriteWord(header + 8, kGuard1);
    WriteWord(header + 12, 0);
    state.heapBlocks.Add(header, uint32_t(size));
    state.heapBytes += size;
    return reinterpret_cast<void*>(header + kHeaderBytes);
}

void* RawAlloc(ManagerState& state, size_t size, bool clear)
{
    if (size <= MemoryPoolSet::kLargestBlock) return state.pools.Alloc(size, clear, SystemAlloc);
    return HeapAlloc(state, size, clear);
}

void LogAlloc(ManagerState& state, const void* block, size_t size)
{
    if (!state.log.IsOpen() || state.logBusy) return;
    state.logBusy = true;
    const char* context = nullptr;
    size_t frameCount = 0;
    if (Thread_IsRunnerThread()) {
        // The built-in being run names the activity; outside one, the innermost pushed context.
        context = RunningCall_Get().builtin != nullptr ? RunningCall_Get().builtin->name : TopContextName(state);
        frameCount = MemoryLogFrames().CallStack(state.frames, MemoryEventLog::kMaxFrames);
    }
    state.log.WriteAlloc(block, size, context, state.frames, frameCount);
    state.logBusy = false;
}

void LogFree(ManagerState& state, const void* block)
{
    if (!state.log.IsOpen() || state.logBusy) return;
    state.logBusy = true;
    state.log.WriteFree(block);
    state.logBusy = false;
}

void FlushLogAtExit() { MemoryManager::FlushLog(); }

// The process command line as one text, arguments separated by blanks.
std::string ProcessCommandLine()
{
    std::string text;
    if (FILE* file = std::fopen("/proc/self/cmdline", "rb")) {
        char chunk[4096];
        size_t read;
        while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, read);
        std::fclose(file);
    }
    while (!text.empty() && text.back() == '\0') text.pop_back();
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

}  // namespace

namespace {

// Every allocation the thread's cache cannot answer from a block it holds: a cache to make or
// refill, a heap block, an open event log, a size of 0 or too large, a thread that is ending.
[[gnu::noinline]] void* AllocBlockSlow(size_t size, bool clear)
{
    if (size == 0 || size > kLargestHeapBlock) return nullptr;
    ManagerState& state = State();
    if (size <= MemoryPoolSet::kLargestBlock && !state.logOpen.load(std::memory_order_relaxed)) {
        if (ThreadBlockCache* cache = ActiveCache(state)) {
            const size_t classIndex = MemoryPoolSet::ClassFor(size);
            void* block = PopCached(state, *cache, classIndex);
            return FreeBlock::HandOut(block, MemoryPoolSet::ClassBlockSize(classIndex), size, clear);
        }
    }
    StateLock lock(state);
    void* block = RawAlloc(state, size, clear);
    ++state.blocksHandedOut;
    LogAlloc(state, block, size);
    return block;
}

[[gnu::noinline]] void FreeBlockSlow(void* block);

}  // namespace

// The common calls, a small block taken from or given to the thread's cache, touch no more than they
// must and save no registers; all else goes to the out-of-line forms, which do the same work and more.
void* MemoryManager::AllocBlock(size_t size, const char*, int, bool clear)
{
    const ManagerState* state = g_createdState.load(std::memory_order_acquire);
    ThreadBlockCache& cache = t_blockCache;
    if (size - 1 < MemoryPoolSet::kLargestBlock && state && !state->logOpen.load(std::memory_order_relaxed) &&
        cache.phase == ThreadBlockCache::Phase::Active) {
        const size_t classIndex = MemoryPoolSet::ClassFor(size);
        ThreadBlockCache::Stack& stack = cache.stacks[classIndex];
        if (void* block = stack.top) {
            stack.top = FreeBlock::Next(block);
            // As in PopCached: the next block's line is on its way before the next call asks for it.
            __builtin_prefetch(stack.top);
            Add(stack.count, uint32_t(-1));
            Add(cache.handedOut, uint64_t(1));
            return FreeBlock::HandOut(block, MemoryPoolSet::ClassBlockSize(classIndex), size, clear);
        }
    }
    return AllocBlockSlow(size, clear);
}

void MemoryManager::FreeBlock(void* block)
{
    ManagerState* state = g_createdState.load(std::memory_order_acquire);
    if (block && state && !state->logOpen.load(std::memory_order_relaxed)) {
        const MemoryPoolSet::Owner owner = state->pools.Find(block);
        ThreadBlockCache& cache = t_blockCache;
        if (owner.blockStart && cache.phase == ThreadBlockCache::Phase::Active) {
            PushCached(*state, cache, owner.classIndex, block);
            return;
        }
    }
    FreeBlockSlow(block);
}

namespace {

void FreeBlockSlow(void* block)
{
    if (!block) return;
    ManagerState& state = State();
    if (!state.logOpen.load(std::memory_order_relaxed)) {
        const MemoryPoolSet::Owner owner = state.pools.Find(block);
        ThreadBlockCache* cache = owner.blockStart ? ActiveCache(state) : nullptr;
        if (cache) {
            PushCached(state, *cache, owner.classIndex, block);
            return;
        }
    }
    StateLock lock(state);
    LogFree(state, block);
    const BlockInfo info = Classify(state, block);
    switch (info.kind) {
    case BlockKind::Pooled:
        info.pool->Free(block);
        break;
    case BlockKind::Heap:
        state.heapBytes -= info.heapSize;
        state.heapBlocks.Remove(info.header);
        std::free(reinterpret_cast<void*>(info.header));
        break;
    case BlockKind::Record:
        state.heapBytes -= info.heapSize;
        --state.records.inUse;
        info.arena->Give(block);
        break;
    case BlockKind::Foreign:
        std::free(block);
        break;
    case BlockKind::PoolInterior:
    case BlockKind::RecordInterior:
    case BlockKind::HeapInside:
    case BlockKind::HeapInterior:
        // Part of a block of the manager: releasing it would break the pool or the system heap.
        break;
    }
}

// The bytes of a pooled block of the class, copied with a size known at compile time.
inline void CopyClassBytes(void* to, const void* from, size_t classIndex)
{
    switch (classIndex) {
    case 0: std::memcpy(to, from, 8); break;
    case 1: std::memcpy(to, from, 16); break;
    case 2: std::memcpy(to, from, 32); break;
    case 3: std::memcpy(to, from, 64); break;
    default: std::memcpy(to, from, 128); break;
    }
}

// A pooled block grown into a new one without the lock (while no event log is open): the pools'
// page index names its class, and the new block comes from the thread's cache or the heap as any
// allocation does. The new block reads as the old one's bytes and then zeros, as a cleared
// allocation with the old bytes copied over it would; of a pooled one the caller may touch the
// first `newSize` bytes, as of one allocated with that size.
void* GrowPooledBlock(ManagerState& state, size_t classIndex, void* block, size_t newSize, const char* file, int line)
{
    ThreadBlockCache* cache = ActiveCache(state);
    const size_t oldSize = MemoryPoolSet::ClassBlockSize(classIndex);
    FreeBlock::ExposeInUse(block, oldSize);
    void* grown;
    if (newSize <= MemoryPoolSet::kLargestBlock && cache) {
        const size_t grownClass = MemoryPoolSet::ClassFor(newSize);
        const uint32_t grownSize = MemoryPoolSet::ClassBlockSize(grownClass);
        grown = PopCached(state, *cache, grownClass);
        FreeBlock::Unpoison(grown, grownSize);
        CopyClassBytes(grown, block, classIndex);
        std::memset(static_cast<char*>(grown) + oldSize, 0, grownSize - oldSize);
        FreeBlock::Poison(static_cast<char*>(grown) + newSize, grownSize - newSize);
    } else {
        grown = MemoryManager::AllocBlock(newSize, file, line, false);
        const size_t zeroed = newSize <= MemoryPoolSet::kLargestBlock
                                  ? MemoryPoolSet::ClassBlockSize(MemoryPoolSet::ClassFor(newSize))
                                  : newSize;
        FreeBlock::Unpoison(grown, zeroed);
        CopyClassBytes(grown, block, classIndex);
        std::memset(static_cast<char*>(grown) + oldSize, 0, zeroed - oldSize);
        FreeBlock::Poison(static_cast<char*>(grown) + newSize, zeroed - newSize);
    }
    if (cache) PushCached(state, *cache, classIndex, block);
    else MemoryManager::FreeBlock(block);
    return grown;
}

// A heap block grown by the C library's realloc, which extends it where it lies when it can and
// moves a large mapped block by remapping its pages: a list that grows by an eighth at a time
// would otherwise copy and clear its whole length at each step. The bytes past the old size read
// as zeros, as those of a new cleared block with the old bytes copied over it would.
void* GrowHeapBlock(ManagerState& state, const BlockInfo& info, size_t newSize)
{
    void* moved = std::realloc(reinterpret_cast<void*>(info.header), newSize + kHeaderBytes);
    if (!moved) MemoryManager_OutOfMemory(newSize + kHeaderBytes);
    const uintptr_t header = reinterpret_cast<uintptr_t>(moved);
    std::memset(reinterpret_cast<void*>(header + kHeaderBytes + info.heapSize), 0, newSize - info.heapSize);
    WriteWord(header, uint32_t(newSize));
    state.heapBlocks.Remove(info.header);
    state.heapBlocks.Add(header, uint32_t(newSize));
    state.heapBytes += newSize - info.heapSize;
    return reinterpret_cast<void*>(header + kHeaderBytes);
}

}  // namespace

void* MemoryManager::ResizeBlock(void* block, size_t newSize, const char* file, int line)
{
    if (!block) return newSize ? AllocBlock(newSize, file, line, true) : nullptr;

    ManagerState& state = State();
    if (newSize != 0 && newSize <= kLargestHeapBlock && !state.logOpen.load(std::memory_order_relaxed)) {
        const MemoryPoolSet::Owner owner = state.pools.Find(block);
        if (owner.pool && owner.blockStart) {
            if (owner.pool->BlockSize() >= newSize) {
                owner.pool->Extend(block, newSize);
                return block;
            }
            return GrowPooledBlock(state, owner.classIndex, block, newSize, file, line);
        }
    }
    StateLock lock(state);
    const BlockInfo info = Classify(state, block);
    size_t oldSize;
    switch (info.kind) {
    case BlockKind::Pooled:
        oldSize = info.pool->BlockSize();
        break;
    case BlockKind::Heap:
    case BlockKind::Record:
        oldSize = info.heapSize;
        break;
    case BlockKind::HeapInside:
        return block;   // counts as larger than any request
    default:
        DebugConsole.Output("Why are we reallocing a block that we didn't alloc?!\n");
        return nullptr;
    }

    if (newSize == 0) {
        FreeBlock(block);
        return nullptr;
    }
    if (oldSize >= newSize) {
        if (info.pool) info.pool->Extend(block, newSize);
        return block;
    }
    if (info.kind == BlockKind::Heap && newSize <= kLargestHeapBlock && !state.logOpen.load(std::memory_order_relaxed) &&
        g_systemAllocator.load() == DefaultSystemAllocator)
        return GrowHeapBlock(state, info, newSize);
    void* grown = AllocBlock(newSize, file, line, true);
    if (!grown) return nullptr;   // too large to record in a header; the old block stays
    if (info.pool) info.pool->ExposeWhole(block);
    std::memcpy(grown, block, oldSize);
    FreeBlock(block);
    return grown;
}

void* MemoryManager::AllocRecord(size_t size, const char*, int)
{
    if (size == 0 || size > kLargestHeapBlock) return nullptr;
    ManagerState& state = State();
    StateLock lock(state);
    void* block = nullptr;
#if !defined(GS_SANITIZE)
    if (RecordArena* arena = RecordArenaFor(state, size)) {
        block = arena->Take();
        if (!block) MemoryManager_OutOfMemory(size);
        state.heapBytes += size;
        ++state.records.inUse;
    }
#endif
    if (!block) block = HeapAlloc(state, size, false);
    ++state.blocksHandedOut;
    LogAlloc(state, block, size);
    return block;
}

bool MemoryManager::IsAllocated(const void* block)
{
    if (!block) return false;
    ManagerState& state = State();
    StateLock lock(state);
    const BlockKind kind = Classify(state, block).kind;
    return kind == BlockKind::Heap || kind == BlockKind::HeapInside || kind == BlockKind::Record;
}

void MemoryManager::PushContext(const char* name)
{
    if (!Thread_IsRunnerThread()) return;
    ContextStack& contexts = State().contexts;
    contexts.depth++;
    if (contexts.depth >= 1 && contexts.depth <= kMaxContextDepth) contexts.names[contexts.depth] = name;
}

void MemoryManager::PopContext()
{
    if (!Thread_IsRunnerThread()) return;
    State().contexts.depth--;
}

void MemoryManager::LogEvent(const char* format, ...)
{
    ManagerState& state = State();
    StateLock lock(state);
    if (!state.log.IsOpen() || state.logBusy || !format) return;
    char text[MemoryEventLog::kMaxEventBytes + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) return;
    state.logBusy = true;
    state.log.WriteEvent(text, std::strlen(text));
    state.logBusy = false;
}

void MemoryManager::DumpMemory()
{
    uint64_t total;
    {
        ManagerState& state = State();
        StateLock lock(state);
        total = state.heapBytes;
    }
    DebugConsole.Output("Total memory used = %d(0x%08lx) bytes\n", int(total), static_cast<unsigned long>(total));
}

void MemoryManager::Init(const char* commandLine)
{
    ManagerState& state = State();
    StateLock lock(state);
    if (state.log.IsOpen() || !commandLine) return;
    static const char kOption[] = "-memlog ";
    const char* at = std::strstr(commandLine, kOption);
    if (!at) return;
    at += sizeof kOption - 1;
    size_t length = 0;
    while (at[length] != '\0' && at[length] != ' ' && length < 2047) length++;
    if (length == 0) return;
    if (!state.log.Open(std::string(at, length))) return;
    // Every call is logged from now on: none is answered by a thread's cache.
    state.logOpen.store(true, std::memory_order_relaxed);
    if (!state.exitFlushRegistered) {
        // The last buffer of the run reaches the file when the process ends normally.
        // and also when it is ended early (fatal errors, no game data).
        std::atexit(FlushLogAtExit);
        Platform_AddExitFlush(FlushLogAtExit);
        state.exitFlushRegistered = true;
    }
}

void MemoryManager::FlushLog()
{
    ManagerState& state = State();
    StateLock lock(state);
    state.log.Flush();
}

MemoryStats MemoryManager::Stats()
{
    ManagerState& state = State();
    StateLock lock(state);
    uint64_t handedOut = state.blocksHandedOut + state.retiredHandedOut;
    for (const ThreadBlockCache* cache = state.caches; cache; cache = cache->next)
        handedOut += cache->handedOut.load(std::memory_order_relaxed);
    return {state.heapBytes, state.heapBlocks.Count() + state.records.inUse, handedOut};
}

MemoryPoolStats MemoryManager::PoolStats(size_t classIndex)
{
    if (classIndex >= MemoryPoolSet::kClassCount) return {};
    ManagerState& state = State();
    StateLock lock(state);
    // Blocks in the threads' caches are free, though the pool counts them as taken.
    MemoryPoolStats stats = state.pools.Pool(classIndex).Stats();
    for (const ThreadBlockCache* cache = state.caches; cache; cache = cache->next) {
        const uint32_t cached = cache->stacks[classIndex].count.load(std::memory_order_relaxed);
        stats.used -= cached;
        stats.free += cached;
    }
    return stats;
}

uint32_t MemoryManager::PoolBlockSizeOf(const void* address)
{
    ManagerState& state = State();
    StateLock lock(state);
    const MemoryPoolSet::Owner owner = state.pools.Find(address);
    return owner.pool ? owner.pool->BlockSize() : 0;
}

void MemoryManager_OutOfMemory(size_t size)
{
    // The box may itself run out of memory: the report that follows it is then made without one.
    static std::atomic<bool> reporting{false};
    if (!reporting.exchange(true)) {
        if (g_RunnerOptions.headless)
            Platform_PrintMessage("Fatal Memory Error", "Out of Memory!");
        else
            Platform_ShowMessageBox("Fatal Memory Error", "Out of Memory!", MessageBoxKind::Error);
    }
    char line[64];
    std::snprintf(line, sizeof line, "Out of Memory allocating %lld bytes\n", static_cast<long long>(size));
    std::fputs(line, stdout);
    std::fflush(stdout);
    // The "-output" log is where a player's report of the run is read.
    ReleaseConsole.AppendToLogFile(line);
    // Not through State(): running out of memory while creating it must not re-enter its set-up.
    if (ManagerState* state = g_createdState.load()) {
        StateLock lock(*state);
        state->log.Flush();
    }
    std::_Exit(-1);
}


void* MemoryManager_SystemAllocate(size_t bytes) { return g_systemAllocator.load(std::memory_order_relaxed)(bytes); }

MemorySystemAllocator MemoryManager_SetSystemAllocator(MemorySystemAllocator allocator)
{
    return g_systemAllocator.exchange(allocator ? allocator : DefaultSystemAllocator);
}

namespace {

// Runs before main: failing allocations end the process through the handler, and "-memlog" on the
// command line opens the event log before the first allocation of the runner. The process's first
// thread makes its block cache here, while it is the only thread: making one registers the cache's
// end-of-thread release, which takes the dynamic loader's lock, and a thread loading a library
// (the sound device's opening does, beside the start) holds that lock for tens of milliseconds.
bool MemoryManager_StaticInit()
{
    std::set_new_handler(MemoryManager_NewHandler);
    MemoryManager::Init(ProcessCommandLine().c_str());
    ActiveCache(State());
    return true;
}

[[maybe_unused]] const bool g_staticInitDone = MemoryManager_StaticInit();

}  // namespace
