/*
 * Spares drawing a block again by copying back the picture it left, deciding from hashes and not
 * from the pixels whether that picture still fits. KeptPixels_NoteClear starts a chain of content
 * values, and a block that is put back or ended over known pixels mixes its key into it, so the
 * next block begins over the value its predecessor left. The shared state holds the device's
 * pixel-write count beside that value, and a count that has moved by the next begin breaks the
 * chain until another full clear. Begin flushes, compares and possibly copies; the caller draws
 * unless told PutBack; End then copies the target into the block's picture.
 */
#include "graphics/kept_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/shaders.h"
#include "graphics/surface_render_targets.h"
#include "graphics/texture_formats.h"

namespace {

// The current target when it is a render target alone on slot 0; none otherwise.
GRTextureHandle LoneRenderTarget()
{
    const RenderTargetSet& targets = RenderTargets_State().current;
    for (int32_t slot = 1; slot < kRenderTargetSlots; ++slot)
        if (targets.slots[slot] != kNoTexture) return kNoTexture;
    return targets.slots[0];
}

// False without an initialised device or without a count from it; callers then leave the pixels
// unknown, as later writes could not be noticed.
bool DeviceWrites(uint64_t& count)
{
    GraphicsDevice& device = Graphics_Device();
    return device.IsInitialised() && device.PixelWrites(count);
}

// True, once both have their device textures, when both are render targets of the device now, of
// the same size. A device copy between render targets: the texture objects' pixel-change count,
// which only textures read for their opacity follow, is left as it is.
bool Copyable(GRTextureHandle destination, GRTextureHandle source)
{
    GRTexture_EnsureCreated(destination);
    GRTexture_EnsureCreated(source);
    const GRTexture* to = GRTexture_Get(destination);
    const GRTexture* from = GRTexture_Get(source);
    const uint64_t epoch = Graphics_Device().Epoch();
    return to && from && to->renderTarget && from->renderTarget && to->deviceEpoch == epoch && from->deviceEpoch == epoch &&
           to->width == from->width && to->height == from->height;
}

// A rectangle of one render target's texture into the same place of another's of the same size.
bool CopyPart(GRTextureHandle destination, GRTextureHandle source, const KeptPixelsArea& area)
{
    if (!Copyable(destination, source)) return false;
    return Graphics_Device().CopyTexture(GRTexture_Get(destination)->deviceTexture, area.left, area.top,
                                         GRTexture_Get(source)->deviceTexture, area.left, area.top, area.right - area.left,
                                         area.bottom - area.top);
}

// The whole of one render target's texture into another's of the same size.
bool CopyWhole(GRTextureHandle destination, GRTextureHandle source)
{
    const GRTexture* to = GRTexture_Get(destination);
    return to && CopyPart(destination, source, {0, 0, to->width, to->height});
}

// The kept picture into the target everywhere but the area (which lies within both).
bool PutBackAround(GRTextureHandle target, GRTextureHandle picture, const KeptPixelsArea& area, int32_t width, int32_t height)
{
    if (area.Empty()) return CopyWhole(target, picture);
    // Full-width bands above and below, then the pieces left and right between them, so no pixel
    // is copied twice. For a 100 x 80 target and the area {20, 10, 60, 50} these are {0, 0, 100,
    // 10}, {0, 50, 100, 80}, {0, 10, 20, 50} and {60, 10, 100, 50}; an area touching an edge makes
    // some of them empty.
    const KeptPixelsArea around[4] = {{0, 0, width, area.top},
                                      {0, area.bottom, width, height},
                                      {0, area.top, area.left, area.bottom},
                                      {area.right, area.top, width, area.bottom}};
    for (const KeptPixelsArea& part : around)
        if (!part.Empty() && !CopyPart(target, picture, part)) return false;
    return true;
}

// Mixes the bit patterns, so 0.0 and -0.0 give different keys though they compare equal; that
// costs at most a redraw.
uint64_t MixFloats(uint64_t key, const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof(bits));
        key = KeptPixels_Mix(key, bits);
    }
    return key;
}

}  // namespace

