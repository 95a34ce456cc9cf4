#pragma once
// The table of every sprite: slots by asset index, each with its sprite (null: empty) and name.
// Slots are never removed; a deleted sprite leaves an empty slot and new sprites take the next
// index. Names are found by their text: the first slot filled under a name answers for it until it
// is deleted.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/byte_span.h"
#include "draw/sprite.h"
#include "core/pass_slot.h"

struct SpriteTableState {
    std::vector<std::unique_ptr<CSprite>> sprites;
    std::vector<std::string> names;
    std::unordered_map<std::string, int32_t> nameIndex;
};

extern constinit PassSlot<SpriteTableState> SpritesPass;
inline SpriteTableState& SpriteTable_Get() { return SpritesPass.Get(); }
// Empties the table (before game data is loaded, and at each restart).
void SpriteTable_Reset();

// The bytes [data, data + size) are about to go: sprites whose packed masks are read there copy them.
void SpriteTable_CopyPackedMasksWithin(const uint8_t* data, size_t size);

// Readies every sprite for drawing once the game data's textures are bound (the graphics start-up):
// frames in the game data read their page entries from it, run-time frames get their textures.
void Sprite_InitTextures(const ByteSpan& data);

// The sprite in the slot, or null for an empty slot or an index out of range.
CSprite* Sprite_Get(int32_t index);
int32_t Sprite_Count();
// "<undefined>" for an empty slot or an index out of range.
const char* Sprite_GetName(int32_t index);
// The slot of the name, or -1.
int32_t Sprite_Find(std::string_view name);

// Makes `count` empty slots (the loader fills them with Sprite_Fill).
void Sprite_MakeSlots(int32_t count);
// Puts the sprite and its name into an existing slot.
void Sprite_Fill(int32_t index, std::unique_ptr<CSprite> sprite, const std::string& name);
// A new slot at the end holding an empty sprite named "__newsprite<index>"; answers its index.
int32_t Sprite_CreateEmpty();
// Deletes the sprite of a filled slot; false when there is none.
bool Sprite_Delete(int32_t index);

// Run-time sprites from image files (the save area first, then the game's own files). Add answers
// the new index or -1 (a missing or undecodable file takes no slot); Replace answers whether the
// slot was filled. The alpha forms keep the image's own alpha. A name that is an http(s) address is
// downloaded: Add answers the new slot at once and Replace false; the slot stays empty until the
// image arrives (asynchronous event 60), and keeps the image's alpha unless its background is removed.
int32_t Sprite_Add(const char* fileName, const SpriteImageSettings& settings);
int32_t Sprite_AddAlpha(const char* fileName, int32_t imageCount, bool precise, int32_t originX, int32_t originY);
bool Sprite_Replace(int32_t index, const char* fileName, const SpriteImageSettings& settings);
bool Sprite_ReplaceAlpha(int32_t index, const char* fileName, int32_t imageCount, bool precise, int32_t originX,
                         int32_t originY);
// A new slot holding the rectangle of the surface as one frame (left empty when the rectangle
// cannot be read); its index. The image count of the settings is not used.
int32_t Sprite_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                 const SpriteImageSettings& settings, bool preload);
// The same from the rectangle of the screen (Screen_CaptureBitmap).
int32_t Sprite_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height,
                                const SpriteImageSettings& settings, bool preload);
// The rectangle of the surface as a new last frame of the sprite, stretched to its size, keeping
// the image's alpha unless its background is removed. False when there is no such sprite, its
// frames lie in the game data, or the rectangle cannot be read.
bool Sprite_AddFromSurface(int32_t index, int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                           bool removeBackground, bool smooth);
// The same from the rectangle of the screen.
bool Sprite_AddFromScreen(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, bool removeBackground,
                          bool smooth);
// A new slot holding a copy of the sprite (frames in the game data are read back from their pages
// into frames of its own, without masks); -1 when there is none.
int32_t Sprite_Duplicate(int32_t index);
// Copies the source sprite into the target slot (made when empty); false unless both indices are
// in range and the source slot is filled.
bool Sprite_Assign(int32_t target, int32_t source);
