/*
 * Moves rectangles of pixels between the device and memory, and from one texture to another. Each
 * public function first gives up without a device, then flushes pending drawing so that earlier
 * draws are in the pixels, gets its textures through Ready, clips the rectangle and ends in one
 * device call. Room left in a texture or target is worked out in 64 bits, so a far-off corner
 * cannot wrap around into a size that looks valid.
 */
#include "graphics/capture.h"

#include <algorithm>
#include <cstring>

#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/surface_render_targets.h"

namespace {

// Handles count from 1, so handle 1 is objects[0]. The result points into the shared table itself,
// and is null for no texture, a handle past the end or an entry not in use.
GRTexture* Object(GRTextureHandle texture)
{
    auto& objects = TextureObjects_State().objects;
    if (texture == kNoTexture || texture > objects.size() || !objects[texture - 1].inUse) return nullptr;
    return &objects[texture - 1];
}

// The texture made if it is missing, then marked as holding what was drawn into it.
GRTexture* Ready(GRTextureHandle texture)
{
    GRTexture_EnsureCreated(texture);
    // Looked up after the call above, which may fail: a texture with no device texture, or with
    // one from another device epoch, counts as none.
    GRTexture* o = Object(texture);
    if (!o || o->deviceTexture == 0 || o->deviceEpoch != Graphics_Device().Epoch()) return nullptr;
    if (o->flags & kTextureResolvePending) GRTexture_ResolveTarget(texture);
    return o;
}

}  // namespace

std::vector<uint32_t> Screen_ReadPixels(int32_t boundWidth, int32_t boundHeight, int32_t x, int32_t y, int32_t& width,
                                        int32_t& height)
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return {};
    GraphicsFlush();
    // A negative corner moves to 0 without shortening the size: x -10 with width 50 reads columns
    // 0 to 49.
    x = std::max(x, 0);
    y = std::max(y, 0);
    // With a bound of 640, x 600 and width 100 become width 40. A corner beyond the bound gives a
    // size of 0 or less, which ends the read.
    width = int32_t(std::min<int64_t>(width, int64_t(boundWidth) - x));
    height = int32_t(std::min<int64_t>(height, int64_t(boundHeight) - y));
    if (width <= 0 || height <= 0) return {};
    int32_t sourceWidth = DeviceSetup_State().backBufferWidth, sourceHeight = DeviceSetup_State().backBufferHeight;
    const GRTextureHandle target = RenderTargets_State().current.slots[0];
    if (target != kNoTexture) {
        const GRTexture* o = Ready(target);
        if (!o) return {};
        sourceWidth = o->width;
        sourceHeight = o->height;
    }
    // The bound may be larger than what is really being drawn into, so the size is clipped again
    // to the target, or to the back buffer when slot 0 has none.
    width = int32_t(std::min<int64_t>(width, int64_t(sourceWidth) - x));
    height = int32_t(std::min<int64_t>(height, int64_t(sourceHeight) - y));
    if (width <= 0 || height <= 0) return {};
    std::vector<uint32_t> block(size_t(width) * size_t(height));
    if (!device.ReadPixels(x, y, width, height, block.data())) return {};
    return block;
}

std::vector<uint32_t> GRTexture_ReadPixels(GRTextureHandle texture, int32_t x, int32_t y, int32_t width,
                                           int32_t height)
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return {};
    GraphicsFlush();
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (width <= 0 || height <= 0) return {};
    const GRTexture* o = Ready(texture);
    if (!o) return {};
    // n x m is the part inside the texture. The width and height asked for stay as they are, since
    // they shape the block returned.
    const int32_t n = int32_t(std::min<int64_t>(width, int64_t(o->width) - x));
    const int32_t m = int32_t(std::min<int64_t>(height, int64_t(o->height) - y));
    if (n <= 0 || m <= 0) return {};
    std::vector<uint32_t> part(size_t(n) * size_t(m));
    if (!device.ReadTexture(o->deviceTexture, x, y, n, m, part.data())) return {};
    // ReadTexture fills rows n pixels long, so they are spread out to rows of width here. Reading
    // 4 pixels from x 2 of a texture 4 wide gives 2 read pixels and 2 zeros in each row.
    std::vector<uint32_t> block(size_t(width) * size_t(height), 0);
    for (int32_t row = 0; row < m; ++row)
        std::memcpy(&block[size_t(row) * size_t(width)], &part[size_t(row) * size_t(n)], size_t(n) * 4);
    return block;
}

