#pragma once
// Reads fonts back out of a finished container by the FONT layout (record, glyphs, texture-page
// entry, PNG page), and renders glyphs straight through FreeType, so tests can hold the two side
// by side. Independent of the writer's own code.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace font_sheet {

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}
inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline int16_t I16(const std::vector<uint8_t>& b, size_t at) { return int16_t(U16(b, at)); }

inline std::string Text(const std::vector<uint8_t>& b, uint32_t at)
{
    const uint32_t length = U32(b, at - 4);
    return std::string(b.begin() + at, b.begin() + at + length);
}

struct Glyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, shift = 0, offset = 0;
    uint16_t kerningPairs = 0;
};

struct Font {
    bool present = false;
    std::string name, face;
    int32_t size = 0;
    uint32_t packed = 0;
    int32_t last = 0;
    uint32_t entry = 0;   // texture-page entry offset
    std::vector<Glyph> glyphs;

    const Glyph* Find(uint16_t c) const
    {
        for (const Glyph& g : glyphs)
            if (g.character == c) return &g;
        return nullptr;
    }
};

// The fonts of the FONT chunk whose payload starts at `payload`, by slot.
inline std::vector<Font> ReadFonts(const std::vector<uint8_t>& b, uint32_t payload)
{
    std::vector<Font> fonts(U32(b, payload));
    for (size_t i = 0; i < fonts.size(); ++i) {
        const uint32_t at = U32(b, payload + 4 + 4 * i);
        if (at == 0) continue;
        Font& f = fonts[i];
        f.present = true;
        f.name = Text(b, U32(b, at));
        f.face = Text(b, U32(b, at + 4));
        f.size = int32_t(U32(b, at + 8));
        f.packed = U32(b, at + 20);
        f.last = int32_t(U32(b, at + 24));
        f.entry = U32(b, at + 28);
        const uint32_t count = U32(b, at + 40);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t g = U32(b, at + 44 + 4 * k);
            f.glyphs.push_back({U16(b, g), I16(b, g + 2), I16(b, g + 4), I16(b, g + 6), I16(b, g + 8), I16(b, g + 10),
                                I16(b, g + 12), U16(b, g + 14)});
        }
    }
    return fonts;
}

// A texture page of the TXTR chunk as RGBA bytes.
struct Page {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t Alpha(uint32_t x, uint32_t y) const { return rgba.at((size_t(y) * width + x) * 4 + 3); }
    // The texel's colour as 0xRRGGBB.
    uint32_t Colour(uint32_t x, uint32_t y) const
    {
        const size_t at = (size_t(y) * width + x) * 4;
        return uint32_t(rgba.at(at)) << 16 | uint32_t(rgba.at(at + 1)) << 8 | uint32_t(rgba.at(at + 2));
    }
};

inline Page ReadPage(const std::vector<uint8_t>& b, uint32_t txtrPayload, uint32_t pageIndex)
{
    Page page;
    const uint32_t record = U32(b, txtrPayload + 4 + 4 * pageIndex);
    const uint32_t png = U32(b, record + 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data() + png, b.size() - png)) return page;
    image.format = PNG_FORMAT_RGBA;
    page.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, page.rgba.data(), 0, nullptr)) return Page{};
    page.width = image.width;
    page.height = image.height;
    return page;
}

// Each texel of the glyph's image, row by row, read off its page through the font's entry.
template <typename Texel>
void EachGlyphTexel(const std::vector<uint8_t>& b, uint32_t txtrPayload, const Font& font, const Glyph& glyph, Texel texel)
{
    const uint16_t x = U16(b, font.entry), y = U16(b, font.entry + 2), pageIndex = U16(b, font.entry + 20);
    const Page page = ReadPage(b, txtrPayload, pageIndex);
    for (int32_t row = 0; row < glyph.height; ++row)
        for (int32_t column = 0; column < glyph.width; ++column)
            texel(page, uint32_t(x + glyph.x + column), uint32_t(y + glyph.y + row));
}

// The glyph's image as alphas.
inline std::vector<uint8_t> GlyphImage(const std::vector<uint8_t>& b, uint32_t txtrPayload, const Font& font,
                                       const Glyph& glyph)
{
    std::vector<uint8_t> alpha;
    EachGlyphTexel(b, txtrPayload, font, glyph, [&](const Page& page, uint32_t x, uint32_t y) { alpha.push_back(page.Alpha(x, y)); });
    return alpha;
}

// The glyph's image as colours (0xRRGGBB).
inline std::vector<uint32_t> GlyphColours(const std::vector<uint8_t>& b, uint32_t txtrPayload, const Font& font,
                                          const Glyph& glyph)
{
    std::vector<uint32_t> colours;
    EachGlyphTexel(b, txtrPayload, font, glyph, [&](const Page& page, uint32_t x, uint32_t y) { colours.push_back(page.Colour(x, y)); });
    return colours;
}

// A font's size is in points, a point 1/72 inch; its glyphs are drawn at this many pixels per inch,
// so a font of size 16 is 16 x 96 / 72 pixels per em.
constexpr FT_UInt kPixelsPerInch = 96;

