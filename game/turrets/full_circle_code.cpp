/*
 * Provides the common parts of a turret that charges a growing circle, growls and then fires.
 * Create and shot are each split into a start and an end, and FullCircleCreateEnd needs the
 * reloadTime set by FullCircleCreateStart. FullCircleChargeStart arms the alarms,
 * FullCircleCharging grows the circle while `attack` is set, and FullCircleShotEnd clears both for
 * the next round. The charge pitch comes from a global, so all these turrets share it, while the
 * growls use each turret's own emitter.
 */
#include "game/turrets/full_circle_code.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"

namespace turret_code {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

namespace {

constexpr double kGrowls[5] = {63, 64, 65, 66, 67};   // snd_growl_0 to snd_growl_4

double AudioPitch() { return Global_Real(global_slot::audio_pitch); }

}  // namespace

void FullCircleCreateStart(GameCode& code, const FullCircleKind& kind)
{
    code.Line(1);
    code.Set(slot::growSize, kind.growSize);
    code.Set(slot::reloadTime, RoomSpeed(code) * kind.reloadSeconds);
    code.Set(slot::warningTime, RoomSpeed(code) * kind.warningSeconds);
    // Starts out equal to reloadTime, so unless it is changed before the charge, alarms 0 and 2
    // run out together.
    code.Set(slot::sound_trigger_time, code.Var(slot::reloadTime));
    code.Set(slot::warning, 0.0);
    code.Line(2);
    // This writes the global, so creating a turret also changes the charge pitch of those already
    // there.
    Cell_Set(Global_Cell(global_slot::audio_pitch), code.Call(fn::random_range, 0.25, 0.6).value);
    code.Line(3);
    SetAlarm(code, 3, RoomSpeed(code) * code.Call(fn::random_range, 9, 15).Real());
    code.Line(4);
    code.Set(slot::grow, 0.0);
    code.Set(slot::attack, 0.0);
    code.Line(5);
    // Remembers how many of these turrets existed at creation; SharedPitch uses it to pick the one
    // that renews the pitch.
    code.Set(slot::pitch_modifier, code.Call(fn::instance_number, turret_asset::obj_fullcircle_multi).value);
}

void FullCircleCreateEnd(GameCode& code)
{
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(8);
    code.Set(slot::alpha2, 1.0);
    code.Line(9);
    code.Set(slot::line_drawing, code.Call(fn::instance_create, x, y, obj::obj_dots_range).value);
    // The reload time in steps doubles as the ring's radius, so a circle growing by 1 a step would
    // reach the ring just as the reload ends. At a room speed of 60 and 2 seconds, `len` is 120
    // and `num` is 24.
    Target_Set(code.Real(slot::line_drawing), slot::len, code.Var(slot::reloadTime));
    Target_SetReal(code.Real(slot::line_drawing), slot::num, code.Real(slot::reloadTime) / 5);
    code.Line(10);
    code.Set(slot::center_circle, code.Call(fn::instance_create, x, y, obj::obj_dots_range).value);
    Target_SetReal(code.Real(slot::center_circle), slot::len, 10.0);
    Target_SetReal(code.Real(slot::center_circle), slot::num, 6.0);
    Target_SetReal(code.Real(slot::center_circle), slot::rotate_replacement, 0.0);
    code.Line(11);
    for (int n = 0; n < 5; ++n) Cell_SetElement(code.Var(slot::sound), Element(n), kGrowls[n]);
    code.Set(slot::sound_num, 0.0);
    code.Set(slot::sound_max, 5.0);
}

// Needs the ring from FullCircleCreateEnd and the three times from FullCircleCreateStart. The
// pitch lies at most 0.1 above the shared one, so turrets charging together sound alike but not
// identical.
void FullCircleChargeStart(GameCode& code)
{
    code.Set(slot::attack, 1.0);
    SetAlarm(code, 0, code.Real(slot::reloadTime));
    SetAlarm(code, 1, code.Real(slot::warningTime));
    SetAlarm(code, 2, code.Real(slot::sound_trigger_time));
    Target_SetReal(code.Real(slot::line_drawing), slot::alpha, 1.0);
    const HeldValue voice = code.Call(fn::audio_play_sound, game_sound::snd_hornet_lowG, 5, false);
    code.Call(fn::audio_sound_pitch, voice, code.Call(fn::random_range, AudioPitch(), AudioPitch() + 0.1));
    code.Call(fn::audio_sound_gain, voice, 0.5, 0);
}

void FullCircleCharging(GameCode& code)
{
    code.Line(20);
    if (code.True(slot::attack)) code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::growSize));
    code.Line(21);
    const double growl = Cell_ElementReal(code.Var(slot::sound), Element(code.Real(slot::sound_num)));
    // The test is on the sound asset, so the same growl played by another turret also counts as
    // playing.
    if (code.Call(fn::audio_is_playing, growl).True()) {
        code.Line(22);
        // The growl sinks while it lasts, by 0.2 over 100 steps.
        code.Set(slot::pitch, code.Real(slot::pitch) - 0.002);
        code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit), code.Var(slot::pitch));
    }
}

// Pitch and gain go onto the emitter before the sound starts, so the growl is heard with them from
// its first moment.
void Growl(GameCode& code, double gain)
{
    code.Line(1);
    code.Set(slot::pitch, code.Call(fn::random_range, 0.5, 1).value);
    code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit), code.Var(slot::pitch));
    code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), gain);
    code.Line(2);
    // `random` gives a real number, so sound_num may hold a fraction. Both this function and
    // FullCircleCharging pass it through Element, which keeps them on the same growl.
    code.Set(slot::sound_num, code.Call(fn::random, code.Var(slot::sound_max)).value);
    code.Line(3);
    const double growl = Cell_ElementReal(code.Var(slot::sound), Element(code.Real(slot::sound_num)));
    code.Call(fn::audio_play_sound_on, code.Var(slot::s_emit), growl, false, 10);
}

void FullCircleShotStart(GameCode& code)
{
    code.Line(2);
    code.Set(slot::warning, 0.0);
    Target_SetReal(code.Real(slot::line_drawing), slot::alpha, 0.17);
    const double ring = code.Real(slot::center_circle);
    // Flipping the sign makes the centre ring reverse its rotation with each shot.
    Target_SetReal(ring, slot::rot_number, -Target_Real(ring, slot::rot_number));
}

void FullCircleShotEnd(GameCode& code)
{
    code.Line(8);
    ShortShake(code);
    code.Line(10);
    // `attack` and `grow` are cleared together, so the next charge starts from zero and nothing
    // grows in between.
    code.Set(slot::attack, 0.0);
    code.Set(slot::grow, 0.0);
}

// Only a turret whose remembered number equals the present number of turrets goes on. Among three
// holding 1, 2 and 3, that is the one with 3, so the pitch is drawn once and not three times. The
// others return before the alarm is set again.
void SharedPitch(GameCode& code)
{
    code.Line(1);
    if (!Real_Equal(code.Real(slot::pitch_modifier),
                    code.Call(fn::instance_number, turret_asset::obj_fullcircle_multi).Real()))
        return;
    code.Line(2);
    Cell_Set(Global_Cell(global_slot::audio_pitch), code.Call(fn::random_range, 0.2, 0.5).value);
    code.Line(3);
    SetAlarm(code, 3, RoomSpeed(code) * code.Call(fn::random_range, 9, 15).Real());
}

}  // namespace turret_code
