/*
 * Holds the pixel work behind 32-bit images: making them from TBitmap, a colour, a region or a
 * gradient, editing them in place, and writing them back to a TBitmap. The factories turn locked
 * bytes into packed words and answer a default, invalid bitmap when the input does not qualify.
 * Background removal runs in a fixed order: clear the key colour, bleed neighbouring colours into
 * the cleared pixels, then smooth, since the last two steps look for alpha 0. Gradients take a
 * detour through a 24-bit TBitmap that CreateOpaque reads back.
 */
#include "graphics/images/bitmap32.h"

#include <algorithm>
#include <cmath>

#include "graphics/images/decoded_image.h"

namespace {

// Red moves from the low byte to bits 16 to 23 and blue the other way: 0x0000FF becomes
// 0xFFFF0000.
uint32_t OpaqueFromEngineColour(uint32_t colour)
{
    return DecodedPixel(colour & 0xff, colour >> 8 & 0xff, colour >> 16 & 0xff, 255);
}

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

// The target must already be a 24-bit bitmap of at least w x h pixels, with both sides above 0,
// because paint writes three bytes per pixel and the kinds divide by the sides.
void PaintGradient(TBitmap& target, int w, int h, uint32_t a, uint32_t b, int kind)
{
    uint8_t* row0 = nullptr;
    int stride = 0;
    uint8_t* pixels = target.Lock(0, row0, stride);
    auto paint = [&](int x, int y, double t) {
        const uint32_t colour = Bitmap32_LerpColour(a, b, t);
        uint8_t* at = pixels + size_t(y) * size_t(stride) + size_t(x) * 3;
        // Blue sits in bits 16 to 23 of an engine colour and goes first, the byte order
        // CreateOpaque reads.
        at[0] = uint8_t(colour >> 16);
        at[1] = uint8_t(colour >> 8);
        at[2] = uint8_t(colour);
    };
    const double half = std::min(w, h) / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            switch (kind) {
            // t stops short of 1, so b itself is not reached: a width of 4 gives 0, 0.25, 0.5 and
            // 0.75.
            case 0: paint(x, y, x / double(w)); break;
            case 1: paint(x, y, y / double(h)); break;
            // Distance to the nearest border gives nested rectangles: in a 4 x 4 image the border
            // has t = 0 and the inner four pixels t = 0.5.
            case 2: paint(x, y, std::min({x, w - 1 - x, y, h - 1 - y}) / half); break;
            // Fills everything with a first, so the corners outside the ellipses painted below
            // have a colour.
            case 3: paint(x, y, 0.0); break;
            case 4: paint(x, y, std::min(x, w - 1 - x) / (w / 2.0)); break;
            case 5: paint(x, y, std::min(y, h - 1 - y) / (h / 2.0)); break;
            default: break;
            }
        }
    }
    if (kind != 3)
        return;
    // Rings from the border inwards, each overwriting the ellipse inside the previous one.
    for (int i = 0; i < half; ++i) {
        // Both radii stay above 0 because i is below half the shorter side: 10 x 6 at i = 2 gives
        // 3 and 1.
        const double rx = (w - 2 * i) / 2.0, ry = (h - 2 * i) / 2.0;
        for (int y = i; y <= h - 1 - i; ++y) {
            for (int x = i; x <= w - 1 - i; ++x) {
                const double dx = (x - w / 2.0) / rx, dy = (y - h / 2.0) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    paint(x, y, i / half);
            }
        }
    }
}

}  // namespace

uint32_t Bitmap32_LerpColour(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double value = double(a >> shift & 0xff) * (1.0 - t) + double(b >> shift & 0xff) * t;
        // Going through int64_t keeps a negative value defined, and the mask then wraps it to 8
        // bits. With t = 0.5, bytes 0 and 5 give 2.5, which rounds to 2 in the default rounding
        // mode. The top byte of the result stays 0.
        out |= (uint32_t(int64_t(std::nearbyint(value))) & 0xff) << shift;
    }
    return out;
}

// Gives a valid bitmap of transparent black. Callers must rule out negative sides first, as the
// casts to size_t would make them huge.
CBitmap32::CBitmap32(int width, int height)
    : m_valid(true), m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), 0)
{
}

CBitmap32 CBitmap32::CreateRegion(const CBitmap32& other, int x, int y, int width, int height)
{
    // The sums are made in 64 bits so that a large position plus a large size cannot overflow and
    // pass the test.
    if (!other.m_valid || x < 0 || y < 0 || width < 0 || height < 0 || int64_t(x) + width > other.m_width ||
        int64_t(y) + height > other.m_height)
        return {};
    CBitmap32 region(width, height);
    for (int row = 0; row < height; ++row)
        std::copy_n(&other.m_pixels[size_t(y + row) * size_t(other.m_width) + size_t(x)], width,
                    &region.m_pixels[size_t(row) * size_t(width)]);
    return region;
}

