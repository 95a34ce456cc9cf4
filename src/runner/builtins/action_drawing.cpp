// The drawing actions: sprites, backgrounds, texts and shapes at positions made relative to the
// caller when the flag is set, and the draw colour and font.
#include <string>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "graphics/draw_state.h"
#include "graphics/primitive_shapes.h"
#include "runner/builtins/action_support.h"
#include "runner/builtins/draw_builtins.h"
#include "draw/text_builtins.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

constexpr int32_t kDefaultSeparation = -1;
constexpr int32_t kNoWidthLimit = -1;
constexpr uint32_t kWhite = 0xFFFFFF;

// The four corner coordinates of a box or line, each made relative.
struct Corners {
    float x1, y1, x2, y2;
};
Corners CornersOf(const CInstance* self, ActionArgs args)
{
    return {Action_X(self, Arg_GetReal(args, 0)), Action_Y(self, Arg_GetReal(args, 1)),
            Action_X(self, Arg_GetReal(args, 2)), Action_Y(self, Arg_GetReal(args, 3))};
}

uint32_t ColourArg(ActionArgs args, int index) { return static_cast<uint32_t>(Arg_GetInt32(args, index)); }

// The text drawer breaks lines at every '#' not written "\#"; a text drawn as it is has each of its
// '#' written so.
std::string WithLiteralHashes(const std::string& text)
{
    std::string literal;
    literal.reserve(text.size());
    for (const char c : text) {
        if (c == '#') literal += '\\';
        literal += c;
    }
    return literal;
}

// `literal`: the value's '#' are drawn as they are, not as line breaks.
void DrawValueText(const CInstance* self, int32_t argc, ActionArgs args, bool literal = false)
{
    if (argc < 3) return;
    const std::string value = Action_ValueText(args[0]);
    const std::string text = literal ? WithLiteralHashes(value) : value;
    GR_Text_Draw(Action_X(self, Arg_GetReal(args, 1)), Action_Y(self, Arg_GetReal(args, 2)), text.c_str(),
                 kDefaultSeparation, kNoWidthLimit);
}

}  // namespace

namespace action {

// A subimage below 0 is the caller's image_index, truncated. The sprite is drawn opaque and
// untinted whatever the draw colour and alpha.
GS_ACTION_HANDLER(draw_sprite)
{
    if (argc < 4) return;
    const int32_t sprite = Arg_GetInt32(args, 0);
    const float x = Action_X(self, Arg_GetReal(args, 1));
    const float y = Action_Y(self, Arg_GetReal(args, 2));
    const int32_t subimage = Arg_GetInt32(args, 3);
    if (Sprite_Get(sprite) == nullptr) {
        Error_ReportRuntime("Trying to draw a non-existing sprite.", false);
        return;
    }
    draw_sprite_ext_typed(self, sprite, subimage, x, y, 1.0f, 1.0f, 0.0f, kWhite, 1.0f);
}

// Tiled over the whole room when the fourth argument is above 0, else once.
GS_ACTION_HANDLER(draw_background)
{
    if (argc < 4) return;
    CBackgroundImage* background = Background_Get(Arg_GetInt32(args, 0));
    const float x = Action_X(self, Arg_GetReal(args, 1));
    const float y = Action_Y(self, Arg_GetReal(args, 2));
    const bool tiled = Arg_GetInt32(args, 3) > 0;
    if (background == nullptr) {
        Error_ReportRuntime("Trying to draw a non-existing background.", false);
        return;
    }
    if (!tiled) {
        background->DrawExt(x, y, 1.0f, 1.0f, 0.0f, kWhite, 1.0f);
        return;
    }
    const CGameRoom* room = Room_Current();
    const float width = room != nullptr ? static_cast<float>(room->width) : 0.0f;
    const float height = room != nullptr ? static_cast<float>(room->height) : 0.0f;
    background->DrawTiled(x, y, 1.0f, 1.0f, true, true, 0.0f, 0.0f, width, height, kWhite, 1.0f);
}

GS_ACTION_HANDLER(draw_text) { DrawValueText(self, argc, args); }

GS_ACTION_HANDLER(draw_text_transformed)
{
    if (argc < 6) return;
    const std::string text = Action_ValueText(args[0]);
    Text_DrawTransformed(Action_X(self, Arg_GetReal(args, 1)), Action_Y(self, Arg_GetReal(args, 2)), text.c_str(),
                         kDefaultSeparation, kNoWidthLimit, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                         Arg_GetFloat(args, 5));
}

GS_ACTION_HANDLER(draw_variable) { DrawValueText(self, argc, args, true); }

GS_ACTION_HANDLER(draw_rectangle)
{
    if (argc < 5) return;
    const Corners c = CornersOf(self, args);
    Draw_Rectangle(c.x1, c.y1, c.x2, c.y2, Arg_GetInt32(args, 4) > 0);
}

// Corner colours run top-left, top-right, bottom-right, bottom-left.
GS_ACTION_HANDLER(draw_gradient_hor)
{
    if (argc < 6) return;
    const Corners c = CornersOf(self, args);
    const uint32_t left = ColourArg(args, 4), right = ColourArg(args, 5);
    Draw_RectangleColour(c.x1, c.y1, c.x2, c.y2, left, right, right, left, false);
}

GS_ACTION_HANDLER(draw_gradient_vert)
{
    if (argc < 6) return;
    const Corners c = CornersOf(self, args);
    const uint32_t top = ColourArg(args, 4), bottom = ColourArg(args, 5);
    Draw_RectangleColour(c.x1, c.y1, c.x2, c.y2, top, top, bottom, bottom, false);
}

GS_ACTION_HANDLER(draw_ellipse)
{
    if (argc < 5) return;
    const Corners c = CornersOf(self, args);
    Draw_Ellipse(c.x1, c.y1, c.x2, c.y2, Arg_GetBool(args, 4));
}

GS_ACTION_HANDLER(draw_ellipse_gradient)
{
    if (argc < 6) return;
    const Corners c = CornersOf(self, args);
    Draw_EllipseColour(c.x1, c.y1, c.x2, c.y2, ColourArg(args, 4), ColourArg(args, 5), false);
}

GS_ACTION_HANDLER(draw_line)
{
    if (argc < 4) return;
    const Corners c = CornersOf(self, args);
    Draw_Line(c.x1, c.y1, c.x2, c.y2);
}

GS_ACTION_HANDLER(draw_arrow)
{
    if (argc < 5) return;
    const Corners c = CornersOf(self, args);
    Draw_Arrow(c.x1, c.y1, c.x2, c.y2, Arg_GetFloat(args, 4));
}

GS_ACTION_HANDLER(color)
{
    if (argc >= 1) Draw_SetColour(ColourArg(args, 0));
}

GS_ACTION_HANDLER(font)
{
    if (argc < 2) return;
    const int32_t font = Arg_GetInt32(args, 0);
    const int32_t align = Arg_GetInt32(args, 1);
    draw_set_font_typed(font);
    draw_set_halign_typed(align);
}

}  // namespace action
