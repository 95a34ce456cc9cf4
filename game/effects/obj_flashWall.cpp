// obj_flashWall: a filled square in the first player colour that grows from where something
// flashed, drifting a little, and ends once its growth passes its maximum (grown per step).
#include "core/instance.h"
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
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

void ksl_Object_obj_flashWall_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashWall_Create_0");
    code.Line(1);
    code.Set(slot::size, 16.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::growRate, 1.0);
    code.Set(slot::growMax, 4.0);
    code.Set(slot::lowRange, -1.0);
    code.Set(slot::highRange, 1.0);
    code.Line(2);
    code.SetBuiltin(var::hspeed, Random(code, code.Real(slot::lowRange), code.Real(slot::highRange)));
    code.SetBuiltin(var::vspeed, Random(code, code.Real(slot::lowRange), code.Real(slot::highRange)));
    code.Line(3);
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_flashWall_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashWall_Step_0");
    code.Line(1);
    code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::growRate));
    code.Line(2);
    if (Real_Above(code.Real(slot::grow), code.Real(slot::growMax))) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_flashWall_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashWall_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player1Color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    const double half = code.Real(slot::size) + code.Real(slot::grow);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Call(fn::draw_rectangle, x - half, y - half, x + half, y + half, false);
}
