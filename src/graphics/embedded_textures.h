#pragma once
// The images a program carries inside itself (particle shapes, the debug overlay's font): a table
// of a 32-bit count, then per image its 32-bit size and its 32-bit offset from the table's start,
// all little-endian. The program hands its table over at start-up; textures are made from its
// images by index. A program that draws its images itself hands over a maker instead, so that an
// image costs nothing until its texture is first asked for.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "graphics/texture_objects.h"
#include "core/pass_slot.h"

// Image `index`'s encoded bytes, for an index from 0 to the maker's count - 1; made on the first
// ask, the same bytes on every later one, and they outlive every pass.
using EmbeddedImageMaker = ByteSpan (*)(int32_t index);

struct EmbeddedTextureState {
    const uint8_t* table = nullptr;   // the program's own bytes, which outlive every pass
    size_t size = 0;
    EmbeddedImageMaker maker = nullptr;   // in place of a table
    int32_t makerCount = 0;
};
extern constinit PassSlot<EmbeddedTextureState> EmbeddedTexturesPass;
inline EmbeddedTextureState& EmbeddedTextures_State() { return EmbeddedTexturesPass.Get(); }

// Remembers the table (null forgets it), in place of any maker.
void EmbeddedTexture_Init(const uint8_t* table, size_t size);
// Remembers a maker of `count` images (null or a count below 1 forgets it), in place of any table.
void EmbeddedTexture_InitMaker(EmbeddedImageMaker maker, int32_t count);
// Images in the table or of the maker; 0 without either. A table count whose entries do not fit in
// the table counts only those that do.
int32_t EmbeddedTexture_Count();
// A texture from image `index` (format kind 0, made on demand when textures are); none for an index
// outside the table, an image that lies outside it or one that does not decode. Of a maker's images
// only image `index` is asked for.
GRTextureHandle EmbeddedTexture_Create(int32_t index, TextureInfo* info = nullptr);
