#pragma once
// Whether drawing a texture-page image can only give opaque pixels, known from the texture's pixels
// read back from the device once and kept until any texture's pixels change.
#include <cstdint>
#include <vector>

#include "core/pass_slot.h"
#include "graphics/texture_pages.h"

// What was read, valid while the texture objects' pixel-change count stays at `pixelChanges`.
struct TextureOpacityCache {
    struct Known {
        GRTextureHandle texture;
        int16_t x, y, width, height;
        bool wrapU, wrapV;
        bool opaque;
        int16_t inside[4];   // OpaqueInside's rectangle, in texels of the source rectangle
    };
    uint64_t pixelChanges = 0;
    std::vector<Known> known;
};
extern constinit PassSlot<TextureOpacityCache> TextureOpacityPass;

// True when every texel a quad of the entry drawn now can sample has alpha 255: its source
// rectangle and the ring of texels around it, reached through stage 0's addressing (linear
// filtering reaches half a texel past the rectangle, and a coordinate rounded a little past an edge
// reaches the next texel with point filtering too). False when that is not known: no device, a
// render target or a texture with mip levels, or pixels that cannot be read back.
bool TexturePage_SamplesOpaque(const TexturePageEntry& entry);

// A large rectangle of the entry's source rectangle, in its texels ([left, right) x [top, bottom)
// from its top-left texel), within which every sample a quad of the entry drawn now takes has
// alpha 255 with either filter: the rectangle and a ring of two texels around it are opaque and
// inside the source rectangle. False when there is none, or it is not known (as above).
bool TexturePage_OpaqueInside(const TexturePageEntry& entry, int32_t (&inside)[4]);
