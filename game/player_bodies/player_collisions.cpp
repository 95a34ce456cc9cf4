// The head's collisions: pushed out of the walls listed near it and out of turrets, and hurt by
// bullets, seeking projectiles, invincible enemies and the projectile controller's pooled
// projectiles, whose second-player mines it pops instead.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;

constexpr double kNoone = -4.0;
constexpr double kSquareSize = 32.0;
// Added to the push distance, so a probe looks two pixels further than one push moves the head.
constexpr double kProbeReach = 2.0;
// The distance from a triangle wall's own point to each of its two far corners.
constexpr double kTriangleSide = 45.0;
constexpr double kHeadTriangleHalf = 3.4;
// Radius of the circle around the head's position in which the three hazard objects count as
// touching.
constexpr double kContactRadius = 4.0;
constexpr double kMinePopDistance = 34.0;
constexpr double kOwnMineDistance = 2.0;
// The shape code of a square wall; it is separate from the square's side of 32.
constexpr int32_t kSquare = 33;
constexpr int32_t kSmallCircle = 1;
constexpr int32_t kLargeCircle = 2;
// The type codes of the two kinds of mine. Which one is popped and which one hurts is chosen by
// the caller of WalkPooledProjectiles.
constexpr int32_t kFirstPlayerMine = 3;
constexpr int32_t kSecondPlayerMine = 4;

// The directions of a triangle wall's two far corners, by shape code 3 to 6.
constexpr double kTriangleCorners[4][2] = {{296.56, 243.44}, {63.44, 116.56}, {26.56, 333.44}, {206.56, 153.44}};

void MoveBy(GameCode& code, const GameLinkName& axis, double delta) { code.SetBuiltin(axis, code.BuiltinReal(axis) + delta); }

// (wx, wy) is the square's top left corner. The head is tested as four points around its position,
// not as a box, and each test reads the position the one before left.
void PushOutOfSquare(GameCode& code, double wx, double wy, double s, bool flag)
{
    auto inside = [&](double px, double py) {
        return code.Call(fn::point_in_rectangle, px, py, wx, wy, wx + kSquareSize, wy + kSquareSize).True();
    };
    auto push = [&](const GameLinkName& axis, double delta) {
        MoveBy(code, axis, delta);
        // The flag is only raised here, never lowered, so whoever uses it has to reset it.
        if (flag) code.Set(slot::wall_collision, 1.0);
    };
    const double reach = s + kProbeReach;
    // With s = 4 the reach is 6: a head at x = 127 beside a square starting at 132 probes 133, is
    // inside and moves to 123. From there the probe reaches 129, which is clear, so the head comes
    // to rest.
    if (inside(code.BuiltinReal(var::x) + reach, code.BuiltinReal(var::y))) push(var::x, -s);
    if (inside(code.BuiltinReal(var::x) - reach, code.BuiltinReal(var::y))) push(var::x, s);
    // y grows downwards, so a hit above the head pushes it by a positive amount.
    if (inside(code.BuiltinReal(var::x), code.BuiltinReal(var::y) - reach)) push(var::y, s);
    if (inside(code.BuiltinReal(var::x), code.BuiltinReal(var::y) + reach)) push(var::y, -s);
}

// Here (wx, wy) is the centre, not a corner as for squares, and no wall_collision flag is raised.
void PushOutOfCircle(GameCode& code, double wx, double wy, double r, double s)
{
    auto inside = [&](double px, double py) { return code.Call(fn::point_in_circle, px, py, wx, wy, r).True(); };
    const double reach = s + kProbeReach;
    if (inside(code.BuiltinReal(var::x) + reach, code.BuiltinReal(var::y))) MoveBy(code, var::x, -s);
    if (inside(code.BuiltinReal(var::x) - reach, code.BuiltinReal(var::y))) MoveBy(code, var::x, s);
    if (inside(code.BuiltinReal(var::x), code.BuiltinReal(var::y) + reach)) MoveBy(code, var::y, -s);
    if (inside(code.BuiltinReal(var::x), code.BuiltinReal(var::y) - reach)) MoveBy(code, var::y, s);
}

// The wall controller the level controller names as current.
double ActiveWallController()
{
    // A lookup in two stages: wall_controller gives an index, and the entry of current_wall at
    // that index is the controller whose lists are used.
    const double index = Target_Real(game_object::obj_level_controller, slot::wall_controller);
    return Target_Get(game_object::obj_level_controller, slot::current_wall, Element(index)).Real();
}

// player := the head's own id, then player_death.
void HurtHead(GameCode& code)
{
    code.Set(slot::player, code.BuiltinReal(var::id));
    code.Run(ksl_Script_player_death);
}

double ListEntry(GameCode& code, double list, double position)
{
    return code.Call(fn::ds_list_find_value, list, position).Real();
}

}  // namespace

