#include "graphics/images/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/console.h"
#include "platform/large_blocks.h"

namespace {

struct PngReadCursor {
    const uint8_t* next;
    const uint8_t* end;
};

// Reads past the end of the input are a library error, so truncated data fails instead of overrunning.
void ReadFromCursor(png_structp png, png_bytep out, png_size_t count)
{
    auto* cursor = static_cast<PngReadCursor*>(png_get_io_ptr(png));
    if (count > size_t(cursor->end - cursor->next))
        png_error(png, "read past the end of the PNG data");
    std::memcpy(out, cursor->next, count);
    cursor->next += count;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    PngReadCursor cursor{};

    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr); }
};

// Steps shared by header and full reads: the transformations that give blue, green, red, alpha bytes.
// Kept free of C++ objects with destructors because a library error jumps back out of it.
bool ReadHeader(PngReader& reader, uint32_t& width, uint32_t& height, uint32_t* bitsPerPixel = nullptr)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    png_set_read_fn(reader.png, &reader.cursor, ReadFromCursor);
    png_set_sig_bytes(reader.png, 8);
    png_set_user_limits(reader.png, 65535, 65535);
    png_read_info(reader.png, reader.info);

    const int bitDepth = png_get_bit_depth(reader.png, reader.info);
    if (bitsPerPixel != nullptr)
        *bitsPerPixel = uint32_t(bitDepth) * png_get_channels(reader.png, reader.info);
    const int colourType = png_get_color_type(reader.png, reader.info);
    png_bytep trans = nullptr;
    int transCount = 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_get_tRNS(reader.png, reader.info, &trans, &transCount, nullptr);
    const bool paletteAlpha = colourType == PNG_COLOR_TYPE_PALETTE && transCount > 0;

    // Samples wider or narrower than 8 bits are brought to 8 so every image has 4 bytes per pixel.
    if (bitDepth == 16)
        png_set_strip_16(reader.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(reader.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(reader.png);
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_GRAY ||
        (colourType == PNG_COLOR_TYPE_PALETTE && !paletteAlpha))
        png_set_filler(reader.png, 0xff, PNG_FILLER_AFTER);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(reader.png);
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA ||
        colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_bgr(reader.png);
    png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);

    width = png_get_image_width(reader.png, reader.info);
    height = png_get_image_height(reader.png, reader.info);
    return png_get_rowbytes(reader.png, reader.info) == size_t(width) * 4;
}

bool ReadRows(PngReader& reader, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return false;
    png_read_image(reader.png, rows);
    return true;
}

// A quiet read notes that the library had something to say instead of printing it; its errors
// still end the read.
void NoteError(png_structp png, png_const_charp)
{
    *static_cast<bool*>(png_get_error_ptr(png)) = true;
    png_longjmp(png, 1);
}

void NoteWarning(png_structp png, png_const_charp) { *static_cast<bool*>(png_get_error_ptr(png)) = true; }

// With `said` null, the library's errors and warnings are printed as usual and a signature that is
// not a PNG's says so on the console; otherwise nothing is printed and `said` is set instead.
bool OpenReader(PngReader& reader, const uint8_t* data, size_t size, bool* said = nullptr)
{
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        if (said != nullptr)
            *said = true;
        else
            ReleaseConsole.Output("Not a PNG\n");
        return false;
    }
    reader.png = said != nullptr
                     ? png_create_read_struct(PNG_LIBPNG_VER_STRING, said, NoteError, NoteWarning)
                     : png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (reader.png == nullptr)
        return false;
    reader.info = png_create_info_struct(reader.png);
    reader.endInfo = png_create_info_struct(reader.png);
    if (reader.info == nullptr || reader.endInfo == nullptr)
        return false;
    reader.cursor = {data + 8, data + size};
    return true;
}

DecodedImage Failed()
{
    ReleaseConsole.Output("ReadPNG :: a PNG error occured\n");
    return {};
}

}  // namespace

