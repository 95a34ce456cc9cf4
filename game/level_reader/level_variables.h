#pragma once
// The game variables the level reader touches, by the slot numbers the compiled game gives them.
#include <cstdint>

namespace level_slot {

// The level controller (the reader's self).
constexpr int32_t max_wall = 11;
constexpr int32_t i = 12;
constexpr int32_t xx = 13;
constexpr int32_t qm = 14;
constexpr int32_t current_wall = 23;
constexpr int32_t wall_type = 28;
constexpr int32_t temp_ini = 255;
constexpr int32_t g = 262;
constexpr int32_t k = 280;
constexpr int32_t max_layers = 281;
constexpr int32_t wall_check = 282;
constexpr int32_t max_enemy = 294;
constexpr int32_t max_tri_up = 295;
constexpr int32_t max_tri_down = 296;
constexpr int32_t max_tri_left = 297;
constexpr int32_t max_tri_right = 298;
constexpr int32_t max_path = 299;

// The wall controller: its nine record lists (each holds a list index), its counters and its
// arrays indexed by group. xx, qm and wall_type share their slots with the level controller's.
constexpr int32_t group = 26;
constexpr int32_t painted = 29;
constexpr int32_t outline = 39;
constexpr int32_t num = 73;
constexpr int32_t draw = 112;
constexpr int32_t room_type = 283;
constexpr int32_t spawned = 284;
constexpr int32_t subgroup_bool = 285;
constexpr int32_t group_subgroup_bool = 286;
constexpr int32_t group_master = 287;
constexpr int32_t group_anim_type = 288;
constexpr int32_t group_delay_time = 289;
constexpr int32_t group_delay_sound = 290;
constexpr int32_t group_leadup_time = 291;
constexpr int32_t group_leadup_sound = 292;
constexpr int32_t active_walls = 293;

}  // namespace level_slot

namespace global_slot {

constexpr int32_t outline_walls = 12;
constexpr int32_t hard_mode = 13;
constexpr int32_t coop_mode = 14;
constexpr int32_t ghost_spawn_swap = 15;

}  // namespace global_slot

// Objects and rooms the reader names.
namespace level_asset {

constexpr int32_t obj_ghostbody_powerup = 63;
constexpr int32_t obj_camera_zoomout = 133;
constexpr int32_t obj_player = 161;
constexpr int32_t obj_gelShape_2 = 163;
constexpr int32_t obj_level_controller = 185;
constexpr int32_t obj_wall_controller = 186;
constexpr int32_t obj_camera_1280to1920_multi = 194;
constexpr int32_t obj_lethal_circle = 323;
constexpr int32_t room_level_editor_build = 3;
constexpr int32_t room_trapped1 = 129;

}  // namespace level_asset
