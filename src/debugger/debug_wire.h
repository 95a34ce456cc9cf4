#pragma once
// The debugger's packets on the wire: little-endian, packed. A request is read through
// DebugRequest, which answers zeros past the packet's end (a request cut short reads as if its
// missing fields were 0); a reply is written through DebugReply, a growable buffer reused for
// every reply of the connection, whose counts found only while writing are patched afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDebugMagic = 0xBE11C0DEu;
constexpr size_t kDebugRequestHeader = 16;
constexpr size_t kDebugReplyHeader = 12;
// The largest request we take. A peer announcing more is dropped before anything is gathered.
constexpr uint32_t kDebugMaxRequest = 1u << 20;

// The entries of a page that starts at `first` (made 0 when negative): at most pageSize of the
// total; a negative first asks for everything, which is sent only when it fits one page.
int32_t Debug_PageLength(int32_t total, int32_t& first, int32_t pageSize);

class DebugRequest {
public:
    DebugRequest(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    uint8_t U8();
    uint32_t U32();
    int32_t S32() { return static_cast<int32_t>(U32()); }
    // A count of entries of at least entrySize bytes each, limited to the entries the rest of the
    // packet can begin (a last entry cut short still counts and reads zeros), so that a count
    // word cannot make the reply or the work grow past what was sent.
    uint32_t Count(size_t entrySize);
    uint64_t U64();
    double F64();
    // A request string: u32 byte count n, then n bytes (the terminator among them). The text ends
    // at the first zero byte, or after the bytes that arrived.
    std::string String();
    // Copies up to count bytes (zeros past the end) into out.
    void Bytes(uint8_t* out, size_t count);
    size_t Position() const { return m_position; }
    // Bytes left in the packet from here.
    size_t Remaining() const { return m_position < m_length ? m_length - m_position : 0; }

private:
    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_position = 0;
};

class DebugReply {
public:
    // Starts a reply to `command` from position 0: magic, length 0 (patched by Finish), command.
    void Begin(uint32_t command);
    // Patches the length and answers the reply's bytes.
    const std::vector<uint8_t>& Finish();

    void U8(uint8_t value);
    void U32(uint32_t value);
    void S32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U64(uint64_t value);
    void F32(float value);
    void F64(double value);
    // A reply string: u32 byte count with the terminator, the bytes, a zero byte; "<null>" for
    // none.
    void String(const char* text);
    void Raw(const void* bytes, size_t count);

    // A count written as 0 now and patched once known.
    size_t Placeholder();
    void Patch(size_t at, uint32_t value);
    size_t Position() const { return m_length; }
    // The buffer, for writers that append to a byte vector (the profiler's block); Adopt takes the
    // length they grew it to.
    std::vector<uint8_t>& Bytes() { m_bytes.resize(m_length); return m_bytes; }
    void Adopt() { m_length = m_bytes.size(); }
    size_t Capacity() const { return m_bytes.capacity(); }

private:
    uint8_t* Grow(size_t count);

    std::vector<uint8_t> m_bytes;
    size_t m_length = 0;
};
