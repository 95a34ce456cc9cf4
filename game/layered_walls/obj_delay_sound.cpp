// obj_delay_sound: plays a group's delay sound (alarm 9) and lead-up sound (alarm 10), both looked
// up in the global table delay_sound, and removes itself after fifteen seconds (alarm 0). An
// alarm that falls on the removal step or later never plays.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/layered_walls/layered_wall_support.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kLifetimeSeconds = 15.0;

}  // namespace

void ksl_Object_obj_delay_sound_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_delay_sound_Create_0");
    code.Line(1);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * kLifetimeSeconds, Element(0));
    code.Line(2);
    code.Set(slot::delay_leadup_sound, 0.0);
    code.Line(3);
    code.Set(slot::fade_timer, 0.0);
}

void ksl_Object_obj_delay_sound_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_delay_sound_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_delay_sound_Alarm_9(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_delay_sound_Alarm_9");
    code.Line(1);
    CueSound_PlayDelaySound(code, code.Real(slot::delay_leadup_sound));
}

void ksl_Object_obj_delay_sound_Alarm_10(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_delay_sound_Alarm_10");
    code.Line(1);
    CueSound_PlayDelaySound(code, code.Real(slot::fade_timer));
}
