#include "core/value_serialise.h"

#include <cstring>

#include "core/byte_stream.h"
#include "core/counted_array.h"
#include "core/value_string.h"

namespace {

// Records on the path from the outermost array to the one being written.
struct WritePath {
    const CountedArray* records[kMaxSerialisedNesting];
    int depth = 0;

    bool Contains(const CountedArray* record) const
    {
        for (int i = 0; i < depth; ++i) {
            if (records[i] == record)
                return true;
        }
        return false;
    }
};

void WriteValue(const ScriptValue& value, CByteStream& stream, WritePath& path)
{
    stream.WriteInt32(static_cast<int32_t>(value.kindWord));
    switch (value.Kind()) {
    case ValueKind::Real:
        stream.WriteReal(value.real);
        break;
    case ValueKind::String: {
        // A string without text is written as the empty text: writing nothing after its kind word
        // would have the reader take the next value's bytes as this text.
        const char* text = ScriptValue_GetText(value);
        if (text == nullptr)
            text = "";
        stream.Write(text, static_cast<int64_t>(strlen(text)) + 1);
        break;
    }
    case ValueKind::Array: {
        // An array without record, one nested past the bound and one that holds itself are each
        // written as an array of no rows: the reader always reads a row count, and a cycle or a
        // nesting without bound would never end writing.
        const CountedArray* record = value.arr;
        if (record == nullptr || path.depth >= kMaxSerialisedNesting || path.Contains(record)) {
            stream.WriteInt32(0);
            break;
        }
        path.records[path.depth++] = record;
        stream.WriteInt32(record->rowCount);
        for (int32_t r = 0; r < record->rowCount; ++r) {
            const CountedArrayRow& row = record->rows[r];
            stream.WriteInt32(row.length);
            for (int32_t c = 0; c < row.length; ++c)
                WriteValue(row.values[c], stream, path);
        }
        --path.depth;
        break;
    }
    default:
        break;
    }
}

// Little-endian reads that never pass the end of the bytes.
class BoundedReader {
public:
    BoundedReader(const uint8_t* data, size_t size, size_t position) : m_data(data), m_size(size), m_position(position) {}

    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_position < m_size ? m_size - m_position : 0; }

    bool ReadInt32(int32_t& out)
    {
        uint32_t bits = 0;
        if (!ReadBytes(&bits, sizeof bits))
            return false;
        out = static_cast<int32_t>(bits);
        return true;
    }
    bool ReadReal(double& out) { return ReadBytes(&out, sizeof out); }
    // A zero-terminated text; false when no terminator comes before the end.
    bool ReadText(const char*& text)
    {
        const size_t remaining = Remaining();
        if (remaining == 0)
            return false;
        const void* end = memchr(m_data + m_position, 0, remaining);
        if (end == nullptr)
            return false;
        text = reinterpret_cast<const char*>(m_data + m_position);
        m_position = static_cast<size_t>(static_cast<const uint8_t*>(end) - m_data) + 1;
        return true;
    }

private:
    bool ReadBytes(void* out, size_t n)
    {
        if (Remaining() < n)
            return false;
        memcpy(out, m_data + m_position, n);  // the layout is little-endian, as is this machine
        m_position += n;
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
};

// Every row needs at least its 4-byte length and every element its 4-byte kind word: a count that
// the remaining bytes cannot hold is refused before anything is allocated for it.
bool CountFits(const BoundedReader& reader, int32_t count)
{
    return static_cast<uint64_t>(count) * 4u <= reader.Remaining();
}

// Reads into a value that holds nothing that needs release.
bool ReadValue(ScriptValue& value, BoundedReader& reader, int depth)
{
    int32_t kindWord = 0;
    if (!reader.ReadInt32(kindWord))
        return false;
    value.i64 = 0;
    value.flags = 0;
    value.kindWord = static_cast<uint32_t>(kindWord);
    switch (value.Kind()) {
    case ValueKind::Real:
        return reader.ReadReal(value.real);
    case ValueKind::String: {
        const char* text = nullptr;
        value.kindWord = ValueKind::Real;  // nothing to release until the string exists
        if (!reader.ReadText(text))
            return false;
        ScriptValue_InitString(value, text);
        value.kindWord = static_cast<uint32_t>(kindWord);
        return true;
    }
    case ValueKind::Array: {
        value.arr = CountedArray_Create(&value);
        int32_t rowCount = 0;
        if (!reader.ReadInt32(rowCount))
            return false;
        // The writer puts an array nested past the bound as one of no rows: that one reads back.
        if (rowCount <= 0)
            return true;
        if (depth >= kMaxSerialisedNesting || !CountFits(reader, rowCount))
            return false;
        CountedArray_EnsureRows(value.arr, rowCount);
        for (int32_t r = 0; r < rowCount; ++r) {
            int32_t length = 0;
            if (!reader.ReadInt32(length))
                return false;
            if (length <= 0)
                continue;
            if (!CountFits(reader, length))
                return false;
            // Zero-filled elements read as real 0, so a row cut short is still safe to release.
            CountedArrayRow_EnsureLength(value.arr->rows[r], length);
            for (int32_t c = 0; c < length; ++c) {
                if (!ReadValue(value.arr->rows[r].values[c], reader, depth + 1))
                    return false;
            }
        }
        return true;
    }
    default:
        // Every other kind comes back with its kind word and a zero payload, owning nothing.
        return true;
    }
}

}  // namespace

void ScriptValue_WriteToBuffer(const ScriptValue& value, CByteStream& stream)
{
    WritePath path;
    WriteValue(value, stream, path);
}

bool ScriptValue_ReadFromBytes(ScriptValue& value, const uint8_t* data, size_t size, size_t& position)
{
    value.Release();
    BoundedReader reader(data, size, position);
    if (!ReadValue(value, reader, 0)) {
        value.Release();
        value = ScriptValue::MakeReal(0.0);
        return false;
    }
    position = reader.Position();
    return true;
}

bool ScriptValue_ReadFromBuffer(ScriptValue& value, CByteStream& stream)
{
    const int64_t size = stream.GetSize();
    const int64_t position = stream.GetPosition();
    if (position < 0 || position > size) {
        value.Release();
        value = ScriptValue::MakeReal(0.0);
        return false;
    }
    size_t at = static_cast<size_t>(position);
    const bool ok = ScriptValue_ReadFromBytes(value, stream.GetBuffer(), static_cast<size_t>(size), at);
    if (ok)
        stream.SetPosition(static_cast<int64_t>(at));
    return ok;
}
