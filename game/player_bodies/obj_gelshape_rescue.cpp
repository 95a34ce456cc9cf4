// obj_gelshape_rescue: the pick-up that brings a head taken out of play (its ID, stored by whoever
// makes the pick-up) back in. Collectable ten seconds after it is made, a touch by a head in play
// reactivates ID with one more life, a co-op life entry and a short invulnerability, and, when the
// collecting head's second body is powered, gives ID its second body back two steps later. A
// rising charge sound follows the head until the pick-up goes a second later.
#include <cmath>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

// Used for both the alarm that makes the pick-up collectable and the number it shows, which keeps
// the two in step.
constexpr double kSecondsToWait = 10.0;
// At a room_speed of 60 this comes to 51 steps.
constexpr double kInvulnerableSeconds = 0.85;
// Counted in steps, not seconds, so it does not change with room_speed. It has to stay below the
// one-second alarm that destroys the pick-up, or Alarm_1 would not get to run.
constexpr double kRelinkSteps = 2.0;

// Reads through the object index and not an instance id, so with several heads the value comes
// from the first one, which need not be the head that touched the pick-up.
double Head(const GameLinkName& axis) { return pb::TargetBuiltin(game_object::obj_player, axis); }

bool Exists(GameCode& code, double target) { return code.Call(fn::instance_exists, target).True(); }

}  // namespace

// Prepares a pick-up that cannot be collected yet. Two things must happen first: alarm 2 sets
// active, and the maker stores the head to revive in ID.
void ksl_Object_obj_gelshape_rescue_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Create_0");
    code.Line(1);
    code.Set(slot::grabbed, 0.0);
    // The emitter is a resource that has to be freed by hand; Destroy_0 and Other_5 do so.
    code.Set(slot::audioPitch, code.Call(fn::audio_emitter_create).value);
    code.Set(slot::pitch, 1.0);
    code.Set(slot::pitch_add, 0.02);
    code.Set(slot::ID, 0.0);
    code.Line(2);
    code.Set(slot::gelshape, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                       game_object::obj_gelshape_animation)
                                 .value);
    // The shape watches this pick-up's grabbed flag through this link.
    Target_SetReal(code.Real(slot::gelshape), slot::ID, code.BuiltinReal(var::id));
    code.Line(3);
    code.Set(slot::active, 0.0);
    code.Set(slot::time_until_spawn, kSecondsToWait);
    code.Set(slot::counter, 0.0);
    // At a room_speed of 60 the alarm runs for 600 steps. It alone makes the pick-up collectable;
    // time_until_spawn and counter serve the number on screen.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * kSecondsToWait, Element(2));
}

void ksl_Object_obj_gelshape_rescue_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Step_0");
    code.Line(1);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(2);
    if (code.True(slot::grabbed)) {
        // The pitch climbs by 0.02 a step: from 1.0 it reaches 2.2 after 60 steps, about when the
        // pick-up goes.
        code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitch_add));
        code.Call(fn::audio_emitter_pitch, code.Var(slot::audioPitch), code.Var(slot::pitch));
        code.Line(3);
        // The head also places the audio listener on itself, so moving the emitter along with it
        // keeps the sound from fading as the head travels.
        code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), Head(var::x), Head(var::y), 0);
    }
    code.Line(4);
    // True once per room_speed steps. The counter was raised above, so the first hit comes at step
    // 60 and not at 0: the number falls from 10 to 9 there and reaches 0 at step 600. It goes on
    // below zero afterwards, which Draw_0 hides.
    if (Real_IsZero(std::fmod(code.Real(slot::counter), code.BuiltinReal(var::room_speed))))
        code.Set(slot::time_until_spawn, code.Real(slot::time_until_spawn) - 1.0);
}

void ksl_Object_obj_gelshape_rescue_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Alarm_2");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

