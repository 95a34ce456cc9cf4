#include "core/value_hash.h"

#include <cstring>

#include <zlib.h>

#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/runtime_error.h"
#include "core/value_convert.h"
#include "core/value_string.h"

namespace {

// CRC-32 of the text without the final inversion; a null text hashes like the empty one.
uint32_t HashText(const char* text)
{
    if (text == nullptr)
        return 0xFFFFFFFFu;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(strlen(text)));
    return static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
}

}  // namespace

uint32_t ScriptValue_Hash(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
        return static_cast<uint32_t>(Real_TruncateToInt32(value.real));
    case ValueKind::String:
        return value.str != nullptr ? HashText(value.str->text) : 0;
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
