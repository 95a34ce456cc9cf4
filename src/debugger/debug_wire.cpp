#include "debugger/debug_wire.h"

#include <algorithm>
#include <cstring>

uint8_t DebugRequest::U8()
{
    uint8_t value = 0;
    Bytes(&value, 1);
    return value;
}

uint32_t DebugRequest::U32()
{
    uint8_t b[4];
    Bytes(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t DebugRequest::Count(size_t entrySize)
{
    const uint32_t count = U32();
    const size_t possible = (Remaining() + entrySize - 1) / entrySize;
    return possible < count ? static_cast<uint32_t>(possible) : count;
}

uint64_t DebugRequest::U64()
{
    const uint64_t low = U32();
    return low | uint64_t(U32()) << 32;
}

double DebugRequest::F64()
{
    const uint64_t bits = U64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void DebugRequest::Bytes(uint8_t* out, size_t count)
{
    const size_t available = Remaining();
    const size_t copied = std::min(count, available);
    if (copied > 0)
        std::memcpy(out, m_bytes + m_position, copied);
    if (count > copied)
        std::memset(out + copied, 0, count - copied);
    m_position = count > available ? std::max(m_position, m_length) : m_position + count;
}

std::string DebugRequest::String()
{
    const uint32_t count = U32();
    const size_t available = std::min<size_t>(count, Remaining());
    const char* start = reinterpret_cast<const char*>(m_bytes) + std::min(m_position, m_length);
    const size_t textLength = strnlen(start, available);
    std::string text(start, textLength);
    m_position = count > Remaining() ? std::max(m_position, m_length) : m_position + count;
    return text;
}

uint8_t* DebugReply::Grow(size_t count)
{
    // The vector is made only as long as what is written: a longer one would zero-fill its excess
    // again after every shrink (Bytes, Finish), once per reply of a batch. Its capacity still
    // grows by doubling.
    const size_t needed = m_length + count;
    if (m_bytes.size() < needed) {
        if (m_bytes.capacity() < needed)
            m_bytes.reserve(std::max(needed, m_bytes.capacity() * 2));
        m_bytes.resize(needed);
    }
    uint8_t* at = m_bytes.data() + m_length;
    m_length += count;
    return at;
}

void DebugReply::Begin(uint32_t command)
{
    m_length = 0;
    U32(kDebugMagic);
    U32(0);
    U32(command);
}

const std::vector<uint8_t>& DebugReply::Finish()
{
    Patch(4, static_cast<uint32_t>(m_length));
    m_bytes.resize(m_length);
    return m_bytes;
}

void DebugReply::U8(uint8_t value) { *Grow(1) = value; }

void DebugReply::U32(uint32_t value)
{
    uint8_t* at = Grow(4);
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

void DebugReply::U64(uint64_t value)
{
    U32(static_cast<uint32_t>(value));
    U32(static_cast<uint32_t>(value >> 32));
}

void DebugReply::F32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void DebugReply::F64(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U64(bits);
}

void DebugReply::String(const char* text)
{
    if (!text)
        text = "<null>";
    const size_t length = std::strlen(text);
    U32(static_cast<uint32_t>(length + 1));
    Raw(text, length + 1);
}

void DebugReply::Raw(const void* bytes, size_t count)
{
    if (count > 0)
        std::memcpy(Grow(count), bytes, count);
}

size_t DebugReply::Placeholder()
{
    const size_t at = m_length;
    U32(0);
    return at;
}

void DebugReply::Patch(size_t at, uint32_t value)
{
    if (at + 4 > m_length)
        return;
    m_bytes[at] = uint8_t(value);
    m_bytes[at + 1] = uint8_t(value >> 8);
    m_bytes[at + 2] = uint8_t(value >> 16);
    m_bytes[at + 3] = uint8_t(value >> 24);
}

int32_t Debug_PageLength(int32_t total, int32_t& first, int32_t pageSize)
{
    if (first >= 0)
        return std::clamp(total - first, 0, pageSize);
    first = 0;
    return total <= pageSize ? total : 0;
}
