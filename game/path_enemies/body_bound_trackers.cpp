// obj_tracker and obj_tracker_2: trackers bound to one body each. obj_tracker chases the gel
// body's head and lays a long-lived mine with a hum every five steps (its counter runs twice as
// fast); obj_tracker_2 chases the hard body's variant, laying a mine every five steps and humming
// every ten. Both end when the player dies or the level is won.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::GameStateIs;
using enemy_code::ModZero;

// Works out the bearing afresh on each call, so the tracker keeps following a body that moves, and
// leaves it in dir, from where the turning script's first argument is read. step goes to that
// script unchanged.
void TurnTowards(GameCode& code, int32_t body, double step)
{
    code.Set(slot::dir, code.Call(fn::point_direction, code.Builtin(var::x), code.Builtin(var::y),
                                  Target_GetBuiltin(body, var::x), Target_GetBuiltin(body, var::y))
                            .value);
    code.Run(ksl_Script_turn_towards_direction, code.Var(slot::dir), step);
}

// Clears counter as well as playing the sound, so a hum closes the beat cycle and the caller's
// next tests count from 0 again. The random pitch between low and high keeps successive hums from
// sounding alike.
void Hum(GameCode& code, double low, double high, double gain)
{
    code.Set(slot::counter, 0.0);
    code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_hum_low, 20, false).value);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, low, high));
    // Pitch and gain go to the one playing sound whose handle audio holds, so other copies of
    // snd_hum_low keep theirs. The time of 0 applies the gain at once.
    code.Call(fn::audio_sound_gain, code.Var(slot::audio), gain, 0);
}

double HeadColour(GameCode& code)
{
    const bool variant = code.Call(fn::instance_exists, obj::obj_gelShape_2).True();
    return Colour(variant ? palette::player3Color : palette::player2Color);
}

}  // namespace

void ksl_Object_obj_tracker_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_Create_0");
    code.Line(1);
    // The inherited event comes first so that the assignments below win over whatever it sets.
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::color, Colour(palette::player2Color));
    code.Line(3);
    // Step passes turn_radius to TurnTowards as the step, so this value sets how sharply the
    // tracker can turn.
    code.Set(slot::turn_radius, 1.5);
    code.Line(4);
    code.Set(slot::counter, 0.0);
}

void ksl_Object_obj_tracker_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_Step_0");
    code.Line(1);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(2);
    TurnTowards(code, obj::obj_player, code.Real(slot::turn_radius));
    code.Line(4);
    code.Call(fn::event_inherited);
    code.Line(5);
    // Comes after the inherited step so that it has the last word on speed. It is derived from
    // move_speed each time and so does not shrink from step to step: a move_speed of 4 gives 2.5.
    // In hard mode speed is left alone here.
    if (!Cell_True(Global_Cell(global_slot::hard_mode))) code.SetBuiltin(var::speed, code.Real(slot::move_speed) * 0.625);
    code.Line(6);
    // instance_destroy does not end the running event, so the beat tests below still run on this
    // last step.
    if (GameStateIs("dead")) code.Call(fn::instance_destroy);
    code.Line(7);
    code.Set(slot::color, HeadColour(code));
    const double beat = code.Real(slot::frame_num);
    code.Line(8);
    // With a frame_num of 10, a counter of 10 lays a mine, and 20 lays another and also hums,
    // which puts counter back to 0. frame_num must not be 0, since fmod by 0 gives no number.
    if (ModZero(code.Real(slot::counter), beat))
        code.Run(ksl_Script_projectile_spawn_player1mine, code.Builtin(var::x), code.Builtin(var::y), 0,
                 code.Builtin(var::direction));
    code.Line(9);
    if (ModZero(code.Real(slot::counter), beat * 2.0)) Hum(code, 0.8, 1.2, 0.5);
}

void ksl_Object_obj_tracker_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_Draw_0");
    code.Line(1);
    code.Set(slot::color, HeadColour(code));
    code.Line(2);
    // The draw colour is set before the inherited drawing so that it applies there.
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(3);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_tracker_2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_2_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::color, Colour(palette::player1Color));
    code.Line(3);
    code.Set(slot::counter, 0.0);
    code.Line(4);
    // Only this room fixes move_speed here; in others the value left by the inherited event
    // stands.
    if (enemy_code::InRoom(code, game_room::room_niceslowline_ngp)) code.Set(slot::move_speed, 3.5);
}

void ksl_Object_obj_tracker_2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_2_Step_0");
    code.Line(1);
    TurnTowards(code, obj::obj_gelShape_2, 1.5);
    code.Line(3);
    code.Call(fn::event_inherited);
    const double beat = code.Real(slot::frame_num);
    code.Line(4);
    // Unlike obj_tracker's mine, this one gets 0 as its last argument instead of the tracker's own
    // direction. This handler does not raise counter itself, and tests it only after the inherited
    // step.
    if (ModZero(code.Real(slot::counter), beat))
        code.Run(ksl_Script_projectile_spawn_player2mine, code.Builtin(var::x), code.Builtin(var::y), 0, 0);
    code.Line(5);
    if (ModZero(code.Real(slot::counter), beat * 2.0)) Hum(code, 1.4, 1.8, 0.6);
    code.Line(6);
    if (GameStateIs("dead")) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_tracker_2_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_2_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::player1Color));
    code.Line(2);
    code.Call(fn::event_inherited);
}
