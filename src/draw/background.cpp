#include "draw/background.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "draw/image_files.h"
#include "graphics/capture.h"
#include "graphics/graphics_device.h"
#include "graphics/images/bitmap_loader.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"

namespace {

float Radians(float degrees) { return static_cast<float>(static_cast<double>(degrees) * 3.1415927 / 180.0); }

}  // namespace

void CBackgroundImage::Clear()
{
    m_bitmap = CBitmap32{};
    FreeTexture();
    width = height = 0;
    transparent = smooth = preload = false;
    tileSet = BackgroundTileSet{};
    entryOffset = 0;
    page = TexturePageEntry{};
}

void CBackgroundImage::FreeTexture()
{
    Texture_Free(m_texture);
    m_texture = -1;
}

void CBackgroundImage::InitTexture()
{
    FreeTexture();
    if (!m_bitmap.IsValid() || !Graphics_Device().IsInitialised())
        return;
    m_texture = Texture_CreateFromBitmap(m_bitmap);
    if (preload)
        Texture_Preload(m_texture);
}

void CBackgroundImage::ReadPageEntry(const ByteSpan& data)
{
    if (HasPage())
        TexturePage_Read(data, entryOffset, page);
}

void CBackgroundImage::Assign(const CBackgroundImage& source)
{
    // A background assigned to itself stays as it is (clearing first would leave nothing to copy).
    if (&source == this)
        return;
    Clear();
    width = source.width;
    height = source.height;
    transparent = source.transparent;
    smooth = source.smooth;
    preload = source.preload;
    entryOffset = source.entryOffset;
    page = source.page;
    tileSet = source.tileSet;
    m_bitmap = source.m_bitmap;
    InitTexture();
}

void CBackgroundImage::MakeOwnBitmap()
{
    if (m_bitmap.IsValid() || !HasPage())
        return;
    const std::vector<uint32_t> pixels = GRTexture_ReadPixels(Texture_GetDeviceTexture(page.texture), page.sourceX,
                                                              page.sourceY, page.sourceWidth, page.sourceHeight);
    if (pixels.empty())
        return;
    std::unique_ptr<TBitmap> image = BitmapLoader(pixels.data(), page.sourceWidth, page.sourceHeight).GetFrame(0);
    if (!image)
        return;
    m_bitmap = CBitmap32::CreateWithAlpha(*image, false, false);
    entryOffset = 0;
    page = TexturePageEntry{};
    InitTexture();
}

void CBackgroundImage::CreateFromBitmap(TBitmap& image, bool removeBackground, bool smoothEdges, bool preloaded,
                                        bool keepAlpha)
{
    Clear();
    transparent = removeBackground;
    smooth = smoothEdges;
    preload = preloaded;
    width = image.GetWidth();
    height = image.GetHeight();
    const int32_t largest = GR_D3D_MaxTextureSize();
    if (width > largest || height > largest) {
        DebugConsole.Output("Error creating background: image width or height exceeds maximum texture size of %d\n",
                            largest);
        width = std::min(width, largest);
        height = std::min(height, largest);
        m_bitmap = CBitmap32::CreateFilled(width, height, 0xFFFF0000);
    } else {
        m_bitmap = CBitmap32::CreateFromBitmap(image, removeBackground, smoothEdges, keepAlpha);
    }
    InitTexture();
}

void CBackgroundImage::CreateColour(int32_t newWidth, int32_t newHeight, uint32_t colour, bool preloaded)
{
    Clear();
    preload = preloaded;
    m_bitmap = CBitmap32::CreateFilled(newWidth, newHeight, colour);
    width = m_bitmap.GetWidth();
    height = m_bitmap.GetHeight();
    InitTexture();
}

void CBackgroundImage::CreateGradient(int32_t newWidth, int32_t newHeight, uint32_t colour1, uint32_t colour2,
                                      int32_t kind, bool preloaded)
{
    Clear();
    preload = preloaded;
    m_bitmap = CBitmap32::CreateGradient(newWidth, newHeight, colour1, colour2, kind);
    width = m_bitmap.GetWidth();
    height = m_bitmap.GetHeight();
    InitTexture();
}

