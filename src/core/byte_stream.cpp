/*
 * Implements a seekable byte stream in memory that either owns its block or, as a view, borrows
 * part of another stream's. Reads and writes start at one shared position, which may lie outside
 * the data, so each access checks it first. Writes funnel through one growth routine, while file
 * loading and hex parsing replace the contents. On top of this sit zlib inflation, which pumps one
 * stream into another, and a seeded byte substitution that works in place. A view holds a bare
 * pointer, so its source must neither move nor free its block while the view is in use.
 */
#include "core/byte_stream.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/console.h"
#include "core/file_name_resolver.h"
#include "core/memory_manager.h"

static_assert(std::endian::native == std::endian::little, "stream values are stored in host order");

namespace {

// Streams stay below 2 GB: sizes and positions are 32-bit wherever they are stored or exchanged.
constexpr int64_t kMaxStreamSize = INT32_MAX;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

CByteStream::CByteStream(int64_t size)
{
    // A size of zero, below zero or over the limit gives an empty stream, which a later Write can
    // still grow.
    if (size > 0 && size <= kMaxStreamSize) {
        m_data = static_cast<uint8_t*>(MemAllocClear(size_t(size)));
        if (m_data) m_size = size;
    }
}

CByteStream::~CByteStream() { ReleaseData(); }

void CByteStream::ReleaseData()
{
    // Borrowed bytes belong to the source stream, so only an owner frees. m_view and m_position
    // stay as they were; callers that go on using the stream set m_view themselves, and only after
    // this call, since it decides whether the block is freed.
    if (!m_view) MemFree(m_data);
    m_data = nullptr;
    m_size = 0;
}

int64_t CByteStream::Seek(int64_t offset, int16_t origin)
{
    // The result is not checked against the data: with 10 bytes, offset 5 from origin 2 gives
    // position 15. Reads there yield nothing, while a write by an owner grows the block and leaves
    // zeros in the gap. An unknown origin leaves the position alone.
    switch (origin) {
    case 0: m_position = offset; break;
    case 1: m_position += offset; break;
    case 2: m_position = m_size + offset; break;
    default: break;
    }
    return m_position;
}

bool CByteStream::CanRead(int64_t n) const
{
    // Subtracting n from the size avoids overflow in position + n. With 10 bytes and n = 4,
    // position 6 passes and 7 fails.
    return m_data && m_position >= 0 && m_position <= m_size - n;
}

// Makes sure n bytes fit at the position. A view cannot grow; an owner grows to
// max(2 * size, position + n), and the bytes it gains read as zero.
bool CByteStream::MakeRoom(int64_t n)
{
    if (m_position < 0 || n <= 0) return false;
    // This test comes before the view test, so a view accepts writes that fit, and they change the
    // source stream's bytes.
    if (m_data && m_size - m_position >= n) return true;
    if (m_view || m_position > kMaxStreamSize - n) return false;
    // With size 100, position 90 and n = 20 the new size is 200; at position 500 with n = 10 it is
    // 510. The whole grown block counts as m_size, so after writing, the size can exceed what was
    // written and the tail reads as zeros; the position marks where the written bytes end.
    const int64_t newSize = std::min(std::max(2 * m_size, m_position + n), kMaxStreamSize);
    auto* grown = static_cast<uint8_t*>(MemResize(m_data, size_t(newSize)));
    if (!grown) {
        m_data = nullptr;
        m_size = 0;
        return false;
    }
    // A resize may hand back the same block when it was already large enough; what lay beyond
    // the old size is stale, so clear it.
    std::memset(grown + m_size, 0, size_t(newSize - m_size));
    m_data = grown;
    m_size = newSize;
    return true;
}

int64_t CByteStream::Read(void* destination, int64_t n)
{
    if (!destination || n <= 0 || !m_data || m_position < 0 || m_position >= m_size) return 0;
    // Near the end this gives a short read, so callers must look at the answer; ReadWhole is the
    // all-or-nothing form.
    const int64_t count = std::min(n, m_size - m_position);
    std::memcpy(destination, m_data + m_position, size_t(count));
    m_position += count;
    return count;
}

int64_t CByteStream::Write(const void* source, int64_t n)
{
    if (!source || n <= 0) return 0;
    // The source may lie inside this stream's own block, which growing can move.
    const auto* bytes = static_cast<const uint8_t*>(source);
    const bool fromSelf = m_data && bytes >= m_data && bytes < m_data + m_size;
    // An offset survives a move of the block where the pointer would not; it is turned back into a
    // pointer once MakeRoom is done.
    const int64_t selfOffset = fromSelf ? bytes - m_data : 0;
    if (!MakeRoom(n)) return 0;
    if (fromSelf) bytes = m_data + selfOffset;
    // Source and target can overlap when the stream copies from itself, which memcpy does not
    // allow.
    std::memmove(m_data + m_position, bytes, size_t(n));
    m_position += n;
    return n;
}

bool CByteStream::ReadWhole(void* out, int64_t n)
{
    if (!CanRead(n)) return false;
    std::memcpy(out, m_data + m_position, size_t(n));
    m_position += n;
    return true;
}

void CByteStream::PutText(const char* text)
{
    const char* t = text != nullptr ? text : "";
    // The terminating zero is written too, since GetText finds the end of the text by it. A null
    // text becomes a single zero byte.
    Write(t, int64_t(std::strlen(t)) + 1);
}

bool CByteStream::GetText(std::string& text)
{
    const int64_t remaining = RemainingBytes();
    if (remaining == 0 || m_position < 0) return false;
    const auto* bytes = reinterpret_cast<const char*>(m_data) + m_position;
    const void* end = std::memchr(bytes, 0, size_t(remaining));
    // Without a zero in the remaining bytes neither the position nor the output text changes.
    if (end == nullptr) return false;
    text.assign(bytes, static_cast<const char*>(end));
    m_position += int64_t(text.size()) + 1;
    return true;
}

int64_t CByteStream::RemainingBytes() const
{
    return (m_data && m_position >= 0 && m_position < m_size) ? m_size - m_position : 0;
}

int32_t CByteStream::ReadInt32()
{
    int32_t value = 0;
    // A short read answers 0 and consumes nothing, so it looks the same as a stored 0 except that
    // the position has not moved. ReadInt64 and ReadReal behave alike.
    if (!CanRead(4)) return 0;
    std::memcpy(&value, m_data + m_position, 4);
    m_position += 4;
    return value;
}

int64_t CByteStream::ReadInt64()
{
    int64_t value = 0;
    if (!CanRead(8)) return 0;
    std::memcpy(&value, m_data + m_position, 8);
    m_position += 8;
    return value;
}

double CByteStream::ReadReal()
{
    double value = 0;
    if (!CanRead(8)) return 0;
    std::memcpy(&value, m_data + m_position, 8);
    m_position += 8;
    return value;
}

char* CByteStream::ReadString()
{
    uint32_t length = 0;
    Read(&length, 4);  // takes as many length bytes as remain
    if (length == 0) return nullptr;
    const int64_t remaining = (m_data && m_position >= 0 && m_position < m_size) ? m_size - m_position : 0;
    // The stored length is cut to the bytes that remain, so a length of 1000 with 20 bytes left
    // allocates 21 bytes, the last being the terminating zero. The caller receives the block,
    // which comes from the memory manager; a stored length of 0 gives null instead.
    const int64_t count = std::min<int64_t>(length, remaining);
    auto* text = static_cast<char*>(MemAllocClear(size_t(count) + 1));
    Read(text, count);
    return text;
}

void CByteStream::WriteInt32(int32_t value) { Write(&value, 4); }
void CByteStream::WriteInt64(int64_t value) { Write(&value, 8); }
void CByteStream::WriteReal(double value) { Write(&value, 8); }

int64_t CByteStream::WriteString(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length > size_t(kMaxStreamSize)) return 0;
    WriteInt32(int32_t(length));
    // The answer counts the text bytes only, not the 4 length bytes, so it is 0 for an empty or
    // null text although the length was written. No terminating zero is stored.
    return Write(text, int64_t(length));
}

