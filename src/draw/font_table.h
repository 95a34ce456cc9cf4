#pragma once
// The table of every font: slots by asset index, each with its font (null: empty) and name. The
// game data's FONT chunk fills the first slots; fonts added at run time take the next index and are
// named "__newfont<index>". A deleted font leaves an empty slot. Names are found by exact text, the
// first filled slot answering.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "draw/font.h"
#include "core/pass_slot.h"

struct FontTableState {
    std::vector<std::unique_ptr<CFontCL>> fonts;
    std::vector<std::string> names;
    // The character of each entry 0..255 of the game data's character map (the sprite fonts of
    // Font_AddSprite read it); entry i holds i until the game data gives its own.
    std::array<uint16_t, 256> characterMap{};
};

// An empty table with the plain character map: the table a pass begins with.
FontTableState FontTable_Fresh();
extern constinit PassSlot<FontTableState> FontsPass;
inline FontTableState& FontTable_Get() { return FontsPass.Get(); }

// Makes `count` empty slots (the FONT loader fills them with Font_Fill).
void Font_MakeSlots(int32_t count);
void Font_Fill(int32_t index, std::unique_ptr<CFontCL> font, const std::string& name);
void Font_SetCharacterMap(const std::array<uint16_t, 256>& map);

int32_t Font_Count();
bool Font_Exists(int32_t index);
// The font in the slot, or null for an empty slot or an index out of range.
CFontCL* Font_Get(int32_t index);
// "<undefined>" for an empty slot or an index out of range.
const char* Font_GetName(int32_t index);
// The first filled slot of exactly that name, or -1.
int32_t Font_Find(std::string_view name);

// A font from a font file (see CFontCL::LoadFreeType); a file that cannot be used still takes the
// slot with an empty font. Answers the index.
int32_t Font_Add(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
// A sprite font whose frame i stands for entry first + i of the character map. Answers the index.
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
// A sprite font whose frames stand for the characters of the UTF-8 text in order.
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
// The replacements build the new font, then put it in place of the old one (the name stays). False
// when the index is out of range.
bool Font_Replace(int32_t index, const char* fileName, int32_t size, bool bold, bool italic, int32_t first,
                  int32_t last);
// Frame i stands for character first + i itself.
bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation);
// Destroys the font and empties the slot; false when there is none.
bool Font_Delete(int32_t index);

// The game data's fonts read their texture-page entries from the data (their texture indices are
// rewritten by then), and every font makes its own texture.
void Font_InitTextures(const ByteSpan& data);
// Every font lets its own texture go.
void Font_FreeTextures();
