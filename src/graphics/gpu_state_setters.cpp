#include "graphics/gpu_state_setters.h"

#include <bit>

#include "graphics/device_layer.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_objects.h"
#include "graphics/transform_stack.h"

namespace {

GpuShadowSettings g_shadow;

constexpr uint32_t kFogLinear = 3;

// 0x00BBGGRR to 0xFFRRGGBB.
uint32_t PackOpaque(uint32_t colour)
{
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

void SetStageFilters(int32_t stage, bool on)
{
    g_shadow.interpolation[stage] = on;
    g_GPUStates.SetSamplerState(stage, kSamplerMagFilter, on ? 0 : 1);
    g_GPUStates.SetSamplerState(stage, kSamplerMinFilter, on ? 0 : 1);
}

void SetStageAddressing(int32_t stage, bool repeat)
{
    g_shadow.repeat[stage] = repeat;
    g_GPUStates.SetSamplerState(stage, kSamplerAddressU, repeat ? 0 : 1);
    g_GPUStates.SetSamplerState(stage, kSamplerAddressV, repeat ? 0 : 1);
}

// The device draws fog in its shader, per pixel: table fog is always there.
void ApplyFog()
{
    if (!g_shadow.fogEnabled) {
        g_GPUStates.SetRenderState(kRsFog, 0);
        return;
    }
    g_GPUStates.SetRenderState(kRsFog, 1);
    g_GPUStates.SetRenderState(kRsFogTableMode, kFogLinear);
    g_GPUStates.SetRenderState(kRsFogColour, g_shadow.fogColour);
    GR_D3D_UpdateFogRange();
}

}  // namespace

GpuShadowSettings& GpuShadow_State() { return g_shadow; }

void GpuStates_ResetState()
{
    g_GPUStates.SetDefaults();
    g_shadow = GpuShadowSettings{};
}

void GR_D3D_SetBlendModeExt(uint32_t source, uint32_t destination)
{
    g_GPUStates.SetRenderState(kRsSourceBlend, source);
    g_GPUStates.SetRenderState(kRsAlphaSourceBlend, source);
    g_GPUStates.SetRenderState(kRsDestBlend, destination);
    g_GPUStates.SetRenderState(kRsAlphaDestBlend, destination);
}

void GR_D3D_SetBlendMode(int32_t mode)
{
    switch (mode) {
    case 1: GR_D3D_SetBlendModeExt(5, 2); break;
    case 2: GR_D3D_SetBlendModeExt(5, 4); break;
    case 3: GR_D3D_SetBlendModeExt(1, 4); break;
    default: GR_D3D_SetBlendModeExt(5, 6); break;
    }
}

void GR_D3D_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha)
{
    g_GPUStates.SetRenderState(kRsColourWriteMask, uint32_t(red) + 2 * uint32_t(green) + 4 * uint32_t(blue) + 8 * uint32_t(alpha));
}

void GR_D3D_SetCulling(bool on) { g_GPUStates.SetRenderState(kRsCullMode, on ? 2 : 0); }

void GR_D3D_SetHidden(bool on)
{
    g_shadow.depthTestRequest = on;
    g_GPUStates.SetRenderState(kRsDepthTest, Transform_State().mode3D && on ? 1 : 0);
}

void GR_D3D_SetLighting(bool on) { g_GPUStates.SetRenderState(kRsLighting, on ? 1 : 0); }

void GR_D3D_SetShading(bool smooth) { g_GPUStates.SetRenderState(kRsShading, smooth ? 2 : 1); }

void GR_D3D_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end)
{
    g_shadow.fogEnabled = enable;
    g_shadow.fogColour = PackOpaque(colour);
    g_shadow.fogStart = float(start);
    g_shadow.fogEnd = float(end);
    ApplyFog();
}

void GR_D3D_UpdateFogRange()
{
    const DeviceLayerState& layer = DeviceLayer_State();
    float start = g_shadow.fogStart, end = g_shadow.fogEnd;
    if (layer.orthographic) {
        const float range = layer.zFar - layer.zNear;
        start = (start - layer.zNear) / range;
        end = (end - layer.zNear) / range;
    }
    g_GPUStates.SetRenderState(kRsFogStart, std::bit_cast<uint32_t>(start));
    g_GPUStates.SetRenderState(kRsFogEnd, std::bit_cast<uint32_t>(end));
}

void GR_D3D_SetZWriteEnable(bool on) { g_GPUStates.SetRenderState(kRsDepthWrite, on ? 1 : 0); }

void GR_D3D_SetAlphaTest(bool on)
{
    if (Graphics_Device().IsInitialised()) g_GPUStates.SetRenderState(kRsAlphaTest, on ? 1 : 0);
}

bool GR_D3D_GetAlphaTest() { return g_GPUStates.GetRenderState(kRsAlphaTest) != 0; }

void GR_D3D_SetAlphaTestRef(uint32_t value) { g_GPUStates.SetRenderState(kRsAlphaReference, value); }

uint32_t GR_D3D_GetAlphaTestRef() { return g_GPUStates.GetRenderState(kRsAlphaReference); }

void GR_D3D_SetTextureInterpolation(bool on)
{
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) SetStageFilters(stage, on);
}

void GR_D3D_SetTextureInterpolationExt(int32_t stage, bool on)
{
    if (stage >= 0 && stage < kSamplerStageCount) SetStageFilters(stage, on);
}

bool GR_D3D_GetTextureInterpolation() { return g_shadow.interpolation[0] != 0; }

void GR_D3D_SetTextureRepeat(bool on)
{
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) SetStageAddressing(stage, on);
}

void GR_D3D_SetTextureRepeatExt(int32_t stage, bool on)
{
    if (stage >= 0 && stage < kSamplerStageCount) SetStageAddressing(stage, on);
}

bool GR_D3D_GetTextureRepeat() { return g_shadow.repeat[0] != 0; }

void GR_D3D_SetTextureBlending(bool on)
{
    GraphicsFlush();
    GR_D3D_SetTextureStageBlend(on);
}

void GR_D3D_SetPerspective(bool on) { g_shadow.perspective = on; }

void GR_D3D_RestoreStates()
{
    if (!Graphics_Device().IsInitialised()) return;
    g_GPUStates.SetRenderState(kRsAlphaBlending, 1);
    g_GPUStates.SetRenderState(kRsDepthTest, Transform_State().mode3D && g_shadow.depthTestRequest ? 1 : 0);
    ApplyFog();
    GR_D3D_SetTextureInterpolation(g_shadow.interpolateOption);
    GraphicsFlush();
    GR_D3D_SetTextureRepeat(g_shadow.repeat[0] != 0);
    g_GPUStates.FlushAll();
}
