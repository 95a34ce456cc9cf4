#pragma once
// Byte buffers: a block of bytes that scripts fill and read as a stream of typed values. A position
// moves on with each write or read, values are aligned to the buffer's alignment (a power of two,
// 1 to 512), and the type decides what happens at the end of the block: fixed buffers refuse, grow
// buffers double, wrap buffers carry on from the start. Multi-byte values are little-endian.
//
// Offsets and sizes are 32-bit; every sum of an offset and a width is worked out in 64 bits, so a
// position near 2^31 fails the operation instead of overflowing.
#include <cstdint>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/value.h"

namespace BufferType {
constexpr int32_t Fixed = 0;
constexpr int32_t Grow = 1;
constexpr int32_t Wrap = 2;
constexpr int32_t Fast = 3;     // bytes only, no alignment
constexpr int32_t Vertex = 4;   // behaves as fixed
}  // namespace BufferType

// Value codes (buffer_u8 ...): what a write stores and a read gives back.
namespace BufferCode {
constexpr int32_t U8 = 1;
constexpr int32_t S8 = 2;
constexpr int32_t U16 = 3;
constexpr int32_t S16 = 4;
constexpr int32_t U32 = 5;
constexpr int32_t S32 = 6;
constexpr int32_t F16 = 7;      // has a width but nothing stores or reads it
constexpr int32_t F32 = 8;
constexpr int32_t F64 = 9;
constexpr int32_t Bool = 10;
constexpr int32_t String = 11;  // UTF-8 text and a zero byte
constexpr int32_t U64 = 12;
constexpr int32_t Text = 13;    // UTF-8 text without terminator
}  // namespace BufferCode

// Results of Write and Read.
namespace BufferStatus {
constexpr int32_t Done = 0;
constexpr int32_t Unsupported = -1;   // Write: a code nothing stores, or a string without text; Read: failed
constexpr int32_t Full = -2;          // no room (fixed types), or a fast buffer at its end
constexpr int32_t FastBytesOnly = -4; // a fast buffer asked for a code other than U8
}  // namespace BufferStatus
// The value a failed Read leaves in its result when the position lies outside the block.
constexpr double kBufferReadOutside = -3.0;

// The width in bytes of a value code; 0 for the text codes and for codes that do not exist.
int32_t Buffer_SizeOfType(int32_t code);
// The alignment a request gives: a power of two from 1 to 512 is kept; anything else is cut to its
// low 9 bits and raised to the next power of two (0 and 1 give 1, 3 gives 4, 513 and 1024 give 1,
// 1000 gives 512).
int32_t Buffer_Alignment(int32_t requested);

// As a saved-game record (core/save_record.h) each item is one typed Write or Read at the
// position (buffer_record_items.cpp), aligned as any other.
class IBuffer : public SaveRecordWriter, public SaveRecordReader {
public:
    // No block, size 0, alignment 1, a grow buffer (what buffer_load and base64 decoding fill).
    IBuffer();
    // size zeroed bytes (a negative size gives 0), data aligned inside the block.
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // Buffers come from the memory manager.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Typed stream operations (status codes above). A Read that finds the position outside the
    // block stores kBufferReadOutside in the result.
    virtual int32_t Write(int32_t code, const ScriptValue& value);
    virtual int32_t Read(int32_t code, ScriptValue& result);
    // At an offset, the position untouched; outside the block nothing happens (Peek gives 0).
    virtual void Peek(int32_t offset, int32_t code, ScriptValue& result);
    virtual void Poke(int32_t offset, int32_t code, const ScriptValue& value);
    // Base 0 from the start, 1 relative (wrap buffers wrap, others stop at 0), 2 back from the
    // end; another base changes nothing. Answers the new position.
    int32_t Seek(int32_t base, int32_t offset);
    // New size, keeping what fits and zeroing the rest; a position at or past the end goes back to
    // 0. False (nothing changes) for a negative size.
    bool Resize(int32_t newSize);

