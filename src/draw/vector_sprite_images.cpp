// The pictures of vector sprites: gradient texels from their stops, bitmap items decoded from their
// stored kinds, and the textures made from both once a device exists.
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "draw/vector_sprite.h"
#include "graphics/graphics_device.h"
#include "graphics/images/decoded_image.h"
#include "graphics/images/gif_decoder.h"
#include "graphics/images/jpeg_decoder.h"
#include "graphics/images/png_decoder.h"
#include "graphics/texture_table.h"

namespace {

// Turns a sprite's stored pictures into pixels in memory, and those into textures. Gradient stops
// are sampled into a small grid of texels, and a bitmap item is decoded by its kind into 32-bit
// pixels with alpha in the top byte. Neither step asks for a graphics device; a separate call
// makes the textures from the kept pixels once the device is initialised, so they can be freed and
// made again. A texture of -1 means there is none.
uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

int32_t MakeTexture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    // Gradients without texels and bitmaps that did not decode end here, and FreeTextures skips
    // the -1 they get.
    if (pixels.empty() || width <= 0 || height <= 0)
        return -1;
    return Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(pixels.data()),
                                    pixels.size() * 4);
}

// A picture that does not decode leaves the item without pixels (and so without texture): the
// rest of the sprite loads, and fills of that bitmap draw nothing.
bool Keep(VectorItem& item, DecodedImage image)
{
    if (!image.Ok()) {
        item.bitmapWidth = item.bitmapHeight = 0;
        item.pixels.clear();
        return false;
    }
    item.bitmapWidth = image.width;
    item.bitmapHeight = image.height;
    item.pixels = std::move(image.pixels);
    return true;
}

// Pixels stored as bytes red, green, blue, alpha.
uint32_t FromRgbaBytes(const uint8_t* p) { return DecodedPixel(p[0], p[1], p[2], p[3]); }

}  // namespace

// Mixes the two stops around the ratio, which should be listed in rising order. With stops at 0
// and 200, ratio 100 gives a weight d of 128 out of 256, so a channel going from 255 to 0 becomes
// 255 * 128 >> 8 = 127.
uint32_t VectorGradient_ColourAt(const std::vector<VectorGradientStop>& stops, int32_t ratio)
{
    if (stops.empty())
        return 0;
    ratio = std::clamp(ratio, 0, 255);
    if (ratio < stops.front().ratio)
        return stops.front().colour;
    size_t i = 1;
    while (i < stops.size() && stops[i].ratio < ratio)
        ++i;
    // Reached with a single stop, or with a ratio beyond the last one.
    if (i >= stops.size())
        return stops.back().colour;
    const VectorGradientStop& from = stops[i - 1];
    const VectorGradientStop& to = stops[i];
    // The first two stops can share a ratio; weight 0 then takes the earlier colour and avoids a
    // division by zero.
    const uint32_t d = to.ratio == from.ratio ? 0 : uint32_t((ratio - from.ratio) * 256 / (to.ratio - from.ratio));
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t value = ((Channel(from.colour, shift) * (256 - d)) >> 8) + ((d * Channel(to.colour, shift)) >> 8);
        colour |= std::min(value, 255u) << shift;
    }
    return colour;
}

// A gradient type other than these two leaves no texels and a zero size, and so no texture.
void VectorGradient_BuildTexels(VectorFillStyle& style)
{
    style.texels.clear();
    style.texelWidth = style.texelHeight = 0;
    if (style.gradientType == kVectorGradientLinear) {
        style.texelWidth = 256, style.texelHeight = 1;
        for (int32_t i = 0; i < 256; ++i)
            style.texels.push_back(VectorGradient_ColourAt(style.stops, i));
    } else if (style.gradientType == kVectorGradientRadial) {
        style.texelWidth = style.texelHeight = 64;
        for (int32_t row = 0; row < 64; ++row) {
            for (int32_t column = 0; column < 64; ++column) {
                // Texel 31 is the centre, so the ratio reaches 255 at 31 texels out. Column 63
                // lies 32 away and gives 263, which VectorGradient_ColourAt clamps to 255.
                const double distance = std::sqrt(double((column - 31) * (column - 31) + (row - 31) * (row - 31)));
                style.texels.push_back(VectorGradient_ColourAt(style.stops, int32_t(distance / 31.0 * 255.0)));
            }
        }
    }
}

