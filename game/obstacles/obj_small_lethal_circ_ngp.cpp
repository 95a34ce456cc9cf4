// obj_small_lethal_circ_ngp: the small ring of room_threecircles_ngp with an inner circle of half
// its radius, touching it from inside and turning at a quarter of its rate, that the hard body must
// stay inside as well.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/orbit_rings.h"
#include "game/obstacles/three_circle_rings.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

}  // namespace

void ksl_Object_obj_small_lethal_circ_ngp_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_ngp_Create_0");
    // This has to come first, because the lines below read rad, rot and the position from the
    // instance.
    three_circle_rings::SmallStart(code);
    code.Line(7);
    code.Set(slot::rot_2, 180.0);
    // Offset and radius are both half of rad, so they add up to rad and the inner circle touches
    // the ring at one point. With a rad of 100, its centre lies 50 out and its far edge reaches
    // 100.
    code.Set(slot::dist_from_center_2, code.Real(slot::rad) / 2.0);
    code.Set(slot::rad_2, code.Real(slot::rad) / 2.0);
    code.Line(10);
    // xx and qm are the inner circle's centre. dsin and dcos take degrees, with sine used for x
    // and cosine for y, so a rot of 0 puts the centre straight below the ring's centre and 90 puts
    // it to the right.
    code.Set(slot::xx, code.BuiltinReal(var::x) + code.Call(fn::dsin, code.Var(slot::rot)).Real() *
                                                      code.Real(slot::dist_from_center_2));
    code.Set(slot::qm, code.BuiltinReal(var::y) + code.Call(fn::dcos, code.Var(slot::rot)).Real() *
                                                      code.Real(slot::dist_from_center_2));
    three_circle_rings::SmallFinish(code);
}

void ksl_Object_obj_small_lethal_circ_ngp_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_ngp_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_small_lethal_circ_ngp_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_ngp_Step_0");
    three_circle_rings::SmallMove(code, true);
    three_circle_rings::SmallContact(code);
    code.Line(13);
    // This adds to SmallContact. With a ring of radius 100 at (0, 0) and the inner centre at (0,
    // 50), a hard body at (0, -40) is well within the ring but 90 from the inner centre, beyond
    // its 50, and is popped.
    if (obstacle_code::BodyBeyond(code, code.Real(slot::xx), code.Real(slot::qm), code.Real(slot::rad_2),
                                  obj::obj_gelShape_2, obstacle_code::Side::Outside))
        obstacle_code::PopHardBody(code);
}

void ksl_Object_obj_small_lethal_circ_ngp_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_ngp_Draw_0");
    orbit_rings::DrawSmallRing(code, true);
}
