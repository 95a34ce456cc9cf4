// obj_bgCircles: the drifting background outlines. Each is a ten-cornered open path with a spoke,
// turning slowly while the engine moves it upward; drawn with parallax against the view, or as a
// triangle in room_triangleprince. A completed level makes them spin up and rise, and when play
// goes on they burst upward and settle back to their calm drift.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// Required by path_add_point for each point, but it matters only to an instance that follows the
// path; here the path is just drawn.
constexpr double kPointSpeed = 100.0;
constexpr double kTriangleRoomType = 2.0;

double Random(GameCode& code, double low, double high) { return code.Call(fn::random_range, low, high).Real(); }

// The point (x + lengthdir_x(length, direction), y + lengthdir_y(length, direction)).
void AddPoint(GameCode& code, double length, double direction, double sign)
{
    // A sign of -1 mirrors the offset through the instance's position, which Create uses to put
    // the first point on the far side of the centre.
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double dx = code.Call(fn::lengthdir_x, length, direction).Real();
    const double dy = code.Call(fn::lengthdir_y, length, direction).Real();
    code.Call(fn::path_add_point, code.Var(slot::path), x + sign * dx, y + sign * dy, kPointSpeed);
}

}  // namespace

void ksl_Object_obj_bgCircles_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bgCircles_Create_0");
    code.Line(1);
    code.Set(slot::path, code.Call(fn::path_add).value);
    code.Line(2);
    // The path must stay open: closing it would draw a second line from the last corner back to
    // the start of the spoke.
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    code.Line(3);
    code.Set(slot::len, Random(code, 10, 100));
    code.Line(4);
    // The spoke starts just past the centre: with len 50 this point lies 5 pixels to the left, and
    // the first corner added by the loop lies 50 to the right.
    AddPoint(code, code.Real(slot::len) / 10.0, 0, -1.0);
    code.Line(5);
    // i runs 0, 36, ... 324, giving ten corners. The point added after the loop repeats direction
    // 0, so the ring closes although the path is open.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 360.0); code.Set(slot::i, code.Real(slot::i) + 36.0)) {
        code.Line(6);
        AddPoint(code, code.Real(slot::len), code.Real(slot::i), 1.0);
    }
    code.Line(7);
    AddPoint(code, code.Real(slot::len), 0, 1.0);
    code.Line(8);
    code.Set(slot::complete, 0.0);
    code.Set(slot::level_complete_spreadout, 1.0);
    code.Set(slot::triangle, 0.0);
    code.Line(9);
    // rotation is the angle of the triangle form only; the path gets its own random turn at the
    // end. rot is the change in degrees per step and serves both forms.
    code.Set(slot::rotation, code.Call(fn::random, 360).value);
    code.Set(slot::rot, Random(code, -0.2, 0.2));
    code.Line(10);
    // Negative vspeed is upward. Each vspeed set in this file is negative, which is why Step wraps
    // vertically at the top edge only.
    code.SetBuiltin(var::vspeed, Random(code, -0.01, -0.1));
    code.SetBuiltin(var::hspeed, Random(code, -0.02, 0.01));
    code.Line(11);
    if (Real_Equal(Global_Real(global::room_type), kTriangleRoomType))
        code.Set(slot::alpha, Random(code, 0.05, 0.1));
    else
        code.Set(slot::alpha, Random(code, 0.05, 0.3));
    code.Line(12);
    // Drawn per instance, so circles shift by slightly different amounts as the view scrolls and
    // seem to lie at different depths.
    code.Set(slot::view_div, Random(code, 2, 2.25));
    code.Line(13);
    code.Call(fn::path_rotate, code.Var(slot::path), code.Call(fn::random, 360));
}

