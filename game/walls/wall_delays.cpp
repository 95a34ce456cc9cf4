// The delayed appearance and the delayed destruction of a wall that keeps its own timing (a layered
// room's wall): alarm 9 shows it, alarm 10 plays its lead-up sound, alarm 11 destroys it. Each
// script acts once per instance.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

void ksl_Script_wall_delay(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_delay");
    code.Line(1);
    if (code.True(slot::delay_cue)) return;
    code.Line(2);
    code.Set(slot::delay_cue, 1.0);
    code.Line(3);
    if (!code.True(slot::painted)) code.Set(slot::outline, Global_Cell(global_slot::outline_walls));
    code.Line(4);
    const double speed = code.BuiltinReal(var::room_speed);
    code.SetBuiltin(var::alarm, code.Real(slot::delay) / kMillisecondsPerSecond * speed, Element(9));
    code.Line(5);
    if (!Real_IsZero(code.Real(slot::delay_leadup)))
        code.SetBuiltin(var::alarm, code.Real(slot::delay_leadup) / kMillisecondsPerSecond * speed, Element(10));
    code.Line(6);
    code.Set(slot::alpha, Real_TruncateToInt32(code.Real(slot::animation_type)) == 1 ? 0.0 : 1.0);
}

void ksl_Script_wall_delay_destroy(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_delay_destroy");
    code.Line(1);
    if (code.True(slot::delay_destroy)) return;
    code.Line(2);
    code.Set(slot::delay_destroy, 1.0);
    code.SetBuiltin(var::alarm, 1.0, Element(11));
}
