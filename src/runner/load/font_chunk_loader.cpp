/*
 * Fills the font table from the FONT chunk. Font_LoadChunk reads the chunk's offset list, makes a
 * slot per entry, keeps the character map, then runs ReadRecord on each nonzero offset, which in
 * turn runs ReadGlyph for each glyph. Both answer null on success or a constant reason, which
 * Font_LoadChunk reports before refusing the chunk. Record and glyph offsets count from the start
 * of the game data, so they are checked against all of it and not just the chunk.
 */
#include "runner/load/font_chunk_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <string>

#include "draw/font_table.h"
#include "graphics/texture_pages.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/record_words.h"

namespace {

constexpr size_t kGlyphHeaderSize = 16;
constexpr size_t kKerningPairSize = 4;
constexpr size_t kCharacterMapSize = 512;

uint16_t U16(const ByteSpan& data, size_t offset)
{
    // Low byte first: 0x34, 0x12 gives 0x1234. Nothing is checked here, so callers must test the
    // range beforehand.
    return uint16_t(data.data[offset] | data.data[offset + 1] << 8);
}

int16_t I16(const ByteSpan& data, size_t offset) { return int16_t(U16(data, offset)); }

// Reads the glyph and appends its kerning pairs, sorted, to the record's list.
const char* ReadGlyph(const ByteSpan& data, size_t offset, FontGlyph& glyph, std::vector<FontKerning>& kerning)
{
    if (!data.Contains(offset, kGlyphHeaderSize))
        return "a font's glyph lies outside the game data";
    glyph.character = U16(data, offset);
    glyph.x = I16(data, offset + 2);
    glyph.y = I16(data, offset + 4);
    glyph.width = I16(data, offset + 6);
    glyph.height = I16(data, offset + 8);
    glyph.shift = I16(data, offset + 10);
    glyph.offset = I16(data, offset + 12);
    const uint16_t pairs = U16(data, offset + 14);
    const size_t pairsAt = offset + kGlyphHeaderSize;
    if (!data.Contains(pairsAt, size_t(pairs) * kKerningPairSize))
        return "a font's kerning pairs lie outside the game data";
    // All glyphs of a font share one kerning list, so a glyph keeps its start and count. If the
    // first glyph has 3 pairs and the second 2, the second starts at 3. The start must be taken
    // before the pairs are appended.
    glyph.kerningFirst = uint32_t(kerning.size());
    glyph.kerningCount = pairs;
    if (pairs == 0)
        return nullptr;
    for (size_t k = 0; k < pairs; ++k)
        kerning.push_back(FontKerning{U16(data, pairsAt + k * 4), I16(data, pairsAt + k * 4 + 2)});
    // Sorts only the pairs just added; touching earlier ones would break the ranges of the glyphs
    // before. Pairs with the same character keep their order in the data.
    std::stable_sort(kerning.end() - pairs, kerning.end(),
                     [](const FontKerning& a, const FontKerning& b) { return a.character < b.character; });
    return nullptr;
}

// Reads one record into the font; null when it is whole, else what is wrong.
const char* ReadRecord(const ByteSpan& data, size_t offset, CFontCL& font, std::string& name)
{
    WordReader words{data, offset};
    const uint32_t nameOffset = words.Next();
    const uint32_t faceOffset = words.Next();
    FontRecord record;
    record.size = words.NextInt();
    record.bold = words.NextFlag();
    record.italic = words.NextFlag();
    record.packedRange = words.Next();
    record.last = words.NextInt();
    record.pageEntryOffset = words.Next();
    record.xScale = words.NextFloat();
    record.yScale = words.NextFloat();
    const uint32_t glyphCount = words.Next();
    // One test covers all the words read above, and it comes before any of them is used.
    if (!words.ok)
        return "a font record lies outside the game data";
    const char* nameText = data.TextAt(nameOffset);
    const char* faceText = data.TextAt(faceOffset);
    if (!nameText || !faceText)
        return "a font's name lies outside the game data";
    name = nameText;
    record.faceName = faceText;
    // An entry offset of 0 skips the check and is kept as it is.
    if (record.pageEntryOffset != 0 && !data.Contains(record.pageEntryOffset, kTexturePageEntrySize))
        return "a font's texture-page entry lies outside the game data";
    // Checked before the resize, so a damaged count cannot ask for more glyphs than the data has
    // offsets for.
    if (!data.Contains(words.offset, size_t(glyphCount) * 4))
        return "a font's glyph list lies outside the game data";
    record.glyphs.resize(glyphCount);
    for (uint32_t k = 0; k < glyphCount; ++k) {
        if (const char* damage = ReadGlyph(data, words.Next(), record.glyphs[k], record.kerning))
            return damage;
        // Glyphs are found by binary search: they must come in ascending order.
        if (k > 0 && record.glyphs[k].character < record.glyphs[k - 1].character)
            return "a font's glyphs are not in character order";
    }
    font.LoadFromRecord(std::move(record));
    return nullptr;
}

// The chunk's last 512 bytes, when the chunk holds them after its list.
void KeepCharacterMap(const ByteSpan& data, size_t payloadOffset, size_t payloadSize, const ContainerList& list)
{
    const size_t listEnd = list.firstEntry + size_t(list.count) * 4;
    const size_t payloadEnd = payloadOffset + payloadSize;
    // The map must fit wholly after the list. With 3 entries starting at 1004 the list ends at
    // 1016, so the payload must reach at least 1528; a shorter chunk simply has no map.
    if (payloadEnd < listEnd + kCharacterMapSize)
        return;
    std::array<uint16_t, 256> map{};
    const size_t mapAt = payloadEnd - kCharacterMapSize;
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = U16(data, mapAt + i * 2);
    Font_SetCharacterMap(map);
}

}  // namespace

void Font_ConnectChunkLoader() { Runner_SetChunkLoader("FONT", Font_LoadChunk); }

bool Font_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ContainerList list;
    if (!Chunk_PayloadList(data, payloadOffset, payloadSize, list)) {
        Chunk_ReportDamage("FONT", "a list is longer than its chunk");
        return false;
    }
    // Slots are made for the whole list first, so a font's index is its list position even when
    // entries before it are 0.
    Font_MakeSlots(int32_t(list.count));
    KeepCharacterMap(data, payloadOffset, payloadSize, list);
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t offset = ContainerList_Entry(data, list, i);
        if (offset == 0)
            continue;
        auto font = std::make_unique<CFontCL>();
        std::string name;
        // A damaged record ends the load at once; fonts before it have already been passed to
        // Font_Fill.
        if (const char* damage = ReadRecord(data, offset, *font, name)) {
            Chunk_ReportDamage("FONT", damage);
            return false;
        }
        Font_Fill(int32_t(i), std::move(font), name);
    }
    return true;
}
