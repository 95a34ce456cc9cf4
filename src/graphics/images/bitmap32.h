#pragma once
// A plain 32-bit bitmap (pixels in the decoded layout: alpha, red, green, blue from the top byte;
// straight alpha; rows top-down) with the image operations sprites and backgrounds need. Operations
// on an invalid bitmap do nothing. Colours given as arguments are engine colours: red in the low byte,
// then green, then blue.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/images/bitmap.h"

// Per byte of the low three bytes: round(a * (1 - t) + b * t), ties to even, kept to 8 bits.
uint32_t Bitmap32_LerpColour(uint32_t a, uint32_t b, double t);

class CBitmap32 {
public:
    CBitmap32() = default;

    // Valid only when the rectangle lies inside the other bitmap (negative positions included).
    static CBitmap32 CreateRegion(const CBitmap32& other, int x, int y, int width, int height);
    // Every pixel the colour made opaque; a side of 0 or less becomes 1.
    static CBitmap32 CreateFilled(int width, int height, uint32_t colour);
    // From a 24-bit or 32-bit bitmap, every pixel opaque; any other format gives an invalid bitmap.
    static CBitmap32 CreateOpaque(TBitmap& bitmap, bool removeBackground, bool smoothEdges);
    // From a 32-bit bitmap only, alpha kept.
    static CBitmap32 CreateWithAlpha(TBitmap& bitmap, bool removeBackground, bool smoothEdges);
    static CBitmap32 CreateFromBitmap(TBitmap& bitmap, bool removeBackground, bool smoothEdges, bool keepAlpha);
    // An opaque gradient from colour a towards b; kinds 0 to 5 (see the painting), others black.
    static CBitmap32 CreateGradient(int width, int height, uint32_t a, uint32_t b, int kind);

    bool IsValid() const { return m_valid; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<uint32_t>& GetData() const { return m_pixels; }
    uint32_t& At(int x, int y) { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

    // Nearest-neighbour resize.
    void Stretch(int width, int height);
    // Pixels of the bottom-left pixel's colour become transparent, then take a visible neighbour's colour.
    void RemoveBackground();
    // Each transparent pixel takes the colour (not the alpha) of its first visible neighbour, in the
    // order left, right, above, below.
    void BleedIntoTransparent();
    // Each transparent pixel takes 32 of alpha from each pixel of its 3x3 neighbourhood that has 32 or more.
    void SmoothEdges();
    // Over the common area, alpha becomes the smaller of its own and the mask's (R + G + B) / 3.
    void SetAlphaFromBitmap(const CBitmap32* mask);
    // {left, top, right, bottom} of the pixels with alpha; {0,0,0,0} when invalid or empty.
    std::array<int, 4> GetBoundingBox() const;
    // A 32-bit bitmap whose pixel bytes are red, green, blue, alpha (the PNG writer's order); null when invalid.
    std::unique_ptr<TBitmap> CreateTBitmap() const;

private:
    CBitmap32(int width, int height);

    bool m_valid = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
