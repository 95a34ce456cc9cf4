#pragma once
// InstanceIdIndex: instance id to the first instance filed under it and that instance's node, an
// open-addressed table (linear probing, a power of two at most half full, removal by shifting the
// run back). A look-up reads only the ids and instances, four to a cache line, with two
// consecutive ids side by side: a batch of instances made or destroyed together reaches half as
// many lines, and a look-up of any id seldom reads more than one. The nodes, which only a removal
// needs, sit in a table of their own beside it. A null value is never stored. It only
// grows, so a warm index allocates nothing.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class CInstance;

template <typename Node>
class InstanceIdIndex {
public:
    // The first instance filed under id, or null.
    CInstance* Find(int32_t id) const
    {
        const size_t slot = SlotOf(id);
        return slot == kNone ? nullptr : EntryAt(slot).value;
    }
    // The same, with its node.
    CInstance* Find(int32_t id, Node*& node) const
    {
        const size_t slot = SlotOf(id);
        if (slot == kNone) return nullptr;
        node = m_nodes[slot];
        return EntryAt(slot).value;
    }

    // Sets the id's entry (a new id or a replaced one).
    void Set(int32_t id, CInstance* value, Node* node)
    {
        if ((m_count + 1) * 2 > m_nodes.size()) Grow();
        size_t slot = Home(id);
        for (;; slot = (slot + 1) & Mask()) {
            Entry& entry = EntryAt(slot);
            if (entry.value == nullptr) break;
            if (entry.id == id) {
                entry.value = value;
                m_nodes[slot] = node;
                return;
            }
        }
        EntryAt(slot) = Entry{id, value};
        m_nodes[slot] = node;
        ++m_count;
    }

    void Erase(int32_t id)
    {
        size_t hole = SlotOf(id);
        if (hole == kNone) return;
        // Later entries of the run move back into the hole unless their home lies after it.
        for (size_t next = (hole + 1) & Mask();; next = (next + 1) & Mask()) {
            const Entry& entry = EntryAt(next);
            if (entry.value == nullptr) break;
            const size_t home = Home(entry.id);
            const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays) continue;
            EntryAt(hole) = entry;
            m_nodes[hole] = m_nodes[next];
            hole = next;
        }
        EntryAt(hole) = Entry{};
        m_nodes[hole] = nullptr;
        --m_count;
    }

    size_t Count() const { return m_count; }

private:
    struct Entry {
        int32_t id = 0;
        CInstance* value = nullptr;
    };
    static constexpr size_t kGroup = 2;
    // Storage starting on a cache line, so that each pair's two entries share one.
    template <typename T>
    struct LineAligned {
        using value_type = T;
        LineAligned() = default;
        template <typename U>
        LineAligned(const LineAligned<U>&) {}
        T* allocate(size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{64})); }
        void deallocate(T* block, size_t) { ::operator delete(block, std::align_val_t{64}); }
        bool operator==(const LineAligned&) const { return true; }
    };
    static constexpr size_t kFirstSize = 64;
    static constexpr size_t kNone = ~size_t(0);

    size_t Mask() const { return m_nodes.size() - 1; }
    Entry& EntryAt(size_t slot) { return m_entries[slot]; }
    const Entry& EntryAt(size_t slot) const { return m_entries[slot]; }
    // The id's slot, or kNone.
    size_t SlotOf(int32_t id) const
    {
        if (m_count == 0) return kNone;
        for (size_t slot = Home(id);; slot = (slot + 1) & Mask()) {
            const Entry& entry = EntryAt(slot);
            if (entry.value == nullptr) return kNone;
            if (entry.id == id) return slot;
        }
    }
    // Each pair of consecutive ids is spread over the table by a full mix (a multiplication alone
    // lays a run of consecutive pairs out in a pattern that crowds the probe runs); the low bit
    // picks the entry within the pair.
    size_t Home(int32_t id) const
    {
        uint64_t group = uint64_t(uint32_t(id) / kGroup);
        group ^= group >> 30;
        group *= 0xBF58476D1CE4E5B9ull;
        group ^= group >> 27;
        group *= 0x94D049BB133111EBull;
        group ^= group >> 31;
        return size_t(group * kGroup + uint32_t(id) % kGroup) & Mask();
    }
    void Grow()
    {
        std::vector<Entry, LineAligned<Entry>> oldEntries;
        std::vector<Node*> oldNodes;
        oldEntries.swap(m_entries);
        oldNodes.swap(m_nodes);
        const size_t size = oldNodes.empty() ? kFirstSize : oldNodes.size() * 2;
        m_entries.assign(size, Entry{});
        m_nodes.assign(size, nullptr);
        m_count = 0;
        for (size_t slot = 0; slot < oldNodes.size(); ++slot) {
            const Entry& entry = oldEntries[slot];
            if (entry.value != nullptr) Set(entry.id, entry.value, oldNodes[slot]);
        }
    }

    std::vector<Entry, LineAligned<Entry>> m_entries;
    std::vector<Node*> m_nodes;
    size_t m_count = 0;
};
