// obj_turret_4way_multi: the four-way turret. It ignores the bodies: every 1.8 seconds it fires a
// cross of four bullets 30 pixels out, and between volleys turns the cross by 45 degrees (0.375 a
// step run from 0.5 s to 1.5 s). Its step runs twice a frame outside rooms of speed 120.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_turret_4way_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Create_0");
    code.Line(1);
    // Alarms count steps, so seconds are multiplied by the room speed: 1.8 seconds is 216 steps at
    // speed 120.
    SetAlarm(code, 0, RoomSpeed(code) * 1.8);
    code.Line(2);
    code.SetBuiltin(var::direction, 0);
    code.Line(3);
    code.Set(slot::rotate, 0.0);
    code.Line(4);
    code.Set(slot::alpha, 0.0);
    code.Line(5);
    // `draw`, which the Draw event tests, is not set in this event, so its first value has to come
    // from the inherited one.
    code.Call(fn::event_inherited);
}

// Outside play the volley is lost and nothing is armed again: the turret stays silent.
void ksl_Object_obj_turret_4way_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Alarm_0");
    code.Line(1);
    if (!StateIs("active")) return;
    code.Line(2);
    // The counter is an instance variable, not a local, and is left at 4 after the loop. With
    // direction 45 the bullets leave at 45, 135, 225 and 315 degrees.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1)) {
        code.Line(3);
        const double d = code.BuiltinReal(var::direction) + 90 * code.Real(slot::i);
        code.Run(ksl_Script_projectile_spawn, MuzzleX(code, 30, d), MuzzleY(code, 30, d), 0.8, d);
    }
    code.Line(5);
    // At room speed 120 the alarms stand at 216, 60 and 180 steps, so the cross turns for 120
    // steps, 120 x 0.375 = 45 degrees, and rests for 36 before the next volley. At speed 60 the
    // turn lasts 60 frames with two step runs in each, which again gives 45. Changing one of these
    // numbers alone breaks the match.
    SetAlarm(code, 0, RoomSpeed(code) * 1.8);
    SetAlarm(code, 1, RoomSpeed(code) / 2);
    SetAlarm(code, 2, RoomSpeed(code) * 1.5);
}

void ksl_Object_obj_turret_4way_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Alarm_1");
    code.Line(1);
    // Set in any game state, while the alarm that clears it acts only during play; a turn under
    // way when play ends therefore continues.
    code.Set(slot::rotate, 1.0);
}

void ksl_Object_obj_turret_4way_multi_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Alarm_2");
    code.Line(1);
    if (StateIs("active")) code.Set(slot::rotate, 0.0);
}

// The begin-step event, which comes before the normal step of the same frame.
void ksl_Object_obj_turret_4way_multi_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_turret_4way_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Step_0");
    code.Line(1);
    if (Real_Equal(code.Real(slot::rotate), 1)) code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + 0.375);
    code.Line(2);
    // The alpha rises by 0.01 a run, so the turret takes about 100 runs to appear in full.
    Fade(code, slot::alpha, 0.01, 0.02);
    code.Line(4);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_turret_4way_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_turret_4way_multi_Draw_0");
    code.Line(1);
    // Leaves before any draw setting is touched, so a hidden turret does not alter the alpha or
    // colour in use.
    if (!code.True(slot::draw) || StateIs("complete")) return;
    const double direction = code.BuiltinReal(var::direction);
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::turretBaseColor));
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 32, false);
    code.Line(4);
    code.Call(fn::draw_set_colour, Colour(palette::turretColor));
    code.Line(5);
    // Two bars through the centre, each 64 pixels long from rim to rim, form the cross. Their four
    // ends point along the bullets' angles, and the bullets start 2 pixels inside the rim.
    code.Call(fn::draw_line_width, MuzzleX(code, 32, direction + 90), MuzzleY(code, 32, direction + 90),
              MuzzleX(code, 32, direction + 270), MuzzleY(code, 32, direction + 270), 10);
    code.Line(6);
    code.Call(fn::draw_line_width, MuzzleX(code, 32, direction + 180), MuzzleY(code, 32, direction + 180),
              MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 10);
}
