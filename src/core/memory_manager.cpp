#include "core/memory_manager.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <thread>

#include "core/console.h"
#include "core/current_builtin.h"
#include "core/memory_log.h"
#include "core/memory_pool.h"
#include "core/runner_options.h"
#include "core/thread.h"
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

// The manager's lock, taken on every call. The thread holding it may take it again (a record of the
// event log being written may allocate). Taking a free lock is one atomic exchange and letting it
// go one store; a thread that finds it taken yields until it is free. Calls from threads other than
// the runner's are rare, so waits are short and rare.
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

struct ManagerState {
    ManagerLock lock;
    MemoryPoolSet pools;
    // The manager's heap blocks, header address -> size requested. Only addresses inside one of
    // these are ever read to look for a header or an inside-pointer word.
    std::map<uintptr_t, uint32_t> heapBlocks;
    uint64_t heapBytes = 0;
    uint64_t blocksHandedOut = 0;
    MemoryEventLog log;
    bool logBusy = false;   // a record is being written: allocations made meanwhile are not logged
    bool exitFlushRegistered = false;
    MemoryLogFrame frames[MemoryEventLog::kMaxFrames];
};

std::atomic<ManagerState*> g_createdState{nullptr};

// Created on first use (possibly by another static initialiser) and never destroyed: static
// destructors that run late may still release blocks.
ManagerState& State()
{
    static ManagerState* state = [] {
        auto* created = new ManagerState;
        g_createdState = created;
        return created;
    }();
    return *state;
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

// Activity names; touched only on the thread with the runner's marker.
struct ContextStack {
    int depth = 0;
    const char* names[kMaxContextDepth + 1] = {};
};
ContextStack g_contexts;

const char* TopContextName()
{
    if (g_contexts.depth < 1 || g_contexts.depth > kMaxContextDepth) return nullptr;
    return g_contexts.names[g_contexts.depth];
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
};

struct BlockInfo {
    BlockKind kind = BlockKind::Foreign;
    MemoryPool* pool = nullptr;
    uintptr_t header = 0;
};

BlockInfo Classify(ManagerState& state, const void* block)
{
    const MemoryPoolSet::Owner owner = state.pools.Find(block);
    if (owner.pool) return {owner.blockStart ? BlockKind::Pooled : BlockKind::PoolInterior, owner.pool, 0};

    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    auto after = state.heapBlocks.upper_bound(address);
    if (after == state.heapBlocks.begin()) return {};
    const auto& [header, size] = *std::prev(after);
    if (address >= header + kHeaderBytes + size) return {};
    if (address == header + kHeaderBytes) return {BlockKind::Heap, nullptr, header};
    if (address >= header + 4) {
        const uint32_t word = ReadWord(address - 4);
        const uint32_t distance = word & ~kInsideMarker;
        if ((word & kInsideMarker) && distance < kMaxBackDistance && address - distance == header &&
            HeaderGuardsIntact(header))
            return {BlockKind::HeapInside, nullptr, header};
    }
    return {BlockKind::HeapInterior, nullptr, header};
}

void* RawAlloc(ManagerState& state, size_t size, bool clear)
{
    if (size <= MemoryPoolSet::kLargestBlock) return state.pools.Alloc(size, clear, SystemAlloc);

    const uintptr_t header = reinterpret_cast<uintptr_t>(SystemAlloc(size + kHeaderBytes));
    WriteWord(header, uint32_t(size));
    WriteWord(header + 4, kGuard0);
    WriteWord(header + 8, kGuard1);
    WriteWord(header + 12, 0);
    state.heapBlocks.emplace(header, uint32_t(size));
    state.heapBytes += size;
    void* block = reinterpret_cast<void*>(header + kHeaderBytes);
    if (clear) std::memset(block, 0, size);
    return block;
}

void LogAlloc(ManagerState& state, const void* block, size_t size)
{
    if (!state.log.IsOpen() || state.logBusy) return;
    state.logBusy = true;
    const char* context = nullptr;
    size_t frameCount = 0;
    if (Thread_IsRunnerThread()) {
        // The built-in being run names the activity; outside one, the innermost pushed context.
        context = CurrentBuiltin != nullptr ? CurrentBuiltin->name : TopContextName();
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

void* MemoryManager::AllocBlock(size_t size, const char*, int, bool clear)
{
    if (size == 0 || size > kLargestHeapBlock) return nullptr;
    ManagerState& state = State();
    StateLock lock(state);
    void* block = RawAlloc(state, size, clear);
    ++state.blocksHandedOut;
    LogAlloc(state, block, size);
    return block;
}

void MemoryManager::FreeBlock(void* block)
{
    if (!block) return;
    ManagerState& state = State();
    StateLock lock(state);
    LogFree(state, block);
    const BlockInfo info = Classify(state, block);
    switch (info.kind) {
    case BlockKind::Pooled:
        info.pool->Free(block);
        break;
    case BlockKind::Heap: {
        auto entry = state.heapBlocks.find(info.header);
        state.heapBytes -= entry->second;
        state.heapBlocks.erase(entry);
        std::free(reinterpret_cast<void*>(info.header));
        break;
    }
    case BlockKind::Foreign:
        std::free(block);
        break;
    case BlockKind::PoolInterior:
    case BlockKind::HeapInside:
    case BlockKind::HeapInterior:
        // Part of a block of the manager: releasing it would break the pool or the system heap.
        break;
    }
}

void* MemoryManager::ResizeBlock(void* block, size_t newSize, const char* file, int line)
{
    if (!block) return newSize ? AllocBlock(newSize, file, line, true) : nullptr;

    ManagerState& state = State();
    StateLock lock(state);
    const BlockInfo info = Classify(state, block);
    size_t oldSize;
    switch (info.kind) {
    case BlockKind::Pooled:
        oldSize = info.pool->BlockSize();
        break;
    case BlockKind::Heap:
        oldSize = state.heapBlocks.find(info.header)->second;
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
    void* grown = AllocBlock(newSize, file, line, true);
    if (!grown) return nullptr;   // too large to record in a header; the old block stays
    if (info.pool) info.pool->ExposeWhole(block);
    std::memcpy(grown, block, oldSize);
    FreeBlock(block);
    return grown;
}

bool MemoryManager::IsAllocated(const void* block)
{
    if (!block) return false;
    ManagerState& state = State();
    StateLock lock(state);
    const BlockKind kind = Classify(state, block).kind;
    return kind == BlockKind::Heap || kind == BlockKind::HeapInside;
}

void MemoryManager::PushContext(const char* name)
{
    if (!Thread_IsRunnerThread()) return;
    g_contexts.depth++;
    if (g_contexts.depth >= 1 && g_contexts.depth <= kMaxContextDepth) g_contexts.names[g_contexts.depth] = name;
}

void MemoryManager::PopContext()
{
    if (!Thread_IsRunnerThread()) return;
    g_contexts.depth--;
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
    if (state.log.Open(std::string(at, length)) && !state.exitFlushRegistered) {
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
    return {state.heapBytes, state.heapBlocks.size(), state.blocksHandedOut};
}

MemoryPoolStats MemoryManager::PoolStats(size_t classIndex)
{
    if (classIndex >= MemoryPoolSet::kClassCount) return {};
    ManagerState& state = State();
    StateLock lock(state);
    return state.pools.Pool(classIndex).Stats();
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
    if (g_RunnerOptions.headless)
        Platform_PrintMessage("Fatal Memory Error", "Out of Memory!");
    else
        Platform_ShowMessageBox("Fatal Memory Error", "Out of Memory!", MessageBoxKind::Error);
    std::printf("Out of Memory allocating %lld bytes\n", static_cast<long long>(size));
    std::fflush(stdout);
    // Not through State(): running out of memory while creating it must not re-enter its set-up.
    if (ManagerState* state = g_createdState.load()) {
        StateLock lock(*state);
        state->log.Flush();
    }
    std::_Exit(-1);
}

void MemoryManager_NewHandler() { MemoryManager_OutOfMemory(0); }

MemorySystemAllocator MemoryManager_SetSystemAllocator(MemorySystemAllocator allocator)
{
    return g_systemAllocator.exchange(allocator ? allocator : DefaultSystemAllocator);
}

namespace {

// Runs before main: failing allocations end the process through the handler, and "-memlog" on the
// command line opens the event log before the first allocation of the runner.
bool MemoryManager_StaticInit()
{
    std::set_new_handler(MemoryManager_NewHandler);
    MemoryManager::Init(ProcessCommandLine().c_str());
    return true;
}

[[maybe_unused]] const bool g_staticInitDone = MemoryManager_StaticInit();

}  // namespace
