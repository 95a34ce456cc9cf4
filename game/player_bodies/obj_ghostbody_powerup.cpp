// obj_ghostbody_powerup: the pick-up that brings the second body into play, marked by a ghost
// shape (obj_ghostbody_powerup_animation, a trail of the second body's look) that loops beside
// it. A head's touch powers every head, puts every second body on the first head and sends the
// ghost to the second body; a second later both are gone. A rising charge sound follows the head.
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

// Lower depths are drawn nearer the front, so a negative value puts the ghost's body over
// instances at depth 0 and above.
constexpr double kFrontDepth = -101.0;
constexpr double kFirstAim = 3.0;
constexpr double kSeenAim = 10.0;
// Speeds here are in pixels per step; at 12 the ghost covers 720 pixels in 60 steps.
constexpr double kChaseSpeed = 12.0;

// Both helpers read through an object index, so with several instances the first one answers.
double Head(const GameLinkName& axis) { return pb::TargetBuiltin(game_object::obj_player, axis); }
double SecondBody(const GameLinkName& axis) { return pb::TargetBuiltin(game_object::obj_player2, axis); }

}  // namespace

// Makes the sound emitter and the ghost. The ghost's own Create sets its ID to 0, so the link has
// to be written after instance_create returns.
void ksl_Object_obj_ghostbody_powerup_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_Create_0");
    code.Line(1);
    code.Set(slot::grabbed, 0.0);
    code.Set(slot::audioPitch, code.Call(fn::audio_emitter_create).value);
    code.Set(slot::pitch, 1.0);
    code.Set(slot::pitch_add, 0.02);
    code.Line(2);
    code.Set(slot::ghostbody, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                        game_object::obj_ghostbody_powerup_animation).value);
    Target_SetReal(code.Real(slot::ghostbody), slot::ID, code.BuiltinReal(var::id));
}

// Does nothing until the pick-up is taken. From then on the pitch rises by 0.02 a step and the
// emitter stays on the head for the second that is left.
void ksl_Object_obj_ghostbody_powerup_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_Step_0");
    code.Line(1);
    if (!code.True(slot::grabbed)) return;
    code.Line(2);
    code.Set(slot::pitch, code.Real(slot::pitch) + code.Real(slot::pitch_add));
    code.Call(fn::audio_emitter_pitch, code.Var(slot::audioPitch), code.Var(slot::pitch));
    code.Line(3);
    code.Call(fn::audio_emitter_position, code.Var(slot::audioPitch), Head(var::x), Head(var::y), 0);
}

void ksl_Object_obj_ghostbody_powerup_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_Collision_161");
    code.Line(1);
    // Unlike the rescue pick-up there is no waiting time; the flag just stops a second touch from
    // restarting the alarm and the sounds.
    if (!Real_IsZero(code.Real(slot::grabbed))) return;
    code.Line(2);
    // This write and the two position writes go through object indices, so they reach all heads
    // and all second bodies, while the position itself is read from the first head.
    Target_SetReal(game_object::obj_player, slot::player2_powerup, 1.0);
    code.Line(3);
    pb::SetTargetBuiltin(game_object::obj_player2, var::x, Head(var::x));
    pb::SetTargetBuiltin(game_object::obj_player2, var::y, Head(var::y));
    code.Line(4);
    const double headX = Head(var::x), headY = Head(var::y);
    // Within the block the ghost is self, so the motion is the ghost's. This is a first push
    // toward the head; the ghost turns to the second body once its own step sees grabbed.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::ghostbody)), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::move_towards_point, headX, headY, kFirstAim);
    code.Line(5);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0, Element(0));
    // Read by the ghost through its ID, which is how it learns that the pick-up was taken.
    code.Set(slot::grabbed, 1.0);
    code.Line(6);
    // The rest is sound and is left out in this room. State changes have to stay above this
    // return, or they would be missed here.
    if (Real_Equal(code.BuiltinReal(var::room), game_room::rooster)) return;
    code.Call(fn::audio_play_sound, game_sound::snd_ghostDeath2, 15, 0);
    code.Line(7);
    // Goes through the emitter, so the changes made in Step_0 are heard on this sound and not on
    // the one before it.
    code.Call(fn::audio_play_sound_on, code.Var(slot::audioPitch), game_sound::snd_aimCharge, 0, 10);
}

