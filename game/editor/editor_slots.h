#pragma once
// The level editor's own game variables beyond those of game/foundation/instance_slots.h
// (instance slots 2775-2799, globals 255-259).
#include <cstdint>

namespace instance_slot {

// editor 2775-2799: the enemy editor's grid size, catalogue, selection and cells.
constexpr int32_t grid_w = 2775;
constexpr int32_t grid_h = 2776;
constexpr int32_t turret_mobile_selector = 2777;
constexpr int32_t current_min_id = 2778;
constexpr int32_t current_max_id = 2779;
constexpr int32_t min_id_mobile = 2780;
constexpr int32_t max_id_mobile = 2781;
constexpr int32_t min_id_turret = 2782;
constexpr int32_t max_id_turret = 2783;
constexpr int32_t enemy_id = 2784;
constexpr int32_t enemy_name = 2785;
constexpr int32_t enemy_image = 2786;
constexpr int32_t enemy_active = 2787;
constexpr int32_t enemy_type = 2788;
constexpr int32_t enemy_draw_image = 2789;

}  // namespace instance_slot
