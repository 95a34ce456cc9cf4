// The lights: each renders a glow that fades to black at its rim, darkened over and behind every
// shadow caster, into a square surface of its own, which the light map adds onto itself.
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
using effect_code::Random;

constexpr double kBlack = 0;
constexpr double kWhite = 16777215;
constexpr double kTriangleStrip = 5;
// Far points lie this many radii beyond their corners: always off the 2-radius surface.
constexpr double kProjectionRadii = 8;

bool SurfaceExists(GameCode& code, int32_t surface) { return code.Call(fn::surface_exists, code.Var(surface)).True(); }

// A light whose surface is gone gets a new one, with a new radius and half strength.
void RecreateLight(GameCode& code)
{
    const double radius = Random(code, 256, 512);
    const HeldValue colour = code.Call(fn::make_colour_rgb, Real_TruncateToInt32(code.Real(slot::r)),
                                       Real_TruncateToInt32(code.Real(slot::g)), Real_TruncateToInt32(code.Real(slot::b)));
    code.Run(ksl_Script_light_init, radius, colour, 0.5);
}

// Where the light's surface pixels start in room coordinates, and its radius.
struct LightFrame {
    double left;
    double top;
    double radius;
};

// One corner of the caster that is self: the corner and its far point, 8 radii away from the light.
void ProjectCorner(GameCode& code, int32_t corner, double casterX, double casterY, const LightFrame& light)
{
    code.Set(slot::tempx, casterX + Cell_ElementReal(code.Var(slot::cast_x), corner) - light.left);
    code.Set(slot::tempy, casterY + Cell_ElementReal(code.Var(slot::cast_y), corner) - light.top);
    const double tempx = code.Real(slot::tempx), tempy = code.Real(slot::tempy);
    code.Set(slot::dir, code.Call(fn::point_direction, tempx, tempy, light.radius, light.radius).Real() + 180.0);
    code.Call(fn::draw_vertex, tempx, tempy);
    const double reach = light.radius * kProjectionRadii;
    const double direction = code.Real(slot::dir);
    code.Call(fn::draw_vertex, tempx + code.Call(fn::lengthdir_x, reach, direction).Real(),
              tempy + code.Call(fn::lengthdir_y, reach, direction).Real());
}

// The shadow of every caster (player's casters too unless skipPlayers): for each edge the band
// between it and its projection away from the light, one triangle strip a caster.
void DrawShadows(GameCode& code, const LightFrame& light, bool skipPlayers)
{
    for (WithBlock with(game_object::obj_shadowcaster, code.self, code.other); with.Active(); with.Next()) {
        if (skipPlayers && code.True(slot::player)) continue;
        code.Call(fn::draw_primitive_begin, kTriangleStrip);
        const double casterX = code.BuiltinReal(var::x);
        const double casterY = code.BuiltinReal(var::y);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::cast_points));
             code.Set(slot::i, code.Real(slot::i) + 1.0))
            ProjectCorner(code, Element(code.Real(slot::i)), casterX, casterY, light);
        ProjectCorner(code, Element(0), casterX, casterY, light);
        code.Call(fn::draw_primitive_end);
    }
}

// Glow and shadows into the light's surface, its alpha for the glow and shadowAlpha for the
// shadows; the corners are shifted left and up by (shiftX, shiftY).
void RenderLight(GameCode& code, double shadowAlpha, double shiftX, double shiftY, bool skipPlayers)
{
    code.Call(fn::surface_set_target, code.Var(slot::lightsurface));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    const double radius = code.Real(slot::radius);
    code.Call(fn::draw_circle_colour, radius, radius, radius, code.Var(slot::color), kBlack, false);
    code.Call(fn::draw_set_alpha, shadowAlpha);
    code.Call(fn::draw_set_colour, kBlack);
    const LightFrame light{code.BuiltinReal(var::x) - radius + shiftX, code.BuiltinReal(var::y) - radius + shiftY, radius};
    DrawShadows(code, light, skipPlayers);
    code.Call(fn::surface_reset_target);
}

}  // namespace

// light_init(radius, colour, alpha)
void ksl_Script_light_init(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_light_init");
    code.Line(1);
    code.Set(slot::radius, *argument[0]);
    code.Set(slot::color, *argument[1]);
    code.Set(slot::alpha, *argument[2]);
    code.Line(2);
    code.Set(slot::lightsurface,
             code.Call(fn::surface_create, code.Real(slot::radius) * 2, code.Real(slot::radius) * 2).value);
}

// A light whose surface cannot be made (surface_create gave -1) skips its update: the target must
// not change to anything this script would then pop.
void ksl_Script_light_update(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_light_update");
    code.Line(1);
    if (!SurfaceExists(code, slot::lightsurface)) {
        RecreateLight(code);
        if (!SurfaceExists(code, slot::lightsurface)) return;
    }
    code.Line(2);
    RenderLight(code, 0.1, 0, 0, false);
}

// The variant with opaque shadows, corners shifted by view 0's corner and the player's casters
// left out. It never re-creates a surface; without one it skips, as the update does.
void ksl_Script_light_update_player(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_light_update_player");
    code.Line(1);
    if (!SurfaceExists(code, slot::lightsurface)) return;
    RenderLight(code, 1, code.BuiltinReal(var::view_xview, Element(0)), code.BuiltinReal(var::view_yview, Element(0)),
                true);
}

// light_draw(in_room): the light's surface centred on it, in room coordinates or relative to view
// 0's corner.
void ksl_Script_light_draw(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_light_draw");
    code.Line(1);
    if (!SurfaceExists(code, slot::lightsurface)) {
        RecreateLight(code);
        if (!SurfaceExists(code, slot::lightsurface)) return;
    }
    double left = code.BuiltinReal(var::x) - code.Real(slot::radius);
    double top = code.BuiltinReal(var::y) - code.Real(slot::radius);
    if (Cell_True(*argument[0])) {
        code.Line(2);
    } else {
        code.Line(3);
        left -= code.BuiltinReal(var::view_xview, Element(0));
        top -= code.BuiltinReal(var::view_yview, Element(0));
    }
    code.Call(fn::draw_surface_ext, code.Var(slot::lightsurface), left, top, 1, 1, 0, kWhite, code.Var(slot::alpha));
}
