// Fonts rasterised from font files through FreeType, and the glyph cache their images live in.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/console.h"
#include "draw/draw_process.h"
#include "draw/font.h"
#include "draw/font_glyph_cache.h"
#include "draw/freetype_pixels.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "io/save_area.h"

namespace {

// Clear texels between neighbouring cells and before the first row and column.
constexpr int32_t kCellGap = 2;
constexpr int32_t kCacheMinimumCells = 20;
constexpr int32_t kCacheStartSide = 512;

// The process's FreeType library, made on first need; a failure is printed once each time it is asked.
FT_Library Library()
{
    // The handle is kept for the whole process and shared by the fonts. A failed start leaves it
    // null, so the next font tries again.
    FT_Library& library = DrawProcess_Get().freeType;
    if (!library) {
        if (const FT_Error error = FT_Init_FreeType(&library); error != 0) {
            DebugConsole.Output("Error while initialising FreeType %d\n", int(error));
            library = nullptr;
        }
    }
    return library;
}

bool ReadFontFile(const char* name, std::vector<uint8_t>& bytes)
{
    // A file in the save area hides the game's own file of that name: if it exists but cannot be
    // read, the answer is false and the other is not tried.
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, bytes);
    return LoadSave_BundleFileExists(name) && LoadSave_ReadBundleFile(name, bytes);
}

// The texture side that holds at least kCacheMinimumCells cells of the estimated size.
int32_t CacheSide(int32_t cellWidth, int32_t cellHeight)
{
    // Computed in 64 bits, because the product and the squared side can be large. A cell of 124 by
    // 124 counts as 128 by 128: a side of 512 holds 16 of them, too few, so the side doubles to
    // 1024, which holds 64.
    const int64_t cellPixels = int64_t(cellHeight + 4) * int64_t(cellWidth + 4);
    int32_t side = kCacheStartSide;
    // The doubling stops at the largest texture side, even when fewer cells fit. The lower bound
    // of 1 keeps the division from failing on an empty cell size.
    while (side < kMaxTextureSide && int64_t(side) * side / std::max<int64_t>(cellPixels, 1) < kCacheMinimumCells)
        side *= 2;
    return side;
}

}  // namespace

uint64_t GlyphCache_FrameNumber() { return Batcher_State().frame; }

// Lays out a fixed grid of cells that does not change afterwards, so references and indices into
// it stay valid. The face is only referenced and must outlive the cache.
GlyphCache::GlyphCache(FreeTypeFace& face, int32_t side, int32_t cellWidth, int32_t cellHeight, int32_t ascender)
    : m_face(face), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_ascender(ascender)
{
    m_texture = Texture_CreateEmpty(side, side, false, false, 0);
    // Without pixels to write to, the cache stays without cells and Use does nothing.
    if (!GRTexture_Pixels(Texture_GetDeviceTexture(m_texture)))
        return;
    ClearRect(0, 0, side, side);
    // A side of 512 with cells of 30 by 38 gives 508 / 32 = 15 columns and 508 / 40 = 12 rows, 180
    // cells.
    const int32_t count = ((side - 4) / (cellWidth + kCellGap)) * ((side - 4) / (cellHeight + kCellGap));
    int32_t x = kCellGap, y = kCellGap;
    for (int32_t k = 0; k < count; ++k) {
        Cell cell;
        cell.x = x;
        cell.y = y;
        m_cells.push_back(cell);
        x += cellWidth + kCellGap;
        // A new row starts when the next cell would cross the right border. A row may hold one
        // cell more than the count assumed, as x = 482 with width 30 still ends at 512, so the
        // cells need no more rows than were counted.
        if (side - cellWidth < x) {
            x = kCellGap;
            y += cellHeight + kCellGap;
        }
    }
}

GlyphCache::~GlyphCache() { Texture_Free(m_texture); }

void GlyphCache::ClearRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const GRTextureHandle handle = Texture_GetDeviceTexture(m_texture);
    uint8_t* pixels = GRTexture_Pixels(handle);
    const GRTexture* texture = GRTexture_Get(handle);
    if (!pixels || !texture)
        return;
    // The area is clipped to the texture on all four sides before any texel is written.
    const int32_t right = std::min(x + width, texture->width), bottom = std::min(y + height, texture->height);
    for (int32_t row = std::max(y, 0); row < bottom; ++row) {
        uint8_t* texel = pixels + (size_t(row) * size_t(texture->width) + size_t(std::max(x, 0))) * 4;
        for (int32_t column = std::max(x, 0); column < right; ++column, texel += 4) {
            // White with alpha 0. Render writes the alpha byte alone and relies on the colour
            // bytes being white already.
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = 0;
        }
    }
    GRTexture_UpdateRect(handle, x, y, width, height);
}

