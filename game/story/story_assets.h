/*
 * Fixed numbers by which story code refers to objects, rooms, sounds and a sprite, one constant
 * per asset with the kind given by its prefix. They are plain int32_t values, so the compiler does
 * not notice a room number passed where an object is wanted. story_slots.h defines the same names
 * in the same namespace, so one source file can include only one of the two headers, and a number
 * changed here has to be changed there as well.
 */
#pragma once
// The assets the story scenes' code names that the shared index list (asset_indices.inc) does not
// carry.
#include <cstdint>

namespace story_asset {

// Each value has to match the index the asset has in the game's data, since the name plays no part
// at run time.
constexpr int32_t obj_ending1 = 121;
constexpr int32_t obj_circle_ender = 25;
constexpr int32_t obj_banging_end = 1;
constexpr int32_t obj_hardgame_ending_fadeout = 130;
constexpr int32_t obj_growing_triangle = 30;
constexpr int32_t obj_drawn_vibrating_square = 93;
constexpr int32_t obj_brain2 = 8;
constexpr int32_t obj_brain_message = 9;
constexpr int32_t obj_path_lerp_animation = 288;
constexpr int32_t obj_egg_large = 113;
constexpr int32_t obj_control_whoami = 33;
constexpr int32_t obj_shmupsnake = 242;
constexpr int32_t obj_blackhole_new = 86;
constexpr int32_t obj_chand = 87;
constexpr int32_t obj_houses = 88;
constexpr int32_t obj_opera_scene1 = 89;
constexpr int32_t obj_stars = 90;
constexpr int32_t obj_tri = 91;
constexpr int32_t obj_woman = 92;
constexpr int32_t obj_big_shmupsnake_controller = 109;

constexpr int32_t room_ending = 65;
constexpr int32_t room_hardmode = 67;
constexpr int32_t room_hardgame_ending = 125;
constexpr int32_t room_lineplay = 50;
constexpr int32_t room_brain_exploration_2 = 122;
constexpr int32_t room_ilookedaway = 62;

constexpr int32_t snd_thunder = 83;
constexpr int32_t snd_rain = 84;
constexpr int32_t snd_trianglecompletion = 135;
constexpr int32_t snd_vibrating_square = 136;
constexpr int32_t snd_growl_1 = 64;
constexpr int32_t snd_growl_3 = 66;
constexpr int32_t snd_opera0 = 104;
constexpr int32_t snd_opera1 = 105;
constexpr int32_t snd_opera2 = 107;

constexpr int32_t spr_vibrating_square = 221;

}  // namespace story_asset
