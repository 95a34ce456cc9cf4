/*
 * Keeps a sprite's frames, bounds and collision masks in step with each other. Frames come either
 * from bitmaps the sprite holds, which become textures and masks here, or from entries in the game
 * data, which bring page entries and bit-packed masks. Packed masks stay packed until Info is
 * asked to expand them, and every route to byte masks ends in SetMasks. Code that replaces frames
 * or masks first frees the old ones, since the ready flag stops a later expansion.
 */
#include "draw/sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "graphics/graphics_device.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"

namespace {

// True when the top byte, the alpha, is not zero: 0x01000000 passes and 0x00FFFFFF does not.
bool HasAlpha(uint32_t pixel) { return pixel > 0x00FFFFFFu; }

// A mask of the shape over the box: the rectangle, or the ellipse or diamond inscribed in it.
void PaintShape(std::vector<uint8_t>& mask, int32_t width, const InstanceBox& box, MaskShape shape)
{
    const int32_t cx = (box.left + box.right) / 2;
    const int32_t cy = (box.top + box.bottom) / 2;
    // The extra half pixel lets the shape reach the box's edge under the strict comparison below.
    // For left 0 and right 8, cx is 4 and rx 4.5, so x = 0 gives u = -0.89 and is solid on the
    // middle row; with a radius of 4 it would give exactly -1 and be lost. It also keeps a box one
    // pixel wide from dividing by zero.
    const float rx = static_cast<float>(cx - box.left) + 0.5f;
    const float ry = static_cast<float>(cy - box.top) + 0.5f;
    if (shape != MaskShape::Rectangle && !(rx > 0.0f && ry > 0.0f))
        return;
    const int32_t height = static_cast<int32_t>(mask.size() / static_cast<size_t>(width));
    // The box is inclusive on all sides and may reach past the mask, so both loops are cut to the
    // mask's own pixels.
    for (int32_t y = std::max(box.top, 0); y <= std::min(box.bottom, height - 1); ++y) {
        for (int32_t x = std::max(box.left, 0); x <= std::min(box.right, width - 1); ++x) {
            bool solid = true;
            if (shape != MaskShape::Rectangle) {
                const float u = static_cast<float>(x - cx) / rx;
                const float v = static_cast<float>(y - cy) / ry;
                solid = shape == MaskShape::Ellipse ? u * u + v * v < 1.0f : std::fabs(u) + std::fabs(v) < 1.0f;
            }
            if (solid)
                mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
        }
    }
}

}  // namespace

void CSprite::Clear()
{
    FreeTextures();
    vector.reset();
    skeleton.reset();
    frameEntries.clear();
    pageEntries.clear();
    bitmaps.clear();
    frameCount = 0;
    // The packed bytes and their count go as well as the expanded masks, otherwise ExpandMasks
    // could bring the old sprite's masks back.
    m_packed.clear();
    m_packedCount = 0;
    box = {};
    width = 1;
    height = 1;
    transparent = true;
    smooth = false;
    preload = true;
    boxMode = kBoxModeAutomatic;
    precise = true;
    originX = 0;
    originY = 0;
    FreeMasks();
    oneMaskPerFrame = true;
    index = 0;
    type = kSpriteTypeBitmap;
}

void CSprite::CreateTextures()
{
    FreeTextures();
    if (FramesInGameData())
        return;
    // Cleared only after the game data check, because for those sprites the entries come from
    // ReadFrameEntries and GetTexture still needs them.
    pageEntries.clear();
    // Without a device the textures are made when it comes up (Sprite_InitTextures).
    if (!Graphics_Device().IsInitialised())
        return;
    for (const CBitmap32& bitmap : bitmaps) {
        const int32_t texture = Texture_CreateFromBitmap(bitmap);
        if (preload)
            Texture_Preload(texture);
        textures.push_back(texture);
        const auto w = static_cast<int16_t>(bitmap.GetWidth());
        const auto h = static_cast<int16_t>(bitmap.GetHeight());
        // One entry per bitmap, spanning the whole image at offset 0, so textures, pageEntries and
        // bitmaps share the same index.
        pageEntries.push_back(TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(texture)});
    }
}