char* CByteStream::ToHexString() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Only bytes that exist are shown, even when the position lies beyond the data.
    const int64_t count = m_data ? std::min(m_position, m_size) : 0;
    // The dump runs from the first byte up to the position, not to the end of the data, so a
    // stream rewound to 0 gives null.
    if (count <= 0) return nullptr;
    auto* text = static_cast<char*>(MemAlloc(size_t(count) * 2 + 1));
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[m_data[i] >> 4];
        text[2 * i + 1] = kDigits[m_data[i] & 15];
    }
    text[2 * count] = '\0';
    return text;
}

void CByteStream::FromHexString(const char* text)
{
    if (!text || !*text) return;
    int64_t digits = 0;
    for (const char* p = text; *p; ++p) digits += HexDigitValue(*p) >= 0 ? 1 : 0;
    // Characters that are not hex digits are skipped, and an odd last digit is dropped: "A1 B" has
    // three digits, makes one pair and stores the single byte 0xA1.
    const int64_t pairs = std::min(digits / 2, kMaxStreamSize);

    // The borrowed pointer must go before the resize, which would otherwise work on a block owned
    // by another stream.
    if (m_view) {
        m_data = nullptr;
        m_view = false;
    }
    m_data = static_cast<uint8_t*>(MemResize(m_data, size_t(pairs)));
    m_size = m_data ? pairs : 0;
    m_position = 0;

    int64_t written = 0;
    int high = -1;
    for (const char* p = text; *p && written < m_size; ++p) {
        const int value = HexDigitValue(*p);
        if (value < 0) continue;
        if (high < 0) {
            high = value;
        } else {
            m_data[written++] = uint8_t(high << 4 | value);
            high = -1;
        }
    }
}

