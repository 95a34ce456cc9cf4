#pragma once
// The table of every registered script object, for the collector: a null entry is free. It starts
// with 128 entries and grows by half when full; the search for a free entry starts where the last
// one ended.
#include <cstdint>

class QMObjectBase;

class GCObjectTable {
public:
    // Puts the object in the first free entry from the hint on (wrapping) and answers its index.
    static int32_t Add(QMObjectBase* object);
    // Clears the object's entry (count down, hint := its index) and sets its index to -1. An
    // object that is not registered is left alone.
    static void Remove(QMObjectBase* object);

    static int32_t Capacity();
    static int32_t Count();
    static int32_t Hint();
    // The object in entry index, null for a free entry or an index outside the table.
    static QMObjectBase* At(int32_t index);
};
