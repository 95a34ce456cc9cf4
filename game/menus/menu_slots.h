#pragma once
// The menus' own game variables (instance slots 2750-2774; globals 250-254 are free) and the
// assets their code names that the shared index list does not carry.
#include <cstdint>

namespace instance_slot {

// menus 2750-2774
// The hard-game level select.
constexpr int32_t max_levels = 2750;
constexpr int32_t check_levels = 2751;
constexpr int32_t current_level_grow_value = 2752;
constexpr int32_t previous_level_grow_value = 2753;
constexpr int32_t future_level_grow_value = 2754;
constexpr int32_t level = 2755;
constexpr int32_t level_ngp = 2756;
constexpr int32_t str = 2757;
// A chapter's level select: the level its marker starts on.
constexpr int32_t current_marker_pos = 2758;
// The two credits screens.
constexpr int32_t text_height = 2759;
constexpr int32_t alpha2 = 2760;
constexpr int32_t alpha2_cue = 2761;
constexpr int32_t text_fill = 2762;
constexpr int32_t text_history = 2763;
constexpr int32_t alpha_history = 2764;
constexpr int32_t skip_secret = 2765;
constexpr int32_t track = 2766;
constexpr int32_t fade_in_time = 2767;
constexpr int32_t _len = 2768;
constexpr int32_t fade_dots = 2769;

}  // namespace instance_slot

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
