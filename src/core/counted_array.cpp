/*
 * Makes, grows, copies and frees the records behind array values; the row headers lie in one block
 * and each row's elements in another. To reach a new element, the row count is grown first and
 * then that row's length. An element's address can serve as the owner of a nested record, so
 * moving a row's elements means moving those owner addresses too. Freeing goes through the calling
 * thread's waiting list, which the outermost call empties.
 */
#include "core/counted_array.h"

#include <cstring>
#include <vector>

#include "core/core_thread.h"
#include "core/value_memory.h"

// The row is checked against rowCount before rows is read, so a missing row gives length -1 while
// an existing empty row gives 0.
ArrayIndexFault ArrayIndexFault_Of(const CountedArray* record, int32_t row, int32_t column)
{
    ArrayIndexFault fault;
    fault.row = row;
    fault.column = column;
    fault.rowCount = record != nullptr ? record->rowCount : 0;
    fault.rowLength = (record != nullptr && row >= 0 && row < record->rowCount) ? record->rows[row].length : -1;
    return fault;
}

CountedArray* CountedArray_Create(const ScriptValue* owner)
{
    // Only the count and the owner are written below; the cleared block supplies null rows, zero
    // row counts and a zero visitStamp.
    auto* record = static_cast<CountedArray*>(Code_Main_AllocClear(sizeof(CountedArray)));
    record->refCount = 1;
    record->owner = owner;
    return record;
}

namespace {

// Doubles from a minimum of 4, or takes needed where doubling falls short: capacity 0 for 1 gives
// 4, 4 for 5 gives 8, 4 for 20 gives 20. The 64-bit arithmetic lets a doubling past the int32_t
// range reach the clamp instead of overflowing.
int32_t GrownCapacity(int32_t capacity, int32_t needed)
{
    int64_t grown = capacity < 4 ? 4 : static_cast<int64_t>(capacity) * 2;
    if (grown < needed)
        grown = needed;
    if (grown > INT32_MAX)
        grown = INT32_MAX;
    return static_cast<int32_t>(grown);
}

// Array elements that own an array record are named by address in that record. When a row's block
// moves, the owners that pointed into the old block are moved with it; the old addresses are only
// compared, never read.
void MoveOwnersWithBlock(uintptr_t oldBase, ScriptValue* values, int32_t length)
{
    for (int32_t i = 0; i < length; ++i) {
        ScriptValue& v = values[i];
        if (!v.Is(ValueKind::Array) || v.arr == nullptr)
            continue;
        if (reinterpret_cast<uintptr_t>(v.arr->owner) == oldBase + static_cast<uintptr_t>(i) * sizeof(ScriptValue))
            v.arr->owner = &v;
    }
}

}  // namespace

void CountedArray_EnsureRows(CountedArray* record, int32_t rowCount)
{
    if (rowCount <= record->rowCount)
        return;
    if (rowCount > record->rowCapacity) {
        const int32_t capacity = GrownCapacity(record->rowCapacity, rowCount);
        // Only row headers move here; each row's values stay where they are, so no owner address
        // changes. References to a CountedArrayRow taken before this call may go stale.
        record->rows = static_cast<CountedArrayRow*>(
            Code_Main_ReAlloc(record->rows, static_cast<size_t>(capacity) * sizeof(CountedArrayRow)));
        record->rowCapacity = capacity;
    }
    memset(static_cast<void*>(record->rows + record->rowCount), 0,
           static_cast<size_t>(rowCount - record->rowCount) * sizeof(CountedArrayRow));
    record->rowCount = rowCount;
}

void CountedArrayRow_EnsureLength(CountedArrayRow& row, int32_t length)
{
    if (length <= row.length)
        return;
    if (length > row.capacity) {
        const int32_t capacity = GrownCapacity(row.capacity, length);
        const uintptr_t oldBase = reinterpret_cast<uintptr_t>(row.values);
        row.values = static_cast<ScriptValue*>(
            Code_Main_ReAlloc(row.values, static_cast<size_t>(capacity) * sizeof(ScriptValue)));
        row.capacity = capacity;
        // row.length is still the old length, so the walk covers only elements that already hold
        // values; the slots after them are not cleared until below. A first block (oldBase 0) has
        // no owners to move.
        if (oldBase != 0 && reinterpret_cast<uintptr_t>(row.values) != oldBase)
            MoveOwnersWithBlock(oldBase, row.values, row.length);
    }
    // Zero bytes read as real 0.
    memset(static_cast<void*>(row.values + row.length), 0,
           static_cast<size_t>(length - row.length) * sizeof(ScriptValue));
    row.length = length;
}

CountedArray* CountedArray_Clone(const CountedArray* record, const ScriptValue* newOwner)
{
    if (record == nullptr)
        return nullptr;
    CountedArray* copy = CountedArray_Create(newOwner);
    if (record->rowCount <= 0)
        return copy;
    // Blocks are sized to what is in use, not to the source's capacity: a row of length 5 and
    // capacity 8 is copied with both at 5, so the first append to it reallocates.
    copy->rows = static_cast<CountedArrayRow*>(
        Code_Main_AllocClear(static_cast<size_t>(record->rowCount) * sizeof(CountedArrayRow)));
    copy->rowCount = record->rowCount;
    copy->rowCapacity = record->rowCount;
    for (int32_t r = 0; r < record->rowCount; ++r) {
        const CountedArrayRow& from = record->rows[r];
        CountedArrayRow& to = copy->rows[r];
        if (from.length <= 0)
            continue;
        to.values = static_cast<ScriptValue*>(Code_Main_Alloc(static_cast<size_t>(from.length) * sizeof(ScriptValue)));
        to.length = from.length;
        to.capacity = from.length;
        // The block was not cleared, so each slot is initialised with InitCopy rather than
        // assigned over an old value.
        for (int32_t c = 0; c < from.length; ++c)
            to.values[c].InitCopy(from.values[c]);
    }
    return copy;
}

namespace {

void FreeRecord(CountedArray* record)
{
    for (int32_t r = 0; r < record->rowCount; ++r) {
        CountedArrayRow& row = record->rows[r];
        for (int32_t c = 0; c < row.length; ++c) {
            row.values[c].Release();
            // The slot is overwritten so that it no longer names a reference already given back
            // while the rest of the record is freed.
            row.values[c] = ScriptValue::MakeUndefined();
        }
        Code_Main_Free(row.values);
        row.values = nullptr;
        row.length = 0;
        row.capacity = 0;
    }
    Code_Main_Free(record->rows);
    Code_Main_Free(record);
}

}  // namespace

void CountedArray_Free(CountedArray* record)
{
    // Releasing an element can free an array inside this one, and so on however deep the arrays
    // nest: records freed during a free wait in this list and are freed in turn by the outermost
    // call, so the native stack does not grow with the nesting.
    CoreThread& thread = CoreThread_Get();
    if (thread.freeing) {
        thread.waitingFrees.push_back(record);
        return;
    }
    thread.freeing = true;
    FreeRecord(record);
    // Each record leaves the list before it is freed, since freeing it may add more. If an array
    // holds arrays A and B and the last count of each, freeing it queues A then B; B is freed
    // next, and whatever B queues goes before A.
    while (!thread.waitingFrees.empty()) {
        CountedArray* next = thread.waitingFrees.back();
        thread.waitingFrees.pop_back();
        FreeRecord(next);
    }
    thread.freeing = false;
}
