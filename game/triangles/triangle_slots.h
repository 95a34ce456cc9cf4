/*
 * Gives each game variable of the triangles and orbs a fixed number, by which code such as
 * triangle_path_code.cpp reads and writes it on an instance. Two names with the same number would
 * share one value on an instance, so a number must stay unique among the variables an instance
 * uses. The asset constants at the end are indices passed to engine calls.
 */
#pragma once
// The triangles' and orbs' own game variables (instance slots 2700-2749 and 2800-2804, globals
// 240-249) and the assets their code names that the shared index list does not carry.
#include <cstdint>

#include "game/path_enemies/path_enemy_slots.h"   // circ
#include "game/turrets/turret_slots.h"            // pitch_start, the orb speeds

namespace instance_slot {

// triangles and orbs 2700-2749
constexpr int32_t time_to_alpha = 2700;
// The orb turret sets these on the orb it launches; its header numbers them.
constexpr int32_t h_speed = turret_slot::orb_h_speed;
// An alias and not a number of its own, so the launching turret and the orb cannot drift apart.
constexpr int32_t v_speed = turret_slot::orb_v_speed;
constexpr int32_t rad_decrease = 2703;
constexpr int32_t circf = 2704;
// Non-zero keeps the present target; zero lets the triangle choose again on each step.
constexpr int32_t player_lock = 2705;
constexpr int32_t mode_1_turn_speed = 2706;
constexpr int32_t circle_mode_speed = 2707;
constexpr int32_t sides = 2708;
constexpr int32_t max_sides = 2709;
constexpr int32_t min_sides = 2710;
// The divisor that spreads length, pitch and wait changes over the sheddings; it must not be zero.
constexpr int32_t max_min_diff = 2711;
constexpr int32_t length_max = 2712;
constexpr int32_t length_min = 2713;
constexpr int32_t length_max_min_diff = 2714;
// The current wait between sheddings, which grows during mode 1 and returns to count_end_min.
constexpr int32_t count_end = 2715;
constexpr int32_t count_end_min = 2716;
// Read during mode 0, as the count after which the shape may turn and enter mode 1.
constexpr int32_t mode_1_count_end = 2717;
constexpr int32_t mode_2_end = 2718;
// Set on becoming a triangle and cleared once `sides` is back at max_sides.
constexpr int32_t triangle_lock = 2719;
constexpr int32_t snd_2 = 2720;
constexpr int32_t snd_low = 2721;
// The whole pitch span, of which each step applies one part in max_min_diff.
constexpr int32_t pitch_change = 2722;
constexpr int32_t pitch_2 = 2723;
constexpr int32_t pitch_start_2 = 2724;
constexpr int32_t pitch_change_2 = 2725;
constexpr int32_t prince_side_length = 2726;
constexpr int32_t prince_side_length_end = 2727;
constexpr int32_t prince_side_length_2 = 2728;
constexpr int32_t prince_side_length_end_2 = 2729;
constexpr int32_t max_collision_mask = 2730;
constexpr int32_t collision_mask = 2731;
constexpr int32_t prince_spin_length = 2732;
constexpr int32_t prince_spin_length_end = 2733;
constexpr int32_t prince_spin_length_2 = 2734;
constexpr int32_t prince_spin_length_end_2 = 2735;
constexpr int32_t pawn = 2736;
constexpr int32_t angle_3 = 2737;
constexpr int32_t angle_4 = 2738;
constexpr int32_t angle_6 = 2739;
constexpr int32_t angle_7 = 2740;
constexpr int32_t timer_end = 2741;
constexpr int32_t timer_restart = 2742;
constexpr int32_t prince_rot = 2743;
constexpr int32_t xx_2 = 2744;
constexpr int32_t qm_2 = 2745;
constexpr int32_t side_pos = 2746;
constexpr int32_t baby = 2747;
constexpr int32_t morphed = 2748;
constexpr int32_t projectile = 2749;
// triangles and orbs 2800-2804
constexpr int32_t vertex_x = 2800;
constexpr int32_t vertex_y = 2801;

}  // namespace instance_slot

namespace triangle_asset {

constexpr int32_t obj_triangle_spin = 151;
constexpr int32_t obj_orb_projectile = 170;
constexpr int32_t obj_triangle_projectile = 180;
constexpr int32_t obj_pawn_up = 248;
constexpr int32_t obj_pawn_down = 249;
constexpr int32_t obj_snake_baby = 250;
constexpr int32_t obj_prince_circle = 251;
constexpr int32_t snd_orb64 = 42;
constexpr int32_t spr_orb = 93;
constexpr int32_t spr_orb32 = 94;
constexpr int32_t spr_orb64 = 95;

}  // namespace triangle_asset
