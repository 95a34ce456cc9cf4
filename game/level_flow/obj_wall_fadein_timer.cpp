// obj_wall_fadein_timer: the one-shot timer of a wall group's fade-in. The wall controller that
// makes it gives it its own id (ID), the group's index (_spawned) and the group's delay as alarm 0;
// the alarm sets the group's element of that controller's group_fade.
#include "core/value_convert.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace slot = instance_slot;

void ksl_Object_obj_wall_fadein_timer_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_fadein_timer_Create_0");
    code.Line(1);
    code.Set(slot::ID, 0.0);
    code.Line(2);
    code.Set(slot::_spawned, -1.0);
}

void ksl_Object_obj_wall_fadein_timer_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall_fadein_timer_Alarm_0");
    code.Line(1);
    if (Real_Equal(code.Real(slot::_spawned), -1.0)) return;
    code.Line(2);
    const double group = code.Real(slot::_spawned);
    for (WithBlock with(Real_TruncateToInt32(code.Real(slot::ID)), code.self, code.other); with.Active(); with.Next())
        Cell_SetElement(code.Var(slot::group_fade), Element(group), 1.0);
}
