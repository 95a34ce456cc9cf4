/*
 * Turns a data record, a sprite or a picture with glyph rectangles into one list of glyphs, then
 * answers lookups, widths and kerning from it. Each loader starts with Clear, so nothing of the
 * former font carries over. The list must ascend by character, because Search halves it: the
 * sprite loader sorts, the record's order is kept as given, and the built-in loader counts
 * upwards. FindGlyph is the lookup for drawing and may change the glyph cache, while GetShift only
 * measures. The texture belongs either to the font or to its cache, and FreeTexture tells the two
 * apart.
 */
#include "draw/font.h"

#include <algorithm>
#include <array>
#include <utility>

#include "draw/font_glyph_cache.h"
#include "draw/sprite_table.h"
#include "graphics/texture_table.h"

namespace {

constexpr uint16_t kFallbackCharacter = 0x25AF;
constexpr uint16_t kSpace = 32;

// The horizontal extent of a sprite frame that has no texture-page entry: a vector frame's box, or
// the visible columns of a run-time frame (right inclusive); the sprite's box for any other.
void FrameColumns(const CSprite& sprite, size_t frame, int32_t& left, int32_t& right)
{
    if (sprite.vector && frame < sprite.vector->frames.size()) {
        left = sprite.vector->frames[frame].left;
        right = sprite.vector->frames[frame].right;
    } else if (frame < sprite.bitmaps.size()) {
        const std::array<int, 4> box = sprite.bitmaps[frame].GetBoundingBox();
        left = box[0];
        right = box[2];
    } else {
        left = sprite.box.left;
        right = sprite.box.right;
    }
}

}  // namespace

CFontCL::CFontCL() = default;

CFontCL::~CFontCL() { Clear(); }

void CFontCL::Clear()
{
    // This runs while the cache still exists, so a cached font's texture is left for the cache's
    // own destructor to free once. The cache goes before the face because it holds a reference to
    // it.
    FreeTexture();
    m_cache.reset();
    m_face.reset();
    texture = -1;
    m_cells.clear();
    glyphs.clear();
    m_kerning.clear();
    alphaBitmap.clear();
    faceName.clear();
    size = 12;
    bold = italic = false;
    characterSet = 0;
    antialiasing = 3;
    first = 32;
    last = 128;
    sprite = -1;
    bitmapWidth = bitmapHeight = 0;
    lineHeight = 0;
    pageEntryOffset = 0;
    hasPageEntry = false;
    pageEntry = TexturePageEntry{};
    xScale = yScale = 1.0f;
    edge = 0.0f;
}

void CFontCL::LoadFromRecord(FontRecord record)
{
    Clear();
    faceName = std::move(record.faceName);
    size = record.size;
    bold = record.bold;
    italic = record.italic;
    first = int32_t(record.packedRange & 0xFFFF);
    // A zero byte means the record gives no value and the default from Clear stays. The top byte
    // is stored one higher for that reason: 0x04010020 gives first 32, character set 1 and
    // antialiasing 3, while a top byte of 0 also leaves 3 and a top byte of 1 gives 0.
    if (const uint32_t set = (record.packedRange >> 16) & 0xFF; set != 0)
        characterSet = set;
    if (const uint32_t level = record.packedRange >> 24; level != 0)
        antialiasing = level - 1;
    last = record.last;
    pageEntryOffset = record.pageEntryOffset;
    xScale = record.xScale;
    yScale = record.yScale;
    glyphs = std::move(record.glyphs);
    m_kerning = std::move(record.kerning);
    for (const FontGlyph& glyph : glyphs)
        lineHeight = std::max<int32_t>(lineHeight, glyph.height);
}

void CFontCL::LoadSprite(int32_t spriteIndex, const std::vector<uint16_t>& characters, bool proportional,
                         int32_t separation)
{
    Clear();
    CSprite* source = Sprite_Get(spriteIndex);
    if (!source)
        return;
    sprite = spriteIndex;
    // Ten characters for a sprite of four frames keep the first four; a negative frame count keeps
    // none.
    std::vector<uint16_t> kept(characters.begin(),
                               characters.begin() + std::min<ptrdiff_t>(ptrdiff_t(characters.size()),
                                                                        std::max(source->frameCount, 0)));
    // Only the kept characters count here, so a space that was cut off with the surplus is
    // appended again.
    const bool appendSpace = std::find(kept.begin(), kept.end(), kSpace) == kept.end();
    if (appendSpace)
        kept.push_back(kSpace);
    int16_t widest = 0;
    for (size_t j = 0; j < kept.size(); ++j) {
        FontGlyph glyph;
        glyph.character = kept[j];
        // The frame number has to be stored in the glyph, since sorting separates a glyph's place
        // in the list from its frame.
        glyph.width = int16_t(j);
        glyph.height = int16_t(source->height);
        // The appended space has no frame of its own, even when the sprite has more frames than
        // there are characters, so its columns are not looked up.
        const bool isFrame = int32_t(j) < source->frameCount && !(appendSpace && j + 1 == kept.size());
        int32_t left = 0, right = source->width;
        if (isFrame && proportional) {
            if (j < source->pageEntries.size()) {
                const TexturePageEntry& entry = source->pageEntries[j];
                // A visible part starting at column 3 and 8 wide gives left 3 and right 11: the
                // offset becomes -3, which puts the first visible column on the pen, and the shift
                // becomes 8 plus the separation.
                left = entry.targetX;
                right = entry.targetX + entry.targetWidth;
            } else {
                FrameColumns(*source, j, left, right);
            }
            glyph.offset = int16_t(-left);
        }
        glyph.shift = int16_t(separation + right - left);
        if (!(appendSpace && j + 1 == kept.size()))
            widest = std::max(widest, glyph.shift);
        glyphs.push_back(std::move(glyph));
    }
    // This must happen before the sort, while the space is still the last glyph. With no other
    // glyph the width is 0.
    if (appendSpace)
        glyphs.back().shift = widest;
    SortGlyphs();
    first = glyphs.front().character;
    last = first + int32_t(glyphs.size());
    lineHeight = source->height;
}

