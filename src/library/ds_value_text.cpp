#include "library/ds_value_text.h"

#include "core/byte_stream.h"
#include "core/console.h"
#include "core/counted_array.h"
#include "core/memory_manager.h"
#include "core/value_serialise.h"
#include "core/value_string.h"

namespace {

// Records on the path from the outermost array to the one being written: an array met again
// inside itself, or nested too deep, is written as an array of no rows, since following it would
// never end or would overflow the native stack.
struct ArrayPath {
    const CountedArray* records[kMaxSerialisedNesting];
    int depth = 0;

    bool Admits(const CountedArray* record) const
    {
        if (record == nullptr || depth >= kMaxSerialisedNesting)
            return false;
        for (int i = 0; i < depth; ++i) {
            if (records[i] == record)
                return false;
        }
        return true;
    }
};

void WriteValue(CByteStream& stream, const ScriptValue& value, ArrayPath& path)
{
    stream.WriteInt32(static_cast<int32_t>(value.kindWord));
    switch (value.kindWord) {
    case ValueKind::Real:
    case ValueKind::Bool:
        stream.WriteReal(value.real);
        break;
    case ValueKind::String:
        stream.WriteString(ScriptValue_GetText(value));
        break;
    case ValueKind::Array: {
        const CountedArray* record = value.arr;
        if (!path.Admits(record)) {
            stream.WriteInt32(0);
            break;
        }
        path.records[path.depth++] = record;
        stream.WriteInt32(record->rowCount);
        for (int32_t r = 0; r < record->rowCount; ++r) {
            const CountedArrayRow& row = record->rows[r];
            stream.WriteInt32(row.length);
            for (int32_t c = 0; c < row.length; ++c)
                WriteValue(stream, row.values[c], path);
        }
        --path.depth;
        break;
    }
    case ValueKind::Pointer:
        // The whole address: a pointer is never cut to 32 bits.
        stream.WriteInt64(static_cast<int64_t>(reinterpret_cast<intptr_t>(value.pointer)));
        break;
    case ValueKind::Undefined:
        break;
    case ValueKind::Int32:
        stream.WriteInt32(value.i32);
        break;
    case ValueKind::Int64:
        stream.WriteInt64(value.i64);
        break;
    default:
        DebugConsole.Output("Attempting to WriteValue for unsupported type %d\n", static_cast<int32_t>(value.kindWord));
        break;
    }
}

void SetStringFromStream(ScriptValue& value, CByteStream& stream)
{
    char* text = stream.ReadString();
    ScriptValue_InitString(value, text != nullptr ? text : "");
    value.flags = 0;
    MemFree(text);
}

bool ReadValue(ScriptValue& value, CByteStream& stream, DsReadMode mode, int depth);

// Rows and elements of an array record, each element in the given mode.
bool ReadArray(ScriptValue& value, CByteStream& stream, DsReadMode mode, int depth)
{
    value.arr = CountedArray_Create(&value);
    const int32_t rowCount = stream.ReadInt32();
    // The writer puts an array nested past the bound as one of no rows: that one reads back.
    if (rowCount == 0)
        return true;
    if (depth >= kMaxSerialisedNesting || !DS_CountFits(stream, rowCount))
        return false;
    CountedArray_EnsureRows(value.arr, rowCount);
    for (int32_t r = 0; r < rowCount; ++r) {
        const int32_t length = stream.ReadInt32();
        if (length == 0)
            continue;
        if (!DS_CountFits(stream, length))
            return false;
        // New elements read as the real 0, so a row cut short is still safe to release.
        CountedArrayRow_EnsureLength(value.arr->rows[r], length);
        for (int32_t c = 0; c < length; ++c) {
            if (!ReadValue(value.arr->rows[r].values[c], stream, mode, depth + 1))
                return false;
        }
    }
    return true;
}

// Reads into a value that holds nothing needing release.
bool ReadValue(ScriptValue& value, CByteStream& stream, DsReadMode mode, int depth)
{
    const uint32_t kindWord = static_cast<uint32_t>(stream.ReadInt32());
    value = ScriptValue::MakeReal(0.0);

    if (mode == DsReadMode::Legacy) {
        stream.ReadReal();
        SetStringFromStream(value, stream);
        return true;
    }

    switch (kindWord) {
    case ValueKind::Real:
        value.real = stream.ReadReal();
        return true;
    case ValueKind::String:
        SetStringFromStream(value, stream);
        return true;
    case ValueKind::Array:
        value.kindWord = ValueKind::Array;
        return ReadArray(value, stream, mode, depth);
    default:
        break;
    }

    if (mode == DsReadMode::Old) {
        // The old records carry no payload for the other kinds. A mark is not taken from the text:
        // it would make the structure own (and later destroy) whatever map or list has that index.
        // Any other kind (one the current records do not know either, or a string or array word
        // with a mark, which has no payload to hold) reads as undefined.
        const uint32_t kind = kindWord & ~0xFF000000u;
        value.i64 = 0;
        value.kindWord = kind;
        if (kind != ValueKind::Real && kind != ValueKind::Bool && kind != ValueKind::Pointer &&
            kind != ValueKind::Int32 && kind != ValueKind::Int64)
            value = ScriptValue::MakeUndefined();
        return true;
    }

    switch (kindWord) {
    case ValueKind::Bool:
        value.real = stream.ReadReal();
        value.kindWord = ValueKind::Bool;
        return true;
    case ValueKind::Pointer:
        value.i64 = stream.ReadInt64();
        value.kindWord = ValueKind::Pointer;
        return true;
    case ValueKind::Undefined:
        value = ScriptValue::MakeUndefined();
        return true;
    case ValueKind::Int32:
        value = ScriptValue::MakeInt32(stream.ReadInt32());
        return true;
    case ValueKind::Int64:
        value = ScriptValue::MakeInt64(stream.ReadInt64());
        return true;
    default:
        DebugConsole.Output("Attempting to ReadValue for unsupported type %d\n", static_cast<int32_t>(kindWord));
        value = ScriptValue::MakeUndefined();
        return true;
    }
}

}  // namespace

DsReadMode DS_ReadModeFor(bool legacy, bool oldId)
{
    if (legacy)
        return DsReadMode::Legacy;
    return oldId ? DsReadMode::Old : DsReadMode::Current;
}

void DS_WriteValue(CByteStream& stream, const ScriptValue& value)
{
    ArrayPath path;
    WriteValue(stream, value, path);
}

bool DS_ReadValue(ScriptValue& value, CByteStream& stream, DsReadMode mode)
{
    value.Release();
    if (ReadValue(value, stream, mode, 0))
        return true;
    value.Release();
    value = ScriptValue::MakeUndefined();
    return false;
}

bool DS_CountFits(const CByteStream& stream, int32_t count, int32_t bytesEach)
{
    if (count < 0)
        return false;
    const int64_t position = stream.GetPosition();
    const int64_t size = stream.GetSize();
    const int64_t remaining = position >= 0 && position < size ? size - position : 0;
    return static_cast<int64_t>(count) * bytesEach <= remaining;
}

char* DS_StreamToText(const CByteStream& stream) { return stream.ToHexString(); }

void DS_TextToStream(const char* text, CByteStream& stream)
{
    stream.FromHexString(text);
    stream.SetPosition(0);
}
