#pragma once
// The turtles' own game variables (instance slots 2400-2499 and 3060-3069, globals 210-219) and the assets their
// code names that the shared index list does not carry.
#include <cstdint>

namespace instance_slot {

// turtles 2400-2499
constexpr int32_t growth = 2400;
constexpr int32_t colorSwitch = 2401;
constexpr int32_t colorMerge = 2402;
constexpr int32_t wallsDestroyed = 2403;
constexpr int32_t panic = 2404;
constexpr int32_t shellSize = 2405;
constexpr int32_t shrinkSize = 2406;
constexpr int32_t shellX = 2407;
constexpr int32_t shellY = 2408;
constexpr int32_t shellScored = 2409;
constexpr int32_t pitchStep = 2410;
constexpr int32_t x_goal = 2411;
constexpr int32_t y_goal = 2412;
constexpr int32_t grow_rec = 2413;
constexpr int32_t sounds = 2414;
constexpr int32_t colorMerge2 = 2415;
constexpr int32_t colorSwitch2 = 2416;
constexpr int32_t inner_shape_rot = 2417;
constexpr int32_t inner_shape_rot_var = 2418;
constexpr int32_t shellWidth = 2419;
constexpr int32_t shellHeight = 2420;
constexpr int32_t ms = 2421;
constexpr int32_t max_grid = 2422;
constexpr int32_t grid_x_mod = 2424;
constexpr int32_t grid_y_mod = 2425;
constexpr int32_t y_min = 2426;
constexpr int32_t y_max = 2427;
constexpr int32_t x_min = 2428;
constexpr int32_t x_max = 2429;
constexpr int32_t lenn = 2430;
constexpr int32_t dist_to_start = 2431;
constexpr int32_t dist_to_player = 2432;
constexpr int32_t blownUp = 2433;
constexpr int32_t z = 2434;
constexpr int32_t blah = 2435;
constexpr int32_t thing = 2436;
constexpr int32_t xpos = 2437;
constexpr int32_t ypos = 2438;
constexpr int32_t spawnShrink = 2439;
// The rooster level's count of its remaining enemies, kept by its controller and lowered by the
// enemies that die there.
constexpr int32_t total_rooster_enemies = 2423;

// turtles 3060-3069: the straight shooter's
constexpr int32_t move_accel = 3060;
constexpr int32_t shot = 3061;

}  // namespace instance_slot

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
