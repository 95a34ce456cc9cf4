#pragma once
// CDS_List: the object behind a list index, an ordered growable array of script values. Clearing
// or destroying a list destroys the maps and lists its marked elements name (ds_value.h).
//
// Slots from the length up to the capacity are vacant: a never-used slot reads as the real 0, a
// slot emptied by Clear as undefined, one emptied by Delete as the real 0. Set beyond the length
// exposes them.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

class CDS_List {
public:
    CDS_List() = default;
    ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    // Lists come from the memory manager.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Appends; a full list grows by max(16, capacity / 8) slots, so long lists append in
    // amortised constant time. The value must not live inside this list.
    void Add(const ScriptValue& value);
    // Add of a real, the commonest value, inline: a vacant slot holds nothing to release (see
    // above), so the slot is written without being read first.
    void AddReal(double value)
    {
        if (m_length >= m_capacity)
            GrowForAdd();
        m_slots[m_length] = ScriptValue::MakeReal(value);
        ++m_length;
    }
    // Nothing unless 0 <= index <= length; the later values move up (a full list grows by 16).
    void Insert(int32_t index, const ScriptValue& value);
    // Nothing (false) for a negative index or one past the end at or above kDsListPositionLimit; an index at or
    // past the end extends the list to index + 1 (growing to length + 16 slots when it reaches the
    // capacity). oldValue, when given, receives a copy of what the slot held before.
    bool Set(int32_t index, const ScriptValue& value, ScriptValue* oldValue);
    // Nothing unless 0 <= index < length.
    void Replace(int32_t index, const ScriptValue& value);
    // Nothing unless 0 <= index < length; later values move down. A marked element is released
    // like any other value: the structure it names lives on.
    void Delete(int32_t index);

    // The first index whose value compares equal under the data-structure precision, else -1.
    int32_t FindIndex(const ScriptValue& value) const;
    // The slot, or null outside 0 .. length - 1.
    ScriptValue* GetItem(int32_t index) const;
    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }
    bool Empty() const { return m_length == 0; }

    // Insertion sort under the data-structure precision: equal values keep their order ascending and end
    // reversed descending.
    void Sort(bool ascending);
    // length * 8 exchanges of two slots drawn from the engine's generator.
    void Shuffle();
    // Destroys the structures marked elements name, releases every value; length 0, the storage
    // stays. A structure named while its own Clear is running is left alone (a list marked inside
    // itself, or two lists marking each other, would otherwise be destroyed while in use).
    void Clear();
    bool IsClearing() const { return m_clearing > 0; }
    // A copy of the source's slots, marks included, so that both lists then name the same nested
    // structures, in storage of the source's capacity; a null source clears. The values this list
    // held are released first (their nested structures are not destroyed).
    void Assign(const CDS_List* source);

    // Record 302: the length, then the values in index order. A new memory-manager text.
    char* WriteToString() const;
    // Records 302 and 301. Any other id: false, the list unchanged. Otherwise the list is cleared
    // and rebuilt with storage of exactly the length read. A length or value that the text cannot
    // hold refuses the text: false, the list left empty.
    bool ReadFromString(const char* text, bool legacy);

    // Hands every value to the garbage collector's marking.
    void Mark(uint8_t* mark, int32_t length) const;

    // Storage for at least `capacity` values, the new slots vacant and never used; the length and
    // the values stay. For a caller that knows how many values it is about to add, so that the list
    // is not copied as it grows; a list that fills it grows by the rule of Add again.
    void Reserve(int32_t capacity);

private:
    void GrowForAdd();
    void FreeStorage();

    ScriptValue* m_slots = nullptr;
    int32_t m_length = 0;
    int32_t m_capacity = 0;
    int32_t m_clearing = 0;
};

// Set refuses positions past the list's end from here on: far beyond any real list, and low enough
// that extending a list to it neither overflows the length nor asks for gigabytes (2^24 slots of 16
// bytes). A list that ds_list_add has grown past it is set anywhere within its length.
constexpr int32_t kDsListPositionLimit = 1 << 24;

constexpr int32_t kDsListRecordId = 302;
constexpr int32_t kDsListOldRecordId = 301;
