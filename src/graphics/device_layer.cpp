/*
 * Holds the matrices, viewport, view region and cull bounds in one shared DeviceLayerState and
 * passes the device what it needs of them. GR_D3D_SetView works out the region and builds the view
 * and projection, which go through GR_D3D_SetMatrix to be stored, multiplied into the products and
 * sent. Setting a matrix or the viewport flushes pending drawing first, so vertices already
 * batched are drawn under the old state. GR_D3D_UpdateCullBounds recomputes its bounds only while
 * they are marked dirty.
 */
#include "graphics/device_layer.h"

#include <cmath>

#include "core/runner_options.h"
#include "core/clock.h"
#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_device.h"
#include "graphics/kept_pixels.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/surface_render_targets.h"
#include "graphics/transform_stack.h"

namespace {

bool HasDevice() { return Graphics_Device().IsInitialised(); }

// 0x00BBGGRR with alpha in the top byte to 0xAARRGGBB.
uint32_t SwapRedBlue(uint32_t colour)
{
    return (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
}

// A quad over the viewport in clip space, drawn into the target on slot 0 and, one after the other,
// into each target on the other slots.
void DrawClear(uint32_t colour, float depth, uint32_t flags)
{
    DeviceLayerState& layer = DeviceLayer_State();
    GPUStateCache& states = GpuStates();
    const RenderTargetSet targets = RenderTargets_State().current;
    // One past the highest slot in use, gaps included: with slots 0 and 2 in use it is 3, and the
    // loop below skips slot 1.
    int32_t count = 1;
    for (int32_t slot = 1; slot < kRenderTargetSlots; ++slot)
        if (targets.slots[slot] != kNoTexture) count = slot + 1;
    // A copy of the whole layer, because setting the identity matrices below overwrites the stored
    // matrices, their products and the projection shift.
    const DeviceLayerState saved = layer;
    states.Push();
    Shader_SetOnDevice(false);
    // The depth test has to be on for depth to be written at all. Whether the quad then touches
    // colour or depth is decided by the write mask and the depth write, from flags 1 and 2.
    states.SetRenderState(kRsDepthTest, 1);
    states.SetRenderState(kRsDepthFunction, 8);
    states.SetRenderState(kRsAlphaBlending, 0);
    states.SetRenderState(kRsAlphaTest, 0);
    states.SetRenderState(kRsLighting, 0);
    states.SetRenderState(kRsCullMode, 0);
    states.SetRenderState(kRsColourWriteMask, (flags & 1) ? 15 : 0);
    states.SetRenderState(kRsDepthWrite, (flags & 2) ? 1 : 0);
    // Turned off before the identity projection is set, so that corners at -1 and 1 meet the
    // viewport's edges exactly instead of lying half a pixel off.
    layer.halfPixel = false;
    for (MatrixIndex index : {kMatrixWorld, kMatrixView, kMatrixProjection}) GR_D3D_SetMatrix(index, Matrix_Identity());
    // With several targets the other slots are emptied, so each quad goes only to the target
    // placed on slot 0. The push keeps the whole set for the pop after the loop.
    if (count > 1) {
        GR_D3D_PushRenderTarget();
        for (int32_t slot = 1; slot < count; ++slot) GR_D3D_SetRenderTarget(slot, kNoTexture);
    }
    for (int32_t slot = 0; slot < count; ++slot) {
        if (slot > 0 && targets.slots[slot] == kNoTexture) continue;
        if (count > 1) GR_D3D_SetRenderTarget(0, targets.slots[slot]);
        auto* quad = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchTriangleStrip, kBatchNoTexture, 16, 4));
        if (!quad) continue;
        quad[0] = {-1.0f, -1.0f, depth, colour};
        quad[1] = {-1.0f, 1.0f, depth, colour};
        quad[2] = {1.0f, -1.0f, depth, colour};
        quad[3] = {1.0f, 1.0f, depth, colour};
        // Flushed inside the loop, so the quad is drawn before the next target takes slot 0.
        GraphicsFlush();
    }
    if (count > 1) GR_D3D_PopRenderTarget();
    states.Pop();
    // The matrices come back as they were stored (the projection with the shift it had, which the
    // device does not get); the correction is on afterwards either way.
    for (int32_t index = 0; index <= kMatrixWorldViewProjection; ++index) layer.matrices[index] = saved.matrices[index];
    layer.projectionShiftX = saved.projectionShiftX;
    layer.projectionShiftY = saved.projectionShiftY;
    Matrix projection = saved.matrices[kMatrixProjection];
    projection.At(3, 0) -= saved.projectionShiftX;
    projection.At(3, 1) -= saved.projectionShiftY;
    // Sent straight to the device, since GR_D3D_SetMatrix would work out the shift anew and lose
    // the one just put back.
    Graphics_Device().SendMatrix(kMatrixView, saved.matrices[kMatrixView]);
    Graphics_Device().SendMatrix(kMatrixWorld, saved.matrices[kMatrixWorld]);
    Graphics_Device().SendMatrix(kMatrixProjection, projection);
    GR_D3D_UpdateFogRange();
    Shader_SetOnDevice(true);
    layer.halfPixel = true;
}

}  // namespace