// The order of mixing counts: the key and the value enter the sum differently, so the same values
// mixed in another order give another key.
uint64_t KeptPixels_Mix(uint64_t key, uint64_t value)
{
    // splitmix64's finaliser over the running key and the value.
    uint64_t z = key ^ (value + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t KeptPixels_MixDouble(uint64_t key, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return KeptPixels_Mix(key, bits);
}

// Reads the states as they are at the call. KeptPixels_BeginChanged does not mix this in itself,
// so a caller whose drawing depends on these states has to put it into the key.
uint64_t KeptPixels_StateKey()
{
    const GPUStateCache& states = GpuStates();
    uint64_t key = 0x5EED;
    for (int32_t index = 0; index < kRenderStateCount; ++index) key = KeptPixels_Mix(key, states.GetRenderState(index));
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage)
        for (int32_t kind = 0; kind < 4; ++kind) key = KeptPixels_Mix(key, states.GetSamplerState(stage, kind));
    const DeviceLayerState& layer = DeviceLayer_State();
    // Relies on the matrix constants being consecutive from kMatrixView to kMatrixWorld.
    for (int32_t which = kMatrixView; which <= kMatrixWorld; ++which) key = MixFloats(key, layer.matrices[which].m, 16);
    for (const int32_t side : layer.viewport) key = KeptPixels_Mix(key, uint32_t(side));
    key = KeptPixels_Mix(key, layer.halfPixel ? 1 : 0);
    const ShaderState& shaders = Shaders_State();
    key = KeptPixels_Mix(key, uint32_t(shaders.requested));
    key = KeptPixels_Mix(key, uint32_t(shaders.applied));
    const DrawState& draw = DrawState_Get();
    key = KeptPixels_Mix(key, draw.colour);
    key = KeptPixels_Mix(key, uint32_t(draw.alpha));
    const float offsets[2] = {draw.offsetX, draw.offsetY};
    key = MixFloats(key, offsets, 2);
    return KeptPixels_Mix(key, uint32_t(draw.circlePrecision));
}

void KeptPixels_NoteClear(uint32_t colour, uint32_t flags)
{
    KeptPixelsState& kept = KeptPixels_State();
    // Forgotten first, so that each early return below leaves the pixels unknown.
    kept.known = false;
    kept.changedWithin = false;
    const GRTextureHandle target = LoneRenderTarget();
    const GRTexture* texture = GRTexture_Get(target);
    const int32_t* viewport = DeviceLayer_State().viewport;
    // The viewport has to reach every edge of the texture, because a clear covers only the
    // viewport: on a 640 x 480 target, {0, 0, 640, 480} passes and {0, 0, 640, 479} does not.
    if (!(flags & 1) || !texture || viewport[0] > 0 || viewport[1] > 0 || viewport[0] + viewport[2] < texture->width ||
        viewport[1] + viewport[3] < texture->height || !DeviceWrites(kept.writes))
        return;
    kept.known = true;
    kept.target = target;
    // The target's handle is not mixed in, so a picture kept from one target also fits another of
    // the same size cleared with the same colour.
    kept.content = KeptPixels_Mix(KeptPixels_Mix(KeptPixels_Mix(0xC1EA4, colour), uint32_t(texture->width)), uint32_t(texture->height));
}

bool KeptPixels_Begin(int32_t block, uint64_t key)
{
    KeptPixelsArea within;
    // False covers DrawWithin too, which can come up when only the pixels under the block changed:
    // the caller draws everything, the draw clip cuts it to the area, and KeptPixels_End lifts the
    // clip.
    return KeptPixels_BeginChanged(block, key, key, nullptr, within) == KeptPixelsStart::PutBack;
}

KeptPixelsStart KeptPixels_BeginChanged(int32_t block, uint64_t key, uint64_t keyBefore, const KeptPixelsArea* changed,
                                        KeptPixelsArea& within)
{
    KeptPixelsState& kept = KeptPixels_State();
    if (block < 0 || block >= kKeptPixelsBlocks) return KeptPixelsStart::Draw;
    // Drawing still waiting from before the block must reach the device now, so that it shows in
    // the write count compared below and is not mistaken for the block's own.
    GraphicsFlush();
    uint64_t writes = 0;
    const GRTextureHandle target = LoneRenderTarget();
    const GPUStateCache& states = GpuStates();
    kept.open = block;
    kept.openKey = key;
    kept.openUnder = kept.content;
    kept.openWithin = false;
    // The depth and stencil tests must be off because their buffers are not part of the content
    // value: with them on, equal keys over equal colours could still draw different pixels.
    kept.openKnown = kept.known && target == kept.target && DeviceWrites(writes) && writes == kept.writes &&
                     states.GetRenderState(kRsDepthTest) == 0 && states.GetRenderState(kRsStencilTest) == 0;
    // Taken before changedWithin is cleared below, as it describes the pixels this block begins
    // over.
    const bool underChangedWithin = kept.openKnown && kept.changedWithin;
    const KeptPixelsArea underChanged = kept.changed;
    const uint64_t underBefore = kept.before;
    // From here the caller may draw, so nothing is known again until a put-back or KeptPixels_End
    // succeeds.
    kept.known = false;
    kept.changedWithin = false;
    if (!kept.openKnown) return KeptPixelsStart::Draw;
    const KeptPixelsState::Kept& picture = kept.blocks[size_t(block)];
    const GRTexture* from = GRTexture_Get(picture.texture);
    const GRTexture* to = GRTexture_Get(target);
    // A picture from another device epoch or of another size cannot be copied back, so the block
    // is drawn in full and kept anew.
    if (!picture.valid || !from || !to || picture.deviceEpoch != Graphics_Device().Epoch() || picture.width != to->width ||
        picture.height != to->height)
        return KeptPixelsStart::Draw;
    const bool sameUnder = picture.under == kept.openUnder, sameKey = picture.key == key;
    if (sameUnder && sameKey) {
        if (!CopyWhole(target, picture.texture)) return KeptPixelsStart::Draw;
        ++kept.putBack;
        kept.open = -1;
        // The same value KeptPixels_End gives after drawing, so the next block cannot tell a
        // put-back from a drawing. The write count is read after the copy, so that the copy itself
        // does not count as a foreign write.
        kept.content = KeptPixels_Mix(kept.openUnder, key);
        kept.known = DeviceWrites(kept.writes);
        return KeptPixelsStart::PutBack;
    }
    // Each difference needs its own explanation. If the picture was kept over A with key K,
    // beginning over B passes only when B is known to differ from A within an area, and a key L
    // passes only when the caller gave `changed` with keyBefore K. With both, the area to draw is
    // the union.
    if ((!sameUnder && !(underChangedWithin && picture.under == underBefore)) || (!sameKey && !(changed && picture.key == keyBefore)))
        return KeptPixelsStart::Draw;
    KeptPixelsArea area;
    if (!sameUnder) KeptPixels_Unite(area, underChanged);
    if (!sameKey) KeptPixels_Unite(area, *changed);
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, to->width);
    area.bottom = std::min(area.bottom, to->height);
    // An area wholly off the target is inside out after the clamping; zeroed, it gives a clip of
    // no size, and the picture is put back whole.
    if (area.Empty()) area = {};
    // Drawing again most of the target costs about what drawing all of it does.
    const int64_t pixels = int64_t(area.right - area.left) * (area.bottom - area.top);
    // On a 640 x 480 target an area of 320 x 480 is exactly half and still passes, while 321 x 480
    // is drawn in full. Copyable is asked before the clip is set or a pixel changed.
    if (pixels * 2 > int64_t(to->width) * to->height || !Copyable(target, picture.texture)) return KeptPixelsStart::Draw;
    // The limit first, so that a device without one leaves the target as it was.
    const int32_t clip[4] = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    if (!Graphics_Device().SetDrawClip(clip)) return KeptPixelsStart::Draw;
    if (!PutBackAround(target, picture.texture, area, to->width, to->height)) {
        // Only a device that refuses a copy it was shown to take gets here: the target is drawn in
        // full over whatever the copies left, as over pixels not known.
        Graphics_Device().SetDrawClip(nullptr);
        // Makes KeptPixels_End return before it keeps a picture of this drawing.
        kept.openKnown = false;
        return KeptPixelsStart::Draw;
    }
    kept.openWithin = true;
    kept.openArea = area;
    // What the picture stood for before this redraw. A following block whose picture was kept over
    // that value finds it as `before` and can be redrawn within the same area.
    kept.openBefore = KeptPixels_Mix(picture.under, picture.key);
    ++kept.drawnWithin;
    within = area;
    return KeptPixelsStart::DrawWithin;
}