// A glyph as FreeType renders it at `points` (mono: 1-bit, read as 0 or 255).
struct Rendered {
    bool ok = false;
    int32_t width = 0, rows = 0, left = 0, top = 0, advance = 0, ascender = 0;
    std::vector<uint8_t> alpha;
};

inline Rendered Render(const std::string& file, int32_t points, uint32_t character, bool mono)
{
    Rendered r;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return r;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 && FT_Set_Char_Size(face, 0, points * 64, kPixelsPerInch, kPixelsPerInch) == 0 &&
        FT_Load_Char(face, character, FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : 0)) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        r.ok = true;
        r.width = int32_t(bitmap.width);
        r.rows = int32_t(bitmap.rows);
        r.left = face->glyph->bitmap_left;
        r.top = face->glyph->bitmap_top;
        r.advance = int32_t(face->glyph->advance.x >> 6);
        r.ascender = int32_t((face->size->metrics.ascender + 63) >> 6);
        for (int32_t row = 0; row < r.rows; ++row) {
            const uint8_t* line = bitmap.buffer + row * bitmap.pitch;
            for (int32_t column = 0; column < r.width; ++column)
                r.alpha.push_back(mono ? ((line[column >> 3] >> (7 - (column & 7))) & 1) * 255 : line[column]);
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return r;
}

// A line of text in the face at `points`, each glyph where the pens' advances put it, cut to its
// ink: from the leftmost to the rightmost inked column and from the highest to the lowest inked row.
struct Line {
    bool ok = false;
    int32_t width = 0, height = 0;
    int32_t left = 0;      // of the first inked column, from the first pen position
    int32_t top = 0;       // rows from the first inked row down to the baseline
    int32_t advance = 0;   // the pens' whole advance
    std::vector<uint8_t> alpha;   // width x height, rows top-down; overlapping glyphs keep the greater
    uint8_t At(int32_t x, int32_t y) const { return alpha[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Line RenderLine(const std::string& file, int32_t points, const std::u16string& text)
{
    struct Placed {
        Rendered glyph;
        int32_t pen;
    };
    std::vector<Placed> placed;
    Line line;
    int32_t pen = 0, left = 0, right = 0, top = 0, bottom = 0;
    bool inked = false;
    for (const char16_t c : text) {
        Rendered r = Render(file, points, c, false);
        if (!r.ok) return Line{};
        if (r.width > 0 && r.rows > 0) {
            const int32_t l = pen + r.left, t = r.top, b = r.top - r.rows;
            left = inked ? std::min(left, l) : l;
            right = inked ? std::max(right, l + r.width) : l + r.width;
            top = inked ? std::max(top, t) : t;
            bottom = inked ? std::min(bottom, b) : b;
            inked = true;
        }
        const int32_t advance = r.advance;
        placed.push_back({std::move(r), pen});
        pen += advance;
    }
    if (!inked) return line;
    line.ok = true;
    line.width = right - left;
    line.height = top - bottom;
    line.left = left;
    line.top = top;
    line.advance = pen;
    line.alpha.assign(size_t(line.width) * size_t(line.height), 0);
    for (const Placed& p : placed)
        for (int32_t row = 0; row < p.glyph.rows; ++row)
            for (int32_t column = 0; column < p.glyph.width; ++column) {
                uint8_t& ink = line.alpha[size_t(top - p.glyph.top + row) * size_t(line.width) +
                                          size_t(p.pen + p.glyph.left - left + column)];
                ink = std::max(ink, p.glyph.alpha[size_t(row) * size_t(p.glyph.width) + size_t(column)]);
            }
    return line;
}

// Rows from the top of a line of the face at `points` down to its baseline when it holds the
// characters: the face's ascender, or more when one of them rises above it (-1 when the face does
// not open). A font's glyph images are as high as its line, so text drawn at y has its baseline
// this far below y.
inline int32_t Baseline(const std::string& file, int32_t points, const std::u16string& characters)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t baseline = -1;
    if (FT_Init_FreeType(&library) != 0) return baseline;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 && FT_Set_Char_Size(face, 0, points * 64, kPixelsPerInch, kPixelsPerInch) == 0) {
        baseline = int32_t((face->size->metrics.ascender + 63) >> 6);
        for (const char16_t c : characters)
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) baseline = std::max<int32_t>(baseline, face->glyph->bitmap_top);
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return baseline;
}

// The rendered glyph as it must stand in an image `height` rows high whose row `baseline` is the
// baseline.
inline std::vector<uint8_t> Expected(const Rendered& r, int32_t height, int32_t baseline)
{
    std::vector<uint8_t> alpha(size_t(r.width) * size_t(height), 0);
    for (int32_t row = 0; row < r.rows; ++row)
        for (int32_t column = 0; column < r.width; ++column) {
            const int32_t y = baseline - r.top + row;
            if (y >= 0 && y < height) alpha[size_t(y) * size_t(r.width) + size_t(column)] = r.alpha[size_t(row) * size_t(r.width) + size_t(column)];
        }
    return alpha;
}

}  // namespace font_sheet
