#pragma once
// The chapter select's own game variables (instance slots 2805-2849, globals 260-264), beyond
// those of game/foundation/instance_slots.h and game/menus/menu_slots.h.
#include <cstdint>

namespace instance_slot {

// chapter select 2805-2849
// The hub: the strength its inversion has reached.
constexpr int32_t var_shader_strength = 2805;
// The level selects of chapters 1 and 2: their trails, markers and progress.
constexpr int32_t max_marker = 2806;
constexpr int32_t markerx = 2807;
constexpr int32_t markery = 2808;
constexpr int32_t posx = 2809;
constexpr int32_t posy = 2810;
constexpr int32_t level_trail = 2811;
constexpr int32_t levels_completed = 2812;
constexpr int32_t completion_trail = 2813;
constexpr int32_t sub_img = 2814;
// Chapter 1's grid and the preview of the selected level.
constexpr int32_t grid_start = 2815;
constexpr int32_t grid_active_x = 2816;
constexpr int32_t grid_active_y = 2817;
constexpr int32_t grid_alpha = 2818;
constexpr int32_t max_active_grid = 2819;
// Chapter 2's lattice.
constexpr int32_t ang1 = 2820;
constexpr int32_t ang2 = 2821;
constexpr int32_t lenn = 2822;
constexpr int32_t base_lenn = 2823;
constexpr int32_t xx1 = 2824;
constexpr int32_t qm1 = 2825;
// The next-level rule of chapter 3, on the instance that runs it.
constexpr int32_t next_level = 2826;
constexpr int32_t level_beaten_bool = 2827;
// Chapter 3's select screen.
constexpr int32_t markerx_rooster_100 = 2828;
constexpr int32_t markery_rooster_100 = 2829;
constexpr int32_t level_complete = 2830;
constexpr int32_t rooster_locked = 2831;
constexpr int32_t rooster_grid_image = 2832;
constexpr int32_t room_size_x = 2833;
constexpr int32_t room_size_y = 2834;
constexpr int32_t lengthh = 2835;
constexpr int32_t f_diamond = 2836;
constexpr int32_t secret_alpha = 2837;
constexpr int32_t heart_length_min = 2838;
constexpr int32_t fade_alpha = 2839;
constexpr int32_t pitch_rel = 2840;
// Names the story scenes and the path enemies numbered already keep their numbers (their headers
// are not included beside this one).
constexpr int32_t audio2 = 2119;
constexpr int32_t max_coords = 2865;
constexpr int32_t square_x = 2866;
constexpr int32_t square_y = 2867;
constexpr int32_t square_rot = 2868;
constexpr int32_t square_rot_val = 2869;
constexpr int32_t heart_length = 2871;
constexpr int32_t heart_length_max = 2872;
constexpr int32_t heart_alarm = 2873;
constexpr int32_t heart_alpha_start = 2874;
constexpr int32_t heart_alpha = 2875;
constexpr int32_t heart_grow = 2876;

}  // namespace instance_slot

// The assets the chapter select names that the shared index list does not carry.
namespace chapter_asset {

constexpr int32_t obj_softgame_chapter1_select = 104;
constexpr int32_t obj_softgame_chapter2_select = 105;
constexpr int32_t obj_softgame_chapter3_gridcollision = 107;
constexpr int32_t obj_softgame_chapter3_gridcollision_rooster = 108;
constexpr int32_t shd_invert = 0;
constexpr int32_t room_prayinghands = 54;
constexpr int32_t room_foldinghands = 55;
constexpr int32_t room_beautifulmusic = 56;
constexpr int32_t room_6layers = 57;
constexpr int32_t room_gleamofbrillianttwilight = 58;
constexpr int32_t room_wayoflife = 59;
constexpr int32_t room_newrose = 60;
constexpr int32_t room_cross_sadness = 61;
constexpr int32_t room_ilookedaway = 62;
constexpr int32_t room_big_what = 63;
constexpr int32_t room_thunder = 124;
constexpr int32_t spr_chapter3_grid_rooster = 162;
constexpr int32_t spr_chapter3_island = 163;
constexpr int32_t spr_chapter3_levelmarker = 164;
constexpr int32_t spr_chapter3_underlay = 165;
constexpr int32_t snd_heartsound = 81;
constexpr int32_t snd_thunder = 83;
constexpr int32_t snd_rain = 84;
constexpr int32_t spr_levelmarker_played = 110;
constexpr int32_t spr_chapter2_levelmarker = 111;

}  // namespace chapter_asset
