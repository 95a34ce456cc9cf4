/*
 * Tracks which texture object each target slot draws into and mirrors every change to the graphics
 * device. Handles are turned into live device textures at the moment of binding, so a saved set
 * may outlast the textures it names. Setting and popping both flush batched drawing first, and
 * record a slot only once the device has accepted it. Textures bound this way are flagged for
 * resolving, and GRTexture_ResolveTarget clears the flag.
 */
#include "graphics/surface_render_targets.h"

#include "core/runner_options.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"

namespace {

// Handles count from 1, so handle 3 is objects[2]. None, a handle past the end and an entry not in
// use all give null.
GRTexture* Object(GRTextureHandle texture)
{
    auto& objects = TextureObjects_State().objects;
    if (texture == kNoTexture || texture > objects.size() || !objects[texture - 1].inUse) return nullptr;
    return &objects[texture - 1];
}

// A device texture made under an earlier device epoch no longer counts.
bool Live(const GRTexture& o) { return o.deviceTexture != 0 && o.deviceEpoch == Graphics_Device().Epoch(); }

// The device texture of a slot's object; 0 for none (the back buffer on slot 0).
uint32_t DeviceTarget(GRTextureHandle texture)
{
    const GRTexture* o = Object(texture);
    return o && Live(*o) ? o->deviceTexture : 0;
}

void MarkResolve(GRTextureHandle texture)
{
    if (GRTexture* o = Object(texture)) o->flags |= kTextureResolvePending;
}

}  // namespace

bool GR_D3D_PushRenderTarget()
{
    RenderTargetState& targets = RenderTargets_State();
    if (targets.depth >= kRenderTargetStackSize) return false;
    // Only the bookkeeping is copied; the device's bindings stay as they are.
    targets.stack[targets.depth++] = targets.current;
    return true;
}

bool GR_D3D_PopRenderTarget()
{
    RenderTargetState& targets = RenderTargets_State();
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised() || targets.depth == 0) return false;
    GraphicsFlush();
    const RenderTargetSet saved = targets.stack[--targets.depth];
    // The vacated entry is emptied so that it holds no old handles.
    targets.stack[targets.depth] = RenderTargetSet{};
    for (int32_t slot = 0; slot < kRenderTargetSlots; ++slot) {
        if (slot >= device.RenderTargetSlots()) break;
        const GRTextureHandle texture = saved.slots[slot];
        if (g_RunnerOptions.createTexturesOnDemand) GRTexture_EnsureCreated(texture);
        // A refusal ends the restore with the set already off the stack and earlier slots already
        // changed, so the pop cannot be repeated.
        if (!device.SetRenderTarget(slot, DeviceTarget(texture))) return false;
        targets.current.slots[slot] = texture;
        MarkResolve(texture);
    }
    return true;
}

void GR_D3D_PopAllRenderTargets()
{
    // A failed pop, for instance without a device, may leave the depth unchanged; setting it to 0
    // ends the loop.
    while (RenderTargets_State().depth > 0)
        if (!GR_D3D_PopRenderTarget()) RenderTargets_State().depth = 0;
}

bool GR_D3D_SetRenderTarget(int32_t slot, GRTextureHandle texture)
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return false;
    GraphicsFlush();
    if (g_RunnerOptions.createTexturesOnDemand) GRTexture_EnsureCreated(texture);
    if (slot < 0 || slot >= kRenderTargetSlots || slot >= device.RenderTargetSlots()) return false;
    const uint32_t target = DeviceTarget(texture);
    // A real texture without a live device texture is refused here. Passing its 0 on would bind
    // the back buffer on slot 0 and send the drawing there.
    if ((texture != kNoTexture && target == 0) || !device.SetRenderTarget(slot, target)) return false;
    RenderTargets_State().current.slots[slot] = texture;
    MarkResolve(texture);
    return true;
}

void GRTexture_ResolveTarget(GRTextureHandle texture)
{
    GRTexture* o = Object(texture);
    if (!o || !Live(*o)) return;
    o->flags &= ~kTextureResolvePending;
    Graphics_Device().ResolveTarget(o->deviceTexture);
}

// Saved sets are searched as well, since Object checks only that an entry is in use, not which
// texture it was saved for.
void RenderTargets_Forget(GRTextureHandle texture)
{
    if (texture == kNoTexture) return;
    for (GRTextureHandle& slot : RenderTargets_State().current.slots)
        if (slot == texture) slot = kNoTexture;
    for (RenderTargetSet& set : RenderTargets_State().stack)
        for (GRTextureHandle& slot : set.slots)
            if (slot == texture) slot = kNoTexture;
}
