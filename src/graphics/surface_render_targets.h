#pragma once
// The device's render-target slots as the drawing code sees them: which texture object each of the
// four slots draws into (none on slot 0 is the back buffer), and a stack of up to eight saved slot
// sets that surfaces push and pop around drawing into them. A render target's texture is marked as
// needing its target resolved whenever drawing may have gone into it, and is resolved before it is
// next bound for sampling.
#include <cstdint>

#include "graphics/texture_objects.h"
#include "core/pass_slot.h"

constexpr int32_t kRenderTargetSlots = 4;
constexpr int32_t kRenderTargetStackSize = 8;

struct RenderTargetSet {
    GRTextureHandle slots[kRenderTargetSlots] = {};
};

struct RenderTargetState {
    RenderTargetSet current;
    RenderTargetSet stack[kRenderTargetStackSize];
    int32_t depth = 0;
};
extern constinit PassSlot<RenderTargetState> RenderTargetsPass;
inline RenderTargetState& RenderTargets_State() { return RenderTargetsPass.Get(); }

// Saves the current slots; false when eight sets are held.
bool GR_D3D_PushRenderTarget();
// Restores every slot from the top set (a target freed since it was saved comes back as the back
// buffer on slot 0, as none elsewhere) and marks the restored textures for resolving. False without
// a device, with an empty stack, or when the device refuses a slot.
bool GR_D3D_PopRenderTarget();
void GR_D3D_PopAllRenderTargets();
// Binds a render target's texture to the slot (slot 0 with its depth-stencil surface); none on
// slot 0 binds the back buffer. False without a device, for a slot outside the device's count, or
// when the device refuses it.
bool GR_D3D_SetRenderTarget(int32_t slot, GRTextureHandle texture);
// Makes what was drawn into the target visible to the texture's samplers.
void GRTexture_ResolveTarget(GRTextureHandle texture);
// The texture is going away: it leaves the current and the saved slots.
void RenderTargets_Forget(GRTextureHandle texture);
