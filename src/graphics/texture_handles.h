#pragma once
// Texture handles as scripts hold them: a number that is either a texture-table index or names a
// texture-page entry. A handle counts as a page entry when, taken as a signed number, it is greater
// than the number of textures in the table; any other value is a texture index. Page-entry handles
// are kTexturePageHandleBase plus a slot of this table, which keeps a copy of each entry handed out
// (an entry handed out twice has one handle), so a handle never holds an address and an entry whose
// sprite or background is gone still reads as the copy it was.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/pass_slot.h"
#include "graphics/texture_pages.h"

constexpr int32_t kTexturePageHandleBase = 0x40000000;

struct TextureHandleState {
    std::vector<TexturePageEntry> entries;
    std::map<std::array<int16_t, 11>, int32_t> slotOfEntry;
};
extern constinit PassSlot<TextureHandleState> TextureHandlesPass;
inline TextureHandleState& TextureHandles_State() { return TextureHandlesPass.Get(); }

// The handle of a page entry.
int32_t TextureHandle_FromPageEntry(const TexturePageEntry& entry);
// Whether the handle counts as a page entry (above the table's texture count).
bool TextureHandle_IsPageEntry(int32_t handle);
// The entry a page-entry handle names; null for a texture index or a handle this table never gave.
const TexturePageEntry* TextureHandle_PageEntry(int32_t handle);
// The texture-table index behind a handle: the index itself, or the page entry's texture (-1 for a
// page-entry handle this table never gave).
int32_t TextureHandle_TextureIndex(int32_t handle);
