// obj_large_lethal_circ_ngp: the large ring of room_threecircles_ngp. Besides the ring it moves a
// second, undrawn circle (radius 67.5, 337.5 from the room centre, turning clockwise); a head inside
// that circle only gets player = obj_player, which hurts nobody.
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

// Turns rot_2 and dist_from_center_2 into circ2_x and circ2_y. Sine goes to x and cosine to y, so
// angle 0 is straight below the room centre and a rising angle turns anticlockwise on screen. In a
// room of 1280 by 720, rot_2 = 0 gives (640, 697.5) and 90 gives (977.5, 360).
void PlaceSecondCircle(GameCode& code)
{
    const double rot = code.Real(slot::rot_2);
    const double distance = code.Real(slot::dist_from_center_2);
    code.Set(slot::circ2_x, code.BuiltinReal(var::room_width) * 0.5 + code.Call(fn::dsin, rot).Real() * distance);
    code.Set(slot::circ2_y, code.BuiltinReal(var::room_height) * 0.5 + code.Call(fn::dcos, rot).Real() * distance);
}

}  // namespace

void ksl_Object_obj_large_lethal_circ_ngp_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_ngp_Create_0");
    three_circle_rings::LargeCreate(code);
    code.Line(22);
    code.Set(slot::rad_2, 67.5);
    code.Set(slot::dist_from_center_2, 337.5);
    code.Set(slot::rot_2, 0.0);
    // 0.02 radians is about 1.146 degrees a step, so a lap takes about 314 steps. The minus sign
    // makes it clockwise.
    code.Set(slot::rot_increment_2, -code.Call(fn::radtodeg, 0.02).Real());
    code.Line(26);
    // Step tests the head against circ2_x and circ2_y even while active is false, so they need
    // values before the first Step.
    PlaceSecondCircle(code);
}

void ksl_Object_obj_large_lethal_circ_ngp_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_ngp_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_large_lethal_circ_ngp_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_ngp_Alarm_1");
    orbit_rings::EndCoolDown(code);
}

void ksl_Object_obj_large_lethal_circ_ngp_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_ngp_Alarm_2");
    orbit_rings::HoldWallGroup(code, -1);
}

// Moves the ring here instead of through orbit_rings::LargeRingMove, which the plain large ring
// calls, so that both circles turn under the same active test.
void ksl_Object_obj_large_lethal_circ_ngp_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_ngp_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        code.Line(2);
        code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_increment));
        // The angle is never wrapped; it keeps falling below 0, which sine and cosine accept. It
        // has to change before PlaceSecondCircle, or the circle would lag one step behind its
        // angle.
        code.Set(slot::rot_2, code.Real(slot::rot_2) + code.Real(slot::rot_increment_2));
        code.Line(4);
        obstacle_code::MoveOntoOrbit(code);
        PlaceSecondCircle(code);
        // The lap count and completion, on the ring already moved.
        orbit_rings::LargeRingLaps(code);
    }
    // Contact is outside the active block, so a ring that isn't moving is still tested.
    three_circle_rings::LargeContact(code);
    code.Line(25);
    // Side::Inside asks for a head nearer than rad_2 to the second centre; the circle covers
    // distances from 270 to 405 from the room centre.
    if (obstacle_code::BodyBeyond(code, code.Real(slot::circ2_x), code.Real(slot::circ2_y), code.Real(slot::rad_2),
                                  obj::obj_player, obstacle_code::Side::Inside))
        code.Set(slot::player, double(obj::obj_player));
}

void ksl_Object_obj_large_lethal_circ_ngp_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_ngp_Draw_0");
    orbit_rings::DrawRing(code);
}
