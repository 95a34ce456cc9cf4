#pragma once
// The name of a layer or layer element: a text of its own from the memory manager, or none. Records
// go back to their pool by being overwritten with fresh ones, so a name frees its text when it is
// replaced; it is never copied implicitly, because every copy is an allocation with its own tag.
#include <cstddef>
#include <string_view>

class LayerName {
public:
    LayerName() = default;
    ~LayerName() { Clear(); }
    LayerName(LayerName&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    LayerName& operator=(LayerName&& other) noexcept;
    LayerName(const LayerName&) = delete;
    LayerName& operator=(const LayerName&) = delete;

    // A name of this text, the empty text too (a layer may be named ""). `line` tags the allocation.
    void Set(std::string_view text, int line);
    // The other's name, or none when it has none.
    void CopyFrom(const LayerName& other, int line);
    void Clear();

    bool empty() const { return m_text == nullptr; }
    // "" for none.
    const char* c_str() const { return m_text != nullptr ? m_text : ""; }
    std::string_view View() const { return m_text != nullptr ? std::string_view(m_text) : std::string_view(); }
    // Names are found without regard to the case of ASCII letters.
    bool SameIgnoringCase(const char* text) const;

private:
    char* m_text = nullptr;
};
