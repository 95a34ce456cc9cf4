#pragma once
// The map's look-up index: from a key's full 32-bit hash to the first node of that hash, an open
// addressing table with linear probing, kept at most half full, so a look-up costs the same at ten
// keys or a million whatever the map's bucket count. The buckets still decide the walk order; the
// index only finds nodes. Nodes of one hash always share a bucket, so the caller chains them in
// bucket order and the index holds the chain's first node. Slots come from the memory manager and
// grow by doubling; removing leaves no tombstones (later slots of the run shift back).
//
// A slot is one word: the node's address in the low 48 bits and the top 16 bits of its hash above
// them (0 for an empty slot). Probing compares those bits and reads a node's own hash only when
// they match, which for a hit is the node the caller reads next anyway. Half-size slots keep large
// maps' indexes twice as dense in the caches. Node must have a `uint32_t hash` member.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
        const uint64_t tag = TagOf(hash);
        for (uint32_t i = Home(hash);; i = (i + 1) & m_mask) {
            const uint64_t slot = m_slots[i];
            if (slot == 0)
                return nullptr;
            if ((slot & kTagBits) == tag) {
                Node* node = NodeOf(slot);
                if (node->hash == hash)
                    return node;
            }
        }
    }

    // The node of the first slot on the hash's run whose top 16 bits are the hash's, or null: the
    // hash's first node unless a node of another hash with the same top bits lies before it. For
    // a caller that checks the node's key itself and can take a miss.
    Node* FirstOfTag(uint32_t hash) const
    {
        if (m_slots == nullptr)
            return nullptr;
        const uint64_t tag = TagOf(hash);
        for (uint32_t i = Home(hash);; i = (i + 1) & m_mask) {
            const uint64_t slot = m_slots[i];
            if (slot == 0)
                return nullptr;
            if ((slot & kTagBits) == tag)
                return NodeOf(slot);
        }
    }

    // Makes `first` (a node of this hash) the first node of the hash, adding the hash when it has
    // none.
    void SetFirst(uint32_t hash, Node* first)
    {
        if (m_slots == nullptr || (m_used + 1) * 2 > m_mask + 1)
            Grow();
        const uint32_t i = Find(hash);
        if (m_slots[i] == 0)
            ++m_used;
        m_slots[i] = Pack(hash, first);
    }

    // Forgets the hash (it must be present; its node is still readable).
    void Remove(uint32_t hash)
    {
        uint32_t hole = Find(hash);
        // Every later slot of the run whose home is not between the hole and itself moves back.
        for (uint32_t i = (hole + 1) & m_mask; m_slots[i] != 0; i = (i + 1) & m_mask) {
            const uint32_t home = Home(NodeOf(m_slots[i])->hash);
            const bool homeAfterHole = ((i - home) & m_mask) < ((i - hole) & m_mask);
            if (!homeAfterHole) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = 0;
        --m_used;
    }

    // Forgets every hash; the slots are kept for the entries to come.
    void Clear()
    {
        if (m_slots != nullptr)
            std::memset(static_cast<void*>(m_slots), 0, sizeof(uint64_t) * (size_t(m_mask) + 1));
        m_used = 0;
    }

private:
    static_assert(sizeof(void*) == 8, "a slot packs a 64-bit address");
    static constexpr uint64_t kAddressBits = (uint64_t(1) << 48) - 1;
    static constexpr uint64_t kTagBits = ~kAddressBits;

    static uint64_t TagOf(uint32_t hash) { return uint64_t(hash >> 16) << 48; }
    static Node* NodeOf(uint64_t slot) { return reinterpret_cast<Node*>(static_cast<uintptr_t>(slot & kAddressBits)); }
    static uint64_t Pack(uint32_t hash, Node* node)
    {
        const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node));
        // User-space addresses on the 64-bit systems this runs on use at most 47 bits.
        if ((address & kTagBits) != 0) [[unlikely]] {
            std::fputs("map index: a node address above 48 bits\n", stderr);
            std::abort();
        }
        return TagOf(hash) | address;
    }

    // Fibonacci hashing spreads the bits the bucket mask already used over the index's top bits.
    uint32_t Home(uint32_t hash) const { return (hash * 2654435769u) >> m_shift; }

    // The slot of the hash, or the empty slot that ends its run.
    uint32_t Find(uint32_t hash) const
    {
        const uint64_t tag = TagOf(hash);
        uint32_t i = Home(hash);
        while (m_slots[i] != 0 && ((m_slots[i] & kTagBits) != tag || NodeOf(m_slots[i])->hash != hash))
            i = (i + 1) & m_mask;
        return i;
    }

    void Grow()
    {
        const uint32_t capacity = m_slots == nullptr ? 16 : (m_mask + 1) * 2;
        const size_t bytes = sizeof(uint64_t) * capacity;
        auto* slots = static_cast<uint64_t*>(MemAllocClear(bytes));
        if (slots == nullptr)
            MemoryManager_OutOfMemory(bytes);
        uint64_t* old = m_slots;
        const uint32_t oldCapacity = old == nullptr ? 0 : m_mask + 1;
        m_slots = slots;
        m_mask = capacity - 1;
        m_shift = 32 - static_cast<uint32_t>(__builtin_ctz(capacity));
        for (uint32_t k = 0; k < oldCapacity; ++k) {
            if (old[k] == 0)
                continue;
            uint32_t i = Home(NodeOf(old[k])->hash);
            while (m_slots[i] != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = old[k];
        }
        MemFree(old);
    }

    uint64_t* m_slots = nullptr;
    uint32_t m_mask = 0;
    uint32_t m_shift = 32;
    uint32_t m_used = 0;
};
