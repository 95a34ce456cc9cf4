#pragma once
// The table of every registered script object, for the collector: a null entry is free. It starts
// with 128 entries and grows by half when full; the search for a free entry starts where the last
// one ended. A bit for each entry, set while it is free, lets that search pass 64 taken entries at
// a look: in a crowded room the next free entry can lie thousands of entries on.
#include <cstdint>

#include "core/pass_slot.h"

class QMObjectBase;

// The table's state: read inline by Add and RemoveEntry (a script call registers its locals); its
// entries are made on first use. The core pass owns it: the objects of a pass are all freed when
// the pass ends, and an object left from an earlier pass is in no entry of a new one (its removal
// finds another object or none in its entry and leaves the table alone).
struct GCObjectTableState {
    QMObjectBase** entries = nullptr;
    uint64_t* freeBits = nullptr;   // bit i of word i / 64: entry i is free; none past the capacity
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t hint = 0;

    GCObjectTableState() = default;
    ~GCObjectTableState();
    GCObjectTableState(const GCObjectTableState&) = delete;
    GCObjectTableState& operator=(const GCObjectTableState&) = delete;
};
extern constinit PassSlot<GCObjectTableState> GCObjectTablePass;

class GCObjectTable {
public:
    // Puts the object in the first free entry from the hint on (wrapping) and answers its index.
    static int32_t Add(QMObjectBase* object)
    {
        GCObjectTableState& t = GCObjectTablePass.Get();
        if (t.count >= t.capacity) [[unlikely]]
            Grow();
        int32_t index = t.hint < t.capacity ? t.hint : 0;
        if (t.entries[index] != nullptr)
            index = FreeEntryAfter(index);
        t.entries[index] = object;
        t.freeBits[index >> 6] &= ~(uint64_t{1} << (index & 63));
        ++t.count;
        t.hint = index;
        return index;
    }
    // Clears the object's entry (count down, hint := its index) and sets its index to -1. An
    // object that is not registered is left alone.
    static void Remove(QMObjectBase* object);
    // The same for an object registered at `index` (its own index, which the caller then sets to
    // -1); an entry that holds another object is left alone. Answers whether it was cleared.
    static bool RemoveEntry(int32_t index, const QMObjectBase* object)
    {
        GCObjectTableState& t = GCObjectTablePass.Get();
        if (index < 0 || index >= t.capacity || t.entries[index] != object)
            return false;
        t.entries[index] = nullptr;
        t.freeBits[index >> 6] |= uint64_t{1} << (index & 63);
        --t.count;
        t.hint = index;
        return true;
    }

    static int32_t Capacity();
    static int32_t Count();
    static int32_t Hint();
    // The object in entry index, null for a free entry or an index outside the table.
    static QMObjectBase* At(int32_t index);

private:
    // Makes the table (128 entries) or grows a full one by half.
    static void Grow();
    // The first free entry after the taken entry `index`, wrapping; the table is not full.
    static int32_t FreeEntryAfter(int32_t index);
};