int64_t CByteStream::CopyFrom(CByteStream* source, int64_t n, bool asView)
{
    // With n above 0 the copy starts at the source's position and is cut to what remains there.
    // With n = 0 the whole source is copied from its first byte, wherever its position is, and
    // asView has no effect.
    if (!source || source == this || n < 0) return 0;
    const int64_t remaining = (source->m_data && source->m_position >= 0 && source->m_position < source->m_size)
                                  ? source->m_size - source->m_position
                                  : 0;
    if (n > 0 && asView) {
        ReleaseData();
        const int64_t taken = std::min(n, remaining);
        m_view = true;
        m_data = taken > 0 ? source->m_data + source->m_position : nullptr;
        m_size = taken;
        // The position ends after the taken bytes, as it would after a write, so a view has to be
        // rewound before it is read.
        m_position = taken;
        source->m_position += taken;
        return taken;
    }

    if (m_view) {  // an owner from now on: drop the borrowed bytes rather than grow them
        m_data = nullptr;
        m_size = 0;
        m_position = 0;
        m_view = false;
    }
    if (n > 0) {
        const int64_t taken = std::min(n, remaining);
        if (taken > 0) Write(source->m_data + source->m_position, taken);
        source->m_position += taken;
        return taken;
    }
    Write(source->m_data, source->m_size);
    source->m_position = source->m_size;
    return source->m_size;
}

void CByteStream::LoadFromFile(const char* name, int64_t skip)
{
    // The old contents go first, so a failure further down leaves an empty stream, not the
    // previous data.
    ReleaseData();
    m_view = false;
    std::string path;
    if (!name || !FileNames().Resolve(name, path)) return;

    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    const uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error) return;
    skip = std::max<int64_t>(skip, 0);
    if (fileSize <= uintmax_t(skip) || fileSize - uintmax_t(skip) > uintmax_t(kMaxStreamSize)) return;

    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    const int64_t wanted = int64_t(fileSize) - skip;
    auto* data = static_cast<uint8_t*>(MemAlloc(size_t(wanted)));
    size_t got = 0;
    if (std::fseek(file, long(skip), SEEK_SET) == 0) got = std::fread(data, 1, size_t(wanted), file);
    std::fclose(file);
    if (got == 0) {
        MemFree(data);
        return;
    }
    m_data = data;
    // The size is what fread delivered, not what the file size promised, so a short read never
    // exposes unfilled bytes of the block.
    m_size = int64_t(got);
}

namespace {

voidpf InflateAlloc(voidpf, uInt items, uInt size) { return MemAllocClear(size_t(items) * size); }
void InflateFree(voidpf, voidpf block) { MemFree(block); }

constexpr int kInflateChunk = 16384;

}  // namespace

