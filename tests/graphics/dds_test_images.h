#pragma once
// DDS files made in memory for tests: a header for the format and the given level data after it.
#include <cstdint>
#include <cstring>
#include <vector>

namespace dds_test {

inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// `fourCc` "DXT1".."DXT5", or null for 32-bit ARGB.
inline std::vector<uint8_t> Dds(const char* fourCc, uint32_t width, uint32_t height, uint32_t levels,
                                const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    PutU32(out, 4, 124);
    PutU32(out, 8, 0x1007 | (levels > 1 ? 0x20000u : 0u));
    PutU32(out, 12, height);
    PutU32(out, 16, width);
    PutU32(out, 28, levels);
    PutU32(out, 76, 32);
    if (fourCc) {
        PutU32(out, 80, 0x4);
        std::memcpy(out.data() + 84, fourCc, 4);
    } else {
        PutU32(out, 80, 0x41);
        PutU32(out, 88, 32);
        PutU32(out, 92, 0x00FF0000);
        PutU32(out, 96, 0x0000FF00);
        PutU32(out, 100, 0x000000FF);
        PutU32(out, 104, 0xFF000000);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A DXT1 colour block: two 5-6-5 end colours and sixteen 2-bit indices, row by row.
inline std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, const uint8_t (&indices)[16])
{
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= uint32_t(indices[i] & 3) << (2 * i);
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8),
            uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

// A DXT5 alpha block: two end alphas and sixteen 3-bit indices.
inline std::vector<uint8_t> AlphaBlock(uint8_t a0, uint8_t a1, const uint8_t (&indices)[16])
{
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= uint64_t(indices[i] & 7) << (3 * i);
    std::vector<uint8_t> out{a0, a1};
    for (int i = 0; i < 6; ++i) out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}

inline std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace dds_test
