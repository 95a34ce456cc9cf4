// obj_player: the head of the first body, an invisible instance the steering scripts move. Its
// create event builds the rest of the player (camera, contact disc, optional collider ring,
// trail, second body); its step resolves a hit into a short stun or the end of the level and
// then, while the level is active, runs the head's per-step scripts in their fixed order.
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

// Used at creation and again by Alarm_5, which puts the speed back after a stun.
constexpr double kMoveSpeed = 4.0;
constexpr double kGridSize = 16.0;
constexpr double kBlendAdd = 1.0;
constexpr double kBlendSubtract = 3.0;

// Lives by difficulty: 3, 2 and 1 keep their number, anything else gives 1.
double LivesFor(double difficulty)
{
    // The fraction is cut off before the test: 2.9 gives 2 lives, while 0 or 5 falls through to 1.
    const int32_t level = Real_TruncateToInt32(difficulty);
    return level == 3 || level == 2 || level == 1 ? double(level) : 1.0;
}

// Plays one of two sounds at random. random(2) yields a value from 0 up to but not including 2, so
// cutting off the fraction gives index 0 or 1: a pick of 1.37 plays the second sound. Adding a
// sound means raising that 2 as well.
void PlayDeathSound(GameCode& code)
{
    Cell_SetElement(code.Var(slot::sound), Element(0), double(game_sound::snd_playerDeath1));
    Cell_SetElement(code.Var(slot::sound), Element(1), double(game_sound::snd_playerDeath2));
    const double pick = code.Call(fn::random, 2).Real();
    code.Call(fn::audio_play_sound, Cell_Element(code.Var(slot::sound), Element(double(Real_TruncateToInt32(pick)))), 10, 0);
}

}  // namespace

// Sets the head's state first and then makes the instances that depend on it. Some defaults are
// overwritten further down, so the order of the blocks matters.
void ksl_Object_obj_player_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Create_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Set(slot::wall_collision, 0.0);
    code.Set(slot::camera, code.Call(fn::instance_create, x, y, game_object::obj_player_camera).value);
    for (const int32_t zero : {slot::x_pos_prediction, slot::y_pos_prediction, slot::x_controller_input, slot::y_controller_input})
        code.Set(zero, 0.0);
    code.Line(2);
    code.Set(slot::moveSpeed, kMoveSpeed);
    code.Line(3);
    for (const int32_t zero : {slot::snake, slot::invulnerability, slot::stickInput, slot::player2_powerup, slot::death_delay})
        code.Set(zero, 0.0);
    code.Line(4);
    code.Set(slot::life, LivesFor(Global_Real(global::difficulty)));
    // Hard mode overrides the difficulty, so the head has one life even at difficulty 3.
    if (Cell_True(Global_Cell(global::hard_mode))) code.Set(slot::life, 1.0);
    code.Line(5);
    code.Set(slot::stun, 0.0);
    code.Set(slot::moveState, "default");
    code.Set(slot::spin, 0.0);
    code.Set(slot::snakeSpawned, 0.0);
    code.Set(slot::grid_size, kGridSize);
    code.Line(6);
    code.Call(fn::audio_listener_position, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 0);
    code.Line(7);
    code.Set(slot::body_collision, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                             game_object::obj_body).value);
    code.Line(8);
    // Keeps a copy of the setting as it was at creation. Step_0 tests the copy, so the ring's
    // script runs for heads that were given a ring, even if the global changes later.
    code.Set(slot::_new_age, 0.0);
    if (Cell_True(Global_Cell(global::new_age))) {
        code.Set(slot::_new_age, 1.0);
        player_bodies::MakeColliderRing(code);
    }
    code.Line(9);
    code.Set(slot::body, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                   game_object::obj_body_emptiness).value);
    // Lets the drawn body find the head it belongs to.
    Target_SetReal(code.Real(slot::body), slot::ID, code.BuiltinReal(var::id));
    code.Line(10);
    code.Set(slot::controller_id, 0.0);
    code.Line(11);
    // The second body exists from the start in all modes; player2_powerup tells whether it is in
    // play.
    code.Set(slot::player2, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                      game_object::obj_player2).value);
    code.Line(12);
    // Has to follow the block that zeroes player2_powerup. Outside co-op it stays 0 until a
    // pick-up sets it.
    if (Cell_True(Global_Cell(global::coop_mode))) code.Set(slot::player2_powerup, 1.0);
    code.Line(13);
    // One entry per head; the rescue pick-up adds another when it revives one.
    code.Call(fn::ds_list_add, Global_Cell(global::coop_lives), 1);
    code.Line(14);
    code.Set(slot::movement_randomness, 0.0);
    // The count includes this instance, so a result above 1 means another head was there before.
    // The first head keeps 0 and a later one gets 1.
    if (Real_Above(code.Call(fn::instance_number, game_object::obj_player).Real(), 1.0))
        code.Set(slot::movement_randomness, 1.0);
}

