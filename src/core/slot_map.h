#pragma once
// The id map of an object without dense slots: open addressing with linear probing and Robin Hood
// displacement over a power-of-two table. Keys are variable ids (0 to 0x7FFFFFFE); the hash of a
// key is key + 1, so hash 0 marks an empty entry and distinct keys have distinct hashes. Values are
// pointers to cells the map does not own. A map of the first capacity keeps its entries in itself,
// after the two fields a lookup reads, so that a lookup of a small map reads one line where its key
// lies in the first three entries and a walk over many maps reads the lines whose entries are live
// (a map lies on whole lines where the memory manager can place it so).
#include <cstddef>
#include <cstdint>

struct ScriptValue;

constexpr int32_t kSlotMapInitialCapacity = 8;

inline int32_t SlotMap_HashKey(int32_t key) { return static_cast<int32_t>((static_cast<uint32_t>(key) + 1u) & 0x7FFFFFFFu); }

struct SlotMapEntry {
    int32_t key;
    int32_t hash;        // 0: empty
    ScriptValue* value;
};

class SlotMap {
public:
    SlotMap() = default;
    explicit SlotMap(int32_t capacity) { Init(capacity); }
    ~SlotMap();
    SlotMap(const SlotMap&) = delete;
    SlotMap& operator=(const SlotMap&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Empty entries for `capacity` (a power of two), the map's own up to the first capacity; the
    // old entries, if any, are not freed.
    void Init(int32_t capacity);
    // The entry index holding key, or -1.
    int32_t Find(int32_t key) const;
    // The value of key when it sits in its home entry (where most keys sit) or among the keys
    // remembered away from home, else null: a lookup's first try, two independent reads and no
    // walk. `key` is taken unsigned and unmasked: a key outside 0 to 0x7FFFFFFE matches no live
    // entry (at most an empty one, whose value is null), so it answers null.
    ScriptValue* ValueAtHomeOrRemembered(uint32_t key) const
    {
        const uint32_t hash = key + 1u;
        const SlotMapEntry& home = m_entries[hash & static_cast<uint32_t>(m_mask)];
        const RememberedKey& remembered = m_remembered[key & (kRemembered - 1)];
        if (static_cast<uint32_t>(home.hash) == hash)
            return home.value;
        return remembered.hash == hash ? remembered.value : nullptr;
    }
    // Find's value (null when key is not there), remembering a key found away from its home for
    // ValueAtHomeOrRemembered.
    ScriptValue* FindAndRemember(int32_t key);
    // Adds key -> value, or replaces the value of an existing key. Grows first when the count is
    // above the threshold (so a map of 8 takes 7 entries and grows on the 8th).
    void Insert(int32_t key, ScriptValue* value);
    // Doubles the capacity and inserts every live entry again.
    void Grow();
    // The next live entry after `cursor` (start with -1): its value, with its key stored in key;
    // null once the cursor passes the capacity.
    ScriptValue* NextEntry(int32_t& cursor, int32_t& key) const;
    // The n-th live entry in table order (from 0), its key stored in key; null (key untouched) for
    // n outside 0 to count - 1.
    ScriptValue* GetEntryAt(int32_t n, int32_t& key) const;

    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }
    int32_t GrowThreshold() const { return m_growThreshold; }
    const SlotMapEntry& EntryAt(int32_t index) const { return m_entries[index]; }
    ScriptValue* ValueAt(int32_t index) const { return m_entries[index].value; }
    // Whether the entries lie in the map itself (a map of the first capacity or less).
    bool EntriesInside() const { return m_entries == m_inline; }
    // How many of the map's entries share the map's first line, where it lies on whole lines.
    static constexpr int32_t kEntriesOnFirstLine = 3;

private:
    // A key's value stays the same cell for the map's life but where Insert replaces it, which
    // mends the key's memory too; Init forgets every key.
    struct RememberedKey {
        uint32_t hash;  // SlotMap_HashKey of the key, 0: none
        ScriptValue* value;
    };
    static constexpr uint32_t kRemembered = 8;  // a power of two, indexed by the key's low bits
    static constexpr int32_t kInlineEntries = kSlotMapInitialCapacity;

    void FreeEntries();
    int32_t Distance(int32_t position, int32_t hash) const { return (m_capacity + position - (hash & m_mask)) & m_mask; }

    // What a lookup reads first, then the entries of a small map.
    int32_t m_mask = 0;
    int32_t m_count = 0;
    SlotMapEntry* m_entries = nullptr;
    SlotMapEntry m_inline[kInlineEntries] = {};
    int32_t m_capacity = 0;
    int32_t m_growThreshold = 0;
    RememberedKey m_remembered[kRemembered] = {};
};
