#pragma once
// The map's look-up index: from a key's full 32-bit hash to the first node of that hash, an open
// addressing table with linear probing, kept at most half full, so a look-up costs the same at ten
// keys or a million whatever the map's bucket count. The buckets still decide the walk order; the
// index only finds nodes. Nodes of one hash always share a bucket, so the caller chains them in
// bucket order and the index holds the chain's first node. Slots come from the memory manager and
// grow by doubling; removing leaves no tombstones (later slots of the run shift back).
#include <cstdint>
#include <cstring>

#include "core/memory_manager.h"

template <typename Node>
class DsMapIndex {
public:
    DsMapIndex() = default;
    ~DsMapIndex() { MemFree(m_slots); }
    DsMapIndex(const DsMapIndex&) = delete;
    DsMapIndex& operator=(const DsMapIndex&) = delete;

    // The first node of the hash, or null.
    Node* First(uint32_t hash) const
    {
        if (m_slots == nullptr)
            return nullptr;
        for (uint32_t i = Home(hash);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.first == nullptr)
                return nullptr;
            if (slot.hash == hash)
                return slot.first;
        }
    }

    // Makes `first` the first node of the hash, adding the hash when it has none.
    void SetFirst(uint32_t hash, Node* first)
    {
        if (m_slots == nullptr || (m_used + 1) * 2 > m_mask + 1)
            Grow();
        uint32_t i = Home(hash);
        while (m_slots[i].first != nullptr && m_slots[i].hash != hash)
            i = (i + 1) & m_mask;
        if (m_slots[i].first == nullptr)
            ++m_used;
        m_slots[i] = Slot{hash, first};
    }

    // Forgets the hash (it must be present).
    void Remove(uint32_t hash)
    {
        uint32_t hole = Home(hash);
        while (m_slots[hole].hash != hash || m_slots[hole].first == nullptr)
            hole = (hole + 1) & m_mask;
        // Every later slot of the run whose home is not between the hole and itself moves back.
        for (uint32_t i = (hole + 1) & m_mask; m_slots[i].first != nullptr; i = (i + 1) & m_mask) {
            const uint32_t home = Home(m_slots[i].hash);
            const bool homeAfterHole = ((i - home) & m_mask) < ((i - hole) & m_mask);
            if (!homeAfterHole) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = Slot{};
        --m_used;
    }

    // Forgets every hash; the slots are kept for the entries to come.
    void Clear()
    {
        if (m_slots != nullptr)
            std::memset(static_cast<void*>(m_slots), 0, sizeof(Slot) * (size_t(m_mask) + 1));
        m_used = 0;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        Node* first = nullptr;
    };

    // Fibonacci hashing spreads the bits the bucket mask already used over the index's top bits.
    uint32_t Home(uint32_t hash) const { return (hash * 2654435769u) >> m_shift; }

    void Grow()
    {
        const uint32_t capacity = m_slots == nullptr ? 16 : (m_mask + 1) * 2;
        const size_t bytes = sizeof(Slot) * capacity;
        Slot* slots = static_cast<Slot*>(MemAllocClear(bytes));
        if (slots == nullptr)
            MemoryManager_OutOfMemory(bytes);
        Slot* old = m_slots;
        const uint32_t oldCapacity = old == nullptr ? 0 : m_mask + 1;
        m_slots = slots;
        m_mask = capacity - 1;
        m_shift = 32 - static_cast<uint32_t>(__builtin_ctz(capacity));
        for (uint32_t k = 0; k < oldCapacity; ++k) {
            if (old[k].first == nullptr)
                continue;
            uint32_t i = Home(old[k].hash);
            while (m_slots[i].first != nullptr)
                i = (i + 1) & m_mask;
            m_slots[i] = old[k];
        }
        MemFree(old);
    }

    Slot* m_slots = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_shift = 32;
    uint32_t m_used = 0;
};