void KeptPixels_End(int32_t block)
{
    KeptPixelsState& kept = KeptPixels_State();
    if (block != kept.open) return;
    kept.open = -1;
    kept.known = false;
    kept.changedWithin = false;
    const bool within = kept.openWithin;
    kept.openWithin = false;
    if (within) {
        // The block's waiting drawing has to go out while the clip still holds. This comes before
        // the checks below, so the clip is lifted even when no picture is kept.
        GraphicsFlush();
        Graphics_Device().SetDrawClip(nullptr);
    }
    const GRTextureHandle target = LoneRenderTarget();
    const GRTexture* to = GRTexture_Get(target);
    if (!kept.openKnown || target != kept.target || !to) return;
    const int32_t width = to->width, height = to->height;
    GraphicsFlush();
    KeptPixelsState::Kept& picture = kept.blocks[size_t(block)];
    // Invalid until the copy succeeds, since a failed one may leave pixels that match neither the
    // old key nor the new.
    picture.valid = false;
    const uint64_t epoch = Graphics_Device().Epoch();
    if (within) {
        // The kept picture holds the new one outside the area already.
        const KeptPixelsArea& area = kept.openArea;
        if (!area.Empty() && !CopyPart(picture.texture, target, area)) return;
    } else {
        if (!GRTexture_Get(picture.texture) || picture.width != width || picture.height != height) {
            if (GRTexture_Get(picture.texture)) GRTexture_Free(picture.texture);
            picture.texture = GRTexture_Create(width, height, kTextureCreateRenderTarget, kTextureKindArgb);
            picture.width = width;
            picture.height = height;
        }
        if (!CopyWhole(picture.texture, target)) return;
    }
    picture.deviceEpoch = epoch;
    picture.under = kept.openUnder;
    picture.key = kept.openKey;
    picture.valid = true;
    kept.content = KeptPixels_Mix(kept.openUnder, kept.openKey);
    // Read after the copy into the picture, so that this copy does not make the next block's
    // pixels unknown.
    kept.known = DeviceWrites(kept.writes);
    if (within && kept.known) {
        kept.changedWithin = true;
        kept.before = kept.openBefore;
        kept.changed = kept.openArea;
    }
}