namespace player_bodies {

bool Found(const HeldValue& instance) { return !Real_Equal(instance.Real(), kNoone); }

void PushOutOfListedWalls(GameCode& code, bool flagSquares, double triangleHalf)
{
    code.Line(1);
    // A distance for one step scaled by time: with room_speed 60 and dt_steady 1/60 it equals
    // moveSpeed, and a larger dt_steady makes the pushes larger in proportion.
    const double s = code.Real(slot::moveSpeed) * code.BuiltinReal(var::room_speed) * Global_Real(global::dt_steady);
    code.Line(2);
    // The lists below are read through a wall controller, so this must come before the lookup.
    if (!code.Call(fn::instance_exists, game_object::obj_wall_controller).True()) return;
    code.Line(3);
    const double walls = ActiveWallController();
    const double collision = Target_Real(walls, slot::collision);
    const double types = Target_Real(walls, slot::collision_type);
    const double xs = Target_Real(walls, slot::xx);
    const double ys = Target_Real(walls, slot::qm);
    // The size is read once, which holds because nothing in the loop adds or removes entries.
    const double n = code.Call(fn::ds_list_size, collision).Real();
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), n); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // Two kinds of index meet here. The collision list holds wall numbers, which index xs and
        // ys, while the types list runs parallel to the collision list. With collision 7, 12 and
        // types 33, 1, position 1 means wall 12, placed at xs[12] and ys[12], with types[1] making
        // it a small circle.
        const double k = ListEntry(code, collision, code.Real(slot::i));
        const double wx = ListEntry(code, xs, k);
        const double wy = ListEntry(code, ys, k);
        const int32_t shape = Real_TruncateToInt32(ListEntry(code, types, code.Real(slot::i)));
        code.Line(5);
        // A code other than 1 to 6 and 33 matches no branch, so that wall does not push.
        if (shape == kSquare) {
            PushOutOfSquare(code, wx, wy, s, flagSquares);
        } else if (shape == kSmallCircle || shape == kLargeCircle) {
            PushOutOfCircle(code, wx, wy, shape == kSmallCircle ? 32.0 : 64.0, s);
        } else if (shape >= 3 && shape <= 6) {
            // Codes 3 to 6 map to rows 0 to 3, and the range test above keeps the index inside the
            // table; a new triangle code needs both a row and a wider test.
            const double* corners = kTriangleCorners[shape - 3];
            code.Run(ksl_Script_player_tri_wall_collision, wx, wy, corners[0], corners[1], triangleHalf, s);
        }
    }
}

void WalkPooledProjectiles(GameCode& code, int32_t listSlot, int32_t popType, double popColour, int32_t harmType,
                           void (*hurt)(GameCode&))
{
    if (!code.Call(fn::instance_exists, game_object::obj_projectile_controller).True()) return;
    const double pool = game_object::obj_projectile_controller;
    // The caller picks the list, so each body can walk its own, while the projectile arrays
    // indexed by its entries are shared.
    const double list = Target_Real(pool, listSlot);
    // After a popped mine leaves the list the next entry moves into its place: the walk stays at
    // that position and ends at the list's current end.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, list).Real());) {
        const double k = ListEntry(code, list, code.Real(slot::i));
        const int32_t type = Real_TruncateToInt32(Target_Get(pool, slot::projs_type, Element(k)).Real());
        // distance_to_point measures from the edge of the instance's bounding box, not from its
        // centre, so the limits below are gaps between that box and the projectile's point.
        const double d = code.Call(fn::distance_to_point, Target_Get(pool, slot::projs_x, Element(k)),
                                   Target_Get(pool, slot::projs_y, Element(k))).Real();
        if (type == popType) {
            // A mine of the popped type at 34 or more is passed over without harm, since the other
            // branches are not reached for it.
            if (Real_Less(d, kMinePopDistance)) {
                // The script gets the pool index k and runs before the deletion, which takes the
                // list position i instead. With a list of 5, 9, 4 and a pop at position 1 the list
                // becomes 5, 4, and the next pass reads 4 at position 1.
                code.Run(ksl_Script_player_mine_collision_animation, k, popColour);
                code.Call(fn::ds_list_delete, list, code.Var(slot::i));
                continue;
            }
        } else if (type == harmType) {
            // This type needs a gap below 2, where other projectiles use the pool's size. Hurting
            // does not end the walk, so several projectiles can hurt in one step.
            if (Real_Less(d, kOwnMineDistance)) hurt(code);
        } else if (Real_Less(d, Target_Real(pool, slot::size))) {
            hurt(code);
        }
        // The position lives in the instance's variable i and is read again on each pass, so a
        // script run from this loop must leave i unchanged.
        code.Set(slot::i, code.Real(slot::i) + 1.0);
    }
}

