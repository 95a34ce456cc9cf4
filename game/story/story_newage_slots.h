#pragma once
// The game variables of the new-age scenes, the who-am-I controllers and the rooster's death
// memory (instance slots 2940-2959 and 3030-3059; globals 278-279 and 290-294 are free), beside
// the first story part's, which they share. Names that other areas numbered already keep those
// numbers here; this header is not included beside those areas' headers.
#include <cstdint>

#include "game/story/story_slots.h"

namespace instance_slot {

// story, second part: 2940-2959
// The new-age opening scene.
constexpr int32_t alpha3 = 2940;
constexpr int32_t alpha4 = 2941;
constexpr int32_t alpha5 = 2942;
constexpr int32_t alpha6 = 2943;
constexpr int32_t alpha6_cue = 2944;
constexpr int32_t text_scale = 2945;
constexpr int32_t text_0 = 2946;
constexpr int32_t text_1 = 2947;
constexpr int32_t text_2 = 2948;
constexpr int32_t title_text = 2949;
constexpr int32_t _lerp = 2950;
constexpr int32_t _y = 2951;
constexpr int32_t _space = 2952;
constexpr int32_t _ydim = 2953;
// The new-age completion screen.
constexpr int32_t alpha1 = 2954;
constexpr int32_t alpha_add = 2955;
constexpr int32_t text1 = 2956;
constexpr int32_t text2 = 2957;
constexpr int32_t text3 = 2958;
// The who-am-I controllers.
constexpr int32_t sound_str = 2959;
// story, second part: 3030-3059
constexpr int32_t bg_active = 3030;
// The new-age blackout and countdown.
constexpr int32_t alpha_amt = 3031;
constexpr int32_t heart_sound = 3032;
constexpr int32_t zoom = 3033;
constexpr int32_t square_spacing = 3034;
constexpr int32_t square_xx = 3035;
constexpr int32_t square_qm = 3036;
constexpr int32_t number_pos = 3037;
constexpr int32_t number_num = 3038;
constexpr int32_t count_cue = 3039;
constexpr int32_t number_max = 3040;
constexpr int32_t current_square = 3041;
constexpr int32_t text_max = 3042;
constexpr int32_t text_num = 3043;
constexpr int32_t text_alpha = 3044;
constexpr int32_t fade_out_alpha = 3045;
constexpr int32_t ss = 3046;
constexpr int32_t _num = 3047;
constexpr int32_t _yheight = 3048;

// A name the menus numbered first.
constexpr int32_t alpha2_cue = 2761;

}  // namespace instance_slot

// The assets these scenes name that the shared index list does not carry.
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
