// obj_3sec_simul_multi: the timed turret. Its barrel turns towards the nearer body by at most 5
// degrees a step; 3.5 seconds after its creation, then every 3.9 seconds, it fires ten shots at
// once in a fan from 45 degrees on one side of the barrel to 36 on the other.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace turret_code;

}  // namespace

// The create arms only alarm 0. From then on alarms 0 and 1 arm each other, and `fire` carries the
// shot from alarm 1 to the step event.
void ksl_Object_obj_3sec_simul_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_3sec_simul_multi_Create_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    // The inherited create runs first, so the values set below win over any it gives to the same
    // variables.
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::player, code.Call(fn::instance_nearest, x, y, obj::obj_player).value);
    code.Line(3);
    code.SetBuiltin(var::image_angle, code.Call(fn::random, 360).Real());
    code.Line(4);
    code.Set(slot::fire, 0.0);
    // Alarms count steps. At 60 steps a second this one ends after 30 and alarm 1 after 180 more,
    // which puts the first shot at 210 steps or 3.5 seconds.
    code.Line(5);
    SetAlarm(code, 0, RoomSpeed(code) * 0.5);
    code.Line(6);
    code.Set(slot::alpha, 0.0);
    code.Line(7);
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_flashWall).value);
    // `a` holds the new wall's number. Its create event has already run when instance_create
    // returns, so this size stays.
    Target_SetReal(code.Real(slot::a), slot::size, 30.0);
    code.Line(8);
    code.Run(ksl_Script_particle_burst, x, y, 32, 16, Colour(palette::player1Color));
}

void ksl_Object_obj_3sec_simul_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_3sec_simul_multi_Alarm_0");
    code.Line(1);
    // A shot that found the turret inactive has kept `fire` at 1. It lapses here, 0.9 seconds
    // after it fell due.
    code.Set(slot::fire, 0.0);
    code.Line(2);
    SetAlarm(code, 1, RoomSpeed(code) * 3);
}

void ksl_Object_obj_3sec_simul_multi_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_3sec_simul_multi_Alarm_1");
    code.Line(1);
    code.Set(slot::fire, 1.0);
    code.Line(2);
    // The 0.9 seconds here and the 3 in alarm 0 add up to the 3.9 between shots.
    SetAlarm(code, 0, RoomSpeed(code) * 0.9);
}

// With no body the target's position reads as (0, 0): the barrel turns towards the room's corner.
void ksl_Object_obj_3sec_simul_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_3sec_simul_multi_Step_0");
    code.Line(1);
    if (code.Call(fn::instance_exists, obj::obj_gelShape_2).True())
        code.Run(ksl_Script_nearest_player_softhard);
    else
        code.Run(ksl_Script_nearest_player);
    code.Line(4);
    // The turn comes before the shot, so the fan below starts from this step's direction.
    code.Run(ksl_Script_turn_towards_direction, DirectionTo(code, code.Real(slot::player)), 5);
    code.Line(5);
    if (Real_Equal(code.Real(slot::fire), 1) && StateIs("active")) {
        code.Line(6);
        // The counter is the instance variable `i`, not a local, and holds 10 after the loop.
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 10); code.Set(slot::i, code.Real(slot::i) + 1)) {
            code.Line(7);
            const double direction = code.BuiltinReal(var::direction);
            // All ten shots leave the same muzzle point, 9 degrees apart: i = 0 gives +45, i = 5
            // goes straight along the barrel and i = 9 gives 45 - 81 = -36.
            code.Run(ksl_Script_projectile_spawn, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 1,
                     direction - 90 * code.Real(slot::i) / 10 + 45);
        }
        code.Line(9);
        // Cleared in the step that fires, so each alarm 1 gives one fan and not one in every step
        // until alarm 0.
        code.Set(slot::fire, 0.0);
    }
    code.Line(11);
    Fade(code, slot::alpha, 0.01, 0.02);
    code.Line(13);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_3sec_simul_multi_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_3sec_simul_multi_Draw_0");
    code.Line(1);
    if (!code.True(slot::draw)) return;
    code.Line(2);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    DrawBodyAndBarrel(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y));
}
