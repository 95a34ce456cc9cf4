#pragma once
// The images the runner carries inside itself, as one embedded image table (a 32-bit count, then
// per image its 32-bit size and offset from the table's start): 17 images, of which entry 0 is a
// plain white 64 x 64 square, entries 1 to 14 the particle shapes and entry 15 the debug overlay's
// 256 x 128 font, all DXT5 DDS files, and entry 16 a 1024 x 1024 colour palette as an indexed PNG. The
// pictures are our own, drawn by the code that knows them (the particle shapes and the built-in
// font's face); the table is made once per process.
#include <cstddef>
#include <cstdint>

#include "graphics/texture_objects.h"

constexpr int32_t kRunnerImageCount = 17;
constexpr int32_t kRunnerImageFirstParticleShape = 1;
constexpr int32_t kRunnerImageOverlayFont = 15;
constexpr int32_t kRunnerImagePalette = 16;
constexpr int32_t kRunnerImagePaletteSide = 1024;

struct RunnerImageTable {
    const uint8_t* bytes;
    size_t size;
};
// The table, made on first use.
RunnerImageTable RunnerImages_Table();
// Hands the table to the embedded textures (start-up does it; so does the first texture asked for
// while none is handed over).
void RunnerImages_Register();
// A texture object from image `index` of the table; none outside it.
GRTextureHandle RunnerImages_Texture(int32_t index, TextureInfo* info = nullptr);
