#pragma once
// Checked reading of a container's records for the inspector. Each call names what it reads, so a
// refusal says where the fault lies; nothing is read before its place has been checked against the
// bytes. Reading is also held to a budget of a few times the container's size, so that records
// whose offsets all point at one shared list cannot multiply the work or the memory without end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_span.h"

namespace container_writer {

// A run of bytes of the container, checked to lie inside it. Reads past its end answer 0.
struct Block {
    ByteSpan bytes;             // the run itself
    uint32_t offset = 0;        // where it starts in the container

    uint32_t U32(size_t at) const
    {
        uint32_t value = 0;
        bytes.ReadU32(at, value);
        return value;
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(size_t at) const;
    uint64_t U64(size_t at) const { return U32(at) | uint64_t(U32(at + 4)) << 32; }
    bool Flag(size_t at) const { return U32(at) != 0; }
};

class RecordReader {
public:
    RecordReader(ByteSpan container, std::string& error);

    // Records the refusal (the first one stays) and answers false.
    bool Fail(const std::string& what, const std::string& problem);

    // The `size` bytes at a container offset; offset 0 is refused (it is the container's own header).
    bool Read(uint32_t offset, size_t size, const std::string& what, Block& out);
    // A sub-run of a block (a chunk payload), checked against the block's end.
    bool ReadWithin(const Block& outer, size_t at, size_t size, const std::string& what, Block& out);
    // A list: a 32-bit count and that many 32-bit entries, at a container offset, ending at or before
    // `limit` (the end of the chunk for lists that lie in a payload, else the container's size).
    bool List(uint32_t offset, size_t limit, const std::string& what, std::vector<uint32_t>& entries);
    // The text whose offset is given (just past its 32-bit length, followed by a zero byte);
    // offset 0 is no text and reads as empty.
    bool Text(uint32_t offset, const std::string& what, std::string& out);

    size_t ContainerSize() const { return m_container.size; }

private:
    bool Charge(size_t bytes, const std::string& what);

    ByteSpan m_container;
    std::string& m_error;
    size_t m_budget;
};

std::string HexOffset(uint64_t offset);
// A chunk tag fit to print: bytes outside printable ASCII become \xNN.
std::string PrintableTag(std::string_view tag);

} // namespace container_writer
