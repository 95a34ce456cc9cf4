#pragma once
// The glyph images of a font-file font: one square texture cut into equal cells, each holding one
// glyph while it is resident. A glyph that is not resident takes the cell taken longest ago (cells
// are taken in turn; using a resident glyph does not move its cell). A cell whose glyph was used in
// the current frame may still have quads waiting in the batcher: the batch is drawn before its image
// is overwritten. Texels are white, the glyph's coverage in their alpha.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

class CFontCL;

// A face opened from a font file's bytes, which it keeps for FreeType to read.
struct FreeTypeFace {
    std::vector<uint8_t> file;
    FT_Face face = nullptr;
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace()
    {
        if (face)
            FT_Done_Face(face);
    }
};

// The frame being drawn: the number of frames the batcher has ended.
uint64_t GlyphCache_FrameNumber();

class GlyphCache {
public:
    // A white, clear texture of side x side and its cells; no cells when the texture cannot be made.
    GlyphCache(FreeTypeFace& face, int32_t side, int32_t cellWidth, int32_t cellHeight, int32_t ascender);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Makes the font's glyph resident when it is not and stamps its cell with the current frame.
    void Use(CFontCL& font, int32_t glyph);
    int32_t CellCount() const { return int32_t(m_cells.size()); }
    int32_t Texture() const { return m_texture; }

private:
    struct Cell {
        int32_t glyph = -1;   // index into the font's glyphs, -1 free
        int32_t x = 0;
        int32_t y = 0;
        uint64_t stamp = 0;
        bool stamped = false;
    };
    void ClearRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void Render(uint16_t character, const Cell& cell);

    FreeTypeFace& m_face;
    int32_t m_texture = -1;
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    int32_t m_ascender = 0;   // 26.6
    std::vector<Cell> m_cells;
    size_t m_next = 0;        // the cell taken longest ago
};

// FreeType's kerning between two characters of the face, in whole pixels rounded up.
int32_t FreeType_Kerning(FreeTypeFace& face, uint16_t earlier, uint16_t later);
