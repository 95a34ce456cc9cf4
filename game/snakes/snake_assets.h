#pragma once
// The assets the snakes' code names that the shared index list (asset_indices.inc) does not carry.
#include <cstdint>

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
