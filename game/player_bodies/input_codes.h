/*
 * Gives the bodies' input checks named compile-time numbers for the key codes and GameMaker's
 * gamepad constants.
 */
#pragma once
// The keys and gamepad controls the bodies read.
#include <cstdint>

namespace player_bodies {

constexpr int32_t vk_shift = 16;
constexpr int32_t vk_space = 32;
constexpr int32_t vk_left = 37;
constexpr int32_t vk_up = 38;
constexpr int32_t vk_right = 39;
constexpr int32_t vk_down = 40;
// Letter keys use the ASCII code of the capital letter, so D is 68.
constexpr int32_t key_a = 65;
constexpr int32_t key_d = 68;
constexpr int32_t key_s = 83;
constexpr int32_t key_w = 87;

constexpr int32_t gp_face2 = 32770;
constexpr int32_t gp_shoulderl = 32773;
constexpr int32_t gp_shoulderr = 32774;
constexpr int32_t gp_shoulderlb = 32775;
constexpr int32_t gp_shoulderrb = 32776;
// Axes are read as signed stick positions, not as pressed or released buttons.
constexpr int32_t gp_axislh = 32785;
constexpr int32_t gp_axislv = 32786;
constexpr int32_t gp_axisrh = 32787;
constexpr int32_t gp_axisrv = 32788;

}  // namespace player_bodies
