/*
 * Keeps two copies of the render and sampler states, the wanted one and the one last flushed, with
 * one dirty bit per state. Setters and Pop change only the wanted copy and its bits; Flush walks
 * the bits, sends translated values and brings the second copy level. Both copies hold the cache's
 * own codes, so device numbering plays no part in the comparisons. m_dirty is the two masks or-ed
 * together: Restore and RestoreSampler leave it alone, so their callers must recompute it or
 * AnyDirty gives a stale answer.
 */
#include "graphics/gpu_state_cache.h"

#include <bit>
#include <cstring>

#include "core/console.h"
#include "graphics/graphics_device.h"

namespace {

// The shift is done in 64 bits because 36 states do not fit a 32-bit mask.
constexpr uint64_t kAllRenderStates = (uint64_t(1) << kRenderStateCount) - 1;
constexpr uint64_t kAllSamplerStates = (uint64_t(1) << kSamplerStateCount) - 1;

// These are cache codes, not device values: cull mode is 0 here and goes out as 1. The two fog
// distances are stored as the bit patterns of floats.
constexpr uint32_t kDefaults[kRenderStateCount] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4, 0, 5,
    1, 0, 0, 0, 1, std::bit_cast<uint32_t>(0.0f), std::bit_cast<uint32_t>(1.0f), 0, 0, 0, 0, 3,
    15, 0, 1, 1, 1, 8, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 5, 6,
};

uint32_t BlendFactor(uint32_t v) { return v >= 2 && v <= 17 ? v : 1; }
uint32_t Comparison(uint32_t v) { return v >= 1 && v <= 7 ? v : 8; }
uint32_t StencilOperation(uint32_t v) { return v >= 2 && v <= 8 ? v : 1; }
uint32_t FogMode(uint32_t v) { return v <= 2 ? v : 3; }

}  // namespace

bool GpuState_IsSent(int32_t index)
{
    // A state refused here can still be set, saved and popped; Flush clears its dirty bit without
    // sending it.
    return index > 0 && index < kRsSeparateAlphaBlending && index != 14 && index != 19 && index != 22;
}

uint32_t GpuState_DeviceValue(int32_t index, uint32_t value)
{
    switch (index) {
    case kRsFillMode: return value == 1 ? 1 : value == 2 ? 2 : 3;
    case kRsShading: return value == 1 ? 1 : 2;
    case kRsSourceBlend:
    case kRsDestBlend: return BlendFactor(value);
    case kRsCullMode: return value == 1 ? 2 : value == 2 ? 3 : 1;
    case kRsDepthFunction:
    case kRsAlphaFunction:
    case kRsStencilFunction: return Comparison(value);
    case kRsFogTableMode:
    case kRsFogVertexMode: return FogMode(value);
    case kRsColourWriteMask: return value & 15;
    case kRsStencilFail:
    case kRsStencilDepthFail:
    case kRsStencilPass: return StencilOperation(value);
    default: return value;
    }
}

uint32_t GpuState_DeviceSamplerValue(int32_t kind, uint32_t value)
{
    if (kind == kSamplerMagFilter || kind == kSamplerMinFilter) return value == 0 ? 2 : 1;
    return value == 0 ? 1 : 3;
}

void GPUStateCache::SetDefaults()
{
    std::memcpy(m_render, kDefaults, sizeof(m_render));
    std::memcpy(m_deviceRender, kDefaults, sizeof(m_deviceRender));
    std::memset(m_sampler, 0, sizeof(m_sampler));
    std::memset(m_deviceSampler, 0, sizeof(m_deviceSampler));
    // The two copies have just been made equal, so a comparison would find nothing to send; the
    // bits are set by hand.
    m_renderDirty = kAllRenderStates;
    m_samplerDirty = 0;
    m_dirty = m_renderDirty;
    m_depth = 0;
}

void GPUStateCache::SetRenderState(int32_t index, uint32_t value)
{
    if (m_render[index] == value) return;
    Restore(index, value);
    m_dirty = m_renderDirty | m_samplerDirty;
}

