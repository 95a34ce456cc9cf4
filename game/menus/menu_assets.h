#pragma once
// The assets the menus' code names that the shared index list (asset_indices.inc) does not carry.
#include <cstdint>

namespace menu_asset {

constexpr int32_t obj_hardgame_ending_emitter = 116;
constexpr int32_t obj_menu_credits = 196;
constexpr int32_t spr_incubator_logo = 130;
constexpr int32_t spr_drawn_twoSnakes = 60;
constexpr int32_t room_credits = 119;
constexpr int32_t room_niceslowline = 69;
constexpr int32_t room_incomplete_game_hardmode = 92;
constexpr int32_t room_incomplete_game_hardmodeplus = 118;

}  // namespace menu_asset
