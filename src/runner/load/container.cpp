/*
 * Walks the container's chunks and reads their payloads with every offset checked first.
 * ChunkWalker yields one chunk per call, and its payload offset and size are what a ChunkReader is
 * built from. Failed reads return false, and Chunk_ReportDamage prints the reason and stores the
 * first one in the load state.
 */
#include "runner/load/container.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "runner/load/load_state.h"

bool Container_HasFormTag(const ByteSpan& data)
{
    if (!data.Contains(0, 4)) return false;
    return std::memcmp(data.data, "FORM", 4) == 0 || std::memcmp(data.data, "MROF", 4) == 0;
}

uint32_t Container_FormSize(const ByteSpan& data)
{
    uint32_t size = 0;
    data.ReadU32(4, size);
    return size;
}

bool Container_SizeMatches(const ByteSpan& data)
{
    uint32_t size;
    // The sum is taken in 64 bits so a size field near the 32-bit limit cannot wrap: a field of
    // 100 matches only 108 bytes.
    return data.ReadU32(4, size) && uint64_t(size) + kContainerHeaderSize == data.size;
}

bool ChunkWalker::Next(ContainerChunk& chunk)
{
    // Damage is permanent: once set, every later call answers false without moving on.
    if (m_damaged || m_position >= m_data.size) return false;
    chunk = ContainerChunk{};
    chunk.headerOffset = m_position;
    // Near the end of the data fewer than four bytes may be left. With 2 left, both are copied and
    // the read below fails, but Chunk_Label can still show them.
    chunk.tagBytes = uint8_t(std::min<size_t>(4, m_data.size - m_position));
    std::memcpy(chunk.tag, m_data.data + m_position, chunk.tagBytes);
    uint32_t size;
    if (!m_data.ReadU32(m_position, chunk.tagWord) || !m_data.ReadU32(m_position + 4, size) ||
        !m_data.Contains(m_position + kChunkHeaderSize, size)) {
        m_damaged = true;
        return false;
    }
    chunk.payloadOffset = m_position + kChunkHeaderSize;
    chunk.payloadSize = size;
    // Chunks follow each other without padding: a header at 8 with a 16-byte payload puts the next
    // header at 32.
    m_position = chunk.payloadOffset + size;
    return true;
}

bool Container_TextAt(const ByteSpan& data, uint32_t offset, const char*& out)
{
    out = nullptr;
    if (offset == 0) return true;
    // The length word sits in the four bytes before the text, so an offset of 1 to 3 leaves no
    // room for it.
    if (offset < 4) return false;
    out = data.TextAt(offset);
    return out != nullptr;
}

bool ChunkReader::U8(size_t at, uint8_t& out) const
{
    if (!Contains(at, 1)) return false;
    out = m_data.data[m_offset + at];
    return true;
}

bool ChunkReader::U32(size_t at, uint32_t& out) const { return Contains(at, 4) && m_data.ReadU32(m_offset + at, out); }

bool ChunkReader::I32(size_t at, int32_t& out) const { return Contains(at, 4) && m_data.ReadI32(m_offset + at, out); }

bool ChunkReader::U64(size_t at, uint64_t& out) const
{
    uint32_t low, high;
    if (!U32(at, low) || !U32(at + 4, high)) return false;
    // The low word is stored first.
    out = uint64_t(high) << 32 | low;
    return true;
}

bool ChunkReader::F32(size_t at, float& out) const
{
    uint32_t bits;
    if (!U32(at, bits)) return false;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool ChunkReader::CopyOut(size_t at, void* out, size_t n) const
{
    if (!Contains(at, n)) return false;
    if (n) std::memcpy(out, m_data.data + m_offset + at, n);
    return true;
}

bool ChunkReader::Text(uint32_t containerOffset, const char*& out) const
{
    return Container_TextAt(m_data, containerOffset, out);
}

bool ChunkReader::List(size_t at, ContainerList& out) const
{
    uint32_t count;
    // The output is written only after both checks, so a caller's default list stays empty on
    // failure.
    if (!U32(at, count) || !Contains(at + 4, size_t(count) * 4)) return false;
    out.count = count;
    out.firstEntry = m_offset + at + 4;
    return true;
}

std::string Chunk_Label(const ContainerChunk& chunk)
{
    // The cast matters because isalnum is undefined for negative char values, which tag bytes of
    // 0x80 and up can be.
    const auto named = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; };
    if (chunk.tagBytes == 4 && std::all_of(chunk.tag, chunk.tag + 4, named)) return chunk.tag;
    std::string label = "at byte " + std::to_string(chunk.headerOffset);
    if (chunk.tagBytes == 0) return label + " (no tag)";
    label += " (tag";
    for (uint8_t i = 0; i < chunk.tagBytes; ++i) {
        // Room for a space, two hex digits and the closing zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", static_cast<uint8_t>(chunk.tag[i]));
        label += hex;
    }
    return label + ")";
}

void Chunk_ReportDamage(const ContainerChunk& chunk, const char* what) { Chunk_ReportDamage(Chunk_Label(chunk).c_str(), what); }

void Chunk_ReportDamage(const char* tag, const char* what)
{
    DebugConsole.Output("Damaged chunk %s: %s\n", tag, what);
    std::string& damage = LoadState_Get().gameData.damage;
    if (damage.empty()) damage = std::string("Damaged chunk ") + tag + ": " + what;
}
