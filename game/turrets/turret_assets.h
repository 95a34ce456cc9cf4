/*
 * Gives names to asset numbers so that turret code can pass them to the game's calls as plain
 * integers.
 */
#pragma once
// The assets the turrets' code names that the shared index list (asset_indices.inc) does not carry.
#include <cstdint>

namespace turret_asset {

// Each number must equal the asset's index in the game's data; after a reordering there, a stale
// one would silently name another object.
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

// Rooms, like sprites below, are numbered apart from objects, and the compiler cannot tell the
// kinds apart because all are int32_t.
constexpr int32_t room_easydecisions = 30;
constexpr int32_t room_badmemory = 46;
constexpr int32_t room_gleamofbrillianttwilight = 58;
constexpr int32_t room_wayoflife = 59;
constexpr int32_t room_niceslowline = 69;

constexpr int32_t spr_turret = 6;
constexpr int32_t spr_body_32 = 3;

}  // namespace turret_asset