CBitmap32 CBitmap32::CreateFilled(int width, int height, uint32_t colour)
{
    CBitmap32 filled(std::max(width, 1), std::max(height, 1));
    std::fill(filled.m_pixels.begin(), filled.m_pixels.end(), OpaqueFromEngineColour(colour));
    return filled;
}

CBitmap32 CBitmap32::CreateOpaque(TBitmap& bitmap, bool removeBackground, bool smoothEdges)
{
    const int format = bitmap.GetFormat();
    if ((format != kBitmap24Bit && format != kBitmap32Bit) || bitmap.GetWidth() < 0 || bitmap.GetHeight() < 0)
        return {};
    const size_t bytesPerPixel = format == kBitmap24Bit ? 3 : 4;
    uint8_t* row0 = nullptr;
    int stride = 0;
    const uint8_t* pixels = bitmap.Lock(0, row0, stride);
    // Must come before the first pixel is read, as the loops below trust the bitmap to hold all
    // its rows.
    if (!bitmap.HoldsAllRows(bytesPerPixel))
        return {};
    CBitmap32 out(bitmap.GetWidth(), bitmap.GetHeight());
    for (int y = 0; y < out.m_height; ++y) {
        for (int x = 0; x < out.m_width; ++x) {
            const uint8_t* at = pixels + size_t(y) * size_t(stride) + size_t(x) * bytesPerPixel;
            // The bytes are blue, green, red; a fourth byte, if there is one, is ignored.
            out.At(x, y) = DecodedPixel(at[2], at[1], at[0], 255);
        }
    }
    bitmap.Unlock(pixels);
    // smoothEdges has no effect without removeBackground.
    if (removeBackground) {
        out.RemoveBackground();
        if (smoothEdges)
            out.SmoothEdges();
    }
    return out;
}

// Works like CreateOpaque but needs the fourth byte as alpha, so a 24-bit bitmap is refused here.
CBitmap32 CBitmap32::CreateWithAlpha(TBitmap& bitmap, bool removeBackground, bool smoothEdges)
{
    if (bitmap.GetFormat() != kBitmap32Bit || bitmap.GetWidth() < 0 || bitmap.GetHeight() < 0)
        return {};
    uint8_t* row0 = nullptr;
    int stride = 0;
    const uint8_t* pixels = bitmap.Lock(0, row0, stride);
    if (!bitmap.HoldsAllRows(4))
        return {};
    CBitmap32 out(bitmap.GetWidth(), bitmap.GetHeight());
    for (int y = 0; y < out.m_height; ++y) {
        for (int x = 0; x < out.m_width; ++x) {
            const uint8_t* at = pixels + size_t(y) * size_t(stride) + size_t(x) * 4;
            out.At(x, y) = DecodedPixel(at[2], at[1], at[0], at[3]);
        }
    }
    bitmap.Unlock(pixels);
    if (removeBackground) {
        out.RemoveBackground();
        if (smoothEdges)
            out.SmoothEdges();
    }
    return out;
}

CBitmap32 CBitmap32::CreateFromBitmap(TBitmap& bitmap, bool removeBackground, bool smoothEdges, bool keepAlpha)
{
    // Bitmaps of fewer than 24 bits per pixel are not converted: they give an invalid bitmap.
    return keepAlpha ? CreateWithAlpha(bitmap, removeBackground, smoothEdges)
                     : CreateOpaque(bitmap, removeBackground, smoothEdges);
}

CBitmap32 CBitmap32::CreateGradient(int width, int height, uint32_t a, uint32_t b, int kind)
{
    TBitmap painted;
    painted.SetFormat(kBitmap24Bit);
    painted.SetWidth(std::max(width, 1));
    painted.SetHeight(std::max(height, 1));
    // The painting uses the sizes as given, so a side of 0 or less paints nothing (opaque black).
    if (width > 0 && height > 0)
        PaintGradient(painted, width, height, a, b, kind);
    // Reading the painting back converts its bytes to decoded words and sets alpha to 255.
    return CreateOpaque(painted, false, false);
}

