#include "core/value_hash.h"

#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/crc_hash.h"
#include "core/runtime_error.h"
#include "core/value_convert.h"

uint32_t ScriptValue_Hash(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
        return static_cast<uint32_t>(Real_TruncateToInt32(value.real));
    case ValueKind::String:
        return value.str != nullptr ? CRC_HashString(value.str->text) : 0;
    case ValueKind::Array:
        return value.arr != nullptr ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value.arr->rows)) : 0;
    case ValueKind::Undefined:
        return 0;
    case ValueKind::Int32:
        return static_cast<uint32_t>(value.i32);
    case ValueKind::Int64:
        return static_cast<uint32_t>(value.i64);
    case ValueKind::Unset:
        VM_Error("HASH argument is unset");
        return static_cast<uint32_t>(value.i64);
    default:
        return static_cast<uint32_t>(value.i64);
    }
}
