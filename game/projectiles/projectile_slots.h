#pragma once
// The projectile pool controller's own variables (chosen numbers from 1900). The pool arrays it
// shares with the player bodies (projs_x, projs_y, projs_type, projs_active, projs_draw and the two
// collision lists) and the names other areas use too (num, size, grid_size, hardmode, active,
// move_per_sec_delta, i, j, b, angle1, angle2) are in game/foundation/instance_slots.h.
#include <cstdint>

namespace instance_slot {

constexpr int32_t projs_max = 1900;
constexpr int32_t projs_speed = 1901;
constexpr int32_t projs_maxspeed = 1902;
constexpr int32_t projs_dir = 1903;
constexpr int32_t projs_counter = 1904;
constexpr int32_t projs_life = 1905;
constexpr int32_t projs_grid_x = 1906;
constexpr int32_t projs_grid_y = 1907;
constexpr int32_t projs_trail_id = 1908;
constexpr int32_t projs_trail_active = 1909;
constexpr int32_t trail_controller = 1911;

}  // namespace instance_slot

// Two names the pool shares with the path enemies, which write the pool's collider and draw with
// a player_2_color of their own: one slot per name, the numbers the path enemies chose, kept in a
// namespace of their own here so that both headers can be included together.
namespace pool_slot {

constexpr int32_t collider = 2138;
constexpr int32_t player_2_color = 2133;

}  // namespace pool_slot
