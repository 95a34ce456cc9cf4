// The hard-mode title of the push-tutorial room: gone at once without hard mode, otherwise a drawn
// text that starts its fade-out five seconds in.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace text_kit;

}  // namespace

void ksl_Object_obj_title_softgameplus_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_softgameplus_Create_0");
    code.Line(1);
    // Has to come first: con is read just below, and nothing in this event sets it.
    code.Call(fn::event_inherited);
    code.Line(2);
    const double con = code.Real(slot::con);
    Target_SetReal(con, slot::var_wave_amount, 60);
    Target_SetReal(con, slot::var_wave_distortion, 400);
    // Picks one of two equal speeds with opposite signs, so the wave may run either way.
    Target_Set(con, slot::var_wave_speed, code.Call(fn::choose, -2.2, 2.2).value);
    code.Line(3);
    // At a room_speed of 60 the alarm is set to 300 steps. In the other branch instance_destroy
    // does not end the event, so the language test below still runs.
    if (Cell_True(Global_Cell(global::hard_mode)))
        code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 5, Element(1));
    else
        code.Call(fn::instance_destroy);
    code.Line(4);
    // In English neither value is touched here, and the title keeps what the inherited event gave
    // it.
    if (!English()) {
        code.Set(slot::text, Languages(slot::chapter_title_text_0 + 3).value);
        code.Set(slot::text_active, 1.0);
    }
}

void ksl_Object_obj_title_softgameplus_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_softgameplus_Alarm_1");
    code.Line(1);
    // Just raises the flag; the alpha itself is not changed in this event.
    code.Set(slot::fade_out, 1.0);
}
