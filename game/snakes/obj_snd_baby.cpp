// obj_snd_baby: an ambient object that plays one of seven string notes every 5 to 11 seconds,
// never the same note twice in a row.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

// Alarms count steps, so the random number of seconds is multiplied by room_speed: at a room_speed
// of 60, a draw of 7.5 gives 450 steps. An alarm fires once and then stays idle, so both events
// must call this to keep the notes coming.
void NextNoteIn(GameCode& code)
{
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * code.Call(fn::random_range, 5, 11).Real(),
                    Element(0));
}

}  // namespace

void ksl_Object_obj_snd_baby_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snd_baby_Create_0");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.5);
    // No sound is played here. This note only counts as the previous one, so the first alarm picks
    // among the other six.
    code.Set(slot::sound, double(game_sound::snd_string1_6));
    code.Set(slot::sound_current, code.Var(slot::sound));
    code.Line(2);
    NextNoteIn(code);
}

void ksl_Object_obj_snd_baby_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_snd_baby_Alarm_0");
    code.Line(1);
    // Copying the last note first makes the two slots equal, so the loop below draws at least once
    // and draws again while the result repeats that note.
    code.Set(slot::sound_current, code.Var(slot::sound));
    code.Line(2);
    while (Cell_Equal(code.Var(slot::sound), code.Var(slot::sound_current)))
        code.Set(slot::sound, code.Call(fn::choose, game_sound::snd_string1_6, game_sound::snd_string1_5,
                                        game_sound::snd_string1_4, game_sound::snd_string1_3,
                                        game_sound::snd_string1_2, game_sound::snd_string1_1,
                                        game_sound::snd_string1_7)
                                  .value);
    code.Line(3);
    code.Call(fn::audio_play_sound, code.Var(slot::sound), 0, false);
    code.Line(4);
    NextNoteIn(code);
}
