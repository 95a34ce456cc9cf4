#include "ghost_keys.h"

#include "held_keys.h"

#include <cmath>

#include "core/instance.h"

namespace ghost_keys {

namespace {

using autoplayer_kit::Point;

held_keys::HeldKeys g_arrows(held_keys::kArrows);
// Whether any arrow key was held in the frame last run.
bool g_steered = false;
// Nearer than this to the head's place, the ghost is drawn on the head.
constexpr double kOnTheHead = 1.0;

}  // namespace

void Steer(game_test::GameChild& game, CInstance* ghost, std::optional<Point> to)
{
    held_keys::Way way;
    if (ghost && to) way = held_keys::Towards(ghost, *to, held_keys::Step(ghost));
    g_arrows.Hold(game, way);
    g_steered = way.Any();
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
