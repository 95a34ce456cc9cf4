// obj_ending1, the first ending in room_ending: its create event (the two circles at the view's
// centre, the weather sounds, the squares, the first heartbeat ring) and the alarms that switch
// its phases. The step event is in obj_ending1_step.cpp.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_assets.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = story_asset;
using namespace story_code;

void PlayUnlessPlaying(GameCode& code, int32_t sound)
{
    // The check keeps a sound that is already running from being layered with a second copy. The
    // last argument makes it play once without looping.
    if (!code.Call(fn::audio_is_playing, sound).True()) code.Call(fn::audio_play_sound, sound, 10, false);
}

}  // namespace

void ksl_Object_obj_ending1_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    const double centreX = View(code, var::view_xview) + View(code, var::view_wview) * 0.5;
    const double centreY = View(code, var::view_yview) + View(code, var::view_hview) * 0.5;
    // Both circles start on the same centre. The built-in x and y mirror circle 1, because the
    // draw event places that circle by them.
    code.Set(slot::x1, centreX);
    code.Set(slot::y1, centreY);
    code.Set(slot::x2, centreX);
    code.Set(slot::y2, centreY);
    code.SetBuiltin(var::x, code.Real(slot::x1));
    code.SetBuiltin(var::y, code.Real(slot::y1));
    code.Line(2);
    code.Set(slot::move_speed_1, 2.0);
    code.Set(slot::move_speed_2, 2.0);
    code.Set(slot::controls, 1.0);
    // The view starts fully black and stays so while fade_in is 0. Alarm 0 raises the flag after
    // two seconds, and only then does the step event lower this alpha.
    code.Set(slot::fade_in_alpha, 1.0);
    code.Set(slot::fade_in, 0.0);
    code.Line(3);
    code.SetBuiltin(var::alarm, roomSpeed * 2, Element(0));
    code.Line(4);
    for (const int32_t flag : {slot::growing, slot::slow_grow, slot::phase_3, slot::phase_4, slot::worm_alpha,
                               slot::counter, slot::fading_out, slot::fading_out_alpha})
        code.Set(flag, 0.0);
    code.Line(5);
    code.Set(slot::y2_start, View(code, var::view_yview) + View(code, var::view_hview) * 0.5);
    code.Set(slot::y2_goal, View(code, var::view_hview) * 0.5);
    // The view height cancels out, so this distance equals the view's top: with a view 1080 high
    // at y 4000 it is 4540 - 540 = 4000. The step event divides by it to turn circle 2's height
    // into its radius, so it must not be 0.
    code.Set(slot::y2_dist_to_goal, code.Real(slot::y2_start) - code.Real(slot::y2_goal));
    code.Line(6);
    code.Set(slot::rad_1, 120.0);
    code.Set(slot::rad_2_start, 5.0);
    code.Set(slot::rad_2, code.Real(slot::rad_2_start));
    code.Set(slot::rad_2_old, code.Real(slot::rad_2_start));
    code.Set(slot::rad_2_max, 120.0);
    code.Set(slot::rad_3, 0.0);
    // The greatest distance between the centres that still leaves circle 2 wholly inside circle 1,
    // here 120 - 5 = 115. Climb works it out again each time it runs.
    code.Set(slot::coll_dist, code.Real(slot::rad_1) - code.Real(slot::rad_2));
    code.Line(7);
    code.Set(slot::max_coords, 240.0);
    // The share of its own position that a worm's trail point keeps in a step; the other fifth
    // comes from the point ahead of it.
    code.Set(slot::lerpAmt, 0.8);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_coords));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Put(code, slot::xx1, i, code.Real(slot::x1));
        Put(code, slot::qm1, i, code.Real(slot::y1));
        Put(code, slot::xx2, i, code.Real(slot::x2));
        Put(code, slot::qm2, i, code.Real(slot::y2));
    }
    code.Line(8);
    PlayUnlessPlaying(code, asset::snd_thunder);
    PlayUnlessPlaying(code, asset::snd_rain);
    code.Line(9);
    code.Set(slot::max_squares, 30.0);
    code.Set(slot::square_size, 7.0);
    code.Line(10);
    Put(code, slot::square_y, 0, 1 - code.BuiltinReal(var::room_height));
    code.Line(11);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::max_squares));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // These positions hold only until SetUpWorms scatters the squares again, which happens
        // before phase_3 first draws them. The rotation, speed and alpha chosen below stay in use.
        Put(code, slot::square_x, i, code.BuiltinReal(var::room_width) * 0.5 + Random(code, -5, 5));
        const double top = View(code, var::view_yview);
        Put(code, slot::square_y, i, Random(code, top, top - 720));
        Put(code, slot::square_rot, i, code.Call(fn::random, 360).Real());
        Put(code, slot::square_rot_val, i, Random(code, 1, 1.5));
        Put(code, slot::square_speed, i, Random(code, -0.6, -0.2));
        // A negative alpha works as a delay. The draw event adds 1 every four seconds, so a square
        // at -1.5 reaches 0 after 6 seconds and one at -9 after 36, and they appear one by one.
        Put(code, slot::square_alpha, i, Random(code, -9, -1.5));
    }
    code.Line(12);
    // Circles whose alpha is 0 or less stay hidden; the visible ones are brought to one faint
    // level, from which the slow growth later fades them out.
    for (WithBlock with(game_object::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        if (Real_Above(code.Real(slot::alpha), 0)) code.Set(slot::alpha, 0.13);
    code.Line(13);
    code.Set(slot::heart_length, 0.0);
    code.Set(slot::heart_length_max, 2000.0);
    // One beat lasts 4.5 seconds. At a room speed of 60 that is 270 steps, in which the ring grows
    // to about 983 of its 2000 and its alpha falls below 0.001, so the restart is not seen as a
    // jump.
    code.Set(slot::heart_alarm, roomSpeed * 4.5);
    code.Set(slot::heart_alpha_start, 0.175);
    code.Set(slot::heart_alpha, code.Real(slot::heart_alpha_start));
    code.Set(slot::heart_grow, 0.0);
    code.Set(slot::heart_x, code.Real(slot::x2));
    code.Set(slot::heart_y, code.Real(slot::y2));
    code.Line(14);
    // Gives the first ring a head start: the length goes from 0 to 5 and the alpha from 0.175 to
    // about 0.174. The step event continues from there with a faster fade.
    code.Set(slot::heart_length, Lerp(code.Real(slot::heart_length), code.Real(slot::heart_length_max), 0.0025));
    code.Set(slot::heart_alpha, Lerp(code.Real(slot::heart_alpha), 0, 0.005));
    code.Line(15);
    code.SetBuiltin(var::alarm, code.Real(slot::heart_alarm), Element(5));
}

// Ends the two seconds of black; the step event then needs two more to clear the veil.
void ksl_Object_obj_ending1_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Alarm_0");
    code.Line(1);
    code.Set(slot::fade_in, 1.0);
}

