/*
 * Sets up and runs small rings circling near the room centre and a large ring circling outside
 * them. The small rings punish a hard body outside them and a head inside; the large ring does the
 * reverse. Motion and laps build on orbit_rings.
 */
#include "game/obstacles/three_circle_rings.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/orbit_rings.h"

namespace three_circle_rings {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

// The minus sign makes the ring run clockwise, opposite to the large one, by about 1.146 degrees a
// step.
void SmallStart(GameCode& code)
{
    orbit_rings::ConstantSpeedStart(code, 135.0, -code.Call(fn::radtodeg, 0.02).Real());
}

void SmallFinish(GameCode& code)
{
    code.Line(12);
    code.Set(slot::active, 0.0);
    code.Set(slot::alpha, 1.0);
    code.Line(14);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
}

void SmallMove(GameCode& code, bool innerCircle)
{
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_increment));
    if (innerCircle) {
        code.Line(3);
        // The inner circle's angle advances at a quarter of the ring's rate, about 0.286 degrees a
        // step.
        code.Set(slot::rot_2, code.Real(slot::rot_2) + code.Real(slot::rot_increment) / 4.0);
    }
    code.Line(4);
    MoveOntoOrbit(code);
    if (innerCircle) {
        code.Line(6);
        // Measured from the ring's new x and y, so MoveOntoOrbit has to come first.
        code.Set(slot::xx, code.BuiltinReal(var::x) + code.Call(fn::dsin, code.Var(slot::rot_2)).Real() *
                                                          code.Real(slot::dist_from_center_2));
        code.Set(slot::qm, code.BuiltinReal(var::y) + code.Call(fn::dcos, code.Var(slot::rot_2)).Real() *
                                                          code.Real(slot::dist_from_center_2));
    }
}

void SmallContact(GameCode& code)
{
    code.Line(9);
    TestHardBody(code, code.Real(slot::rad), Side::Outside);
    code.Line(11);
    TestHead(code, code.Real(slot::rad), Side::Inside);
}

void LargeCreate(GameCode& code)
{
    // At distance 405 with radius 135, the ring spans 270 to 540 from the room centre. It needs
    // about 262 steps from the top to the lap point; at room_speed 60 it starts after 60, arriving
    // near step 322, after the cool-down's 300.
    orbit_rings::ConstantSpeedStart(code, 405.0, code.Call(fn::radtodeg, 0.006).Real());
    code.Line(6);
    code.Set(slot::active, 0.0);
    code.SetBuiltin(var::score, 0.0);
    code.Set(slot::cool_down, 1.0);
    code.Set(slot::cool_down_timer, code.BuiltinReal(var::room_speed) * 5.0);
    code.Line(10);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
    code.SetBuiltin(var::alarm, code.Real(slot::cool_down_timer), Element(1));
    code.Line(12);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::num, 0.0);
    // Matches the two marks below, which CountLap reads at num 0 and 1.
    code.Set(slot::black_trigger, 2.0);
    code.Line(15);
    Cell_SetElement(code.Var(slot::xx), Element(0), 640.0);
    Cell_SetElement(code.Var(slot::qm), Element(0), 704.0);
    Cell_SetElement(code.Var(slot::inst), Element(0), double(obj::obj_drawn_check1));
    Cell_SetElement(code.Var(slot::xx), Element(1), 1612.0);
    Cell_SetElement(code.Var(slot::qm), Element(1), 704.0);
    Cell_SetElement(code.Var(slot::inst), Element(1), double(obj::obj_drawn_check2));
    code.Line(21);
    code.SetBuiltin(var::alarm, 5.0, Element(2));
}

void LargeContact(GameCode& code)
{
    code.Line(20);
    TestHardBody(code, code.Real(slot::rad), Side::Inside);
    code.Line(22);
    TestHead(code, code.Real(slot::rad), Side::Outside);
}

}  // namespace three_circle_rings