void CFontCL::LoadBuiltIn(int32_t pictureTexture, int32_t pictureWidth, int32_t pictureHeight,
                          int32_t firstCharacter, std::span<const std::array<uint8_t, 4>> rectangles)
{
    Clear();
    faceName = "debug";
    size = 10;
    first = firstCharacter;
    last = firstCharacter + int32_t(rectangles.size()) - 1;
    texture = pictureTexture;
    // The font takes the texture over: Clear and the destructor free it.
    ownsTexture = true;
    hasPageEntry = true;
    const auto w = int16_t(pictureWidth), h = int16_t(pictureHeight);
    // The entry starts at 0, 0 and spans the whole picture, so the rectangles' coordinates need no
    // shift when drawn through the page entry.
    pageEntry = TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(pictureTexture)};
    bitmapWidth = pictureWidth;
    bitmapHeight = pictureHeight;
    edge = 0.5f;
    for (size_t k = 0; k < rectangles.size(); ++k) {
        FontGlyph glyph;
        glyph.character = uint16_t(firstCharacter + int32_t(k));
        glyph.x = rectangles[k][0];
        glyph.y = rectangles[k][1];
        glyph.width = rectangles[k][2];
        glyph.height = rectangles[k][3];
        glyph.shift = glyph.width;
        lineHeight = std::max<int32_t>(lineHeight, glyph.height);
        glyphs.push_back(std::move(glyph));
    }
}

void CFontCL::ReadPageEntry(const ByteSpan& data)
{
    if (pageEntryOffset == 0)
        return;
    // When the entry cannot be read the area becomes 0 by 0, and the drawers go by the own texture
    // because PageEntry answers null.
    hasPageEntry = TexturePage_Read(data, pageEntryOffset, pageEntry);
    bitmapWidth = hasPageEntry ? pageEntry.sourceWidth : 0;
    bitmapHeight = hasPageEntry ? pageEntry.sourceHeight : 0;
}

void CFontCL::InitTexture()
{
    FreeTexture();
    // After a Clear the bitmap is empty, so a call then just leaves the font with texture -1.
    if (IsSpriteFont() || faceName.empty() || alphaBitmap.empty())
        return;
    texture = Texture_CreateFromAlpha8(bitmapWidth, bitmapHeight, alphaBitmap.data());
    ownsTexture = texture >= 0;
}

void CFontCL::FreeTexture()
{
    // A glyph cache's texture belongs to the cache.
    if (m_cache)
        return;
    if (ownsTexture)
        Texture_Free(texture);
    texture = -1;
    ownsTexture = false;
}

// The sprite is looked up on each call, so a font whose sprite has been deleted stops counting as
// a sprite font.
bool CFontCL::IsSpriteFont() const { return sprite >= 0 && Sprite_Get(sprite) != nullptr; }

int32_t CFontCL::CacheCellCount() const { return m_cache ? m_cache->CellCount() : 0; }

void CFontCL::SortGlyphs()
{
    // Stable, so that of two glyphs with the same character the one added first stays in front,
    // and that is the one Search finds.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
}

FontGlyph* CFontCL::Search(uint16_t character)
{
    auto found = std::lower_bound(glyphs.begin(), glyphs.end(), character,
                                  [](const FontGlyph& glyph, uint16_t c) { return glyph.character < c; });
    return found != glyphs.end() && found->character == character ? &*found : nullptr;
}

FontGlyph* CFontCL::FindGlyph(uint16_t character)
{
    FontGlyph* glyph = Search(character);
    if (!glyph)
        glyph = Search(kFallbackCharacter);
    // The cache knows glyphs by their index in the list. It may take the cell of another glyph
    // here, but it does not resize the list, so the pointer stays valid.
    if (glyph && m_cache)
        m_cache->Use(*this, int32_t(glyph - glyphs.data()));
    return glyph;
}

int32_t CFontCL::GetShift(uint16_t character)
{
    // Measuring needs no image: the cache is left alone.
    FontGlyph* glyph = Search(character);
    if (!glyph)
        glyph = Search(kFallbackCharacter);
    return glyph ? glyph->shift : 0;
}

int32_t CFontCL::TextWidth(const uint16_t* text)
{
    int32_t width = 0;
    for (const uint16_t* c = text; c && *c; ++c)
        width += GetShift(*c);
    return width;
}

int32_t CFontCL::Kerning(uint16_t earlier, uint16_t later)
{
    // A font-file font keeps no pairs of its own and asks its face instead.
    if (m_face)
        return FreeType_Kerning(*m_face, earlier, later);
    const FontGlyph* glyph = Search(later);
    if (!glyph)
        return 0;
    // The run is cut to the list, so wrong numbers in a record cannot read past its end: with 12
    // pairs, a run of 5 from index 10 is searched as 2, and one from index 20 as none.
    const size_t first = std::min<size_t>(glyph->kerningFirst, m_kerning.size());
    const auto begin = m_kerning.begin() + ptrdiff_t(first);
    const auto end = begin + ptrdiff_t(std::min<size_t>(glyph->kerningCount, m_kerning.size() - first));
    auto found = std::lower_bound(begin, end, earlier,
                                  [](const FontKerning& pair, uint16_t c) { return pair.character < c; });
    return found != end && found->character == earlier ? found->amount : 0;
}
