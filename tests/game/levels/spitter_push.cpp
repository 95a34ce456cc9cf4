#include "spitter_push.h"

#include <algorithm>
#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"

namespace spitter_push {

namespace {

using namespace autoplayer_kit;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

// The spiral's length in pixels: a path position times this is a distance along it.
constexpr double kSpiralLength = 3264.0;
// The hard body drops a collider on the step after its counter has reached this.
constexpr double kDropCount = 8.0;
// How far ahead of the spitter (along its way home) a collider is dropped: the ground it covers in
// a few steps at its speed, no further than it can reach before the collider is taken up again.
constexpr double kStepsAhead = 5.0;
constexpr double kMostAhead = 48.0;
// Where the hard body waits between drops: this far from the nest, out of the spiral.
constexpr double kWaitingDistance = 300.0;

bool Waiting(CInstance* spitter)
{
    return Self_Real(spitter, slot::attack) > 0.5 && Self_Real(spitter, slot::dead) < 0.5 && Self_Real(spitter, slot::paused) < 0.5;
}

// The point of the spitter's spiral `back` pixels nearer its nest than the spitter.
Point OnTheWayHome(CInstance* spitter, double back)
{
    const double path = Self_Real(spitter, slot::path);
    const double position = Builtin_Real(spitter, var::path_position);
    const double ahead = std::max(0.0, position - back / kSpiralLength);
    return {spitter->x + Call(spitter, "path_get_x", path, ahead).Real() - Call(spitter, "path_get_x", path, position).Real(),
            spitter->y + Call(spitter, "path_get_y", path, ahead).Real() - Call(spitter, "path_get_y", path, position).Real()};
}

}  // namespace

bool SpittersLeft(game_test::GameChild& game) { return !InstancesOf(game, obj::obj_pathEnemy_multi).empty(); }

bool PushSpittersHome(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves)
{
    CInstance* spitter = nullptr;
    for (CInstance* candidate : InstancesOf(game, obj::obj_pathEnemy_multi))
        if (Waiting(candidate)) {
            spitter = candidate;
            break;
        }
    if (!spitter) return false;
    const Point nest = {Self_Real(spitter, slot::pathStartX), Self_Real(spitter, slot::pathStartY)};
    const double speed = std::fabs(Builtin_Real(spitter, var::path_speed));
    const Point drop = OnTheWayHome(spitter, std::min(kMostAhead, speed * kStepsAhead));
    if (Self_Real(hardBody, slot::body_collider_counter) >= kDropCount && moves.safe(hardBody, drop)) {
        Place(hardBody, drop);
        return true;
    }
    const double dx = hardBody->x - nest.x, dy = hardBody->y - nest.y;
    const double distance = std::max(1.0, std::hypot(dx, dy));
    moves.glide(hardBody, {nest.x + dx / distance * kWaitingDistance, nest.y + dy / distance * kWaitingDistance});
    return true;
}

}  // namespace spitter_push