void GR_D3D_GetMatrix(int32_t index, Matrix& out)
{
    // An index outside 0..4 leaves `out` as it was. The two products can be read here but not set.
    if (index >= 0 && index <= kMatrixWorldViewProjection) out = DeviceLayer_State().matrices[index];
}

void GR_D3D_SetMatrix(int32_t index, const Matrix& matrix)
{
    DeviceLayerState& layer = DeviceLayer_State();
    // The products at 3 and 4 are refused because they are always worked out from the other three.
    if (!HasDevice() || index < kMatrixView || index > kMatrixWorld) return;
    GraphicsFlush();
    Matrix& stored = layer.matrices[index];
    stored = matrix;
    Matrix sent = matrix;
    if (index == kMatrixProjection) {
        layer.projectionShiftX = layer.projectionShiftY = 0.0f;
        // Without a viewport of some size there is no pixel to shift by.
        if (layer.halfPixel && layer.viewport[2] > 0 && layer.viewport[3] > 0) {
            // Clip space is 2 units wide, so 1 / width is half a pixel: a viewport of 800 x 600
            // gives -0.00125 and about 0.00167. The size used is the viewport's at this moment.
            layer.projectionShiftX = -1.0f / float(layer.viewport[2]);
            layer.projectionShiftY = 1.0f / float(layer.viewport[3]);
            stored.At(3, 0) += layer.projectionShiftX;
            stored.At(3, 1) += layer.projectionShiftY;
        }
    }
    // The second product is built from the first, so this order matters. It uses the stored
    // projection, shift included.
    Matrix_Multiply(layer.matrices[kMatrixWorldView], layer.matrices[kMatrixWorld], layer.matrices[kMatrixView]);
    Matrix_Multiply(layer.matrices[kMatrixWorldViewProjection], layer.matrices[kMatrixWorldView],
                    layer.matrices[kMatrixProjection]);
    Graphics_Device().SendMatrix(index, sent);
    if (index == kMatrixProjection) GR_D3D_UpdateFogRange();
}

// Only the next projection set takes notice; the stored one keeps the shift it has.
void GR_D3D_SetHalfPixel(bool on) { DeviceLayer_State().halfPixel = on; }

// The projection's shift is not recomputed here, so a caller that changes the size sets the
// viewport first and the view or projection after it.
void GR_D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    DeviceLayerState& layer = DeviceLayer_State();
    if (!HasDevice()) return;
    GraphicsFlush();
    layer.viewport[0] = x;
    layer.viewport[1] = y;
    layer.viewport[2] = width;
    layer.viewport[3] = height;
    Graphics_Device().SetViewport(x, y, width, height);
}

void GR_D3D_GetDisplaySize(int32_t& width, int32_t& height)
{
    width = DeviceLayer_State().displayWidth;
    height = DeviceLayer_State().displayHeight;
}

void GR_D3D_SetDisplaySize(int32_t width, int32_t height)
{
    DeviceLayer_State().displayWidth = width;
    DeviceLayer_State().displayHeight = height;
}

void GR_D3D_SetViewArea(float x, float y, float width, float height, float angle)
{
    IntRect& r = DeviceLayer_State().viewRegion;
    // Casting cuts off the fraction, so the 0.999 widens the region to whole pixels: x 10.5 with
    // width 100 gives left 9 and right 111.
    if (std::fabs(angle) < 0.001f) {
        r.left = int32_t(x - 0.999f);
        r.top = int32_t(y - 0.999f);
        r.right = int32_t(x + width + 0.999f);
        r.bottom = int32_t(y + height + 0.999f);
        return;
    }
    const float a = angle * kDegreesToRadians;
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // The size of the upright box around the turned rectangle, which keeps the same centre. A 200
    // x 100 view at (0, 0) turned by 90 degrees covers roughly 50 to 150 across and -50 to 150
    // down.
    const float tw = c * width + s * height, th = s * width + c * height;
    r.left = int32_t((width - tw) * 0.5f + x);
    r.right = int32_t((tw + width) * 0.5f + x);
    r.top = int32_t((height - th) * 0.5f + y);
    r.bottom = int32_t((th + height) * 0.5f + y);
}

