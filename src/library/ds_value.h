#pragma once
// What every data structure shares about the values it holds: the comparison precision, how a
// value enters and leaves a slot, the marks that make a stored real own a nested map or list, and
// slot blocks that grow and move without losing track of the array records they own.
#include <cstdint>
#include <cstring>

#include "core/value.h"

// The epsilon of every data-structure comparison (find, exists, sort, minimum and maximum, delete
// by value, grid searches) until ds_set_precision changes it.
constexpr double kDsDefaultPrecision = 1e-8;
// Stores |x| as the precision.
void DS_SetPrecision(double x);

// ScriptValue_Compare under the data-structure precision: -1, 0 or 1.
int DS_Compare(const ScriptValue& left, const ScriptValue& right);

// Marks in the kind word of a real that holds the index of a nested structure. Only lists and maps
// act on them: clearing or destroying the list or map destroys what its marked values name.
constexpr uint32_t kDsMapMark = 0x80000000u;
constexpr uint32_t kDsListMark = 0x40000000u;
// The bits a value handed back to scripts loses, so that a mark never reaches script code.
constexpr uint32_t kDsScriptHiddenBits = 0xFF000000u;
static_assert(kDsScriptHiddenBits == 0xFF000000u, "DS_CopyBitsUnmarked clears these bits");

// Marked: the low 16 bits of the kind word are 0 and the word, unsigned, is above 0x3FFFFFFF.
inline bool DS_IsMarked(const ScriptValue& value)
{
    return (value.kindWord & 0xFFFFu) == 0 && value.kindWord > 0x3FFFFFFFu;
}

// A bitwise copy of the value as two 8-byte moves, the payload and the flags with the kind word:
// a value just built in two halves (MakeReal, an argument copied for a call) then feeds the moves
// straight from its stores, where one 16-byte move would wait for both.
inline void DS_CopyBits(ScriptValue& to, const ScriptValue& from)
{
    uint64_t payload, words;
    std::memcpy(&payload, reinterpret_cast<const uint8_t*>(&from), 8);
    std::memcpy(&words, reinterpret_cast<const uint8_t*>(&from) + 8, 8);
    // Kept in two registers: the compiler would otherwise join the halves into one 16-byte move.
    asm("" : "+r"(payload), "+r"(words));
    std::memcpy(reinterpret_cast<uint8_t*>(&to), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(&to) + 8, &words, 8);
}
// The same with the top 8 bits of the kind word cleared (kDsScriptHiddenBits, below).
inline void DS_CopyBitsUnmarked(ScriptValue& to, const ScriptValue& from)
{
    uint64_t payload, words;
    std::memcpy(&payload, reinterpret_cast<const uint8_t*>(&from), 8);
    std::memcpy(&words, reinterpret_cast<const uint8_t*>(&from) + 8, 8);
    asm("" : "+r"(payload), "+r"(words));
    words &= ~(static_cast<uint64_t>(0xFF000000u) << 32);
    std::memcpy(reinterpret_cast<uint8_t*>(&to), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(&to) + 8, &words, 8);
}

// Slot copy: the slot's old content is released, then it takes a copy of value (a count of a
// string or array record; the array's ownership when the record has no owner). The kind word,
// marks included, travels whole. An owned pointer is copied without its ownership, so a slot
// never deletes a pointee that another value owns.
// The slot copy when either side holds a count or a pointer (out of line; the value travels in
// registers, so the number paths do not first store it to memory).
void DS_SlotAssign(ScriptValue& slot, ScriptValue value);
inline void DS_SlotCopy(ScriptValue& slot, const ScriptValue& value)
{
    // A real into a real slot (unmarked, both kind words 0), tested first as the commonest pair.
    if ((slot.kindWord | value.kindWord) == ValueKind::Real) [[likely]] {
        DS_CopyBits(slot, value);
        return;
    }
    // Any other pair where neither side holds a count or a pointer (a number into a slot left
    // undefined by a clear, say): a plain copy too, as Assign would do it.
    if (!slot.NeedsRelease() && !value.NeedsRelease()) {
        DS_CopyBits(slot, value);
        return;
    }
    DS_SlotAssign(slot, value);
}

// Release: strings and arrays give back their counts; the slot is then undefined. Slots never own
// a pointee (see DS_SlotCopy), so this is also the full release of the structure rules.
inline void DS_SlotRelease(ScriptValue& slot)
{
    slot.Release();
    slot = ScriptValue::MakeUndefined();
}

// A slot block of newCapacity slots holding the old block's first oldCapacity slots; the new slots
// read as the real 0. Array records owned by a slot of the old block are handed to the slot's new
// address. Running out of memory ends the process.
ScriptValue* DS_GrowSlots(ScriptValue* slots, int32_t oldCapacity, int32_t newCapacity);
// The destination block takes the source's capacity and a copy of each of its slots; slots past the
// source's capacity give up what they held.
void DS_AssignSlots(ScriptValue*& slots, int32_t& capacity, const ScriptValue* sourceSlots, int32_t sourceCapacity);
// Moves count slots (overlap allowed), a plain move of the 16-byte cells with no count changes;
// array ownership follows the cells.
void DS_MoveSlots(ScriptValue* destination, ScriptValue* source, int32_t count);
// Exchanges two slots, ownership following the cells.
void DS_SwapSlots(ScriptValue& a, ScriptValue& b);
