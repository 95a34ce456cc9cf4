#pragma once
// The obstacles' own game variables (instance slots 2500-2599, globals 220-229). Names the lethal
// lines and the path enemies already numbered keep those numbers: max_lines comes with
// lethal_line_slots.h, grow_increment with path_enemy_slots.h (the two cannot be included together).
#include <cstdint>

namespace instance_slot {

// obstacles 2500-2599
constexpr int32_t dist_from_center = 2500;
constexpr int32_t rot_increment = 2501;
constexpr int32_t rot_increment_max = 2502;
constexpr int32_t rot_increment_increment = 2503;
constexpr int32_t cool_down = 2504;
constexpr int32_t cool_down_timer = 2505;
constexpr int32_t rot_2 = 2506;
constexpr int32_t dist_from_center_2 = 2507;
constexpr int32_t rad_2 = 2508;
constexpr int32_t circ2_x = 2509;
constexpr int32_t circ2_y = 2510;
constexpr int32_t rot_increment_2 = 2511;
constexpr int32_t rad_max = 2512;
constexpr int32_t rad_shrink = 2513;
constexpr int32_t dist = 2514;
constexpr int32_t rot_grow = 2515;
constexpr int32_t length_start = 2516;
constexpr int32_t length_end = 2517;
constexpr int32_t max_speed = 2518;
constexpr int32_t cross1 = 2519;
constexpr int32_t x1_max = 2520;
constexpr int32_t x2_max = 2521;
constexpr int32_t y1_max = 2522;
constexpr int32_t y2_max = 2523;
constexpr int32_t shrink_x = 2524;
constexpr int32_t shrink_y = 2525;
constexpr int32_t grow_x = 2526;
constexpr int32_t grow_y = 2527;
constexpr int32_t pause_timer = 2528;
constexpr int32_t x_left_coord = 2529;
constexpr int32_t x_right_coord = 2530;
constexpr int32_t y_up_coord = 2531;
constexpr int32_t y_down_coord = 2532;
constexpr int32_t rect_x2 = 2533;
constexpr int32_t rect_y2 = 2534;
constexpr int32_t grow_switch = 2535;

}  // namespace instance_slot