void GR_D3D_SetView(float x, float y, float width, float height, float angle)
{
    DeviceLayerState& layer = DeviceLayer_State();
    const float area[5] = {x, y, width, height, angle};
    for (int i = 0; i < 5; ++i) layer.viewArea[i] = area[i];
    GR_D3D_SetViewArea(x, y, width, height, angle);
    const float a = angle * kDegreesToRadians;
    const Vector3 centre{x + width / 2, y + height / 2, 0.0f};
    const Vector3 up{std::sin(-a), std::cos(-a), 0.0f};
    Matrix view, projection;
    layer.zNear = kViewNear;
    layer.zFar = kViewFar;
    const bool mode3D = Transform_State().mode3D;
    if (mode3D && GpuShadow_State().perspective) {
        // The eye stands back from the room's plane by the view's width, and the projection gets
        // the rectangle scaled to width 1: 640 x 480 becomes 1 by 0.75.
        Matrix_BuildLookAt(view, {centre.x, centre.y, -width}, centre, up);
        layer.orthographic = false;
        Matrix_BuildProjectionPerspective(projection, 1.0f, height / width, kViewNear, kViewFar);
    } else {
        // From z -16000 with a depth range of 1 to 32000, things between z -15999 and 16000 are in
        // view.
        Matrix_BuildLookAt(view, {centre.x, centre.y, -16000.0f}, centre, up);
        layer.orthographic = true;
        // The negated height makes y run down the screen; in 3D mode it keeps its sign and y runs
        // up.
        Matrix_BuildProjectionOrtho(projection, width, mode3D ? height : -height, kViewNear, kViewFar);
    }
    GR_D3D_SetMatrix(kMatrixView, view);
    GR_D3D_SetMatrix(kMatrixProjection, projection);
}

void GR_D3D_MarkCullDirty() { DeviceLayer_State().cullDirty = true; }

void GR_D3D_UpdateCullBounds()
{
    DeviceLayerState& layer = DeviceLayer_State();
    if (!layer.cullDirty) return;
    Matrix m = layer.matrices[kMatrixWorld];
    Matrix inverse;
    // The inverse takes the region back to coordinates as they are before the world matrix: with a
    // world shift of 100 in x, a region from 0 to 640 gives bounds from -100 to 540.
    if (Matrix_Inverse(inverse, m)) m = inverse;
    const IntRect& r = layer.viewRegion;
    const float corners[4][2] = {{float(r.left), float(r.top)}, {float(r.right), float(r.top)},
                                 {float(r.right), float(r.bottom)}, {float(r.left), float(r.bottom)}};
    IntRect bounds{};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        const int32_t tx = int32_t(x * m.At(0, 0) + y * m.At(1, 0) + m.At(3, 0));
        const int32_t ty = int32_t(x * m.At(0, 1) + y * m.At(1, 1) + m.At(3, 1));
        // The first corner starts all four bounds. Every corner is tried because under a rotation
        // any of them can be the outermost.
        if (i == 0 || tx < bounds.left) bounds.left = tx;
        if (i == 0 || ty < bounds.top) bounds.top = ty;
        if (i == 0 || tx > bounds.right) bounds.right = tx;
        if (i == 0 || ty > bounds.bottom) bounds.bottom = ty;
    }
    layer.cullBounds = bounds;
    layer.cullDirty = false;
}

// The depth clears to 1.0 and the stencil to 0 whatever is asked; with manual clears a quad over
// the whole viewport writes the colour and the depth asked for, and the stencil stays.
void GR_D3D_Clear(uint32_t colour, float depth, uint32_t, uint32_t flags)
{
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised() || flags == 0 || !device.InScene()) return;
    Shader_ApplyPending();
    if (g_RunnerOptions.manualClears) {
        DrawClear(SwapRedBlue(colour), depth, flags);
        return;
    }
    device.Clear(SwapRedBlue(colour), 1.0f, 0, flags & 7);
    KeptPixels_NoteClear(SwapRedBlue(colour), flags);
}

bool Start_Frame()
{
    if (!HasDevice()) return false;
    Graphics_Device().BeginFrame();
    return true;
}

bool End_Frame(bool present)
{
    if (!HasDevice()) return false;
    GraphicsFlush();
    Batch_EndFrame();
    // The time is taken before the pacing, so presentMicroseconds includes the sleep as well as
    // the present. It is 0 for a frame that is not presented.
    const int64_t before = Clock().Now();
    if (present) DeviceSetup_PacePresent();
    Graphics_Device().EndFrame(present);
    DeviceLayer_State().presentMicroseconds = present ? Clock().Now() - before : 0;
    return true;
}
