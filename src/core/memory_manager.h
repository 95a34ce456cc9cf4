#pragma once
// Every allocation of script data and runner tables goes through here: five size-class pools
// (8, 16, 32, 64, 128 bytes) for small blocks, which each thread takes and releases through a cache
// of its own without the lock, a guarded heap block above them, records of one size on huge-page
// regions (core/record_arena.h) for what is made by the thousand, an optional event log ("-memlog",
// under which every call takes the lock), and an out-of-memory handler that ends the process.
#include <cstddef>
#include <cstdint>

#include "core/memory_log_frames_service.h"

struct MemoryStats {
    uint64_t heapBytes = 0;    // bytes requested for heap blocks and records (pooled blocks are not counted)
    uint64_t heapBlocks = 0;   // heap blocks and records
    uint64_t blocksHandedOut = 0;   // every block handed out since the process began, pooled or not
};

struct MemoryPoolStats {
    uint32_t blockSize = 0;
    uint32_t pages = 0;
    uint32_t used = 0;
    uint32_t free = 0;
};

class MemoryManager {
public:
    // A block of at least `size` bytes, zero-filled when `clear`; null for size 0.
    static void* AllocBlock(size_t size, const char* file, int line, bool clear = false);
    // Null is ignored; pointers the manager does not know go to the system allocator.
    static void FreeBlock(void* block);
    // Grows a block (never shrinks it); size 0 frees it and answers null.
    static void* ResizeBlock(void* block, size_t newSize, const char* file, int line);
    template <typename T>
    static T* ResizeBlockRef(T*& ref, size_t newSize, const char* file, int line)
    {
        ref = static_cast<T*>(ResizeBlock(ref, newSize, file, line));
        return ref;
    }
    // A block for records made by the thousand and walked in the order made (instances): records
    // of one size lie one after another in regions on huge pages, each on its own cache lines.
    // Counted as a heap block of `size`, and given back by FreeBlock. Built with the sanitizers it
    // is a heap block, so that each record is watched for itself.
    static void* AllocRecord(size_t size, const char* file, int line);
    // True for the manager's heap blocks (directly or through an inside pointer) and records;
    // pooled blocks and null give false.
    static bool IsAllocated(const void* block);

    static void PushContext(const char* name);
    static void PopContext();
    static void LogEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void DumpMemory();

    // Opens the event log when the command line holds "-memlog <file>"; creates the mutex.
    static void Init(const char* commandLine);
    // Appends what the log buffer still holds to the log file.
    static void FlushLog();

    static MemoryStats Stats();
    // Pools by class index 0 to 4 (8 to 128 bytes).
    static MemoryPoolStats PoolStats(size_t classIndex);
    // The block size of the pool whose page holds the address, 0 when no pool holds it.
    static uint32_t PoolBlockSizeOf(const void* address);
};

// Reports running out of memory (the box, then "Out of Memory allocating N bytes" on standard output
// and in the "-output" log) and ends the process with exit code -1. The process's operator new
// ends here too, with the size it was asked for.
[[noreturn]] void MemoryManager_OutOfMemory(size_t size);
// The form installed with std::set_new_handler, which is not told the size that failed.
[[noreturn]] void MemoryManager_NewHandler();

// Where pool pages, heap blocks and the process's operator new take memory from (malloc). A null
// answer counts as running out of memory. Tests swap it to simulate a failing system; answers the
// one it replaces.
using MemorySystemAllocator = void* (*)(size_t bytes);
MemorySystemAllocator MemoryManager_SetSystemAllocator(MemorySystemAllocator allocator);
// Memory from the installed system allocator, null when it has none (core/global_new.cpp).
void* MemoryManager_SystemAllocate(size_t bytes);

#define MemAlloc(size) MemoryManager::AllocBlock((size), __FILE__, __LINE__, false)
#define MemAllocClear(size) MemoryManager::AllocBlock((size), __FILE__, __LINE__, true)
#define MemResize(block, size) MemoryManager::ResizeBlock((block), (size), __FILE__, __LINE__)
#define MemFree(block) MemoryManager::FreeBlock(block)
#define MemAllocRecord(size) MemoryManager::AllocRecord((size), __FILE__, __LINE__)
