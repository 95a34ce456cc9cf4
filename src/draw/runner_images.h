#pragma once
// The images the runner carries inside itself, handed to the embedded textures: 17 images, of which
// image 0 is a plain white 64 x 64 square, images 1 to 14 the particle shapes and image 15 the debug
// overlay's 256 x 128 font, all DXT5 DDS files, and image 16 a 1024 x 1024 colour palette as an
// indexed PNG. The pictures are our own, drawn by the code that knows them (the particle shapes and
// the built-in font's face); each image is made once per process, when it is first asked for, so a
// run pays only for the textures it makes.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "graphics/texture_objects.h"

constexpr int32_t kRunnerImageCount = 17;
constexpr int32_t kRunnerImageFirstParticleShape = 1;
constexpr int32_t kRunnerImageOverlayFont = 15;
constexpr int32_t kRunnerImagePalette = 16;
constexpr int32_t kRunnerImagePaletteSide = 1024;

// Image `index`'s encoded file, made on first use (safe from any thread); empty outside 0 to 16.
ByteSpan RunnerImages_Image(int32_t index);
// Hands the images to the embedded textures (start-up does it; so does the first texture asked for
// while none are handed over).
void RunnerImages_Register();
// A texture object from image `index`; none outside 0 to 16.
GRTextureHandle RunnerImages_Texture(int32_t index, TextureInfo* info = nullptr);
