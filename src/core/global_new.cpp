// The process's operator new and delete: every C++ allocation (the engine's containers, the
// standard library's and the libraries' own, the sound and graphics drivers' among them) takes its
// memory from the memory manager's system allocator, and one that fails is reported with the size
// it asked for, which the new-handler is not told. Kept apart from the memory manager so that none
// of its own calls is compiled together with these; the memory manager installs the handler
// defined here, which links this file into every program that has the memory manager. Each is
// weak: a program that replaces some of them itself (the benchmarks count their calls) keeps its
// own, and these serve the others.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/memory_manager.h"

void MemoryManager_NewHandler() { MemoryManager_OutOfMemory(0); }

#define GS_REPLACEABLE __attribute__((weak))

GS_REPLACEABLE void* operator new(std::size_t size)
{
    if (void* memory = MemoryManager_SystemAllocate(size ? size : 1)) return memory;
    MemoryManager_OutOfMemory(size);
}
GS_REPLACEABLE void* operator new[](std::size_t size) { return ::operator new(size); }
GS_REPLACEABLE void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ::operator new(size); }
GS_REPLACEABLE void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ::operator new(size); }
GS_REPLACEABLE void* operator new(std::size_t size, std::align_val_t alignment)
{
    const size_t align = std::max(size_t(alignment), sizeof(void*));
    // aligned_alloc takes whole multiples of the alignment.
    const size_t rounded = size <= SIZE_MAX - align ? (std::max<size_t>(size, 1) + align - 1) / align * align : 0;
    if (void* memory = rounded ? std::aligned_alloc(align, rounded) : nullptr) return memory;
    MemoryManager_OutOfMemory(size);
}
GS_REPLACEABLE void* operator new[](std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
GS_REPLACEABLE void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return ::operator new(size, alignment);
}
GS_REPLACEABLE void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return ::operator new(size, alignment);
}
GS_REPLACEABLE void operator delete(void* block) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete[](void* block) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete(void* block, std::size_t) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
GS_REPLACEABLE void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