void CSprite::FreeTextures()
{
    for (int32_t texture : textures)
        Texture_Free(texture);
    // Emptied so that a second call frees no handle twice.
    textures.clear();
}

void CSprite::ReadFrameEntries(const ByteSpan& data)
{
    if (!FramesInGameData())
        return;
    // Sized to the frames before reading, so a frame whose offset is 0 keeps a blank entry and
    // later frames keep their index.
    pageEntries.assign(frameEntries.size(), TexturePageEntry{});
    for (size_t k = 0; k < frameEntries.size(); ++k) {
        if (frameEntries[k] != 0)
            TexturePage_Read(data, frameEntries[k], pageEntries[k]);
    }
}

void CSprite::ComputeCullRadius()
{
    // In doubles: the sides and origins of a damaged container square past 64 bits. Every square an
    // int32 size can give is exact there up to 2^53, so ordinary sprites round as before.
    const double ox = originX;
    const double oy = originY;
    const double farX = static_cast<double>(width) - ox;
    const double farY = static_cast<double>(height) - oy;
    // Squared distances from the origin to the four corners; the farthest one, rounded up, is the
    // radius. A 32 by 32 sprite with its origin at 16, 16 gives 512 for each, a root of about 22.6
    // and a radius of 23.
    const double squares[4] = {ox * ox + oy * oy, farX * farX + oy * oy, ox * ox + farY * farY, farX * farX + farY * farY};
    int32_t radius = 0;
    for (double square : squares) {
        const float distance = std::ceil(std::sqrt(static_cast<float>(square)));
        // A corner farther than an int reaches is as far as the radius can say.
        const int32_t reach = distance >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(distance);
        radius = std::max(radius, reach);
    }
    cullRadius = radius;
}

void CSprite::ComputeBoundingBox()
{
    // Done before the box mode is looked at, since the radius depends on size and origin alone and
    // the manual mode returns at once.
    ComputeCullRadius();
    if (boxMode == kBoxModeManual)
        return;
    if (boxMode == kBoxModeFullImage) {
        box = {0, 0, width - 1, height - 1};
        return;
    }
    if (type == kSpriteTypeVector) {
        ComputeVectorBoundingBox();
        return;
    }
    // There are no bitmaps to measure here, so the box the sprite already has is kept.
    if (FramesInGameData())
        return;
    // Starts inside out so that the first bitmap's bounds replace it; the result is the union over
    // all frames. With no bitmaps it stays inside out, for example 31, 31, 0, 0 for a 32 by 32
    // sprite.
    InstanceBox measured{width - 1, height - 1, 0, 0};
    for (const CBitmap32& bitmap : bitmaps) {
        const std::array<int, 4> frame = bitmap.GetBoundingBox();
        measured.left = std::min(measured.left, frame[0]);
        measured.top = std::min(measured.top, frame[1]);
        measured.right = std::max(measured.right, frame[2]);
        measured.bottom = std::max(measured.bottom, frame[3]);
    }
    box = measured;
}

void CSprite::ComputeVectorBoundingBox()
{
    // Frames give the box directly from their stored extents. Without them, no frames means an
    // empty box at 0, an opaque sprite takes its whole area, and a transparent one keeps its
    // present box.
    if (vector && !vector->frames.empty()) {
        box = {VectorSprite_WholePixels(vector->minX), VectorSprite_WholePixels(vector->minY),
               VectorSprite_WholePixels(vector->maxX), VectorSprite_WholePixels(vector->maxY)};
    } else if (frameCount == 0) {
        box = {0, 0, 0, 0};
    } else if (!transparent) {
        box = {0, 0, width - 1, height - 1};
    }
}

