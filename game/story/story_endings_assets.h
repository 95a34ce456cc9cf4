#pragma once
// The assets the endings, the thunder and touching scenes and the two secrets name that the shared
// index list (asset_indices.inc) does not carry.
#include <cstdint>

namespace endings_asset {

constexpr int32_t obj_hardgame_ending_emitter = 116;
constexpr int32_t obj_hardgame_touching = 117;

constexpr int32_t room_thunder = 124;

constexpr int32_t snd_race_01 = 141;
constexpr int32_t snd_heartbeat = 148;

}  // namespace endings_asset
