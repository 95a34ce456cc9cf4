#pragma once
// Text laid out in lines and drawn with the current font (the built-in font while the current font
// does not exist), aligned horizontally per line and vertically as a block. A separation below 0 is
// the font's line height; a width limit below 0 means none (see text_lines.h). Measuring does not
// apply the font's scale. Colours are script colours (0x00BBGGRR); c1..c4 are the top-left,
// top-right, bottom-right and bottom-left colours of each line; angles are degrees,
// counter-clockwise on screen.
#include <cstdint>
#include <memory>

#include "draw/font.h"
#include "draw/text_lines.h"
#include "core/pass_slot.h"

constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;
constexpr int32_t kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2;

struct TextState {
    int32_t font = -1;   // -1: the built-in font
    int32_t horizontal = kAlignLeft;
    int32_t vertical = kAlignTop;
    std::unique_ptr<CFontCL> builtIn;   // made on first need
    TextLines lines;                    // the lines of the operation running now
};
extern constinit PassSlot<TextState> TextPass;
inline TextState& TextState_Get() { return TextPass.Get(); }

// The font becomes current when it exists; otherwise the built-in font is made if needed and the
// current font is -1.
void Text_SetFont(int32_t font);
int32_t Text_GetFont();
// 0, 1 or 2; any other value sets 0.
void Text_SetHAlign(int32_t align);
void Text_SetVAlign(int32_t align);
// At the game's end: no current font, both alignments 0, and the draw colour black, fully opaque.
void Text_Reset();

// The font measuring or drawing uses now.
CFontCL& Text_FontInUse();
// The built-in font (made on first need), for the runner's own overlays.
CFontCL& Text_BuiltInFont();

// The widest line's width; 0 without lines. The separation is not used.
int32_t GR_Text_Width(const char* text, int32_t separation, int32_t widthLimit);
// Line height + separation x (lines - 1); 0 without lines.
int32_t GR_Text_Height(const char* text, int32_t separation, int32_t widthLimit);

// The rectangle (left, top, right, bottom) holding every glyph quad GR_Text_Draw would draw for the
// text with no separation or width limit given; false for a sprite font and when it draws nothing.
bool Text_DrawnBounds(float x, float y, const char* text, float (&box)[4]);

// With the current draw colour and alpha.
void GR_Text_Draw(float x, float y, const char* text, int32_t separation, int32_t widthLimit);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t widthLimit, float xScale,
                          float yScale, float angle);
void GR_Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t widthLimit, uint32_t c1,
                        uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t widthLimit,
                                float xScale, float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha);

// Plain text for the runner's own overlays: the built-in font, top-left at (x, y), lines at its line
// height (broken as every text is), whatever the current font and alignment are.
void Text_DrawDefault(float x, float y, const char* text, uint32_t colour, float alpha);