void CSprite::SetBoundingBoxMode(int32_t mode)
{
    // Unknown modes and the mode already set are ignored, so setting the same mode again does not
    // measure anew. Switching to manual keeps the present box until SetBoundingBox changes it.
    if (mode < kBoxModeAutomatic || mode > kBoxModeManual || mode == boxMode)
        return;
    boxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetBoundingBox(const InstanceBox& newBox)
{
    // Ignored in the other modes, where the box is computed; the manual mode has to be set first.
    if (boxMode == kBoxModeManual)
        box = newBox;
}

void CSprite::SetPackedMasks(std::vector<uint8_t> packed, int32_t count)
{
    // Old expanded masks must go, or the ready flag would make ExpandMasks return early and the
    // new packed data would never be used.
    FreeMasks();
    m_packed.Take(std::move(packed));
    m_packedCount = count;
}

void CSprite::KeepPackedMasksInPlace(const uint8_t* packed, size_t size, int32_t count)
{
    FreeMasks();
    m_packed.Borrow(packed, size);
    m_packedCount = count;
}

void CSprite::CopyPackedMasksWithin(const uint8_t* data, size_t size)
{
    m_packed.CopyIfWithin(data, size);
}

void CSprite::SetMasks(std::vector<std::vector<uint8_t>> masks)
{
    // A mask of a sprite without width or height holds no byte, yet it is a mask: no pixel of it is
    // solid, where a sprite without masks leaves its tests to the box.
    static const uint8_t kNoPixel = 0;
    // Moved into the member before any pointer is taken, because m_maskPointers points into these
    // buffers. The two lists must change together.
    m_masks = std::move(masks);
    m_maskPointers.clear();
    for (const std::vector<uint8_t>& mask : m_masks)
        m_maskPointers.push_back(mask.empty() ? &kNoPixel : mask.data());
    m_masksReady = true;
}

void CSprite::ExpandMasks()
{
    // The masks of a sprite without width or height take no bytes: they expand to masks of none.
    const bool noPixels = width == 0 || height == 0;
    // Nothing to do when masks are already set, whether expanded, built or painted. Negative sizes
    // are refused because they would turn into huge values as size_t.
    if (m_masksReady || m_packedCount <= 0 || (m_packed.empty() && !noPixels) || width < 0 || height < 0)
        return;
    const size_t rowBytes = static_cast<size_t>(PackedMask_RowBytes(width));
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    const size_t packedSize = rowBytes * h;
    // SetPackedMasks' caller hands over whole masks; a short block expands only what it holds.
    // Masks of no pixels are all alike: one stands for every frame's, however many the count
    // claims (the data, holding no bytes for them, bounds no count).
    const size_t count =
        noPixels ? size_t{1} : std::min(static_cast<size_t>(m_packedCount), m_packed.size() / packedSize);
    std::vector<std::vector<uint8_t>> masks(count);
    for (size_t k = 0; k < masks.size() && !noPixels; ++k) {
        masks[k].assign(w * h, 0);
        const uint8_t* rows = PackedMasks() + k * packedSize;
        for (size_t r = 0; r < h; ++r) {
            const uint8_t* row = rows + r * rowBytes;
            for (size_t c = 0; c < w; ++c)
                masks[k][r * w + c] = (row[c / 8] >> (7 - c % 8)) & 1;
        }
    }
    oneMaskPerFrame = m_packedCount == frameCount;
    SetMasks(std::move(masks));
}

void CSprite::BuildMasks()
{
    FreeMasks();
    // Returning here leaves the sprite without expanded masks. For game data frames the packed
    // masks are untouched, so the next Info that asks for masks expands them again.
    if (!precise || !transparent || frameCount == 0 || type != kSpriteTypeBitmap || FramesInGameData())
        return;
    std::vector<std::vector<uint8_t>> masks;
    const size_t count = std::min(bitmaps.size(), static_cast<size_t>(std::max(frameCount, 0)));
    for (size_t k = 0; k < count; ++k) {
        const CBitmap32& bitmap = bitmaps[k];
        std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        // The mask keeps the sprite's size and row length; where a bitmap is smaller, the rest
        // stays not solid.
        const int32_t w = std::min(width, bitmap.GetWidth());
        const int32_t h = std::min(height, bitmap.GetHeight());
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x)
                mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = HasAlpha(bitmap.At(x, y));
        }
        masks.push_back(std::move(mask));
    }
    SetMasks(std::move(masks));
}

void CSprite::FreeMasks()
{
    // Leaves the packed data alone, so ExpandMasks can rebuild from it. Pointers given out earlier
    // through Info are no longer valid after this.
    m_masks.clear();
    m_maskPointers.clear();
    m_masksReady = false;
}

