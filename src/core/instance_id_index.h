#pragma once
// InstanceIdIndex: instance id to the first instance filed under it and that instance's node, an
// open-addressed table (linear probing, a power of two at most half full, removal by shifting the
// run back). Two entries fill a cache line and two consecutive ids share a line, so the ids of a
// batch of instances made or destroyed together land on half as many lines. A null value is never
// stored. It only grows, so a warm index allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;

template <typename Node>
class InstanceIdIndex {
public:
    struct alignas(32) Entry {
        int64_t id = 0;
        CInstance* value = nullptr;
        Node* node = nullptr;
    };

    Entry* Find(int32_t id)
    {
        if (m_count == 0) return nullptr;
        for (size_t slot = Home(id);; slot = (slot + 1) & Mask()) {
            Entry& entry = m_entries[slot];
            if (entry.value == nullptr) return nullptr;
            if (entry.id == id) return &entry;
        }
    }
    const Entry* Find(int32_t id) const { return const_cast<InstanceIdIndex*>(this)->Find(id); }

    // Sets the id's entry (a new id or a replaced one).
    void Set(int32_t id, CInstance* value, Node* node)
    {
        if ((m_count + 1) * 2 > m_entries.size()) Grow();
        size_t slot = Home(id);
        for (;; slot = (slot + 1) & Mask()) {
            Entry& entry = m_entries[slot];
            if (entry.value == nullptr) break;
            if (entry.id == id) {
                entry.value = value;
                entry.node = node;
                return;
            }
        }
        m_entries[slot] = Entry{id, value, node};
        ++m_count;
    }

    void Erase(int32_t id)
    {
        if (m_count == 0) return;
        size_t hole = Home(id);
        for (;; hole = (hole + 1) & Mask()) {
            const Entry& entry = m_entries[hole];
            if (entry.value == nullptr) return;
            if (entry.id == id) break;
        }
        // Later entries of the run move back into the hole unless their home lies after it.
        for (size_t next = (hole + 1) & Mask();; next = (next + 1) & Mask()) {
            const Entry& entry = m_entries[next];
            if (entry.value == nullptr) break;
            const size_t home = Home(int32_t(entry.id));
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays) continue;
            m_entries[hole] = entry;
            hole = next;
        }
        m_entries[hole] = Entry{};
        --m_count;
    }

    size_t Count() const { return m_count; }

private:
    static constexpr size_t kFirstSize = 64;

    size_t Mask() const { return m_entries.size() - 1; }
    // The pair of ids that differ in the lowest bit is spread over the table; the bit picks the
    // entry within the pair's line.
    size_t Home(int32_t id) const
    {
        uint64_t pair = uint64_t(uint32_t(id) >> 1);
        pair *= 0x9E3779B97F4A7C15ull;
        pair ^= pair >> 32;
        return size_t((pair << 1) | (uint32_t(id) & 1u)) & Mask();
    }
    void Grow()
    {
        std::vector<Entry> old;
        old.swap(m_entries);
        m_entries.assign(old.empty() ? kFirstSize : old.size() * 2, Entry{});
        m_count = 0;
        for (const Entry& entry : old)
            if (entry.value != nullptr) Set(int32_t(entry.id), entry.value, entry.node);
    }

    std::vector<Entry> m_entries;
    size_t m_count = 0;
};