// Copies the glyph's coverage into the cell's pixels, without sending them to the device; Use does
// that afterwards. If the glyph cannot be loaded or rendered, the cell stays clear.
void GlyphCache::Render(uint16_t character, const Cell& cell)
{
    FT_Face face = m_face.face;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const GRTextureHandle handle = Texture_GetDeviceTexture(m_texture);
    uint8_t* pixels = GRTexture_Pixels(handle);
    const GRTexture* texture = GRTexture_Get(handle);
    if (!pixels || !texture || !bitmap.buffer)
        return;
    // FreeType measures in 64ths of a pixel. With an ascender of 1024 and a bearing of 704 the
    // image starts 320 / 64 = 5 rows below the cell's top, so glyphs in different cells share one
    // baseline.
    const int32_t top = cell.y + FreeType_Ceil26(m_ascender - face->glyph->metrics.horiBearingY);
    // The image stays inside its cell: rows and columns that would leave it are not copied.
    for (int32_t row = 0; row < int32_t(bitmap.rows); ++row) {
        const int32_t y = top + row;
        if (y < cell.y || y >= cell.y + m_cellHeight)
            continue;
        // The image starts at the cell's left edge; the left bearing is not added here because the
        // glyph's offset already holds it.
        for (int32_t column = 0; column < int32_t(bitmap.width) && column < m_cellWidth; ++column) {
            uint8_t alpha = 0;
            if (!FreeType_PixelAlpha(bitmap, row, column, alpha))
                return;
            pixels[(size_t(y) * size_t(texture->width) + size_t(cell.x + column)) * 4 + 3] = alpha;
        }
    }
}

// Makes the glyph resident if it is not, then notes the frame it was used in. Cells are taken
// strictly in turn, regardless of how recently they were used: with 180 cells, the 181st new glyph
// takes the first cell again.
void GlyphCache::Use(CFontCL& font, int32_t glyphIndex)
{
    if (m_cells.empty())
        return;
    FontGlyph& glyph = font.glyphs[size_t(glyphIndex)];
    const uint64_t frame = GlyphCache_FrameNumber();
    // Both being -1 marks a glyph without an image. The space made by LoadFreeType has 0, 0 and so
    // never takes a cell.
    if (glyph.x == -1 && glyph.y == -1) {
        Cell& cell = m_cells[m_next];
        m_next = (m_next + 1) % m_cells.size();
        if (cell.glyph >= 0) {
            // Quads of this frame may still read the old image.
            if (cell.stamped && cell.stamp == frame)
                GraphicsFlush();
            // The former owner is marked as not resident, so its next use renders it again instead
            // of showing the new glyph's image.
            FontGlyph& old = font.glyphs[size_t(cell.glyph)];
            old.x = old.y = -1;
            font.m_cells[size_t(cell.glyph)] = -1;
        }
        glyph.x = int16_t(cell.x);
        glyph.y = int16_t(cell.y);
        cell.glyph = glyphIndex;
        font.m_cells[size_t(glyphIndex)] = int32_t(&cell - m_cells.data());
        ClearRect(cell.x, cell.y, m_cellWidth, m_cellHeight);
        Render(glyph.character, cell);
        // ClearRect has already sent the blank cell, so the rendered image needs sending of its
        // own.
        GRTexture_UpdateRect(Texture_GetDeviceTexture(m_texture), cell.x, cell.y, m_cellWidth, m_cellHeight);
    }
    const int32_t at = font.m_cells[size_t(glyphIndex)];
    if (at >= 0) {
        // The stamp is renewed on each use, not just when the image is made, because the flush
        // above depends on the latest frame that drew from the cell.
        m_cells[size_t(at)].stamp = frame;
        m_cells[size_t(at)].stamped = true;
    }
}

// The default mode gives the distance at the current size in 64ths of a pixel, which is then
// turned into whole pixels.
int32_t FreeType_Kerning(FreeTypeFace& face, uint16_t earlier, uint16_t later)
{
    if (!FT_HAS_KERNING(face.face))
        return 0;
    FT_Vector kerning{};
    if (FT_Get_Kerning(face.face, FT_Get_Char_Index(face.face, earlier), FT_Get_Char_Index(face.face, later),
                       FT_KERNING_DEFAULT, &kerning) != 0)
        return 0;
    return FreeType_Ceil26(kerning.x);
}

