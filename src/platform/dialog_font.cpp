/*
 * Turns UTF-8 text into blended pixels through FreeType, on a canvas that also fills and frames
 * rectangles. Until Open succeeds, Width answers 0 and Draw changes nothing. Both then walk the
 * string with NextCharacter and step by Advance, so a measured width matches what is drawn. Draw
 * hands each glyph's coverage to PixelCanvas::Blend, which clips it and mixes it in. The cached
 * advances and FreeType's single glyph slot live in Face and are shared by both.
 */
#include "platform/dialog_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

namespace {

const char* const kSystemFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};

// The next character of UTF-8 text from `at`, moving `at` past it; a byte that starts no whole
// character reads as U+FFFD.
uint32_t NextCharacter(const std::string& text, size_t& at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    // The lead byte keeps fewer value bits the more bytes follow. E2 82 AC has two to follow, so
    // the mask is 0x0F and leaves 2; the loop then makes 0x82 and finally 0x20AC, the euro sign.
    uint32_t character = lead & (0x3F >> more);
    for (; more > 0; --more) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a
        // character of its own.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        character = character << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return character;
}

uint32_t Mix(uint32_t under, uint32_t over, uint32_t alpha)
{
    uint32_t mixed = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        // Adding 127 rounds to nearest and keeps the ends exact: alpha 0 gives `under`, 255 gives
        // `over`. For 100 under 200 at alpha 128, 38427 / 255 gives 150. The top byte of both
        // colours is ignored and the result is opaque.
        mixed |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    return mixed;
}

}  // namespace

void PixelCanvas::Fill(const TextInputRect& rect, uint32_t colour)
{
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, width), y1 = std::min(rect.y + rect.height, height);
    for (int y = y0; y < y1; ++y)
        std::fill(pixels.begin() + ptrdiff_t(y) * width + x0, pixels.begin() + ptrdiff_t(y) * width + x1, colour);
}

// The four strips overlap at the corners, which does no harm because Fill overwrites instead of
// blending.
void PixelCanvas::Frame(const TextInputRect& rect, uint32_t colour, int thickness)
{
    Fill({rect.x, rect.y, rect.width, thickness}, colour);
    Fill({rect.x, rect.y + rect.height - thickness, rect.width, thickness}, colour);
    Fill({rect.x, rect.y, thickness, rect.height}, colour);
    Fill({rect.x + rect.width - thickness, rect.y, thickness, rect.height}, colour);
}

void PixelCanvas::Blend(int x, int y, uint8_t alpha, uint32_t colour, const TextInputRect& clip)
{
    // `clip` may reach beyond the canvas, so the canvas bounds are tested too before the pixel is
    // indexed.
    if (alpha == 0 || !clip.Contains(x, y) || x < 0 || y < 0 || x >= width || y >= height) return;
    uint32_t& pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
    pixel = Mix(pixel, colour, alpha);
}

std::string DialogFont_SystemFile()
{
    for (const char* file : kSystemFontFiles) {
        struct stat info;
        // The order of the table is the order of preference; a folder or other non-file under one
        // of these names is passed over.
        if (stat(file, &info) == 0 && S_ISREG(info.st_mode)) return file;
    }
    return {};
}

struct DialogFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unordered_map<uint32_t, int> advances;

    // The face belongs to the library, so it has to go first. The null tests let a Face that Open
    // gave up halfway release just what it had made.
    ~Face()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

DialogFont::DialogFont() = default;
// Defined here, where Face is complete, because the unique_ptr cannot delete the type the header
// only declares.
DialogFont::~DialogFont() = default;

bool DialogFont::Open(const std::string& file, int pixels, std::string& error)
{
    // Built aside and moved into m_face last, so a failed Open leaves an earlier font and its
    // metrics in use. A new Face also starts with no cached advances, which would be wrong at
    // another size.
    auto face = std::make_unique<Face>();
    if (FT_Error failed = FT_Init_FreeType(&face->library)) {
        face->library = nullptr;
        error = "FreeType could not start (error " + std::to_string(failed) + ")";
        return false;
    }
    if (FT_Error failed = FT_New_Face(face->library, file.c_str(), 0, &face->face)) {
        face->face = nullptr;
        error = "cannot open the font file " + file + " (FreeType error " + std::to_string(failed) + ")";
        return false;
    }
    if (FT_Error failed = FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixels))) {
        error = "the font file " + file + " has no size of " + std::to_string(pixels) + " pixels (FreeType error " +
                std::to_string(failed) + ")";
        return false;
    }
    const FT_Size_Metrics& metrics = face->face->size->metrics;
    // FreeType measures in 64ths of a pixel; adding 63 rounds up, so 928 (14.5 pixels) becomes 15.
    m_ascender = int((metrics.ascender + 63) >> 6);
    m_lineHeight = std::max(int((metrics.height + 63) >> 6), 1);
    m_face = std::move(face);
    return true;
}

// Needs an open face, which Width and Draw check first. A character that fails to load is cached
// with advance 0 and not tried again.
int DialogFont::Advance(uint32_t character)
{
    const auto found = m_face->advances.find(character);
    if (found != m_face->advances.end()) return found->second;
    int advance = 0;
    // Adding 32 rounds to the nearest pixel: 480 (7.5 pixels) becomes 8.
    if (FT_Load_Char(m_face->face, character, FT_LOAD_DEFAULT) == 0) advance = int((m_face->face->glyph->advance.x + 32) >> 6);
    m_face->advances.emplace(character, advance);
    return advance;
}

int DialogFont::Width(const std::string& utf8)
{
    if (!m_face) return 0;
    int width = 0;
    for (size_t at = 0; at < utf8.size();) width += Advance(NextCharacter(utf8, at));
    return width;
}

void DialogFont::Draw(PixelCanvas& canvas, int x, int y, const std::string& utf8, uint32_t colour, const TextInputRect& clip)
{
    if (!m_face) return;
    const int baseline = y + m_ascender;
    for (size_t at = 0; at < utf8.size();) {
        const uint32_t character = NextCharacter(utf8, at);
        const int advance = Advance(character);
        // Glyphs wholly outside the clip are passed over without rasterising them.
        const bool visible = x + advance + m_lineHeight > clip.x && x - m_lineHeight < clip.x + clip.width;
        // This load refills the slot Advance may just have used, so it must come after that call.
        // A glyph that fails to render still moves `x` on.
        if (visible && FT_Load_Char(m_face->face, character, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot glyph = m_face->face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            // The loop reads one coverage byte per pixel, which only this mode stores.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // bitmap_top counts upwards from the baseline: with the baseline at 20 and a top
                // of 9, the first row lands at y 11. Rows lie `pitch` bytes apart, which can be
                // more than the width.
                for (unsigned row = 0; row < bitmap.rows; ++row)
                    for (unsigned column = 0; column < bitmap.width; ++column)
                        canvas.Blend(x + glyph->bitmap_left + int(column), baseline - glyph->bitmap_top + int(row),
                                     bitmap.buffer[ptrdiff_t(row) * bitmap.pitch + column], colour, clip);
            }
        }
        x += advance;
    }
}
