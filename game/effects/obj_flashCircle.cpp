// obj_flashCircle: a filled disc that grows for a few draws and a one-pixel ring that grows on
// a little longer, both in its own colour; bullet mode drops the ring, outline mode the disc.
#include "game/effects/growing_flash.h"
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

}  // namespace

// Runs two separate growths over one base size: grow widens the disc and grow2 the ring. Each draw
// event paints with the current values, then advances both growths, then tests for the end, so the
// first draw shows the starting size. Create clears both mode flags, so a mode has to be set after
// the instance is created.
void ksl_Object_obj_flashCircle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashCircle_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 1.0);
    growing_flash::Start(code, {.size = 32, .rate = 0.5, .max = 2});
    code.Set(slot::grow2, 0.0);
    code.Set(slot::grow2Rate, 0.7);
    code.Set(slot::grow2Max, 6.0);
    code.Set(slot::outline, 0.0);
    code.Set(slot::bullet, 0.0);
    code.Line(2);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::player1Color));
}

void ksl_Object_obj_flashCircle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashCircle_Draw_0");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(2);
    // The disc disappears once grow reaches growMax, while the ring carries on with grow2 up to
    // its larger limit.
    if (!code.True(slot::outline) && Real_Less(code.Real(slot::grow), code.Real(slot::growMax))) {
        code.Line(3);
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_circle, x, y, code.Real(slot::size) + code.Real(slot::grow), false);
    }
    code.Line(4);
    // With both flags set neither shape is drawn, yet the growths still run and end the flash.
    if (!code.True(slot::bullet)) {
        code.Line(5);
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
        code.Call(fn::draw_circle, x, y, code.Real(slot::size) + code.Real(slot::grow2), true);
    }
    code.Line(6);
    growing_flash::Grow(code, slot::grow2, slot::grow2Rate);
    growing_flash::Grow(code);
    code.Line(7);
    growing_flash::EndOncePast(code, slot::grow2, slot::grow2Max);
    code.Line(8);
    // Without a ring there is nothing left to show once the disc is done, so bullet mode also ends
    // on grow, whose limit of 2 is lower than the 6 of grow2.
    if (code.True(slot::bullet)) growing_flash::EndOncePast(code);
}
