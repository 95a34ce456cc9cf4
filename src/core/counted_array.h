#pragma once
// The record behind an array value: rows of values, shared by reference count, with one owner
// value. A write through the owner (or through the only holder) changes the record in place; any
// other writer takes a private copy first (see value_elements.h).
#include <cstdint>

#include "core/value.h"

// Element [row][column] is addressed by one packed index row * 32000 + column, unpacked by
// truncating division (a negative index gives a negative column).
constexpr int32_t kArrayRowStride = 32000;
// The packed index that stands for the whole value rather than an element.
constexpr int32_t NoArrayIndex = INT32_MIN;

constexpr int32_t ArrayIndex_Pack(int32_t row, int32_t column) { return row * kArrayRowStride + column; }
constexpr int32_t ArrayIndex_Row(int32_t packed) { return packed / kArrayRowStride; }
constexpr int32_t ArrayIndex_Column(int32_t packed) { return packed % kArrayRowStride; }

struct CountedArrayRow {
    int32_t length;      // elements in use
    int32_t capacity;    // elements the block holds; appends grow it geometrically
    ScriptValue* values; // memory-manager block, null while empty
};

struct CountedArray {
    int32_t refCount;
    CountedArrayRow* rows;   // rowCount rows in a memory-manager block, null while there are none
    const ScriptValue* owner; // compared by address only, never read through
    uint64_t visitStamp;     // text walks mark records they printed (see value_text.h)
    int32_t rowCount;
    int32_t rowCapacity;
};

// An element index that addressed no element, with the extent of the array it was used on.
struct ArrayIndexFault {
    int32_t row = 0;
    int32_t column = 0;
    int32_t rowCount = 0;    // 0 when there was no array record
    int32_t rowLength = -1;  // -1 when the row did not exist
};
ArrayIndexFault ArrayIndexFault_Of(const CountedArray* record, int32_t row, int32_t column);

// Count 1, the given owner, no rows.
CountedArray* CountedArray_Create(const ScriptValue* owner);
// A private copy: every element copied by the value copy rule. Null for null.
CountedArray* CountedArray_Clone(const CountedArray* record, const ScriptValue* newOwner);
// Frees a record whose count has reached zero, releasing every element first.
void CountedArray_Free(CountedArray* record);

// Grows the row count to at least rowCount; new rows are empty.
void CountedArray_EnsureRows(CountedArray* record, int32_t rowCount);
// Grows the row's length to at least length; new elements read as real 0.
void CountedArrayRow_EnsureLength(CountedArrayRow& row, int32_t length);

// The element, or null when the index lies outside the record (or there is no record).
inline ScriptValue* CountedArray_Find(CountedArray* record, int32_t row, int32_t column)
{
    if (record == nullptr || row < 0 || row >= record->rowCount)
        return nullptr;
    CountedArrayRow& r = record->rows[row];
    if (column < 0 || column >= r.length)
        return nullptr;
    return &r.values[column];
}
