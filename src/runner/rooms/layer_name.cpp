/*
 * Manages the one heap text a name owns, where a null pointer means no name and differs from an
 * empty text.
 */
#include "runner/rooms/layer_name.h"

#include <cstring>

#include "core/memory_manager.h"
#include "runner/rooms/layer_pools.h"

LayerName& LayerName::operator=(LayerName&& other) noexcept
{
    // Without this test, moving a name onto itself would free its text.
    if (this != &other) {
        Clear();
        m_text = other.m_text;
        other.m_text = nullptr;
    }
    return *this;
}

void LayerName::Set(std::string_view text, int line)
{
    // `text` must not view this name's own characters, which are freed here before the copy.
    Clear();
    auto* copy = static_cast<char*>(MemoryManager::AllocBlock(text.size() + 1, kLayerAllocationSource, line));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    m_text = copy;
}

void LayerName::CopyFrom(const LayerName& other, int line)
{
    if (other.m_text == nullptr) Clear();
    else Set(other.View(), line);
}

void LayerName::Clear()
{
    MemoryManager::FreeBlock(m_text);
    m_text = nullptr;
}

bool LayerName::SameIgnoringCase(const char* text) const
{
    if (m_text == nullptr || text == nullptr) return false;
    size_t i = 0;
    for (; m_text[i] != '\0' && text[i] != '\0'; ++i) {
        char x = m_text[i], y = text[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Both must end together: "Wall" and "Walls" agree for four characters, then differ here.
    return m_text[i] == '\0' && text[i] == '\0';
}
