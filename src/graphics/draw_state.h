#pragma once
// The drawing colour and alpha, the offset and circle precision of the primitive shapes, and the
// colour conversions between script colours (0x00BBGGRR) and device colours (0xAARRGGBB).
#include <cstdint>

#include "graphics/texture_objects.h"
#include "core/pass_slot.h"

constexpr int32_t kCirclePrecisionDefault = 24;
constexpr int32_t kCirclePrecisionMax = 64;

struct DrawState {
    uint32_t colour = 0xFF000000;   // 0xAARRGGBB: opaque black
    int32_t alpha = 255;            // the colour's top byte
    // Added to the coordinates of points, lines, rectangles, ellipses and rounded rectangles, so
    // that a shape from (x1, y1) to (x2, y2) covers both end pixels.
    float offsetX = 1.0f;
    float offsetY = 1.0f;
    // Segments of a full ellipse (a multiple of 4 from 4 to 64) and the cosines and sines of
    // i x 2 pi / precision for i = 0..precision.
    int32_t circlePrecision = kCirclePrecisionDefault;
    float cosines[kCirclePrecisionMax + 1] = {};
    float sines[kCirclePrecisionMax + 1] = {};
    // The texture-table index of the 1x1 white texture the shapes draw with; -1 before graphics
    // start-up made it.
    int32_t whiteTexture = -1;
};
// Opaque black, the offset (1, 1) and precision 24 with its tables: the state a pass begins with.
DrawState DrawState_Initial();
extern constinit PassSlot<DrawState> DrawStatePass;
inline DrawState& DrawState_Get() { return DrawStatePass.Get(); }

// Red, green and blue, each taken modulo 256, as a script colour.
uint32_t Colour_MakeRGB(int32_t red, int32_t green, int32_t blue);
// A script colour with an alpha byte as a device colour (red and blue change places).
inline uint32_t Colour_PackARGB(uint32_t colour, uint32_t alphaByte)
{
    return (alphaByte & 0xFF) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}
// Alpha 0..1 (clamped) as a byte: alpha x 255 truncated.
inline uint32_t Colour_AlphaToByte(float alpha)
{
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= 1.0f) return 255;
    return uint32_t(alpha * 255.0f);
}
// The device colour with its top byte replaced.
uint32_t Colour_SetAlpha(uint32_t packed, uint32_t alphaByte);
// Each channel of two script colours: round(second x t + first x (1 - t)).
uint32_t Colour_Lerp(uint32_t first, uint32_t second, double t);

void Draw_SetColour(uint32_t colour);
void Draw_SetAlpha(float alpha);
// The colour as a script colour (0xBBGGRR) with the alpha byte still in the top 8 bits.
uint32_t Draw_GetColour();
float Draw_GetAlpha();

// Clamped to 4..64 and rounded down to a multiple of 4; the tables are filled again.
void Draw_SetCirclePrecision(int32_t segments);

// Graphics start-up: makes the 1x1 white texture unless it exists.
void Draw_MakeWhiteTexture();
// Graphics shut-down: frees it and forgets it.
void Draw_FreeWhiteTexture();
// The white texture's texture object; none while there is none.
GRTextureHandle Draw_WhiteTexture();

// Draws what waits in the batcher, then clears colour, depth (1.0) and stencil (0) of the viewport;
// the colour's alpha byte is 0, or the alpha given.
void Draw_Clear(uint32_t colour);
void Draw_ClearAlpha(uint32_t colour, float alpha);
