/*
 * Converts between script colours and hue, saturation and value bytes, working on channels scaled
 * to 0..1 and rounding back through ToByte. The top byte of a colour is ignored on the way in and
 * 0 on the way out. Rounding to bytes means a round trip need not return the same colour.
 */
#include "graphics/colour_hsv.h"

#include <algorithm>

// Both conversions work in single precision, in the operation order below: a double-precision
// version rounds about 115,000 colours to a different hue or saturation byte.

namespace {

uint8_t ToByte(float x)
{
    const int32_t byte = int32_t(x + 0.5f);
    return uint8_t(std::clamp(byte, 0, 255));
}

}  // namespace

HsvColour Colour_RGBToHSV(uint32_t colour)
{
    const float r = float(colour & 0xFF) / 255.0f, g = float((colour >> 8) & 0xFF) / 255.0f,
                b = float((colour >> 16) & 0xFF) / 255.0f;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    // Black has no largest channel to divide by, so its saturation is 0. Greys get 0 too and skip
    // the hue, whose range would be 0.
    const float s = max != 0.0f ? (max - min) / max : 0.0f;
    float hue = 0.0f;
    if (s != 0.0f) {
        const float range = max - min;
        if (r == max) hue = (g - b) * 60.0f / range;
        else if (g == max) hue = (b - r) * 60.0f / range + 120.0f;
        else hue = (r - g) * 60.0f / range + 240.0f;
        // Magenta (r 1, g 0, b 1) gives -60 degrees, which becomes 300 and then byte 213.
        if (hue < 0.0f) hue += 360.0f;
    }
    return HsvColour{ToByte(hue * 255.0f / 360.0f), ToByte(s * 255.0f), ToByte(max * 255.0f)};
}

uint32_t Colour_HSVToRGB(HsvColour hsv)
{
    const float s = float(hsv.saturation) / 255.0f, v = float(hsv.value) / 255.0f;
    float r = v, g = v, b = v;
    if (s != 0.0f) {
        float degrees = float(hsv.hue) * 360.0f / 255.0f;
        // Hue 255 is a full turn. Left at 360 it would be sector 6 and take the default case,
        // turning pure red into magenta.
        if (degrees == 360.0f) degrees = 0.0f;
        const int sector = int(degrees / 60.0f);
        const float f = degrees / 60.0f - float(sector);
        const float p = (1.0f - s) * v, q = (1.0f - f * s) * v, t = (1.0f - (1.0f - f) * s) * v;
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    return uint32_t(ToByte(r * 255.0f)) | uint32_t(ToByte(g * 255.0f)) << 8 | uint32_t(ToByte(b * 255.0f)) << 16;
}
