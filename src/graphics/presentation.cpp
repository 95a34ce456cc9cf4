/*
 * Puts the application surface on the window by one of two routes. Picture_Place works out the
 * rectangle, and TexelForPixelTexture decides whether the surface covers it one to one, in which
 * case the device is asked for a direct copy. When the sizes differ or the device declines, the
 * surface is drawn stretched through the batcher. AppSurface_CopyReplacesWindow repeats the same
 * choice without drawing, so its tests must stay in step with AppSurface_DrawToWindow.
 */
#include "graphics/presentation.h"

#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// The states the copy is drawn without, each off in the cache's own codes.
constexpr RenderStateIndex kStatesOff[] = {kRsCullMode, kRsDepthTest, kRsLighting, kRsFog,
                                           kRsAlphaBlending, kRsAlphaTest, kRsStencilTest};

// The surface's device texture when the copy puts it over the window one texel to a pixel, from
// the window's corner; 0 otherwise.
uint32_t TexelForPixelTexture(int32_t surface, int32_t x, int32_t y, const PicturePlacement& place)
{
    const TextureTableEntry* entry = Texture_Entry(Surface_GetTexture(surface));
    const int32_t sw = Surface_GetWidth(surface), sh = Surface_GetHeight(surface);
    if (entry == nullptr || entry->width != sw || entry->height != sh || Shader_ChangePending()) return 0;
    // The comparison is exact: a placement off by even a fraction of a pixel goes to the stretched
    // draw.
    if (x != 0 || y != 0 || place.left != 0.0f || place.top != 0.0f || place.right != float(sw) ||
        place.bottom != float(sh))
        return 0;
    GRTexture_EnsureCreated(entry->texture);
    const GRTexture* texture = GRTexture_Get(entry->texture);
    return texture != nullptr ? texture->deviceTexture : 0;
}

PicturePlacement SurfacePlace(int32_t surface, int32_t width, int32_t height, bool keepAspect)
{
    return Picture_Place(float(Surface_GetWidth(surface)), float(Surface_GetHeight(surface)), float(width),
                         float(height), keepAspect);
}

}  // namespace

PicturePlacement Picture_Place(float sourceWidth, float sourceHeight, float width, float height, bool keepAspect)
{
    PicturePlacement place{0.0f, 0.0f, width, height};
    if (!keepAspect || sourceWidth <= 0.0f || sourceHeight <= 0.0f) return place;
    const float aspect = sourceWidth / sourceHeight;
    // A 640x480 picture in 1920x1080 would need a height of 1440, so it is fitted by height: 1440
    // wide, from 240 to 1680. In 800x800 it needs only 600, so it runs from 100 to 700 down. With
    // equal shapes neither branch applies and the whole target stands.
    if (height > width / aspect) {
        const float shown = (sourceHeight / sourceWidth) * width;
        place.top = (height - shown) * 0.5f;
        place.bottom = place.top + shown;
    } else if (width / aspect > height) {
        const float shown = height * aspect;
        place.left = (width - shown) * 0.5f;
        place.right = shown + place.left;
    }
    return place;
}

void AppSurface_DrawToWindow(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height, bool keepAspect,
                             bool setStates)
{
    // Whatever waits in the batch must be drawn under its own states before any are switched off
    // below.
    GraphicsFlush();
    if (Texture_GetDeviceTexture(Surface_GetTexture(surface)) == kNoTexture) return;
    if (setStates) {
        for (RenderStateIndex state : kStatesOff) Graphics_Device().SendRenderState(state, GpuState_DeviceValue(state, 0));
    }
    const PicturePlacement place = SurfacePlace(surface, width, height, keepAspect);
    const uint32_t whole = TexelForPixelTexture(surface, x, y, place);
    if (whole != 0 && Graphics_Device().CopyOverBackBuffer(whole, Transform_State().depth)) {
        if (setStates) GpuStates().FlushAll();
        return;
    }
    Surface_DrawStretched(surface, float(x) + place.left, float(y) + place.top, place.right - place.left,
                          place.bottom - place.top, 0xFFFFFF, 1.0f);
    // The stretched picture may still wait in the batch; it has to be drawn before the cached
    // states return.
    GraphicsFlush();
    if (setStates) GpuStates().FlushAll();
}

bool AppSurface_CopyReplacesWindow(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                   bool keepAspect)
{
    GraphicsFlush();
    if (Texture_GetDeviceTexture(Surface_GetTexture(surface)) == kNoTexture) return false;
    const uint32_t whole = TexelForPixelTexture(surface, x, y, SurfacePlace(surface, width, height, keepAspect));
    // Only the one-to-one copy can answer true; a surface that would be stretched reports false.
    return whole != 0 && Graphics_Device().CopyReplacesBackBuffer(whole, Transform_State().depth, true);
}
