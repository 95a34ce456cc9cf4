#pragma once
// The assets the turtles' code names that the shared index list (asset_indices.inc) does not carry.
#include <cstdint>

namespace turtle_asset {

constexpr int32_t snd_enemyDeath1 = 8;
constexpr int32_t snd_enemyDeath2 = 9;
constexpr int32_t snd_enemyDeath3 = 10;
constexpr int32_t snd_enemyDeath4 = 11;
constexpr int32_t spr_turtle = 5;
constexpr int32_t obj_enemyMobile_Parent = 146;
constexpr int32_t obj_pathEnemy_mask = 147;
constexpr int32_t obj_turretParent = 150;
constexpr int32_t obj_turret_collisionmask_multi = 253;
constexpr int32_t spr_bigTurtle = 82;

}  // namespace turtle_asset
