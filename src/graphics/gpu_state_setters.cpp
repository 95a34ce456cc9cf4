/*
 * Turns drawing settings into state cache entries and keeps beside them the settings that one
 * entry cannot express. Fog, the depth-test request, filtering and texture repeat go into the
 * shadow settings as well as the cache, because the cached value may depend on the 3D mode or the
 * projection, or has to be worked out again after a device reset. GR_D3D_RestoreStates does that
 * rebuilding from the shadow settings and then has the cache send everything.
 */
#include "graphics/gpu_state_setters.h"

#include <bit>

#include "graphics/device_layer.h"
#include "graphics/graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"
#include "graphics/transform_stack.h"

namespace {

constexpr uint32_t kFogLinear = 3;

// 0x00BBGGRR to 0xFFRRGGBB.
uint32_t PackOpaque(uint32_t colour)
{
    // Swaps the outer colour bytes and forces alpha to 255: 0x00112233 becomes 0xFF332211.
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

void SetStageFilters(int32_t stage, bool on)
{
    // The stage is used as an index unchecked, so callers keep it within 0..7. The getter reads
    // this shadow value; the cache takes the reverse sense, 0 for linear.
    GpuShadow_State().interpolation[stage] = on;
    GpuStates().SetSamplerState(stage, kSamplerMagFilter, on ? 0 : 1);
    GpuStates().SetSamplerState(stage, kSamplerMinFilter, on ? 0 : 1);
}

void SetStageAddressing(int32_t stage, bool repeat)
{
    GpuShadow_State().repeat[stage] = repeat;
    GpuStates().SetSamplerState(stage, kSamplerAddressU, repeat ? 0 : 1);
    GpuStates().SetSamplerState(stage, kSamplerAddressV, repeat ? 0 : 1);
}

// The device draws fog in its shader, per pixel: table fog is always there.
void ApplyFog()
{
    GPUStateCache& states = GpuStates();
    if (!GpuShadow_State().fogEnabled) {
        // Colour, range and table mode keep their old entries while fog is off; they are written
        // again from the shadow settings when it is next turned on.
        states.SetRenderState(kRsFog, 0);
        return;
    }
    states.SetRenderState(kRsFog, 1);
    states.SetRenderState(kRsFogTableMode, kFogLinear);
    states.SetRenderState(kRsFogColour, GpuShadow_State().fogColour);
    GR_D3D_UpdateFogRange();
}

}  // namespace

void GpuShadow_SetDefaults()
{
    GpuShadowSettings& shadow = GpuShadow_State();
    // The whole struct is replaced below, so the option must be copied out first. A field added to
    // the struct is reset too unless it is carried over in the same way.
    const bool interpolateOption = shadow.interpolateOption;
    shadow = GpuShadowSettings{};
    shadow.interpolateOption = interpolateOption;
}

void GR_D3D_SetBlendModeExt(uint32_t source, uint32_t destination)
{
    GPUStateCache& states = GpuStates();
    states.SetRenderState(kRsSourceBlend, source);
    // The separate alpha factors are kept in step for reading back and saving; Flush does not send
    // them.
    states.SetRenderState(kRsAlphaSourceBlend, source);
    states.SetRenderState(kRsDestBlend, destination);
    states.SetRenderState(kRsAlphaDestBlend, destination);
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
    // One bit per channel: red and alpha alone give 1 + 8 = 9.
    const uint32_t mask = uint32_t(red) + 2 * uint32_t(green) + 4 * uint32_t(blue) + 8 * uint32_t(alpha);
    GpuStates().SetRenderState(kRsColourWriteMask, mask);
}

void GR_D3D_SetCulling(bool on) { GpuStates().SetRenderState(kRsCullMode, on ? 2 : 0); }

void GR_D3D_SetHidden(bool on)
{
    // The request is remembered even in 2D, where the test itself stays off, so that
    // GR_D3D_RestoreStates can combine it with the 3D mode again.
    GpuShadow_State().depthTestRequest = on;
    GpuStates().SetRenderState(kRsDepthTest, Transform_State().mode3D && on ? 1 : 0);
}

void GR_D3D_SetLighting(bool on) { GpuStates().SetRenderState(kRsLighting, on ? 1 : 0); }

void GR_D3D_SetShading(bool smooth) { GpuStates().SetRenderState(kRsShading, smooth ? 2 : 1); }

void GR_D3D_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end)
{
    GpuShadowSettings& shadow = GpuShadow_State();
    shadow.fogEnabled = enable;
    shadow.fogColour = PackOpaque(colour);
    shadow.fogStart = float(start);
    shadow.fogEnd = float(end);
    ApplyFog();
}

