/*
 * Splits a text into lines, works out where each line starts and hands each line that has
 * characters to a LineDrawer, which draws it or gathers its bounds. The public calls choose the
 * font and the drawer; DrawLines serves upright text and DrawTurnedLines scaled and turned text,
 * while the two measuring calls stop after splitting. Font, alignments and the line buffer live in
 * the shared TextState, so each split overwrites the lines of the one before. Colour and alpha
 * come from the draw state or from the caller, depending on the call.
 */
#include "draw/text_drawing.h"

#include <algorithm>
#include <cmath>

#include "draw/draw_sections.h"
#include "draw/font_builtin.h"
#include "draw/font_table.h"
#include "graphics/draw_state.h"

namespace {

constexpr float kPi = 3.1415927f;

// The font is created at the first call and kept in the shared state, but its texture is asked for
// at every call, not just at creation. Callers therefore go through here instead of reading
// builtIn themselves.
CFontCL& BuiltIn()
{
    TextState& text = TextState_Get();
    if (!text.builtIn)
        text.builtIn = BuiltInFont_Create();
    BuiltInFont_EnsureTexture(*text.builtIn);
    return *text.builtIn;
}

// Any negative value selects the line height, not just -1. A separation of 0 is kept and puts all
// lines at the same height.
int32_t Separation(const CFontCL& font, int32_t separation) { return separation < 0 ? font.lineHeight : separation; }

// Drops the top byte, because alpha is passed to the fonts as a separate value.
uint32_t DrawColour() { return Draw_GetColour() & 0xFFFFFF; }

// How a line is drawn once its start is known.
struct LineDrawer {
    virtual ~LineDrawer() = default;
    // Gets the line's start with the alignment already applied. The line is zero-terminated, has
    // at least one character and points into the shared buffer, so it must not be kept after the
    // call.
    virtual void Draw(CFontCL& font, float x, float y, const uint16_t* line) = 0;
};

// Lines one below the other, aligned by whole pixels.
void DrawLines(CFontCL& font, float x, float y, const char* text, int32_t separation, int32_t widthLimit,
               int32_t horizontal, int32_t vertical, LineDrawer& drawer)
{
    // The lines stay in the shared buffer while they are drawn, so nothing called from the loop
    // below may split another text.
    TextLines& lines = TextState_Get().lines;
    Text_SplitLines(text, widthLimit, font, lines);
    const int32_t step = Separation(font, separation);
    const int32_t count = int32_t(lines.Count());
    // The block's height counts the step after the last line too, and the half is taken in whole
    // numbers: three lines with a step of 15 move up by 45 / 2 = 22, not 22.5.
    if (vertical == kAlignMiddle)
        y -= float(step * count / 2);
    else if (vertical == kAlignBottom)
        y -= float(step * count);
    for (size_t i = 0; i < lines.Count(); ++i) {
        const uint16_t* line = lines.Line(i);
        // An empty line draws nothing but still moves y on, so blank lines keep their room.
        if (*line) {
            const int32_t width = font.TextWidth(line);
            const int32_t shift = horizontal == kAlignCentre ? width / -2 : horizontal == kAlignRight ? -width : 0;
            drawer.Draw(font, x + float(shift), y, line);
        }
        y += float(step);
    }
}

// Lines along the turned text's down direction, aligned in floating point.
void DrawTurnedLines(CFontCL& font, float x, float y, const char* text, int32_t separation, int32_t widthLimit,
                     float xScale, float yScale, float angle, LineDrawer& drawer)
{
    // Unlike DrawLines, which is given its alignments, this reads both from the shared state.
    TextLines& lines = TextState_Get().lines;
    Text_SplitLines(text, widthLimit, font, lines);
    const float theta = angle * kPi / 180.0f;
    const float sn = std::sin(theta), cs = std::cos(theta);
    const float step = float(Separation(font, separation));
    // The step points down the turned text. At 90 degrees sine is 1 and cosine about 0, so with a
    // step of 20 and a y scale of 1 each line starts 20 pixels to the right of the one before.
    const float stepX = sn * yScale * step, stepY = cs * yScale * step;
    const float count = float(lines.Count());
    if (TextState_Get().vertical == kAlignMiddle) {
        // Nothing is rounded here: three lines with a step of 15 move back by 22.5 along the down
        // direction.
        x -= stepX * count / 2.0f;
        y -= stepY * count / 2.0f;
    } else if (TextState_Get().vertical == kAlignBottom) {
        x -= stepX * count;
        y -= stepY * count;
    }
    for (size_t i = 0; i < lines.Count(); ++i) {
        const uint16_t* line = lines.Line(i);
        if (*line) {
            const float width = float(font.TextWidth(line));
            const float h = TextState_Get().horizontal == kAlignCentre ? -width * xScale / 2.0f
                            : TextState_Get().horizontal == kAlignRight ? -width * xScale
                                                               : 0.0f;
            drawer.Draw(font, x + h * cs, y - h * sn, line);
        }
        x += stepX;
        y += stepY;
    }
}

struct PlainLines final : LineDrawer {
    uint32_t colour;
    float alpha;
    PlainLines(uint32_t c, float a) : colour(c), alpha(a) {}
    void Draw(CFontCL& font, float x, float y, const uint16_t* line) override { font.Draw(x, y, line, colour, alpha); }
};

// Gathers the lines' glyph rectangles instead of drawing them.
struct BoundsLines final : LineDrawer {
    float box[4] = {};
    bool any = false;
    // Turns false at the first line met with a sprite font; Text_DrawnBounds then refuses the
    // result whatever the box holds.
    bool known = true;
    void Draw(CFontCL& font, float x, float y, const uint16_t* line) override
    {
        float lineBox[4];
        if (font.IsSpriteFont()) known = false;
        // A line without bounds leaves the gathered box as it was.
        if (!font.DrawnBounds(x, y, line, lineBox)) return;
        // The first box is copied, not merged: merging with the zeroed start would stretch the
        // rectangle to the point (0, 0).
        if (!any) {
            std::copy(lineBox, lineBox + 4, box);
        } else {
            box[0] = std::min(box[0], lineBox[0]);
            box[1] = std::min(box[1], lineBox[1]);
            box[2] = std::max(box[2], lineBox[2]);
            box[3] = std::max(box[3], lineBox[3]);
        }
        any = true;
    }
};

struct ColourLines final : LineDrawer {
    uint32_t c1, c2, c3, c4;
    float alpha;
    ColourLines(uint32_t a, uint32_t b, uint32_t c, uint32_t d, float al) : c1(a), c2(b), c3(c), c4(d), alpha(al) {}
    void Draw(CFontCL& font, float x, float y, const uint16_t* line) override
    {
        font.DrawColour(x, y, line, c1, c2, c3, c4, alpha);
    }
};

// The scales and angle must be the ones given to DrawTurnedLines, which places the line starts by
// them while the font places the glyphs.
struct TurnedLines final : LineDrawer {
    float xScale, yScale, angle;
    uint32_t colour;
    float alpha;
    TurnedLines(float xs, float ys, float a, uint32_t c, float al) : xScale(xs), yScale(ys), angle(a), colour(c), alpha(al)
    {
    }
    void Draw(CFontCL& font, float x, float y, const uint16_t* line) override
    {
        font.DrawTransformed(x, y, line, xScale, yScale, angle, colour, alpha);
    }
};

struct TurnedColourLines final : LineDrawer {
    float xScale, yScale, angle;
    uint32_t c1, c2, c3, c4;
    float alpha;
    TurnedColourLines(float xs, float ys, float a, uint32_t k1, uint32_t k2, uint32_t k3, uint32_t k4, float al)
        : xScale(xs), yScale(ys), angle(a), c1(k1), c2(k2), c3(k3), c4(k4), alpha(al)
    {
    }
    void Draw(CFontCL& font, float x, float y, const uint16_t* line) override
    {
        font.DrawTransformedColour(x, y, line, xScale, yScale, angle, c1, c2, c3, c4, alpha);
    }
};

// Out-of-range values become 0, which means left for the horizontal and top for the vertical
// alignment.
int32_t ValidAlign(int32_t align) { return align >= 0 && align <= 2 ? align : 0; }

}  // namespace

