#pragma once
// The game's global variables by their slot on the global object (slots 0 to 142). The game
// names outline_walls as slot 12; every other number here is chosen (one slot per name, in the
// order the set-up object first gives the globals a value) and only has to stay unique.
#include <cstdint>

namespace global_slot {

constexpr int32_t chap1_file = 0;
constexpr int32_t dmg = 1;
constexpr int32_t outline = 2;
constexpr int32_t player_return_counter = 3;
constexpr int32_t difficulty = 4;
constexpr int32_t rooster100 = 5;
constexpr int32_t new_age = 6;
constexpr int32_t engage_all_electric_objects = 7;
constexpr int32_t time_mode = 8;
constexpr int32_t opera_secret = 9;
constexpr int32_t scale = 10;
constexpr int32_t goto_levelselect = 11;
constexpr int32_t outline_walls = 12;   // given
constexpr int32_t ghost_spawn_swap = 13;
constexpr int32_t max_color_palettes = 14;
constexpr int32_t room_type_transition_timer = 15;
constexpr int32_t hard_mode = 16;
constexpr int32_t auto_rail = 17;
constexpr int32_t x1_bound = 18;
constexpr int32_t x2_bound = 19;
constexpr int32_t y1_bound = 20;
constexpr int32_t y2_bound = 21;
constexpr int32_t drawn_bound = 22;
constexpr int32_t global_count = 23;
constexpr int32_t global_repeat_per_step = 24;
constexpr int32_t save_temp_ini = 25;
constexpr int32_t levels_complete = 26;
constexpr int32_t current_level = 27;
constexpr int32_t audio_muted = 28;
constexpr int32_t coop_mode = 29;
constexpr int32_t coop_spawn = 30;
constexpr int32_t coop_lives = 31;
constexpr int32_t color_palette = 32;
constexpr int32_t player_life_max = 33;
constexpr int32_t player_list = 34;
constexpr int32_t audio_pitch = 35;
constexpr int32_t ding_end = 36;
constexpr int32_t editor_currentlayer = 37;
constexpr int32_t editor_maxlayers = 38;
constexpr int32_t editor_currentgroup = 39;
constexpr int32_t editor_maxgroups = 40;
constexpr int32_t editor_current_subgroup = 41;
constexpr int32_t editor_max_subgroups = 42;
constexpr int32_t difficulty_mode = 43;
constexpr int32_t pathEnemy_spawn = 44;
constexpr int32_t gameState = 45;
constexpr int32_t totalUnpaintedObjects = 46;
constexpr int32_t totalEnemies = 47;
constexpr int32_t global_blend_mode = 48;
// The 30 palette colours, in the order of palette_colours.h: slot = first_colour + its position.
constexpr int32_t first_colour = 49;   // player1Color .. seeker_color4: 49 to 78
constexpr int32_t numParticlePaint = 79;
constexpr int32_t editor_room_width = 80;
constexpr int32_t editor_room_height = 81;
constexpr int32_t delay_sound_max = 82;
constexpr int32_t delay_sound = 83;
constexpr int32_t room_type = 84;
constexpr int32_t current_chapter = 85;
constexpr int32_t language = 86;
constexpr int32_t button_layout = 87;
constexpr int32_t no_trophy = 88;
constexpr int32_t game_window_width = 89;
constexpr int32_t game_window_height = 90;
constexpr int32_t view_width = 91;
constexpr int32_t view_height = 92;
constexpr int32_t stop_sound = 93;
constexpr int32_t music_track = 94;
constexpr int32_t music_current_track = 95;
constexpr int32_t music_volume = 96;
// The save file's globals.
constexpr int32_t fullscreen_mode = 97;
constexpr int32_t left_stick_deadzone = 98;
constexpr int32_t right_stick_deadzone = 99;
constexpr int32_t anti_aliasing = 100;
constexpr int32_t vertical_sync = 101;
constexpr int32_t effects_volume = 102;
constexpr int32_t chapter1_unlocked = 103;
constexpr int32_t chapter2_unlocked = 104;
constexpr int32_t chapter3_unlocked = 105;
constexpr int32_t last_chapter = 106;
constexpr int32_t last_level = 107;
constexpr int32_t ngp_active = 108;
constexpr int32_t chap_room = 109;
constexpr int32_t best_time = 110;
constexpr int32_t best_time_ngp = 111;
constexpr int32_t softgame_chapter1_levels_complete = 112;
constexpr int32_t softgame_chapter2_levels_complete = 113;
constexpr int32_t softgame_chapter3_levels_complete = 114;
constexpr int32_t chap4_levels_complete = 115;
constexpr int32_t chap5_levels_complete = 116;
constexpr int32_t chap1_max_levels = 117;
constexpr int32_t chap2_max_levels = 118;
constexpr int32_t chap3_max_levels = 119;
constexpr int32_t chap4_max_levels = 120;
constexpr int32_t chap5_max_levels = 121;
constexpr int32_t unlock_1_notice = 122;
constexpr int32_t unlock_2_notice = 123;
constexpr int32_t unlock_3_notice = 124;
constexpr int32_t unlock_chap3_title = 125;
constexpr int32_t unlock_hardgame = 126;
constexpr int32_t hard_game_opening = 127;
constexpr int32_t rooster_return = 128;
constexpr int32_t total_levels_complete = 129;
constexpr int32_t unlock_timetrail = 130;
// The window border and the fixed time step.
constexpr int32_t window_has_border = 131;
constexpr int32_t _RemoveBorder = 132;
constexpr int32_t _RestoreBorder = 133;
constexpr int32_t dt_steady = 134;
// The title screen: 1 once it has been shown since the program started; the pause: 1 while the
// game is paused.
constexpr int32_t first_launch = 135;
constexpr int32_t vita = 136;
// The button-icon table: the map from token to icon sprite and the array of its tokens.
constexpr int32_t im_map = 137;
constexpr int32_t im_string = 138;
// The game's one particle system, its two particle types and its two emitters.
constexpr int32_t P_System = 140;
constexpr int32_t particle1 = 141;
constexpr int32_t particle2 = 142;
constexpr int32_t emitter1 = 143;
constexpr int32_t emitter2 = 144;

// The highest slot named above; the rest up to 299 are chosen by area: projectiles 145-159,
// cameras 160-169, path enemies 170-179, decorations 180-189, snakes 190-199, lethal lines
// 200-209, turtles 210-219, obstacles 220-229, turrets 230-239, triangles and orbs 240-249, menus
// 250-254 and 295-299, editor 255-259, chapter select 260-264, story 265-294 (its first part
// 265-274 and 280-284; its second 275-279 and 285-294: the endings, thunder and secrets 275-277
// and 285-289, the new age, who-am-I and rooster death 278-279 and 290-294).
constexpr int32_t last_named = 144;
constexpr int32_t slot_count = 300;

}  // namespace global_slot