void GR_D3D_UpdateFogRange()
{
    const DeviceLayerState& layer = DeviceLayer_State();
    float start = GpuShadow_State().fogStart, end = GpuShadow_State().fogEnd;
    if (layer.orthographic) {
        const float range = layer.zFar - layer.zNear;
        // With near 1 and far 1001, a fog range of 251 to 501 becomes 0.25 to 0.5. The result is
        // fixed when computed, so a change of projection needs another call.
        start = (start - layer.zNear) / range;
        end = (end - layer.zNear) / range;
    }
    // The cache holds 32-bit words, so the float's bits are passed on; a numeric conversion would
    // cut 0.25 down to 0.
    GpuStates().SetRenderState(kRsFogStart, std::bit_cast<uint32_t>(start));
    GpuStates().SetRenderState(kRsFogEnd, std::bit_cast<uint32_t>(end));
}

void GR_D3D_SetZWriteEnable(bool on) { GpuStates().SetRenderState(kRsDepthWrite, on ? 1 : 0); }

void GR_D3D_SetAlphaTest(bool on)
{
    // Without a device the request is dropped, not kept for later.
    if (Graphics_Device().IsInitialised()) GpuStates().SetRenderState(kRsAlphaTest, on ? 1 : 0);
}

bool GR_D3D_GetAlphaTest() { return GpuStates().GetRenderState(kRsAlphaTest) != 0; }

void GR_D3D_SetAlphaTestRef(uint32_t value) { GpuStates().SetRenderState(kRsAlphaReference, value); }

uint32_t GR_D3D_GetAlphaTestRef() { return GpuStates().GetRenderState(kRsAlphaReference); }

void GR_D3D_SetTextureInterpolation(bool on)
{
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) SetStageFilters(stage, on);
}

void GR_D3D_SetTextureInterpolationExt(int32_t stage, bool on)
{
    if (stage >= 0 && stage < kSamplerStageCount) SetStageFilters(stage, on);
}

// Stage 0 answers for all stages, so a change made to another stage alone does not show here.
bool GR_D3D_GetTextureInterpolation() { return GpuShadow_State().interpolation[0] != 0; }

void GR_D3D_SetTextureRepeat(bool on)
{
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) SetStageAddressing(stage, on);
}

void GR_D3D_SetTextureRepeatExt(int32_t stage, bool on)
{
    if (stage >= 0 && stage < kSamplerStageCount) SetStageAddressing(stage, on);
}

bool GR_D3D_GetTextureRepeat() { return GpuShadow_State().repeat[0] != 0; }

void GR_D3D_SetTextureBlending(bool on)
{
    // Waiting vertices have to be drawn before the blend changes, or they would be drawn with the
    // new one.
    GraphicsFlush();
    GR_D3D_SetTextureStageBlend(on);
}

void GR_D3D_SetPerspective(bool on) { GpuShadow_State().perspective = on; }

void GR_D3D_RestoreStates()
{
    GpuShadowSettings& shadow = GpuShadow_State();
    GPUStateCache& states = GpuStates();
    if (!Graphics_Device().IsInitialised()) return;
    // The built-in program normalises its normals itself: there is no switch to turn on for them.
    Batcher_State().baseTextureStage = 0;
    states.SetRenderState(kRsAlphaBlending, 1);
    states.SetRenderState(kRsDepthTest, Transform_State().mode3D && shadow.depthTestRequest ? 1 : 0);
    ApplyFog();
    GR_D3D_SetTexture(Batcher_State().baseTextureStage, kNoTexture);
    // Gives all eight stages the game's option, replacing filter choices made for single stages.
    GR_D3D_SetTextureInterpolation(shadow.interpolateOption);
    GraphicsFlush();
    GR_D3D_SetTextureStageBlend(true);
    // Stage 0's repeat setting is spread to every stage.
    GR_D3D_SetTextureRepeat(shadow.repeat[0] != 0);
    // A plain Flush would skip states whose recorded device value matches, but after a reset that
    // record no longer describes the device.
    states.FlushAll();
}
