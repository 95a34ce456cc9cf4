#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320, started at 0xFFFFFFFF and without the final
// inversion: the bucket hash of named variable lists, also used by the data structures and the
// network code. ("abc" gives 0xCADBBE3D, the inverse of the usual CRC-32 0x352441C2.)
#include <cstddef>
#include <cstdint>
#include <string_view>

// The CRC of the bytes up to the terminator; a null text gives 0xFFFFFFFF, as the empty text does.
uint32_t CRC_HashString(const char* text);
// The same over a block; a length of 0 or less gives 0xFFFFFFFF.
uint32_t CRC_HashBuffer(const void* data, int64_t length);

// CRC_HashString worked out bit by bit, for names fixed when the program is built: their hashes are
// constants, so lookups of them hash nothing at run time.
constexpr uint32_t CRC_HashConstant(std::string_view text)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : text) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

// A name with its hash worked out once: at build time for a name fixed in the program, or when a
// name table is filled.
struct HashedName {
    const char* text;
    int32_t hash;
    // The text's byte length, or -1 where it was not measured.
    int32_t length = -1;

    static consteval HashedName Of(const char* literal)
    {
        const std::string_view text(literal);
        return {literal, static_cast<int32_t>(CRC_HashConstant(text)), static_cast<int32_t>(text.size())};
    }
};
