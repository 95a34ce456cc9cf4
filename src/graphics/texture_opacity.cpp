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
    if (wrap) return (index % side + side) % side;
    return std::clamp(index, 0, side - 1);
}

bool ReadOpaque(GRTextureHandle texture, const GRTexture& o, const Known& area)
{
    const int32_t left = area.x - 1, top = area.y - 1, width = area.width + 2, height = area.height + 2;
    const bool inside = left >= 0 && top >= 0 && left + width <= o.width && top + height <= o.height;
    // A ring past the texture's edge is read where the addressing takes it: the whole texture.
    const int32_t readLeft = inside ? left : 0, readTop = inside ? top : 0;
    const int32_t readWidth = inside ? width : o.width, readHeight = inside ? height : o.height;
    const std::vector<uint32_t> pixels = GRTexture_ReadPixels(texture, readLeft, readTop, readWidth, readHeight);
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

bool TexturePage_SamplesOpaque(const TexturePageEntry& entry)
{
    const TextureTableEntry* table = Texture_Entry(entry.texture);
    if (!table || entry.sourceWidth <= 0 || entry.sourceHeight <= 0) return false;
    const GRTexture* o = GRTexture_Get(table->texture);
    if (!o || o->renderTarget || o->levels != 1 || o->width <= 0 || o->height <= 0) return false;
    TextureOpacityCache& cache = TextureOpacityPass.Get();
    if (cache.pixelChanges != TextureObjects_State().pixelChanges) {
        cache.known.clear();
        cache.pixelChanges = TextureObjects_State().pixelChanges;
    }
    const Known area{table->texture,
                     entry.sourceX,
                     entry.sourceY,
                     entry.sourceWidth,
                     entry.sourceHeight,
                     GpuStates().GetSamplerState(0, kSamplerAddressU) == 0,
                     GpuStates().GetSamplerState(0, kSamplerAddressV) == 0,
                     false};
    for (const Known& known : cache.known)
        if (known.texture == area.texture && known.x == area.x && known.y == area.y && known.width == area.width &&
            known.height == area.height && known.wrapU == area.wrapU && known.wrapV == area.wrapV)
            return known.opaque;
    Known answer = area;
    answer.opaque = ReadOpaque(table->texture, *o, area);
    // Reading may make the device texture and so count as a change: what was read stays true.
    cache.pixelChanges = TextureObjects_State().pixelChanges;
    cache.known.push_back(answer);
    return answer.opaque;
}
