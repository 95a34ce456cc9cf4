// Fuzzes buffers filled from outside bytes: the input chooses a buffer (type, alignment, size),
// loads a piece of itself into it as a file load does, then drives a sequence of typed writes and
// reads, peeks, pokes, seeks (near 0 and near 2^31), resizes, fills, copies, byte reads and
// writes, digests and base64 round trips. Every step must stay inside the block: any crash or
// sanitizer report is a fault, and so is a buffer whose position, used size or base64 round trip
// comes out wrong.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "src/core/value_string.h"
#include "src/io/buffer.h"

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t Short() { return uint16_t(Byte() | (Byte() << 8)); }
    int32_t Int()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    // Offsets near 0, negative ones, and ones near the top of the 32-bit range. A buffer that
    // grows would honestly grow to 2 GB for the last kind, so growing targets get small ones.
    int32_t Offset(bool far = true)
    {
        switch (Byte() % 4) {
        case 0: return Short() % 512;
        case 1: return -int32_t(Short() % 512);
        case 2: return far ? INT32_MAX - Short() % 64 : Short() % 4096;
        default: return int32_t(Short()) - 1024;
        }
    }
    // Sizes and counts small enough to keep a wrap buffer's walk short; -1 means everything.
    int32_t Count() { return int32_t(Short() % 2048) - 1; }
    std::string Text()
    {
        std::string text;
        for (uint8_t n = Byte() % 24; n > 0 && !Empty(); --n) {
            const char c = char(Byte());
            if (c != '\0') text.push_back(c);
        }
        return text;
    }
    const uint8_t* Rest(size_t& length)
    {
        length = m_at < m_size ? m_size - m_at : 0;
        return m_data + m_at;
    }
    void Skip(size_t n) { m_at += n; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void Check(bool holds)
{
    if (!holds) std::abort();
}

void CheckInvariants(const IBuffer& buffer)
{
    Check(buffer.Size() >= 0);
    Check(buffer.Position() >= 0);
    Check(buffer.UsedSize() >= 0 && buffer.UsedSize() <= buffer.Size());
    Check(buffer.WrapPhase() >= 0 && buffer.WrapPhase() < buffer.Alignment());
}

IBuffer* NewBuffer(int32_t size, int32_t type, int32_t alignment)
{
    if (type == BufferType::Fast) return new Buffer_Fast(size, type, alignment);
    return new Buffer_Standard(size, type, alignment);
}

// A value of the kind the code takes, so that no argument message is raised.
ScriptValue ValueFor(int32_t code, Input& in)
{
    if (code == BufferCode::String || code == BufferCode::Text) {
        ScriptValue text;
        ScriptValue_InitString(text, in.Text().c_str());
        text.flags = 0;
        return text;
    }
    if (code == BufferCode::U64) return ScriptValue::MakeInt64(int64_t(in.Int()) * 65537);
    return ScriptValue::MakeReal(double(in.Int()) / double(1 + in.Byte()));
}

bool Grows(const IBuffer& buffer) { return buffer.Type() == BufferType::Grow || buffer.Size() == 0; }

void Step(IBuffer& buffer, IBuffer& other, Input& in)
{
    const int32_t code = in.Byte() % 15;
    const bool far = !Grows(buffer);
    ScriptValue result = ScriptValue::MakeUndefined();
    switch (in.Byte() % 16) {
    case 0: {
        ScriptValue value = ValueFor(code, in);
        buffer.Write(code, value);
        value.Release();
        break;
    }
    case 1: buffer.Read(code, result); break;
    case 2: buffer.Peek(in.Offset(), code, result); break;
    case 3: {
        const int32_t offset = in.Offset();
        ScriptValue value = ValueFor(code, in);
        buffer.Poke(offset, code, value);
        value.Release();
        break;
    }
    case 4: buffer.Seek(in.Byte() % 4, in.Offset(far)); break;
    case 5: buffer.Resize(in.Short() % 4096); break;
    case 6: {
        const int32_t offset = in.Offset();
        const int32_t size = in.Count();
        ScriptValue value = ValueFor(code, in);
        buffer.Fill(offset, size, code, value, in.Byte() % 9, in.Byte() & 1);
        value.Release();
        break;
    }
    case 7: buffer.Copy(in.Offset(), in.Count(), &other, in.Offset(!Grows(other))); break;
    case 8: other.Copy(in.Offset(), in.Count(), &buffer, in.Offset(far)); break;
    case 9: {
        std::string digest;
        if (buffer.MD5(in.Offset(), in.Count(), digest)) Check(digest.size() == 32);
        Check(buffer.SHA1(in.Offset(), in.Count()).size() == 40);
        break;
    }
    case 10: {
        const int32_t offset = in.Offset();
        const int32_t size = in.Count();
        const std::vector<uint8_t> bytes = buffer.CopyOut(offset, size);
        Buffer_Standard decoded;
        decoded.Base64Decode(buffer.Base64Encode(offset, size).c_str(), 0, -1);
        Check(decoded.Size() == int32_t(bytes.size()));
        Check(bytes.empty() || std::memcmp(decoded.Data(), bytes.data(), bytes.size()) == 0);
        break;
    }
    case 11: {
        const std::string text = in.Text();
        buffer.Base64Decode(text.c_str(), in.Offset(far), in.Count());
        break;
    }
    case 12: {
        std::vector<uint8_t> block(in.Short() % 600);
        buffer.ReadBytes(block.data(), 1 + in.Byte() % 4, int64_t(block.size() / 4));
        break;
    }
    case 13: {
        const std::string text = in.Text();
        buffer.WriteBytes(text.data(), 1, int64_t(text.size()));
        break;
    }
    case 14: {
        size_t length = 0;
        const uint8_t* rest = in.Rest(length);
        const size_t take = length < 64 ? length : 64;
        buffer.CopyIn(rest, int64_t(take), in.Offset(), in.Count(), in.Offset(far));
        in.Skip(take);
        break;
    }
    default: buffer.Seek(0, in.Offset(far)); break;
    }
    result.Release();
    CheckInvariants(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    const int32_t type = in.Byte() % 5;
    const int32_t alignment = in.Short();
    const int32_t initialSize = in.Short() % 1024;
    IBuffer* buffer = initialSize == 0 ? new Buffer_Standard() : NewBuffer(initialSize, type, alignment);
    IBuffer* other = NewBuffer(1 + in.Byte() % 64, in.Byte() % 5, in.Byte());

    // The file's bytes: a piece of the input, taken in as a load takes a file.
    const size_t fileLength = in.Short() % 2048;
    size_t available = 0;
    const uint8_t* file = in.Rest(available);
    const size_t taken = fileLength < available ? fileLength : available;
    buffer->CopyIn(file, int64_t(taken), in.Offset(), in.Count(), 0);
    in.Skip(taken);
    CheckInvariants(*buffer);

    for (int steps = 0; steps < 256 && !in.Empty(); ++steps) Step(*buffer, *other, in);
    delete buffer;
    delete other;
    return 0;
}
