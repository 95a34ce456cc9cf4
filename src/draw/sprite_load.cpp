#include "draw/sprite.h"

#include <algorithm>
#include <memory>

#include "core/console.h"
#include "draw/image_files.h"
#include "graphics/images/bitmap_loader.h"
#include "graphics/images/png_decoder.h"

bool CSprite::LoadFromImageBytes(const uint8_t* data, size_t size, const SpriteImageSettings& settings)
{
    if (!data)
        return false;
    DecodedImage image;
    if (ImageFile_IsJpeg(data, size) || ImageFile_IsGif(data, size))
        image = ImageFile_DecodeBySignature(data, size);
    if (!image.Ok())
        image = Png_Decode(data, size);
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
        const int32_t count = std::max(settings.imageCount, 1);
        frameCount = count;
        width = frame->GetWidth() / count;
        height = frame->GetHeight();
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

void CSprite::FramesChanged()
{
    CreateTextures();
    ComputeBoundingBox();
    BuildMasks();
}

void CSprite::Assign(const CSprite& other)
{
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
    if (FramesInGameData())
        pageEntries = other.pageEntries;
    bitmaps = other.bitmaps;
    CreateTextures();
    BuildMasks();
}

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
    if (other.frameCount <= 0)
        return nullptr;
    if (FramesInGameData() || bitmaps.empty())
        return "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated";
    if (other.FramesInGameData() || other.bitmaps.empty())
        return "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated";
    const size_t sources = other.bitmaps.size();
    for (size_t k = 0; k < bitmaps.size(); ++k)
        bitmaps[k].SetAlphaFromBitmap(&other.bitmaps[k % sources]);
    CreateTextures();
    return nullptr;
}
