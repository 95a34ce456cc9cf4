/*
 * Encodes raw samples or palette indices as complete PNG, JPEG and GIF files in memory, through
 * libpng, libjpeg and giflib. The PNG and GIF writers give the library a callback that appends
 * each piece to the returned vector, while the JPEG writer copies out a buffer libjpeg allocated.
 * The image's settings have to reach the library before its first row, which fixes the order of
 * calls. Row addresses are worked out from the dimensions, so the caller's vectors must hold every
 * row.
 */
#include "graphics/image_writers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// giflib takes any count other than `length` as a failed write.
int GifAppend(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

ColorMapObject* MakeMap(const std::vector<uint8_t>& rgb)
{
    if (rgb.empty())
        return nullptr;
    // giflib makes maps only of a power of two entries: 12 bytes give a map of 4 colours.
    const int count = int(rgb.size() / 3);
    ColorMapObject* map = GifMakeMapObject(count, nullptr);
    for (int i = 0; i < count; ++i)
        map->Colors[i] = {rgb[size_t(i) * 3], rgb[size_t(i) * 3 + 1], rgb[size_t(i) * 3 + 2]};
    return map;
}

}  // namespace

std::vector<uint8_t> WritePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here, and the test program stops rather than go
    // on with half a picture.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::abort();
    }
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < spec.paletteRgb.size(); i += 3)
        palette.push_back({spec.paletteRgb[i], spec.paletteRgb[i + 1], spec.paletteRgb[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(size_t(spec.height));
    // Rows are whole bytes: 10 pixels at 1 bit take 2. They are given in plain order even for an
    // interlaced image, as png_write_image makes the Adam7 passes itself.
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(spec.samples.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> WriteJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                               bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and sets `buffer` and `size` when
    // compression finishes; freeing it is left to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // jpeg_set_defaults chooses the file's colour layout from this, so it has to be set first.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * size_t(width * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> WriteGif(const GifSpec& spec)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifAppend, &error);
    // The version is part of the header EGifPutScreenDesc writes, so it is set before that.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(spec.globalRgb);
    ColorMapObject* local = MakeMap(spec.localRgb);
    EGifPutScreenDesc(gif, spec.screenWidth, spec.screenHeight, 8, 0, global);
    if (spec.transparentIndex >= 0) {
        // The 1 flags a transparent index, the two zeros are the frame's delay, and the index
        // comes last.
        const GifByteType control[4] = {1, 0, 0, GifByteType(spec.transparentIndex)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlaced, local);
    // Interlaced rows go in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every
    // 2nd from 1.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    // With 10 rows the interlaced order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (int pass = 0; pass < (spec.interlaced ? 4 : 1); ++pass)
        for (int y = spec.interlaced ? kStart[pass] : 0; y < spec.height; y += spec.interlaced ? kStep[pass] : 1)
            EGifPutLine(gif, const_cast<GifPixelType*>(spec.raster.data() + size_t(y) * size_t(spec.width)), spec.width);
    EGifCloseFile(gif, &error);
    // giflib works from copies of its own, so both maps are still ours to free; a null one is
    // accepted.
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}
