#include "container_writer/font_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/freetype_pixels.h"

namespace container_writer {

namespace {

constexpr int32_t kSheetGap = 2;   // between glyph images, so that filtering never reads a neighbour
constexpr int32_t kSheetMostWidth = 2048;
// A point is 1/72 inch: a font of size 16 is drawn 16 x 96 / 72 pixels per em.
constexpr FT_UInt kPixelsPerInch = 96;

// A library and face that close themselves.
class Face {
public:
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::string CharacterName(uint32_t character)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(character));
    return text;
}

// One rendered glyph before it goes on the sheet.
struct Rendered {
    FontGlyphRecord glyph;
    int32_t bitmapTop = 0;        // rows from the baseline up to the image's top
    int32_t rows = 0;
    std::vector<uint8_t> alpha;   // glyph.width x rows
};

// A line feed that ends no line (one after a carriage return, in a text drawn within a width)
// is drawn as a character: faces have no glyph for it, so it gets one of no width that draws
// nothing, where the engine would draw the missing-character glyph.
constexpr uint32_t kLineFeed = 10;

Rendered Blank(uint32_t character)
{
    Rendered blank;
    blank.glyph.character = uint16_t(character);
    return blank;
}

bool Render(FT_Face face, uint32_t character, FT_UInt index, bool mono, Rendered& out, std::string& error)
{
    const FT_Int32 load = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : 0);
    if (FT_Load_Glyph(face, index, load) != 0 ||
        FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        error = "the glyph of " + CharacterName(character) + " does not render";
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.glyph.character = uint16_t(character);
    out.glyph.width = int16_t(bitmap.width);
    out.glyph.shift = int16_t(FreeType_Ceil26(slot->metrics.horiAdvance));
    out.glyph.offset = int16_t(slot->bitmap_left);
    out.bitmapTop = slot->bitmap_top;
    out.rows = int32_t(bitmap.rows);
    out.alpha.assign(size_t(bitmap.width) * bitmap.rows, 0);
    for (int32_t row = 0; row < out.rows; ++row) {
        for (int32_t column = 0; column < int32_t(bitmap.width); ++column) {
            if (!FreeType_PixelAlpha(bitmap, row, column, out.alpha[size_t(row) * bitmap.width + size_t(column)])) {
                error = "the glyph of " + CharacterName(character) + " comes in FreeType pixel mode " +
                        std::to_string(int(bitmap.pixel_mode)) + ", which is not copied";
                return false;
            }
        }
    }
    return true;
}

// The sheet's width: about square, at least the widest glyph, at most kSheetMostWidth (wider glyphs
// make a wider sheet).
int32_t SheetWidth(const std::vector<Rendered>& glyphs, int32_t lineHeight)
{
    int64_t area = 0;
    int32_t widest = 1;
    for (const Rendered& r : glyphs) {
        area += int64_t(r.glyph.width + kSheetGap) * (lineHeight + kSheetGap);
        widest = std::max<int32_t>(widest, r.glyph.width);
    }
    const auto square = int32_t(std::ceil(std::sqrt(double(area))));
    return std::max(widest, std::min(square, kSheetMostWidth));
}

}  // namespace

