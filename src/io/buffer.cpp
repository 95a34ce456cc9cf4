/*
 * Turns script values into bytes and back at a moving position inside one aligned heap block. A
 * typed stream write aligns the position, encodes the value into a temporary string and stores it
 * by the rule of the buffer's type; a typed read aligns the same way and decodes from a small
 * local array. The position, used size and wrap phase carry over from one call to the next, so the
 * order of calls decides where each value lands. Access by offset shares the encoding and decoding
 * but leaves the position alone. Fast buffers replace the four typed operations with
 * bounds-checked single bytes.
 */
#include "io/buffer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/argument_getters.h"
#include "core/memory_manager.h"
#include "core/value_string.h"

namespace {

// The remainder in [0, divisor) for any sign of the value (divisor > 0).
int64_t PositiveModulo(int64_t value, int64_t divisor)
{
    // The remainder takes the sign of the value in C++: -3 % 10 is -3, and adding the divisor once
    // gives 7.
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

// T alone sets how many bytes are appended, so callers cast to the exact width first. Nothing
// swaps bytes: the stored order is the machine's own.
template <typename T>
void AppendBytes(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

// Goes through memcpy because the bytes may sit at any address, where reading through a cast
// pointer would break alignment and aliasing rules. The caller must supply at least sizeof(T)
// bytes.
template <typename T>
T LoadAs(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// The value the bytes of a code hold, as Read and Peek give it: a real for the number codes and
// the boolean byte, a 64-bit integer for U64. Other codes leave the result alone.
void DecodeValue(int32_t code, const uint8_t* bytes, ScriptValue& result)
{
    switch (code) {
    case BufferCode::U8: result.SetReal(bytes[0]); break;
    case BufferCode::S8: result.SetReal(LoadAs<int8_t>(bytes)); break;
    case BufferCode::U16: result.SetReal(LoadAs<uint16_t>(bytes)); break;
    case BufferCode::S16: result.SetReal(LoadAs<int16_t>(bytes)); break;
    case BufferCode::U32: result.SetReal(LoadAs<uint32_t>(bytes)); break;
    case BufferCode::S32: result.SetReal(LoadAs<int32_t>(bytes)); break;
    case BufferCode::F32: result.SetReal(LoadAs<float>(bytes)); break;
    case BufferCode::F64: result.SetReal(LoadAs<double>(bytes)); break;
    // A boolean comes back as its raw byte: a 5 stored there as U8 reads as 5, not 1.
    case BufferCode::Bool: result.SetReal(bytes[0]); break;
    case BufferCode::U64: result.SetInt64(LoadAs<int64_t>(bytes)); break;
    default: break;
    }
}

// A power of two has a single bit set, so removing the lowest set bit leaves 0: 8 & 7 is 0, while
// 6 & 5 is 4.
bool IsPowerOfTwo(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

int32_t Buffer_SizeOfType(int32_t code)
{
    switch (code) {
    case BufferCode::U8:
    case BufferCode::S8:
    case BufferCode::Bool: return 1;
    case BufferCode::U16:
    case BufferCode::S16:
    case BufferCode::F16: return 2;
    case BufferCode::U32:
    case BufferCode::S32:
    case BufferCode::F32: return 4;
    case BufferCode::F64:
    case BufferCode::U64: return 8;
    default: return 0;
    }
}

int32_t Buffer_Alignment(int32_t requested)
{
    if (IsPowerOfTwo(requested) && requested <= 512)
        return requested;
    // For example 600 keeps 88 in its low 9 bits, and doubling from 1 stops at 128. The mask caps
    // the result at 512.
    const int32_t low = requested & 0x1FF;
    int32_t alignment = 1;
    while (alignment < low) alignment <<= 1;
    return alignment;
}

bool Buffer_EncodeValue(int32_t code, const ScriptValue& value, bool forWrite, std::string& bytes)
{
    bytes.clear();
    switch (code) {
    // Signed and unsigned codes of one width store the same low bits; the sign only matters on
    // reading. An integer 300 stores 44, and -1 stores 255, which S8 reads as -1 again.
    case BufferCode::U8:
    case BufferCode::S8: AppendBytes(bytes, uint8_t(Arg_GetInt32(&value, 0))); return true;
    case BufferCode::U16:
    case BufferCode::S16: AppendBytes(bytes, uint16_t(Arg_GetInt32(&value, 0))); return true;
    case BufferCode::U32:
        AppendBytes(bytes, forWrite ? Arg_GetUInt32(&value, 0) : uint32_t(Arg_GetInt32(&value, 0)));
        return true;
    case BufferCode::S32: AppendBytes(bytes, Arg_GetInt32(&value, 0)); return true;
    case BufferCode::F32: AppendBytes(bytes, Arg_GetFloat(&value, 0)); return true;
    case BufferCode::F64: AppendBytes(bytes, Arg_GetReal(&value, 0)); return true;
    case BufferCode::Bool: AppendBytes(bytes, uint8_t(Arg_GetBool(&value, 0) ? 1 : 0)); return true;
    case BufferCode::U64:
        if (!forWrite) return false;
        AppendBytes(bytes, Arg_GetInt64(&value, 0));
        return true;
    case BufferCode::String:
    case BufferCode::Text: {
        const char* text = Arg_GetString(&value, 0);
        if (text == nullptr) return false;
        // Counting one byte more takes the text's own terminator along: "abc" gives 4 bytes as
        // String and 3 as Text.
        bytes.assign(text, std::strlen(text) + (code == BufferCode::String ? 1 : 0));
        return true;
    }
    default: return false;
    }
}

void* IBuffer::operator new(size_t size) { return MemAlloc(size); }
void IBuffer::operator delete(void* block) { MemFree(block); }

// Even an empty buffer holds a block (of one byte), so its data is never a null pointer.
IBuffer::IBuffer() : IBuffer(0, BufferType::Grow, 1) { m_usedSize = 0; }

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment)
    : m_size(std::max(size, 0)), m_alignment(Buffer_Alignment(alignment)), m_type(type)
{
    // The extra bytes leave room to slide the data forward to an aligned address; the slide is at
    // most the alignment minus 1.
    m_raw = static_cast<uint8_t*>(MemAllocClear(size_t(m_size) + size_t(m_alignment)));
    const uintptr_t address = reinterpret_cast<uintptr_t>(m_raw);
    // The outer remainder turns a slide of one whole alignment into none. With alignment 16, an
    // address 8 past a multiple moves by 8, and one already on a multiple moves by 16 % 16 = 0.
    m_data = m_raw + (uintptr_t(m_alignment) - address % uintptr_t(m_alignment)) % uintptr_t(m_alignment);
    m_usedSize = m_size;
}

// m_data may point inside the block, so the address to free is the one the allocator gave.
IBuffer::~IBuffer() { MemFree(m_raw); }

void IBuffer::AlignPosition()
{
    // Position plus phase is the place in the endless stream, up to whole alignments, and that sum
    // is what gets rounded up. With size 10, alignment 4, position 9 and phase 0, the sum rounds
    // to 12; one wrap leaves position 2 and phase 2, and 2 + 2 is again a multiple of 4.
    const int64_t phase = m_wrapPhase;
    const int64_t alignment = m_alignment;
    int64_t position = (int64_t(m_position) + phase + alignment - 1) / alignment * alignment - phase;
    if (m_type == BufferType::Wrap && m_size > 0 && position >= m_size) {
        const int64_t wraps = position / m_size;
        position -= wraps * m_size;
        m_wrapPhase = int32_t((phase + wraps % alignment * (m_size % alignment)) % alignment);
    }
    m_position = int32_t(std::min<int64_t>(position, INT32_MAX));
}

// The used size never drops here; shrinking it is left to Resize.
void IBuffer::MarkUsed(int64_t end) { m_usedSize = int32_t(std::min<int64_t>(std::max<int64_t>(m_usedSize, end), m_size)); }

// The position must already lie inside the block, as the first store comes before the test for the
// end. Write makes sure of that by aligning and then refusing a position at or past the size.
void IBuffer::StoreWrapping(const uint8_t* bytes, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        m_data[m_position++] = bytes[i];
        if (m_position >= m_size) {
            m_position = 0;
            m_wrapPhase = (m_wrapPhase + m_size) % m_alignment;
        }
    }
}

void IBuffer::LoadWrapping(uint8_t* out, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        out[i] = m_data[m_position++];
        if (m_position >= m_size) {
            m_position = 0;
            m_wrapPhase = (m_wrapPhase + m_size) % m_alignment;
        }
    }
}

int32_t IBuffer::Write(int32_t code, const ScriptValue& value)
{
    // Aligning comes first because the room test and the end offset both depend on the aligned
    // position. It stays aligned even if the write is then refused.
    AlignPosition();
    if (m_position >= m_size && m_type != BufferType::Grow)
        return BufferStatus::Full;
    std::string bytes;
    if (!Buffer_EncodeValue(code, value, true, bytes))
        return BufferStatus::Unsupported;
    const int64_t width = int64_t(bytes.size());
    const int64_t end = int64_t(m_position) + width;
    if (m_type == BufferType::Wrap) {
        StoreWrapping(reinterpret_cast<const uint8_t*>(bytes.data()), width);
        MarkUsed(m_position);
        return BufferStatus::Done;
    }
    if (end > m_size) {
        if (m_type != BufferType::Grow || end > INT32_MAX)
            return BufferStatus::Full;
        // An empty grow buffer (resized to 0, or loaded from nothing) doubles from one byte: a size
        // of 0 doubled never reaches the end, and the write would loop for ever.
        int64_t grown = std::max<int64_t>(m_size, 1);
        while (grown < end) grown *= 2;
        // With size 6 and an end of 16 the size goes to 12, then 24. Resize replaces the block, so
        // the copy below has to come after it and use m_data afresh.
        if (!Resize(int32_t(std::min<int64_t>(grown, INT32_MAX))))
            return BufferStatus::Full;
    }
    std::memcpy(m_data + m_position, bytes.data(), size_t(width));
    m_position = int32_t(end);
    MarkUsed(end);
    return BufferStatus::Done;
}

int32_t IBuffer::Read(int32_t code, ScriptValue& result)
{
    result.SetReal(0);
    AlignPosition();
    if (m_position >= m_size) {
        result.SetReal(kBufferReadOutside);
        return BufferStatus::Unsupported;
    }
    if (code == BufferCode::String || code == BufferCode::Text) {
        std::string text;
        if (m_position < m_usedSize) {
            const uint8_t* start = m_data + m_position;
            // The search stops at the used size, so text without a zero byte ends there instead of
            // running into the unused part of the block.
            const void* zero = std::memchr(start, 0, size_t(m_usedSize - m_position));
            const size_t length = zero != nullptr ? size_t(static_cast<const uint8_t*>(zero) - start)
                                                  : size_t(m_usedSize - m_position);
            text.assign(reinterpret_cast<const char*>(start), length);
        }
        ScriptValue_SetString(result, text.c_str());
        // Moves past the text and one byte more, for both text codes and whether or not a zero was
        // found: "abc" read at 0 leaves the position at 4.
        m_position = int32_t(std::min<int64_t>(int64_t(m_position) + int64_t(text.size()) + 1, INT32_MAX));
        return BufferStatus::Done;
    }
    const int32_t width = Buffer_SizeOfType(code);
    uint8_t bytes[8] = {};
    if (m_type == BufferType::Wrap) {
        LoadWrapping(bytes, width);
    } else {
        // A value that would cross the end is refused whole, and the position stays where aligning
        // put it.
        if (int64_t(m_position) + width > m_size) {
            result.SetReal(kBufferReadOutside);
            return BufferStatus::Unsupported;
        }
        std::memcpy(bytes, m_data + m_position, size_t(width));
        m_position += width;
    }
    // F16 has already moved the position by its 2 bytes here, while codes of width 0 have moved
    // nothing; both leave the result at 0.
    if (width == 0 || code == BufferCode::F16)
        return BufferStatus::Unsupported;
    DecodeValue(code, bytes, result);
    return BufferStatus::Done;
}

void IBuffer::Peek(int32_t offset, int32_t code, ScriptValue& result)
{
    result.SetReal(0);
    const int32_t width = Buffer_SizeOfType(code);
    if (offset < 0 || m_size <= 0)
        return;
    uint8_t bytes[8] = {};
    if (m_type == BufferType::Wrap) {
        int64_t at = offset % m_size;
        for (int32_t i = 0; i < width; ++i) {
            bytes[i] = m_data[at];
            at = (at + 1) % m_size;
        }
    } else {
        // Subtracting in 64 bits also covers a width larger than the block: size 4 and width 8
        // give -4, which refuses every offset.
        if (int64_t(offset) > int64_t(m_size) - width)
            return;
        std::memcpy(bytes, m_data + offset, size_t(width));
    }
    // A U64 peek keeps the 0 set at the start; Read is the operation that decodes it.
    if (code != BufferCode::U64)
        DecodeValue(code, bytes, result);
}

void IBuffer::Poke(int32_t offset, int32_t code, const ScriptValue& value)
{
    if (offset < 0 || m_size <= 0)
        return;
    std::string bytes;
    if (!Buffer_EncodeValue(code, value, false, bytes))
        return;
    const int64_t width = int64_t(bytes.size());
    if (m_type == BufferType::Wrap) {
        int64_t at = offset % m_size;
        for (int64_t i = 0; i < width; ++i) {
            m_data[at] = uint8_t(bytes[size_t(i)]);
            at = (at + 1) % m_size;
        }
        // The sum may pass the end when the value wrapped, and MarkUsed caps it: 4 bytes at offset
        // 8 of 10 give 12, marked as 10.
        MarkUsed(offset % m_size + width);
        return;
    }
    if (int64_t(offset) + width > m_size)
        return;
    std::memcpy(m_data + offset, bytes.data(), size_t(width));
    MarkUsed(int64_t(offset) + width);
}

int32_t IBuffer::Seek(int32_t base, int32_t offset)
{
    switch (base) {
    case 0:
        // There is no upper limit, so the position may lie past the block until a later operation
        // refuses, grows or wraps.
        m_position = std::max(offset, 0);
        m_wrapPhase = 0;
        break;
    case 1: {
        int64_t position = int64_t(m_position) + offset;
        if (m_type == BufferType::Wrap && m_size > 0) {
            // Rounds up for a negative position, so that the additions bring it to 0 or above.
            // With size 10, position 2 and offset -5, the sum -3 needs one addition and becomes 7;
            // a sum of 13 needs one subtraction and becomes 3.
            const int64_t wraps = position < 0 ? (-position + m_size - 1) / m_size : -(position / m_size);
            // wraps > 0: that many additions of the size; wraps < 0: that many subtractions.
            position += wraps * m_size;
            const int64_t step = m_size % m_alignment;
            // The phase moves opposite to the additions, which keeps position plus phase in step
            // with the stream. With size 10 and alignment 4, going back over the start once takes
            // phase 0 to -2, stored as 2.
            m_wrapPhase = int32_t(PositiveModulo(m_wrapPhase - wraps % m_alignment * step, m_alignment));
        } else {
            position = std::clamp<int64_t>(position, 0, INT32_MAX);
        }
        m_position = int32_t(position);
        break;
    }
    case 2:
        m_position = m_size - std::min(m_size, std::max(offset, 0));
        m_wrapPhase = 0;
        break;
    default: break;
    }
    return m_position;
}

bool IBuffer::Resize(int32_t newSize)
{
    if (newSize < 0)
        return false;
    auto* raw = static_cast<uint8_t*>(MemAllocClear(size_t(newSize) + size_t(m_alignment)));
    const uintptr_t address = reinterpret_cast<uintptr_t>(raw);
    uint8_t* data = raw + (uintptr_t(m_alignment) - address % uintptr_t(m_alignment)) % uintptr_t(m_alignment);
    if (m_data != nullptr)
        std::memcpy(data, m_data, size_t(std::min(m_size, newSize)));
    // The old block goes only after its bytes are copied. Pointers taken earlier from Data() are
    // dead from here on.
    MemFree(m_raw);
    m_raw = raw;
    m_data = data;
    m_size = newSize;
    if (m_position >= newSize) {
        m_position = 0;
        m_wrapPhase = 0;
    }
    // Uses the position after its possible reset, so a position dropped to 0 does not raise the
    // used size.
    m_usedSize = std::min(std::max(m_usedSize, m_position), newSize);
    return true;
}

int32_t Buffer_Fast::Write(int32_t code, const ScriptValue& value)
{
    if (code != BufferCode::U8)
        return BufferStatus::FastBytesOnly;
    // Fast buffers never grow: a write at the end is refused and the position stays.
    if (m_position >= m_size)
        return BufferStatus::Full;
    m_data[m_position++] = uint8_t(Arg_GetInt32(&value, 0));
    return BufferStatus::Done;
}

int32_t Buffer_Fast::Read(int32_t code, ScriptValue& result)
{
    result.SetReal(0);
    if (code != BufferCode::U8)
        return BufferStatus::FastBytesOnly;
    // The result stays 0 at the end of a fast buffer; kBufferReadOutside is not used here.
    if (m_position >= m_size)
        return BufferStatus::Full;
    result.SetReal(m_data[m_position++]);
    return BufferStatus::Done;
}

void Buffer_Fast::Peek(int32_t offset, int32_t code, ScriptValue& result)
{
    result.SetReal(code == BufferCode::U8 && offset >= 0 && offset < m_size ? m_data[offset] : 0);
}

void Buffer_Fast::Poke(int32_t offset, int32_t code, const ScriptValue& value)
{
    if (code == BufferCode::U8 && offset >= 0 && offset < m_size)
        m_data[offset] = uint8_t(Arg_GetInt32(&value, 0));
}
