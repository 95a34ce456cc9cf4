// collisions_wall_test: the bullet in slot i of the pool against the walls registered in its grid
// cell of the current wall controller. A hit frees the bullet, bursts two dots of the bullet colour
// and plays the wall kind's effect; the loop goes on, so every wall of the cell under the bullet
// plays its effect. Walls are read, never changed.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/projectiles/pool_code.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
namespace obj = game_object;
using pool_code::At;
using pool_code::Colour;

constexpr double kSquareEdge = 32;
constexpr double kSquareBurstScale = 0.35;
constexpr double kCircleReach = 32;
constexpr double kLargeCircleRadius = 64;
constexpr double kTriangleSide = 45;

struct TriangleCorners {
    double angle1, angle2;
};
// The two corner directions of triangles of kinds 3 (pointing up) to 6 (pointing right).
constexpr TriangleCorners kTriangles[] = {{296.56, 243.44}, {63.44, 116.56}, {26.56, 333.44}, {206.56, 153.44}};

double ListValue(GameCode& code, double list, double position)
{
    return code.Call(fn::ds_list_find_value, list, position).Real();
}

// The circle effect of kinds 1 and 2: a flash on a painted wall, a bullet circle on another.
void CircleEffect(GameCode& code, double wx, double wy, bool painted, bool large)
{
    code.Set(slot::b, code.Call(fn::instance_create, wx, wy, painted ? obj::obj_flashCircle : obj::obj_bulletCircle).value);
    const double effect = code.Real(slot::b);
    Target_SetReal(effect, slot::growRate, 0.5);
    if (painted) Target_SetReal(effect, slot::bullet, 1.0);
    if (large) Target_SetReal(effect, slot::size, kLargeCircleRadius);
    Target_SetReal(effect, slot::growMax, 2.0);
}

bool Hits(GameCode& code, int32_t kind, double px, double py, double wx, double wy)
{
    const double h = code.Real(slot::size) * 0.5;
    switch (kind) {
    case 33:
        return code.Call(fn::rectangle_in_rectangle, px - h, py - h, px + h, py + h, wx, wy, wx + kSquareEdge, wy + kSquareEdge).Real() != 0;
    case 1:
        return code.Call(fn::point_in_circle, px, py, wx, wy, kCircleReach + code.Real(slot::size)).Real() != 0;
    case 2:
        return code.Call(fn::rectangle_in_circle, px - h, py - h, px + h, py + h, wx, wy, kLargeCircleRadius).Real() != 0;
    case 3:
    case 4:
    case 5:
    case 6: {
        const TriangleCorners& corners = kTriangles[kind - 3];
        code.Set(slot::angle1, corners.angle1);
        code.Set(slot::angle2, corners.angle2);
        const double a1 = code.Real(slot::angle1);
        const double a2 = code.Real(slot::angle2);
        const double x1 = wx + code.Call(fn::lengthdir_x, kTriangleSide, a1).Real();
        const double y1 = wy + code.Call(fn::lengthdir_y, kTriangleSide, a1).Real();
        const double x2 = wx + code.Call(fn::lengthdir_x, kTriangleSide, a2).Real();
        const double y2 = wy + code.Call(fn::lengthdir_y, kTriangleSide, a2).Real();
        return code.Call(fn::rectangle_in_triangle, px - h, py - h, px + h, py + h, wx, wy, x1, y1, x2, y2).Real() != 0;
    }
    default:
        return false;
    }
}

// The cell list of the bullet's cell, or -1 when the cell lies outside the controller's grid (a
// bullet left of x = -16 or past the last column or row has no cell to look in).
double CellList(double walls, double cellX, double cellY)
{
    if (Real_Less(cellX, 0) || Real_Less(cellY, 0)) return -1;
    if (!Real_Less(cellX, Target_Real(walls, slot::grid_width)) || !Real_Less(cellY, Target_Real(walls, slot::grid_height))) return -1;
    return Target_Get(walls, slot::grid_num, Element2(cellX, cellY)).Real();
}

}  // namespace

void ksl_Script_collisions_wall_test(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_collisions_wall_test");
    const double k = code.Real(slot::i);
    code.Line(1);
    // Without a level controller there are no walls to meet.
    if (!code.Call(fn::instance_exists, obj::obj_level_controller).True()) return;
    if (Target_Get(obj::obj_level_controller, slot::walls_complete).True()) return;
    code.Line(2);
    const double layer = Target_Real(obj::obj_level_controller, slot::wall_controller);
    const double walls = Target_Get(obj::obj_level_controller, slot::current_wall, Element(layer)).Real();
    if (!code.Call(fn::instance_exists, walls).True()) return;
    code.Line(3);
    const double cell = CellList(walls, At(code, slot::projs_grid_x, k), At(code, slot::projs_grid_y, k));
    if (cell < 0) return;
    const double count = code.Call(fn::ds_list_size, cell).Real();
    const double groups = Target_Real(walls, slot::group);
    const double xs = Target_Real(walls, slot::xx);
    const double ys = Target_Real(walls, slot::qm);
    const double kinds = Target_Real(walls, slot::wall_type);
    const double paints = Target_Real(walls, slot::painted);
    code.Line(4);
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), count); code.Set(slot::j, code.Real(slot::j) + 1)) {
        code.Line(5);
        const double wall = ListValue(code, cell, code.Real(slot::j));
        const double group = ListValue(code, groups, wall);
        code.Line(6);
        if (!Target_Get(walls, slot::group_active, Element(group)).True()) continue;
        code.Line(7);
        const double wx = ListValue(code, xs, wall);
        const double wy = ListValue(code, ys, wall);
        const int32_t kind = Real_TruncateToInt32(ListValue(code, kinds, wall));
        const bool painted = Real_IsTrue(ListValue(code, paints, wall));
        const double px = At(code, slot::projs_x, k);
        const double py = At(code, slot::projs_y, k);
        code.Line(8);
        if (!Hits(code, kind, px, py, wx, wy)) continue;
        code.Line(9);
        code.Run(ksl_Script_projectile_deactivate_projectile, k);
        code.Line(10);
        code.Run(ksl_Script_particle_burst, px, py, 16, 2, Colour(palette::bulletColor));
        code.Line(11);
        if (kind == 33)
            code.Run(ksl_Script_particle_burst_square, wx + kSquareEdge / 2, wy + kSquareEdge / 2, kSquareBurstScale,
                     Colour(painted ? palette::wallPaintedColor : palette::wallColor));
        else if (kind == 1 || kind == 2)
            CircleEffect(code, wx, wy, painted, kind == 2);
    }
}
