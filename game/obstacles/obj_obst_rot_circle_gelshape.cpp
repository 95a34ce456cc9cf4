// obj_obst_rot_circle_gelshape: the fast gel ring; the head must stay inside it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/orbit_rings.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using namespace obstacle_code;

}  // namespace

void ksl_Object_obj_obst_rot_circle_gelshape_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_gelshape_Create_0");
    orbit_rings::AcceleratingCreate(code, 135.0, 270.0, 1.0);
    // The lap counter is set up after the ring itself. Its list holds two entries, both at 544,
    // with a different check object for each; the slow gel ring passes three entries and 3.0
    // instead.
    orbit_rings::LapCounterCreate(code, {{640, 544, obj::obj_drawn_check1}, {1504, 544, obj::obj_drawn_check2}}, 2.0);
}

void ksl_Object_obj_obst_rot_circle_gelshape_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_gelshape_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_obst_rot_circle_gelshape_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_gelshape_Alarm_1");
    orbit_rings::EndCoolDown(code);
}

void ksl_Object_obj_obst_rot_circle_gelshape_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_gelshape_Alarm_2");
    // Step passes this same room to AcceleratingGelStep. The slow gel ring gives -1 in both
    // places, so the two arguments should be kept alike.
    orbit_rings::HoldWallGroup(code, room::room_checkboxes_ngp);
}

void ksl_Object_obj_obst_rot_circle_gelshape_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_gelshape_Step_0");
    orbit_rings::AcceleratingGelStep(code, room::room_checkboxes_ngp);
    code.Line(21);
    // The test comes last and reads rad from the instance afresh, so it uses whatever radius the
    // step has left. Side::Outside makes being beyond the ring the deadly side for the head; no
    // test for the hard body is made here.
    TestHead(code, code.Real(slot::rad), Side::Outside);
}

void ksl_Object_obj_obst_rot_circle_gelshape_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rot_circle_gelshape_Draw_0");
    orbit_rings::DrawRing(code);
}
