#include "container_writer/png_image.h"

#include <zlib.h>

namespace container_writer {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

} // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, filter set 0, no interlace
    PutChunk(out, "IHDR", header);

    // Each row: its filter byte (0), then the pixels' bytes R, G, B, A.
    const size_t rowBytes = size_t(width) * 4 + 1;
    std::vector<uint8_t> rows(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + size_t(y) * rowBytes + 1;
        const uint32_t* source = pixels.data() + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = source[x];
            row[4 * x] = uint8_t(p);
            row[4 * x + 1] = uint8_t(p >> 8);
            row[4 * x + 2] = uint8_t(p >> 16);
            row[4 * x + 3] = uint8_t(p >> 24);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED);
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace container_writer
