#pragma once
// The level editor's own game variables beyond those of game/foundation/instance_slots.h
// (instance slots 2775-2799 and 1569-1587, globals 255-259).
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

// The colour editor's palette arrays and sliders.
constexpr int32_t color_r = 2790;
constexpr int32_t color_g = 2791;
constexpr int32_t color_b = 2792;
constexpr int32_t color_id = 2793;
constexpr int32_t num_group = 2794;
constexpr int32_t num_group_max = 2795;
constexpr int32_t num_selection_max = 2796;
constexpr int32_t slider_active = 2797;
constexpr int32_t slider_selection = 2798;
constexpr int32_t slider_group = 2799;

// The rest of the colour editor, the gradient editor and the path editor with its group holders
// take the numbers after the editors' block of the shared header (1500-1568), which held nothing.
constexpr int32_t slider_rgb = 1569;
constexpr int32_t blend_mode_num = 1570;
constexpr int32_t blend_mode_max = 1571;
constexpr int32_t gradient_active = 1572;
constexpr int32_t gradient_type = 1573;
constexpr int32_t gradient = 1574;
constexpr int32_t color1 = 1575;
constexpr int32_t color2 = 1576;
constexpr int32_t gradient_num = 1577;
constexpr int32_t gradient_cycle = 1578;
constexpr int32_t t_back = 1579;
constexpr int32_t color_switch = 1580;
constexpr int32_t currentlayer = 1581;
constexpr int32_t current_group = 1582;
constexpr int32_t current_path = 1583;
constexpr int32_t path_description = 1584;
constexpr int32_t path_point_x = 1585;
constexpr int32_t path_point_y = 1586;
constexpr int32_t origin = 1587;

}  // namespace instance_slot
