// obj_wall32_multi: the layered rooms' square wall. It lives only inside its create event, which
// destroys it at once; its destroy event throws a square wall's break-up there (the fade, the
// particles and the flash). obj_wall32_destroyed: the faint mark of a square wall's place, of
// which one stays at a point.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/layered_walls/layered_wall_support.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr double kCompleteFlashGrowth = 12.0;
constexpr double kMarkAlpha = 0.1;
constexpr double kMarkSize = 31.0;   // the rectangle's far corner, inclusive
constexpr double kBlendSubtract = 3.0;

}  // namespace

void ksl_Object_obj_wall32_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall32_multi_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::wall_list, code.Call(fn::ds_list_create).value);
    code.Line(3);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_wall32_multi_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall32_multi_Destroy_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::instance_create, x, y, obj::obj_wallFade);
    code.Line(2);
    const WallPoint centre = Wall_Centre(code);
    Wall_Particles(code, centre);
    code.Line(3);
    const HeldValue flash = code.Call(fn::instance_create, centre.x, centre.y, obj::obj_flashWall);
    if (Cell_TextIs(Global_Cell(global::gameState), "complete")) Target_SetReal(flash.Real(), slot::growMax, kCompleteFlashGrowth);
    code.Line(4);
    code.Call(fn::ds_list_destroy, code.Var(slot::wall_list));
}

void ksl_Object_obj_wall32_destroyed_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall32_destroyed_Create_0");
    code.Line(1);
    if (code.Call(fn::collision_point, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_wall32_destroyed, true, true)
            .Real() >= 0.0)
        code.Call(fn::instance_destroy);
}

void ksl_Object_obj_wall32_destroyed_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wall32_destroyed_Draw_0");
    const double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
    code.Line(1);
    code.Call(fn::draw_set_alpha, kMarkAlpha);
    code.Line(2);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::wallPaintedColor));
    code.Line(3);
    code.Call(fn::draw_set_blend_mode, kBlendSubtract);
    code.Line(4);
    code.Call(fn::draw_rectangle, x, y, x + kMarkSize, y + kMarkSize, false);
    code.Line(5);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}