void CBitmap32::Stretch(int width, int height)
{
    if (!m_valid || width < 0 || height < 0 || (width == m_width && height == m_height))
        return;
    std::vector<uint32_t> stretched(size_t(width) * size_t(height), 0);
    for (int i = 0; i < height; ++i) {
        // Rounds down to a source row: 2 rows stretched to 4 read rows 0, 0, 1, 1, and 4 shrunk to
        // 2 read rows 0 and 2.
        const int64_t sy = int64_t(i) * m_height / height;
        for (int j = 0; j < width; ++j) {
            const int64_t sx = int64_t(j) * m_width / width;
            // Fails when the source has a side of 0; the new pixels then stay transparent black.
            if (sx < m_width && sy < m_height)
                stretched[size_t(i) * size_t(width) + size_t(j)] = At(int(sx), int(sy));
        }
    }
    // The pixels and sizes change after sampling, because At finds the old pixels through m_width.
    m_pixels = std::move(stretched);
    m_width = width;
    m_height = height;
}

void CBitmap32::RemoveBackground()
{
    if (!m_valid || m_pixels.empty())
        return;
    const uint32_t key = At(0, m_height - 1) & 0xFFFFFF;
    // Matching ignores alpha and position, so pixels of the key colour inside the picture are
    // cleared too.
    for (uint32_t& pixel : m_pixels)
        if ((pixel & 0xFFFFFF) == key)
            pixel &= 0xFFFFFF;
    // Cleared pixels still carry the key colour; this replaces it where they touch a visible
    // pixel.
    BleedIntoTransparent();
}

void CBitmap32::BleedIntoTransparent()
{
    if (!m_valid)
        return;
    const int dx[4] = {-1, 1, 0, 0};
    const int dy[4] = {0, 0, -1, 1};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (Alpha(At(x, y)) != 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height || Alpha(At(nx, ny)) == 0)
                    continue;
                // Alpha stays 0, so a filled pixel never serves as a source for the next one. The
                // bleed is therefore one pixel deep and does not depend on the scan order.
                At(x, y) = At(nx, ny) & 0xFFFFFF;
                break;
            }
        }
    }
}

// Reductions add up: an opaque pixel beside three transparent ones ends at 255 - 96 = 159, and it
// cannot fall below 31. The scan works in place, so a pixel brought to exactly 0 counts as
// transparent if the scan has yet to reach it.
void CBitmap32::SmoothEdges()
{
    if (!m_valid)
        return;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (Alpha(At(x, y)) != 0)
                continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_width - 1); ++nx)
                    if (Alpha(At(nx, ny)) >= 32)
                        At(nx, ny) -= uint32_t(32) << 24;
        }
    }
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* mask)
{
    if (!m_valid || mask == nullptr || !mask->m_valid)
        return;
    const int width = std::min(m_width, mask->m_width), height = std::min(m_height, mask->m_height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t m = mask->At(x, y);
            const uint32_t level = ((m >> 16 & 0xff) + (m >> 8 & 0xff) + (m & 0xff)) / 3;
            uint32_t& pixel = At(x, y);
            // Taking the minimum means a mask can lower alpha but not raise it; the mask's own
            // alpha plays no part.
            pixel = (pixel & 0xFFFFFF) | std::min(Alpha(pixel), level) << 24;
        }
    }
}

std::array<int, 4> CBitmap32::GetBoundingBox() const
{
    if (!m_valid || m_pixels.empty())
        return {0, 0, 0, 0};
    // Starts inside out so that the first visible pixel sets all four sides. With no visible pixel
    // this start is the answer: 4 x 3 gives {3, 2, 0, 0}. Right and bottom are inclusive.
    std::array<int, 4> box = {m_width - 1, m_height - 1, 0, 0};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (Alpha(At(x, y)) == 0)
                continue;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    }
    return box;
}

std::unique_ptr<TBitmap> CBitmap32::CreateTBitmap() const
{
    if (!m_valid)
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetFormat(kBitmap32Bit);
    bitmap->SetWidth(m_width);
    bitmap->SetHeight(m_height);
    uint8_t* row0 = nullptr;
    int stride = 0;
    uint8_t* pixels = bitmap->Lock(0, row0, stride);
    // One running index covers all rows, which relies on 32-bit rows lying end to end in the
    // block.
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const uint32_t p = m_pixels[i];
        // Red goes first here, while CreateWithAlpha expects blue first, so reading the result
        // back that way exchanges the two.
        pixels[i * 4] = uint8_t(p >> 16);
        pixels[i * 4 + 1] = uint8_t(p >> 8);
        pixels[i * 4 + 2] = uint8_t(p);
        pixels[i * 4 + 3] = uint8_t(p >> 24);
    }
    bitmap->Unlock(pixels);
    return bitmap;
}
