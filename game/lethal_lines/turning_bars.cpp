/*
 * Turns a bar about a pivot that creeps after the player, and draws it. CreateBar fills the slots
 * that StepBar and DrawBar read. Two angles are kept apart: dir is the angle of the bar, while the
 * built-in direction is the heading of the pivot, so turning the bar does not steer the pivot.
 * rot_hasten_circ, off at creation, switches on both the change of rot in StepBar and the large
 * circle in DrawBar; hasten_active carries the result of the distance test from one to the other.
 */
#include "game/lethal_lines/turning_bars.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/hazard_code.h"

namespace turning_bars {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

void CreateBar(GameCode& code)
{
    code.Line(1);
    code.Set(slot::count, 0.0);
    code.Line(2);
    code.Set(slot::active, 1.0);
    code.Line(3);
    // Degrees per step, so a full turn takes 1200 steps. It lies under rot_min, and with the
    // hastening circle on and the head outside it, the first step lifts it to 0.5.
    code.Set(slot::rot, 0.3);
    code.Line(4);
    code.Set(slot::dir, 90.0);
    code.Line(5);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) / 2.0);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) / 2.0);
    code.Line(6);
    // Measured from the pivot at the room's centre, this is twice the distance to either side
    // wall, so a level bar reaches well past it.
    code.Set(slot::length, code.BuiltinReal(var::room_width));
    code.Line(7);
    code.Set(slot::alpha, 0.0);
    code.Line(8);
    code.Set(slot::player, double(obj::obj_player));
    code.Line(9);
    code.Set(slot::move_speed, 1.1);
    code.Line(10);
    code.Set(slot::rot_hasten_circ, 0.0);
    code.Line(11);
    code.Set(slot::quick_circ_rad, 128.0);
    code.Line(12);
    code.Set(slot::rot_max, 2.0);
    code.Line(13);
    code.Set(slot::rot_min, 0.5);
    code.Line(14);
    code.Set(slot::hasten_active, 0.0);
}

void InitialAim(GameCode& code)
{
    code.Line(1);
    if (!Real_Less(code.Real(slot::count), 3.0)) return;
    code.Line(2);
    // The count rises even when there is no player, so the aiming ends after three steps either
    // way.
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(3);
    if (Exists(code, obj::obj_player)) code.SetBuiltin(var::direction, DirectionTo(code, obj::obj_player));
}

void Turn(GameCode& code)
{
    code.Set(slot::dir, code.Real(slot::dir) + code.Real(slot::rot));
    code.SetBuiltin(var::image_angle, code.Real(slot::dir));
    // image_angle has already taken the unwrapped value, which shows the same angle: 360.2 there
    // and 0.2 here. One subtraction is enough as long as rot stays below a full turn per step.
    if (Real_Above(code.Real(slot::dir), 360.0)) code.Set(slot::dir, code.Real(slot::dir) - 360.0);
    if (Real_Less(code.Real(slot::dir), -360.0)) code.Set(slot::dir, code.Real(slot::dir) + 360.0);
}

void WaitForLevelTimer(GameCode& code)
{
    if (LevelTimerPassed()) code.Set(slot::active, 1.0);
}

void StepBar(GameCode& code)
{
    InitialAim(code);
    code.Line(5);
    // CreateBar sets active to 1, so the waiting branch is for a bar whose active was cleared
    // afterwards. Such a bar still fades and creeps; it just does not turn.
    if (code.True(slot::active)) {
        code.Line(6);
        if (code.True(slot::rot_hasten_circ) && Exists(code, obj::obj_player)) {
            code.Line(7);
            if (Real_Less(DistanceTo(code, obj::obj_player), code.Real(slot::quick_circ_rad))) {
                code.Line(8);
                code.Set(slot::hasten_active, 1.0);
                code.Line(9);
                // The test comes before the addition, so rot can pass the limit for one step: from
                // 0.5 it goes 0.9, 1.3, 1.7, 2.1 and then settles at 2.0.
                if (Real_Less(code.Real(slot::rot), code.Real(slot::rot_max)))
                    code.Set(slot::rot, code.Real(slot::rot) + 0.4);
                else
                    code.Set(slot::rot, code.Var(slot::rot_max));
            } else {
                code.Line(12);
                code.Set(slot::hasten_active, 0.0);
                code.Line(13);
                // Slows at half the rate of the speed-up, and dips in the same way: 0.6, 0.4, then
                // 0.5 from there on.
                if (Real_Above(code.Real(slot::rot), code.Real(slot::rot_min)))
                    code.Set(slot::rot, code.Real(slot::rot) - 0.2);
                else
                    code.Set(slot::rot, code.Var(slot::rot_min));
            }
        }
        code.Line(17);
        Turn(code);
    } else {
        code.Line(21);
        WaitForLevelTimer(code);
    }
    code.Line(23);
    Fade(code);
    code.Line(24);
    code.SetBuiltin(var::speed, code.Real(slot::move_speed));
    code.Line(25);
    if (Exists(code, obj::obj_player)) code.Run(ksl_Script_turn_towards_direction, DirectionTo(code, obj::obj_player), 4);
}

void DrawColourAndBar(GameCode& code, Shape shape)
{
    code.Line(1);
    SetColourAndAlpha(code, global::first_colour + palette::bulletColor);
    code.Line(2);
    const double length = code.Real(slot::length);
    const double dir = code.Real(slot::dir);
    if (shape == Shape::ThroughCentre) {
        DrawBarThrough(code, length, dir, 5.0);
        return;
    }
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Call(fn::draw_line_width, x + LengthdirX(code, length, dir), y + LengthdirY(code, length, dir), x, y, 5);
}

void DrawTick(GameCode& code, double outer, double inner)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // The tick lies on the side of the pivot away from the bar and turns with it.
    const double back = code.Real(slot::dir) - 180.0;
    code.Call(fn::draw_line, x + LengthdirX(code, outer, back), y + LengthdirY(code, outer, back),
              x + LengthdirX(code, inner, back), y + LengthdirY(code, inner, back));
}

void DrawPivotRing(GameCode& code)
{
    code.Run(ksl_Script_draw_circle_width, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 20, 3, 64);
    DrawTick(code, 24.0, 16.0);
}

void DrawBar(GameCode& code, Shape shape)
{
    DrawColourAndBar(code, shape);
    code.Line(3);
    if (code.True(slot::rot_hasten_circ)) {
        code.Line(4);
        // Set after the bar is drawn, so that just the circle and its tick take this alpha: full
        // while the last distance test found the head inside, faint otherwise.
        code.Call(fn::draw_set_alpha, code.True(slot::hasten_active) ? 1.0 : 0.2);
        code.Line(5);
        code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::quick_circ_rad), 1);
        code.Line(6);
        DrawTick(code, code.Real(slot::quick_circ_rad) + 4.0, code.Real(slot::quick_circ_rad) - 4.0);
    } else {
        code.Line(8);
        DrawPivotRing(code);
    }
}

}  // namespace turning_bars
