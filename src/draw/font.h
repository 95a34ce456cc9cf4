#pragma once
// A font: characters turned into textured quads. Its glyphs are sorted by character code and found
// by binary search. Three kinds exist: fonts of the game data (glyph images on a texture page),
// sprite fonts (each glyph a frame of a sprite) and fonts rasterised from a font file, whose glyph
// images live in a glyph cache of fixed cells that are taken in turn. The built-in font has its own
// texture and page entry.
//
// Strings handed to the drawers and to TextWidth are zero-terminated 16-bit characters. A character
// without a glyph falls back to U+25AF; when that is missing too it adds no width and draws nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "graphics/texture_pages.h"

// A kerning pair: the amount to add between `character` (the earlier one) and the glyph holding it.
struct FontKerning {
    uint16_t character = 0;
    int16_t amount = 0;
};

struct FontGlyph {
    uint16_t character = 0;
    // The image: relative to the font's page entry (game-data fonts), in the glyph cache (font-file
    // fonts; -1 while not resident) or in the own texture.
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;    // sprite fonts: the frame number
    int16_t height = 0;
    int16_t shift = 0;    // the pen advance
    int16_t offset = 0;   // from the pen to the image's left edge
    // The glyph's kerning pairs (game-data fonts only): this many from this index on in the font's
    // kerning list, sorted by character. Kept out of the glyph, which a font has hundreds of and
    // which mostly has none.
    uint16_t kerningCount = 0;
    uint32_t kerningFirst = 0;
};

struct FreeTypeFace;   // font_freetype.cpp
class GlyphCache;      // font_glyph_cache.h

// The fields of a game-data FONT record that the font keeps.
struct FontRecord {
    std::string faceName;
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    uint32_t packedRange = 0;   // bits 0-15 first, 16-23 character set, 24-31 antialiasing + 1
    int32_t last = 128;
    uint32_t pageEntryOffset = 0;   // in the game data; 0 none
    float xScale = 1.0f;
    float yScale = 1.0f;
    std::vector<FontGlyph> glyphs;   // in the record's order, which is ascending by character
    std::vector<FontKerning> kerning;   // every glyph's pairs, each glyph's run sorted by character
};

class CFontCL {
public:
    CFontCL();
    ~CFontCL();
    CFontCL(const CFontCL&) = delete;
    CFontCL& operator=(const CFontCL&) = delete;

    // Back to an empty font with the defaults (size 12, characters 32 to 128, scales 1, edge 0):
    // glyphs, file data, face, glyph cache and own texture go.
    void Clear();
    void LoadFromRecord(FontRecord record);
    // A font rasterised from a font file (the save area first, then the game's own files). On any
    // failure a console line says why and the font stays empty.
    void LoadFreeType(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
    // A sprite font: the characters are given to the sprite's frames in order (at most one per
    // frame); a space is appended when none of them is one, as wide as the widest glyph. Empty when
    // the sprite does not exist.
    void LoadSprite(int32_t sprite, const std::vector<uint16_t>& characters, bool proportional, int32_t separation);
    // The built-in font: glyph rectangles on the given texture (its own texture and a page entry
    // covering the whole picture), shift equal to width, edge 0.5.
    void LoadBuiltIn(int32_t texture, int32_t pictureWidth, int32_t pictureHeight, int32_t firstCharacter,
                     std::span<const std::array<uint8_t, 4>> rectangles);

    // A game-data font reads its texture-page entry (once the data's texture indices are bound);
    // the size of its texture area is the entry's size on the page. Nothing for other fonts.
    void ReadPageEntry(const ByteSpan& data);
    // Makes the own texture from the alpha bitmap (none without one); frees the old one first.
    void InitTexture();
    void FreeTexture();

    // The glyph of the character, its fallback, or null. Font-file glyphs are made resident.
    FontGlyph* FindGlyph(uint16_t character);
    int32_t GetShift(uint16_t character);
    // Sum of the shifts of the string's characters, unscaled; 0 for null.
    int32_t TextWidth(const uint16_t* text);
    // The amount to add between two characters (0 when the font has none for the pair).
    int32_t Kerning(uint16_t first, uint16_t second);

    // Drawing (font_drawing.cpp): colours are script colours, alpha 0..1, angles in degrees.
    void Draw(float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    void DrawTransformed(float x, float y, const uint16_t* text, float xScale, float yScale, float angle,
                         uint32_t colour, float alpha);
    void DrawColour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                    float alpha);
    void DrawTransformedColour(float x, float y, const uint16_t* text, float xScale, float yScale, float angle,
                               uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    // The rectangle (left, top, right, bottom) holding every glyph quad Draw would hand the batcher
    // for the string; false for a sprite font and when no quad would be drawn.
    bool DrawnBounds(float x, float y, const uint16_t* text, float (&box)[4]);

    bool IsSpriteFont() const;
    // The page entry when there is one, else null (then the own texture draws).
    TexturePageEntry* PageEntry() { return hasPageEntry ? &pageEntry : nullptr; }
    const std::vector<FontGlyph>& Glyphs() const { return glyphs; }
    // Glyph cache cells (font-file fonts; 0 otherwise).
    int32_t CacheCellCount() const;

    std::string faceName;
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    uint32_t characterSet = 0;
    uint32_t antialiasing = 3;
    int32_t first = 32;
    int32_t last = 128;
    int32_t sprite = -1;
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    int32_t lineHeight = 0;
    // An 8-bit alpha image the font carries itself (bitmapWidth x bitmapHeight), made into the own
    // texture by InitTexture.
    std::vector<uint8_t> alphaBitmap;
    int32_t texture = -1;   // own texture index, owned
    bool ownsTexture = false;
    uint32_t pageEntryOffset = 0;
    bool hasPageEntry = false;
    TexturePageEntry pageEntry;
    float xScale = 1.0f;
    float yScale = 1.0f;
    float edge = 0.0f;

private:
    void SortGlyphs();
    // The four-colour drawer of both forms. In the plain form (`plainForm`) a texture font's pen moves
    // by unscaled offsets and shifts and glyphs on the own texture keep their image's size.
    void DrawSpanColoured(float x, float y, const uint16_t* text, float xScale, float yScale, float angle,
                          bool plainForm, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
    FontGlyph* Search(uint16_t character);

    std::vector<FontGlyph> glyphs;
    std::vector<FontKerning> m_kerning;   // the glyphs' runs of kerning pairs
    std::unique_ptr<FreeTypeFace> m_face;
    std::unique_ptr<GlyphCache> m_cache;
    std::vector<int32_t> m_cells;   // the cache cell of each glyph, -1 none

    friend class GlyphCache;
};