bool RasteriseFont(const FontSource& source, FontRecord& font, std::string& error)
{
    font = FontRecord{.name = source.name,
                      .faceName = source.faceName,
                      .size = source.size,
                      .bold = source.bold,
                      .italic = source.italic,
                      .characterSet = source.characterSet,
                      .antialiasing = source.antialiasing,
                      .xScale = source.xScale,
                      .yScale = source.yScale};
    if (source.size <= 0 || source.size > 1000) {
        error = "a font's size is 1 to 1000";
        return false;
    }
    Face face;
    if (FT_Init_FreeType(&face.library) != 0) {
        face.library = nullptr;
        error = "FreeType does not start";
        return false;
    }
    if (FT_New_Face(face.library, source.file.c_str(), 0, &face.face) != 0) {
        face.face = nullptr;
        error = "\"" + source.file + "\" does not open as a font";
        return false;
    }
    // The size is in points, drawn at kPixelsPerInch.
    if (FT_Set_Char_Size(face.face, 0, FT_F26Dot6(source.size) * 64, kPixelsPerInch, kPixelsPerInch) != 0 ||
        FT_Select_Charmap(face.face, FT_ENCODING_UNICODE) != 0) {
        error = "\"" + source.file + "\" has no Unicode map at size " + std::to_string(source.size);
        return false;
    }

    std::vector<uint32_t> characters;
    for (const auto& [first, last] : source.ranges)
        for (uint32_t c = first; c <= last && c <= 0xFFFF; ++c)
            characters.push_back(c);
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

    std::vector<Rendered> rendered;
    for (uint32_t character : characters) {
        const FT_UInt index = FT_Get_Char_Index(face.face, character);
        if (index == 0) {
            if (character == kLineFeed)
                rendered.push_back(Blank(character));
            continue;
        }
        Rendered r;
        if (!Render(face.face, character, index, source.antialiasing == 0, r, error))
            return false;
        rendered.push_back(std::move(r));
    }
    if (rendered.empty()) {
        error = "\"" + source.file + "\" has none of the font's characters";
        return false;
    }

    // Rows from the top of the line to the baseline: the face's ascender, or more when a glyph
    // rises above it; the line holds the face's height and every glyph.
    const FT_Size_Metrics& metrics = face.face->size->metrics;
    int32_t baseline = FreeType_Ceil26(metrics.ascender);
    for (const Rendered& r : rendered)
        baseline = std::max(baseline, r.bitmapTop);
    int32_t lineHeight = FreeType_Ceil26(metrics.height);
    for (const Rendered& r : rendered)
        lineHeight = std::max(lineHeight, baseline - r.bitmapTop + r.rows);

    font.sheetWidth = SheetWidth(rendered, lineHeight);
    int32_t x = 0, y = 0;
    for (Rendered& r : rendered) {
        if (x > 0 && x + r.glyph.width > font.sheetWidth) {
            x = 0;
            y += lineHeight + kSheetGap;
        }
        r.glyph.x = int16_t(x);
        r.glyph.y = int16_t(y);
        r.glyph.height = int16_t(lineHeight);
        x += r.glyph.width + kSheetGap;
    }
    font.sheetHeight = y + lineHeight;
    if (font.sheetHeight > 0x7FFF || font.sheetWidth > 0x7FFF) {
        error = "the font's glyphs do not fit a sheet of 32767 pixels";
        return false;
    }
    font.sheet.assign(size_t(font.sheetWidth) * size_t(font.sheetHeight), 0);
    for (const Rendered& r : rendered) {
        const int32_t top = r.glyph.y + baseline - r.bitmapTop;
        for (int32_t row = 0; row < r.glyph.height; ++row) {
            uint32_t* pixel = font.sheet.data() + size_t(r.glyph.y + row) * size_t(font.sheetWidth) + size_t(r.glyph.x);
            for (int32_t column = 0; column < r.glyph.width; ++column) {
                const int32_t bitmapRow = r.glyph.y + row - top;
                const uint8_t alpha = bitmapRow >= 0 && bitmapRow < r.rows
                                          ? r.alpha[size_t(bitmapRow) * size_t(r.glyph.width) + size_t(column)]
                                          : 0;
                // Bare texels hold no colour: a blend mode that ignores alpha (subtracting the
                // source colour) then leaves the ground between the letters untouched.
                pixel[column] = alpha == 0 ? 0u : uint32_t(alpha) << 24 | 0xFFFFFFu;
            }
        }
        font.glyphs.push_back(r.glyph);
    }
    font.first = font.glyphs.front().character;
    font.last = font.glyphs.back().character;
    return true;
}

bool DrawFontText(const FontRecord& font, const std::u16string& text, std::vector<uint8_t>& alpha, int32_t& width,
                  int32_t& height, std::string& error)
{
    std::vector<const FontGlyphRecord*> glyphs;
    for (char16_t c : text) {
        auto found = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), uint16_t(c),
                                      [](const FontGlyphRecord& g, uint16_t k) { return g.character < k; });
        if (found == font.glyphs.end() || found->character != c) {
            error = "font " + font.name + " has no glyph for " + CharacterName(c);
            return false;
        }
        glyphs.push_back(&*found);
    }
    // The picture spans every image and every pen position.
    int32_t left = 0, right = 0, pen = 0;
    height = 0;
    for (const FontGlyphRecord* g : glyphs) {
        left = std::min(left, pen + g->offset);
        right = std::max({right, pen + g->offset + g->width, pen + g->shift});
        pen += g->shift;
        height = std::max<int32_t>(height, g->height);
    }
    width = right - left;
    alpha.assign(size_t(width) * size_t(height), 0);
    pen = -left;
    for (const FontGlyphRecord* g : glyphs) {
        for (int32_t row = 0; row < g->height; ++row) {
            const uint32_t* source = font.sheet.data() + size_t(g->y + row) * size_t(font.sheetWidth) + size_t(g->x);
            uint8_t* target = alpha.data() + size_t(row) * size_t(width) + size_t(pen + g->offset);
            for (int32_t column = 0; column < g->width; ++column)
                target[column] = std::max(target[column], uint8_t(source[column] >> 24));
        }
        pen += g->shift;
    }
    return true;
}

}  // namespace container_writer
