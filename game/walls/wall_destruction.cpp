// Walls leaving play: the level-end teardown (one entry per step, last first), the teardown of a
// cleared group (one wall per step, in registration order), the exit animations of the square and
// circular walls, and the death of an object that stands in for a wall.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace wall_code;

// The exit animation of a circular wall at its centre: burst, flash, grow-fade outline.
void CircleExit(GameCode& code, double wall, double radius, double shape)
{
    code.Line(1);
    const double x = At(code, slot::xx, wall);
    const double y = At(code, slot::qm, wall);
    code.Line(2);
    code.Run(ksl_Script_particle_burst, x, y, radius, 16, Colour(palette::wallPaintedColor));
    code.Line(3);
    code.Set(slot::a, Create(code, x, y, obj::obj_flashCircle));
    Target_SetReal(code.Real(slot::a), slot::size, radius);
    Target_SetReal(code.Real(slot::a), slot::growRate, 1.0);
    Target_SetReal(code.Real(slot::a), slot::growMax, 7.0);
    code.Line(4);
    const double outline = Create(code, x, y, obj::obj_wall_growfade);
    Target_SetReal(outline, slot::shape, shape);
    Target_SetReal(outline, slot::size, radius);
}

// The exit animation of a square or circular wall; withTriangles also takes the triangle walls.
void Exit(GameCode& code, double wall, bool withTriangles)
{
    const double type = At(code, slot::wall_type, wall);
    switch (Real_TruncateToInt32(type)) {
    case 1: code.Run(ksl_Script_circWall64_destroy_animation, wall); break;
    case 2: code.Run(ksl_Script_circWall128_destroy_animation, wall); break;
    case 33: code.Run(ksl_Script_wall32_destroy_animation, wall); break;
    case 3:
    case 4:
    case 5:
    case 6:
        if (withTriangles) code.Run(ksl_Script_tri_wall_destroy_animation, wall, double(Real_TruncateToInt32(type)));
        break;
    default: break;
    }
}

}  // namespace

void ksl_Script_wall_destroy_animation_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_destroy_animation_controller");
    code.Line(1);
    code.Set(slot::spawn_count, code.Real(slot::spawn_count) - 1.0);
    const double wall = code.Real(slot::spawn_count);
    code.Line(2);
    if (!Real_IsTrue(At(code, slot::spawned, wall))) return;
    Put(code, slot::spawned, wall, 0.0);
    Exit(code, wall, true);
}

void ksl_Script_wall_destroy_group_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_destroy_group_controller");
    code.Line(1);
    const double wall = ListAt(code, Group(code, slot::group_container, code.Real(slot::k)), 0);
    code.Line(2);
    Put(code, slot::spawned, wall, 0.0);
    code.Line(3);
    Exit(code, wall, false);
}

void ksl_Script_wall32_destroy_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_wall32_destroy_animation");
    code.Line(1);
    const double x = At(code, slot::xx, Cell_Real(*argument[0])) + 16.0;
    const double y = At(code, slot::qm, Cell_Real(*argument[0])) + 16.0;
    code.Line(2);
    code.Run(ksl_Script_particle_burst_square, x, y, 0.35, Colour(palette::wallPaintedColor));
    code.Line(3);
    code.Run(ksl_Script_particle_burst, x, y, 16, 6, Colour(palette::wallPaintedColor));
    code.Line(4);
    Create(code, x, y, obj::obj_wall_growfade);
}

void ksl_Script_circWall64_destroy_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_circWall64_destroy_animation");
    CircleExit(code, Cell_Real(*argument[0]), 32.0, 1.0);
}

void ksl_Script_circWall128_destroy_animation(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_circWall128_destroy_animation");
    CircleExit(code, Cell_Real(*argument[0]), 64.0, 2.0);
}

// Runs in the dying object's scope: its spawn_spot names its entry in the current wall controller,
// current_wall[wall_controller] of the level controller.
// Without a level controller there is no current wall controller to report to, and nothing happens.
void ksl_Script_enemy_wall_destroy_logic(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_enemy_wall_destroy_logic");
    code.Line(1);
    if (!code.Call(fn::instance_exists, obj::obj_level_controller).True()) return;
    const double layer = Target_Real(obj::obj_level_controller, slot::wall_controller);
    const double q = Target_Get(obj::obj_level_controller, slot::current_wall, Element(layer)).Real();
    code.Line(2);
    const double group = code.Call(fn::ds_list_find_value, Target_Get(q, slot::group), code.Var(slot::spawn_spot)).Real();
    code.Line(3);
    Target_AddReal(q, slot::active_walls, -1.0);
    code.Line(4);
    const HeldValue counts = Target_Get(q, slot::group_num, Element(group));
    Target_SetReal(q, slot::group_num, counts.Real() - 1.0, Element(group));
    code.Line(5);
    if (Real_Above(Target_Get(q, slot::group_num, Element(group)).Real(), 0.0)) return;
    const auto subs = [&] { return Target_Get(q, slot::group_sub, Element(group)).Real(); };
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), Size(code, subs())); code.Set(slot::j, code.Real(slot::j) + 1.0)) {
        const double sub = ListAt(code, subs(), code.Real(slot::j));
        Target_SetReal(q, slot::group_active, 1.0, Element(sub));
        const auto container = [&] { return Target_Get(q, slot::group_container, Element(sub)).Real(); };
        for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), Size(code, container()));
             code.Set(slot::k, code.Real(slot::k) + 1.0))
            code.Run(ksl_Script_wall_spawn_animation, ListAt(code, container(), code.Real(slot::k)), q);
    }
    if (Real_Less(group, 11.0)) Target_SetReal(q, slot::group_active, 0.0, Element(group));
}
