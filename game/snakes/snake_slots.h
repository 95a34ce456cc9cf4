#pragma once
// The snakes' own game variables (instance slots 2240-2299, globals 190-199) and the assets their
// code names that the shared index list does not carry. The pawns' and the baby's links to the
// triangle prince (`morphed`, `side_pos`, `projectile`) are the triangles' slots.
#include <cstdint>

#include "game/path_enemies/path_enemy_slots.h"   // grow_increment, grow_trigger, turn_speed, audio2, circ
#include "game/triangles/triangle_slots.h"        // morphed, side_pos, projectile, collision_mask

namespace instance_slot {

// snakes 2240-2299
constexpr int32_t bodylength = 2240;
constexpr int32_t stepdelay = 2241;
constexpr int32_t regular_speed = 2242;
constexpr int32_t danger_speed = 2243;
constexpr int32_t aiming = 2244;
constexpr int32_t charge_alpha = 2245;
constexpr int32_t hp = 2246;
constexpr int32_t line_width = 2247;
constexpr int32_t x_dest = 2248;
constexpr int32_t y_dest = 2249;
constexpr int32_t aim_time = 2250;
constexpr int32_t warning_time = 2251;
constexpr int32_t projectile_circle_time = 2252;
constexpr int32_t merge_color_increment = 2253;
constexpr int32_t merge_color_trigger = 2254;
constexpr int32_t egg_broken = 2255;
constexpr int32_t egg_rad = 2256;
constexpr int32_t egg_rad_max = 2257;
constexpr int32_t egg_grow_increment = 2258;
constexpr int32_t path_pos_speed = 2259;
constexpr int32_t prev_x = 2260;
constexpr int32_t prev_y = 2261;
constexpr int32_t aim = 2262;
constexpr int32_t vulnerable = 2263;
constexpr int32_t b_length = 2264;
constexpr int32_t outline_rot = 2265;
constexpr int32_t outline_grow_increment = 2266;
constexpr int32_t outline_rad = 2267;
constexpr int32_t snakeID = 2268;
constexpr int32_t xx_painted = 2269;
constexpr int32_t qm_painted = 2270;
constexpr int32_t paint_angle_1 = 2271;
constexpr int32_t paint_angle_2 = 2272;
constexpr int32_t random_grow = 2273;
constexpr int32_t sound_current = 2274;

}  // namespace instance_slot

namespace snake_asset {

constexpr int32_t obj_shmupsnake = 242;
constexpr int32_t obj_threesnake_old = 245;
constexpr int32_t obj_railBody_test = 246;
constexpr int32_t obj_queue_body = 247;
constexpr int32_t obj_snd_baby = 334;
constexpr int32_t snd_dead = 41;
constexpr int32_t snd_growl_0 = 63;
constexpr int32_t snd_growl_1 = 64;
constexpr int32_t snd_growl_2 = 65;
constexpr int32_t snd_growl_3 = 66;
constexpr int32_t snd_growl_4 = 67;

}  // namespace snake_asset
