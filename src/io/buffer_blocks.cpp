// Block operations of buffers: copies between buffers and plain memory, files, base64, digests and
// fills. Each side of a copy either wraps around its end or is clamped to its block.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/base64.h"
#include "core/md5.h"
#include "core/sha1.h"
#include "io/buffer.h"
#include "io/save_area.h"

namespace {

// Brings an offset of either sign into a wrapping block: -1 in a block of 10 becomes 9. The
// divisor must not be 0, so callers rule out empty blocks first.
int64_t PositiveModulo(int64_t value, int64_t divisor)
{
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

// Copies count bytes in pieces that stop at either block's end, each side starting again at 0
// when it reaches its end. Answers the destination offset after the last piece.
int64_t CopyAround(uint8_t* destination, int64_t destinationLength, int64_t destinationOffset,
                   const uint8_t* source, int64_t sourceLength, int64_t sourceOffset, int64_t count)
{
    // Both lengths must be above 0 and both offsets inside their blocks, or a piece could be empty
    // and the loop would not advance. Copying 5 bytes from the start of a 4-byte source to offset
    // 8 of 10 takes pieces of 2, 2 and 1 and answers 3.
    while (count > 0) {
        const int64_t piece =
            std::min({destinationLength - destinationOffset, count, sourceLength - sourceOffset});
        std::memmove(destination + destinationOffset, source + sourceOffset, size_t(piece));
        destinationOffset = (destinationOffset + piece) % destinationLength;
        sourceOffset = (sourceOffset + piece) % sourceLength;
        count -= piece;
    }
    return destinationOffset;
}

// The range a digest or encoding covers: wrap buffers keep the whole count and start anywhere in
// the block; others are clamped to it.
struct HashRange {
    int64_t offset;
    int64_t count;
};
// For offset 8 and size 5 in a block of 10, a wrap buffer gives 5 bytes from 8, the others 2. An
// offset past the end of a buffer that does not wrap lands on the last byte, not on an empty
// range.
HashRange RangeOf(const IBuffer& buffer, int32_t offset, int32_t size)
{
    const int64_t bufferSize = buffer.Size();
    int64_t count = size < 0 ? bufferSize : size;
    if (bufferSize <= 0)
        return {0, 0};
    if (buffer.Type() == BufferType::Wrap)
        return {PositiveModulo(offset, bufferSize), count};
    const int64_t start = std::clamp<int64_t>(offset, 0, bufferSize - 1);
    return {start, std::min(count, bufferSize - start)};
}

// Feeds the range to a digest in pieces (to the block's end, then on from 0).
template <typename Feed>
void FeedRange(const IBuffer& buffer, HashRange range, Feed feed)
{
    // The start must lie inside the block, as RangeOf leaves it. The range is a copy, so counting
    // it down does not reach the caller.
    int64_t at = range.offset;
    while (range.count > 0) {
        const int64_t piece = std::min(range.count, int64_t(buffer.Size()) - at);
        feed(buffer.Data() + at, size_t(piece));
        range.count -= piece;
        at = (at + piece) % buffer.Size();
    }
}

bool HasHttpScheme(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

}  // namespace

// Settles the source range first, then the destination, and takes a single move when neither side
// really crosses its end. With mayGrow the source must not point into this buffer's own block,
// because Resize frees that block before the bytes are copied.
int64_t IBuffer::CopyFromMemory(const uint8_t* source, int64_t sourceLength, int64_t sourceOffset, int64_t count,
                                int64_t destinationOffset, bool mayGrow, bool destinationWraps, bool sourceWraps)
{
    if (source == nullptr || sourceLength <= 0)
        return -1;
    int64_t n = count < 0 ? sourceLength : count;
    if (sourceWraps) {
        sourceOffset = PositiveModulo(sourceOffset, sourceLength);
        // From here the flag means that the range truly crosses the end, not just that it may. The
        // count is not cut, so 25 bytes from a source of 10 repeat it.
        sourceWraps = sourceOffset + n > sourceLength;
    } else {
        sourceOffset = std::clamp<int64_t>(sourceOffset, 0, sourceLength - 1);
        n = std::min(n, sourceLength - sourceOffset);
    }
    if (mayGrow) {
        destinationOffset = std::max<int64_t>(destinationOffset, 0);
        // Grows to exactly the end of the range, without the doubling Write uses. The sum is
        // tested in 64 bits before it is narrowed for Resize.
        if (destinationOffset + n > m_size) {
            if (destinationOffset + n > INT32_MAX || !Resize(int32_t(destinationOffset + n)))
                return -1;
        }
        // The range now fits in the block, so the destination has no end to cross even if the
        // buffer is of the wrap type.
        destinationWraps = false;
    } else {
        if (m_size <= 0)
            return -1;
        if (destinationWraps) {
            destinationOffset = PositiveModulo(destinationOffset, m_size);
            destinationWraps = destinationOffset + n > m_size;
        } else {
            destinationOffset = std::max<int64_t>(destinationOffset, 0);
            if (destinationOffset >= m_size)
                return -1;
            n = std::min(n, m_size - destinationOffset);
        }
    }
    if (!destinationWraps && !sourceWraps) {
        if (n > 0)
            std::memmove(m_data + destinationOffset, source + sourceOffset, size_t(n));
        MarkUsed(destinationOffset + n);
        return destinationOffset + n;
    }
    const int64_t end = CopyAround(m_data, m_size, destinationOffset, source, sourceLength, sourceOffset, n);
    // A copy that crossed the end has touched the last byte of the block, so the whole size counts
    // as used.
    MarkUsed(destinationWraps ? m_size : destinationOffset + n);
    return end;
}

bool IBuffer::CopyIn(const uint8_t* block, int64_t length, int64_t sourceOffset, int64_t count, int64_t destinationOffset)
{
    if (block == nullptr)
        return false;
    // The answer is dropped: true means that there was a block to copy from, even when its length
    // is 0 and nothing was stored.
    CopyFromMemory(block, length, sourceOffset, count, destinationOffset,
                   m_type == BufferType::Grow || m_size == 0, m_type == BufferType::Wrap, false);
    return true;
}

std::vector<uint8_t> IBuffer::CopyOut(int32_t offset, int32_t size) const
{
    if (m_size <= 0)
        return {};
    // The clamp keeps the start on a real byte, so offset 50 in a block of 10 yields at most the
    // last byte. Wrap buffers are cut at the end here as well.
    const int64_t start = std::clamp<int64_t>(offset, 0, m_size - 1);
    const int64_t count = std::min<int64_t>(size < 0 ? m_size : size, m_size - start);
    return std::vector<uint8_t>(m_data + start, m_data + start + count);
}

void IBuffer::Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset) const
{
    if (destination == nullptr || destination == this)
        return;
    // Growth and wrapping of the target follow the destination's type, wrapping of the source
    // follows this buffer's. Since a buffer is never copied to itself, a resize of the destination
    // cannot free the source.
    destination->CopyFromMemory(m_data, m_size, sourceOffset, size, destinationOffset,
                                destination->m_type == BufferType::Grow || destination->m_size == 0,
                                destination->m_type == BufferType::Wrap, m_type == BufferType::Wrap);
}

// Raw bytes go in at the position without aligning it. The block must not lie inside this buffer,
// as growing frees the old storage and the copies expect separate memory.
int64_t IBuffer::WriteBytes(const void* block, int64_t elementSize, int64_t count)
{
    const int64_t n = elementSize * count;
    if (n <= 0 || block == nullptr)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (m_type == BufferType::Wrap) {
        if (m_size <= 0)
            return 0;
        const int64_t start = PositiveModulo(m_position, m_size);
        // The source length equals the count, so the source never restarts. More bytes than the
        // block holds go round again, and the last ones written stay.
        m_position = int32_t(CopyAround(m_data, m_size, start, bytes, n, 0, n));
        MarkUsed(start + n);
        return n;
    }
    int64_t copied = n;
    const int64_t position = std::max(m_position, 0);
    if (m_type == BufferType::Grow) {
        // A grow buffer takes the whole range or nothing; the other types that do not wrap take
        // what fits and answer that smaller number.
        if (position + n > m_size && (position + n > INT32_MAX || !Resize(int32_t(position + n))))
            return 0;
    } else {
        if (position >= m_size)
            return 0;
        copied = std::min(n, m_size - position);
    }
    std::memcpy(m_data + position, bytes, size_t(copied));
    m_position = int32_t(position + copied);
    MarkUsed(m_position);
    return copied;
}

int64_t IBuffer::ReadBytes(void* block, int64_t elementSize, int64_t count)
{
    const int64_t n = elementSize * count;
    if (n <= 0 || block == nullptr)
        return 0;
    auto* out = static_cast<uint8_t*>(block);
    if (m_type == BufferType::Wrap) {
        if (m_size <= 0)
            return 0;
        int64_t at = PositiveModulo(m_position, m_size);
        // With size 10, position 8 and 5 bytes asked for, 2 come from offset 8 and 3 from the
        // start, and the position ends at 3. A request longer than the block repeats its bytes.
        for (int64_t done = 0; done < n;) {
            const int64_t piece = std::min(n - done, m_size - at);
            std::memcpy(out + done, m_data + at, size_t(piece));
            done += piece;
            at = (at + piece) % m_size;
        }
        m_position = int32_t(at);
        return n;
    }
    const int64_t position = std::max(m_position, 0);
    if (position >= m_size)
        return 0;
    const int64_t copied = std::min(n, m_size - position);
    std::memcpy(out, m_data + position, size_t(copied));
    m_position = int32_t(position + copied);
    return copied;
}

bool IBuffer::Save(const char* name, int32_t offset, int32_t size) const
{
    const std::vector<uint8_t> bytes = CopyOut(offset, size);
    return LoadSave_WriteSaveFile(name, bytes.data(), bytes.size());
}

bool IBuffer::Load(const char* name, int32_t sourceOffset, int32_t sourceSize, int32_t destinationOffset)
{
    if (name == nullptr || HasHttpScheme(name))
        return false;
    std::vector<uint8_t> bytes;
    bool read = false;
    // Once the save area has the file, a failed read there is final: the game's own copy is not
    // tried.
    if (LoadSave_SaveFileExists(name))
        read = LoadSave_ReadSaveFile(name, bytes);
    else if (LoadSave_BundleFileExists(name))
        read = LoadSave_ReadBundleFile(name, bytes);
    if (!read)
        return false;
    static const uint8_t kNothing = 0;
    // An empty vector may have a null data pointer, which CopyIn would report as failure. The
    // stand-by byte lets an empty file load as a success that copies nothing.
    return CopyIn(bytes.empty() ? &kNothing : bytes.data(), int64_t(bytes.size()), sourceOffset, sourceSize,
                  destinationOffset);
}

std::string IBuffer::Base64Encode(int32_t offset, int32_t size) const
{
    const std::vector<uint8_t> bytes = CopyOut(offset, size);
    // Every started group of 3 bytes takes 4 characters, and one zero more gives strlen a place to
    // stop: 4 bytes need 8 + 1.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    Base64_Encode(bytes.data(), bytes.size(), text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool IBuffer::Base64Decode(const char* text, int32_t destinationOffset, int32_t size)
{
    if (text == nullptr)
        return false;
    const size_t length = std::strlen(text);
    // Keeps the size computed below within int, which is how it is passed to the decoder.
    if (length > size_t(INT32_MAX) / 3)
        return false;
    std::vector<uint8_t> bytes(length * 3 / 4 + 4);
    const int decoded = Base64_Decode(text, bytes.data(), int(bytes.size()));
    return CopyIn(bytes.data(), decoded, 0, size, destinationOffset);
}

bool IBuffer::MD5(int32_t offset, int32_t size, std::string& digest) const
{
    if (m_size <= 0)
        return false;
    MD5Context context;
    MD5_Init(&context);
    FeedRange(*this, RangeOf(*this, offset, size),
              [&](const uint8_t* bytes, size_t length) { MD5_Update(&context, bytes, length); });
    MD5_Final(&context);
    char hex[33];
    // Each call writes two digits and a zero that the next call overwrites; the last zero takes
    // the 33rd place. The padding keeps leading zeros, so a byte of 10 gives "0a".
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", context.digest[i]);
    digest.assign(hex, 32);
    return true;
}

std::string IBuffer::SHA1(int32_t offset, int32_t size) const
{
    SHA1Context context;
    SHA1_Reset(&context);
    FeedRange(*this, RangeOf(*this, offset, size),
              [&](const uint8_t* bytes, size_t length) { SHA1_Input(&context, bytes, length); });
    SHA1_Result(&context);
    char hex[41];
    // Five 32-bit words of 8 digits each, padded so that a small word cannot shorten the text.
    for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", context.intermediateHash[i]);
    return std::string(hex, 40);
}

// Walks the range by taking turns between placing the value and stepping over a gap, and goes
// round the block for wrap buffers. The value is encoded once, before the walk.
void IBuffer::Fill(int32_t offset, int32_t size, int32_t code, const ScriptValue& value, int32_t stride, bool zeroFill)
{
    std::string bytes;
    // A value of no bytes (an empty text) places nothing: the cover would step on by 0 for ever.
    if (m_size <= 0 || !Buffer_EncodeValue(code, value, false, bytes) || bytes.empty())
        return;
    const int64_t width = int64_t(bytes.size());
    int64_t start = offset;
    int64_t total = size < 0 ? m_size : size;
    if (m_type == BufferType::Wrap) {
        start = PositiveModulo(offset, m_size);
    } else {
        if (offset < 0 || offset >= m_size)
            return;
        total = std::min<int64_t>(total, m_size - offset);
    }
    // Writes count bytes (the value, or zeros when bytes is null) at range position `at`, around
    // the block's end for wrap buffers.
    const auto put = [&](int64_t at, const char* source, int64_t count) {
        for (int64_t i = 0; i < count; ++i)
            m_data[(start + at + i) % m_size] = source != nullptr ? uint8_t(source[i]) : 0;
    };
    // Gaps are passed here even when zeroFill is off, and their old bytes then stay.
    const auto gap = [&](int64_t from, int64_t to) {
        if (zeroFill)
            put(from, nullptr, to - from);
    };
    // Both count from the start of the range, not of the block; valueStart stays -1 until a value
    // has been placed.
    int64_t covered = 0;
    int64_t valueStart = -1;
    // With a stride the first value goes right at the offset, aligned or not. Without one, a start
    // off the alignment opens with a gap: start 3 and alignment 4 put the first value at 4.
    bool valueStep = width <= total && (stride > 0 || (start % m_alignment) == 0);
    while (covered < total) {
        if (valueStep) {
            put(covered, bytes.data(), width);
            valueStart = covered;
            covered += width;
        } else {
            int64_t gapEnd;
            if (stride > 0 && valueStart >= 0) {
                // Measured from the start of the last value, not its end: a 2-byte value with
                // stride 3 lands at 0, 3 and 6.
                gapEnd = valueStart + stride;
            } else {
                const int64_t cursor = start + covered;
                // Rounds the offset counted from the start of the block, without bringing it back
                // at the end. In a wrap buffer of 10 with alignment 4 and start 8, the next value
                // goes to 12, which is byte 2.
                gapEnd = (cursor + m_alignment - 1) / m_alignment * m_alignment - start;
            }
            // The lower bound matters when the stride is shorter than the value: the values then
            // follow each other directly, without overlap.
            gapEnd = std::clamp(gapEnd, covered, total);
            gap(covered, gapEnd);
            covered = gapEnd;
            // A value is never cut. If the next one does not fit, the rest of the range is treated
            // as a gap and the walk ends, so a value step always has room.
            if (covered + width > total) {
                gap(covered, total);
                break;
            }
        }
        valueStep = !valueStep;
    }
    // The whole range counts as used, including gaps that were not zeroed.
    MarkUsed(m_type == BufferType::Wrap && start + total > m_size ? m_size : start + total);
}
