/*
 * Handles the timing, sounds and range ring of a turret that charges before it shoots.
 * ChargeCreate must come first, because RangeRing reads the pitch it sets; RangeRing in turn
 * creates the `line_drawing` that StartCharge brightens and ShotSoundAndRing dims. The pitch drawn
 * in StartCharge stays in its slot, so the shot sounds at the same pitch as its charge.
 */
#include "game/turrets/charge_turret_code.h"

#include "game/foundation/asset_indices.h"
#include "game/turrets/turret_code.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"

namespace turret_code {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

void ChargeCreate(GameCode& code, double reloadSeconds, double range)
{
    code.Line(1);
    code.Set(slot::rad, 32.0);
    code.Set(slot::reloadTime, RoomSpeed(code) * reloadSeconds);
    // Adding growSize once a step takes `grow` from 0 to 32, the value of `rad`, in exactly
    // reloadTime steps. At a room speed of 60 and 2 seconds that is 120 steps of about 0.267.
    code.Set(slot::growSize, 1 / code.Real(slot::reloadTime) * 32);
    code.Set(slot::grow, 0.0);
    code.Set(slot::attack, 0.0);
    code.Set(slot::alpha2, 1.0);
    code.Set(slot::range, range);
    code.Set(slot::pitch, 1.0);
}

void RangeRing(GameCode& code, double radius, double marks)
{
    code.Line(3);
    // The pitch is set on the sound asset and not on a playing voice, so it holds for later plays
    // of the gunshot.
    code.Call(fn::audio_sound_pitch, game_sound::snd_gunshotLow, code.Var(slot::pitch));
    code.Line(4);
    code.Set(slot::line_drawing, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                           game_object::obj_dots_range)
                                     .value);
    const double ring = code.Real(slot::line_drawing);
    Target_SetReal(ring, slot::len, radius);
    Target_SetReal(ring, slot::num, marks);
    enemy_code::Target_SetBuiltinReal(ring, var::visible, 1);
}

void StartCharge(GameCode& code, bool quiet)
{
    code.Set(slot::attack, 1.0);
    SetAlarm(code, 0, code.Real(slot::reloadTime));
    code.Set(slot::pitch, code.Call(fn::random_range, 0.75, 1.5).value);
    const HeldValue voice = code.Call(fn::audio_play_sound, game_sound::snd_hornet_highG, 5, false);
    code.Call(fn::audio_sound_pitch, voice, code.Var(slot::pitch));
    if (quiet) code.Call(fn::audio_sound_gain, voice, 0.5, 0);
    Target_SetReal(code.Real(slot::line_drawing), slot::alpha, 1.0);
}

void ShotSoundAndRing(GameCode& code, bool quiet)
{
    const HeldValue voice = code.Call(fn::audio_play_sound, game_sound::snd_hornet_lowG, 5, false);
    code.Call(fn::audio_sound_pitch, voice, code.Var(slot::pitch));
    if (quiet) code.Call(fn::audio_sound_gain, voice, 0.5, 0);
    Target_SetReal(code.Real(slot::line_drawing), slot::alpha, 0.17);
}

}  // namespace turret_code
