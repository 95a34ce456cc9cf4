#pragma once
// Reading the game-data container: "FORM", the 32-bit size of everything after that field, then
// chunks one after another to the end, each a 4-character tag, a 32-bit payload size and the
// payload. Inside payloads, texts and records are 32-bit offsets from the container's start (0 for
// none); a text is preceded by its 32-bit length and ends with a zero byte. A list is a 32-bit
// count followed by that many offsets.
//
// Everything is read little-endian at checked offsets: a read that would leave the container (or,
// for payload reads, the chunk's payload) fails instead of reading on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/byte_span.h"

constexpr size_t kContainerHeaderSize = 8;   // "FORM" and the size of the rest
constexpr size_t kChunkHeaderSize = 8;       // tag and payload size

// True for "FORM" in either byte order.
bool Container_HasFormTag(const ByteSpan& data);
// True when the data is at least a header long and its length is exactly the size field plus 8.
bool Container_SizeMatches(const ByteSpan& data);
// The size field, 0 when the data is shorter than a header.
uint32_t Container_FormSize(const ByteSpan& data);

struct ContainerChunk {
    char tag[5] = {};           // the four tag bytes and a zero
    uint32_t tagWord = 0;       // the tag read as a little-endian 32-bit integer
    size_t payloadOffset = 0;   // from the container's start
    uint32_t payloadSize = 0;
    size_t headerOffset = 0;    // where its header begins, from the container's start
    uint8_t tagBytes = 0;       // how many of the four tag bytes the data holds
};

// How reports name a chunk: its tag when the four tag bytes are letters, digits or spaces; else
// where its header begins, with the tag bytes that are there ("at byte 24 (tag 00 00 00 00)",
// "at byte 24 (no tag)").
std::string Chunk_Label(const ContainerChunk& chunk);

// Walks the chunks after the container header. Stops at the end of the data, or at a chunk whose
// header or payload would run past it (Damaged() then answers true and `chunk` names the tag
// that was being read, when its four bytes were there).
class ChunkWalker {
public:
    explicit ChunkWalker(const ByteSpan& data) : m_data(data), m_position(kContainerHeaderSize) {}
    bool Next(ContainerChunk& chunk);
    bool Damaged() const { return m_damaged; }

private:
    ByteSpan m_data;
    size_t m_position;
    bool m_damaged = false;
};

// A list in the container: `count` offsets starting at `firstEntry`.
struct ContainerList {
    uint32_t count = 0;
    size_t firstEntry = 0;
};

// Reads of one chunk's payload: offsets are payload-relative and checked against the payload's
// end; texts are found through container offsets and checked against the container.
class ChunkReader {
public:
    ChunkReader(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
        : m_data(data), m_offset(payloadOffset), m_size(payloadSize)
    {
    }

    size_t Size() const { return m_size; }
    size_t Offset() const { return m_offset; }
    bool Contains(size_t at, size_t n) const { return at <= m_size && n <= m_size - at; }

    bool U8(size_t at, uint8_t& out) const;
    bool U32(size_t at, uint32_t& out) const;
    bool I32(size_t at, int32_t& out) const;
    bool U64(size_t at, uint64_t& out) const;
    bool F32(size_t at, float& out) const;
    bool CopyOut(size_t at, void* out, size_t n) const;
    // The text at a container offset: null for offset 0 (still a success); false for an offset
    // whose length word or zero terminator would lie outside the container.
    bool Text(uint32_t containerOffset, const char*& out) const;
    // A count at `at` followed by that many 32-bit words, all inside the payload.
    bool List(size_t at, ContainerList& out) const;

private:
    ByteSpan m_data;
    size_t m_offset;
    size_t m_size;
};

// A text at a container offset, as ChunkReader::Text checks it.
bool Container_TextAt(const ByteSpan& data, uint32_t offset, const char*& out);

// Reports a damaged chunk: "Damaged chunk %s: %s\n" on DebugConsole; the first report of a pass is
// kept as the reason the data was refused.
void Chunk_ReportDamage(const char* tag, const char* what);
// The same for a chunk of the walk, named by Chunk_Label.
void Chunk_ReportDamage(const ContainerChunk& chunk, const char* what);
