#pragma once
// The texture table: every texture the runner draws with has a small index here (texture pages,
// surfaces, sprite and background images made at run time, font sheets). An entry holds the texture
// object and the size of the image in it; texture coordinates are pixel positions times the inverse
// size of the texture, which can be larger than the image. Indices stay valid for the whole run: a
// freed entry is only taken again by the next creation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/texture_objects.h"
#include "core/pass_slot.h"

class CBitmap32;

struct TextureTableEntry {
    GRTextureHandle texture = kNoTexture;   // none when the texture could not be made
    int16_t width = 0;                      // the image's size, not the texture's
    int16_t height = 0;
    float inverseWidth = 1.0f;              // 1 / the texture's width; 1 without a texture
    float inverseHeight = 1.0f;
    bool inUse = false;
};

struct TextureTableState {
    std::vector<TextureTableEntry> entries;
    bool cornerIds = false;   // the quad drawers mark their corners in the vertex colours
};
extern constinit PassSlot<TextureTableState> TextureTablePass;
inline TextureTableState& TextureTable_State() { return TextureTablePass.Get(); }
// Empties the table; the textures themselves belong to the texture objects' reset.

// The first entry not in use, else a new one at the end.
int32_t Texture_AllocEntry();
// An empty texture: for a surface (render target) or a font sheet. Kind 1 and 2 ask the device for
// format kinds 12 and 13, any other 32-bit ARGB.
int32_t Texture_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool extra, int32_t kind);
// An entry for a texture made elsewhere, its image filling the texture.
int32_t Texture_AddGRTexture(GRTextureHandle texture, int32_t width, int32_t height);
// Raw 32-bit pixels when `bytes` is width x height x 4, else an encoded image.
int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, size_t bytes);
// A texture from an encoded image in memory (the texture pages of the game data).
int32_t Texture_CreateFromImage(const uint8_t* data, size_t size, bool onDemandHint,
                                ImageKeeping keeping = ImageKeeping::Copy);
// -1 for an invalid bitmap.
int32_t Texture_CreateFromBitmap(const CBitmap32& bitmap);
// White pixels with the bytes as their alpha; -1 when the texture did not take them.
int32_t Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha);
void Texture_Free(int32_t index);
bool Texture_Exists(int32_t index);
// The entry, or null for an index that is not in use. Inline: every quad drawn looks up its texture.
inline TextureTableEntry* Texture_Entry(int32_t index)
{
    std::vector<TextureTableEntry>& entries = TextureTable_State().entries;
    return index >= 0 && size_t(index) < entries.size() && entries[size_t(index)].inUse ? &entries[size_t(index)]
                                                                                         : nullptr;
}
// The fraction of the texture the image uses (1.0 for a bad index).
float Texture_GetWidth(int32_t index);
float Texture_GetHeight(int32_t index);
// Makes the entry's device texture ahead of its first use.
void Texture_Preload(int32_t index);
// The residency priority of the entry's texture object (GRTexture_SetPriority); nothing for a bad
// index.
void Texture_SetPriority(int32_t index, uint32_t priority);
GRTextureHandle Texture_GetDeviceTexture(int32_t index);
// Lets every device texture go; each is made again when next used.
void Texture_FlushAll();
// Frees every surface and every texture in use, and empties the table.
void Texture_FreeAll();
// Empties the table and leaves the texture objects as they are.
void Texture_FreeTable();
// The game's end: every texture and the table go.
void Texture_Quit();
