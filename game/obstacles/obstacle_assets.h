#pragma once
// The assets and constants the obstacles' code names that the shared index list does not carry, by
// their index in the game's container (a test checks each object name against the container).
#include <cstdint>

namespace obstacle_asset {

constexpr int32_t obj_large_lethal_circ = 132;
constexpr int32_t obj_large_lethal_circ_ngp = 134;
constexpr int32_t obj_lethal_boundary = 139;
constexpr int32_t obj_lethal_circle_304 = 140;
constexpr int32_t obj_lethal_circle_avg = 142;
constexpr int32_t obj_lethal_circle_seeker = 143;
constexpr int32_t obj_lethal_circle_seeker_line = 149;
constexpr int32_t obj_lethal_cross1 = 153;
constexpr int32_t obj_lethal_cross2 = 154;
constexpr int32_t obj_lethal_seeker_slow = 160;
constexpr int32_t obj_obst_hard_rotater = 200;
constexpr int32_t obj_obst_rot_circle_hardbody = 201;
constexpr int32_t obj_obst_rotcirc_slow_gelshape = 203;
constexpr int32_t obj_obst_rotcirc_slow_hardbody = 204;
constexpr int32_t obj_obst_soft_rotater = 205;
constexpr int32_t obj_obst_rot_circle_gelshape = 287;
constexpr int32_t obj_grow_square_topleft = 291;
constexpr int32_t obj_small_lethal_circ = 295;
constexpr int32_t obj_small_lethal_circ_ngp = 296;
constexpr int32_t obj_bouncing_circ = 311;
constexpr int32_t obj_circ_follows_soft = 314;
constexpr int32_t obj_circ_follows_soft180 = 315;
constexpr int32_t obj_obst_circ_straight = 329;

constexpr int32_t snd_lethal_circle_grow = 87;

constexpr int32_t room_slowrot_circs = 72;
constexpr int32_t room_stareatthecircle = 87;
constexpr int32_t room_slowrot_circs_ngp = 98;

// The gamepad axis constants.
constexpr int32_t gp_axislh = 32785;
constexpr int32_t gp_axislv = 32786;
constexpr int32_t gp_axisrh = 32787;
constexpr int32_t gp_axisrv = 32788;

// draw_set_blend_mode's normal mode.
constexpr int32_t bm_normal = 0;

}  // namespace obstacle_asset
