// obj_bulletCircle: a filled disc where a projectile hit or an enemy appeared; it grows in each
// draw and ends once its growth passes its maximum.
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

void ksl_Object_obj_bulletCircle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bulletCircle_Create_0");
    code.Line(1);
    growing_flash::Start(code, {.size = 32, .rate = 0.5, .max = 2});
    code.Line(2);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::bulletColor));
}

void ksl_Object_obj_bulletCircle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bulletCircle_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(2);
    code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::size) + code.Real(slot::grow),
              false);
    growing_flash::GrowAndEndOncePast(code, 3);
}
