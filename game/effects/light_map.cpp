// The light map: a surface the size of view 0, black under a faint white, onto which every light
// adds its own image; laid over view 0 with a multiplying blend, it darkens the picture everywhere
// the lights do not reach.
#include "game/effects/effect_code.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kBlack = 0;
constexpr double kWhite = 16777215;
constexpr double kNormal = 0;
constexpr double kAdd = 1;
constexpr double kZero = 1;
constexpr double kDestColour = 9;
constexpr double kAmbient = 0.2;

// A light map that is gone comes back at view 0's size with the default ambient level. False when
// no surface could be made: the caller then skips its drawing, so that it never resets a target
// it did not set nor draws a surface that does not exist.
bool EnsureLightMap(GameCode& code)
{
    if (code.Call(fn::surface_exists, code.Var(slot::lightmap)).True()) return true;
    code.Run(ksl_Script_lightmap_init, code.Builtin(var::view_wview, Element(0)), code.Builtin(var::view_hview, Element(0)),
             kAmbient);
    return code.Call(fn::surface_exists, code.Var(slot::lightmap)).True();
}

}  // namespace

// lightmap_init(width, height, ambient)
void ksl_Script_lightmap_init(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_lightmap_init");
    code.Line(1);
    code.Set(slot::lightmap, code.Call(fn::surface_create, *argument[0], *argument[1]).value);
    code.Line(2);
    code.Set(slot::brightness, *argument[2]);
}

void ksl_Script_lightmap_update(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_lightmap_update");
    code.Line(1);
    if (!EnsureLightMap(code)) return;
    code.Line(2);
    for (WithBlock with(game_object::obj_light, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_light_update);
    code.Line(3);
    code.Call(fn::surface_set_target, Real_TruncateToInt32(code.Real(slot::lightmap)));
    code.Line(4);
    code.Call(fn::draw_clear, kBlack);
    code.Line(5);
    code.Call(fn::draw_set_alpha, code.Var(slot::brightness));
    code.Call(fn::draw_set_colour, kWhite);
    code.Call(fn::draw_rectangle, 0, 0, code.Builtin(var::room_width), code.Builtin(var::room_height), false);
    code.Line(6);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, kAdd);
    code.Line(8);
    for (WithBlock with(game_object::obj_light, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_light_draw, false);
    code.Line(9);
    code.Call(fn::draw_set_blend_mode, kNormal);
    code.Line(10);
    code.Call(fn::surface_reset_target);
}

void ksl_Script_lightmap_draw(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_lightmap_draw");
    code.Line(1);
    if (!EnsureLightMap(code)) return;
    code.Line(2);
    code.Call(fn::draw_set_blend_mode_ext, kDestColour, kZero);
    code.Line(3);
    code.Call(fn::draw_surface_ext, code.Var(slot::lightmap), code.Builtin(var::view_xview, Element(0)),
              code.Builtin(var::view_yview, Element(0)), 1, 1, 0, kWhite, code.Var(slot::alpha));
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, kNormal);
}
