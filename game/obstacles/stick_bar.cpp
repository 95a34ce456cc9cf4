/*
 * Turns a bar about the room centre with one gamepad stick. Create centres it, Step changes
 * direction, and Draw lays the bar along that direction.
 */
#include "game/obstacles/stick_bar.h"

#include <cmath>

#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/obstacle_code.h"

namespace stick_bar {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

void Create(GameCode& code)
{
    code.Line(1);
    code.SetBuiltin(var::direction, 0.0);
    code.Line(2);
    code.Set(slot::length, 540.0);
    code.Line(3);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * 0.5);
}

void Step(GameCode& code, int32_t horizontalAxis, int32_t verticalAxis)
{
    code.Line(1);
    const double h = std::fabs(code.Call(fn::gamepad_axis_value, 0, horizontalAxis).Real());
    const double v = std::fabs(code.Call(fn::gamepad_axis_value, 0, verticalAxis).Real());
    // The dead zone is tested on the stick's full deflection: 0.6 across and 0.8 up give 1.0. A
    // push straight up therefore passes it but turns nothing, since only the horizontal axis turns
    // the bar.
    code.Set(slot::stickInput, code.Call(fn::point_distance, 0, 0, h, v).Real());
    code.Line(2);
    const double f = code.BuiltinReal(var::room_speed) * Global_Real(global::dt_steady);
    code.Line(3);
    if (Real_Above(code.Real(slot::stickInput), Global_Real(global::left_stick_deadzone))) {
        code.Line(4);
        // Read again because h has lost its sign, which gives the direction of the turn. At a full
        // push with f equal to 1, the bar turns half a degree.
        const double axis = code.Call(fn::gamepad_axis_value, 0, horizontalAxis).Real();
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) - axis * 0.5 * f);
    }
}

void Draw(GameCode& code, int32_t colour)
{
    code.Line(1);
    // colour is an offset into the palette globals, not a colour value.
    code.Call(fn::draw_set_colour, std::trunc(Global_Real(global::first_colour + colour)));
    code.Line(2);
    hazard_code::DrawBarThrough(code, code.Real(slot::length), code.BuiltinReal(var::direction), 4.0);
}

}  // namespace stick_bar
