/*
 * Maps integer keys to cell pointers in one flat table, where a key sits at its home, hash &
 * m_mask, or further on, wrapping at the end. Insert gives a place to whichever entry is further
 * from its home, which lets Find stop at an empty entry or at one closer to home than the walk has
 * come. Grow rebuilds the table through Init and Insert, so entry indexes and table order hold
 * only until the next Insert.
 */
#include "core/slot_map.h"

#include <cstddef>
#include <cstring>

#include "core/memory_manager.h"

namespace {

// capacity × 0.8 in single precision, truncated: 6 for 8, 12 for 16, 25 for 32.
int32_t GrowThresholdFor(int32_t capacity)
{
    return static_cast<int32_t>(static_cast<float>(capacity) * 0.8f);
}

}  // namespace

// Maps are made by the thousand (one for each instance with variables): records, on whole lines.
void* SlotMap::operator new(size_t size) { return MemAllocRecord(size); }

void SlotMap::operator delete(void* block) { MemFree(block); }

SlotMap::~SlotMap() { FreeEntries(); }

void SlotMap::FreeEntries()
{
    if (m_entries != m_inline)
        MemFree(m_entries);
    m_entries = nullptr;
}

void SlotMap::Init(int32_t capacity)
{
    m_capacity = capacity;
    m_count = 0;
    m_mask = capacity - 1;
    m_growThreshold = GrowThresholdFor(capacity);
    // Mask and count take 4 bytes each, the pointer 8 and three entries 16 each, which makes 64.
    static_assert(offsetof(SlotMap, m_inline) + sizeof(SlotMapEntry) * kEntriesOnFirstLine == 64,
                  "a lookup's fields and the first entries share the map's first line");
    if (capacity <= kInlineEntries) {
        m_entries = m_inline;
        std::memset(static_cast<void*>(m_inline), 0, sizeof m_inline);
    } else {
        // Hash 0 means empty, so the block must come back zeroed.
        m_entries = static_cast<SlotMapEntry*>(MemAllocClear(sizeof(SlotMapEntry) * static_cast<size_t>(capacity)));
    }
    for (RememberedKey& remembered : m_remembered)
        remembered = RememberedKey{};
}

int32_t SlotMap::Find(int32_t key) const
{
    const int32_t hash = SlotMap_HashKey(key);
    int32_t position = hash & m_mask;
    // The walk needs no bound: from capacity 8 up, Insert grows the table before it fills, so an
    // empty entry remains to stop at.
    for (int32_t probe = 0;; ++probe) {
        const SlotMapEntry& entry = m_entries[position];
        // The key's own entry lies exactly `probe` from its home, so its test goes first: the
        // test of an empty or closer entry cannot end the walk there.
        if (entry.hash == hash)
            return position;
        if (entry.hash == 0 || Distance(position, entry.hash) < probe)
            return -1;
        position = (position + 1) & m_mask;
    }
}

ScriptValue* SlotMap::FindAndRemember(int32_t key)
{
    const int32_t at = Find(key);
    if (at < 0)
        return nullptr;
    const SlotMapEntry& entry = m_entries[at];
    // A key at home is found without help. In 8 entries keys 3 and 11 share home 4 (hashes 4 and
    // 12), so 11 may lie at 5; it is then remembered in slot 11 & 7 = 3, replacing what was there.
    if ((entry.hash & m_mask) != at)
        m_remembered[static_cast<uint32_t>(key) & (kRemembered - 1)] = RememberedKey{static_cast<uint32_t>(entry.hash), entry.value};
    return entry.value;
}

void SlotMap::Insert(int32_t key, ScriptValue* value)
{
    RememberedKey& remembered = m_remembered[static_cast<uint32_t>(key) & (kRemembered - 1)];
    // The remembered value must follow the new one, or ValueAtHomeOrRemembered would answer the
    // old cell.
    if (remembered.hash == static_cast<uint32_t>(SlotMap_HashKey(key)))
        remembered.value = value;
    // Tested before the key is looked for, so replacing a value can grow the table too.
    if (m_count > m_growThreshold)
        Grow();
    SlotMapEntry moving{key, SlotMap_HashKey(key), value};
    int32_t position = moving.hash & m_mask;
    int32_t probe = 0;
    bool displaced = false;
    for (;;) {
        SlotMapEntry& resident = m_entries[position];
        if (resident.hash == 0) {
            resident = moving;
            ++m_count;
            return;
        }
        const int32_t residentDistance = Distance(position, resident.hash);
        // In 8 entries with key 3 at 4 and key 4 at 5, key 11 reaches 5 one step from home while
        // key 4 is at home: 11 takes 5 and key 4 moves on to 6.
        if (residentDistance < probe) {
            SlotMapEntry evicted = resident;
            resident = moving;
            moving = evicted;
            probe = residentDistance;
            displaced = true;
        } else if (!displaced && residentDistance == probe && resident.hash == moving.hash && resident.key == key) {
            // The key is already there: only its value changes, the count stays.
            resident.value = value;
            return;
        }
        position = (position + 1) & m_mask;
        ++probe;
    }
}

void SlotMap::Grow()
{
    SlotMapEntry* old = m_entries;
    const int32_t oldCapacity = m_capacity;
    // Init sets m_entries anew without freeing the old table, which is still read and then freed
    // below. It also zeroes the count, which the inserts build up again.
    Init(oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].hash > 0)
            Insert(old[i].key, old[i].value);
    }
    if (old != m_inline)
        MemFree(old);
}

ScriptValue* SlotMap::NextEntry(int32_t& cursor, int32_t& key) const
{
    // Advancing first lets the caller pass the cursor back unchanged.
    for (++cursor; cursor < m_capacity; ++cursor) {
        if (m_entries[cursor].hash > 0) {
            key = m_entries[cursor].key;
            return m_entries[cursor].value;
        }
    }
    return nullptr;
}

ScriptValue* SlotMap::GetEntryAt(int32_t n, int32_t& key) const
{
    if (n < 0 || n >= m_count)
        return nullptr;
    int32_t seen = 0;
    for (int32_t i = 0; i < m_capacity; ++i) {
        if (m_entries[i].hash <= 0)
            continue;
        if (seen++ == n) {
            key = m_entries[i].key;
            return m_entries[i].value;
        }
    }
    return nullptr;
}
