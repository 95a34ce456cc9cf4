#include "graphics/presentation.h"

#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"

namespace {

// The states the copy is drawn without, each off in the cache's own codes.
constexpr RenderStateIndex kStatesOff[] = {kRsCullMode, kRsDepthTest, kRsLighting, kRsFog,
                                           kRsAlphaBlending, kRsAlphaTest, kRsStencilTest};

}  // namespace

PicturePlacement Picture_Place(float sourceWidth, float sourceHeight, float width, float height, bool keepAspect)
{
    PicturePlacement place{0.0f, 0.0f, width, height};
    if (!keepAspect || sourceWidth <= 0.0f || sourceHeight <= 0.0f) return place;
    const float aspect = sourceWidth / sourceHeight;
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
    GraphicsFlush();
    if (Texture_GetDeviceTexture(Surface_GetTexture(surface)) == kNoTexture) return;
    const float sw = float(Surface_GetWidth(surface));
    const float sh = float(Surface_GetHeight(surface));
    if (setStates) {
        for (RenderStateIndex state : kStatesOff) Graphics_Device().SendRenderState(state, GpuState_DeviceValue(state, 0));
    }
    const PicturePlacement place = Picture_Place(sw, sh, float(width), float(height), keepAspect);
    Surface_DrawStretched(surface, float(x) + place.left, float(y) + place.top, place.right - place.left,
                          place.bottom - place.top, 0xFFFFFF, 1.0f);
    GraphicsFlush();
    if (setStates) g_GPUStates.FlushAll();
}
