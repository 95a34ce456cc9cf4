#pragma once
// The game's instance variables by slot (slots 0 to 1899). One name has one slot on every
// instance, whichever object it belongs to. The game states the slots of the level reader's and
// the wall controller's variables (marked "given"); active_walls, max_enemy and max_tri_down are
// the only free numbers between given neighbours that the reader's order of first use leaves them.
// Every other number is chosen and only has to stay unique.
#include <cstdint>

namespace instance_slot {

// The level controller and the level reader.
constexpr int32_t max_wall = 11;            // given
constexpr int32_t i = 12;                   // given
constexpr int32_t xx = 13;                  // given
constexpr int32_t qm = 14;                  // given
constexpr int32_t current_wall = 23;        // given
constexpr int32_t wall_type = 28;           // given
constexpr int32_t temp_ini = 255;           // given
constexpr int32_t g = 262;                  // given
constexpr int32_t k = 280;                  // given
constexpr int32_t max_layers = 281;         // given
constexpr int32_t wall_check = 282;         // given
constexpr int32_t max_enemy = 294;          // between given neighbours
constexpr int32_t max_tri_up = 295;         // given
constexpr int32_t max_tri_down = 296;       // between given neighbours
constexpr int32_t max_tri_left = 297;       // given
constexpr int32_t max_tri_right = 298;      // given
constexpr int32_t max_path = 299;           // given

// The wall controller: its nine record lists (each holds a list index), its counters and its
// arrays indexed by group.
constexpr int32_t group = 26;               // given
constexpr int32_t painted = 29;             // given
constexpr int32_t outline = 39;             // given; also the set-up object's outline flag
constexpr int32_t num = 73;                 // given
constexpr int32_t draw = 112;               // given
constexpr int32_t room_type = 283;          // given
constexpr int32_t spawned = 284;            // given
constexpr int32_t subgroup_bool = 285;      // given
constexpr int32_t group_subgroup_bool = 286;// given
constexpr int32_t group_master = 287;       // given
constexpr int32_t group_anim_type = 288;    // given
constexpr int32_t group_delay_time = 289;   // given
constexpr int32_t group_delay_sound = 290;  // given
constexpr int32_t group_leadup_time = 291;  // given
constexpr int32_t group_leadup_sound = 292; // given
constexpr int32_t active_walls = 293;       // between given neighbours

// The wall controller's own state: its per-step contact lists (given), its spawn cycle, its
// position grid and its further arrays indexed by group (chosen numbers from 1240).
constexpr int32_t collision = 381;          // given
constexpr int32_t collision_type = 382;     // given
constexpr int32_t spawn_cycle_complete = 1240;
constexpr int32_t fade_in_increment = 1241;
constexpr int32_t cleared_collision = 1242;
constexpr int32_t spawn_count = 1243;
constexpr int32_t hardmode = 1244;
constexpr int32_t size = 1245;
constexpr int32_t xxx = 1246;
constexpr int32_t qmy = 1247;
constexpr int32_t grid_size = 1248;
constexpr int32_t grid_width = 1249;
constexpr int32_t grid_height = 1250;
constexpr int32_t grid_num = 1251;
constexpr int32_t j = 1252;
constexpr int32_t max_groups = 1253;
constexpr int32_t group_num = 1254;
constexpr int32_t group_container = 1255;
constexpr int32_t group_sub = 1256;
constexpr int32_t group_active = 1257;
constexpr int32_t group_fade = 1258;
constexpr int32_t group_alpha = 1259;
constexpr int32_t group_fade_trigger = 1260;

// The set-up object (chosen numbers from 300).
constexpr int32_t chap1_file = 300;
constexpr int32_t chap1_temp_ini = 301;
constexpr int32_t title_position_higher = 302;
constexpr int32_t sound_list = 303;
constexpr int32_t sound_list_timer = 304;
constexpr int32_t sound_list_count = 305;
constexpr int32_t sound_list_cleaner = 306;
constexpr int32_t alpha_title_fadein = 307;
constexpr int32_t draw_level_title = 308;
constexpr int32_t alpha_title = 309;
constexpr int32_t blackout = 310;
constexpr int32_t long_blackout = 311;
constexpr int32_t bo_alpha = 312;
constexpr int32_t merge_color_value = 313;
constexpr int32_t current_room_type = 314;
constexpr int32_t level_text = 315;
constexpr int32_t level_description = 316;
constexpr int32_t chapter_description = 317;
constexpr int32_t chapter_start = 318;
constexpr int32_t max_chapters = 319;
constexpr int32_t count = 320;
constexpr int32_t glow_alpha = 321;
constexpr int32_t glow_alpha_up = 322;
constexpr int32_t death_delay = 323;
constexpr int32_t show_fps = 324;
constexpr int32_t from_title_to_rain_room = 325;
constexpr int32_t draw_level_description = 326;
constexpr int32_t g_room_type = 327;
// The background circles' own draw alpha (not a built-in variable).
constexpr int32_t alpha = 328;
// The set-up object's working values and the variables it reads on other objects.
constexpr int32_t deadSwitch = 390;
constexpr int32_t _timer = 391;
constexpr int32_t _count = 392;
constexpr int32_t _sound = 393;
constexpr int32_t val_pos = 394;
constexpr int32_t font_42 = 395;            // also the languages object's title font
constexpr int32_t num_of_restarts = 396;    // the level controller's
// The languages object's level titles: chapter1_level_0 .. 14, chapter2_level_0 .. 10,
// chapter3_level_0 .. 9, chapter3_level_100, hardgame_level_0 .. 24.
constexpr int32_t chapter1_level_0 = 400;
constexpr int32_t chapter2_level_0 = 415;
constexpr int32_t chapter3_level_0 = 426;
constexpr int32_t chapter3_level_100 = 436;
constexpr int32_t hardgame_level_0 = 437;   // to 461

// obj_start_sound and the walls' paint sounds.
constexpr int32_t snd = 470;
constexpr int32_t snd_face3 = 471;
constexpr int32_t snd_face4 = 472;
constexpr int32_t s_emit1 = 473;   // s_emit1 .. s_emit4: 473 to 476
constexpr int32_t pitch1 = 477;    // pitch1 .. pitch4: 477 to 480
constexpr int32_t d = 481;
constexpr int32_t audio = 482;

// obj_load_save.
constexpr int32_t game_saving = 490;
constexpr int32_t saving = 491;
constexpr int32_t loading = 492;
constexpr int32_t saveid = 493;
constexpr int32_t loadid = 494;
constexpr int32_t loadbuff = 495;
constexpr int32_t savebuff = 496;
constexpr int32_t hue2 = 497;
constexpr int32_t _language = 498;

// The palette colours' targets (m_) and starting colours (c_), in the order of palette_colours.h:
// slot = first_target_colour (or first_start_colour) + the colour's position.
constexpr int32_t first_target_colour = 330;   // m_player1Color .. m_seeker_color4: 330 to 359
constexpr int32_t first_start_colour = 1300;   // c_player1Color .. c_seeker_color4: 1300 to 1329

// The languages object: its texts (each name is the first of a run of consecutive slots), the
// language they were read in and its nine fonts (font_42 above).
constexpr int32_t title_text_0 = 500;              // 3 texts
constexpr int32_t newgame_text_0 = 503;            // 6
constexpr int32_t softgame_chapter_text_0 = 509;   // 4
constexpr int32_t chapter1_text_0 = 513;           // 2
constexpr int32_t chapter2_text_0 = 515;           // 2
constexpr int32_t chapter3_text_0 = 517;           // 3
constexpr int32_t hardgame_text_0 = 520;           // 3
constexpr int32_t options_text_0 = 523;            // 16
constexpr int32_t tutorial_text_0 = 539;           // 6
constexpr int32_t notification_text_0 = 545;       // 8
constexpr int32_t chapter_title_text_0 = 553;      // 7
constexpr int32_t pause_text_0 = 560;              // 4
constexpr int32_t current_language = 564;
constexpr int32_t font_16 = 565;
constexpr int32_t font_22 = 566;
constexpr int32_t font_36 = 567;
constexpr int32_t font_60 = 568;
constexpr int32_t font_108 = 569;
constexpr int32_t font2_26 = 570;
constexpr int32_t font2_60 = 571;
constexpr int32_t font2_108 = 572;

// The background circles (their draw alpha is alpha above).
constexpr int32_t path = 575;
constexpr int32_t len = 576;
constexpr int32_t rot = 577;
constexpr int32_t rotation = 578;
constexpr int32_t complete = 579;
constexpr int32_t level_complete_spreadout = 580;
constexpr int32_t triangle = 581;
constexpr int32_t view_div = 582;

// The notices.
constexpr int32_t text = 585;
constexpr int32_t fade = 586;
constexpr int32_t active = 587;
constexpr int32_t width = 588;
constexpr int32_t height = 589;
constexpr int32_t state = 590;
constexpr int32_t current_pos = 591;
constexpr int32_t max_pos = 592;
constexpr int32_t grow_w = 593;
constexpr int32_t grow_h = 594;
constexpr int32_t grow_max_w = 595;
constexpr int32_t grow_max_h = 596;
constexpr int32_t lerpAmt = 597;
constexpr int32_t w_adjust = 598;
constexpr int32_t h_adjust = 599;
constexpr int32_t title = 600;
constexpr int32_t notice_list = 601;
constexpr int32_t current_value = 602;
constexpr int32_t list_size = 603;
// The menus' input switch.
constexpr int32_t controls = 604;

// The title screen and its menus.
constexpr int32_t wait = 605;
constexpr int32_t count_timer = 606;
constexpr int32_t screen = 607;
constexpr int32_t currentScreen = 608;
constexpr int32_t screenPos = 609;
constexpr int32_t position = 610;
constexpr int32_t posNum = 611;
constexpr int32_t currentPosition = 612;
constexpr int32_t selection = 613;
constexpr int32_t maxPosNumScreen = 614;
constexpr int32_t anim_pos = 615;
constexpr int32_t newgame_select = 616;
constexpr int32_t options_select = 617;
constexpr int32_t spooky_secret = 618;
constexpr int32_t keyboard_inputs = 619;
constexpr int32_t fade_out = 620;
constexpr int32_t b_alpha = 621;
constexpr int32_t b_alpha_cue = 622;
constexpr int32_t fade_from_black = 623;
constexpr int32_t counter = 624;
constexpr int32_t counter_time = 625;
constexpr int32_t notice_spawn = 626;
constexpr int32_t chapter_active = 627;
constexpr int32_t check_unlocks = 628;
constexpr int32_t alarm_timer = 629;
constexpr int32_t big_font = 630;
constexpr int32_t small_font = 631;
constexpr int32_t t_width = 632;
constexpr int32_t pos = 633;
constexpr int32_t _level = 634;
// Variables the menus read or write on objects of other areas.
constexpr int32_t resolution_changed = 635;   // the options menu's
constexpr int32_t ngp = 636;                  // the hard-game select's and the chapter controller's
constexpr int32_t chapter = 637;              // the chapter controller's array of chapter screens
constexpr int32_t chap_room_type = 638;       // the chapter controller's room type per screen
constexpr int32_t drawing = 639;              // a chapter screen's
constexpr int32_t s_emit = 640;               // a path enemy's emitter
constexpr int32_t opera_secret_restart_num = 641;   // the level controller's
// The options menu's settings (current_language is the languages object's slot).
constexpr int32_t os_pc = 642;
constexpr int32_t fullscreen = 643;
constexpr int32_t res_w = 644;
constexpr int32_t res_h = 645;
constexpr int32_t max_res = 646;
constexpr int32_t current_res = 647;
constexpr int32_t aa = 648;
constexpr int32_t aa_max = 649;
constexpr int32_t aa_current = 650;
constexpr int32_t deadzone_left_current = 651;
constexpr int32_t deadzone_right_current = 652;
constexpr int32_t languages = 653;
constexpr int32_t max_languages = 654;
constexpr int32_t g_lan = 655;
constexpr int32_t moved_stick = 656;
constexpr int32_t blacking_out = 657;
// The options menu's volume-bar layout.
constexpr int32_t _lineheight = 658;
constexpr int32_t _linewidth = 659;
constexpr int32_t _linetotal = 660;
constexpr int32_t _line_adjust = 661;

// The drawn texts, titles, prompts and shapes, the level-complete prompt, the death screen and the
// stick overlay (chosen numbers from 1400), with the ripple controller's variables they use and
// the level controller's variables they read.
constexpr int32_t alpha_grow = 1400;
constexpr int32_t alpha_goal = 1401;
constexpr int32_t fade_out_increment = 1402;
constexpr int32_t sound = 1403;
constexpr int32_t text_active = 1404;
constexpr int32_t con = 1405;
constexpr int32_t var_wave_amount = 1406;
constexpr int32_t var_wave_distortion = 1407;
constexpr int32_t var_wave_speed = 1408;
constexpr int32_t var_time_var = 1409;
constexpr int32_t var_mouse_pos_x = 1410;
constexpr int32_t var_mouse_pos_y = 1411;
constexpr int32_t uni_time = 1412;
constexpr int32_t uni_mouse_pos = 1413;
constexpr int32_t uni_resolution = 1414;
constexpr int32_t uni_wave_amount = 1415;
constexpr int32_t uni_wave_distortion = 1416;
constexpr int32_t uni_wave_speed = 1417;
constexpr int32_t uni_alpha = 1418;
constexpr int32_t shader_enabled = 1419;
constexpr int32_t surf = 1420;
constexpr int32_t drawn = 1421;
constexpr int32_t _controller = 1422;
constexpr int32_t _text = 1423;
constexpr int32_t str_w = 1424;
constexpr int32_t congrats_alpha = 1425;
constexpr int32_t continue_alpha = 1426;
constexpr int32_t music_alpha = 1427;
constexpr int32_t congrats_trigger = 1428;
constexpr int32_t continue_trigger = 1429;
constexpr int32_t music_trigger = 1430;
constexpr int32_t alpha_minus = 1431;
constexpr int32_t color = 1432;
constexpr int32_t wave_amt_goal = 1433;
constexpr int32_t wave_speed_goal = 1434;
constexpr int32_t lerp_amt = 1435;
constexpr int32_t aud = 1436;
constexpr int32_t aud2 = 1437;
constexpr int32_t g_chapter = 1438;
constexpr int32_t g_level = 1439;
constexpr int32_t text_w = 1440;
constexpr int32_t wall_controller = 1441;
constexpr int32_t current_level_timer = 1442;
constexpr int32_t restarting = 1443;
constexpr int32_t rest_x = 1444;
constexpr int32_t rest_y = 1445;
constexpr int32_t restx2 = 1446;
constexpr int32_t resty2 = 1447;
constexpr int32_t move_speed = 1448;
constexpr int32_t xx2 = 1449;
constexpr int32_t qm2 = 1450;
// The player bodies: heads, second and hard bodies, their trails, colliders and the ghost-body
// power-up, with the projectile pool, wall controller and effect variables they read (chosen
// numbers from 1000).
constexpr int32_t moveSpeed = 1000;
constexpr int32_t controller_id = 1001;
constexpr int32_t wall_collision = 1002;
constexpr int32_t movement_randomness = 1003;
constexpr int32_t player2_powerup = 1004;
constexpr int32_t snake = 1005;
constexpr int32_t snakeSpawned = 1006;
constexpr int32_t grid_x = 1007;
constexpr int32_t grid_y = 1008;
constexpr int32_t stickInput = 1009;
constexpr int32_t x_controller_input = 1010;
constexpr int32_t y_controller_input = 1011;
constexpr int32_t life = 1012;
constexpr int32_t stun = 1013;
constexpr int32_t invulnerability = 1014;
constexpr int32_t body_collision = 1015;
constexpr int32_t body = 1016;
constexpr int32_t player2 = 1017;
constexpr int32_t _new_age = 1018;
constexpr int32_t body_collider_max = 1019;
constexpr int32_t body_collider_num = 1020;
constexpr int32_t body_collider_counter = 1021;
constexpr int32_t body_collider_count_timer = 1022;
constexpr int32_t body_collider = 1023;
constexpr int32_t camera = 1024;
constexpr int32_t x_pos_prediction = 1025;
constexpr int32_t y_pos_prediction = 1026;
constexpr int32_t moveState = 1027;
constexpr int32_t spin = 1028;
constexpr int32_t player = 1030;
constexpr int32_t a = 1031;
constexpr int32_t f = 1032;
constexpr int32_t player_return_counter = 1033;
constexpr int32_t player_return_time = 1034;
constexpr int32_t stun_cooled_down = 1035;
constexpr int32_t keyboard_use = 1036;
constexpr int32_t _ms = 1037;
constexpr int32_t hor_axis = 1038;
constexpr int32_t vert_axis = 1039;
constexpr int32_t hardbody_dead = 1040;
constexpr int32_t stun_x = 1041;
constexpr int32_t stun_y = 1042;
constexpr int32_t move_per_sec_delta = 1043;
constexpr int32_t body_max = 1044;
constexpr int32_t draw_list = 1045;
constexpr int32_t chargeAmount = 1046;
constexpr int32_t negCharge = 1047;
constexpr int32_t dyingCharge = 1048;
constexpr int32_t alarm0Time = 1049;
constexpr int32_t destroyed = 1051;
constexpr int32_t ID = 1052;
constexpr int32_t body_x = 1053;
constexpr int32_t body_y = 1054;
constexpr int32_t charge = 1055;
constexpr int32_t shrink = 1056;
constexpr int32_t shrinkTrigger = 1057;
constexpr int32_t randomDir = 1058;
constexpr int32_t dying = 1059;
constexpr int32_t dir = 1060;
constexpr int32_t dead_speed_x = 1061;
constexpr int32_t stun_speed_x = 1062;
constexpr int32_t alarm0 = 1063;
constexpr int32_t t = 1064;
constexpr int32_t grabbed = 1065;
constexpr int32_t audioPitch = 1066;
constexpr int32_t pitch = 1067;
constexpr int32_t pitch_add = 1068;
constexpr int32_t ghostbody = 1069;
constexpr int32_t _move_speed = 1070;
constexpr int32_t _up = 1071;
constexpr int32_t _down = 1072;
constexpr int32_t _left = 1073;
constexpr int32_t _right = 1074;
constexpr int32_t _adj = 1075;
constexpr int32_t _adjvar = 1076;
constexpr int32_t layerID = 1077;
constexpr int32_t subgroupID = 1078;
constexpr int32_t projs_collision_list = 1079;
constexpr int32_t projs_collision2_list = 1080;
constexpr int32_t projs_type = 1081;
constexpr int32_t projs_x = 1082;
constexpr int32_t projs_y = 1083;
constexpr int32_t projs_active = 1084;
constexpr int32_t projs_draw = 1085;
constexpr int32_t shakeAmt = 1087;
constexpr int32_t growRate = 1088;
constexpr int32_t grow2Rate = 1089;
// The level editor: the controller, the wall and triangle editors and their layer and group
// holders (chosen numbers from 1500; i, j, k, g, xx, qm, max_wall, max_layers, max_groups, room_type,
// group, active, a, current_room_type and max_tri_up .. max_tri_right are above).
constexpr int32_t editor = 1500;
constexpr int32_t editor_max = 1501;
constexpr int32_t editor_num = 1502;
constexpr int32_t color_control = 1503;
constexpr int32_t center_screen = 1504;
constexpr int32_t screen_view = 1505;
constexpr int32_t screen_num = 1506;
constexpr int32_t side_length = 1507;
constexpr int32_t num_of_rect_wide = 1508;
constexpr int32_t num_of_rect_high = 1509;
constexpr int32_t grid = 1510;
constexpr int32_t max_subgroup_master = 1511;
constexpr int32_t current_subgroup_master = 1512;
constexpr int32_t max_room_type = 1513;
constexpr int32_t max_animation_type = 1514;
constexpr int32_t current_animation_type = 1515;
constexpr int32_t delay_ms_increment = 1516;
constexpr int32_t current_delay = 1517;
constexpr int32_t current_leadup = 1518;
constexpr int32_t current_delay_sound = 1519;
constexpr int32_t current_leadup_sound = 1520;
constexpr int32_t audio_delay = 1521;
constexpr int32_t audio_leadup = 1522;
constexpr int32_t current_id = 1523;
constexpr int32_t max_id = 1524;
constexpr int32_t wall_image = 1525;
constexpr int32_t layer = 1526;
constexpr int32_t enemy_editor = 1527;
constexpr int32_t b = 1529;
constexpr int32_t subgroup = 1530;
constexpr int32_t subgroup_master = 1531;
constexpr int32_t delay = 1532;
constexpr int32_t delay_sound = 1533;
constexpr int32_t delay_leadup = 1534;
constexpr int32_t delay_leadup_sound = 1535;
constexpr int32_t animation_type = 1536;
constexpr int32_t rect_active = 1537;
constexpr int32_t type = 1538;
constexpr int32_t angle_a = 1539;
constexpr int32_t angle_b = 1540;
constexpr int32_t angle_c = 1541;
constexpr int32_t side_a = 1542;
constexpr int32_t side_b = 1543;
constexpr int32_t side_c = 1544;
constexpr int32_t xx_size = 1545;
constexpr int32_t qm_size = 1546;
constexpr int32_t num_of_triangles_wide = 1547;
constexpr int32_t num_of_triangles_high = 1548;
constexpr int32_t num_up = 1549;
constexpr int32_t num_down = 1550;
constexpr int32_t num_left = 1551;
constexpr int32_t num_right = 1552;
constexpr int32_t triangle_pointup_xx = 1553;
constexpr int32_t triangle_pointup_qm = 1554;
constexpr int32_t triangle_pointup_active = 1555;
constexpr int32_t triangle_pointup_clicked = 1556;
constexpr int32_t triangle_pointdown_xx = 1557;
constexpr int32_t triangle_pointdown_qm = 1558;
constexpr int32_t triangle_pointdown_active = 1559;
constexpr int32_t triangle_pointdown_clicked = 1560;
constexpr int32_t triangle_left_xx = 1561;
constexpr int32_t triangle_left_qm = 1562;
constexpr int32_t triangle_left_active = 1563;
constexpr int32_t triangle_left_clicked = 1564;
constexpr int32_t triangle_right_xx = 1565;
constexpr int32_t triangle_right_qm = 1566;
constexpr int32_t triangle_right_active = 1567;
constexpr int32_t triangle_right_clicked = 1568;

// The effects: dots, flashes, fireworks, blasts and their creators' settings (chosen numbers
// from 1330 and from 1451; size, alpha, fade, count, i, xx, lerpAmt, outline, color and the ripple
// controller's variables are above).
constexpr int32_t lowRange = 1330;
constexpr int32_t highRange = 1331;
constexpr int32_t alphaDecrease = 1332;
constexpr int32_t grow = 1333;
constexpr int32_t growMax = 1334;
constexpr int32_t yy = 1335;
constexpr int32_t x1 = 1336;
constexpr int32_t y1 = 1337;
constexpr int32_t x2 = 1338;
constexpr int32_t y2 = 1339;
constexpr int32_t grow2 = 1340;
constexpr int32_t grow2Max = 1341;
constexpr int32_t bullet = 1342;
constexpr int32_t angle_1 = 1343;
constexpr int32_t angle_2 = 1344;
constexpr int32_t grow_max = 1345;
constexpr int32_t grow_done = 1346;
constexpr int32_t lifeTimer = 1347;
constexpr int32_t partMax = 1348;
constexpr int32_t col = 1349;
constexpr int32_t radius = 1350;
constexpr int32_t growAmt = 1351;
constexpr int32_t clear = 1352;
constexpr int32_t blur = 1353;
constexpr int32_t offset_per_frame = 1354;
constexpr int32_t number = 1355;
constexpr int32_t shape = 1356;
constexpr int32_t grow_size = 1357;
constexpr int32_t alpha_fade = 1358;
constexpr int32_t sound_activated = 1359;
constexpr int32_t jitter = 1360;
constexpr int32_t angle1 = 1361;
constexpr int32_t angle2 = 1362;
constexpr int32_t _x1 = 1363;
constexpr int32_t _y1 = 1364;
constexpr int32_t _x2 = 1365;
constexpr int32_t _y2 = 1366;
constexpr int32_t _width = 1367;
// The ripple controller.
constexpr int32_t var_resolution_x = 1368;
constexpr int32_t var_resolution_y = 1369;
constexpr int32_t var_alpha = 1370;
constexpr int32_t full_screen_effect = 1371;
// The notes and the shadow casters' outline.
constexpr int32_t grow_rate = 1372;
constexpr int32_t grower_rate = 1373;
constexpr int32_t growing = 1374;
constexpr int32_t cast_points = 1375;
constexpr int32_t cast_x = 1376;
constexpr int32_t cast_y = 1377;
// The triangle outlines, the line drawings and the background dots.
constexpr int32_t x_1 = 1378;
constexpr int32_t y_1 = 1379;
constexpr int32_t dir_1 = 1380;
constexpr int32_t x_2 = 1381;
constexpr int32_t y_2 = 1382;
constexpr int32_t length_2 = 1383;
constexpr int32_t dir_2 = 1384;
constexpr int32_t x_3 = 1385;
constexpr int32_t y_3 = 1386;
constexpr int32_t length_3 = 1387;
constexpr int32_t dir_3 = 1388;
constexpr int32_t x_coords = 1389;
constexpr int32_t y_coords = 1390;
constexpr int32_t dirs = 1391;
constexpr int32_t surface_alpha = 1392;
constexpr int32_t length = 1393;
constexpr int32_t cross_hatch = 1394;
constexpr int32_t time_to_fade = 1395;
constexpr int32_t stay_alive = 1396;
constexpr int32_t dead = 1397;
constexpr int32_t total_points = 1398;
constexpr int32_t dots = 1399;
// The shadow casters and the lights.
constexpr int32_t side_length_1 = 1451;
constexpr int32_t side_length_2 = 1452;
constexpr int32_t dirr = 1453;
constexpr int32_t dirre = 1454;
constexpr int32_t tempx = 1455;
constexpr int32_t tempy = 1456;
constexpr int32_t max_points = 1457;
constexpr int32_t lightsurface = 1458;
constexpr int32_t lightmap = 1459;
constexpr int32_t r = 1460;
constexpr int32_t brightness = 1461;

// The level controller and the objects its scripts make or touch (chosen numbers from 1100).
// wall_controller is the number of the layer being run; current_wall (above) holds the layers'
// wall controllers.
constexpr int32_t mode = 1100;
constexpr int32_t walls_complete = 1101;
constexpr int32_t wall_list = 1102;
constexpr int32_t wall_num = 1103;
constexpr int32_t enemy_count = 1104;
// The enemies' shared scripts (chosen numbers from 2100).
constexpr int32_t offscreen = 2100;
constexpr int32_t shot_cue = 2101;
// The path enemies.
constexpr int32_t pathStartX = 2102;
constexpr int32_t pathStartY = 2103;
constexpr int32_t pathClone = 2104;
constexpr int32_t pathNumber = 2105;
constexpr int32_t paused = 2106;
constexpr int32_t attack = 2107;
constexpr int32_t hit = 2108;
constexpr int32_t spawnSize = 2109;
constexpr int32_t spawnGrow = 2110;
constexpr int32_t timeToSpawn = 2111;
constexpr int32_t mask = 2112;
constexpr int32_t file = 1105;
constexpr int32_t room_current = 1106;
constexpr int32_t restart = 1107;
constexpr int32_t shake = 1109;
constexpr int32_t timer_active = 1110;
constexpr int32_t opera_cue = 1111;
constexpr int32_t chap3_level = 1112;
constexpr int32_t audio_level_complete = 1113;
constexpr int32_t sorry = 1114;
constexpr int32_t g_current_chapter = 1115;
constexpr int32_t g_current_level = 1116;
constexpr int32_t g_hard_mode = 1117;
constexpr int32_t g_coop_mode = 1118;
constexpr int32_t _levels_completed = 1119;
constexpr int32_t bb = 1120;
constexpr int32_t vib = 1121;
constexpr int32_t room_selection = 1122;
// The wall fade-in timer.
constexpr int32_t _spawned = 1123;
// The player camera.
constexpr int32_t lerp_increment = 1124;
// The zoom, follow and positional cameras (count, counter, active and alpha are above).
constexpr int32_t wv = 2040;
constexpr int32_t hv = 2041;
constexpr int32_t xv = 2042;
constexpr int32_t yv = 2043;
constexpr int32_t zoom_multiplier = 2044;
constexpr int32_t width_growth = 2045;
constexpr int32_t height_growth = 2046;
constexpr int32_t zoom_delay_time = 2047;
constexpr int32_t wview_goal = 2048;
constexpr int32_t hview_goal = 2049;
constexpr int32_t view_speed = 2050;
constexpr int32_t view_speed_end = 2051;
constexpr int32_t view_speed_increment = 2052;
constexpr int32_t camera_following = 2053;
constexpr int32_t x_space = 2054;
constexpr int32_t y_space = 2055;
constexpr int32_t x_dist = 2056;
constexpr int32_t y_dist = 2057;
// The layered walls, their layer and group records, the delayed sound (chosen numbers from 1700;
// layerID and subgroupID are above).
constexpr int32_t groupID = 1700;
constexpr int32_t totalObjects = 1701;
constexpr int32_t delay_cue = 1702;
constexpr int32_t delay_destroy = 1703;
constexpr int32_t fade_timer = 1704;
constexpr int32_t rad = 1705;
constexpr int32_t inst = 1706;
constexpr int32_t spawn_spot = 1707;
// The divider.
constexpr int32_t time_to_rot = 1708;
constexpr int32_t goal_max = 1709;
constexpr int32_t rot_goal = 1710;
constexpr int32_t rotating = 1711;
// The single-circle bodies, the art bodies, the snake bodies, the worm and the rescue pick-up
// (chosen numbers from 1760).
constexpr int32_t alarm1 = 1760;
constexpr int32_t alarm2 = 1761;
constexpr int32_t alarm3 = 1762;
constexpr int32_t alarm1Time = 1763;
constexpr int32_t player_dead = 1764;
constexpr int32_t randomSpeed = 1765;
constexpr int32_t rand = 1766;
constexpr int32_t bulletMode = 1767;
constexpr int32_t chargeTrail = 1768;
constexpr int32_t stun_lock = 1769;
constexpr int32_t blend_mode = 1770;
constexpr int32_t maxCoords = 1771;
constexpr int32_t XX = 1772;
constexpr int32_t YY = 1773;
constexpr int32_t QM = 1774;
constexpr int32_t headSize = 1775;
constexpr int32_t headtail = 1776;
constexpr int32_t worm_body = 1777;
constexpr int32_t shadow_body = 1778;
constexpr int32_t shadow_head = 1779;
constexpr int32_t obj = 1780;
constexpr int32_t gelshape = 1781;
constexpr int32_t time_until_spawn = 1782;
constexpr int32_t body1 = 1783;
// The wall controller's working variables, the objects its entries stand for and the wall objects
// (chosen numbers from 1624). The wall index of an object that stands in for a wall is its
// spawn_spot (with the layered walls' numbers).
constexpr int32_t w_type = 1624;
constexpr int32_t _group = 1625;
constexpr int32_t ball_size = 1626;
constexpr int32_t new_path = 1627;
constexpr int32_t tri = 1628;
constexpr int32_t burst = 1629;
constexpr int32_t turt = 1630;
constexpr int32_t path_enemy = 1631;
constexpr int32_t rail_wall = 1632;
constexpr int32_t triangle_wall = 1634;
constexpr int32_t burst_wall = 1635;
constexpr int32_t turtle_wall = 1636;
constexpr int32_t path_wall = 1637;
constexpr int32_t h = 1638;
constexpr int32_t group_number = 1640;
constexpr int32_t path_main = 1642;
constexpr int32_t path_type = 1643;
constexpr int32_t active_num = 1644;
constexpr int32_t pitch_increment = 1645;
constexpr int32_t pitch_range = 1646;
// The rooms' creation code: what it sets on the instances it makes or on placed ones.
constexpr int32_t rot_hasten_circ = 1125;
constexpr int32_t follows = 1126;
constexpr int32_t quick_circ_rad = 1127;
constexpr int32_t followID = 1128;
constexpr int32_t player_speed = 1129;
constexpr int32_t fade_in_alpha_shrink = 1131;
constexpr int32_t shot_speed = 1138;
// The drawn boundaries.
constexpr int32_t x1_goal = 1139;
constexpr int32_t x2_goal = 1140;
constexpr int32_t y1_goal = 1141;
constexpr int32_t y2_goal = 1142;
constexpr int32_t fade_time = 1143;
constexpr int32_t setup_complete = 1144;
constexpr int32_t draw_shadow = 1145;
// The colour-change scene's controller, and what it sets on its circle.
constexpr int32_t max_squares = 1146;
constexpr int32_t square_size = 1147;
constexpr int32_t square_speed = 1148;
constexpr int32_t halfway = 1149;
constexpr int32_t halfway_num = 1150;
constexpr int32_t alpha_squares = 1151;
constexpr int32_t spawn = 1152;
constexpr int32_t black = 1153;
constexpr int32_t black_trigger = 1154;
constexpr int32_t black_alpha = 1155;
constexpr int32_t uni_shader_strength = 1156;
constexpr int32_t c = 1157;
constexpr int32_t cued = 1158;
constexpr int32_t hor_speed = 1159;
constexpr int32_t alphaGrow = 1160;
// The instance projectiles: their flight, weave, trail and homing (chosen numbers from 1970).
constexpr int32_t double_speed = 1970;
constexpr int32_t trailNum = 1971;
constexpr int32_t bulletTrail = 1972;
constexpr int32_t trailEveryNumFrames = 1973;
constexpr int32_t maxTrailNum = 1974;
constexpr int32_t trailMaxed = 1975;
constexpr int32_t trailSize = 1976;
constexpr int32_t particle = 1977;
constexpr int32_t j_alpha = 1978;
constexpr int32_t alphaVar = 1979;
constexpr int32_t jGrow = 1980;
constexpr int32_t sine = 1981;
constexpr int32_t sineNum = 1982;
constexpr int32_t sineTrigger = 1983;
constexpr int32_t range = 1984;
constexpr int32_t dirChange = 1985;
constexpr int32_t target = 1986;
constexpr int32_t target_x = 1987;
constexpr int32_t target_y = 1988;
constexpr int32_t Turn_Speed = 1989;
constexpr int32_t maxSpeed = 1990;
constexpr int32_t trail_draw = 1991;
constexpr int32_t juked = 1992;
constexpr int32_t in_radius = 1993;
constexpr int32_t juke_counter = 1994;
constexpr int32_t line_drawing = 1995;
constexpr int32_t Target_Direction = 1996;
constexpr int32_t diff = 1997;
constexpr int32_t speed_timer = 1998;
constexpr int32_t speeding = 1999;
constexpr int32_t speed_max = 2000;
constexpr int32_t number_increase = 2001;
constexpr int32_t surfaceDraw = 2002;
// The decorations, the spawn marker, the blurs, shake and vibration, the lit rooms and the post-process.
constexpr int32_t current_x = 2180;
constexpr int32_t current_y = 2181;
constexpr int32_t x_coord = 2182;
constexpr int32_t y_coord = 2183;
constexpr int32_t line_dir = 2184;
constexpr int32_t num_pos = 2185;
constexpr int32_t rot_number = 2186;
constexpr int32_t rotate_replacement = 2187;
constexpr int32_t _val = 2188;
constexpr int32_t enemy = 2189;
constexpr int32_t enemyChoice = 2190;
constexpr int32_t spitter_spawn = 2191;
constexpr int32_t spitter_ID = 2192;
constexpr int32_t screen_width = 2193;
constexpr int32_t screen_height = 2194;
constexpr int32_t uni_radial_blur_offset = 2195;
constexpr int32_t uni_radial_brightness = 2196;
constexpr int32_t uni_invert_strength = 2197;
constexpr int32_t var_radial_blur_offset = 2198;
constexpr int32_t var_radial_brightness = 2199;
constexpr int32_t var_invert_strength = 2200;
constexpr int32_t blurring = 2201;
constexpr int32_t completed = 2202;
constexpr int32_t moving_right = 2203;
constexpr int32_t fade_in = 2204;
constexpr int32_t fade_in_alpha = 2205;
constexpr int32_t alpha_shrink = 2206;
constexpr int32_t room_3_complete = 2207;
constexpr int32_t light_switch = 2208;
constexpr int32_t alpha_max = 2209;
constexpr int32_t prev_choice = 2210;
constexpr int32_t choice = 2211;
constexpr int32_t on = 2212;
constexpr int32_t sha_rubyTextureSize = 2213;
constexpr int32_t fxaa_on = 2214;
constexpr int32_t fxaa_strength = 2215;
constexpr int32_t hardgame_event = 2216;
constexpr int32_t hardgame_text = 2217;
constexpr int32_t the_ngp = 2218;
constexpr int32_t surf_own = 2219;
// The projectile trail controller's store and draw pass (chosen numbers from 2003).
constexpr int32_t max_array = 2003;
constexpr int32_t part_max = 2004;
constexpr int32_t proj_id = 2005;
constexpr int32_t part_xx = 2006;
constexpr int32_t part_qm = 2007;
constexpr int32_t half_size = 2008;
constexpr int32_t num_of_max_parts = 2009;
constexpr int32_t projectile_controller = 2010;
constexpr int32_t alphaVar_increment = 2011;
constexpr int32_t draw_num = 2012;
constexpr int32_t draw_num_increment = 2013;
// Chosen ranges still free: projectiles 1900-2039, cameras 2040-2099, path enemies 2100-2179,
// decorations 2220-2239, snakes 2240-2299, lethal lines 2300-2399, turtles 2400-2499,
// obstacles 2500-2599, turrets 2600-2699, triangles and orbs 2700-2749 and 2800-2804, menus
// 2750-2774 and 3070-3079, editor 2775-2799, chapter select 2805-2849, story 2850-2959 and
// 2960-3059 (its first part 2850-2919 and 2960-2999; its second 2920-2959 and 3000-3059, the
// endings, thunder and secrets 2920-2939 and 3000-3029, the new age, who-am-I and rooster death
// 2940-2959 and 3030-3059), turtles 3060-3069; 3080-3099 are spare.
constexpr int32_t slot_count = 3100;

}  // namespace instance_slot
