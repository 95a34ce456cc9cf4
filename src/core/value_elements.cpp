#include "core/value_elements.h"

#include "core/core_process.h"

#include "core/counted_array.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"

namespace {

ScriptValue* DiscardCell()
{
    ScriptValue& discard = CoreProcess_Get().discardedElementCell;
    discard.SetReal(0.0);
    return &discard;
}

void MakeEmptyArray(ScriptValue& value)
{
    value.Release();
    value.i64 = 0;
    value.flags = 0;
    value.kindWord = ValueKind::Array;
}

// Gives the value a record it may write in place: a new one, or a private copy of a record that
// it shares without owning.
void PrepareForWrite(ScriptValue& value)
{
    if (!value.Is(ValueKind::Array))
        MakeEmptyArray(value);
    CountedArray* record = value.arr;
    if (record == nullptr) {
        value.arr = CountedArray_Create(&value);
    } else if (record->owner != &value && record->refCount != 1) {
        --record->refCount;
        value.arr = CountedArray_Clone(record, &value);
    }
}

}  // namespace

const ScriptValue& ScriptValue::ElementForRead(int32_t packedIndex)
{
    if (!Is(ValueKind::Array) || arr == nullptr) {
        VM_Error("trying to index variable that is not an array");
        return *this;
    }
    const int32_t row = ArrayIndex_Row(packedIndex);
    const int32_t column = ArrayIndex_Column(packedIndex);
    if (arr->owner == nullptr)
        arr->owner = this;
    if (row < 0 || row >= arr->rowCount) {
        VM_Error("first index out of bounds request %d maximum size is %d", row, arr->rowCount);
        return ScriptValue_ReadOnlyZero();
    }
    const CountedArrayRow& r = arr->rows[row];
    if (column < 0 || column >= r.length) {
        VM_Error("second index out of bounds request %d,%d maximum size is %d", row, column, r.length);
        return ScriptValue_ReadOnlyZero();
    }
    return r.values[column];
}

ScriptValue* ScriptValue_ElementForWrite(ScriptValue& value, int32_t packedIndex)
{
    const int32_t row = ArrayIndex_Row(packedIndex);
    const int32_t column = ArrayIndex_Column(packedIndex);
    PrepareForWrite(value);
    CountedArray* record = value.arr;
    if (row >= record->rowCount)
        CountedArray_EnsureRows(record, row + 1);
    if (row < 0 || column < 0)
        return DiscardCell();
    CountedArrayRow& r = record->rows[row];
    if (column >= r.length)
        CountedArrayRow_EnsureLength(r, column + 1);
    return &r.values[column];
}

AccessResult ScriptValue_ReadIndexed(ScriptValue& dest, const ScriptValue& src, int32_t packedIndex)
{
    if (!src.Is(ValueKind::Array)) {
        if (packedIndex != NoArrayIndex)
            VM_Error("trying to index a variable which is not an array");
        dest.Assign(src);
        return AccessResult::Done();
    }
    if (src.arr != nullptr && src.arr->owner == nullptr)
        src.arr->owner = &src;
    if (packedIndex == NoArrayIndex) {
        dest.Assign(src);
        return AccessResult::Done();
    }
    const int32_t row = ArrayIndex_Row(packedIndex);
    const int32_t column = ArrayIndex_Column(packedIndex);
    if (const ScriptValue* element = CountedArray_Find(src.arr, row, column)) {
        dest.Assign(*element);
        return AccessResult::Done();
    }
    const AccessResult fault = AccessResult::OutOfRange(ArrayIndexFault_Of(src.arr, row, column));
    dest.SetReal(0.0);
    return fault;
}

AccessResult ScriptValue_WriteIndexed(ScriptValue& dest, const ScriptValue& src, int32_t packedIndex)
{
    if (packedIndex == NoArrayIndex) {
        if (src.Is(ValueKind::Array) && src.arr != nullptr && src.arr->owner == nullptr)
            src.arr->owner = &src;
        dest.Assign(src);
        return AccessResult::Done();
    }
    PrepareForWrite(dest);
    // The record now belongs to dest alone or to dest as owner; a record whose owner has gone is
    // claimed by the value that writes it (the value that holds it, not the source: the source holds
    // no count of it, so its address would stay the record's owner after the source is gone).
    dest.ClaimArrayIfUnowned();
    return Array_SetValue(dest, src, packedIndex);
}

AccessResult Array_SetValue(ScriptValue& array, const ScriptValue& src, int32_t packedIndex)
{
    MemoryManager::PushContext("Array Set Value");
    if (!array.Is(ValueKind::Array) || array.arr == nullptr)
        PrepareForWrite(array);
    CountedArray* record = array.arr;
    const int32_t row = ArrayIndex_Row(packedIndex);
    const int32_t column = ArrayIndex_Column(packedIndex);
    // Copied first: growing the row may move src, and releasing the element may free it.
    const ScriptValue copy = src.RetainedCopy();
    AccessResult result = AccessResult::Done();
    if (row >= record->rowCount)
        CountedArray_EnsureRows(record, row + 1);
    if (row >= 0 && column >= 0) {
        CountedArrayRow& r = record->rows[row];
        if (column >= r.length)
            CountedArrayRow_EnsureLength(r, column + 1);
        ScriptValue& element = r.values[column];
        element.Release();
        element = copy;
        element.ClaimArrayIfUnowned();
    } else {
        result = AccessResult::OutOfRange(ArrayIndexFault_Of(record, row, column));
        ScriptValue dropped = copy;
        dropped.Release();
    }
    MemoryManager::PopContext();
    return result;
}

void ScriptValue_SetRealArray(ScriptValue& result, const double* values, int32_t count)
{
    MakeEmptyArray(result);
    result.arr = CountedArray_Create(&result);
    if (count <= 0)
        return;
    CountedArray_EnsureRows(result.arr, 1);
    CountedArrayRow_EnsureLength(result.arr->rows[0], count);
    for (int32_t i = 0; i < count; ++i)
        result.arr->rows[0].values[i].SetReal(values[i]);
}
