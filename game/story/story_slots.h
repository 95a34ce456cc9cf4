#pragma once
// The story scenes' own game variables (instance slots 2850-2919 and 2960-2999; globals 265-274
// and 280-284 are free). A few names that other areas numbered already keep those numbers here,
// so that the range holds the rest; this header is not included beside those areas' headers.
#include <cstdint>

namespace instance_slot {

// story, first part: 2850-2919
// The first ending.
constexpr int32_t move_speed_1 = 2850;
constexpr int32_t move_speed_2 = 2851;
constexpr int32_t slow_grow = 2852;
constexpr int32_t phase_3 = 2853;
constexpr int32_t phase_4 = 2854;
constexpr int32_t fading_out = 2855;
constexpr int32_t worm_alpha = 2856;
constexpr int32_t fading_out_alpha = 2857;
constexpr int32_t y2_start = 2858;
constexpr int32_t y2_dist_to_goal = 2859;
constexpr int32_t rad_1 = 2860;
constexpr int32_t rad_2_start = 2861;
constexpr int32_t rad_2_old = 2862;
constexpr int32_t rad_2_max = 2863;
constexpr int32_t rad_3 = 2864;
constexpr int32_t max_coords = 2865;
constexpr int32_t square_x = 2866;
constexpr int32_t square_y = 2867;
constexpr int32_t square_rot = 2868;
constexpr int32_t square_rot_val = 2869;
constexpr int32_t square_alpha = 2870;
constexpr int32_t heart_length = 2871;
constexpr int32_t heart_length_max = 2872;
constexpr int32_t heart_alarm = 2873;
constexpr int32_t heart_alpha_start = 2874;
constexpr int32_t heart_alpha = 2875;
constexpr int32_t heart_grow = 2876;
constexpr int32_t heart_x = 2877;
constexpr int32_t heart_y = 2878;
// The level closers.
constexpr int32_t grow_increment_2 = 2879;
constexpr int32_t switch_trigger = 2880;
constexpr int32_t trigger = 2881;
constexpr int32_t transition_time = 2882;
constexpr int32_t max_vertices = 2883;
constexpr int32_t tri_outline = 2884;
constexpr int32_t merge_val = 2885;
constexpr int32_t alpha_fill = 2886;
// The vibrating square.
constexpr int32_t vibration = 2887;
constexpr int32_t vib_increment = 2888;
constexpr int32_t alpha_active = 2889;
constexpr int32_t img_alpha_fade_trigger = 2890;
constexpr int32_t warning_alpha = 2891;
// The brain rooms.
constexpr int32_t fadeout = 2892;
constexpr int32_t blackalpha = 2893;
constexpr int32_t window_w = 2894;
constexpr int32_t window_h = 2895;
// The path lerp animation.
constexpr int32_t path_x = 2896;
constexpr int32_t path_y = 2897;
constexpr int32_t pathID = 2898;
constexpr int32_t time_to_destroy = 2899;
constexpr int32_t alpha_subtract = 2900;

// The paint-all controller and the large egg.
constexpr int32_t triggerEndSound = 2901;
constexpr int32_t size_2 = 2902;
constexpr int32_t size_3 = 2903;
constexpr int32_t init_size = 2904;
constexpr int32_t init_que = 2905;
constexpr int32_t que_1 = 2906;
constexpr int32_t que_2 = 2907;
constexpr int32_t que_3 = 2908;
constexpr int32_t init_timer = 2909;
constexpr int32_t init_active = 2910;
constexpr int32_t p_r = 2911;
constexpr int32_t p_g = 2912;
constexpr int32_t p_b = 2913;
constexpr int32_t switch_to_black = 2914;
// The rooster room.
constexpr int32_t enemyMax = 2915;
constexpr int32_t enemies = 2916;
constexpr int32_t enemyCount = 2917;
constexpr int32_t next_stage = 2918;
constexpr int32_t bottles = 2919;

// story, first part, continued: 2960-2999
// The big snake fight.
constexpr int32_t whoami = 2960;
// The opera scene's figure.
constexpr int32_t scale = 2961;

// Names other areas numbered first (obstacles, path enemies, lethal lines, turrets, turtles); the
// turtles lower the rooster controller's count through theirs.
constexpr int32_t rad_2 = 2508;
constexpr int32_t coll_dist = 2126;
constexpr int32_t grow_increment = 2114;
constexpr int32_t xx1 = 2314;
constexpr int32_t qm1 = 2317;
constexpr int32_t rot_speed = 2636;
constexpr int32_t alpha2 = 2603;
constexpr int32_t warning = 2626;
constexpr int32_t total_rooster_enemies = 2423;
constexpr int32_t audio2 = 2119;
// The snakes'.
constexpr int32_t bodylength = 2240;
constexpr int32_t stepdelay = 2241;
constexpr int32_t line_width = 2247;

}  // namespace instance_slot

// The assets the story code names that the shared index list does not carry.
namespace story_asset {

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
