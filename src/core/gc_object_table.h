#pragma once
// The table of every registered script object, for the collector: a null entry is free. It starts
// with 128 entries and grows by half when full; the search for a free entry starts where the last
// one ended.
#include <cstdint>

class QMObjectBase;

// The table's state: read inline by Add and RemoveEntry (a script call registers its locals), made
// on first use.
struct GCObjectTableState {
    QMObjectBase** entries = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t hint = 0;
};
extern GCObjectTableState g_GCObjectTable;

class GCObjectTable {
public:
    // Puts the object in the first free entry from the hint on (wrapping) and answers its index.
    static int32_t Add(QMObjectBase* object)
    {
        GCObjectTableState& t = g_GCObjectTable;
        if (t.count >= t.capacity) [[unlikely]]
            Grow();
        int32_t index = t.hint < t.capacity ? t.hint : 0;
        while (t.entries[index] != nullptr)
            index = index + 1 < t.capacity ? index + 1 : 0;
        t.entries[index] = object;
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
        GCObjectTableState& t = g_GCObjectTable;
        if (index < 0 || index >= t.capacity || t.entries[index] != object)
            return false;
        t.entries[index] = nullptr;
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
};