void CFontCL::LoadFreeType(const char* fileName, int32_t fontSize, bool isBold, bool isItalic, int32_t firstCharacter,
                           int32_t lastCharacter)
{
    Clear();
    faceName = fileName ? fileName : "";
    size = fontSize;
    bold = isBold;
    italic = isItalic;
    // The limits are only recorded here; the loop below loads characters from the whole character
    // map.
    first = std::max(firstCharacter, 0);
    last = std::min(lastCharacter, 255);
    characterSet = 0;
    antialiasing = 3;

    FT_Library library = Library();
    auto face = std::make_unique<FreeTypeFace>();
    if (!fileName || !ReadFontFile(fileName, face->file)) {
        DebugConsole.Output("FreeType :: unable to find font file %s\n", faceName.c_str());
        // The bitmap is empty after Clear, so this leaves the font without a texture. The later
        // failures end the same way, with no glyphs and no face.
        InitTexture();
        return;
    }
    // FreeType does not copy the file's bytes, so they are kept beside the face and must live as
    // long as it does.
    FT_Error error = library ? FT_New_Memory_Face(library, face->file.data(), FT_Long(face->file.size()), 0, &face->face)
                             : FT_Err_Invalid_Library_Handle;
    if (error != 0) {
        face->face = nullptr;
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", unsigned(error), int(error),
                            faceName.c_str());
        InitTexture();
        return;
    }
    // The size is in 64ths of a point, and a resolution of 0 means 72 dots per inch, where a point
    // is a pixel: size 12 becomes 768, an em of 12 pixels.
    if ((error = FT_Set_Char_Size(face->face, 0, FT_F26Dot6(fontSize) * 64, 0, 0)) != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", unsigned(error),
                            int(error));
        InitTexture();
        return;
    }
    if ((error = FT_Select_Charmap(face->face, FT_ENCODING_UNICODE)) != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                            unsigned(error), int(error));
        InitTexture();
        return;
    }
    FT_Face ft = face->face;
    const FT_Size_Metrics& metrics = ft->size->metrics;

    // The space is made by hand, with no image and only an advance. It is added first, so if the
    // font's map has a space too, the stable sort keeps this one in front and lookups find it.
    FontGlyph space;
    space.character = 32;
    if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, 32), FT_LOAD_DEFAULT) == 0)
        space.shift = int16_t(FreeType_Ceil26(ft->glyph->metrics.horiAdvance));
    glyphs.push_back(space);

    // Characters beyond 16 bits cannot be drawn from 16-bit strings and are left out.
    FT_UInt glyphIndex = 0;
    for (FT_ULong code = FT_Get_First_Char(ft, &glyphIndex); glyphIndex != 0;
         code = FT_Get_Next_Char(ft, code, &glyphIndex)) {
        if (code > 0xFFFF || FT_Load_Glyph(ft, glyphIndex, FT_LOAD_DEFAULT) != 0)
            continue;
        const FT_Glyph_Metrics& m = ft->glyph->metrics;
        FontGlyph glyph;
        glyph.character = uint16_t(code);
        glyph.x = glyph.y = -1;
        glyph.width = int16_t(FreeType_Ceil26(m.width));
        // The height counts from the ascender line to the bottom of the image, including the blank
        // rows above it: with ascender 16, bearing 11 and image height 14 it is 19. The drawers
        // can then place the quad's top at the line's top for each glyph.
        glyph.height = int16_t(FreeType_Ceil26(m.height + metrics.ascender - m.horiBearingY));
        glyph.shift = int16_t(FreeType_Ceil26(m.horiAdvance));
        glyph.offset = int16_t(FreeType_Ceil26(m.horiBearingX));
        glyphs.push_back(std::move(glyph));
    }
    // This must come before the cache exists, because the cache and m_cells refer to glyphs by
    // index, and a later sort would mix up their images.
    SortGlyphs();
    lineHeight = FreeType_Ceil26(metrics.height);

    // One cell size serves the whole font: the widest advance by the line height. Render cuts off
    // what is larger.
    const int32_t cellWidth = FreeType_Ceil26(metrics.max_advance), cellHeight = FreeType_Ceil26(metrics.height);
    m_cells.assign(glyphs.size(), -1);
    // The face is moved into the font before the cache takes its reference, so the reference is to
    // the object the font keeps.
    m_face = std::move(face);
    m_cache = std::make_unique<GlyphCache>(*m_face, CacheSide(cellWidth, cellHeight), cellWidth, cellHeight,
                                           int32_t(metrics.ascender));
    // The index is copied for the drawers only. With no page entry they use it directly, and glyph
    // positions are then positions in the cache texture.
    texture = m_cache->Texture();
    ownsTexture = false;
    bitmapWidth = bitmapHeight = CacheSide(cellWidth, cellHeight);
    edge = 0.0f;
}
