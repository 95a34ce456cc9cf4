#include "core/crc_hash.h"

namespace {

uint32_t s_table[256];
bool s_tableBuilt = false;

const uint32_t* Table()
{
    if (!s_tableBuilt)
        CRC_InitTable();
    return s_table;
}

}  // namespace

void CRC_InitTable()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        s_table[n] = c;
    }
    s_tableBuilt = true;
}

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
