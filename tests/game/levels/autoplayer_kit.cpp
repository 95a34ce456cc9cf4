/*
 * Reads a running game's instances through their variables and the game's built-in functions, and
 * moves the second body, so that a test can play by itself. Queries start from InstancesOf or Find
 * and read array variables through ElementOf, which gives no value where an element is missing;
 * callers then skip that entry. Calls to built-ins need some live instance to run on, mostly
 * obj_globalvars. The function table and the held key are kept for the whole process.
 */
#include "autoplayer_kit.h"

#include <cmath>
#include <map>
#include <string>

#include "core/counted_array.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_assets.h"

namespace autoplayer_kit {

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// A snake starts the cycle that opens its weak point when its target comes within 150 pixels.
constexpr double kSnakeBait = 120.0;
constexpr int32_t kVkLeft = 37;
// Whether the left key is held down now; KeepSecondBodyFree sends a press or release only when
// this changes.
bool g_steering = false;

int Length(CInstance* self, int32_t variable)
{
    const ScriptValue& cell = Self_Cell(self, variable);
    if (!cell.Is(ValueKind::Array) || !cell.arr || cell.arr->rowCount < 1) return 0;
    return cell.arr->rows[0].length;
}

}  // namespace

// Each name is looked up once and then served from the map. A std::map never moves its entries, so
// the returned reference, and the name pointer into the entry's own key, stay valid as others are
// added. Pointing at the key also means the caller's string need not outlive the call.
const GameLinkName& Function(const char* name)
{
    static std::map<std::string, GameLinkName> rows;
    auto row = rows.find(name);
    if (row == rows.end()) {
        row = rows.emplace(name, GameLinkName{nullptr, -1}).first;
        row->second.name = row->first.c_str();
        Code_Function_IdFromName(name, row->second.id);
    }
    return row->second;
}

// No value means a missing array, an index out of range or an element that is not a real, so
// callers can tell these from a stored 0. Only the array's first row is read.
std::optional<double> ElementOf(CInstance* self, int32_t variable, int index)
{
    const ScriptValue& cell = Self_Cell(self, variable);
    if (!cell.Is(ValueKind::Array) || !cell.arr || cell.arr->rowCount < 1) return std::nullopt;
    const CountedArrayRow& row = cell.arr->rows[0];
    if (index < 0 || index >= row.length || !row.values[index].Is(ValueKind::Real)) return std::nullopt;
    return row.values[index].real;
}

void Place(CInstance* body, Point at)
{
    Builtin_SetReal(body, var::x, at.x);
    Builtin_SetReal(body, var::y, at.y);
}

// Empty when obj_globalvars is absent, since there is then no instance to make the calls on. Ids
// that no longer lead to an instance are left out.
std::vector<CInstance*> InstancesOf(game_test::GameChild& game, int32_t object)
{
    std::vector<CInstance*> found;
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any) return found;
    const int count = int(Call(any, "instance_number", object).Real());
    for (int n = 0; n < count; ++n)
        if (CInstance* instance = Instance_FindById(int32_t(Call(any, "instance_find", object, n).Real())))
            found.push_back(instance);
    return found;
}

void KeepSecondBodyFree(game_test::GameChild& game, bool free)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    if (!any || free == g_steering) return;
    Call(any, free ? "keyboard_key_press" : "keyboard_key_release", kVkLeft);
    g_steering = free;
}

// Deals with the first snake found. The second body goes onto the first segment whose vulnerable
// flag is set and whose place can be read. The key stays held afterwards until KeepSecondBodyFree
// is called with false.
void FightSnakes(game_test::GameChild& game)
{
    std::vector<CInstance*> snakes = InstancesOf(game, snake_asset::obj_shmupsnake);
    CInstance* second = game.Find(obj::obj_player2);
    if (!second) second = game.Find(obj::obj_gelShape_2);
    if (snakes.empty() || !second) return;
    KeepSecondBodyFree(game, true);
    CInstance* snake = snakes.front();
    for (int segment = 0; segment < Length(snake, slot::vulnerable); ++segment) {
        const std::optional<double> open = ElementOf(snake, slot::vulnerable, segment);
        if (!open || *open < 0.5) continue;
        const std::optional<double> x = ElementOf(snake, slot::body_x, segment);
        const std::optional<double> y = ElementOf(snake, slot::body_y, segment);
        if (x && y) return Place(second, {*x, *y});
    }
    // With no open segment, the body waits as bait: a snake at 400, 200 puts it at 520, 200,
    // inside the 150 pixels.
    Place(second, {snake->x + kSnakeBait, snake->y});
}

