/*
 * Packs strings end to end into chained blocks; Store starts a block when the newest lacks room,
 * and Clear frees the chain newest first.
 */
#include "core/name_store.h"

#include <algorithm>
#include <cstring>

#include "core/memory_manager.h"

char* NameStore::Store(const char* text)
{
    const size_t bytes = std::strlen(text) + 1;
    if (m_newest == nullptr || m_size - m_used < bytes) {
        // With 8-byte pointers, a 9000-byte text gets a block of exactly 9008, leaving no room for
        // the next.
        const size_t size = std::max(kBlockSize, sizeof(char*) + bytes);
        char* block = static_cast<char*>(MemAlloc(size));
        std::memcpy(block, &m_newest, sizeof(char*));
        m_newest = block;
        m_size = size;
        m_used = sizeof(char*);
    }
    char* copy = m_newest + m_used;
    std::memcpy(copy, text, bytes);
    m_used += bytes;
    return copy;
}

void NameStore::Clear()
{
    while (m_newest != nullptr) {
        char* previous;
        std::memcpy(&previous, m_newest, sizeof(char*));
        MemFree(m_newest);
        m_newest = previous;
    }
    m_used = m_size = 0;
}