// Losing the head instance for whatever reason ends the level, with a death sound.
void ksl_Object_obj_player_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Destroy_0");
    code.Line(1);
    PlayDeathSound(code);
    code.Line(3);
    Cell_Set(Global_Cell(global::gameState), "dead");
}

// Ends the short stun that Step_0 starts. Clearing death_delay along with stun is what allows the
// next hit to start a new one.
void ksl_Object_obj_player_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Alarm_5");
    code.Line(1);
    for (const int32_t flag : {slot::death_delay, slot::invulnerability, slot::stun}) code.Set(flag, 0.0);
    code.Line(2);
    code.Set(slot::moveSpeed, kMoveSpeed);
}

// The delayed end of the level, started by Step_0 when the hard body is in the room.
void ksl_Object_obj_player_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Alarm_4");
    code.Line(1);
    Cell_Set(Global_Cell(global::gameState), "dead");
}

// The rescue pick-up sets this alarm when it revives the head.
void ksl_Object_obj_player_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Alarm_3");
    code.Line(1);
    code.Set(slot::invulnerability, 0.0);
}

// Returns the head to where it was created. The built-in speed is cleared too, or the head would
// drift off again.
void ksl_Object_obj_player_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Alarm_2");
    code.Line(1);
    code.Set(slot::stun, 0.0);
    code.Line(2);
    code.SetBuiltin(var::x, code.BuiltinReal(var::xstart));
    code.SetBuiltin(var::y, code.BuiltinReal(var::ystart));
    code.Line(3);
    code.SetBuiltin(var::speed, 0.0);
}

void ksl_Object_obj_player_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Alarm_1");
    code.Line(1);
    code.Set(slot::spin, 0.0);
}

void ksl_Object_obj_player_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Alarm_0");
    code.Line(1);
    code.Set(slot::stun, 0.0);
}

void ksl_Object_obj_player_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_player_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_player_Step_0");
    code.Line(1);
    // Placed before the test for an active level, so the listener follows the head in every game
    // state.
    code.Call(fn::audio_listener_position, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 0);
    code.Line(2);
    const HeldValue stepState(Global_Cell(global::gameState));
    // Taken once at the start. A hit below may set gameState to "dead", but this value does not
    // change, so the scripts further down still run for the rest of that step.
    const bool active = Cell_TextIs(stepState.value, "active");
    code.Line(3);
    if (code.True(slot::stun) && active) {
        code.Line(4);
        // With no life left the hit ends the level; otherwise it becomes a short stun.
        if (Real_Less(code.Real(slot::life), 1.0)) {
            code.Line(5);
            // With the hard body present the end comes through alarm 4, one step later, and not at
            // once.
            if (code.Call(fn::instance_exists, game_object::obj_gelShape_2).True()) {
                code.Line(6);
                if (!code.True(slot::death_delay)) {
                    code.Set(slot::death_delay, 1.0);
                    code.SetBuiltin(var::alarm, 1.0, Element(4));
                }
            } else {
                code.Line(7);
                Cell_Set(Global_Cell(global::gameState), "dead");
                code.Line(8);
                // Additive blending turns to subtractive when the level is lost this way; the
                // other modes are left alone.
                if (Real_Equal(Global_Real(global::global_blend_mode), kBlendAdd))
                    Cell_Set(Global_Cell(global::global_blend_mode), kBlendSubtract);
            }
        } else if (!code.True(slot::death_delay)) {
            // stun stays set through the whole stun. Without this test alarm 5 would be set back
            // to its full length on each step and would not run out.
            code.Line(9);
            code.Set(slot::death_delay, 1.0);
            // At a room_speed of 60 the stun lasts 12 steps.
            code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 0.2, Element(5));
        }
    }
    code.Line(10);
    if (!active) return;
    code.Run(ksl_Script_player_movement);
    code.Run(ksl_Script_player_camera);
    code.Run(ksl_Script_player_grid_controller);
    code.Run(ksl_Script_player_collision);
    code.Run(ksl_Script_player_body_controller);
    code.Run(ksl_Script_player_projectiles_collision);
    code.Run(ksl_Script_player_turrets_collision);
    code.Run(ksl_Script_player_lock_movement_to_view);
    code.Line(11);
    // Comes after the view lock, so the ring's script works from the head's final position for the
    // step.
    if (code.True(slot::_new_age)) code.Run(ksl_Script_body2_collision_controller);
}
