#pragma once
// The variables of the endings, the thunder and touching scenes and the two secrets (instance
// slots 2920-2939 and 3000-3029; globals 275-277 and 285-289 are free), beside the story's first
// header. Names other areas numbered first keep those numbers (see the end of the list).
#include <cstdint>

#include "game/story/story_slots.h"

namespace instance_slot {

// story, endings and secrets: 2920-2939, 3000-3029
// The first ending's jitter.
constexpr int32_t rand_max = 2920;
// The opera message's fades and the secret gradient's fade of the spawner's emitter.
constexpr int32_t alpha_switch = 2921;
constexpr int32_t alpha_growth = 2922;
constexpr int32_t gain = 2923;
// The hard-game ending and its emitter.
constexpr int32_t change_track = 2924;
constexpr int32_t square_spacing = 2925;
constexpr int32_t grow_square_size = 2926;
constexpr int32_t _size = 2927;
constexpr int32_t destroying = 2928;
constexpr int32_t gain_out = 2929;
// The touching scene.
constexpr int32_t rect_left_x = 2930;
constexpr int32_t rect_right_x = 2931;
constexpr int32_t x_speed_worm = 2932;
constexpr int32_t x_speed_rect = 2933;
constexpr int32_t worm_left_x = 2934;
constexpr int32_t worm_left_y = 2935;
constexpr int32_t worm_right_x = 2936;
constexpr int32_t worm_right_y = 2937;
// The thunder scene.
constexpr int32_t audio1 = 2938;
constexpr int32_t x_start = 2939;
constexpr int32_t y_start = 3000;
constexpr int32_t x_movespeed = 3001;
constexpr int32_t y_movespeed = 3002;
constexpr int32_t y_rect = 3003;

// Names other areas numbered first (path enemies, chapter select); max_coords, y2_start and
// rot_speed come with the story's own header.
constexpr int32_t emitter_spawned = 2141;
constexpr int32_t fade_alpha = 2839;

}  // namespace instance_slot

// The assets these objects name that the shared index list does not carry.
namespace endings_asset {

constexpr int32_t obj_hardgame_ending_emitter = 116;
constexpr int32_t obj_hardgame_touching = 117;

constexpr int32_t room_thunder = 124;

constexpr int32_t snd_race_01 = 141;
constexpr int32_t snd_heartbeat = 148;

}  // namespace endings_asset