void ksl_Object_obj_ghostbody_powerup_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_Alarm_0");
    code.Line(1);
    // The ghost may already be gone through its own alarm or a lost game; the loop then makes no
    // pass and the pick-up is still destroyed.
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::ghostbody)), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
    code.Line(2);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_ghostbody_powerup_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_Destroy_0");
    code.Line(1);
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
}

// Room-end event, which frees the emitter because a closing room does not run Destroy_0.
void ksl_Object_obj_ghostbody_powerup_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_Other_5");
    code.Line(1);
    code.Call(fn::audio_emitter_free, code.Var(slot::audioPitch));
}

void ksl_Object_obj_ghostbody_powerup_animation_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_animation_Create_0");
    code.Line(1);
    // Relative start, so the loop is traced from the place where the pick-up made the ghost.
    code.Call(fn::path_start, pb::path_ghostbody, pb::kLoopSpeed, pb::kPathContinue, 0);
    code.Line(2);
    code.Set(slot::ID, 0.0);
    code.Set(slot::grabbed, 0.0);
    code.Line(3);
    code.Set(slot::body, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                   game_object::obj_body_emptiness).value);
    const double body = code.Real(slot::body);
    // The drawn body is linked to the ghost, while the ghost's own ID is for the pick-up.
    Target_SetReal(body, slot::ID, code.BuiltinReal(var::id));
    pb::SetTargetText(body, slot::color, "player2");
    pb::SetTargetBuiltin(body, var::depth, kFrontDepth);
    code.Line(4);
    code.Set(slot::state, "free");
}

// Runs in the begin-step phase, ahead of the Step_0 events.
void ksl_Object_obj_ghostbody_powerup_animation_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_animation_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_ghostbody_powerup_animation_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_animation_Step_0");
    code.Line(1);
    // The ghost's own flag keeps this to one pass, so the alarm below is not restarted on each
    // step while the pick-up's flag stays at 1.
    if (Real_Equal(Target_Real(code.Real(slot::ID), slot::grabbed), 1.0) && Real_IsZero(code.Real(slot::grabbed))) {
        code.Line(2);
        code.Set(slot::grabbed, 1.0);
        code.Call(fn::move_towards_point, SecondBody(var::x), SecondBody(var::y), kSeenAim);
        // A timer of the ghost's own, besides the pick-up's alarm, which destroys the ghost too;
        // whichever runs out first removes it.
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0, Element(0));
        // The path has to end, or it would go on setting the position against the chase.
        code.Call(fn::path_end);
    }
    code.Line(3);
    // Aims again on each step, so the ghost follows a second body that moves. The flag may have
    // been set just above, so the chase starts on that same step.
    if (Real_Equal(code.Real(slot::grabbed), 1.0))
        code.Call(fn::move_towards_point, SecondBody(var::x), SecondBody(var::y), kChaseSpeed);
    code.Line(4);
    if (Cell_TextIs(Global_Cell(global::gameState), "dead")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_ghostbody_powerup_animation_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_animation_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

// The drawn body is a separate instance and would stay in the room without its ghost, so it is
// destroyed here, whichever way the ghost goes.
void ksl_Object_obj_ghostbody_powerup_animation_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_animation_Destroy_0");
    code.Line(1);
    code.Call(fn::path_end);
    code.Line(2);
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::body)), code.self, code.other); with.Active(); with.Next())
        code.Call(fn::instance_destroy);
}

void ksl_Object_obj_ghostbody_powerup_animation_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ghostbody_powerup_animation_Other_5");
    code.Line(1);
    code.Call(fn::path_end);
}
