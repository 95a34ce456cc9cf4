#pragma once
// The instance variables of the rail enemy, the paint path, the ring shooters, the trackers, the
// trail-laying turret and the placeholder enemy that no other area names (chosen numbers from
// 2113 to 2179; one name, one slot on every instance).
#include <cstdint>

namespace instance_slot {

// The trackers.
constexpr int32_t head_size = 2113;
constexpr int32_t grow_increment = 2114;
constexpr int32_t grow_trigger = 2115;
constexpr int32_t frame_num = 2116;
constexpr int32_t g_state = 2117;
constexpr int32_t turn_speed = 2118;
constexpr int32_t audio2 = 2119;
constexpr int32_t egg_timer = 2120;
constexpr int32_t egg_trigger = 2121;
constexpr int32_t turn_radius = 2122;
// The paint path.
constexpr int32_t coll_active = 2123;
constexpr int32_t destroy = 2124;
constexpr int32_t length_small = 2125;
constexpr int32_t coll_dist = 2126;
constexpr int32_t active_grow = 2127;
constexpr int32_t active_grow_alpha = 2128;
constexpr int32_t active_grow_max = 2129;
// The rail enemy; auto_rail is also the projectile controller's flag of the same name.
constexpr int32_t path_start_speed = 2130;
constexpr int32_t touched = 2131;
constexpr int32_t touchCounter = 2132;
constexpr int32_t player_2_color = 2133;
constexpr int32_t path_ending = 2134;
constexpr int32_t pathPointPos = 2135;
constexpr int32_t time_between_points_spawn = 2136;
constexpr int32_t spawning = 2137;
constexpr int32_t collider = 2138;
constexpr int32_t initPitch = 2139;
constexpr int32_t blip_audio = 2140;
constexpr int32_t emitter_spawned = 2141;
constexpr int32_t auto_rail = 2142;
// The placeholder enemy.
constexpr int32_t enemyType = 2143;
// The trail-laying turret.
constexpr int32_t max_length = 2144;
constexpr int32_t warmup_time = 2145;
constexpr int32_t proj_x = 2146;
constexpr int32_t proj_y = 2147;
constexpr int32_t lenn = 2148;
constexpr int32_t numm = 2149;
constexpr int32_t circ = 2150;
constexpr int32_t delete_list = 2151;
constexpr int32_t collision_circ_size = 2152;
// The ring shooters.
constexpr int32_t spawnShrink = 2153;
constexpr int32_t thing = 2154;
constexpr int32_t xpos = 2155;
constexpr int32_t ypos = 2156;
constexpr int32_t colorMerge = 2157;
constexpr int32_t colorSwitch = 2158;
constexpr int32_t blah = 2159;
constexpr int32_t z = 2160;
constexpr int32_t player_near = 2161;
constexpr int32_t fire = 2162;

}  // namespace instance_slot
