#include "graphics/colour_hsv.h"

#include <algorithm>

namespace {

uint8_t ToByte(double x)
{
    const int32_t byte = int32_t(x + 0.5);
    return uint8_t(std::clamp(byte, 0, 255));
}

}  // namespace

HsvColour Colour_RGBToHSV(uint32_t colour)
{
    const double r = double(colour & 0xFF) / 255.0, g = double((colour >> 8) & 0xFF) / 255.0,
                 b = double((colour >> 16) & 0xFF) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double s = max != 0.0 ? (max - min) / max : 0.0;
    double hue = 0.0;
    if (s != 0.0) {
        const double range = max - min;
        if (r == max) hue = 60.0 * (g - b) / range;
        else if (g == max) hue = 60.0 * (b - r) / range + 120.0;
        else hue = 60.0 * (r - g) / range + 240.0;
        if (hue < 0.0) hue += 360.0;
    }
    return HsvColour{ToByte(hue * 255.0 / 360.0), ToByte(s * 255.0), ToByte(max * 255.0)};
}

uint32_t Colour_HSVToRGB(HsvColour hsv)
{
    const double s = hsv.saturation / 255.0, v = hsv.value / 255.0;
    double r = v, g = v, b = v;
    if (s != 0.0) {
        double degrees = hsv.hue * 360.0 / 255.0;
        if (degrees >= 360.0) degrees = 0.0;
        const double h = degrees / 60.0;
        const int sector = int(h);
        const double f = h - sector;
        const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    return uint32_t(ToByte(r * 255.0)) | uint32_t(ToByte(g * 255.0)) << 8 | uint32_t(ToByte(b * 255.0)) << 16;
}
