// obj_player2: the second body. It rides on the first body's head until the player steers it
// away, and takes part in play only while the head's player2_powerup is 1; with it at 0 it waits
// off the room. Outside co-op games it has a trail of its own, coloured "player2".
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;

// Both axes get this value, so a waiting body sits at (-2000, -2000), left of and above the room's
// origin.
constexpr double kParked = -2000.0;
// Instances with lower depth draw later, so at -101 the trail covers everything whose depth is
// greater.
constexpr double kFrontDepth = -101.0;
// A sixth of a second, scaled by room_speed in Create: at 60 steps a second alarm 2 is set to 10
// steps, at 30 to 5.
constexpr double kLooseColliderDelay = 0.166666666666667;

}  // namespace

void ksl_Object_obj_player2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Create_0");
    code.Line(1);
    code.Set(slot::player_return_counter, 0.0);
    // Two seconds counted in steps, so 120 at a room_speed of 60.
    code.Set(slot::player_return_time, code.BuiltinReal(var::room_speed) * 2.0);
    code.Set(slot::controller_id, 0.0);
    // This is the object index, not an instance id; Step_0 reads the head's powerup and stun
    // through it.
    code.Set(slot::player, double(game_object::obj_player));
    code.Set(slot::stun_cooled_down, 0.0);
    code.Set(slot::moveSpeed, 4.0);
    code.Set(slot::life, 1.0);
    code.Set(slot::stun, 0.0);
    code.Set(slot::spin, 0.0);
    code.Set(slot::state, "touchingPlayer");
    code.Line(2);
    player_bodies::MakeColliderRing(code);
    code.Line(3);
    if (!Cell_True(Global_Cell(global::coop_mode))) {
        // Create assigns slot::body only in this branch, so in a co-op game it sets no trail to
        // reach through that slot.
        code.Set(slot::body, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                       game_object::obj_body_emptiness).value);
        const double body = code.Real(slot::body);
        Target_SetReal(body, slot::ID, code.BuiltinReal(var::id));
        player_bodies::SetTargetText(body, slot::color, "player2");
        player_bodies::SetTargetBuiltin(body, var::depth, kFrontDepth);
    }
    code.Line(4);
    code.Set(slot::keyboard_use, 0.0);
    code.Line(5);
    // Element 2 is the alarm that runs Alarm_2, which does not set it again, so this one setting
    // gives one obj_body2.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * kLooseColliderDelay, Element(2));
}

void ksl_Object_obj_player2_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Destroy_0");
    code.Line(1);
    Cell_SetElement(code.Var(slot::sound), Element(0), double(game_sound::snd_playerDeath1));
    Cell_SetElement(code.Var(slot::sound), Element(1), double(game_sound::snd_playerDeath2));
    code.Line(2);
    // random(2) gives a fraction, which truncation turns into an index of the two entries just
    // filled: 0.4 picks entry 0 and 1.7 picks entry 1.
    const double pick = double(Real_TruncateToInt32(code.Call(fn::random, 2).Real()));
    code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound), Element(pick)), 10, 0);
}

void ksl_Object_obj_player2_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Alarm_2");
    code.Line(1);
    // The position is read when the alarm fires, so the new object appears where the body is by
    // then, not where it was created.
    code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_body2);
}

void ksl_Object_obj_player2_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Alarm_1");
    code.Line(1);
    code.Set(slot::spin, 0.0);
}

void ksl_Object_obj_player2_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Alarm_0");
    code.Line(1);
    code.Set(slot::stun_cooled_down, 1.0);
}

void ksl_Object_obj_player2_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_player2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player2_Step_0");
    const double head = code.Real(slot::player);
    code.Line(1);
    // The parking is repeated on every step at 0, so nothing that moves the body in between can
    // bring it back. It also comes before the early return, so the body leaves the room even while
    // the game is not active.
    if (Real_IsZero(Target_Real(head, slot::player2_powerup))) {
        code.SetBuiltin(var::x, kParked);
        code.SetBuiltin(var::y, kParked);
    }
    code.Line(2);
    const ScriptValue& state = Global_Cell(global::gameState);
    // One failed condition is enough to end the step. A powerup that is neither 0 nor 1, such as
    // 2, also stops here, and since it was not parked above, the body stays where it stands.
    if (!Real_Equal(Target_Real(head, slot::player2_powerup), 1.0) || Cell_TextIs(state, "dead") ||
        !Real_IsZero(Target_Real(head, slot::stun)) || !Cell_TextIs(state, "active"))
        return;
    code.Line(3);
    // The scripts run in turn on the same instance, so each starts from the position the one
    // before left; the turret script comes last and sees the result of movement and wall handling.
    code.Run(ksl_Script_player2_movement_boundaries);
    code.Run(ksl_Script_player2_movement);
    code.Run(ksl_Script_player2_collision_controller);
    code.Run(ksl_Script_player2_body_animation);
    code.Run(ksl_Script_player2_turrets_collision);
}
