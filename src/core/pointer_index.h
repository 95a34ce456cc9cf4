#pragma once
// PointerIndex: an open-addressed table (linear probing, a power of two at most half full, removal
// by shifting the run back) from a key of two words to a pointer, for look-ups that must not walk
// a list or a hash chain whose length grows with the room. Keys are unique; a null value is never
// stored. Keys are placed by their second word. It only grows, so a warm index allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Value>
class PointerIndex {
public:
    Value* Find(uintptr_t a, uintptr_t b) const
    {
        if (m_count == 0) return nullptr;
        for (size_t slot = SlotOf(a, b);; slot = (slot + 1) & Mask()) {
            const Entry& entry = m_entries[slot];
            if (entry.value == nullptr) return nullptr;
            if (entry.a == a && entry.b == b) return entry.value;
        }
    }
    // Sets the key's value (a new key or a replaced value).
    void Set(uintptr_t a, uintptr_t b, Value* value)
    {
        if ((m_count + 1) * 2 > m_entries.size()) Grow();
        size_t slot = SlotOf(a, b);
        for (;; slot = (slot + 1) & Mask()) {
            Entry& entry = m_entries[slot];
            if (entry.value == nullptr) break;
            if (entry.a == a && entry.b == b) {
                entry.value = value;
                return;
            }
        }
        m_entries[slot] = Entry{a, b, value};
        ++m_count;
    }
    void Erase(uintptr_t a, uintptr_t b)
    {
        if (m_count == 0) return;
        size_t slot = SlotOf(a, b);
        for (;; slot = (slot + 1) & Mask()) {
            const Entry& entry = m_entries[slot];
            if (entry.value == nullptr) return;
            if (entry.a == a && entry.b == b) break;
        }
        // Later entries of the run move back into the hole unless their home lies after it.
        size_t hole = slot;
        for (size_t next = (hole + 1) & Mask();; next = (next + 1) & Mask()) {
            const Entry& entry = m_entries[next];
            if (entry.value == nullptr) break;
            const size_t home = SlotOf(entry.a, entry.b);
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays) continue;
            m_entries[hole] = entry;
            hole = next;
        }
        m_entries[hole] = Entry{};
        --m_count;
    }
    void Clear()
    {
        if (m_count == 0) return;
        for (Entry& entry : m_entries) entry = Entry{};
        m_count = 0;
    }
    size_t Count() const { return m_count; }

private:
    struct Entry {
        uintptr_t a = 0;
        uintptr_t b = 0;
        Value* value = nullptr;
    };
    static constexpr size_t kFirstSize = 64;

    size_t Mask() const { return m_entries.size() - 1; }
    // From the second word alone: the keys that share it (an instance's node in each of its
    // object's lists) start at one place and sit side by side, mostly on one cache line, so a
    // change that reaches all of them seldom misses the cache more than once.
    size_t SlotOf(uintptr_t, uintptr_t b) const
    {
        uint64_t hash = uint64_t(b) * 0xC2B2AE3D27D4EB4Full;
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 32;
        return size_t(hash) & Mask();
    }
    void Grow()
    {
        std::vector<Entry> old;
        old.swap(m_entries);
        m_entries.assign(old.empty() ? kFirstSize : old.size() * 2, Entry{});
        m_count = 0;
        for (const Entry& entry : old)
            if (entry.value != nullptr) Set(entry.a, entry.b, entry.value);
    }

    std::vector<Entry> m_entries;
    size_t m_count = 0;
};