bool KeptPixels_AreaOf(const PixelMap& map, float left, float top, float right, float bottom, KeptPixelsArea& area)
{
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return false;
    // A negative scale swaps the edges, hence the min and max below. With scale 2, shift 0 and
    // margin 0, left 10 and right 20 map to 20 and 40 and give the pixels [19, 41).
    const double x0 = left * map.scaleX + map.shiftX, x1 = right * map.scaleX + map.shiftX;
    const double y0 = top * map.scaleY + map.shiftY, y1 = bottom * map.scaleY + map.shiftY;
    const double slack = map.margin + 1.0;
    // The limit keeps the conversion to int32_t defined, and a width of at most 2e9 still fits in
    // one.
    const auto pixel = [](double value) { return int32_t(std::clamp(value, -1e9, 1e9)); };
    area.left = pixel(std::floor(std::min(x0, x1) - slack));
    area.top = pixel(std::floor(std::min(y0, y1) - slack));
    area.right = pixel(std::ceil(std::max(x0, x1) + slack));
    area.bottom = pixel(std::ceil(std::max(y0, y1) + slack));
    return true;
}

PixelMap KeptPixels_MapWithin(const PixelMap& map, const KeptPixelsArea& area)
{
    PixelMap within = map;
    within.left = std::max(map.left, area.left);
    within.top = std::max(map.top, area.top);
    // Never less than left: a map over [0, 100) and an area over [200, 300) give left 200 and
    // right 200, not a negative width.
    within.right = std::max(std::min(map.right, area.right), within.left);
    within.bottom = std::max(std::min(map.bottom, area.bottom), within.top);
    return within;
}

void KeptPixels_Unite(KeptPixelsArea& area, const KeptPixelsArea& other)
{
    if (other.Empty()) return;
    // An empty area must not take part in the min and max: {0, 0, 0, 0} with {50, 50, 60, 60}
    // would otherwise grow to {0, 0, 60, 60}.
    if (area.Empty()) {
        area = other;
        return;
    }
    area.left = std::min(area.left, other.left);
    area.top = std::min(area.top, other.top);
    area.right = std::max(area.right, other.right);
    area.bottom = std::max(area.bottom, other.bottom);
}
