/*
 * Keeps the hard body within a fixed distance of the head: inside it the body glides about its own
 * place, outside it is brought back along the line between the two.
 */
#include "midpoint_circle.h"

#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"

namespace midpoint_circle {

namespace {

using namespace autoplayer_kit;
namespace obj = game_object;

// The circle's radius is 192 and widens as the bodies draw apart: the hard body keeps well inside.
constexpr double kMostApart = 128.0;

}  // namespace

bool KeepNearTheHead(game_test::GameChild& game, CInstance* hardBody, const level_play::BodyMoves& moves)
{
    // Kept between calls once found; a negative index is looked up again on the next call.
    static double circleObject = -1;
    CInstance* any = game.Find(obj::obj_globalvars);
    CInstance* head = game.Find(obj::obj_player);
    if (!any || !head) return false;
    if (circleObject < 0) circleObject = Call(any, "asset_get_index", "obj_lethal_circle_avg").Real();
    if (circleObject < 0 || InstancesOf(game, int32_t(circleObject)).empty()) return false;
    const double dx = hardBody->x - head->x, dy = hardBody->y - head->y;
    const double apart = std::hypot(dx, dy);
    if (apart <= kMostApart) {
        moves.glide(hardBody, {hardBody->x, hardBody->y});
        return true;
    }
    // The distance is above 128 here, so the division is sound. A body (120, 160) from the head is
    // 200 away and is sent to (76.8, 102.4) from it.
    const Point near = {head->x + dx / apart * kMostApart, head->y + dy / apart * kMostApart};
    if (moves.safe(hardBody, near))
        Place(hardBody, near);
    else
        moves.glide(hardBody, near);
    return true;
}

}  // namespace midpoint_circle
