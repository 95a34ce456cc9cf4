#pragma once
// The images a program carries inside itself (particle shapes, the debug overlay's font): a table
// of a 32-bit count, then per image its 32-bit size and its 32-bit offset from the table's start,
// all little-endian. The program hands its table over at start-up; textures are made from its
// images by index.
#include <cstddef>
#include <cstdint>

#include "graphics/texture_objects.h"

struct EmbeddedTextureState {
    const uint8_t* table = nullptr;   // the program's own bytes, which outlive every pass
    size_t size = 0;
};
EmbeddedTextureState& EmbeddedTextures_State();
void EmbeddedTextures_ResetState();

// Remembers the table (null forgets it).
void EmbeddedTexture_Init(const uint8_t* table, size_t size);
// Images in the table; 0 without one. A count whose entries do not fit in the table counts only
// those that do.
int32_t EmbeddedTexture_Count();
// A texture from image `index` (format kind 0, made on demand when textures are); none for an index
// outside the table, an image that lies outside it or one that does not decode.
GRTextureHandle EmbeddedTexture_Create(int32_t index, TextureInfo* info = nullptr);
