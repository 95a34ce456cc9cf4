// obj_flash_rect: a fading rectangle outline in the dots-and-lines colour around a stored
// rectangle (a fence sets it to its whole band); grown per step, faded per draw.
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

void ksl_Object_obj_flash_rect_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flash_rect_Create_0");
    code.Line(1);
    growing_flash::Start(code, {.size = 8, .rate = 0.5, .max = 6});
    code.Set(slot::alpha, 1.0);
    code.Line(2);
    // Has to follow Start, because it reads the rate and maximum of the growth. 0.5 / 6 is about
    // 0.083, so alpha falls from 1 to about 0 in 12 draws, as many as the steps that growth of 0.5
    // needs to reach 6.
    code.Set(slot::alphaDecrease, code.Real(slot::growRate) / code.Real(slot::growMax));
    code.Line(3);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // A default rectangle around the position. Code that writes these four slots after creation
    // replaces it, since Draw reads them afresh.
    code.Set(slot::x1, x - code.Real(slot::size));
    code.Set(slot::y1, y - code.Real(slot::size));
    code.Set(slot::x2, x + code.Real(slot::size));
    code.Set(slot::y2, y + code.Real(slot::size));
}

void ksl_Object_obj_flash_rect_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flash_rect_Step_0");
    growing_flash::GrowAndEndOncePast(code, 1);
}

void ksl_Object_obj_flash_rect_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flash_rect_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    // Lowered only after alpha has been handed to the draw state, so the first draw is at full
    // strength.
    code.Set(slot::alpha, code.Real(slot::alpha) - code.Real(slot::alphaDecrease));
    code.Line(3);
    // The padding includes size as well as grow. With the default rectangle, x = 100 and size 8,
    // x1 is 92 and the left edge is drawn at 84 when grow is 0 and at 78 when it is 6.
    const double out = code.Real(slot::size) + code.Real(slot::grow);
    code.Call(fn::draw_rectangle, code.Real(slot::x1) - out, code.Real(slot::y1) - out, code.Real(slot::x2) + out,
              code.Real(slot::y2) + out, true);
}
