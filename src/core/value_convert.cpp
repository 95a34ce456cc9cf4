#include "core/value_convert.h"

#include "core/counted_array.h"
#include "core/runtime_error.h"
#include "core/value_elements.h"
#include "core/value_number_text.h"
#include "core/value_string.h"

namespace {

// Follows element [0][0] of nested arrays down to the value a conversion reads, creating missing
// elements and private copies as element-for-write does. An array whose [0][0] chain leads back to
// itself has no such value: the answer is null (and nothing is changed).
ScriptValue* ScalarForConversion(ScriptValue* value)
{
    if (!value->Is(ValueKind::Array))
        return value;
    // Look along the chain without changing anything first; tortoise and hare over the records.
    const CountedArray* slow = value->arr;
    const CountedArray* fast = value->arr;
    auto next = [](const CountedArray* record) -> const CountedArray* {
        if (record == nullptr || record->rowCount <= 0 || record->rows[0].length <= 0)
            return nullptr;
        const ScriptValue& first = record->rows[0].values[0];
        return first.Is(ValueKind::Array) ? first.arr : nullptr;
    };
    while (fast != nullptr) {
        fast = next(fast);
        if (fast == nullptr)
            break;
        fast = next(fast);
        slow = next(slow);
        if (fast != nullptr && fast == slow)
            return nullptr;
    }
    while (value->Is(ValueKind::Array))
        value = ScriptValue_ElementForWrite(*value, 0);
    return value;
}

}  // namespace

double ScriptValue_ToRealOfAnyKind(ScriptValue* value)
{
    value = ScalarForConversion(value);
    if (value == nullptr)
        return 0.0;
    switch (value->Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return value->real;
    case ValueKind::String:
        return Number_ParseRealPrefix(ScriptValue_GetText(*value));
    case ValueKind::Undefined:
        return 0.0;
    case ValueKind::Int32:
        return value->i32;
    case ValueKind::Int64:
        return static_cast<double>(value->i64);
    case ValueKind::Unset:
        VM_Error("REAL argument is unset");
        return 0.0;
    default:
        VM_Error("REAL argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0.0;
    }
}

uintptr_t ScriptValue_ToPointer(ScriptValue* value)
{
    value = ScalarForConversion(value);
    if (value == nullptr)
        return 0;
    switch (value->Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return static_cast<uint32_t>(Real_TruncateToInt64(value->real));
    case ValueKind::String:
        return static_cast<uint32_t>(Number_ParseHexPrefix(ScriptValue_GetText(*value)));
    case ValueKind::Pointer:
        return reinterpret_cast<uintptr_t>(value->pointer);
    case ValueKind::Undefined:
        return 0;
    case ValueKind::Int32:
        return static_cast<uint32_t>(value->i32);
    case ValueKind::Int64:
        return static_cast<uint32_t>(value->i64);
    case ValueKind::Unset:
        VM_Error("PTR argument is unset");
        return 0;
    default:
        VM_Error("PTR argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0;
    }
}

int64_t ScriptValue_ToInt64(ScriptValue* value)
{
    value = ScalarForConversion(value);
    if (value == nullptr)
        return 0;
    switch (value->Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return Real_TruncateToInt64(value->real);
    case ValueKind::String:
        return Number_ParseInt64Prefix(ScriptValue_GetText(*value));
    case ValueKind::Pointer:
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(value->pointer));
    case ValueKind::Undefined:
        return 0;
    case ValueKind::Int32:
        return value->i32;
    case ValueKind::Int64:
        return value->i64;
    case ValueKind::Unset:
        VM_Error("I64 argument is unset");
        return 0;
    default:
        VM_Error("I64 argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0;
    }
}

int32_t ScriptValue_ToInt32(ScriptValue* value)
{
    value = ScalarForConversion(value);
    if (value == nullptr)
        return 0;
    switch (value->Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        return Real_TruncateToInt32(value->real);
    case ValueKind::String:
        return Number_ParseInt32Prefix(ScriptValue_GetText(*value));
    case ValueKind::Pointer:
        return static_cast<int32_t>(reinterpret_cast<uintptr_t>(value->pointer));
    case ValueKind::Undefined:
        return 0;
    case ValueKind::Int32:
        return value->i32;
    case ValueKind::Int64:
        return static_cast<int32_t>(value->i64);
    case ValueKind::Unset:
        VM_Error("I32 argument is unset");
        return 0;
    default:
        VM_Error("I32 argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0;
    }
}
