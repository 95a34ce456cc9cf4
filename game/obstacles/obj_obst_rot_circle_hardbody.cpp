// obj_obst_rot_circle_hardbody: the fast hard ring; the hard body must stay inside it and the head
// out of it.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/orbit_rings.h"

namespace {

namespace slot = instance_slot;
using namespace obstacle_code;

}  // namespace

void ksl_Object_obj_obst_rot_circle_hardbody_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_hardbody_Create_0");
    // The hard ring has no lap counter, so unlike the gel rings it defines no alarm 1 or alarm 2
    // event; alarm 0 alone sets it moving.
    orbit_rings::HardRingCreate(code, 135.0, 1.0);
}

void ksl_Object_obj_obst_rot_circle_hardbody_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_hardbody_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_obst_rot_circle_hardbody_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_hardbody_Step_0");
    orbit_rings::AcceleratingHardStep(code);
    code.Line(8);
    // Each Side names where a body is hurt, not where it belongs: Outside pops a hard body that
    // leaves the ring, and Inside kills a head that enters it. Both tests follow the step, so they
    // judge the bodies against the ring as it stands after moving.
    TestHardBody(code, code.Real(slot::rad), Side::Outside);
    code.Line(10);
    TestHead(code, code.Real(slot::rad), Side::Inside);
}

void ksl_Object_obj_obst_rot_circle_hardbody_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_hardbody_Draw_0");
    orbit_rings::DrawRing(code);
}