void PushOutOfTurrets(GameCode& code)
{
    // Unlike the wall pushes, this is moveSpeed alone, with no scaling by time.
    const double m = code.Real(slot::moveSpeed);
    // place_meeting tries the whole collision mask at the given spot, so turrets are met by shape
    // rather than by single points.
    auto turretAt = [&](double px, double py) {
        return code.Call(fn::place_meeting, px, py, game_object::obj_turret_parent).True();
    };
    code.Line(1);
    // Each test uses the position already corrected: with turrets close on both sides, the push
    // left is followed by a push right, and the head ends where it began.
    if (turretAt(code.BuiltinReal(var::x) + m, code.BuiltinReal(var::y))) MoveBy(code, var::x, -m);
    code.Line(2);
    if (turretAt(code.BuiltinReal(var::x) - m, code.BuiltinReal(var::y))) MoveBy(code, var::x, m);
    code.Line(3);
    if (turretAt(code.BuiltinReal(var::x), code.BuiltinReal(var::y) + m)) MoveBy(code, var::y, -m);
    code.Line(4);
    if (turretAt(code.BuiltinReal(var::x), code.BuiltinReal(var::y) - m)) MoveBy(code, var::y, m);
}

}  // namespace player_bodies

void ksl_Script_player_collision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_collision");
    player_bodies::PushOutOfListedWalls(code, true, kHeadTriangleHalf);
}

void ksl_Script_player_tri_wall_collision(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                          ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_player_tri_wall_collision");
    // An argument that was not passed reads as 0.
    auto argument = [&](int32_t index) { return index < argumentCount ? Cell_Real(*arguments[index]) : 0.0; };
    const double wx = argument(0), wy = argument(1), a = argument(2), b = argument(3), h = argument(4), s = argument(5);
    code.Line(1);
    code.Set(slot::len, kTriangleSide);
    code.Line(2);
    const double len = code.Real(slot::len);
    // y grows downwards and lengthdir_y accounts for it. For shape 3, direction 296.56 at length
    // 45 gives about (20.1, 40.2) and 243.44 gives (-20.1, 40.2), so the wall has its tip at (wx,
    // wy) and its base about 40 below.
    const double ax = wx + code.Call(fn::lengthdir_x, len, a).Real();
    const double ay = wy + code.Call(fn::lengthdir_y, len, a).Real();
    const double bx = wx + code.Call(fn::lengthdir_x, len, b).Real();
    const double by = wy + code.Call(fn::lengthdir_y, len, b).Real();
    // rectangle_in_triangle returns 0 for no contact and different nonzero values for full and
    // partial overlap, so both kinds count as a hit.
    auto hits = [&](double left, double top, double right, double bottom) {
        return !Real_IsZero(code.Call(fn::rectangle_in_triangle, left, top, right, bottom, wx, wy, ax, ay, bx, by).Real());
    };
    code.Line(3);
    // A push along one axis can change the result of the others, so all four tests run twice; one
    // call can therefore move the head up to 2 * s in one direction.
    for (int pass = 0; pass < 2; ++pass) {
        double x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
        // The box is stretched by s only on the side being tested. With h = 3.4 and s = 4 it runs
        // from x - 3.4 to x + 7.4, and a hit moves the head back by 4. The position is read again
        // before the next test for that reason.
        if (hits(x - h, y - h, x + h + s, y + h)) MoveBy(code, var::x, -s);
        x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
        if (hits(x - h - s, y - h, x + h, y + h)) MoveBy(code, var::x, s);
        x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
        if (hits(x - h, y - h, x + h, y + h + s)) MoveBy(code, var::y, -s);
        x = code.BuiltinReal(var::x), y = code.BuiltinReal(var::y);
        if (hits(x - h, y - h - s, x + h, y + h)) MoveBy(code, var::y, s);
    }
}

void ksl_Script_player_projectiles_collision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_projectiles_collision");
    int32_t line = 1;
    // The three kinds are tested separately, so touching two of them in one step runs HurtHead
    // twice.
    for (const int32_t hazard : {game_object::obj_projectileParent, game_object::obj_projectileSeeking,
                                 game_object::obj_invincible_enemy_parent}) {
        code.Line(line++);
        // The last two arguments ask for bounding box tests and leave out the calling instance;
        // the call returns one instance or noone, so many hits of one kind still count once.
        if (player_bodies::Found(code.Call(fn::collision_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                           kContactRadius, hazard, 0, 1)))
            HurtHead(code);
    }
    code.Line(4);
    // For this head type 4 mines are popped and type 3 mines hurt, with HurtHead as the function
    // called for each hit.
    player_bodies::WalkPooledProjectiles(code, slot::projs_collision_list, kSecondPlayerMine, player_bodies::Player1Colour(),
                                         kFirstPlayerMine, HurtHead);
}

void ksl_Script_player_turrets_collision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_player_turrets_collision");
    player_bodies::PushOutOfTurrets(code);
}
