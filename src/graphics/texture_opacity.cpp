/*
 * Tells whether a texture-page entry drawn with stage 0's current addressing can only give alpha
 * 255, and which inner part of it surely does. Both questions go through one lookup, which checks
 * the entry and its texture, searches the answers already kept, and on a miss reads the pixels
 * back and works out both answers together. Kept answers hold for one value of the texture
 * objects' pixel-change count and are all dropped when it moves. The sampler state for the draw
 * must be set before asking.
 */
#include "graphics/texture_opacity.h"

#include <algorithm>
#include <vector>

#include "graphics/capture.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/texture_table.h"

namespace {

using Known = TextureOpacityCache::Known;

// A texel index past the texture's side, as the addressing takes it back into the texture.
int32_t Addressed(int32_t index, int32_t side, bool wrap)
{
    // Adding the side brings a negative remainder back into range: with side 64, index -1 gives 63
    // and index 64 gives 0. Clamped, they give 0 and 63.
    if (wrap) return (index % side + side) % side;
    return std::clamp(index, 0, side - 1);
}

bool ReadOpaque(GRTextureHandle texture, const GRTexture& o, const Known& area)
{
    const int32_t left = area.x - 1, top = area.y - 1, width = area.width + 2, height = area.height + 2;
    const bool inside = left >= 0 && top >= 0 && left + width <= o.width && top + height <= o.height;
    // A ring past the texture's edge is read where the addressing takes it: the whole texture.
    const int32_t readLeft = inside ? left : 0, readTop = inside ? top : 0;
    // When the ring fits, only its rectangle is read and Addressed changes no index; subtracting
    // readLeft and readTop makes the indices relative to the block read.
    const int32_t readWidth = inside ? width : o.width, readHeight = inside ? height : o.height;
    const std::vector<uint32_t> pixels = GRTexture_ReadPixels(texture, readLeft, readTop, readWidth, readHeight);
    // A read of any other size counts as not opaque, which also keeps the indexing below in
    // bounds.
    if (pixels.size() != size_t(readWidth) * size_t(readHeight)) return false;
    for (int32_t row = top; row < top + height; ++row) {
        const int32_t y = Addressed(row, o.height, area.wrapV) - readTop;
        for (int32_t column = left; column < left + width; ++column) {
            const int32_t x = Addressed(column, o.width, area.wrapU) - readLeft;
            if (pixels[size_t(y) * size_t(readWidth) + size_t(x)] >> 24 != 0xFFu) return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// The largest rectangle of opaque texels within the source rectangle (the tallest-bar-in-a-histogram
// walk over its rows), shrunk by the two-texel ring: empty when none is left.
void FindOpaqueInside(GRTextureHandle texture, const Known& area, int16_t (&inside)[4])
{
    for (int16_t& side : inside) side = 0;
    const int32_t width = area.width, height = area.height;
    const std::vector<uint32_t> pixels = GRTexture_ReadPixels(texture, area.x, area.y, width, height);
    if (pixels.size() != size_t(width) * size_t(height)) return;
    // The extra last bar stays 0, so at column == width it pops every bar still standing, and
    // rectangles touching the right edge are measured too.
    std::vector<int32_t> tall(size_t(width) + 1, 0), stack;
    int64_t best = 0;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column)
            tall[size_t(column)] = pixels[size_t(row) * size_t(width) + size_t(column)] >> 24 == 0xFFu ? tall[size_t(column)] + 1 : 0;
        stack.clear();
        for (int32_t column = 0; column <= width; ++column) {
            // The stack holds columns of rising height, so a popped bar spans from just after the
            // column left below it to just before this one.
            while (!stack.empty() && tall[size_t(stack.back())] >= tall[size_t(column)]) {
                const int32_t bar = tall[size_t(stack.back())];
                stack.pop_back();
                const int32_t left = stack.empty() ? 0 : stack.back() + 1;
                const int64_t size = int64_t(bar) * (column - left);
                if (bar > 0 && size > best) {
                    best = size;
                    // For an 8 x 8 source that is all opaque, the last row pops bar 8 with left 0
                    // at column 8, which gives 2, 2, 6, 6.
                    inside[0] = int16_t(left + 2);
                    inside[1] = int16_t(row + 1 - bar + 2);
                    inside[2] = int16_t(column - 2);
                    inside[3] = int16_t(row + 1 - 2);
                }
            }
            stack.push_back(column);
        }
    }
    if (inside[2] <= inside[0] || inside[3] <= inside[1])
        for (int16_t& side : inside) side = 0;
}

// The entry's answers, read once while no texture's pixels change; null when they cannot be known.
const Known* Answers(const TexturePageEntry& entry)
{
    const TextureTableEntry* table = Texture_Entry(entry.texture);
    if (!table || entry.sourceWidth <= 0 || entry.sourceHeight <= 0) return nullptr;
    const GRTexture* o = GRTexture_Get(table->texture);
    // Addressed divides by the side or clamps to side - 1, so both sides must be above 0.
    if (!o || o->renderTarget || o->levels != 1 || o->width <= 0 || o->height <= 0) return nullptr;
    TextureOpacityCache& cache = TextureOpacityPass.Get();
    if (cache.pixelChanges != TextureObjects_State().pixelChanges) {
        cache.known.clear();
        cache.pixelChanges = TextureObjects_State().pixelChanges;
    }
    // The addressing is part of the key: the same rectangle at a texture's edge has other ring
    // texels when wrapped than when clamped.
    const Known area{table->texture,
                     entry.sourceX,
                     entry.sourceY,
                     entry.sourceWidth,
                     entry.sourceHeight,
                     GpuStates().GetSamplerState(0, kSamplerAddressU) == 0,
                     GpuStates().GetSamplerState(0, kSamplerAddressV) == 0,
                     false,
                     {}};
    for (const Known& known : cache.known)
        if (known.texture == area.texture && known.x == area.x && known.y == area.y && known.width == area.width &&
            known.height == area.height && known.wrapU == area.wrapU && known.wrapV == area.wrapV)
            return &known;
    Known answer = area;
    answer.opaque = ReadOpaque(table->texture, *o, area);
    const bool inTexture = area.x >= 0 && area.y >= 0 && area.x + area.width <= o->width && area.y + area.height <= o->height;
    // This search reads without addressing; for a rectangle reaching outside the texture, `inside`
    // stays all zero.
    if (inTexture) FindOpaqueInside(table->texture, area, answer.inside);
    // Reading may make the device texture and so count as a change: what was read stays true.
    cache.pixelChanges = TextureObjects_State().pixelChanges;
    // Failed reads are kept too, as not opaque, so they are not tried again until the count moves.
    // The pointer returned lasts only until the next lookup adds or clears answers.
    cache.known.push_back(answer);
    return &cache.known.back();
}

}  // namespace

bool TexturePage_SamplesOpaque(const TexturePageEntry& entry)
{
    const Known* known = Answers(entry);
    return known && known->opaque;
}

bool TexturePage_OpaqueInside(const TexturePageEntry& entry, int32_t (&inside)[4])
{
    const Known* known = Answers(entry);
    // An empty rectangle is stored as zeros and fails here, leaving the caller's array untouched.
    if (!known || known->inside[2] <= known->inside[0] || known->inside[3] <= known->inside[1]) return false;
    for (int32_t i = 0; i < 4; ++i) inside[i] = known->inside[i];
    return true;
}
