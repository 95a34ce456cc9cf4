// obj_quadrant_boundary: a fixed cross that splits the room into quadrants. It is a layered wall
// (so projectiles, turtles and orbs meet it) but does not run the parent's create. Code that meets
// every layered wall reads layerID, active and subgroupID (the first body's contact) and painted
// (the unpainting projectile, the palettes) of it, and a variable never written stops the game
// there: the boundary holds them as a wall of no layer, inactive and unpainted, which every such
// reader passes over. The cross is drawn through the room's centre wherever the boundary stands;
// its collision bands are its sprite's and move with it.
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

constexpr double kBandWidth = 16.0;

}  // namespace

void ksl_Object_obj_quadrant_boundary_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_quadrant_boundary_Create_0");
    code.Line(1);
    code.SetBuiltin(var::visible, 1.0);
    code.Line(2);
    code.Set(slot::layerID, 0.0);
    code.Set(slot::active, 0.0);
    code.Set(slot::subgroupID, 0.0);
    code.Set(slot::painted, 0.0);
}

void ksl_Object_obj_quadrant_boundary_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_quadrant_boundary_Draw_0");
    const double width = code.BuiltinReal(var::room_width), height = code.BuiltinReal(var::room_height);
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::turretBaseColor));
    code.Line(2);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(3);
    code.Call(fn::draw_line_width, 0, height * 0.5, width, height * 0.5, kBandWidth);
    code.Line(4);
    code.Call(fn::draw_line_width, width * 0.5, 0, width * 0.5, height, kBandWidth);
}