void GPUStateCache::SetSamplerState(int32_t stage, int32_t kind, uint32_t value)
{
    // Stage 2, kind 3 is slot 11, which Flush splits again into 11 / 4 = 2 and 11 % 4 = 3.
    const int32_t slot = stage * 4 + kind;
    if (m_sampler[slot] == value) return;
    RestoreSampler(slot, value);
    m_dirty = m_renderDirty | m_samplerDirty;
}

// The dirty bit follows whether the wanted value differs from the device's.
void GPUStateCache::Restore(int32_t index, uint32_t value)
{
    // With 1 on the device, a change to 0 sets the bit and a change back to 1 clears it, so the
    // pair sends nothing.
    const uint64_t bit = uint64_t(1) << index;
    if (value == m_deviceRender[index]) m_renderDirty &= ~bit;
    else m_renderDirty |= bit;
    m_render[index] = value;
}

void GPUStateCache::RestoreSampler(int32_t slot, uint32_t value)
{
    const uint64_t bit = uint64_t(1) << slot;
    if (value == m_deviceSampler[slot]) m_samplerDirty &= ~bit;
    else m_samplerDirty |= bit;
    m_sampler[slot] = value;
}

uint32_t GPUStateCache::GetRenderState(int32_t index) const
{
    return index >= 0 && index < kRenderStateCount ? m_render[index] : 0;
}

uint32_t GPUStateCache::GetSamplerState(int32_t stage, int32_t kind) const
{
    if (stage < 0 || stage >= kSamplerStageCount || kind < 0 || kind > 3) return 0;
    return m_sampler[stage * 4 + kind];
}

void GPUStateCache::Push()
{
    if (m_depth == kGpuStateStackSize) {
        DebugConsole.Output("GPU state stack has run out of space\n");
        return;
    }
    std::memcpy(m_stack[m_depth].render, m_render, sizeof(m_render));
    std::memcpy(m_stack[m_depth].sampler, m_sampler, sizeof(m_sampler));
    ++m_depth;
}

void GPUStateCache::Pop()
{
    if (m_depth == 0) DebugConsole.Output("Attempting to drop below bottom of GPU state stack\n");
    else --m_depth;
    // m_depth counts the saved entries, so the newest one sits at the lowered depth. Restoring
    // touches only the wanted copy; the device sees it at the next Flush.
    const Saved& saved = m_stack[m_depth];
    for (int32_t i = 0; i < kRenderStateCount; ++i)
        if (saved.render[i] != m_render[i]) Restore(i, saved.render[i]);
    for (int32_t i = 0; i < kSamplerStateCount; ++i)
        if (saved.sampler[i] != m_sampler[i]) RestoreSampler(i, saved.sampler[i]);
    m_dirty = m_renderDirty | m_samplerDirty;
}

void GPUStateCache::Flush()
{
    GraphicsDevice& device = Graphics_Device();
    if (m_renderDirty) {
        for (int32_t i = 0; i < kRenderStateCount; ++i) {
            if (!((m_renderDirty >> i) & 1)) continue;
            if (GpuState_IsSent(i)) device.SendRenderState(i, GpuState_DeviceValue(i, m_render[i]));
            // Stores the untranslated code, since Restore compares against codes, and does so for
            // unsent states too, so that they stop counting as dirty.
            m_deviceRender[i] = m_render[i];
        }
        m_renderDirty = 0;
    }
    if (m_samplerDirty) {
        for (int32_t i = 0; i < kSamplerStateCount; ++i) {
            if (!((m_samplerDirty >> i) & 1)) continue;
            device.SendSamplerState(i / 4, i % 4, GpuState_DeviceSamplerValue(i % 4, m_sampler[i]));
            m_deviceSampler[i] = m_sampler[i];
        }
        m_samplerDirty = 0;
    }
    m_dirty = 0;
}

void GPUStateCache::FlushAll()
{
    m_renderDirty = kAllRenderStates;
    m_samplerDirty = kAllSamplerStates;
    Flush();
}

int32_t GPUStateCache::WriteRenderStates(std::vector<uint8_t>& out) const
{
    // Shifting fixes the byte order whatever the host's: 35 words make 140 bytes, low byte first.
    for (int32_t index = 1; index < kRenderStateCount; ++index)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(m_render[index] >> shift));
    return kRenderStateCount - 1;
}
