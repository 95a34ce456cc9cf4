#pragma once
// The texture-page table: where the game data keeps its texture-page entries, and the textures
// made for its texture entries (indices of the texture table). A texture-page entry is 22 bytes; its
// texture index, the signed 16-bit value at byte 20, is rewritten in place to the texture-table index
// of the texture made for that index. The chunk loaders hand the lists over; this table reads the
// entries through the checked little-endian readers and never keeps a pointer into the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_span.h"
#include "core/pass_slot.h"
#include "graphics/texture_objects.h"

constexpr size_t kTexturePageEntrySize = 22;
constexpr size_t kTexturePageTextureField = 20;

struct TexturePageState {
    // The list of texture-page entry offsets: `pageCount` words from `pageListOffset`.
    size_t pageListOffset = 0;
    uint32_t pageCount = 0;
    // The texture id made for each texture entry, in entry order.
    std::vector<int32_t> textureIds;
};
extern constinit PassSlot<TexturePageState> TexturePagesPass;
inline TexturePageState& TexturePages_State() { return TexturePagesPass.Get(); }

// Forgets the lists and the ids (the game data they describe is gone).
void TexturePages_ResetState();

// Keeps the list of `count` entry offsets at `listOffset` (the words themselves lie inside the
// data). Null when every entry lies inside the data; otherwise what is wrong, and nothing is kept.
const char* TexturePages_Keep(const ByteSpan& data, size_t listOffset, uint32_t count);

// Makes one texture-table texture per texture entry {flags, image offset} of the list of
// `count` entry offsets at `listOffset`. An image that starts before `imagesEnd` (the end of the
// chunk holding them) runs to the next image's start or to `imagesEnd`, whichever comes first; one
// that starts at or after it runs to the next image's start or the end of the data. Null when every
// entry lies inside the data (the ids are kept); otherwise what is wrong, and no id is kept. With
// ImageKeeping::InPlace the textures read their images from the data, which must stay until they are
// freed or GRTexture_CopyImagesWithin names it.
const char* TexturePages_MakeTextures(const ByteSpan& data, size_t listOffset, uint32_t count, size_t imagesEnd,
                                      ImageKeeping keeping = ImageKeeping::Copy);

// Rewrites each kept texture-page entry's texture index, in `bytes` (the writable bytes behind
// `data`), to the id of its texture. An index outside the textures, or an entry that an earlier
// rewrite moved outside the data, prints "what!!!!\n" and keeps its value. Nothing without bytes.
void TexturePages_BindTextures(const ByteSpan& data, uint8_t* bytes);

// One image on a texture page. Images are trimmed of empty borders when packed: the whole frame is
// frame width x frame height, the kept pixels occupy the target rectangle inside it and lie on the
// page in the source rectangle (scaled into the target when the sizes differ).
struct TexturePageEntry {
    int16_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    int16_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
    int16_t frameWidth = 0, frameHeight = 0;
    int16_t texture = -1;   // the texture-table index of its page
};

// Reads the entry at `offset` (11 little-endian signed 16-bit fields in the order above); false
// when it does not lie inside the data.
bool TexturePage_Read(const ByteSpan& data, size_t offset, TexturePageEntry& entry);
