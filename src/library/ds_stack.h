#pragma once
// The object behind a stack index: script values in one growable slot block, the top at the end.
// A popped value stays in its slot until that slot is pushed over or the stack is cleared; the
// caller copies it out of the slot it gets back.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

class CDS_Stack final {
public:
    CDS_Stack() = default;
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;
    ~CDS_Stack();

    // Grows by 16 slots when full; the slot above the top is released, then takes a copy.
    void Push(const ScriptValue& value);
    // The former top (value still in it), or null when empty.
    ScriptValue* Pop();
    ScriptValue* Top();
    // The value `place` places below the top (0 is the top), or null.
    ScriptValue* FromTop(int32_t place) const { return place >= 0 && place < m_count ? &m_slots[m_count - 1 - place] : nullptr; }
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    int32_t Capacity() const { return m_capacity; }
    // Releases every allocated slot (popped values still held above the top included) and frees
    // the storage.
    void Clear();
    // Takes the source's count, capacity and every allocated slot (also those above its count).
    void Assign(const CDS_Stack* source);

    // Record 102: the count, then the values bottom first. A new text; the caller frees it.
    char* WriteToString() const;
    // Accepts records 102 and 101. False for any other id or a count that the text's bytes cannot
    // hold (the stack left as it was), and for a damaged value (the stack left empty).
    bool ReadFromString(const char* text, bool legacy);

    // Hands every held value to the collector's marking.
    void Mark(uint8_t* mark, int32_t length) const;

    // Structures come from the memory manager.
    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_slots = nullptr;
};

// A new empty stack in a free stack index (what ds_stack_create answers).
int32_t DsStack_Create();
