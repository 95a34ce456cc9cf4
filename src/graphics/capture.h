#pragma once
// Pixels between the device and memory: rectangles of the current target (the screen, or the
// surface drawn into) and of texture objects read into blocks, blocks written into textures, and
// rectangles copied between textures. A block is width x height 0xAARRGGBB words, rows top-down
// with no gaps; an empty block is none.
#include <cstdint>
#include <vector>

#include "graphics/texture_objects.h"

// A rectangle of the current target, the area asked for being no larger than `boundWidth` x
// `boundHeight`: negative x and y become 0 and the size is clipped to the bound and to the target,
// the clipped size written back. None when nothing is left or there is no device.
std::vector<uint32_t> Screen_ReadPixels(int32_t boundWidth, int32_t boundHeight, int32_t x, int32_t y, int32_t& width,
                                        int32_t& height);
// A width x height block, zero-filled, holding at its top-left the part of the rectangle that lies
// inside the texture (negative x and y become 0). None when nothing of it lies inside or the texture
// cannot be read.
std::vector<uint32_t> GRTexture_ReadPixels(GRTextureHandle texture, int32_t x, int32_t y, int32_t width,
                                           int32_t height);
// Writes the top-left of a block whose rows are `width` pixels long into the texture at (x, y),
// clipped to the texture. Nothing when nothing is left.
void GRTexture_WritePixels(const uint32_t* pixels, GRTextureHandle texture, int32_t x, int32_t y, int32_t width,
                           int32_t height);
// Copies a rectangle of one texture into another: a negative source or destination corner shortens
// the rectangle and moves the other corner by as much, and the rectangle is clipped to both.
void GRTexture_CopyRect(GRTextureHandle destination, int32_t dx, int32_t dy, GRTextureHandle source, int32_t sx,
                        int32_t sy, int32_t width, int32_t height);
