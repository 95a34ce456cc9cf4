/*
 * Turns encoded image bytes, raw pixels, captured bitmaps, texture pages or another sprite into
 * the frames of a CSprite. Encoded bytes pass through LoadFromImageBytes to LoadFromPixels, which
 * cuts one strip into equal frames; the other routes build or copy CBitmap32 frames directly.
 * Routes that replace the whole sprite save index around Clear, so the sprite still knows its
 * table slot. FramesChanged then derives textures, box and masks from the new frames; Assign and
 * SetAlphaFromSprite rebuild less, and ReadBitmapsFromTextures leaves the textures to its caller.
 */
#include "draw/sprite.h"

#include <algorithm>
#include <memory>

#include "core/console.h"
#include "draw/image_files.h"
#include "graphics/capture.h"
#include "graphics/images/bitmap_loader.h"
#include "graphics/texture_table.h"
#include "graphics/images/png_decoder.h"

bool CSprite::LoadFromImageBytes(const uint8_t* data, size_t size, const SpriteImageSettings& settings)
{
    if (!data)
        return false;
    DecodedImage image;
    if (ImageFile_IsJpeg(data, size) || ImageFile_IsGif(data, size))
        image = ImageFile_DecodeBySignature(data, size);
    // Reached for bytes with neither signature and also for a JPEG or GIF that did not decode, so
    // PNG is the last attempt.
    if (!image.Ok())
        image = Png_Decode(data, size);
    // The sprite has not been touched yet, so undecodable bytes leave its old frames in place.
    if (!image.Ok())
        return false;
    LoadFromPixels(image.pixels.data(), image.width, image.height, settings);
    return true;
}

void CSprite::LoadFromPixels(const uint32_t* pixels, int32_t pixelWidth, int32_t pixelHeight,
                             const SpriteImageSettings& settings)
{
    const BitmapLoader loader(pixels, pixelWidth, pixelHeight);
    std::unique_ptr<TBitmap> frame = loader.GetFrame(0);
    // New frames leave the sprite in its slot.
    const int32_t keptIndex = index;
    Clear();
    index = keptIndex;
    transparent = settings.removeBackground;
    smooth = settings.smooth;
    frameCount = settings.imageCount;
    if (!frame) {
        DebugConsole.Output("CSprite::LoadStrip :: Unable to load sprite data\n");
    } else {
        // At least one frame, which also keeps the division below from dividing by zero. A strip
        // 100 pixels wide with 3 images gives width 33 and frames starting at 0, 33 and 66; the
        // last column belongs to no frame.
        const int32_t count = std::max(settings.imageCount, 1);
        frameCount = count;
        width = frame->GetWidth() / count;
        height = frame->GetHeight();
        // With keepAlpha set, background removal and smoothing are not applied to the pixels,
        // although the transparent and smooth fields above still record what the settings asked
        // for.
        const CBitmap32 whole = settings.keepAlpha ? CBitmap32::CreateFromBitmap(*frame, false, false, true)
                                                   : CBitmap32::CreateFromBitmap(*frame, settings.removeBackground,
                                                                                 settings.smooth, false);
        for (int32_t k = 0; k < count; ++k)
            bitmaps.push_back(CBitmap32::CreateRegion(whole, k * width, 0, width, height));
    }
    originX = settings.originX;
    originY = settings.originY;
    boxMode = kBoxModeAutomatic;
    preload = true;
    precise = settings.precise;
    FramesChanged();
}

void CSprite::CreateFromBitmap(TBitmap& image, bool preciseMasks, bool removeBackground, bool smoothEdges,
                               bool preloaded, int32_t newOriginX, int32_t newOriginY, bool keepAlpha)
{
    const int32_t keptIndex = index;
    Clear();
    index = keptIndex;
    frameCount = 1;
    width = image.GetWidth();
    height = image.GetHeight();
    precise = preciseMasks;
    transparent = removeBackground;
    smooth = smoothEdges;
    preload = preloaded;
    originX = newOriginX;
    originY = newOriginY;
    boxMode = kBoxModeAutomatic;
    bitmaps.push_back(CBitmap32::CreateFromBitmap(image, removeBackground, smoothEdges, keepAlpha));
    FramesChanged();
}

bool CSprite::AddFrameFromBitmap(TBitmap& image, bool removeBackground, bool smoothEdges, bool keepAlpha)
{
    // Appending works on bitmaps, so a sprite whose frames lie in the game data has to be
    // duplicated into frames of its own first.
    if (FramesInGameData() || type != kSpriteTypeBitmap)
        return false;
    // The first frame decides the sprite's size. The count restarts at 0 so that the increment
    // below makes it 1.
    if (frameCount <= 0 || bitmaps.empty()) {
        width = image.GetWidth();
        height = image.GetHeight();
        frameCount = 0;
    }
    CBitmap32 frame = CBitmap32::CreateFromBitmap(image, removeBackground, smoothEdges, keepAlpha);
    // All frames share one size: a 64x16 image added to a 32x32 sprite becomes 32x32.
    frame.Stretch(width, height);
    bitmaps.push_back(std::move(frame));
    ++frameCount;
    FramesChanged();
    return true;
}

