// The electric objects' warm-up scripts: a touch counts only while the caller is armed ("active");
// it then warms up for a second (or half a second) with one of two sounds at a random pitch. While
// the global engage_all_electric_objects is set, every electric object is sent into a one-second
// warm-up with it (nothing in the game sets that global).
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/lethal_lines/hazard_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace snd = game_sound;

void WarmUp(GameCode& code, double seconds)
{
    code.Line(1);
    if (!Cell_TextIs(code.Var(slot::state), "active")) return;
    code.Line(2);
    code.Set(slot::state, "warmup");
    code.Line(3);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * seconds, Element(0));
    code.Line(4);
    code.Set(slot::audio,
             code.Call(fn::audio_play_sound, code.Call(fn::choose, lethal_asset::snd_bullet, snd::snd_bullet2), 10, 0).value);
    code.Line(5);
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.6, 1.6));
    code.Line(6);
    if (!Cell_True(Global_Cell(global::engage_all_electric_objects))) return;
    for (WithBlock with(lethal_asset::obj_electric_parent, code.self, code.other); with.Active(); with.Next()) {
        code.Line(7);
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.0, Element(0));
        code.Line(8);
        code.Set(slot::state, "warmup");
    }
}

}  // namespace

void ksl_Script_electricfence_playercollision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_electricfence_playercollision");
    WarmUp(code, 1.0);
}

void ksl_Script_electricfence_halfsec_playercollision(CInstance* self, CInstance* other, ScriptValue&, int32_t,
                                                      ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_electricfence_halfsec_playercollision");
    WarmUp(code, 0.5);
}