int CByteStream_Inflate(CByteStream* source, CByteStream* destination)
{
    if (!source || !destination) return Z_STREAM_ERROR;
    z_stream zs{};
    zs.zalloc = InflateAlloc;
    zs.zfree = InflateFree;
    int status = inflateInit(&zs);
    if (status != Z_OK) return status;

    uint8_t in[kInflateChunk];
    uint8_t out[kInflateChunk];
    do {
        const int64_t got = source->Read(in, kInflateChunk);
        // Running out of input before the stream's end marker leaves status at something other
        // than Z_STREAM_END, so truncated or empty input is answered with Z_DATA_ERROR at the end.
        if (got == 0) break;
        zs.next_in = in;
        zs.avail_in = uInt(got);
        // One input chunk can inflate to many output chunks; a completely filled buffer means more
        // may be pending, so inflate is called again before new input is read.
        do {
            zs.next_out = out;
            zs.avail_out = kInflateChunk;
            status = inflate(&zs, Z_NO_FLUSH);
            if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
            // Z_BUF_ERROR is left out on purpose of this list: it only says that no progress was
            // possible, as when the last output exactly filled the buffer and no input is left.
            // The outer loop then fetches more.
            if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
                inflateEnd(&zs);
                return status;
            }
            const int64_t produced = kInflateChunk - zs.avail_out;
            // A short write means the destination could not grow, for instance because it is a
            // view or has reached the size limit.
            if (produced > 0 && destination->Write(out, produced) != produced) {
                inflateEnd(&zs);
                return Z_ERRNO;
            }
        } while (zs.avail_out == 0);
    } while (status != Z_STREAM_END);
    inflateEnd(&zs);
    return status == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}

CByteStream* CByteStream::ZDecompressStream()
{
    int32_t length = 0;
    if (CanRead(4)) std::memcpy(&length, m_data + m_position, 4);
    m_position += 4;

    CByteStream view;
    // The view spares a copy of the packed bytes and also moves this stream past them. A length
    // larger than the remaining data is cut by CopyFrom; a length of 0 or less leaves the view
    // empty, so inflation fails and null is returned.
    if (length > 0) view.CopyFrom(this, length, true);
    view.SetPosition(0);
    DebugConsole.Output("ZDecompressStream %d\n", length);

    auto* inflated = new CByteStream(0);
    if (CByteStream_Inflate(&view, inflated) != Z_OK) {
        delete inflated;
        return nullptr;
    }
    DebugConsole.Output("Done ZDecompressStream\n");
    inflated->SetPosition(0);
    // The caller owns the result and can release it with CByteStream_Delete.
    return inflated;
}

namespace {

// A seeded Fisher-Yates shuffle of the identity: the same seed always gives the same table.
void BuildSubstitution(uint32_t seed, uint8_t table[256])
{
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
    uint32_t x = seed ^ 0x5EEDB17Eu;
    for (int i = 255; i > 0; --i) {
        x = x * 1664525u + 1013904223u;
        // The index lies in 0 to i, so each step only swaps and the table stays a permutation,
        // which CByteStream_Unscramble needs to invert it. Changing a constant or the order of
        // steps changes the table for every seed, and data scrambled before could not be restored.
        std::swap(table[i], table[(x >> 16) % uint32_t(i + 1)]);
    }
}

void Substitute(CByteStream* stream, const uint8_t table[256], int64_t start, int64_t count)
{
    if (!stream || !stream->GetBuffer() || start < 0 || start >= stream->GetSize()) return;
    const int64_t size = stream->GetSize();
    // A count of 0 or less means up to the end, and a larger one is cut: with size 100, start 90
    // and count 20, bytes 90 to 99 are changed.
    const int64_t end = (count <= 0 || count > size - start) ? size : start + count;
    uint8_t* bytes = stream->GetBuffer();
    for (int64_t i = start; i < end; ++i) bytes[i] = table[bytes[i]];
}

}  // namespace

void CByteStream_Scramble(CByteStream* stream, uint32_t seed, int64_t start, int64_t count)
{
    uint8_t table[256];
    BuildSubstitution(seed, table);
    Substitute(stream, table, start, count);
}

void CByteStream_Unscramble(CByteStream* stream, uint32_t seed, int64_t start, int64_t count)
{
    uint8_t forward[256];
    uint8_t inverse[256];
    BuildSubstitution(seed, forward);
    // If forward maps 65 to 200, inverse maps 200 back to 65. The bytes are restored only when
    // seed, start and count match those used for scrambling.
    for (int i = 0; i < 256; ++i) inverse[forward[i]] = uint8_t(i);
    Substitute(stream, inverse, start, count);
}

void CByteStream_Delete(CByteStream* stream) { delete stream; }

