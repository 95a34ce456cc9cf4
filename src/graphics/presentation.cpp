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
    const float w = float(width), h = float(height);
    float offsetX = 0.0f, offsetY = 0.0f, right = w, bottom = h;
    if (keepAspect) {
        const float aspect = sw / sh;
        if (h > w / aspect) {
            const float shown = (sh / sw) * w;
            offsetY = (h - shown) * 0.5f;
            bottom = offsetY + shown;
        } else if (w / aspect > h) {
            const float shown = h * aspect;
            offsetX = (w - shown) * 0.5f;
            right = shown + offsetX;
        }
    }
    Surface_DrawStretched(surface, float(x) + offsetX, float(y) + offsetY, right - offsetX, bottom - offsetY,
                          0xFFFFFF, 1.0f);
    GraphicsFlush();
    if (setStates) g_GPUStates.FlushAll();
}