void Png_HalvePixels(uint32_t* pixels, int& width, int& height)
{
    const int w = width, h = height;
    const int nw = w / 2, nh = h / 2;
    const uint32_t stepX = uint32_t((uint64_t(65536) * uint32_t(w)) / uint32_t(nw));
    const uint32_t stepY = uint32_t((uint64_t(65536) * uint32_t(h)) / uint32_t(nh));
    for (int j = 0; j < nh; ++j) {
        const size_t sy = size_t((uint64_t(uint32_t(j)) * stepY) >> 16);
        for (int i = 0; i < nw; ++i) {
            const size_t sx = size_t((uint64_t(uint32_t(i)) * stepX) >> 16);
            const uint32_t* top = pixels + sy * size_t(w) + sx;
            const uint32_t* bottom = top + w;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sum = (top[0] >> shift & 0xff) + (top[1] >> shift & 0xff) +
                                     (bottom[0] >> shift & 0xff) + (bottom[1] >> shift & 0xff);
                out |= (sum / 4) << shift;
            }
            // Rows are written packed from the start of the block; a written pixel is never read again.
            pixels[size_t(j) * size_t(nw) + size_t(i)] = out;
        }
    }
    width = nw;
    height = nh;
}

void Png_HalveImage(DecodedImage& image)
{
    Png_HalvePixels(image.pixels.data(), image.width, image.height);
    image.pixels.resize(size_t(image.width) * size_t(image.height));
}