    // Block operations (buffer_blocks.cpp). Ranges: a negative count or size means everything from
    // the offset.
    //
    // Copies count bytes of a plain block into this buffer at destinationOffset. A wrapping side
    // carries on around its end; a side that does not wrap is clamped to its block; with mayGrow
    // the buffer is resized to hold the range. Answers the end offset in this buffer, or -1 when
    // nothing can be copied (no source, an empty source, an offset past a fixed end).
    int64_t CopyFromMemory(const uint8_t* source, int64_t sourceLength, int64_t sourceOffset, int64_t count,
                           int64_t destinationOffset, bool mayGrow, bool destinationWraps, bool sourceWraps);
    // CopyFromMemory growing when this is a grow buffer or has size 0, wrapping when it is a wrap
    // buffer. False for a null block.
    bool CopyIn(const uint8_t* block, int64_t length, int64_t sourceOffset, int64_t count, int64_t destinationOffset);
    // A copy of the range, the offset clamped into the block and the size cut to what follows it.
    std::vector<uint8_t> CopyOut(int32_t offset, int32_t size) const;
    // Copies this buffer's range into the destination (nothing for none or this buffer itself).
    void Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset) const;
    // elementSize * count bytes at the position, which moves past them; answers the bytes moved.
    int64_t WriteBytes(const void* block, int64_t elementSize, int64_t count);
    int64_t ReadBytes(void* block, int64_t elementSize, int64_t count);
    // Writes the range to a file of the save area (replaced whole, its folders made).
    bool Save(const char* name, int32_t offset, int32_t size) const;
    // Reads a file (the save area's copy first, then the game's) into the buffer as CopyIn does.
    // Names starting "http://" or "https://" fail without touching any file.
    bool Load(const char* name, int32_t sourceOffset, int32_t sourceSize, int32_t destinationOffset);
    // The base64 text of the range.
    std::string Base64Encode(int32_t offset, int32_t size) const;
    // Decodes the text (up to its first '=' or character outside the alphabet) into the buffer as
    // CopyIn does. False for a null text.
    bool Base64Decode(const char* text, int32_t destinationOffset, int32_t size);
    // Lower-case hexadecimal digests of the range; wrap buffers hash on around their end. MD5 of a
    // buffer of size 0 gives no text (false), SHA-1 the digest of no bytes.
    bool MD5(int32_t offset, int32_t size, std::string& digest) const;
    std::string SHA1(int32_t offset, int32_t size) const;
    // Writes the value (converted as Poke converts it) over the range: at every multiple of the
    // alignment, or every stride bytes when stride > 0; the gaps are zeroed when zeroFill is set.
    // The position does not move.
    void Fill(int32_t offset, int32_t size, int32_t code, const ScriptValue& value, int32_t stride, bool zeroFill);

    // Saved-game record items through Write and Read.
    void PutS32(int32_t value) override;
    void PutU32(uint32_t value) override;
    void PutS16(int16_t value) override;
    void PutF32(float value) override;
    void PutF64(double value) override;
    void PutText(const char* text) override;
    bool GetS32(int32_t& value) override;
    bool GetU32(uint32_t& value) override;
    bool GetS16(int16_t& value) override;
    bool GetF32(float& value) override;
    bool GetF64(double& value) override;
    bool GetText(std::string& text) override;
    // What lies between the position and the end (a wrap buffer's reads never end: its size).
    int64_t RemainingBytes() const override;
    // The position with the wrap phase, so that a return keeps the alignment of the stream.
    int64_t ReadPlace() const override;
    void ReturnTo(int64_t place) override;

    uint8_t* Data() const { return m_data; }
    int32_t Size() const { return m_size; }
    int32_t Alignment() const { return m_alignment; }
    int32_t Type() const { return m_type; }
    int32_t Position() const { return m_position; }
    int32_t UsedSize() const { return m_usedSize; }
    int32_t WrapPhase() const { return m_wrapPhase; }
    // Other holders (buffer sounds) keep a buffer from being deleted by script.
    int32_t UseCount() const { return m_useCount; }
    void AddUse() { ++m_useCount; }
    void ReleaseUse() { --m_useCount; }

protected:
    // Moves the position to the next aligned place of the endless stream (the wrap phase counts
    // the bytes wrapped so far) and, for wrap buffers, back inside the block.
    void AlignPosition();
    // Raises the used size to end (capped at the size).
    void MarkUsed(int64_t end);
    // Stores bytes at the position one by one, wrapping to 0 (and advancing the wrap phase) at the
    // end of the block.
    void StoreWrapping(const uint8_t* bytes, int64_t count);
    // Copies count bytes from the position into out, wrapping as StoreWrapping does.
    void LoadWrapping(uint8_t* out, int64_t count);

    uint8_t* m_raw = nullptr;
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_alignment = 1;
    int32_t m_type = BufferType::Grow;
    int32_t m_position = 0;
    int32_t m_usedSize = 0;
    int32_t m_wrapPhase = 0;
    int32_t m_useCount = 0;
};

// Fixed, grow, wrap and vertex buffers: every operation as IBuffer does it.
class Buffer_Standard final : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// Fast buffers: bytes only (code U8), no alignment, no wrap, no used-size upkeep.
class Buffer_Fast final : public IBuffer {
public:
    using IBuffer::IBuffer;
    int32_t Write(int32_t code, const ScriptValue& value) override;
    int32_t Read(int32_t code, ScriptValue& result) override;
    void Peek(int32_t offset, int32_t code, ScriptValue& result) override;
    void Poke(int32_t offset, int32_t code, const ScriptValue& value) override;
};

// The bytes a value code stores for a value (through the argument getters, with their messages
// on a wrong kind): Write's conversions when forWrite, else Poke's and Fill's (unsigned 32-bit
// through the signed conversion). False for codes nothing stores (F16, U64 outside Write, codes
// outside 1 to 13) and for text codes whose value has no text.
bool Buffer_EncodeValue(int32_t code, const ScriptValue& value, bool forWrite, std::string& bytes);
