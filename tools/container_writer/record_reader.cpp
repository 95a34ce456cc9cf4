/*
 * Turns container offsets into checked blocks, lists and texts. Read, List and Text test the place
 * first, then pay for the bytes through Charge, and only then hand out a view or copy data. Every
 * refusal goes through Fail into the caller's error string, which the reader holds by reference,
 * so that string must outlive it and start empty. The budget is shared by all calls on one reader
 * and is never refilled.
 */
#include "container_writer/record_reader.h"

#include <bit>
#include <cstdio>

namespace container_writer {

namespace {
// How many bytes of records may be read per byte of container; a container whose records do not
// share storage needs one.
constexpr size_t kBudgetFactor = 8;
// Gives small containers room: one of 100 bytes may be read for 8 * 100 + 4096 = 4896 bytes.
constexpr size_t kBudgetFloor = 4096;
} // namespace

// Reinterprets the bits without converting the number: 0x3F800000 gives 1.0.
float Block::F32(size_t at) const { return std::bit_cast<float>(U32(at)); }

std::string HexOffset(uint64_t offset)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(offset));
    return text;
}

std::string PrintableTag(std::string_view tag)
{
    std::string out;
    // Unsigned, since a negative char would print as more than two hex digits. The backslash is
    // escaped too, so a literal one cannot be mistaken for the start of an escape.
    for (unsigned char c : tag) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

RecordReader::RecordReader(ByteSpan container, std::string& error)
    : m_container(container), m_error(error), m_budget(kBudgetFactor * container.size + kBudgetFloor)
{
}

bool RecordReader::Fail(const std::string& what, const std::string& problem)
{
    if (m_error.empty())
        m_error = what + ": " + problem;
    return false;
}

bool RecordReader::Charge(size_t bytes, const std::string& what)
{
    // Compared before subtracting, because the unsigned budget would wrap.
    if (bytes > m_budget)
        return Fail(what, "records share storage so much that reading them would exceed " +
                              std::to_string(kBudgetFactor) + " times the container's size");
    m_budget -= bytes;
    return true;
}

bool RecordReader::Read(uint32_t offset, size_t size, const std::string& what, Block& out)
{
    if (offset == 0)
        return Fail(what, "offset 0 (no record)");
    if (!m_container.Contains(offset, size))
        return Fail(what, std::to_string(size) + " bytes at offset " + HexOffset(offset) +
                              " run past the end of the container (" + std::to_string(m_container.size) + " bytes)");
    if (!Charge(size, what))
        return false;
    out.bytes = ByteSpan{m_container.data + offset, size};
    out.offset = offset;
    return true;
}

// Charges nothing: a block that came from Read has already been paid for.
bool RecordReader::ReadWithin(const Block& outer, size_t at, size_t size, const std::string& what, Block& out)
{
    if (!outer.bytes.Contains(at, size))
        return Fail(what, "needs " + std::to_string(at + size) + " bytes at offset " + HexOffset(outer.offset) +
                              ", only " + std::to_string(outer.bytes.size) + " are there");
    out.bytes = ByteSpan{outer.bytes.data + at, size};
    // Stays relative to the container, so nested blocks still report true positions.
    out.offset = static_cast<uint32_t>(outer.offset + at);
    return true;
}

bool RecordReader::List(uint32_t offset, size_t limit, const std::string& what, std::vector<uint32_t>& entries)
{
    entries.clear();
    if (limit > m_container.size)
        limit = m_container.size;
    if (offset == 0)
        return Fail(what, "offset 0 (no list)");
    // The first test keeps limit - offset from wrapping in the second.
    if (offset > limit || limit - offset < 4)
        return Fail(what, "list count at offset " + HexOffset(offset) + " lies outside its bounds (ending at " +
                              HexOffset(limit) + ")");
    uint32_t count = 0;
    m_container.ReadU32(offset, count);
    // Multiplied in 64 bits, as a count of 0x40000000 would wrap to 0 in 32. With offset 100 and
    // limit 120, 16 bytes follow the count, so 4 entries fit and 5 are refused.
    if (uint64_t(count) * 4 > limit - offset - 4)
        return Fail(what, "list at offset " + HexOffset(offset) + " claims " + std::to_string(count) +
                              " entries; its bounds (ending at " + HexOffset(limit) + ") hold " +
                              std::to_string((limit - offset - 4) / 4));
    // Paid before the resize, so a refused list allocates nothing.
    if (!Charge(4 + size_t(count) * 4, what))
        return false;
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_container.ReadU32(offset + 4 + size_t(i) * 4, entries[i]);
    return true;
}

bool RecordReader::Text(uint32_t offset, const std::string& what, std::string& out)
{
    out.clear();
    if (offset == 0)
        return true;
    uint32_t length = 0;
    // An offset below 4 would wrap when 4 is subtracted.
    if (offset < 4 || !m_container.ReadU32(offset - 4, length))
        return Fail(what, "text offset " + HexOffset(offset) + " lies outside the container");
    // The extra byte is the closing zero, which the next check reads.
    if (!m_container.Contains(offset, size_t(length) + 1))
        return Fail(what, "text at offset " + HexOffset(offset) + " of length " + std::to_string(length) +
                              " runs past the end of the container");
    if (m_container.data[offset + length] != 0)
        return Fail(what, "text at offset " + HexOffset(offset) + " of length " + std::to_string(length) +
                              " is not followed by a zero byte");
    if (!Charge(size_t(length) + 1, what))
        return false;
    // Copies by length, so zero bytes inside the text are kept.
    out.assign(reinterpret_cast<const char*>(m_container.data + offset), length);
    return true;
}

} // namespace container_writer
