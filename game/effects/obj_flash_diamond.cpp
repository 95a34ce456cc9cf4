// obj_flash_diamond: a white diamond outline that grows around the position it was made at
// (kept in xx and yy, so it stays there when the instance moves); grown per step.
#include "game/effects/growing_flash.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kWhite = 16777215;
// A line strip joins each vertex to the one before it and does not close itself, so Draw has to
// send the first corner again at the end.
constexpr double kLineStrip = 3;

}  // namespace

void ksl_Object_obj_flash_diamond_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flash_diamond_Create_0");
    code.Line(1);
    growing_flash::Start(code, {.size = 16, .rate = 2, .max = 24});
    code.Set(slot::alpha, 1.0);
    code.Line(2);
    // Fills the four elements of xx and yy with the same creation point, one pair for each corner
    // that Draw looks up. The counter i is an instance slot that Draw's loop uses too, so each
    // loop restarts it at 0.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(3);
        Cell_SetElement(code.Var(slot::xx), Element(code.Real(slot::i)), code.BuiltinReal(var::x));
        Cell_SetElement(code.Var(slot::yy), Element(code.Real(slot::i)), code.BuiltinReal(var::y));
    }
}

void ksl_Object_obj_flash_diamond_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flash_diamond_Step_0");
    growing_flash::GrowAndEndOncePast(code, 1);
}

void ksl_Object_obj_flash_diamond_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flash_diamond_Draw_0");
    // A corner is its stored centre plus size + grow along the angle. Angles turn anticlockwise
    // while y grows downwards: with centre (100, 50), size 16 and grow 4 the reach is 20, and
    // angles 0, 90, 180 and 270 give (120, 50), (100, 30), (80, 50) and (100, 70).
    const auto corner = [&](int32_t index, double angle) {
        const double reach = code.Real(slot::size) + code.Real(slot::grow);
        const double x = Cell_ElementReal(code.Var(slot::xx), Element(index)) + code.Call(fn::lengthdir_x, reach, angle).Real();
        const double y = Cell_ElementReal(code.Var(slot::yy), Element(index)) + code.Call(fn::lengthdir_y, reach, angle).Real();
        code.Call(fn::draw_vertex, x, y);
    };
    code.Line(1);
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    code.Line(3);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4.0); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(4);
        corner(int32_t(code.Real(slot::i)), code.Real(slot::i) * 90.0);
    }
    code.Line(5);
    // Returns to corner 0, which draws the fourth edge.
    corner(0, 0.0);
    code.Line(6);
    code.Call(fn::draw_primitive_end);
}
