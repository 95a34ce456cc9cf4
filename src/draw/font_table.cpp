/*
 * Keeps the slots in two parallel vectors, fonts and names, so whatever adds, resizes or clears
 * one must do the same to the other. Adding and replacing share one path: the character list is
 * worked out, SpriteFont or FileFont builds a complete font, and AddSlot or ReplaceSlot then moves
 * it into the table. An index stays good while fonts come and go, because deleting empties a slot
 * without closing the gap; Font_MakeSlots is the exception and discards everything.
 */
#include "draw/font_table.h"

#include <utility>

#include "draw/sprite_table.h"
#include "library/utf8_text.h"

namespace {

std::array<uint16_t, 256> PlainCharacterMap()
{
    std::array<uint16_t, 256> map{};
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = uint16_t(i);
    return map;
}

// The count is read afresh on each call, so an index is judged against the table as it is now.
bool InRange(int32_t index) { return index >= 0 && index < Font_Count(); }

// A new slot at the end named after its index.
int32_t AddSlot(std::unique_ptr<CFontCL> font)
{
    // Taken before the push, the count is the new font's index: with three slots in the table the
    // font gets index 3 and the name "__newfont3". Emptied slots are not looked for.
    const int32_t index = Font_Count();
    FontTable_Get().fonts.push_back(std::move(font));
    FontTable_Get().names.push_back("__newfont" + std::to_string(index));
    return index;
}

std::vector<uint16_t> DecodeCharacters(const char* text)
{
    std::vector<uint16_t> characters;
    // The loop has no step of its own: UTF8_ReadChar moves p past the character it reads. A null
    // text gives an empty list, and a value above 0xFFFF keeps just its low 16 bits.
    for (const char* p = text; p && *p;)
        characters.push_back(uint16_t(UTF8_ReadChar(p)));
    return characters;
}

// Characters first + i for the frames of the sprite, through the character map or as they are.
std::vector<uint16_t> FrameCharacters(int32_t sprite, int32_t first, bool throughMap)
{
    std::vector<uint16_t> characters;
    const CSprite* source = Sprite_Get(sprite);
    // A sprite that is not there counts as having no frames, which gives an empty list.
    const int32_t frames = source ? source->frameCount : 0;
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t entry = first + i;
        // Entries outside the map are left out, so the list can be shorter than the sprite: with
        // first = 254 and four frames, entries 254 and 255 are looked up and 256 and 257 add
        // nothing.
        if (!throughMap)
            characters.push_back(uint16_t(entry));
        else if (entry >= 0 && entry < 256)
            characters.push_back(FontTable_Get().characterMap[size_t(entry)]);
    }
    return characters;
}

std::unique_ptr<CFontCL> SpriteFont(int32_t sprite, const std::vector<uint16_t>& characters, bool proportional,
                                    int32_t separation)
{
    auto font = std::make_unique<CFontCL>();
    font->LoadSprite(sprite, characters, proportional, separation);
    return font;
}

std::unique_ptr<CFontCL> FileFont(const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                                  int32_t last)
{
    auto font = std::make_unique<CFontCL>();
    font->LoadFreeType(fileName, size, bold, italic, first, last);
    return font;
}

bool ReplaceSlot(int32_t index, std::unique_ptr<CFontCL> font)
{
    if (!InRange(index))
        return false;
    // The move destroys the font that was in the slot, so pointers got earlier from Font_Get for
    // this index are dead afterwards.
    FontTable_Get().fonts[size_t(index)] = std::move(font);
    return true;
}

}  // namespace

FontTableState FontTable_Fresh()
{
    FontTableState table;
    table.characterMap = PlainCharacterMap();
    return table;
}

void Font_MakeSlots(int32_t count)
{
    // Clearing before the resize destroys the old fonts; resize alone would keep those in the
    // first slots. A negative count is taken as zero.
    FontTable_Get().fonts.clear();
    FontTable_Get().names.clear();
    FontTable_Get().fonts.resize(size_t(count > 0 ? count : 0));
    FontTable_Get().names.resize(size_t(count > 0 ? count : 0));
}

void Font_Fill(int32_t index, std::unique_ptr<CFontCL> font, const std::string& name)
{
    if (!InRange(index))
        return;
    FontTable_Get().fonts[size_t(index)] = std::move(font);
    FontTable_Get().names[size_t(index)] = name;
}

void Font_SetCharacterMap(const std::array<uint16_t, 256>& map) { FontTable_Get().characterMap = map; }

int32_t Font_Count() { return int32_t(FontTable_Get().fonts.size()); }

bool Font_Exists(int32_t index) { return Font_Get(index) != nullptr; }

CFontCL* Font_Get(int32_t index) { return InRange(index) ? FontTable_Get().fonts[size_t(index)].get() : nullptr; }

const char* Font_GetName(int32_t index)
{
    // The text belongs to the table: the pointer holds until this slot's name changes or the table
    // grows.
    return Font_Exists(index) ? FontTable_Get().names[size_t(index)].c_str() : "<undefined>";
}

int32_t Font_Find(std::string_view name)
{
    for (int32_t index = 0; index < Font_Count(); ++index) {
        // The font is tested before the name, so an empty slot is passed over whatever its name.
        if (FontTable_Get().fonts[size_t(index)] && FontTable_Get().names[size_t(index)] == name)
            return index;
    }
    return -1;
}

int32_t Font_Add(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    return AddSlot(FileFont(fileName, size, bold, italic, first, last));
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return AddSlot(SpriteFont(sprite, FrameCharacters(sprite, first, true), proportional, separation));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    return AddSlot(SpriteFont(sprite, DecodeCharacters(characters), proportional, separation));
}

bool Font_Replace(int32_t index, const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                  int32_t last)
{
    // The range test comes first, so a bad index loads nothing. An emptied slot within range can
    // be filled this way too, and its name stays cleared.
    return InRange(index) && ReplaceSlot(index, FileFont(fileName, size, bold, italic, first, last));
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return InRange(index) &&
           ReplaceSlot(index, SpriteFont(sprite, FrameCharacters(sprite, first, false), proportional, separation));
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation)
{
    return InRange(index) &&
           ReplaceSlot(index, SpriteFont(sprite, DecodeCharacters(characters), proportional, separation));
}

bool Font_Delete(int32_t index)
{
    if (!Font_Exists(index))
        return false;
    // Erasing the elements would shift every later font to another index, so the slot is emptied
    // in place.
    FontTable_Get().fonts[size_t(index)].reset();
    FontTable_Get().names[size_t(index)].clear();
    return true;
}

void Font_InitTextures(const ByteSpan& data)
{
    for (std::unique_ptr<CFontCL>& font : FontTable_Get().fonts) {
        if (!font)
            continue;
        // The page entry is read first, so that InitTexture runs with it in place.
        font->ReadPageEntry(data);
        font->InitTexture();
    }
}

void Font_FreeTextures()
{
    for (std::unique_ptr<CFontCL>& font : FontTable_Get().fonts) {
        if (font)
            font->FreeTexture();
    }
}
