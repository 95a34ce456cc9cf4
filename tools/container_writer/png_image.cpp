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

bool AllGrey(const std::vector<uint32_t>& pixels)
{
    for (const uint32_t p : pixels)
        if ((p & 0xFF) != ((p >> 8) & 0xFF) || (p & 0xFF) != ((p >> 16) & 0xFF)) return false;
    return true;
}

} // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A picture whose every pixel is grey is stored as grey and alpha: the runner keeps it on the
    // device in half the bytes.
    const bool grey = AllGrey(pixels);
    const uint8_t colourType = grey ? 4 : 6;
    const size_t pixelBytes = grey ? 2 : 4;
    std::vector<uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0}); // 8 bits, deflate, filter set 0, no interlace
    PutChunk(out, "IHDR", header);

    // Each row: its filter byte (0), then the pixels' bytes R, G, B, A (grey: R, A).
    const size_t rowBytes = size_t(width) * pixelBytes + 1;
    std::vector<uint8_t> rows(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + size_t(y) * rowBytes + 1;
        const uint32_t* source = pixels.data() + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x, row += pixelBytes) {
            const uint32_t p = source[x];
            if (grey) {
                row[0] = uint8_t(p);
                row[1] = uint8_t(p >> 24);
                continue;
            }
            row[0] = uint8_t(p);
            row[1] = uint8_t(p >> 8);
            row[2] = uint8_t(p >> 16);
            row[3] = uint8_t(p >> 24);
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
