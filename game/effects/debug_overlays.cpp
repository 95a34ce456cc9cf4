// Two overlays of diagnostic text in white: the frame rate with the game's progress numbers, and
// the mouse position with the room's size and type while a player exists.
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;

// 0xFFFFFF: all three colour bytes at 255.
constexpr double kWhite = 16777215;
constexpr double kNormal = 0;

// string(value), as the runtime writes it.
std::string Text(GameCode& code, const ScriptValue& value)
{
    // The characters are copied into the returned string while the held result is still in scope.
    // A null text pointer becomes an empty string, since std::string must not be built from null.
    const HeldValue text = code.Call(fn::string, value);
    return text.Text() ? text.Text() : "";
}

void DrawLine(GameCode& code, double x, double y, const std::string& text)
{
    code.Call(fn::draw_text, x, y, text.c_str());
}

// Joins two global cells as "first, second", for instance "2, 7".
std::string Pair(GameCode& code, int32_t first, int32_t second)
{
    return Text(code, Global_Cell(first)) + ", " + Text(code, Global_Cell(second));
}

}  // namespace

// Rows sit at x 75, 25 apart from y 75 down to 200, in the coordinates current at the call. The
// alpha, colour, blend mode and font set here stay in force after the return.
void ksl_Script_draw_fps(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_draw_fps");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_blend_mode, kNormal);
    code.Call(fn::draw_set_font, game_font::font_arial16);
    code.Line(2);
    DrawLine(code, 75, 75, "fps: " + Text(code, code.Builtin(var::fps_real).value));
    code.Line(3);
    DrawLine(code, 75, 100, "fps: " + Text(code, code.Builtin(var::fps).value));
    code.Line(4);
    DrawLine(code, 75, 125, "aa: " + Text(code, Global_Cell(global::anti_aliasing)));
    code.Line(5);
    const double chapter = Global_Real(global::current_chapter);
    const double level = Global_Real(global::current_level);
    // Guards the lookup in best_time: chapter must be above 0, while level may be 0. Chapter 1
    // with level 0 reads element (1, 0); chapter 0 leaves the row at 150 blank, and the rows below
    // keep their places.
    if (Real_Above(chapter, 0) && Real_Above(level, -1)) {
        code.Line(6);
        DrawLine(code, 75, 150, Text(code, Cell_Element(Global_Cell(global::best_time), Element2(chapter, level))));
    }
    code.Line(7);
    DrawLine(code, 75, 175, Pair(code, global::current_chapter, global::current_level));
    code.Line(8);
    DrawLine(code, 75, 200, Pair(code, global::last_chapter, global::last_level));
}

void ksl_Script_draw_mouse_xy_pos(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_draw_mouse_xy_pos");
    code.Line(1);
    // Returns before any draw state is touched when no player exists.
    if (!code.Call(fn::instance_exists, game_object::obj_player).True()) return;
    code.Line(2);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_font, game_font::font_arial16);
    // Offsets are taken from the corner of view 0, so the text follows the view as it scrolls:
    // with view_xview[0] at 400 the rows start at x 475. Both lambdas read the view afresh at each
    // call.
    const auto left = [&] { return code.BuiltinReal(var::view_xview, Element(0)) + 75; };
    const auto top = [&](double y) { return code.BuiltinReal(var::view_yview, Element(0)) + y; };
    code.Line(3);
    DrawLine(code, left(), top(100),
             "x: " + Text(code, code.Builtin(var::mouse_x).value) + " y: " + Text(code, code.Builtin(var::mouse_y).value));
    code.Line(4);
    DrawLine(code, left(), top(125),
             "w: " + Text(code, code.Builtin(var::room_width).value) + " h: " + Text(code, code.Builtin(var::room_height).value));
    code.Line(5);
    DrawLine(code, left(), top(150), "room type: " + Text(code, Global_Cell(global::room_type)));
}
