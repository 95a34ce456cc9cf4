// level_controller_complete_roomTypeSound: the sound of a won level, run on the level controller.
// Room type 8 plays the room's completion chord alone (nothing in room_longg); every other room
// type plays the chord and then makes the start-sound cue at the controller.
#include "core/instance.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

void ksl_Script_level_controller_complete_roomTypeSound(CInstance* self, CInstance* other, ScriptValue&, int32_t,
                                                        ScriptValue**)
{
    namespace fn = game_function;
    namespace slot = instance_slot;
    GameCode code(self, other, "ksl_Script_level_controller_complete_roomTypeSound");
    constexpr int32_t kQuietRoomType = 8;
    const auto playChord = [&code] {
        code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::audio_level_complete), 10, false).value);
        code.Call(fn::audio_sound_pitch, code.Var(slot::audio), 1);
    };
    code.Line(1);
    if (Real_TruncateToInt32(Global_Real(global_slot::room_type)) == kQuietRoomType) {
        code.Line(2);
        if (Real_Equal(code.BuiltinReal(game_variable::room), game_room::room_longg)) return;
        code.Line(3);
        playChord();
        return;
    }
    code.Line(4);
    playChord();
    code.Line(5);
    code.Call(fn::instance_create, self->x, self->y, game_object::obj_start_sound);
}
