#pragma once
// The assets the triangles' and orbs' code names that the shared index list (asset_indices.inc)
// does not carry.
#include <cstdint>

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