// Rebuilds full frames from the trimmed parts stored on texture pages. Needs a page entry for each
// frame; Sprite_Duplicate relies on Assign having copied them.
bool CSprite::ReadBitmapsFromTextures()
{
    if (type != kSpriteTypeBitmap || frameCount <= 0 || pageEntries.size() < static_cast<size_t>(frameCount))
        return false;
    // Frames collect here and replace bitmaps only after the last one succeeds, so a failure
    // halfway changes nothing.
    std::vector<CBitmap32> read;
    for (int32_t k = 0; k < frameCount; ++k) {
        const TexturePageEntry& entry = pageEntries[static_cast<size_t>(k)];
        const std::vector<uint32_t> part = GRTexture_ReadPixels(Texture_GetDeviceTexture(entry.texture), entry.sourceX,
                                                                entry.sourceY, entry.sourceWidth, entry.sourceHeight);
        const int32_t w = entry.frameWidth, h = entry.frameHeight;
        if (part.empty() || w <= 0 || h <= 0)
            return false;
        // Starts as zeros, which is what remains wherever the stored part does not cover the
        // frame.
        std::vector<uint32_t> frame(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int32_t r = 0; r < entry.sourceHeight; ++r) {
            const int32_t y = entry.targetY + r;
            // Pixels falling outside the frame are dropped. In a 16x16 frame with target (3, 2),
            // the part's first pixel lands at index 2 * 16 + 3 = 35.
            for (int32_t c = 0; c < entry.sourceWidth && y >= 0 && y < h; ++c) {
                const int32_t x = entry.targetX + c;
                if (x >= 0 && x < w)
                    frame[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                        part[static_cast<size_t>(r) * static_cast<size_t>(entry.sourceWidth) + static_cast<size_t>(c)];
            }
        }
        std::unique_ptr<TBitmap> image = BitmapLoader(frame.data(), w, h).GetFrame(0);
        if (!image)
            return false;
        read.push_back(CBitmap32::CreateWithAlpha(*image, false, false));
    }
    bitmaps = std::move(read);
    return true;
}

// Call after bitmaps, width, height and frameCount agree with each other, since everything derived
// from the frames is rebuilt here.
void CSprite::FramesChanged()
{
    CreateTextures();
    ComputeBoundingBox();
    BuildMasks();
}

void CSprite::Assign(const CSprite& other)
{
    // Clear would wipe the source in a self-assignment. A source that is not a bitmap sprite
    // leaves this one unchanged.
    if (other.type != kSpriteTypeBitmap || &other == this)
        return;
    const int32_t keptIndex = index;
    Clear();
    index = keptIndex;
    width = other.width;
    height = other.height;
    box = other.box;
    transparent = other.transparent;
    smooth = other.smooth;
    preload = other.preload;
    boxMode = other.boxMode;
    precise = other.precise;
    originX = other.originX;
    originY = other.originY;
    frameCount = other.frameCount;
    cullRadius = other.cullRadius;
    frameEntries = other.frameEntries;
    // Asked after frameEntries has been copied, so the answer is about the copy's frames and not
    // the cleared state.
    if (FramesInGameData())
        pageEntries = other.pageEntries;
    bitmaps = other.bitmaps;
    // The box came over from the source and is not computed again; textures and masks are made
    // anew for this sprite.
    CreateTextures();
    BuildMasks();
}

// Appends the other sprite's frames, stretched to this sprite's size. The answer is null on
// success, otherwise the error text.
const char* CSprite::Merge(const CSprite& other)
{
    if (frameCount <= 0 && bitmaps.empty()) {
        width = other.width;
        height = other.height;
    }
    if (bitmaps.empty())
        return "sprite_merge() requires the destination sprite to have been duplicated";
    if (other.bitmaps.empty())
        return "sprite_merge() requires the source sprite to have been duplicated";
    for (const CBitmap32& bitmap : other.bitmaps) {
        CBitmap32 copy = bitmap;
        copy.Stretch(width, height);
        bitmaps.push_back(std::move(copy));
    }
    frameCount += other.frameCount;
    FramesChanged();
    return nullptr;
}

const char* CSprite::SetAlphaFromSprite(const CSprite& other)
{
    // A source without frames is not an error: the destination stays as it is.
    if (other.frameCount <= 0)
        return nullptr;
    if (FramesInGameData() || bitmaps.empty())
        return "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated";
    if (other.FramesInGameData() || other.bitmaps.empty())
        return "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated";
    const size_t sources = other.bitmaps.size();
    // Sources repeat when there are fewer of them: 5 frames against 2 sources take 0, 1, 0, 1, 0.
    // The check above guarantees that sources is not zero.
    for (size_t k = 0; k < bitmaps.size(); ++k)
        bitmaps[k].SetAlphaFromBitmap(&other.bitmaps[k % sources]);
    // Frame count and size are unchanged, and only the textures are rebuilt; the box and masks
    // stay as they were.
    CreateTextures();
    return nullptr;
}