bool CBackgroundImage::SetAlphaFrom(const CBackgroundImage& other)
{
    if (!m_bitmap.IsValid() || !other.m_bitmap.IsValid()) {
        DebugConsole.Output("Both bitmaps need to be duplicated first\n");
        return false;
    }
    m_bitmap.SetAlphaFromBitmap(&other.m_bitmap);
    InitTexture();
    return true;
}

bool CBackgroundImage::LoadFromMemory(const uint8_t* data, size_t size, bool removeBackground, bool smoothEdges,
                                      bool preloaded, bool keepAlpha)
{
    FreeTexture();
    const DecodedImage image = ImageFile_DecodeBySignature(data, size);
    if (!image.Ok())
        return false;
    const BitmapLoader loader(image.pixels.data(), image.width, image.height);
    std::unique_ptr<TBitmap> frame = loader.GetFrame(0);
    if (!frame)
        return false;
    CreateFromBitmap(*frame, removeBackground, smoothEdges, preloaded, keepAlpha);
    return true;
}

bool CBackgroundImage::LoadFromFile(const char* fileName, bool removeBackground, bool smoothEdges, bool preloaded,
                                    bool keepAlpha)
{
    std::vector<uint8_t> bytes;
    FreeTexture();
    if (ImageFile_Read(fileName, bytes) &&
        LoadFromMemory(bytes.data(), bytes.size(), removeBackground, smoothEdges, preloaded, keepAlpha))
        return true;
    DebugConsole.Output("Failed to decode background data in %s\n", fileName ? fileName : "");
    Clear();
    return false;
}

bool CBackgroundImage::Draw(float x, float y)
{
    return HasPage() ? TexturePage_Draw(&page, x, y) : Texture_Draw(m_texture, x, y);
}

bool CBackgroundImage::DrawExt(float x, float y, float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    const float radians = Radians(angle);
    return HasPage() ? TexturePage_DrawExt(&page, 0, 0, x, y, xScale, yScale, radians, colour, alpha)
                     : Texture_DrawExt(m_texture, 0, 0, x, y, xScale, yScale, radians, colour, alpha);
}

bool CBackgroundImage::DrawStretched(float x, float y, float targetWidth, float targetHeight, uint32_t colour,
                                     float alpha)
{
    if (targetWidth <= 0 || targetHeight <= 0 || width <= 0 || height <= 0)
        return true;
    return DrawExt(x, y, targetWidth / float(width), targetHeight / float(height), 0, colour, alpha);
}

bool CBackgroundImage::DrawPart(float left, float top, float partWidth, float partHeight, float x, float y,
                                float xScale, float yScale, uint32_t colour, float alpha)
{
    return HasPage() ? TexturePage_DrawPart(&page, left, top, partWidth, partHeight, x, y, xScale, yScale, 0, colour,
                                            alpha)
                     : Texture_DrawPart(m_texture, left, top, partWidth, partHeight, x, y, xScale, yScale, 0, colour,
                                        alpha);
}

bool CBackgroundImage::DrawGeneral(float left, float top, float partWidth, float partHeight, float x, float y,
                                   float xScale, float yScale, float angle, uint32_t colourTopLeft,
                                   uint32_t colourTopRight, uint32_t colourBottomRight, uint32_t colourBottomLeft,
                                   float alpha)
{
    const float radians = Radians(angle);
    return HasPage() ? TexturePage_DrawGeneral(&page, left, top, partWidth, partHeight, x, y, xScale, yScale, radians,
                                               colourTopLeft, colourTopRight, colourBottomRight, colourBottomLeft,
                                               alpha)
                     : Texture_DrawGeneral(m_texture, left, top, partWidth, partHeight, x, y, xScale, yScale, radians,
                                           colourTopLeft, colourTopRight, colourBottomRight, colourBottomLeft, alpha);
}

bool CBackgroundImage::DrawTiled(float x, float y, float xScale, float yScale, bool tileHorizontally,
                                 bool tileVertically, float areaLeft, float areaTop, float areaWidth,
                                 float areaHeight, uint32_t colour, float alpha)
{
    return HasPage() ? TexturePage_DrawTiled(&page, 0, 0, x, y, xScale, yScale, tileHorizontally, tileVertically,
                                             colour, alpha)
                     : Texture_DrawTiled(m_texture, 0, 0, x, y, xScale, yScale, tileHorizontally, tileVertically,
                                         areaLeft, areaTop, areaWidth, areaHeight, colour, alpha);
}
