/*
 * Moves rings around the room centre and counts the laps of those that complete a level. A create
 * function fills the slots and sets the alarms, whose handlers start the motion, end the cool-down
 * and take the wall hold. The step functions then advance rot, place the ring and, while gameState
 * is "active", count laps until num reaches black_trigger. Completion changes gameState, which
 * stops the counting and lets the drawing fade out. The slots xx and qm hold arrays of check mark
 * positions in a lap-counting ring but plain numbers in a small ring with an inner circle, so one
 * instance cannot be both.
 */
#include "game/obstacles/orbit_rings.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"

namespace orbit_rings {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

void AcceleratingCreate(GameCode& code, double rad, double rot, double rampSeconds)
{
    code.Line(1);
    code.Set(slot::rad, rad);
    code.Set(slot::dist_from_center, 270.0);
    code.Set(slot::rot_increment, 0.0);
    // 0.01 radians is about 0.573 degrees, which moves the centre 2.7 pixels a step at distance
    // 270.
    code.Set(slot::rot_increment_max, code.Call(fn::radtodeg, 0.01).Real());
    // Needs rot_increment_max set above. With a ramp of 2 seconds at room_speed 60, each step adds
    // 1/120 of the full speed.
    code.Set(slot::rot_increment_increment,
             code.Real(slot::rot_increment_max) / (rampSeconds * code.BuiltinReal(var::room_speed)));
    code.Line(6);
    code.Set(slot::rot, rot);
    // Places the ring at once, since the steps leave it where it is until active is set.
    MoveOntoOrbit(code);
    code.Line(8);
    code.Set(slot::active, 0.0);
}

void HardRingCreate(GameCode& code, double rad, double rampSeconds)
{
    AcceleratingCreate(code, rad, 90.0, rampSeconds);
    code.Line(9);
    code.Set(slot::alpha, 1.0);
    code.Line(10);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
}

// Stores the marks by lap, entry 0 for the first. CountLap reads the entry at num, so marks needs
// an entry for each lap below blackTrigger.
void LapCounterCreate(GameCode& code, const std::vector<CheckMark>& marks, double blackTrigger)
{
    code.Line(9);
    code.SetBuiltin(var::score, 0.0);
    // Starts in cool-down, so no lap counts until alarm 1 clears it: 300 steps at room_speed 60.
    code.Set(slot::cool_down, 1.0);
    code.Set(slot::cool_down_timer, code.BuiltinReal(var::room_speed) * 5.0);
    code.Line(12);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
    code.SetBuiltin(var::alarm, code.Real(slot::cool_down_timer), Element(1));
    code.Line(14);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::num, 0.0);
    code.Set(slot::black_trigger, blackTrigger);
    code.Line(17);
    for (size_t k = 0; k < marks.size(); ++k) {
        Cell_SetElement(code.Var(slot::xx), Element(double(k)), marks[k].x);
        Cell_SetElement(code.Var(slot::qm), Element(double(k)), marks[k].y);
    }
    for (size_t k = 0; k < marks.size(); ++k)
        Cell_SetElement(code.Var(slot::inst), Element(double(k)), double(marks[k].object));
    code.Line(24);
    // The hold is tried once, five steps after creation; if HoldWalls finds no controller then,
    // nothing is held.
    code.SetBuiltin(var::alarm, 5.0, Element(2));
}

namespace {

// Rounding can carry the last increase slightly past the maximum, so the next step sets it to
// exactly that value.
void Accelerate(GameCode& code)
{
    if (Real_Less(code.Real(slot::rot_increment), code.Real(slot::rot_increment_max)))
        code.Set(slot::rot_increment, code.Real(slot::rot_increment) + code.Real(slot::rot_increment_increment));
    else
        code.Set(slot::rot_increment, code.Real(slot::rot_increment_max));
}

// rot is never wrapped; the sine and cosine repeat every 360 degrees, so the position is not
// affected.
void Turn(GameCode& code)
{
    code.Set(slot::rot, code.Real(slot::rot) + code.Real(slot::rot_increment));
    MoveOntoOrbit(code);
}

// The window is 4 pixels across. At 2.7 pixels a step a ring cannot jump over it but may land in
// it twice, and the cool-down keeps the second landing from counting as another lap.
bool AtLapPoint(GameCode& code)
{
    const double leftmostX = code.BuiltinReal(var::room_width) * 0.5 - code.Real(slot::dist_from_center);
    const double leftmostY = code.BuiltinReal(var::room_height) * 0.5;
    return Real_Less(code.Call(fn::point_distance, code.BuiltinReal(var::x), code.BuiltinReal(var::y), leftmostX, leftmostY)
                         .Real(),
                     2.0);
}

// score, a new cool-down, the check mark of this lap, num += 1.
void CountLap(GameCode& code)
{
    code.SetBuiltin(var::score, code.BuiltinReal(var::score) + 1.0);
    // Restarts the cool-down that EndCoolDown will clear.
    code.SetBuiltin(var::alarm, code.Real(slot::cool_down_timer), Element(1));
    code.Set(slot::cool_down, 1.0);
    const double num = code.Real(slot::num);
    // num is still the count before this lap, so the first lap creates mark 0; raising it earlier
    // would skip that mark.
    code.Call(fn::instance_create, Cell_ElementReal(code.Var(slot::xx), Element(num)),
              Cell_ElementReal(code.Var(slot::qm), Element(num)), Cell_ElementReal(code.Var(slot::inst), Element(num)));
    code.Set(slot::num, code.Real(slot::num) + 1.0);
}

bool CountsLapsHere(GameCode& code, int32_t skippedRoom)
{
    return skippedRoom < 0 || !Real_Equal(code.BuiltinReal(var::room), double(skippedRoom));
}

bool LapDue(GameCode& code, int32_t skippedRoom)
{
    if (code.True(slot::cool_down)) return false;
    if (!CountsLapsHere(code, skippedRoom)) return false;
    return AtLapPoint(code);
}

}  // namespace

