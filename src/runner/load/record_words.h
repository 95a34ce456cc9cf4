#pragma once
// Bounded reads of the records that chunk payloads point at. Records and their lists lie anywhere
// in the container (offsets count from its start, 0 stands for none); every read is checked
// against the container.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "runner/load/container.h"

// The payload list of an asset chunk (a count, then that many record offsets); false when the
// payload does not lie inside the container or the list does not fit in the payload.
inline bool Chunk_PayloadList(const ByteSpan& data, size_t payloadOffset, size_t payloadSize, ContainerList& out)
{
    return data.Contains(payloadOffset, payloadSize) && ChunkReader(data, payloadOffset, payloadSize).List(0, out);
}

// The list (a count, then that many 32-bit words) at a container offset; false when it does not
// fit in the container.
inline bool Container_ListAt(const ByteSpan& data, size_t offset, ContainerList& out)
{
    return ChunkReader(data, 0, data.size).List(offset, out);
}

// Entry i of a list that Container_ListAt or ChunkReader::List found.
inline uint32_t ContainerList_Entry(const ByteSpan& data, const ContainerList& list, uint32_t i)
{
    uint32_t value = 0;
    data.ReadU32(list.firstEntry + size_t(i) * 4, value);
    return value;
}

// Reads consecutive 32-bit words from a running offset. The first read that would leave the span
// sets `ok` to false for good, and it and every later read give 0.
struct WordReader {
    const ByteSpan& span;
    size_t offset;
    bool ok = true;

    uint32_t Next()
    {
        uint32_t word = 0;
        if (ok && !span.ReadU32(offset, word))
            ok = false;
        offset += 4;
        return ok ? word : 0;
    }
    int32_t NextInt() { return static_cast<int32_t>(Next()); }
    float NextFloat() { return std::bit_cast<float>(Next()); }
    uint8_t NextFlag() { return Next() != 0 ? 1 : 0; }
    void Skip(size_t words) { offset += words * 4; }
};
