#include "held_keys.h"

#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace held_keys {

namespace {

using autoplayer_kit::Call;
using autoplayer_kit::Point;

// The share of its step a body held diagonally moves along each axis (the game's keyboard mover).
constexpr double kDiagonalShare = 0.7096;
// The steps a second at which a body's step event runs once a frame.
constexpr double kFullPace = 120.0;

}  // namespace

double Step(CInstance* body)
{
    // The bodies' step events run once more in a frame of a room that does not run 120 steps a
    // second: a held key moves a body by its speed in each.
    const double steps = Builtin_Real(body, game_variable::room_speed) == kFullPace ? 1.0 : 2.0;
    return Self_Real(body, instance_slot::moveSpeed) * steps;
}

Way Towards(CInstance* body, Point to, double step)
{
    const double dx = to.x - body->x, dy = to.y - body->y;
    return {dx < -step / 2 ? -1 : dx > step / 2 ? 1 : 0, dy < -step / 2 ? -1 : dy > step / 2 ? 1 : 0};
}

Point Landing(CInstance* body, Way way, double step)
{
    const double share = way.x != 0 && way.y != 0 ? kDiagonalShare : 1.0;
    return {body->x + way.x * step * share, body->y + way.y * step * share};
}

void HeldKeys::Key(CInstance* any, int32_t key, bool& down, bool wanted)
{
    if (down == wanted) return;
    Call(any, wanted ? "keyboard_key_press" : "keyboard_key_release", key);
    down = wanted;
}

void HeldKeys::Hold(game_test::GameChild& game, Way way)
{
    CInstance* any = game.Find(game_object::obj_globalvars);
    if (!any) return;
    Key(any, m_keys.left, m_down[0], way.x < 0);
    Key(any, m_keys.up, m_down[1], way.y < 0);
    Key(any, m_keys.right, m_down[2], way.x > 0);
    Key(any, m_keys.down, m_down[3], way.y > 0);
    m_held = way;
}

}  // namespace held_keys