namespace {

// Deflate gives at most this many bytes for each byte it reads (a 258-byte match in two bits).
constexpr uint64_t kMostInflatedPerByte = 1032;

// Whether `size` bytes of PNG could hold the image data of w x h pixels of that many bits: a
// header alone can claim any size, and the pixels are made before the first row is read.
bool DataCanHold(size_t size, uint32_t w, uint32_t h, uint32_t bitsPerPixel)
{
    const uint64_t leastImageBytes = (uint64_t(w) * h * bitsPerPixel) / 8;
    return leastImageBytes / kMostInflatedPerByte <= uint64_t(size);
}

// Decodes into `words`, which `allocate` makes for the image's pixel count; false on failure.
template <typename Allocate>
bool DecodeInto(const uint8_t* data, size_t size, int& width, int& height, Allocate allocate, bool* said = nullptr)
{
    PngReader reader;
    if (!OpenReader(reader, data, size, said))
        return false;
    uint32_t w = 0, h = 0, bitsPerPixel = 0;
    if (!ReadHeader(reader, w, h, &bitsPerPixel) || w == 0 || h == 0 || uint64_t(w) * h > kMaxDecodedPixels)
        return false;
    if (!DataCanHold(size, w, h, bitsPerPixel)) {
        if (said != nullptr)
            *said = true;
        else
            ReleaseConsole.Output("ReadPNG :: the header claims %u x %u pixels, more than %zu bytes can hold\n", w, h, size);
        return false;
    }
    uint32_t* words = allocate(size_t(w) * h);
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(words + size_t(y) * w);
    if (!ReadRows(reader, rows.data()))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// A decoded block given its size and halved once for each factor of two in `scale`.
PixelBlock ScaledBlock(PixelBlock block, int width, int height, int scale)
{
    block.width = width;
    block.height = height;
    for (int remaining = scale; remaining >= 2 && block.width >= 2 && block.height >= 2; remaining /= 2)
        Png_HalvePixels(block.words.get(), block.width, block.height);
    return block;
}

}  // namespace

DecodedImage Png_Decode(const uint8_t* data, size_t size, int scale)
{
    DecodedImage image;
    int width = -1, height = -1;
    const bool read = DecodeInto(data, size, width, height, [&image](size_t count) {
        image.pixels.resize(count);
        return image.pixels.data();
    });
    if (!read)
        return Failed();
    image.width = width;
    image.height = height;
    for (int remaining = scale; remaining >= 2 && image.width >= 2 && image.height >= 2; remaining /= 2)
        Png_HalveImage(image);
    return image;
}

PixelBlock Png_DecodeBlock(const uint8_t* data, size_t size, int scale)
{
    PixelBlock block;
    int width = -1, height = -1;
    const bool read = DecodeInto(data, size, width, height, [&block](size_t count) {
        block.words.reset(new uint32_t[count]);   // left uncleared: every word is written by the decoder
        Platform_FaultInBlock(block.words.get(), count * sizeof(uint32_t));
        return block.words.get();
    });
    if (!read) {
        Failed();
        return {};
    }
    return ScaledBlock(std::move(block), width, height, scale);
}

PixelBlock Png_DecodeBlockQuietly(const uint8_t* data, size_t size, int scale, std::unique_ptr<uint32_t[]> words,
                                  size_t capacity)
{
    PixelBlock block;
    int width = -1, height = -1;
    bool said = false;
    const bool read = DecodeInto(
        data, size, width, height,
        [&block, &words, capacity](size_t count) {
            block.words = count <= capacity && words != nullptr ? std::move(words) : std::unique_ptr<uint32_t[]>(new uint32_t[count]);
            Platform_FaultInBlock(block.words.get(), count * sizeof(uint32_t));
            return block.words.get();
        },
        &said);
    if (!read || said)
        return {};
    return ScaledBlock(std::move(block), width, height, scale);
}

namespace {

// Reads the rows a strip at a time into `rows` (which point into the strip). Free of C++ objects
// with destructors, as a library error jumps back out of it.
PngStripDecode ReadStrips(PngReader& reader, png_bytep* rows, const uint32_t* strip, uint32_t height, uint32_t stripRows,
                          PngStripSink take, void* context)
{
    if (setjmp(png_jmpbuf(reader.png)))
        return PngStripDecode::Failed;
    for (uint32_t first = 0; first < height; first += stripRows) {
        const uint32_t count = height - first < stripRows ? height - first : stripRows;
        png_read_rows(reader.png, rows, nullptr, count);
        if (!take(context, int(first), int(count), strip))
            return PngStripDecode::Stopped;
    }
    return PngStripDecode::Done;
}

}  // namespace

PngStripDecode Png_DecodeInStrips(const uint8_t* data, size_t size, int width, int height, size_t stripPixels,
                                  std::vector<uint32_t>& strip, PngStripSink take, void* context)
{
    PngReader reader;
    if (!OpenReader(reader, data, size)) {
        Failed();
        return PngStripDecode::Failed;
    }
    uint32_t w = 0, h = 0;
    if (!ReadHeader(reader, w, h) || w == 0 || h == 0 || uint64_t(w) * h > kMaxDecodedPixels) {
        Failed();
        return PngStripDecode::Failed;
    }
    if (int64_t(w) != width || int64_t(h) != height || png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE)
        return PngStripDecode::Whole;
    const uint32_t stripRows = uint32_t(std::clamp<size_t>(stripPixels / w, 1, h));
    strip.resize(size_t(w) * stripRows);   // left as it was: every word handed over is written first
    std::vector<png_bytep> rows(stripRows);
    for (uint32_t y = 0; y < stripRows; ++y)
        rows[y] = reinterpret_cast<png_bytep>(strip.data() + size_t(y) * w);
    const PngStripDecode result = ReadStrips(reader, rows.data(), strip.data(), h, stripRows, take, context);
    if (result == PngStripDecode::Failed)
        Failed();
    return result;
}

size_t Png_ByteLength(const uint8_t* data, size_t size)
{
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return 0;
    size_t at = 8;
    // Each chunk: a 4-byte big-endian length, a 4-byte type, the data and a 4-byte check.
    while (size - at >= 12) {
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]);
        if (length > size - at - 12)
            return 0;
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += 12 + size_t(length);
        if (end)
            return at;
    }
    return 0;
}

bool Png_IsGrey(const uint8_t* data, size_t size)
{
    // The signature, then IHDR's length and name, width, height and bit depth before the colour type.
    constexpr size_t kColourTypeAt = 25;
    if (size <= kColourTypeAt || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const uint8_t colourType = data[kColourTypeAt];
    return colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
}

bool Png_GetSize(const uint8_t* data, size_t size, int scale, int& width, int& height)
{
    width = height = -1;
    PngReader reader;
    uint32_t w = 0, h = 0;
    if (!OpenReader(reader, data, size) || !ReadHeader(reader, w, h)) {
        Failed();
        return false;
    }
    const int divisor = scale >= 1 ? scale : 1;
    width = int(w) / divisor;
    height = int(h) / divisor;
    return true;
}