void GRTexture_WritePixels(const uint32_t* pixels, GRTextureHandle texture, int32_t x, int32_t y, int32_t width,
                           int32_t height)
{
    GraphicsDevice& device = Graphics_Device();
    if (!pixels || !device.IsInitialised()) return;
    GraphicsFlush();
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (width <= 0 || height <= 0) return;
    GRTexture* o = Ready(texture);
    // The block holds 32-bit words, so a texture of another pixel size or a compressed one is left
    // untouched.
    if (!o || TextureFormat_PixelBytes(o->format) != 4 || TextureFormat_IsCompressed(o->format)) return;
    const int32_t n = int32_t(std::min<int64_t>(width, int64_t(o->width) - x));
    const int32_t m = int32_t(std::min<int64_t>(height, int64_t(o->height) - y));
    if (n <= 0 || m <= 0) return;
    // The step between source rows is the whole row, not the clipped part: with width 10 and n 6
    // it is 40 bytes, of which 24 are used.
    const size_t pitch = size_t(width) * 4;
    // A memory copy held in the image the texture was made from is taken out of it first: the
    // texture made again must show these pixels, not the image's.
    if (o->copyInSource) GRTexture_Pixels(texture);
    if (!o->pixels.empty()) {
        // The memory copy keeps the new pixels too, so a texture made again shows them.
        for (int32_t row = 0; row < m; ++row)
            std::memcpy(&o->pixels[size_t(y + row) * size_t(o->width) + size_t(x)], pixels + size_t(row) * size_t(width),
                        size_t(n) * 4);
    }
    ++TextureObjects_State().pixelChanges;
    device.WriteTexture(o->deviceTexture, 0, x, y, n, m, reinterpret_cast<const uint8_t*>(pixels), pitch);
}

void GRTexture_CopyRect(GRTextureHandle destination, int32_t dx, int32_t dy, GRTextureHandle source, int32_t sx,
                        int32_t sy, int32_t width, int32_t height)
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return;
    // A destination kept as grey and alpha takes 32 bits first: what is copied need not be grey.
    if (const GRTexture* kept = Ready(destination); kept && kept->deviceGrey) GRTexture_Pixels(destination);
    // Asked for again, because taking the pixels above may have changed the destination's object.
    const GRTexture* to = Ready(destination);
    const GRTexture* from = Ready(source);
    if (!to || !from) return;
    GraphicsFlush();
    // With sx -3, dx 5 and width 10 this gives sx 0, dx 8 and width 7. The destination steps that
    // follow can only raise sx and sy, so the source corner stays at 0 or more.
    if (sx < 0) { width += sx; dx -= sx; sx = 0; }
    if (sy < 0) { height += sy; dy -= sy; sy = 0; }
    if (dx < 0) { width += dx; sx -= dx; dx = 0; }
    if (dy < 0) { height += dy; sy -= dy; dy = 0; }
    width = int32_t(std::min<int64_t>({width, int64_t(to->width) - dx, int64_t(from->width) - sx}));
    height = int32_t(std::min<int64_t>({height, int64_t(to->height) - dy, int64_t(from->height) - sy}));
    if (width <= 0 || height <= 0) return;
    ++TextureObjects_State().pixelChanges;
    device.CopyTexture(to->deviceTexture, dx, dy, from->deviceTexture, sx, sy, width, height);
}