void Text_SetFont(int32_t font)
{
    if (Font_Exists(font)) {
        TextState_Get().font = font;
        return;
    }
    // Makes the fallback font now, even if nothing is drawn with it yet.
    BuiltIn();
    TextState_Get().font = -1;
}

int32_t Text_GetFont() { return TextState_Get().font; }

void Text_SetHAlign(int32_t align) { TextState_Get().horizontal = ValidAlign(align); }

void Text_SetVAlign(int32_t align) { TextState_Get().vertical = ValidAlign(align); }

void Text_Reset()
{
    // The built-in font and the line buffers are kept; just the settings go back.
    TextState& text = TextState_Get();
    text.font = -1;
    text.horizontal = kAlignLeft;
    text.vertical = kAlignTop;
    Draw_SetColour(0x000000);
    Draw_SetAlpha(1.0f);
}

CFontCL& Text_BuiltInFont() { return BuiltIn(); }

CFontCL& Text_FontInUse()
{
    // The stored index is looked up at each use, so if its font is no longer found the built-in
    // one steps in while the index itself stays as it was set.
    CFontCL* font = Font_Get(TextState_Get().font);
    return font ? *font : BuiltIn();
}

int32_t GR_Text_Width(const char* text, int32_t, int32_t widthLimit)
{
    CFontCL& font = Text_FontInUse();
    TextLines& lines = TextState_Get().lines;
    Text_SplitLines(text, widthLimit, font, lines);
    // Starting at 0 gives the result for a text without lines.
    int32_t widest = 0;
    for (size_t i = 0; i < lines.Count(); ++i)
        widest = std::max(widest, font.TextWidth(lines.Line(i)));
    return widest;
}

