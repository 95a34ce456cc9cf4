// obj_spinburst_infinite: the spin-burst turret that, once its count first passes four seconds'
// worth of runs, bursts for as long as it exists. Its barrel turns 0.5 degrees a run in every room.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/spin_burst_code.h"
#include "game/turrets/turret_code.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_spinburst_infinite_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_infinite_Create_0");
    SpinBurstCreate(code, false);
}

void ksl_Object_obj_spinburst_infinite_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_infinite_Alarm_0");
    code.Line(1);
    // The state is checked when the alarm runs out, so a shot arranged earlier is dropped if play
    // is no longer active.
    if (StateIs("active")) BarrelShot(code);
}

void ksl_Object_obj_spinburst_infinite_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_infinite_Step_1");
    code.Line(1);
    // This is the Begin Step event, which comes before Step_0 in the same frame.
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_spinburst_infinite_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_infinite_Step_0");
    const double second = RoomSpeed(code) * 2;
    code.Line(1);
    // At half a degree, a full turn takes 720 runs.
    code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + 0.5);
    code.Line(2);
    code.Set(slot::count, code.Real(slot::count) + 1);
    code.Line(3);
    // At a room speed of 60, second is 120, so burst becomes 1 when count reaches 241.
    if (Real_Above(code.Real(slot::count), second * 2)) code.Set(slot::burst, 1.0);
    code.Line(5);
    // Only the count starts over, at 1321 for a room speed of 60. burst keeps its 1, so the wrap
    // brings no pause.
    if (Real_Above(code.Real(slot::count), second * 11)) code.Set(slot::count, 0.0);
    // Called last, so the shared part works with this run's direction, count and burst.
    SpinBurstStepEnd(code);
}

void ksl_Object_obj_spinburst_infinite_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_infinite_Draw_0");
    SpinBurstDraw(code);
}
