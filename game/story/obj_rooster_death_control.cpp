// obj_rooster_death_control remembers, through restarts of the rooster room, that the player died
// there: it is persistent, and at each start of the rooster room it arms its alarm for the next
// step, which after a death cuts the rooster controller's opening wait to one step. In any other
// room it removes itself, so a later visit starts without the memory.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;

bool InRoosterRoom(GameCode& code) { return Real_Equal(code.BuiltinReal(var::room), room::rooster); }

}  // namespace

void ksl_Object_obj_rooster_death_control_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rooster_death_control_Create_0");
    code.Line(1);
    code.Set(slot::dead, 0.0);
}

void ksl_Object_obj_rooster_death_control_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rooster_death_control_Alarm_0");
    code.Line(1);
    if (!code.True(slot::dead)) return;
    // Every rooster controller there is; with none this does nothing.
    for (WithBlock with(obj::obj_control_rooster, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::alarm, 1, Element(0));
}

void ksl_Object_obj_rooster_death_control_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rooster_death_control_Step_0");
    code.Line(1);
    if (!InRoosterRoom(code)) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_rooster_death_control_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rooster_death_control_Other_4");
    code.Line(1);
    if (InRoosterRoom(code))
        code.SetBuiltin(var::alarm, 1, Element(0));
    else
        code.Call(fn::instance_destroy);
}
