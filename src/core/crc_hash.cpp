/*
 * Hashes texts and blocks one byte at a time through a table built at compile time. Both functions
 * must agree with CRC_HashConstant, or names hashed at build time would no longer match the same
 * names hashed at run time.
 */
#include "core/crc_hash.h"

#include <array>

namespace {

// The 256-entry table, worked out when the program is built.
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        // Each entry is its index put through eight shift steps: 0x80 shifts down to 1 in seven,
        // and the eighth gives 0xEDB88320.
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();

const uint32_t* Table() { return kTable.data(); }

}  // namespace

uint32_t CRC_HashString(const char* text)
{
    uint32_t crc = 0xFFFFFFFFu;
    if (text == nullptr)
        return crc;
    const uint32_t* table = Table();
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        crc = (crc >> 8) ^ table[(crc ^ *p) & 0xFFu];
    return crc;
}

// Zero bytes are hashed like any others, so the result equals CRC_HashString's only for bytes
// without a zero among them.
uint32_t CRC_HashBuffer(const void* data, int64_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    if (data == nullptr || length <= 0)
        return crc;
    const uint32_t* table = Table();
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int64_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFFu];
    return crc;
}