void ksl_Object_obj_bgCircles_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bgCircles_Step_0");
    code.Line(1);
    // path_rotate turns the stored points themselves, so the turns add up and rot must be passed
    // as a change, not as a total angle.
    code.Call(fn::path_rotate, code.Var(slot::path), code.Var(slot::rot));
    code.Line(2);
    if (Real_Less(code.BuiltinReal(var::y), -50.0)) code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) + 50.0);
    code.Line(3);
    if (code.True(slot::triangle)) code.Set(slot::rotation, code.Real(slot::rotation) + code.Real(slot::rot));
    code.Line(4);
    // The two horizontal wraps must not trigger each other. Leaving on the left lands at width +
    // 50, short of the width + 51 limit below; leaving on the right lands at -49, inside the -50
    // limit here.
    if (Real_Less(code.BuiltinReal(var::x), -50.0)) code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) + 50.0);
    code.Line(5);
    if (Real_Above(code.BuiltinReal(var::x), code.BuiltinReal(var::room_width) + 51.0)) code.SetBuiltin(var::x, -49.0);
    code.Line(6);
    if (Cell_TextIs(Global_Cell(global::gameState), "complete")) {
        code.Line(7);
        code.Set(slot::complete, 1.0);
        // Raised again at each completed step, so that the first step after the completed state
        // can arm the alarm below.
        code.Set(slot::level_complete_spreadout, 1.0);
        code.Line(8);
        // Spin builds up by 0.05 a step, about 600 steps from 0 to 30, and the speeds are redrawn
        // each time. Beyond that, the circle keeps its last speeds.
        if (Real_Less(code.Real(slot::rot), 30.0)) {
            code.Line(9);
            code.Set(slot::rot, code.Real(slot::rot) + 0.05);
            code.SetBuiltin(var::vspeed, Random(code, -1, -0.1));
            code.SetBuiltin(var::hspeed, Random(code, -0.3, 0.7));
        }
        // Leaves before the slowdown further down, which would otherwise take off 0.1 a step and
        // outweigh the 0.05 just added.
        return;
    }
    code.Line(10);
    // Play has resumed but complete is still set until alarm 0 clears it: a fresh upward speed at
    // each step, and a spin below 2 is kicked up to between 5 and 20.
    if (code.True(slot::complete)) {
        code.Line(11);
        code.SetBuiltin(var::vspeed, Random(code, -5, -0.5));
        if (Real_Less(code.Real(slot::rot), 2.0)) code.Set(slot::rot, Random(code, 5, 20));
    }
    code.Line(12);
    // Arms the alarm once. Without clearing level_complete_spreadout it would be set anew at each
    // step and never run out. At a room speed of 60 the burst lasts 42 steps.
    if (code.True(slot::complete) && code.True(slot::level_complete_spreadout)) {
        code.Line(13);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.7, Element(0));
        code.Set(slot::level_complete_spreadout, 0.0);
    }
    code.Line(14);
    // Calm spins stay within -0.2 to 0.2, so this block runs only while a circle winds down. From
    // 20 that takes about 198 steps, with upward bursts until rot reaches 2.
    if (Real_Above(code.Real(slot::rot), 0.2)) {
        code.Line(15);
        code.Set(slot::rot, code.Real(slot::rot) - 0.1);
        code.Line(16);
        if (Real_Above(code.Real(slot::rot), 2.0)) code.SetBuiltin(var::vspeed, Random(code, -5, -0.5));
        code.Line(17);
        // The end of the slowdown: spin and both speeds return to a calm range. The burst leaves
        // hspeed alone, so the sideways speed from the completed state lasts until this point.
        if (Real_Less(code.Real(slot::rot), 0.2) && !code.True(slot::complete)) {
            code.Line(18);
            code.Set(slot::rot, Random(code, -0.2, 0.2));
            code.SetBuiltin(var::vspeed, Random(code, -0.01, -0.1));
            code.SetBuiltin(var::hspeed, Random(code, -0.02, 0.02));
        }
    }
}

void ksl_Object_obj_bgCircles_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bgCircles_Alarm_0");
    code.Line(1);
    code.Set(slot::complete, 0.0);
}

// Other_4 is the Room Start event. It runs after the Create events of the room's own instances, so
// it replaces the 0 set there.
void ksl_Object_obj_bgCircles_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bgCircles_Other_4");
    code.Line(1);
    code.Set(slot::triangle, Real_Equal(code.BuiltinReal(var::room), game_room::room_triangleprince) ? 1.0 : 0.0);
}

void ksl_Object_obj_bgCircles_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bgCircles_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bgObjectColor));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    const int32_t view = Element(code.BuiltinReal(var::view_current));
    // Part of the view's scroll is added back. With view_div 2, a view moved by 400 shifts the
    // circle by 200 in the room, so on screen it slides only 200.
    const double ox = code.BuiltinReal(var::view_xview, view) / code.Real(slot::view_div);
    const double oy = code.BuiltinReal(var::view_yview, view) / code.Real(slot::view_div);
    const double x = code.BuiltinReal(var::x) + ox;
    const double y = code.BuiltinReal(var::y) + oy;
    code.Line(3);
    if (code.True(slot::triangle)) {
        code.Line(4);
        const double len = code.Real(slot::len);
        const double rotation = code.Real(slot::rotation);
        constexpr double kCorners[] = {90.0, 210.0, 330.0};
        double corner[6];
        for (int32_t n = 0; n < 3; ++n) {
            // Corners are 120 degrees apart at distance len; at rotation 0 the first points
            // straight up.
            const double angle = rotation + kCorners[n];
            // Even entries hold x and odd entries y, in the order draw_triangle takes them.
            corner[2 * n] = x + code.Call(fn::lengthdir_x, len, angle).Real();
            corner[2 * n + 1] = y + code.Call(fn::lengthdir_y, len, angle).Real();
        }
        code.Call(fn::draw_triangle, corner[0], corner[1], corner[2], corner[3], corner[4], corner[5], true);
    } else {
        code.Line(5);
        // The false makes the path be drawn relative to x and y, so the room coordinates its
        // points were created with do not pin it in place as the instance moves.
        code.Call(fn::draw_path, code.Var(slot::path), x, y, false);
    }
    code.Line(6);
    // Alpha is shared drawing state; left low, it would make whatever is drawn next faint as well.
    code.Call(fn::draw_set_alpha, 1);
}
