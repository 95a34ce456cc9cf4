// obj_obst_rotcirc_slow_gelshape: the slow gel ring, three laps; the hard body must keep out of it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/orbit_rings.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

}  // namespace

void ksl_Object_obj_obst_rotcirc_slow_gelshape_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rotcirc_slow_gelshape_Create_0");
    orbit_rings::AcceleratingCreate(code, 270.0, 270.0, 2.0);
    // Three entries along 544, at 640, 1000 and 1504. The first and last share obj_drawn_check1,
    // with obj_drawn_check2 between them, so the object index alone does not tell the two ends
    // apart.
    orbit_rings::LapCounterCreate(
        code, {{640, 544, obj::obj_drawn_check1}, {1000, 544, obj::obj_drawn_check2}, {1504, 544, obj::obj_drawn_check1}},
        3.0);
}

void ksl_Object_obj_obst_rotcirc_slow_gelshape_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rotcirc_slow_gelshape_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_obst_rotcirc_slow_gelshape_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rotcirc_slow_gelshape_Alarm_1");
    orbit_rings::EndCoolDown(code);
}

void ksl_Object_obj_obst_rotcirc_slow_gelshape_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rotcirc_slow_gelshape_Alarm_2");
    // Here -1 stands where the fast gel ring names a room. AcceleratingGelStep below receives the
    // same value, and the two should change together.
    orbit_rings::HoldWallGroup(code, -1);
}

void ksl_Object_obj_obst_rotcirc_slow_gelshape_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rotcirc_slow_gelshape_Step_0");
    orbit_rings::AcceleratingGelStep(code, -1);
    code.Line(21);
    // The two bodies have opposite rules against one radius: the hard body is popped inside the
    // ring, while the head dies outside it. The head and the hard body must therefore stay on
    // different sides of the line. Swapping the Side values would turn the ring into the kind the
    // hard ring is.
    TestHardBody(code, code.Real(slot::rad), Side::Inside);
    code.Line(23);
    TestHead(code, code.Real(slot::rad), Side::Outside);
}

void ksl_Object_obj_obst_rotcirc_slow_gelshape_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_rotcirc_slow_gelshape_Draw_0");
    orbit_rings::DrawRing(code);
}
