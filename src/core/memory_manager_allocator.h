#pragma once
// A standard-library allocator over the memory manager, so containers of runner tables take their
// storage where the rest of the runner's data lives and show in its statistics and event log. Each
// allocator carries the source name and line its blocks are tagged with; a container that is moved
// takes its source's allocator along, and any allocator frees any block, so all of them compare equal.
#include <cstddef>
#include <type_traits>

#include "core/memory_manager.h"

template <typename T>
class MemoryManagerAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::true_type;

    MemoryManagerAllocator() = default;
    MemoryManagerAllocator(const char* source, int line) : m_source(source), m_line(line) {}
    template <typename U>
    MemoryManagerAllocator(const MemoryManagerAllocator<U>& other) : m_source(other.Source()), m_line(other.Line())
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(MemoryManager::AllocBlock(count * sizeof(T), m_source, m_line)); }
    void deallocate(T* block, size_t) { MemoryManager::FreeBlock(block); }

    const char* Source() const { return m_source; }
    int Line() const { return m_line; }

    template <typename U>
    bool operator==(const MemoryManagerAllocator<U>&) const
    {
        return true;
    }
    template <typename U>
    bool operator!=(const MemoryManagerAllocator<U>&) const
    {
        return false;
    }

private:
    const char* m_source = "";
    int m_line = 0;
};