int32_t GR_Text_Height(const char* text, int32_t separation, int32_t widthLimit)
{
    CFontCL& font = Text_FontInUse();
    TextLines& lines = TextState_Get().lines;
    Text_SplitLines(text, widthLimit, font, lines);
    // Without this check a count of 0 would give the line height minus one separation.
    if (lines.Count() == 0)
        return 0;
    // The last line counts with its line height, not the separation: line height 20, separation 30
    // and three lines give 20 + 30 x 2 = 80, while DrawLines aligns the same text as a block of
    // 90.
    return font.lineHeight + Separation(font, separation) * (int32_t(lines.Count()) - 1);
}

void GR_Text_Draw(float x, float y, const char* text, int32_t separation, int32_t widthLimit)
{
    const DrawSectionScope bar(DrawSection::Text);
    PlainLines drawer(DrawColour(), Draw_GetAlpha());
    const TextState& settings = TextState_Get();
    DrawLines(Text_FontInUse(), x, y, text, separation, widthLimit, settings.horizontal, settings.vertical, drawer);
}

bool Text_DrawnBounds(float x, float y, const char* text, float (&box)[4])
{
    BoundsLines bounds;
    DrawLines(Text_FontInUse(), x, y, text, -1, -1, TextState_Get().horizontal, TextState_Get().vertical, bounds);
    // On failure the caller's box is left untouched.
    if (!bounds.known || !bounds.any) return false;
    std::copy(bounds.box, bounds.box + 4, box);
    return true;
}

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t widthLimit, float xScale,
                          float yScale, float angle)
{
    const DrawSectionScope bar(DrawSection::Text);
    TurnedLines drawer(xScale, yScale, angle, DrawColour(), Draw_GetAlpha());
    DrawTurnedLines(Text_FontInUse(), x, y, text, separation, widthLimit, xScale, yScale, angle, drawer);
}

void GR_Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t widthLimit, uint32_t c1,
                        uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    // The caller's alpha is used here; the current draw alpha plays no part.
    ColourLines drawer(c1, c2, c3, c4, alpha);
    const TextState& settings = TextState_Get();
    DrawLines(Text_FontInUse(), x, y, text, separation, widthLimit, settings.horizontal, settings.vertical, drawer);
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t widthLimit,
                                float xScale, float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha)
{
    TurnedColourLines drawer(xScale, yScale, angle, c1, c2, c3, c4, alpha);
    DrawTurnedLines(Text_FontInUse(), x, y, text, separation, widthLimit, xScale, yScale, angle, drawer);
}

void Text_DrawDefault(float x, float y, const char* text, uint32_t colour, float alpha)
{
    PlainLines drawer(colour, alpha);
    // Bypasses the current font and alignments but still splits into the shared line buffer.
    DrawLines(BuiltIn(), x, y, text, -1, -1, kAlignLeft, kAlignTop, drawer);
}
