#pragma once
// The object behind a priority-queue index. Not a heap: values and their priorities sit in two
// parallel unsorted slot blocks, and the smallest or largest priority is found by a linear scan
// under the data-structure precision (ties keep the lower entry). Removing an entry moves the
// last entry into its place, so entry order is insertion order only until the first removal.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

class CDS_Priority final {
public:
    CDS_Priority() = default;
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;
    ~CDS_Priority();

    void Add(const ScriptValue& value, const ScriptValue& priority);
    int32_t Size() const { return m_count; }
    // The value and the priority of the entry at a position in storage order, or null.
    ScriptValue* ValueAt(int32_t position) const { return position >= 0 && position < m_count ? &m_values[position] : nullptr; }
    ScriptValue* PriorityAt(int32_t position) const { return position >= 0 && position < m_count ? &m_priorities[position] : nullptr; }
    bool Empty() const { return m_count == 0; }

    // The priority slot of the first entry whose value is equal; null when none.
    ScriptValue* FindPriority(const ScriptValue& value);
    // The value slot of the first entry with the smallest (largest) priority; null when empty.
    ScriptValue* FindMin();
    ScriptValue* FindMax();
    // The first entry whose value is equal gets the new priority; nothing when none is.
    void ChangePriority(const ScriptValue& value, const ScriptValue& priority);
    // Removes the first entry whose value is equal; the last entry takes its place.
    void DeleteValue(const ScriptValue& value);
    // result := the real 0, then, unless empty, the removed entry's value.
    void DeleteMin(ScriptValue& result);
    void DeleteMax(ScriptValue& result);

    // Releases every allocated slot of both blocks and frees them.
    void Clear();
    void Assign(const CDS_Priority* source);

    // Record 502: the count, the priorities, then the values, in entry order.
    char* WriteToString() const;
    // Accepts records 502 and 501. False for any other id (the queue left as it was), and for a
    // count that the text's bytes cannot hold or a damaged value (the queue left empty).
    bool ReadFromString(const char* text, bool legacy);

    void Mark(uint8_t* mark, int32_t length) const;

    int32_t ValueCapacity() const { return m_valueCapacity; }
    int32_t PriorityCapacity() const { return m_priorityCapacity; }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    int32_t FirstEqualValue(const ScriptValue& value) const;
    // The entry whose priority wins when compared with sign (-1 smallest, 1 largest); -1 when empty.
    int32_t Extreme(int sign) const;
    template <int kSign, bool kPrecisionAtLeastZero>
    int32_t ExtremeOf() const;
    void DeleteExtreme(int sign, ScriptValue& result);

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    ScriptValue* m_values = nullptr;
    int32_t m_priorityCapacity = 0;
    ScriptValue* m_priorities = nullptr;
};