// other is the touching head.
void ksl_Object_obj_gelshape_rescue_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Collision_161");
    code.Line(1);
    // Ignores the touch while the wait is running, after a first collection, and while no head has
    // been stored in ID.
    if (!Real_Equal(code.Real(slot::active), 1.0) || !Real_IsZero(code.Real(slot::grabbed)) || Real_IsZero(code.Real(slot::ID)))
        return;
    code.Line(2);
    // Must come before the block below, because a with block passes over deactivated instances and
    // the revival would be skipped.
    code.Call(fn::instance_activate_object, code.Var(slot::ID));
    code.Line(3);
    // Inside the block self is the revived head, so stun, life, invulnerability and alarm 3 are
    // the head's own and not the pick-up's.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::ID)), code.self, code.other); with.Active(); with.Next()) {
        code.Line(4);
        code.Set(slot::stun, 0.0);
        code.Line(5);
        // Matches the entry each head adds to the same list in its Create event.
        code.Call(fn::ds_list_add, Global_Cell(global::coop_lives), 1);
        code.Line(6);
        code.Set(slot::life, code.Real(slot::life) + 1.0);
        code.Line(7);
        code.Call(fn::audio_play_sound, game_sound::snd_ghostDeath2, 15, 0);
        code.Line(8);
        code.Set(slot::invulnerability, 1.0);
        // The head's own Alarm_3 clears the invulnerability when this runs out.
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * kInvulnerableSeconds, Element(3));
    }
    code.Line(10);
    // The block has ended, so other is the collecting head again. Alarm 1 belongs to the pick-up
    // and does the second-body work.
    if (Real_Equal(Self_Real(code.other, slot::player2_powerup), 1.0)) code.SetBuiltin(var::alarm, kRelinkSteps, Element(1));
    code.Line(11);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0, Element(0));
    // Blocks a second collection in the second that remains and starts the pitch rise in Step_0.
    code.Set(slot::grabbed, 1.0);
    code.Line(12);
    if (!Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) {
        code.Call(fn::audio_play_sound, game_sound::snd_ghostDeath2, 15, 0);
        code.Line(13);
        // Played on the emitter so that the pitch and position set in Step_0 act on it.
        code.Call(fn::audio_play_sound_on, code.Var(slot::audioPitch), game_sound::snd_aimCharge, 0, 10);
    }
    code.Line(15);
    // Destroying the shape ends its trail, as the shape's step makes the art bodies.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::gelshape)), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
}

// The revived head gets its second body back, on it and attached. A revived head that is gone by
// now has no second body to give back, so the statements that read it are passed over.
void ksl_Object_obj_gelshape_rescue_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Alarm_1");
    code.Line(1);
    if (!Real_Equal(Target_Real(game_object::obj_player, slot::player2_powerup), 1.0)) return;
    const double revived = code.Real(slot::ID);
    const bool revivedThere = Exists(code, revived);
    code.Line(2);
    // Points the revived head's second body back at that head as its owner.
    if (revivedThere) Target_SetReal(Target_Real(revived, slot::player2), slot::player, revived);
    code.Line(3);
    // Written through the object index, so it reaches every active head, the revived one included.
    Target_SetReal(game_object::obj_player, slot::player2_powerup, 1.0);
    code.Line(4);
    const double second = Target_Real(game_object::obj_player, slot::player2);
    if (revivedThere) {
        pb::SetTargetBuiltin(second, var::x, pb::TargetBuiltin(revived, var::x));
        pb::SetTargetBuiltin(second, var::y, pb::TargetBuiltin(revived, var::y));
    }
    code.Line(5);
    // These two writes do not read the revived head, so they run whether or not it is still there.
    Target_SetReal(second, slot::stun, 0.0);
    pb::SetTargetText(second, slot::state, "touchingPlayer");
}

void ksl_Object_obj_gelshape_rescue_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_gelshape_rescue_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Destroy_0");
    code.Line(1);
    // Also runs when the pick-up goes without being collected, so the head in ID does not stay
    // deactivated then. After a collection it is already active.
    code.Call(fn::instance_activate_object, code.Var(slot::ID));
    code.Line(2);
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
}

// Destroy events do not run when a room closes, so the emitter would be left over without this.
void ksl_Object_obj_gelshape_rescue_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Other_5");
    code.Line(1);
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
}

// An object with its own Draw event is not drawn by default, so the pick-up shows just this
// number: 10 through the first second, 1 through the last, then nothing.
void ksl_Object_obj_gelshape_rescue_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelshape_rescue_Draw_0");
    code.Line(1);
    if (!Real_Above(code.Real(slot::time_until_spawn), 0.0)) return;
    code.Call(fn::draw_text, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
              Game_NumberText(code.Real(slot::time_until_spawn)).c_str());
}