std::vector<Point> RailHeads(game_test::GameChild& game)
{
    std::vector<Point> heads;
    for (CInstance* rail : InstancesOf(game, obj::obj_path_multi))
        if (Self_Real(rail, slot::spawned) > 0.5 && Self_Real(rail, slot::attack) > 0.5 && Self_Real(rail, slot::dead) < 0.5)
            heads.push_back({rail->x, rail->y});
    return heads;
}

// Includes the rails that RailHeads leaves out, so their attack and dead values can show why. Each
// entry starts with a comma, ready to follow other text.
std::string RailReport(game_test::GameChild& game)
{
    std::string report;
    for (CInstance* rail : InstancesOf(game, obj::obj_path_multi))
        report += ", a rail's head at " + std::to_string(int(rail->x)) + "," + std::to_string(int(rail->y)) + " (attack " +
                  std::to_string(int(Self_Real(rail, slot::attack))) + ", dead " + std::to_string(int(Self_Real(rail, slot::dead))) +
                  ", speed " + std::to_string(Builtin_Real(rail, var::path_speed)) + ", position " +
                  std::to_string(Builtin_Real(rail, var::path_position)) + ")";
    return report;
}

// The pool's arrays run in parallel, and the index k is kept in the Shot. A type that cannot be
// read becomes -1, while a shot without a place is dropped.
std::vector<Shot> ShotsWithTypes(game_test::GameChild& game)
{
    std::vector<Shot> shots;
    CInstance* pool = game.Find(obj::obj_projectile_controller);
    if (!pool) return shots;
    const int count = Length(pool, slot::projs_active);
    for (int k = 0; k < count; ++k) {
        const std::optional<double> active = ElementOf(pool, slot::projs_active, k);
        if (!active || *active < 0.5) continue;
        const std::optional<double> x = ElementOf(pool, slot::projs_x, k);
        const std::optional<double> y = ElementOf(pool, slot::projs_y, k);
        const std::optional<double> type = ElementOf(pool, slot::projs_type, k);
        if (x && y) shots.push_back({{*x, *y}, type ? int(*type) : -1, k});
    }
    return shots;
}

std::vector<Point> Shots(game_test::GameChild& game)
{
    std::vector<Point> shots;
    for (const Shot& shot : ShotsWithTypes(game)) shots.push_back(shot.at);
    return shots;
}

// The box is relative to the sprite's origin, without the instance's scale or angle. The right and
// bottom edges are the last pixels inside, hence the + 1: edges 0 and 31 with origin 16 give -16
// to 16.
std::optional<SpriteBox> BoxOf(CInstance* any, CInstance* instance)
{
    const double sprite = Builtin_Real(instance, var::sprite_index);
    if (sprite < 0) return std::nullopt;
    const double x0 = Call(any, "sprite_get_xoffset", sprite).Real();
    const double y0 = Call(any, "sprite_get_yoffset", sprite).Real();
    return SpriteBox{Call(any, "sprite_get_bbox_left", sprite).Real() - x0, Call(any, "sprite_get_bbox_top", sprite).Real() - y0,
                     Call(any, "sprite_get_bbox_right", sprite).Real() + 1 - x0,
                     Call(any, "sprite_get_bbox_bottom", sprite).Real() + 1 - y0};
}

bool BoxReaches(Point origin, double angleInDegrees, const SpriteBox& box, Point at, double reach)
{
    const double angle = angleInDegrees * 3.14159265358979 / 180.0;
    const double dx = at.x - origin.x, dy = at.y - origin.y;
    // Into the sprite's frame: turned back by the angle (counter-clockwise on the screen, y down).
    const double u = dx * std::cos(angle) - dy * std::sin(angle);
    // At 90 degrees, a point 10 above the origin (dx 0, dy -10) gives u = 10, v = 0: it lies along
    // the sprite's own right. Reach widens each side, so corners stay square, and a point exactly
    // at the limit does not count.
    const double v = dx * std::sin(angle) + dy * std::cos(angle);
    return u > box.left - reach && u < box.right + reach && v > box.top - reach && v < box.bottom + reach;
}

std::vector<Point> PaintPathTargets(game_test::GameChild& game)
{
    std::vector<Point> targets;
    for (CInstance* path : InstancesOf(game, obj::obj_paintpath)) {
        // active_num is one more than the index of the point wanted: 3 leads to element 2, and 0
        // gives -1, which is skipped. The y values are in qm, beside x in xx.
        const int next = int(Self_Real(path, slot::active_num)) - 1;
        if (next < 0 || Self_Real(path, slot::coll_active) < 0.5) continue;
        const std::optional<double> x = ElementOf(path, slot::xx, next);
        const std::optional<double> y = ElementOf(path, slot::qm, next);
        if (x && y) targets.push_back({*x, *y});
    }
    return targets;
}

}  // namespace autoplayer_kit
