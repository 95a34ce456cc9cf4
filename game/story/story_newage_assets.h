#pragma once
// The assets the new-age scenes and the who-am-I controllers name that the shared index list
// (asset_indices.inc) does not carry.
#include <cstdint>

namespace newage_asset {

constexpr int32_t obj_control_whoami = 33;
constexpr int32_t obj_spooky_control_2 = 123;
constexpr int32_t obj_newage_complete = 197;
constexpr int32_t obj_whoami = 327;

constexpr int32_t room_newage_level4 = 4;

constexpr int32_t snd_bg_1 = 164;

constexpr int32_t font_patua196 = 12;
constexpr int32_t font_play_36 = 19;

constexpr int32_t spr_titlebg = 286;

}  // namespace newage_asset