void CSprite::SetCollisionMask(bool separate, int32_t maskBoxMode, const InstanceBox& maskBox, MaskShape shape,
                               uint32_t tolerance)
{
    if (type != kSpriteTypeBitmap)
        return;
    FreeMasks();
    if (FramesInGameData())
        return;
    // The box is settled before the masks, since PaintShape fills it; the precise shape reads the
    // pixels and ignores it. A manual box is held inside the image, so a right side of 40 becomes
    // 31 on a sprite 32 wide. The mode given here is not stored in boxMode.
    if (maskBoxMode == kBoxModeAutomatic || maskBoxMode == kBoxModeFullImage) {
        box = {0, 0, width - 1, height - 1};
    } else if (maskBoxMode == kBoxModeManual) {
        box = {std::clamp(maskBox.left, 0, width - 1), std::clamp(maskBox.top, 0, height - 1),
               std::clamp(maskBox.right, 0, width - 1), std::clamp(maskBox.bottom, 0, height - 1)};
    }
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::vector<uint8_t>> masks(static_cast<size_t>(std::max(frameCount, 0)), std::vector<uint8_t>(size, 0));
    for (size_t k = 0; k < masks.size(); ++k) {
        std::vector<uint8_t>& mask = masks[k];
        if (shape == MaskShape::Precise) {
            if (k < bitmaps.size()) {
                const CBitmap32& bitmap = bitmaps[k];
                const int32_t w = std::min(width, bitmap.GetWidth());
                const int32_t h = std::min(height, bitmap.GetHeight());
                for (int32_t y = 0; y < h; ++y) {
                    for (int32_t x = 0; x < w; ++x)
                        mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                            (bitmap.At(x, y) & 0xFF000000u) > tolerance;
                }
            }
        } else {
            PaintShape(mask, width, box, shape);
        }
        if (!separate && k > 0) {
            for (size_t i = 0; i < size; ++i)
                mask[i] |= masks[0][i];
        }
    }
    SetMasks(std::move(masks));
}

void CSprite::SetPrecise(bool flag)
{
    if (flag == precise)
        return;
    precise = flag;
    // Rebuilds from the bitmaps' alpha, so masks painted by SetCollisionMask are replaced, or
    // dropped when the flag is turned off.
    if (type == kSpriteTypeBitmap)
        BuildMasks();
}

InstanceSpriteInfo CSprite::Info(bool expandMasks)
{
    // Has to come before the masks are copied below. Without it, masks that are already expanded
    // are still reported, but packed ones are not.
    if (expandMasks)
        ExpandMasks();
    InstanceSpriteInfo info;
    info.frameCount = frameCount;
    info.box = box;
    info.originX = originX;
    info.originY = originY;
    info.width = width;
    info.height = height;
    info.precise = precise;
    info.kind = type;
    if (m_masksReady) {
        info.maskCount = MaskCount();
        // Points into the sprite's own list, so the result must not be used after the masks are
        // freed or set again.
        info.masks = m_maskPointers.data();
    }
    return info;
}

int32_t CSprite::GetTexture(int32_t frame) const
{
    if (type != kSpriteTypeBitmap || frameCount <= 0)
        return -1;
    // Wraps the index in both directions. With 4 frames, 5 becomes 1, and -1 stays -1 after the
    // remainder, then becomes 3.
    frame %= frameCount;
    if (frame < 0)
        frame += frameCount;
    const size_t k = static_cast<size_t>(frame);
    if (FramesInGameData())
        return k < pageEntries.size() ? TextureHandle_FromPageEntry(pageEntries[k]) : -1;
    // A frame has no texture yet when the device was not up in CreateTextures, which gives -1.
    return k < textures.size() ? textures[k] : -1;
}

void CSprite::BecomeSkeleton(std::unique_ptr<CSkeletonSprite> loaded)
{
    // The old frames' textures and masks are released before the type changes; size, origin and
    // box stay as they were. From then on GetTexture gives -1, as it serves bitmap sprites only.
    FreeTextures();
    FreeMasks();
    vector.reset();
    frameEntries.clear();
    pageEntries.clear();
    bitmaps.clear();
    skeleton = std::move(loaded);
    type = kSpriteTypeSkeleton;
    frameCount = INT32_MAX;
}
