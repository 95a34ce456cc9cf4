#include "game/obstacles/rotating_cross.h"

#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/obstacles/obstacle_code.h"

namespace rotating_cross {

namespace var = game_variable;
namespace slot = instance_slot;

void Create(GameCode& code, double rot)
{
    code.Line(1);
    code.Set(slot::rot, rot);
    code.Line(2);
    code.SetBuiltin(var::direction, 90.0);
    code.Line(3);
    code.Set(slot::length, 270.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::active, 0.0);
    code.Line(6);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 7.0, Element(1));
    // Code that treats every layered-room wall alike reads these on a cross too (the colour
    // palettes read painted, the body segments layerID); the cross gives them the wall parent's
    // start values so those reads find numbers: with layerID 0 a body segment passes it by.
    code.Set(slot::layerID, 0.0);
    code.Set(slot::totalObjects, 0.0);
    code.Set(slot::groupID, 0.0);
    code.Set(slot::subgroupID, 0.0);
    code.Set(slot::painted, 0.0);
}

void StartTurning(GameCode& code)
{
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void Step(GameCode& code)
{
    code.Line(1);
    if (code.True(slot::active)) {
        code.Line(2);
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) - code.Real(slot::rot));
        code.Line(3);
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    }
    code.Line(5);
    if (hazard_code::GameStateIs("active")) {
        code.Line(6);
        code.Set(slot::alpha, code.Real(slot::alpha) + 1.0 / (code.BuiltinReal(var::room_speed) * 40.0));
    }
    code.Line(8);
    if (hazard_code::GameStateIs("complete")) {
        code.Line(9);
        if (Real_Above(code.Real(slot::alpha), 0.0)) code.Set(slot::alpha, code.Real(slot::alpha) - 0.01);
    }
}

void Draw(GameCode& code)
{
    code.Line(1);
    hazard_code::SetColourAndAlpha(code, global_slot::first_colour + palette::bulletColor);
    const double direction = code.BuiltinReal(var::direction);
    code.Line(3);
    hazard_code::DrawBarThrough(code, code.Real(slot::length), direction, 4.0);
    code.Line(4);
    hazard_code::DrawBarThrough(code, code.Real(slot::length), direction + 90.0, 4.0);
}

}  // namespace rotating_cross
