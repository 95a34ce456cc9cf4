// obj_triangle_outline: a thin triangle outline (a wing of the spread ring's shot) that trembles
// for a second, then swells and fades within a few steps.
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

constexpr double kLineStrip = 3;

}  // namespace

void ksl_Object_obj_triangle_outline_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_outline_Create_0");
    code.Line(1);
    // There is no length for corner 1: its distance comes from grow alone, and its direction is
    // worked out in Draw from the other two.
    for (const int32_t corner : {slot::x_1, slot::y_1, slot::dir_1, slot::x_2, slot::y_2, slot::length_2, slot::dir_2,
                                 slot::x_3, slot::y_3, slot::length_3, slot::dir_3})
        code.Set(corner, 0.0);
    code.Line(2);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Line(3);
    // The first value is what a swelling step adds to grow, and the second is what that step adds
    // to the first, so the swelling accelerates.
    code.Set(slot::grow_rate, 0.00325);
    code.Set(slot::grower_rate, 0.01875);
    code.Set(slot::growing, 0.0);
    code.Set(slot::grow, 0.1);
    code.Set(slot::alpha, 0.125);
    // From 0.125, twelve steps of 0.01 leave 0.005 and the thirteenth goes below zero, so the
    // fading phase lasts thirteen steps.
    code.Set(slot::alpha_fade, 0.01);
    code.Line(4);
    // As many steps as the room runs in a second; until then the outline keeps its starting alpha.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed), Element(0));
}

void ksl_Object_obj_triangle_outline_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_outline_Alarm_0");
    code.Line(1);
    // Switches Step from its random phase to the swelling and fading one; nothing here switches it
    // back.
    code.Set(slot::growing, 1.0);
}

void ksl_Object_obj_triangle_outline_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_outline_Step_0");
    code.Line(1);
    // The random amount is added to the running value and not to a fixed base, so whatever has
    // built up is carried into the swelling phase.
    if (!code.True(slot::growing)) code.Set(slot::grow, code.Real(slot::grow) + Random(code, 0.025, 1));
    code.Line(2);
    if (!code.True(slot::growing)) return;
    code.Line(3);
    // grow takes the rate before the rate is raised, so the steps add 0.00325, then 0.022, then
    // 0.04075; over the thirteen fading steps that comes to about 1.5 pixels.
    code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::grow_rate));
    code.Set(slot::grow_rate, code.Real(slot::grow_rate) + code.Real(slot::grower_rate));
    code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alpha_fade));
    code.Line(4);
    if (Real_Less(code.Real(slot::alpha), 0.0)) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_triangle_outline_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_outline_Draw_0");
    // Offsets a stored corner point by a distance along a direction, so the stored points stay put
    // and only the drawn ones move.
    const auto corner = [&](int32_t xSlot, int32_t ySlot, double reach, double direction) {
        code.Call(fn::draw_vertex, code.Real(xSlot) + code.Call(fn::lengthdir_x, reach, direction).Real(),
                  code.Real(ySlot) + code.Call(fn::lengthdir_y, reach, direction).Real());
    };
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(2);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    code.Line(3);
    // Recomputed in each draw before corner 1 needs it, so a value stored here from elsewhere is
    // overwritten. With directions 80 and 100 it is 90, and the added 180 pushes corner 1 towards
    // 270, away from the other two.
    code.Set(slot::dir_1, (code.Real(slot::dir_2) + code.Real(slot::dir_3)) / 2.0);
    const double grow = code.Real(slot::grow);
    code.Line(4);
    corner(slot::x_1, slot::y_1, grow / 5.0, code.Real(slot::dir_1) + 180.0);
    code.Line(5);
    // Corner 2 moves by the full growth, corner 3 by half and corner 1 by a fifth, so the outline
    // stretches unevenly instead of scaling.
    corner(slot::x_2, slot::y_2, grow + code.Real(slot::length_2), code.Real(slot::dir_2));
    code.Line(6);
    corner(slot::x_3, slot::y_3, grow / 2.0 + code.Real(slot::length_3), code.Real(slot::dir_3));
    code.Line(7);
    // A line strip does not close itself, so the first corner is repeated to draw the third side.
    corner(slot::x_1, slot::y_1, grow / 5.0, code.Real(slot::dir_1) + 180.0);
    code.Call(fn::draw_primitive_end);
}
