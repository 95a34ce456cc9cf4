#pragma once
// Script colours (0x00BBGGRR) and hue, saturation and value, each a byte 0..255 (hue 255 stands for
// 360 degrees).
#include <cstdint>

struct HsvColour {
    uint8_t hue = 0;
    uint8_t saturation = 0;
    uint8_t value = 0;
};

HsvColour Colour_RGBToHSV(uint32_t colour);
uint32_t Colour_HSVToRGB(HsvColour hsv);
