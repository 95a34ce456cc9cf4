// obj_triangle_flash: a filled triangle whose apex rises and whose base corners move out while
// its growth roughly doubles in each draw, until the growth passes its maximum.
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using effect_code::Random;

// Red 255 plus green 255 * 256, with red in the lowest byte.
constexpr double kYellow = 65535;
constexpr double kTriangleStrip = 5;

}  // namespace

void ksl_Object_obj_triangle_flash_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_flash_Create_0");
    code.Line(1);
    code.Set(slot::side_length, 45.0);
    // While both angles are 0 the two base corners coincide and the triangle has no area, so a
    // visible flash depends on the angles being set apart after Create.
    code.Set(slot::angle_1, 0.0);
    code.Set(slot::angle_2, 0.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::grow_max, 40.0);
    code.Set(slot::grow_done, 0.0);
    code.Set(slot::lerp_amt, 0.02);
    code.Set(slot::alpha, 1.0);
    code.Set(slot::color, kYellow);
}

void ksl_Object_obj_triangle_flash_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_flash_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    if (code.True(slot::grow_done)) return;
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // Places a base corner at side_length plus grow from the instance's position, so the first
    // draw has corners 45 pixels out and later ones lie farther away.
    const auto baseCorner = [&](int32_t angleSlot) {
        const double reach = code.Real(slot::side_length) + code.Real(slot::grow);
        code.Call(fn::draw_vertex, x + code.Call(fn::lengthdir_x, reach, code.Var(angleSlot)).Real(),
                  y + code.Call(fn::lengthdir_y, reach, code.Var(angleSlot)).Real());
    };
    code.Line(3);
    code.Call(fn::draw_primitive_begin, kTriangleStrip);
    // The apex climbs by only a third of the growth, so the triangle spreads faster at its base
    // than at its tip.
    code.Call(fn::draw_vertex, x, y - code.Real(slot::grow) / 3.0);
    baseCorner(slot::angle_1);
    baseCorner(slot::angle_2);
    code.Call(fn::draw_primitive_end);
    code.Line(4);
    // The lerp result is added to grow and does not replace it, which makes the new value 1.98 *
    // grow + 0.8. From 0 it runs 0.8, 2.38, 5.52, 11.73, 24.03, 48.37, so the sixth draw passes 40
    // and ends the flash. As this happens in Draw, the pace follows draw calls and not steps.
    code.Set(slot::grow, code.Real(slot::grow) + code.Call(fn::lerp, code.Var(slot::grow), code.Var(slot::grow_max),
                                                         code.Var(slot::lerp_amt)).Real());
    code.Line(5);
    if (Real_Above(code.Real(slot::grow), code.Real(slot::grow_max))) {
        code.Line(6);
        // The flag makes any further Draw of this instance return before it paints or grows again.
        code.Set(slot::grow_done, 1.0);
        code.Set(slot::grow, 0.0);
        code.Call(fn::instance_destroy);
    }
}
