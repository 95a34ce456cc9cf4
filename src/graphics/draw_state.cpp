/*
 * Holds the drawing colour, its alpha, the circle tables and the white texture in one shared
 * state. The colour is kept packed for the device with its alpha byte on top, so setting either
 * the colour or the alpha rebuilds the packed value from the other, and they may be set in any
 * order.
 */
#include "graphics/draw_state.h"

#include <cmath>

#include "graphics/device_layer.h"
#include "graphics/texture_table.h"

namespace {

void FillCircleTables(DrawState& state, int32_t precision)
{
    state.circlePrecision = precision;
    // Runs one past the last segment so that the final point repeats the first angle and closes
    // the circle; the tables need precision + 1 entries. At 24 segments a step is 15 degrees and
    // entry 6 lies at 90.
    for (int32_t i = 0; i <= precision; ++i) {
        const double angle = double(i) * 2.0 * M_PI / double(precision);
        state.cosines[i] = float(std::cos(angle));
        state.sines[i] = float(std::sin(angle));
    }
}

}  // namespace

DrawState DrawState_Initial()
{
    DrawState state;
    FillCircleTables(state, kCirclePrecisionDefault);
    return state;
}

void Draw_MakeWhiteTexture()
{
    DrawState& draw = DrawState_Get();
    // An existing texture is kept, so repeated calls make no second one.
    if (Texture_Exists(draw.whiteTexture)) return;
    const uint32_t white = 0xFFFFFFFF;
    draw.whiteTexture = Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), sizeof white);
}

void Draw_FreeWhiteTexture()
{
    Texture_Free(DrawState_Get().whiteTexture);
    DrawState_Get().whiteTexture = -1;
}

GRTextureHandle Draw_WhiteTexture() { return Texture_GetDeviceTexture(DrawState_Get().whiteTexture); }

uint32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue)
{
    // Each part keeps its low byte and is not clamped: 256 becomes 0. Red 255, green 128, blue 0
    // give 0x0080FF.
    return (uint32_t(red) & 0xFF) | (uint32_t(green) & 0xFF) << 8 | (uint32_t(blue) & 0xFF) << 16;
}

uint32_t Colour_SetAlpha(uint32_t packed, uint32_t alphaByte) { return (packed & 0xFFFFFF) | (alphaByte & 0xFF) << 24; }

uint32_t Colour_Lerp(uint32_t first, uint32_t second, double t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double(first >> shift & 0xFF), b = double(second >> shift & 0xFF);
        // Mixing 0 and 255 at 0.5 gives 127.5, rounded to 128 in the default rounding mode. The
        // top byte of the result stays 0.
        result |= (uint32_t(std::lrint(b * t + a * (1.0 - t))) & 0xFF) << shift;
    }
    return result;
}

void Draw_SetColour(uint32_t colour)
{
    DrawState& draw = DrawState_Get();
    draw.colour = Colour_PackARGB(colour, uint32_t(draw.alpha));
}

void Draw_SetAlpha(float alpha)
{
    DrawState& draw = DrawState_Get();
    draw.alpha = int32_t(Colour_AlphaToByte(alpha));
    draw.colour = Colour_SetAlpha(draw.colour, uint32_t(draw.alpha));
}

// Swapping red and blue of a device colour gives the script order with the alpha byte kept.
uint32_t Draw_GetColour() { return Colour_PackARGB(DrawState_Get().colour, DrawState_Get().colour >> 24); }

float Draw_GetAlpha() { return float(DrawState_Get().alpha) / 255.0f; }

void Draw_SetCirclePrecision(int32_t segments)
{
    if (segments < 4) segments = 4;
    if (segments > kCirclePrecisionMax) segments = kCirclePrecisionMax;
    // Rounds down to a multiple of four, 30 to 28, so the quarter points fall on table entries.
    FillCircleTables(DrawState_Get(), segments & ~3);
}

void Draw_Clear(uint32_t colour) { GR_D3D_Clear(colour & 0xFFFFFF, 1.0f, 0, 7); }

void Draw_ClearAlpha(uint32_t colour, float alpha)
{
    GR_D3D_Clear((colour & 0xFFFFFF) | Colour_AlphaToByte(alpha) << 24, 1.0f, 0, 7);
}
