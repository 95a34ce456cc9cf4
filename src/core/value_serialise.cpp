#include "core/value_serialise.h"

#include <cstring>
#include <string>

#include "core/counted_array.h"
#include "core/save_record.h"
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

void WriteValue(const ScriptValue& value, SaveRecordWriter& out, WritePath& path)
{
    out.PutS32(static_cast<int32_t>(value.kindWord));
    switch (value.Kind()) {
    case ValueKind::Real:
        out.PutF64(value.real);
        break;
    case ValueKind::String:
        // A string without text is written as the empty text: writing nothing after its kind word
        // would have the reader take the next value's bytes as this text.
        out.PutText(ScriptValue_GetText(value));
        break;
    case ValueKind::Array: {
        // An array without record, one nested past the bound and one that holds itself are each
        // written as an array of no rows: the reader always reads a row count, and a cycle or a
        // nesting without bound would never end writing.
        const CountedArray* record = value.arr;
        if (record == nullptr || path.depth >= kMaxSerialisedNesting || path.Contains(record)) {
            out.PutS32(0);
            break;
        }
        path.records[path.depth++] = record;
        out.PutS32(record->rowCount);
        for (int32_t r = 0; r < record->rowCount; ++r) {
            const CountedArrayRow& row = record->rows[r];
            out.PutS32(row.length);
            for (int32_t c = 0; c < row.length; ++c)
                WriteValue(row.values[c], out, path);
        }
        --path.depth;
        break;
    }
    default:
        break;
    }
}

// Little-endian reads over a block that never pass its end.
class BoundedReader final : public SaveRecordReader {
public:
    BoundedReader(const uint8_t* data, size_t size, size_t position) : m_data(data), m_size(size), m_position(position) {}

    size_t Position() const { return m_position; }

    bool GetS32(int32_t& out) override { return ReadBytes(&out, sizeof out); }
    bool GetU32(uint32_t& out) override { return ReadBytes(&out, sizeof out); }
    bool GetS16(int16_t& out) override { return ReadBytes(&out, sizeof out); }
    bool GetF32(float& out) override { return ReadBytes(&out, sizeof out); }
    bool GetF64(double& out) override { return ReadBytes(&out, sizeof out); }
    // A zero-terminated text; false when no terminator comes before the end.
    bool GetText(std::string& text) override
    {
        const size_t remaining = Remaining();
        if (remaining == 0)
            return false;
        const void* end = memchr(m_data + m_position, 0, remaining);
        if (end == nullptr)
            return false;
        const auto* start = reinterpret_cast<const char*>(m_data + m_position);
        text.assign(start, static_cast<const char*>(end));
        m_position += text.size() + 1;
        return true;
    }
    int64_t RemainingBytes() const override { return static_cast<int64_t>(Remaining()); }
    int64_t ReadPlace() const override { return static_cast<int64_t>(m_position); }
    void ReturnTo(int64_t place) override { m_position = static_cast<size_t>(place); }

private:
    size_t Remaining() const { return m_position < m_size ? m_size - m_position : 0; }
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
bool CountFits(const SaveRecordReader& reader, int32_t count)
{
    return static_cast<int64_t>(count) * 4 <= reader.RemainingBytes();
}

// Reads into a value that holds nothing that needs release.
bool ReadValue(ScriptValue& value, SaveRecordReader& reader, int depth)
{
    int32_t kindWord = 0;
    if (!reader.GetS32(kindWord))
        return false;
    value.i64 = 0;
    value.flags = 0;
    value.kindWord = static_cast<uint32_t>(kindWord);
    switch (value.Kind()) {
    case ValueKind::Real:
        return reader.GetF64(value.real);
    case ValueKind::String: {
        std::string text;
        value.kindWord = ValueKind::Real;  // nothing to release until the string exists
        if (!reader.GetText(text))
            return false;
        ScriptValue_InitString(value, text.c_str());
        value.kindWord = static_cast<uint32_t>(kindWord);
        return true;
    }
    case ValueKind::Array: {
        value.arr = CountedArray_Create(&value);
        int32_t rowCount = 0;
        if (!reader.GetS32(rowCount))
            return false;
        // The writer puts an array nested past the bound as one of no rows: that one reads back.
        if (rowCount <= 0)
            return true;
        if (depth >= kMaxSerialisedNesting || !CountFits(reader, rowCount))
            return false;
        CountedArray_EnsureRows(value.arr, rowCount);
        for (int32_t r = 0; r < rowCount; ++r) {
            int32_t length = 0;
            if (!reader.GetS32(length))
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

// Reads one value; on failure the value is real 0 and the reader back where the value began.
bool ReadWholeValue(ScriptValue& value, SaveRecordReader& reader)
{
    value.Release();
    const int64_t start = reader.ReadPlace();
    if (!ReadValue(value, reader, 0)) {
        value.Release();
        value = ScriptValue::MakeReal(0.0);
        reader.ReturnTo(start);
        return false;
    }
    return true;
}

}  // namespace

void ScriptValue_WriteToBuffer(const ScriptValue& value, SaveRecordWriter& out)
{
    WritePath path;
    WriteValue(value, out, path);
}

bool ScriptValue_ReadFromBytes(ScriptValue& value, const uint8_t* data, size_t size, size_t& position)
{
    BoundedReader reader(data, size, position);
    if (!ReadWholeValue(value, reader))
        return false;
    position = reader.Position();
    return true;
}

bool ScriptValue_ReadFromBuffer(ScriptValue& value, SaveRecordReader& in) { return ReadWholeValue(value, in); }
