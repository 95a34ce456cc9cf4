// The orbs' bounces off the square walls of the running wall layer, one grid cell at a time: the
// orb projectile's cell (at most one bounce until its step clears `hit`), the small orb's own cell
// and the large orb's own cell with its four side neighbours inside the grid (at most one bounce
// per wall). Each touched side pushes the orb back by its move_speed, reverses one component of
// its motion, runs its hit action and throws two paint particles at the orb and a square one at
// the wall's centre.
#include <cmath>
#include <optional>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_layers.h"
#include "game/path_enemies/enemy_code.h"
#include "game/triangles/orb_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using enemy_code::ArgumentReal;
using orb_code::Motion;

struct Member {
    Motion motion;
    GameScriptEntry action;
    // The projectile's `hit` ends every side test of the call after its first bounce; the two orb
    // enemies bounce at most once per wall.
    bool onceForAll;
};

constexpr double kSquare = 32;

struct Side {
    double probeX, probeY;   // the probe's offset in move_speeds
    bool vertical;
};
// Above, right, left, below: the probe moves toward the wall, the push away from it.
constexpr Side kSides[4] = {{0, -1, true}, {1, 0, false}, {-1, 0, false}, {0, 1, true}};

bool AlreadyHit(GameCode& code, const Member& member, bool wallHit)
{
    return member.onceForAll ? code.True(slot::hit) : wallHit;
}

// The running layer's wall set lists walls for cells inside its grid only; any other cell, and a
// level without a wall set, holds none.
std::optional<double> CellList(GameCode& code, double column, double row)
{
    std::optional<double> walls;
    {
        WithBlock first(game_object::obj_level_controller, code.self, code.other);
        if (first.Active()) walls = level_layers::RunningLayerController(code);
    }
    if (!walls) return std::nullopt;
    if (Real_Less(column, 0) || Real_Less(row, 0) || !Real_Less(column, Target_Real(*walls, slot::grid_width)) ||
        !Real_Less(row, Target_Real(*walls, slot::grid_height)))
        return std::nullopt;
    return walls;
}

void WallPass(GameCode& code, double column, double row, double radius, const Member& member)
{
    code.Line(10);
    const std::optional<double> found = CellList(code, column, row);
    if (!found) return;
    const double walls = *found;
    const int32_t cell = Element2(column, row);
    code.Line(11);
    const double n = code.Call(fn::ds_list_size, Target_Get(walls, slot::grid_num, cell)).Real();
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), n); code.Set(slot::j, code.Real(slot::j) + 1)) {
        code.Line(12);
        const HeldValue wall = code.Call(fn::ds_list_find_value, Target_Get(walls, slot::grid_num, cell), code.Var(slot::j));
        const double group = code.Call(fn::ds_list_find_value, Target_Get(walls, slot::group), wall).Real();
        code.Line(13);
        if (!Target_Get(walls, slot::group_active, Element(std::trunc(group))).True()) continue;
        code.Line(14);
        const double left = code.Call(fn::ds_list_find_value, Target_Get(walls, slot::xx), wall).Real();
        const double top = code.Call(fn::ds_list_find_value, Target_Get(walls, slot::qm), wall).Real();
        const double type = code.Call(fn::ds_list_find_value, Target_Get(walls, slot::wall_type), wall).Real();
        const bool painted = code.Call(fn::ds_list_find_value, Target_Get(walls, slot::painted), wall).True();
        code.Line(15);
        if (std::trunc(type) != 33) continue;
        bool wallHit = false;
        for (int s = 0; s < 4; ++s) {
            code.Line(16 + s);
            if (AlreadyHit(code, member, wallHit)) continue;
            const Side& side = kSides[s];
            const double step = code.Real(slot::move_speed);
            const double px = code.BuiltinReal(var::x) + side.probeX * step;
            const double py = code.BuiltinReal(var::y) + side.probeY * step;
            if (Real_IsZero(code.Call(fn::rectangle_in_circle, left, top, left + kSquare, top + kSquare, px, py, radius).Real()))
                continue;
            code.SetBuiltin(var::x, code.BuiltinReal(var::x) - side.probeX * step);
            code.SetBuiltin(var::y, code.BuiltinReal(var::y) - side.probeY * step);
            if (side.vertical)
                orb_code::ReverseVertical(code, member.motion);
            else
                orb_code::ReverseHorizontal(code, member.motion);
            code.Run(member.action);
            code.Run(ksl_Script_particle_burst, code.BuiltinReal(var::x), code.BuiltinReal(var::y), radius, 2,
                     enemy_code::Colour(palette::player1Color));
            code.Run(ksl_Script_particle_burst_square, left + 16, top + 16, 0.5,
                     enemy_code::Colour(painted ? palette::wallPaintedColor : palette::wallColor));
            if (member.onceForAll)
                code.Set(slot::hit, 1.0);
            else
                wallHit = true;
        }
    }
}

constexpr Member kProjectile{Motion::Own, ksl_Script_orbProj_colllision_action, true};
constexpr Member kSmallOrb{Motion::Builtin, ksl_Script_orb64_colllision_action, false};
constexpr Member kLargeOrb{Motion::Builtin, ksl_Script_ord128_projectile_spawn, false};

void OwnCell(GameCode& code)
{
    const double size = code.Real(slot::grid_size);
    code.Set(slot::grid_x, code.Call(fn::round, code.BuiltinReal(var::x) / size).value);
    code.Set(slot::grid_y, code.Call(fn::round, code.BuiltinReal(var::y) / size).value);
}

}  // namespace

void ksl_Script_orbProj_wall_collisions(CInstance* self, CInstance* other, ScriptValue&, int32_t count,
                                        ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_orbProj_wall_collisions");
    code.Line(1);
    if (code.True(slot::hit)) return;
    code.Line(2);
    code.Set(slot::grid_x, ArgumentReal(count, arguments, 1));
    code.Set(slot::grid_y, ArgumentReal(count, arguments, 2));
    WallPass(code, code.Real(slot::grid_x), code.Real(slot::grid_y), ArgumentReal(count, arguments, 0), kProjectile);
}

void ksl_Script_orb64_wall_collisions(CInstance* self, CInstance* other, ScriptValue&, int32_t count,
                                      ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_orb64_wall_collisions");
    code.Line(1);
    OwnCell(code);
    WallPass(code, code.Real(slot::grid_x), code.Real(slot::grid_y), ArgumentReal(count, arguments, 0), kSmallOrb);
}

void ksl_Script_orb128_wall_collisions_check(CInstance* self, CInstance* other, ScriptValue&, int32_t count,
                                             ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_orb128_wall_collisions_check");
    WallPass(code, ArgumentReal(count, arguments, 0), ArgumentReal(count, arguments, 1), ArgumentReal(count, arguments, 2),
             kLargeOrb);
}

void ksl_Script_orb128_wall_collision_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_orb128_wall_collision_controller");
    code.Line(1);
    OwnCell(code);
    const double column = code.Real(slot::grid_x);
    const double row = code.Real(slot::grid_y);
    const auto check = [&](double c, double r) {
        code.Run(ksl_Script_orb128_wall_collisions_check, c, r, code.Var(slot::rad));
    };
    code.Line(2);
    check(column, row);
    code.Line(3);
    if (Real_Above(column - 1, -1)) check(column - 1, row);
    code.Line(4);
    if (Real_Less(column + 1, code.Real(slot::grid_width))) check(column + 1, row);
    code.Line(5);
    if (Real_Less(row + 1, code.Real(slot::grid_height))) check(column, row + 1);
    code.Line(6);
    if (Real_Above(row - 1, -1)) check(column, row - 1);
}
