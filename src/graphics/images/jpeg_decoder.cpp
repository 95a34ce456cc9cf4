#include "graphics/images/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// The library's errors come back here instead of ending the process: the message is printed and
// the decode answers failure.
struct ReturningErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    void (*standardMessage)(j_common_ptr, int);
};

void JumpBackOnError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<ReturningErrorManager*>(info->err)->jump, 1);
}

// A stream that runs out is padded by the library with an end marker it makes up: that image is
// cut short and refused. Every other warning (stray bytes before a marker, say) is the library's
// own: printed as its standard handler prints it, and the decode goes on.
void RefuseWhenTheDataRunsOut(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JumpBackOnError(info);
    reinterpret_cast<ReturningErrorManager*>(info->err)->standardMessage(info, level);
}

void StorePixel(uint32_t* out, const JSAMPLE* in, int components)
{
    switch (components) {
    case 1: *out = DecodedPixel(in[0], in[0], in[0], 255); break;
    case 3: *out = DecodedPixel(in[0], in[1], in[2], 255); break;
    default: *out = DecodedPixel(in[0], in[1], in[2], in[3]); break;
    }
}

// The jump target lives in this function, which holds no C++ objects with destructors; the caller's
// image and row are only written through.
bool Decode(jpeg_decompress_struct& info, ReturningErrorManager& errors, const uint8_t* data, size_t size,
            DecodedImage& image, std::vector<JSAMPLE>& row)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    int header = jpeg_read_header(&info, FALSE);
    while (header == JPEG_HEADER_TABLES_ONLY)
        header = jpeg_read_header(&info, FALSE);
    if (header != JPEG_HEADER_OK)
        return false;
    if (uint64_t(info.image_width) * info.image_height > kMaxDecodedPixels)
        return false;
    if (!jpeg_start_decompress(&info))
        return false;
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4)
        return false;
    const size_t width = info.output_width, height = info.output_height;
    row.resize(width * size_t(components));
    image.pixels.resize(width * height);
    while (info.output_scanline < info.output_height) {
        const size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
        for (size_t x = 0; x < width; ++x)
            StorePixel(&image.pixels[y * width + x], &row[x * size_t(components)], components);
    }
    jpeg_finish_decompress(&info);
    image.width = int(width);
    image.height = int(height);
    return true;
}

}  // namespace

DecodedImage Jpeg_Decode(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    jpeg_decompress_struct info{};
    ReturningErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBackOnError;
    errors.standardMessage = errors.base.emit_message;
    errors.base.emit_message = RefuseWhenTheDataRunsOut;
    jpeg_create_decompress(&info);
    DecodedImage image;
    std::vector<JSAMPLE> row;
    const bool ok = Decode(info, errors, data, size, image, row);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return {};
    return image;
}
