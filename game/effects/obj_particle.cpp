// obj_particle: a faint square mote of the editor room that drifts up and sideways and wraps
// around the top and left edges.
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using effect_code::Random;

}  // namespace

void ksl_Object_obj_particle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_particle_Create_0");
    code.Line(1);
    // The vertical range lies wholly below zero, and y grows downward, so a mote can only rise;
    // the horizontal range straddles zero, so it may drift either way.
    code.SetBuiltin(var::vspeed, Random(code, -0.5, -0.1));
    code.SetBuiltin(var::hspeed, Random(code, -0.2, 0.2));
    code.Line(2);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::bgObjectColor));
    code.Line(3);
    // The side is exactly 3 or 4 pixels, since choose picks one of its arguments and nothing in
    // between.
    code.Set(slot::size, code.Call(fn::choose, 3, 4).value);
    code.Line(4);
    code.Set(slot::alpha, Random(code, 0.05, 0.4));
}

void ksl_Object_obj_particle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_particle_Step_0");
    code.Line(1);
    // The position is set to the far edge rather than shifted by the room's height, so the
    // overshoot is dropped: a y of -0.3 becomes room_height exactly, while a y of 0 stays.
    if (Real_Less(code.BuiltinReal(var::y), 0.0)) code.SetBuiltin(var::y, code.BuiltinReal(var::room_height));
    code.Line(2);
    if (Real_Less(code.BuiltinReal(var::x), 0.0)) code.SetBuiltin(var::x, code.BuiltinReal(var::room_width));
}

void ksl_Object_obj_particle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_particle_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Call(fn::draw_rectangle, x, y, x + code.Real(slot::size), y + code.Real(slot::size), false);
    code.Line(3);
    // Draw alpha is shared by whatever is drawn afterwards, so it goes back to opaque here;
    // otherwise later drawing would inherit the mote's faintness.
    code.Call(fn::draw_set_alpha, 1);
}
