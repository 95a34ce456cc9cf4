#pragma once
// The triangles' and orbs' own game variables (instance slots 2700-2749, globals 240-249) and the
// assets their code names that the shared index list does not carry.
#include <cstdint>

namespace instance_slot {

// triangles and orbs 2700-2749
constexpr int32_t time_to_alpha = 2700;
constexpr int32_t h_speed = 2701;
constexpr int32_t v_speed = 2702;
constexpr int32_t rad_decrease = 2703;
constexpr int32_t circf = 2704;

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
