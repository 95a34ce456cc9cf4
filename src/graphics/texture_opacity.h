#pragma once
// Whether drawing a texture-page image can only give opaque pixels, known from the texture's pixels
// read back from the device once and kept until any texture's pixels change.
#include "graphics/texture_pages.h"

// True when every texel a quad of the entry drawn now can sample has alpha 255: its source
// rectangle and the ring of texels around it, reached through stage 0's addressing (linear
// filtering reaches half a texel past the rectangle, and a coordinate rounded a little past an edge
// reaches the next texel with point filtering too). False when that is not known: no device, a
// render target or a texture with mip levels, or pixels that cannot be read back.
bool TexturePage_SamplesOpaque(const TexturePageEntry& entry);
