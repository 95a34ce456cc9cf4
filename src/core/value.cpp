#include "core/value.h"

#include "core/counted_array.h"
#include "core/counted_string.h"

void ScriptValue::ReleaseContent()
{
    switch (Kind()) {
    case ValueKind::String:
        if (str != nullptr)
            str->Release();
        str = nullptr;
        break;
    case ValueKind::Array:
        if (arr != nullptr) {
            CountedArray* record = arr;
            arr = nullptr;
            --record->refCount;
            if (record->owner == this)
                record->owner = nullptr;
            if (record->refCount <= 0)
                CountedArray_Free(record);
        }
        break;
    case ValueKind::Pointer:
        if ((flags & ValueFlag::OwnedPointer) != 0 && pointer != nullptr) {
            OwnedPointee* pointee = static_cast<OwnedPointee*>(pointer);
            pointer = nullptr;
            flags &= ~ValueFlag::OwnedPointer;
            delete pointee;
        }
        break;
    default:
        break;
    }
}

void ScriptValue::TakeReference()
{
    switch (Kind()) {
    case ValueKind::String:
        if (str != nullptr)
            str->AddRef();
        break;
    case ValueKind::Array:
        if (arr != nullptr)
            ++arr->refCount;
        break;
    case ValueKind::Pointer:
        flags &= ~ValueFlag::OwnedPointer;
        break;
    default:
        break;
    }
}

ScriptValue& ScriptValue::Assign(const ScriptValue& src)
{
    if (this == &src)
        return *this;
    if (!NeedsRelease() && !src.NeedsRelease()) {
        *this = src;
        return *this;
    }
    // Take the new reference before dropping the old one: src may live inside what this value holds.
    const ScriptValue copy = src.RetainedCopy();
    Release();
    *this = copy;
    ClaimArrayIfUnowned();
    return *this;
}

void ScriptValue::ClaimArrayRecord()
{
    if (arr != nullptr && arr->owner == nullptr)
        arr->owner = this;
}

const ScriptValue& ScriptValue_ReadOnlyZero()
{
    static const ScriptValue zero = ScriptValue::MakeReal(0.0);
    return zero;
}
