// obj_divider: a line through the room's centre that counts as a turret. It fades in (and out once
// the level is complete); at rest a press of face button 4 on pad 0 starts a two-second quarter
// turn, counter-clockwise, through the orientations 90, 180, 270 and 0. Alarm 0 ends the turn at
// the exact goal; the collision shape's angle keeps the last turning step's.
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

constexpr double kTurnSeconds = 2.0;
constexpr double kQuarterTurn = 90.0;
// Indexed by num. Entry 0 equals the starting direction, so the first turn aims at entry 1, and 90
// comes round again on the fourth.
constexpr double kGoals[] = {90.0, 180.0, 270.0, 0.0};
constexpr double kGoalCount = 4.0;
constexpr double kFadeStep = 0.01;
constexpr double kGpFace4 = 32772.0;
constexpr double kLineWidth = 4.0;

}  // namespace

void ksl_Object_obj_divider_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_divider_Create_0");
    code.Line(1);
    code.Set(slot::time_to_rot, code.BuiltinReal(var::room_speed) * kTurnSeconds);
    code.Line(2);
    // Degrees per step: at a room speed of 60 the turn lasts 120 steps and rot is 0.75.
    code.Set(slot::rot, kQuarterTurn / code.Real(slot::time_to_rot));
    code.Line(3);
    code.SetBuiltin(var::direction, 90.0);
    code.Line(4);
    code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    code.Line(5);
    // Replaces whatever position the instance was created at.
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) / 2.0);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) / 2.0);
    code.Line(6);
    // Draw extends the line this far to both sides of the centre, twice the room's width in total,
    // so it passes both side walls when it lies flat.
    code.Set(slot::length, code.BuiltinReal(var::room_width));
    code.Line(7);
    code.Set(slot::alpha, 0.0);
    code.Line(8);
    code.Set(slot::num, 0.0);
    code.Set(slot::goal_max, kGoalCount);
    code.Line(9);
    for (int32_t goal = 0; goal < int32_t(kGoalCount); ++goal) Cell_SetElement(code.Var(slot::rot_goal), Element(goal), kGoals[goal]);
    code.Line(10);
    code.Set(slot::rotating, 0.0);
}

void ksl_Object_obj_divider_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_divider_Step_0");
    code.Line(1);
    if (!Cell_TextIs(Global_Cell(global::gameState), "complete")) {
        // At 0.01 a step, a full fade takes about 100 steps. Fading out begins from whatever alpha
        // has been reached.
        if (Real_Less(code.Real(slot::alpha), 1.0)) code.Set(slot::alpha, code.Real(slot::alpha) + kFadeStep);
    } else if (Real_Above(code.Real(slot::alpha), 0.0)) {
        code.Set(slot::alpha, code.Real(slot::alpha) - kFadeStep);
    }
    code.Line(2);
    // While a turn runs the button is not checked, so a press during it is dropped and not queued.
    if (code.True(slot::rotating)) {
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::rot));
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    } else if (code.Call(fn::gamepad_button_check_pressed, 0, kGpFace4).True()) {
        code.Line(3);
        code.Set(slot::rotating, 1.0);
        // Alarms run before the step event, so at 120 steps the turn gets 119 increments: from 90
        // it reaches 179.25, and alarm 0 then sets 180.
        code.SetBuiltin(var::alarm, code.Real(slot::time_to_rot), Element(0));
        code.Line(4);
        // The goal advances at the press, so num already names the running turn's end when the
        // alarm reads it. With goal_max 4, num goes 0, 1, 2, 3 and back to 0.
        if (Real_Less(code.Real(slot::num), code.Real(slot::goal_max) - 1.0))
            code.Set(slot::num, code.Real(slot::num) + 1.0);
        else
            code.Set(slot::num, 0.0);
    }
}

void ksl_Object_obj_divider_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_divider_Alarm_0");
    code.Line(1);
    code.Set(slot::rotating, 0.0);
    code.Line(2);
    // Setting the table's value supplies the last increment and drops rounding error, so turns do
    // not drift. It also brings the direction back to 0 after the turn from 270.
    code.SetBuiltin(var::direction, Cell_ElementReal(code.Var(slot::rot_goal), Element(code.Real(slot::num))));
}

void ksl_Object_obj_divider_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_divider_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    const double length = code.Real(slot::length), direction = code.BuiltinReal(var::direction);
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bulletColor));
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    // The ends lie in opposite directions from the centre. With the centre at (500, 300), length
    // 1000 and direction 90, they are (500, -700) and (500, 1300), since y grows downward.
    code.Call(fn::draw_line_width, x + code.Call(fn::lengthdir_x, length, direction).Real(),
              y + code.Call(fn::lengthdir_y, length, direction).Real(),
              x + code.Call(fn::lengthdir_x, length, direction - 180.0).Real(),
              y + code.Call(fn::lengthdir_y, length, direction - 180.0).Real(), kLineWidth);
}
