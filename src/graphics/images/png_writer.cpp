#include "graphics/images/png_writer.h"

#include <png.h>

#include "core/console.h"

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

// A library error inside the stage jumps back here. Each stage is kept free of objects with
// destructors for that reason.
bool InitIo(png_structp png, std::vector<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendBytes, FlushNothing);
    return true;
}

// A palette of `colours` entries (red, green, blue bytes) makes an indexed image; none an RGBA one.
bool WriteHeader(png_structp png, png_infop info, int32_t width, int32_t height, const uint8_t* palette,
                 int32_t colours)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette), colours);
    png_write_info(png, info);
    return true;
}

bool WriteRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_image(png, rows);
    return true;
}

bool WriteEnd(png_structp png)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, nullptr);
    return true;
}

// Library messages stay off the console: the stage that failed is reported instead.
void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// Writes the `height` rows, as RGBA pixels or, with a palette, as indices.
bool Encode(const uint8_t* const* rows, int32_t width, int32_t height, const uint8_t* palette, int32_t colours,
            std::vector<uint8_t>& out)
{
    out.clear();
    if (!rows || width < 1 || height < 1) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    if (!png) {
        DebugConsole.Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        DebugConsole.Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    bool written = false;
    if (!InitIo(png, &out)) DebugConsole.Output("[write_png_file] Error during init_io\n");
    else if (!WriteHeader(png, info, width, height, palette, colours))
        DebugConsole.Output("[write_png_file] Error during writing header\n");
    else if (!WriteRows(png, const_cast<png_bytepp>(rows))) DebugConsole.Output("[write_png_file] Error during writing bytes");
    else if (!WriteEnd(png)) DebugConsole.Output("[write_png_file] Error during end of write\n");
    else written = true;
    png_destroy_write_struct(&png, &info);
    return written;
}

// The start of each of `height` rows of `rowBytes`, laid out one after another from `pixels`.
std::vector<const uint8_t*> RowsOf(const uint8_t* pixels, size_t rowBytes, int32_t height)
{
    std::vector<const uint8_t*> rows;
    if (!pixels || height < 1) return rows;
    rows.resize(size_t(height));
    for (size_t row = 0; row < rows.size(); ++row) rows[row] = pixels + row * rowBytes;
    return rows;
}

}  // namespace

bool Png_Encode(const uint8_t* rgba, int32_t width, int32_t height, std::vector<uint8_t>& out)
{
    const std::vector<const uint8_t*> rows = RowsOf(rgba, size_t(width > 0 ? width : 0) * 4, height);
    return Encode(rows.empty() ? nullptr : rows.data(), width, height, nullptr, 0, out);
}

bool Png_EncodeIndexed(const uint8_t* indices, int32_t width, int32_t height, const uint8_t* palette, int32_t colours,
                       std::vector<uint8_t>& out)
{
    const std::vector<const uint8_t*> rows = RowsOf(indices, size_t(width > 0 ? width : 0), height);
    return Png_EncodeIndexedRows(rows.empty() ? nullptr : rows.data(), width, height, palette, colours, out);
}

bool Png_EncodeIndexedRows(const uint8_t* const* rows, int32_t width, int32_t height, const uint8_t* palette,
                           int32_t colours, std::vector<uint8_t>& out)
{
    if (!palette || colours < 1 || colours > 256) {
        out.clear();
        return false;
    }
    return Encode(rows, width, height, palette, colours, out);
}
