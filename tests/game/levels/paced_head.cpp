/*
 * Steps the head towards a target once a call and remembers its last place, so that a head that
 * has stopped moving is noticed and turned across its way. It expects one call a frame, since its
 * counters count calls.
 */
#include "paced_head.h"

#include <cmath>
#include <optional>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "level_autoplayer.h"

namespace level_play {

using autoplayer_kit::Point;
namespace slot = instance_slot;

void PacedHead::Towards(CInstance* head, Point to)
{
    const Point at{head->x, head->y};
    if (std::hypot(at.x - m_last.x, at.y - m_last.y) < 0.5)
        ++m_stalled;
    else
        m_stalled = 0;
    m_last = at;
    // The eleventh still call in a row starts the sidestep, on the other side from the last one.
    if (m_stalled > kFramesHeldBack) {
        m_aside = kFramesAside;
        m_stalled = 0;
        m_side = -m_side;
    }
    const double speed = Self_Real(head, slot::moveSpeed);
    double dx = to.x - at.x, dy = to.y - at.y;
    if (m_aside > 0) {
        --m_aside;
        const double across = std::hypot(dx, dy);
        // The way turned by a right angle: for a target (30, 40) off and a side of -1 this is
        // (0.8, -0.6).
        dx = -(to.y - at.y) / across * m_side;
        dy = (to.x - at.x) / across * m_side;
    }
    const double distance = std::hypot(dx, dy);
    if (distance <= speed) return autoplayer_kit::Place(head, {at.x + dx, at.y + dy});
    autoplayer_kit::Place(head, {at.x + dx / distance * speed, at.y + dy / distance * speed});
}

bool PacedHead::TowardsTheNearestWall(game_test::GameChild& game, CInstance* head)
{
    std::optional<Point> best;
    for (const Point& wall : WallPlaces(game))
        if (!best || std::hypot(wall.x - head->x, wall.y - head->y) < std::hypot(best->x - head->x, best->y - head->y))
            best = wall;
    if (best) Towards(head, *best);
    return best.has_value();
}

}  // namespace level_play