// Armed by SetUpWorms to fire one second later. Raising phase_3 starts the drifting squares and
// the steering of the worms, and stops the last growth of the disc in Grow. fading_out starts the
// closing cover at the same moment.
void ksl_Object_obj_ending1_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Alarm_1");
    code.Line(1);
    code.Set(slot::phase_3, 1.0);
    code.Set(slot::phase_4, 1.0);
    code.Set(slot::fading_out, 1.0);
}

// Fires five seconds after the merge and hands over from the slow growth to Grow. rad_3 is not
// reset, so the disc carries on from the size it already has.
void ksl_Object_obj_ending1_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Alarm_2");
    code.Line(1);
    code.Set(slot::growing, 1.0);
    code.Set(slot::slow_grow, 0.0);
}

// Fires one second after the merge, so the slow growth lasts four seconds until alarm 2 ends it.
// While it runs, the step event does not advance the heartbeat ring.
void ksl_Object_obj_ending1_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Alarm_4");
    code.Line(1);
    code.Set(slot::slow_grow, 1.0);
}

// The heartbeat ring restarts from the top of circle 2, unless the slow growth has begun: then it
// stops for good, since the alarm is not armed again.
void ksl_Object_obj_ending1_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Alarm_5");
    code.Line(1);
    if (code.True(slot::slow_grow)) return;
    code.Line(2);
    code.Set(slot::heart_length, 0.0);
    code.SetBuiltin(var::alarm, code.Real(slot::heart_alarm), Element(5));
    code.Set(slot::heart_alpha, code.Real(slot::heart_alpha_start));
    code.Set(slot::heart_x, code.Real(slot::x2));
    code.Set(slot::heart_y, code.Real(slot::y2) - code.Real(slot::rad_2));
}

// Fires two seconds after SetUpWorms. LeaveForChapterFour can later fade this same track, so both
// must use the same element of music_track.
void ksl_Object_obj_ending1_Alarm_7(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_ending1_Alarm_7");
    code.Line(1);
    code.Call(fn::audio_play_sound, GlobalAt(global::music_track, 18), 100, false);
}
