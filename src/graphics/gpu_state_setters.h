#pragma once
// The state setters that give the drawing, texture and 3D built-ins their meaning in terms of state
// cache entries, and the settings kept beside the cache. Nothing reaches the device before the
// next GraphicsFlush.
#include <cstdint>

#include "graphics/gpu_state_cache.h"
#include "core/pass_slot.h"

struct GpuShadowSettings {
    uint8_t interpolation[kSamplerStageCount] = {1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t repeat[kSamplerStageCount] = {};
    bool fogEnabled = false;
    uint32_t fogColour = 0;       // 0xAARRGGBB
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool depthTestRequest = true;
    bool perspective = true;
    // The game's "interpolate colours between pixels" option, applied after each device reset.
    bool interpolateOption = false;
};
extern constinit PassSlot<GpuShadowSettings> GpuShadowPass;
inline GpuShadowSettings& GpuShadow_State() { return GpuShadowPass.Get(); }
// The start values of the shadow settings, the game's interpolation option kept: what a game set
// (fog, texture repeat, the depth-test request, perspective) does not outlive it into a restart.
void GpuShadow_SetDefaults();

void GR_D3D_SetBlendModeExt(uint32_t source, uint32_t destination);
// 1 additive, 2 subtractive, 3 (zero, inverse source colour), else normal.
void GR_D3D_SetBlendMode(int32_t mode);
void GR_D3D_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
// On culls counter-clockwise faces.
void GR_D3D_SetCulling(bool on);
// The depth test request; the test is on only while 3D mode is on too.
void GR_D3D_SetHidden(bool on);
void GR_D3D_SetLighting(bool on);
void GR_D3D_SetShading(bool smooth);
// The colour is a script colour (0x00BBGGRR); start and end are 16-bit integers.
void GR_D3D_SetFog(bool enable, uint32_t colour, int16_t start, int16_t end);
// The fog range as the device wants it: under an orthographic projection as a fraction of the
// depth range, else the distances themselves.
void GR_D3D_UpdateFogRange();
void GR_D3D_SetZWriteEnable(bool on);
// Only while a device exists.
void GR_D3D_SetAlphaTest(bool on);
bool GR_D3D_GetAlphaTest();
void GR_D3D_SetAlphaTestRef(uint32_t value);
uint32_t GR_D3D_GetAlphaTestRef();
void GR_D3D_SetTextureInterpolation(bool on);
// Nothing for a stage above 7.
void GR_D3D_SetTextureInterpolationExt(int32_t stage, bool on);
bool GR_D3D_GetTextureInterpolation();
void GR_D3D_SetTextureRepeat(bool on);
void GR_D3D_SetTextureRepeatExt(int32_t stage, bool on);
bool GR_D3D_GetTextureRepeat();
// Draws what waits in the batcher, then textures are modulated by the vertex colours (on) or drawn
// as they are (off).
void GR_D3D_SetTextureBlending(bool on);
void GR_D3D_SetPerspective(bool on);
// After the device was made or reset: the states that follow from the settings, then every state
// sent again.
void GR_D3D_RestoreStates();
