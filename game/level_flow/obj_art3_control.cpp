// obj_art3_control: keeps room_art3 silent by stopping every sound in each step.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

void ksl_Object_obj_art3_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_art3_control_Step_0");
    code.Line(1);
    code.Call(game_function::audio_stop_all);
}
