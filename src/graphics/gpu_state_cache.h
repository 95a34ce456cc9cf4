#pragma once
// Every render and sampler state the runner uses goes through one cache. Setting a state records it
// and marks it dirty only when it differs from what the device holds; GraphicsFlush sends the dirty
// states in index order, so unchanged states cost nothing. The values are the runner's own codes;
// GpuState_DeviceValue translates each to the device numbering that GraphicsDevice takes.
//
// Render states (index: meaning, default): 0 unused; 1 depth test 0; 2 fill mode 3; 3 shading 2;
// 4 depth write 1; 5 alpha test 0; 6 source blend 5; 7 destination blend 6; 8 cull mode 0;
// 9 depth function 4; 10 alpha reference 0; 11 alpha function 5; 12 alpha blending 1; 13 fog 0;
// 14 unused; 15 fog colour 0; 16 fog table mode 1; 17 fog start 0.0f; 18 fog end 1.0f; 19 unused;
// 20 range fog 0; 21 lighting 0; 22 unused; 23 fog vertex mode 3; 24 colour write mask 15;
// 25 stencil test 0; 26-28 stencil fail, depth-fail and pass operations 1; 29 stencil function 8;
// 30 stencil reference 0; 31-32 stencil read and write masks 0xFFFFFFFF; 33 separate alpha
// blending 0; 34-35 alpha source and destination blend 5 and 6 (33-35 are kept but never sent).
// Sampler state i is stage i / 4, kind i % 4 (0 magnification filter, 1 minification filter,
// 2 address u, 3 address v); a filter of 0 is linear, else point; an address of 0 wraps, else clamps.
#include <cstdint>
#include <vector>

#include "core/pass_slot.h"

constexpr int32_t kRenderStateCount = 36;
constexpr int32_t kSamplerStageCount = 8;
constexpr int32_t kSamplerStateCount = 32;
constexpr int32_t kGpuStateStackSize = 32;

enum RenderStateIndex : int32_t {
    kRsDepthTest = 1, kRsFillMode = 2, kRsShading = 3, kRsDepthWrite = 4, kRsAlphaTest = 5,
    kRsSourceBlend = 6, kRsDestBlend = 7, kRsCullMode = 8, kRsDepthFunction = 9, kRsAlphaReference = 10,
    kRsAlphaFunction = 11, kRsAlphaBlending = 12, kRsFog = 13, kRsFogColour = 15, kRsFogTableMode = 16,
    kRsFogStart = 17, kRsFogEnd = 18, kRsRangeFog = 20, kRsLighting = 21, kRsFogVertexMode = 23,
    kRsColourWriteMask = 24, kRsStencilTest = 25, kRsStencilFail = 26, kRsStencilDepthFail = 27,
    kRsStencilPass = 28, kRsStencilFunction = 29, kRsStencilReference = 30, kRsStencilReadMask = 31,
    kRsStencilWriteMask = 32, kRsSeparateAlphaBlending = 33, kRsAlphaSourceBlend = 34, kRsAlphaDestBlend = 35,
};
enum SamplerKind : int32_t { kSamplerMagFilter = 0, kSamplerMinFilter = 1, kSamplerAddressU = 2, kSamplerAddressV = 3 };

// Whether a render state ever reaches the device.
bool GpuState_IsSent(int32_t index);
// A render state's value in the device numbering (codes out of a translation's range take its
// fallback: blend factor 1 zero, comparison 8 always, stencil operation 1 keep, fog mode 3 linear).
uint32_t GpuState_DeviceValue(int32_t index, uint32_t value);
// A sampler state's value in the device numbering: filters 2 linear or 1 point, addresses 1 wrap
// or 3 clamp.
uint32_t GpuState_DeviceSamplerValue(int32_t kind, uint32_t value);

class GPUStateCache {
public:
    GPUStateCache() { SetDefaults(); }
    // The defaults in both copies, every render state dirty, sampler states 0, the stack empty.
    void SetDefaults();
    // The index is 0..35, the stage 0..7 and the kind 0..3: callers keep to them.
    void SetRenderState(int32_t index, uint32_t value);
    void SetSamplerState(int32_t stage, int32_t kind, uint32_t value);
    // The wanted value; 0 out of range.
    uint32_t GetRenderState(int32_t index) const;
    uint32_t GetSamplerState(int32_t stage, int32_t kind) const;
    // The value the device was last sent.
    uint32_t DeviceRenderState(int32_t index) const { return m_deviceRender[index]; }
    // Saves the wanted states; a full stack prints a message and saves nothing.
    void Push();
    // Restores the top saved states; an empty stack prints a message and restores its bottom entry.
    void Pop();
    int32_t Depth() const { return m_depth; }
    // The debugger's state dump: render states 1..35 as they are wanted, appended as little-endian
    // 32-bit words. Answers how many were written (35).
    int32_t WriteRenderStates(std::vector<uint8_t>& out) const;
    // Sends every dirty state to the device, render states first, each in index order.
    void Flush();
    // Marks every state dirty and flushes: after the device was made or reset.
    void FlushAll();
    bool AnyDirty() const { return m_dirty != 0; }
    bool RenderStateDirty(int32_t index) const { return (m_renderDirty >> index) & 1; }
    bool SamplerStateDirty(int32_t stage, int32_t kind) const { return (m_samplerDirty >> (stage * 4 + kind)) & 1; }

private:
    void Restore(int32_t index, uint32_t value);
    void RestoreSampler(int32_t slot, uint32_t value);

    uint64_t m_renderDirty = 0;
    uint64_t m_samplerDirty = 0;
    uint64_t m_dirty = 0;
    uint32_t m_deviceRender[kRenderStateCount] = {};
    uint32_t m_deviceSampler[kSamplerStateCount] = {};
    uint32_t m_render[kRenderStateCount] = {};
    uint32_t m_sampler[kSamplerStateCount] = {};
    struct Saved {
        uint32_t render[kRenderStateCount];
        uint32_t sampler[kSamplerStateCount];
    };
    Saved m_stack[kGpuStateStackSize] = {};
    int32_t m_depth = 0;
};

extern constinit PassSlot<GPUStateCache> GpuStatesPass;
inline GPUStateCache& GpuStates() { return GpuStatesPass.Get(); }

// Draws what is waiting to be drawn, then sends the dirty states: every routine that changes the
// device's state directly calls it first, so waiting drawing gets the states it was made under.
void GraphicsFlush();