void AcceleratingGelStep(GameCode& code, int32_t skippedRoom)
{
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    Accelerate(code);
    code.Line(4);
    Turn(code);
    code.Line(6);
    if (!hazard_code::GameStateIs("active")) return;
    code.Line(7);
    // With black_trigger 2, laps are counted at num 0 and 1, and the step after the second lap
    // takes the completion branch. That branch runs once, because gameState is then no longer
    // "active".
    if (Real_Less(code.Real(slot::num), code.Real(slot::black_trigger))) {
        code.Line(8);
        if (!LapDue(code, skippedRoom)) return;
        code.Line(9);
        CountLap(code);
        code.Line(14);
        // Each counted lap takes 1 off the active_walls of the controller that is current at that
        // moment.
        if (hazard_code::Exists(code, obj::obj_wall_controller)) HoldWalls(code, -1.0);
    } else {
        code.Line(17);
        SetLevelControllerComplete();
        code.Line(18);
        SetGameStateComplete();
    }
}

void AcceleratingHardStep(GameCode& code)
{
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    Accelerate(code);
    code.Line(4);
    Turn(code);
}

void ConstantSpeedStart(GameCode& code, double distance, double rotIncrement)
{
    code.Line(1);
    code.Set(slot::rad, 135.0);
    code.Set(slot::dist_from_center, distance);
    code.Set(slot::rot_increment, rotIncrement);
    code.Set(slot::rot, 180.0);
    code.Line(5);
    MoveOntoOrbit(code);
}

void LargeRingMove(GameCode& code)
{
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    Turn(code);
    LargeRingLaps(code);
}

void LargeRingLaps(GameCode& code)
{
    code.Line(4);
    if (!hazard_code::GameStateIs("active")) return;
    code.Line(5);
    if (Real_Less(code.Real(slot::num), code.Real(slot::black_trigger))) {
        code.Line(6);
        // The large rings count laps in every room, hence -1.
        if (LapDue(code, -1)) CountLap(code);
    } else {
        code.Line(13);
        SetGameStateComplete();
        code.Line(14);
        SetLevelControllerComplete();
    }
}

void StartMoving(GameCode& code)
{
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void EndCoolDown(GameCode& code)
{
    code.Line(1);
    code.Set(slot::cool_down, 0.0);
}

// With no level controller, or no wall controller where it points, there is no group to hold. In
// the room where the ring counts no laps, no lap would ever take the hold off again and the group
// could never be finished: there the ring holds nothing, and its walls finish the level.
void HoldWallGroup(GameCode& code, int32_t skippedRoom)
{
    code.Line(1);
    if (!CountsLapsHere(code, skippedRoom)) return;
    HoldWalls(code, 1.0);
}

void DrawRing(GameCode& code)
{
    code.Line(1);
    SetAlphaAndBulletColour(code);
    code.Line(3);
    DrawCircleWidth(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad), 3.0, 120.0);
    code.Line(4);
    FadeInDraw(code);
}

// With innerCircle, xx, qm and rad_2 must already hold numbers, even before the ring first moves.
void DrawSmallRing(GameCode& code, bool innerCircle)
{
    code.Line(1);
    SetAlphaAndBulletColour(code);
    code.Line(3);
    DrawCircleWidth(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad), 3.0, 120.0);
    if (innerCircle) {
        code.Line(4);
        DrawCircleWidth(code, code.Real(slot::xx), code.Real(slot::qm), code.Real(slot::rad_2), 6.0, 120.0);
    }
    code.Line(5);
    // A small ring of radius 135 orbiting at distance 135 reaches 270 from the room centre at its
    // farthest, so it touches this circle from within.
    DrawCircleWidth(code, code.BuiltinReal(var::room_width) / 2.0, code.BuiltinReal(var::room_height) / 2.0, 270.0, 2.0,
                    120.0);
    code.Line(6);
    FadeInDraw(code);
}

}  // namespace orbit_rings
