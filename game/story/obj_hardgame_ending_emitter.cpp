// obj_hardgame_ending_emitter: the hard-game ending's sound. It keeps the scene's timing with its
// own copy of the outline's size: snd_acapella_jazz at 5 seconds, snd_race_01 on an audio emitter
// of its own when the outline reaches the centre, the emitter's pitch following the reopening
// outline. Persistent: it keeps playing through room_brain_exploration_3 and room_hardgame_touch,
// and at the start of any other room fades out and destroys itself (25 seconds in the credits,
// 2 elsewhere), freeing the emitter and stopping both sounds.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/story/story_code.h"
#include "game/story/story_endings_assets.h"
#include "game/story/story_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace room = game_room;
namespace sound = game_sound;
using namespace story_code;

double RoomSpeed(GameCode& code) { return code.BuiltinReal(var::room_speed); }
bool InRoom(GameCode& code, int32_t index) { return Real_Equal(code.BuiltinReal(var::room), index); }

}  // namespace

void ksl_Object_obj_hardgame_ending_emitter_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_emitter_Create_0");
    code.Line(1);
    // The instance owns this emitter handle until Destroy frees it; it must exist before the
    // position and gain calls below use it.
    code.Set(slot::s_emit, code.Call(fn::audio_emitter_create).value);
    code.Line(2);
    // Listener and emitter share one point, so distance takes nothing from the volume.
    code.Call(fn::audio_listener_position, 0, 0, 0);
    code.Line(3);
    code.Call(fn::audio_emitter_position, code.Var(slot::s_emit), 0, 0, 0);
    code.Line(4);
    code.Set(slot::shrink, 0.0);
    code.Line(5);
    // Alarm, shrink flag and size repeat those of obj_hardgame_ending, and Step repeats its 0.5
    // and 0.001 movement. The two objects share no state, so sound and outline stay in time only
    // while these numbers match.
    code.SetBuiltin(var::alarm, RoomSpeed(code) * 5, Element(0));
    code.Line(6);
    code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), 0);
    code.Line(7);
    code.Set(slot::change_track, 0.0);
    code.Set(slot::destroying, 0.0);
    code.Set(slot::gain_out, 1.0);
    code.Set(slot::max_squares, 350.0);
    code.Set(slot::square_spacing, 3.0);
    code.Line(8);
    code.Set(slot::grow_square_size, code.Real(slot::square_spacing) * code.Real(slot::max_squares));
}

void ksl_Object_obj_hardgame_ending_emitter_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_emitter_Destroy_0");
    code.Line(1);
    code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), 0);
    code.Line(2);
    code.Call(fn::audio_emitter_free, code.Var(slot::s_emit));
    code.Line(3);
    // snd_acapella_jazz was not played on the emitter, so the gain of 0 above does not silence it
    // and it needs its own stop.
    if (code.Call(fn::audio_is_playing, sound::snd_acapella_jazz).True()) code.Call(fn::audio_stop_sound, sound::snd_acapella_jazz);
    code.Line(4);
    if (code.Call(fn::audio_is_playing, endings_asset::snd_race_01).True())
        code.Call(fn::audio_stop_sound, endings_asset::snd_race_01);
}

void ksl_Object_obj_hardgame_ending_emitter_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_emitter_Alarm_0");
    code.Line(1);
    if (code.True(slot::shrink)) return;
    code.Line(2);
    code.Call(fn::audio_play_sound, sound::snd_acapella_jazz, 10, false);
    code.Line(3);
    code.Set(slot::shrink, 1.0);
}

void ksl_Object_obj_hardgame_ending_emitter_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_emitter_Alarm_1");
    code.Line(1);
    // Destroying runs the Destroy event, which frees the emitter and stops both sounds.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_hardgame_ending_emitter_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_emitter_Step_0");
    code.Line(1);
    // Outside this room the size no longer moves, so the emitter keeps the last pitch it was given
    // here.
    if (InRoom(code, story_asset::room_hardgame_ending)) {
        code.Line(2);
        // Pitch follows the previous step's size: 0.2 / 200 = 0.001 at first, 0.5 at -100, and
        // towards 1 as the outline nears -200. Because this block stands above the movement, it
        // first runs one step after the sound starts, when the size has already left 0, so the
        // pitch is never set to 0.
        if (code.True(slot::change_track)) {
            code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), 1);
            code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit), std::fabs(code.Real(slot::grow_square_size)) / 200);
        }
        code.Line(3);
        if (code.True(slot::shrink)) {
            code.Line(4);
            if (Real_Above(code.Real(slot::grow_square_size), 0)) {
                code.Set(slot::grow_square_size, code.Real(slot::grow_square_size) - 0.5);
            } else {
                code.Line(5);
                // Starts the sound once; without the flag a new copy would start at every step.
                if (!code.True(slot::change_track)) {
                    code.Call(fn::audio_play_sound_on, code.Var(slot::s_emit), endings_asset::snd_race_01, false, 10);
                    code.Set(slot::change_track, 1.0);
                }
                code.Line(6);
                code.Set(slot::grow_square_size, Lerp(code.Real(slot::grow_square_size), -200, 0.001));
            }
        }
    }
    code.Line(7);
    if (!code.True(slot::destroying)) return;
    code.Line(8);
    // Same lengths as in the room-start event, so gain_out reaches about 0 as alarm 1 destroys the
    // instance. At 60 a second it loses 1/1500 a step in the credits and 1/120 in other rooms.
    const double seconds = InRoom(code, room::room_menu_credits) ? 25 : 2;
    code.Set(slot::gain_out, code.Real(slot::gain_out) - 1 / (RoomSpeed(code) * seconds));
    code.Line(9);
    code.Call(fn::audio_emitter_gain, code.Var(slot::s_emit), code.Var(slot::gain_out));
}

void ksl_Object_obj_hardgame_ending_emitter_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_hardgame_ending_emitter_Other_4");
    code.Line(1);
    if (!InRoom(code, story_asset::room_hardgame_ending) && !InRoom(code, room::room_hardgame_touch) &&
        !InRoom(code, room::room_brain_exploration_3)) {
        code.SetBuiltin(var::alarm, RoomSpeed(code) * 2, Element(1));
        code.Set(slot::destroying, 1.0);
    }
    code.Line(2);
    // room_menu_credits also passes the test above, so a 2-second alarm is set first and replaced
    // here. In the other order the credits would lose the sound after 2 seconds.
    if (InRoom(code, room::room_menu_credits)) code.SetBuiltin(var::alarm, RoomSpeed(code) * 25, Element(1));
}
