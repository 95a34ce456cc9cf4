#pragma once
// The integer-keyed map a room keeps for its layers and for its layer elements: open addressing
// over a power-of-two table with Robin Hood displacement. The hash of key k is (k + 1) & 0x7FFFFFFF
// and hash 0 marks an empty entry, so keys are compared through their hashes alone. Values are
// records the map does not own. The table is made at the first insert: most rooms of a game are
// loaded and never entered, and an empty map costs no memory.
#include <cstdint>
#include <cstdlib>
#include <utility>

inline int32_t IdMap_Hash(int32_t key) { return int32_t((uint32_t(key) + 1u) & 0x7FFFFFFFu); }

template <typename T>
class IdMap {
public:
    explicit IdMap(int32_t capacity = 128) { Init(capacity); }
    ~IdMap() { std::free(m_entries); }
    IdMap(const IdMap&) = delete;
    IdMap& operator=(const IdMap&) = delete;

    // Empty, with `capacity` (a power of two) entries; the old entries are freed.
    void Init(int32_t capacity)
    {
        std::free(m_entries);
        m_entries = nullptr;
        m_capacity = capacity;
        m_mask = capacity - 1;
        m_threshold = int32_t(float(capacity) * 0.8f);
        m_count = 0;
    }
    // Empty again at the current capacity.
    void Clear() { Init(m_capacity); }

    // The entry index holding the key, or -1.
    int32_t Find(int32_t key) const
    {
        if (m_count == 0) return -1;
        const int32_t hash = IdMap_Hash(key);
        int32_t i = hash & m_mask;
        for (int32_t distance = 0; m_entries[i].hash != 0 && Distance(i, m_entries[i].hash) >= distance; ++distance) {
            if (m_entries[i].hash == hash) return i;
            i = (i + 1) & m_mask;
        }
        return -1;
    }
    T* Get(int32_t key) const
    {
        const int32_t i = Find(key);
        return i >= 0 ? m_entries[i].value : nullptr;
    }

    // Adds key -> value, or gives an existing key the new value (counted once).
    void Insert(int32_t key, T* value)
    {
        if (m_threshold < m_count) Grow();
        if (m_entries == nullptr) m_entries = static_cast<Entry*>(std::calloc(size_t(m_capacity), sizeof(Entry)));
        Entry item{key, value, IdMap_Hash(key)};
        int32_t i = item.hash & m_mask;
        for (int32_t distance = 0;; ++distance, i = (i + 1) & m_mask) {
            Entry& resident = m_entries[i];
            if (resident.hash == 0) {
                resident = item;
                ++m_count;
                return;
            }
            const int32_t residentDistance = Distance(i, resident.hash);
            if (residentDistance == distance && resident.hash == item.hash) {
                resident.value = item.value;
                return;
            }
            if (residentDistance < distance) {
                std::swap(resident, item);
                distance = residentDistance;
            }
        }
    }

    void Remove(int32_t key)
    {
        int32_t i = Find(key);
        if (i < 0) return;
        for (int32_t next = (i + 1) & m_mask; m_entries[next].hash != 0 && Distance(next, m_entries[next].hash) != 0;
             next = (next + 1) & m_mask) {
            m_entries[i] = m_entries[next];
            i = next;
        }
        m_entries[i] = Entry{};
        --m_count;
    }

    // Doubles the capacity and inserts every entry again.
    void Grow()
    {
        Entry* old = m_entries;
        const int32_t oldCapacity = m_capacity;
        m_entries = nullptr;
        Init(oldCapacity * 2);
        for (int32_t i = 0; i < oldCapacity; ++i)
            if (old[i].hash > 0) Insert(old[i].key, old[i].value);
        std::free(old);
    }

    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }

private:
    struct Entry {
        int32_t key = 0;
        T* value = nullptr;
        int32_t hash = 0;
    };
    int32_t Distance(int32_t position, int32_t hash) const { return m_mask & (m_capacity + position - (m_mask & hash)); }

    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_mask = 0;
    int32_t m_threshold = 0;
    Entry* m_entries = nullptr;
};
