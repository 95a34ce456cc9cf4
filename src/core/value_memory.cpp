#include "core/value_memory.h"

#include "core/memory_manager.h"

namespace {
// The memory log groups every block of script values under one source tag.
constexpr const char* kValueBlockTag = "Files/Code/Code_Main";
}  // namespace

void* Code_Main_Alloc(size_t size)
{
    return MemoryManager::AllocBlock(size, kValueBlockTag, 0, false);
}

void* Code_Main_AllocClear(size_t size)
{
    return MemoryManager::AllocBlock(size, kValueBlockTag, 0, true);
}

void* Code_Main_ReAlloc(void* block, size_t size)
{
    return MemoryManager::ResizeBlock(block, size, kValueBlockTag, 0);
}

void Code_Main_Free(void* block)
{
    MemoryManager::FreeBlock(block);
}
