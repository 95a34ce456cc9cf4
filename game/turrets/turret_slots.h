#pragma once
// The turrets' own game variables (instance slots 2600-2699, globals 230-239) and the assets their
// code names that the shared index list does not carry.
#include <cstdint>

#include "game/path_enemies/path_enemy_slots.h"   // fire

namespace instance_slot {

// turrets 2600-2699
constexpr int32_t growSize = 2600;
constexpr int32_t reloadTime = 2601;
constexpr int32_t warningTime = 2602;
constexpr int32_t alpha2 = 2603;
constexpr int32_t alpha_increment = 2604;
constexpr int32_t idle_spin_speed = 2605;
constexpr int32_t o1 = 2606;
constexpr int32_t o2 = 2607;
constexpr int32_t length2 = 2608;
constexpr int32_t max_projectile = 2609;
constexpr int32_t time_between_draw = 2610;
constexpr int32_t time_between_draw_start = 2611;
constexpr int32_t reload_timer = 2612;
constexpr int32_t warning_timer = 2613;
constexpr int32_t fire_alpha = 2614;
constexpr int32_t fire_alpha_start = 2615;
constexpr int32_t color_1 = 2616;
constexpr int32_t square_length = 2617;
constexpr int32_t sound_file = 2618;
constexpr int32_t pitch_start = 2619;
constexpr int32_t warning_pitch_start = 2620;
constexpr int32_t warning_pitch_end = 2621;
constexpr int32_t warning_pitch = 2622;
constexpr int32_t warning_sound = 2623;
constexpr int32_t rotation_degrees = 2624;
constexpr int32_t pitch_modifier = 2625;
constexpr int32_t warning = 2626;
constexpr int32_t sound_trigger_time = 2627;
constexpr int32_t sound_max = 2628;
constexpr int32_t sound_num = 2629;
constexpr int32_t center_circle = 2630;
constexpr int32_t rotDir = 2632;
constexpr int32_t rotate = 2633;
constexpr int32_t ang = 2634;
constexpr int32_t count_var = 2635;
constexpr int32_t rot_speed = 2636;
constexpr int32_t _speed = 2637;
constexpr int32_t _life = 2638;

}  // namespace instance_slot

// The orb's own speeds, numbered as the triangles' and orbs' code numbers them: the orb turret sets
// them on the orb it launches.
namespace turret_slot {

constexpr int32_t orb_h_speed = 2701;
constexpr int32_t orb_v_speed = 2702;
// `flash`, in the cell the lethal lines give it (their header cannot be included beside the path
// enemies').
constexpr int32_t flash = 2325;

}  // namespace turret_slot

namespace turret_asset {

constexpr int32_t obj_turretParent = 150;
constexpr int32_t obj_orb_projectile = 170;
constexpr int32_t obj_turret_collisionmask_multi = 253;
constexpr int32_t obj_aimOrb = 257;
constexpr int32_t obj_spinburst_infinite = 258;
constexpr int32_t obj_charge_spread = 259;
constexpr int32_t obj_spread_ring = 260;
constexpr int32_t obj_seashell = 261;
constexpr int32_t obj_bigshell = 262;
constexpr int32_t obj_spin_multi = 267;
constexpr int32_t obj_spin_test = 268;
constexpr int32_t obj_dual_spin = 269;
constexpr int32_t obj_slowerspin = 270;
constexpr int32_t obj_3sec_simul_multi = 271;
constexpr int32_t obj_fullcircle_multi = 274;
constexpr int32_t obj_fullcircle_unpaint_multi = 275;
constexpr int32_t obj_collider_circ32 = 277;

constexpr int32_t room_easydecisions = 30;
constexpr int32_t room_badmemory = 46;
constexpr int32_t room_gleamofbrillianttwilight = 58;
constexpr int32_t room_wayoflife = 59;
constexpr int32_t room_niceslowline = 69;

constexpr int32_t spr_turret = 6;
constexpr int32_t spr_body_32 = 3;

}  // namespace turret_asset
