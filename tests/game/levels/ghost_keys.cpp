#include "ghost_keys.h"

#include <cmath>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace ghost_keys {

namespace {

using autoplayer_kit::Call;
using autoplayer_kit::Point;
namespace slot = instance_slot;
namespace var = game_variable;

constexpr int32_t kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int32_t kArrows[] = {kVkLeft, kVkUp, kVkRight, kVkDown};
// The keys held now, in kArrows' order.
bool g_down[4] = {false, false, false, false};
// Whether any arrow key was held in the frame last run.
bool g_steered = false;
// Nearer than this to the head's place, the ghost is drawn on the head.
constexpr double kOnTheHead = 1.0;

void Hold(CInstance* any, int key, bool down)
{
    if (g_down[key] == down) return;
    Call(any, down ? "keyboard_key_press" : "keyboard_key_release", kArrows[key]);
    g_down[key] = down;
}

}  // namespace

void Steer(game_test::GameChild& game, CInstance* ghost, std::optional<Point> to)
{
    CInstance* any = game.Find(game_object::obj_globalvars);
    if (!any) return;
    bool left = false, right = false, up = false, down = false;
    if (ghost && to) {
        const double step =
            Self_Real(ghost, slot::moveSpeed) * Builtin_Real(ghost, var::room_speed) * Global_Real(global_slot::dt_steady);
        const double dx = to->x - ghost->x, dy = to->y - ghost->y;
        left = dx < -step / 2;
        right = dx > step / 2;
        up = dy < -step / 2;
        down = dy > step / 2;
    }
    Hold(any, 0, left);
    Hold(any, 1, up);
    Hold(any, 2, right);
    Hold(any, 3, down);
    g_steered = left || right || up || down;
}

void Release(game_test::GameChild& game) { Steer(game, nullptr, std::nullopt); }

void HeldOnHead::Look(CInstance* head, CInstance* ghost, bool shown)
{
    if (m_held || m_seenApart || !head || !ghost || !shown) return;
    if (!g_steered) {
        m_steeredOnHead = 0;
        return;
    }
    if (std::hypot(ghost->x - head->x, ghost->y - head->y) >= kOnTheHead) {
        m_seenApart = true;
        return;
    }
    m_held = ++m_steeredOnHead >= m_framesToSee;
}

}  // namespace ghost_keys