// A returned text makes ReadBitmap fail the whole sprite, while null also covers a picture that
// did not decode.
const char* VectorBitmap_Decode(VectorItem& item, int32_t bitmapKind, int32_t width, int32_t height,
                                const uint8_t* data, size_t dataLength, const uint8_t* alpha, size_t alphaLength,
                                const uint8_t* colourTable, size_t tableLength, const std::vector<uint8_t>& jpegTables)
{
    switch (bitmapKind) {
    case 0: {
        if (jpegTables.empty()) {
            Keep(item, Jpeg_Decode(data, dataLength));
            return nullptr;
        }
        // The decoder takes one continuous block, so the shared tables are copied in front of this
        // picture's own bytes.
        std::vector<uint8_t> joined(jpegTables);
        joined.insert(joined.end(), data, data + dataLength);
        Keep(item, Jpeg_Decode(joined.data(), joined.size()));
        return nullptr;
    }
    case 1:
        Keep(item, Jpeg_Decode(data, dataLength));
        return nullptr;
    case 2: {
        if (!Keep(item, Jpeg_Decode(data, dataLength)))
            return nullptr;
        std::vector<uint8_t> alphas(item.pixels.size());
        uLongf produced = uLongf(alphas.size());
        // `produced` goes in as the room available and comes out as the bytes written. There must
        // be exactly one alpha byte per pixel, or the colour picture is dropped too.
        if (uncompress(alphas.data(), &produced, alpha, uLong(alphaLength)) != Z_OK || produced != alphas.size()) {
            Keep(item, DecodedImage{});
            return nullptr;
        }
        for (size_t k = 0; k < alphas.size(); ++k)
            item.pixels[k] = (item.pixels[k] & 0x00FFFFFFu) | uint32_t(alphas[k]) << 24;
        return nullptr;
    }
    case 3:
        Keep(item, Png_Decode(data, dataLength));
        return nullptr;
    case 4:
        Keep(item, Gif_Decode(data, dataLength));
        return nullptr;
    case 5:
    case 8: {
        if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxDecodedPixels)
            return "a vector bitmap's size is not a picture's";
        // Index rows are padded to whole words: a width of 5 takes 8 bytes a row, while the pixels
        // written out are packed.
        const size_t stride = (size_t(width) + 3) & ~size_t{3};
        if (dataLength < stride * size_t(height))
            return "a vector bitmap's colour indices are shorter than its size";
        const size_t entries = tableLength / 4;
        item.bitmapWidth = width, item.bitmapHeight = height;
        item.pixels.assign(size_t(width) * size_t(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const size_t index = data[size_t(y) * stride + size_t(x)];
                if (index >= entries)
                    return "a vector bitmap names a colour its table does not have";
                item.pixels[size_t(y) * size_t(width) + size_t(x)] = FromRgbaBytes(colourTable + index * 4);
            }
        }
        return nullptr;
    }
    case 6:
    case 7:
    case 9: {
        if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxDecodedPixels)
            return "a vector bitmap's size is not a picture's";
        // These rows have no padding, and dividing the length avoids multiplying the pixel count
        // by four.
        if (dataLength / 4 < size_t(width) * size_t(height))
            return "a vector bitmap's pixels are fewer than its size";
        item.bitmapWidth = width, item.bitmapHeight = height;
        item.pixels.resize(size_t(width) * size_t(height));
        for (size_t k = 0; k < item.pixels.size(); ++k)
            item.pixels[k] = FromRgbaBytes(data + k * 4);
        return nullptr;
    }
    // An unknown kind leaves the item without pixels and lets the sprite load on.
    default:
        return nullptr;
    }
}

void VectorSpriteData::MakeTextures()
{
    // Without a device the flag stays false, so a later call can still make the textures.
    if (texturesMade || !Graphics_Device().IsInitialised())
        return;
    texturesMade = true;
    for (VectorItem& item : items) {
        if (item.kind == kVectorItemBitmap)
            item.texture = MakeTexture(item.pixels, item.bitmapWidth, item.bitmapHeight);
        for (VectorSubShape& sub : item.subShapes)
            for (VectorFillStyle& fill : sub.fills)
                if (fill.kind == kVectorFillGradient)
                    fill.texture = MakeTexture(fill.texels, fill.texelWidth, fill.texelHeight);
    }
}

// The pixels and texels stay, and clearing the flag lets MakeTextures build from them again.
// Setting each texture to -1 keeps a second call from freeing it twice.
void VectorSpriteData::FreeTextures()
{
    for (VectorItem& item : items) {
        if (item.texture >= 0)
            Texture_Free(item.texture);
        item.texture = -1;
        for (VectorSubShape& sub : item.subShapes)
            for (VectorFillStyle& fill : sub.fills) {
                if (fill.texture >= 0)
                    Texture_Free(fill.texture);
                fill.texture = -1;
            }
    }
    texturesMade = false;
}
