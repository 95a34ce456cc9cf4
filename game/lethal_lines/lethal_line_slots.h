#pragma once
// The lethal lines' and electric objects' own variables, from their chosen range (instance slots
// 2300-2399, globals 200-209). The names they share with other areas (active, rot, length, alpha,
// player, dir, rad, state, audio, xx2, qm2, ...) keep their slots in game/foundation.
#include <cstdint>

namespace instance_slot {

// Lethal lines, chosen numbers from 2300.
constexpr int32_t rot_max = 2300;
constexpr int32_t rot_min = 2301;
constexpr int32_t hasten_active = 2302;
constexpr int32_t circ_width = 2303;
constexpr int32_t sound_entered = 2304;
// Electric objects.
constexpr int32_t circ = 2310;
constexpr int32_t line_length = 2311;
constexpr int32_t line_spacing = 2312;
constexpr int32_t max_lines = 2313;
constexpr int32_t xx1 = 2314;
constexpr int32_t yy1 = 2315;
constexpr int32_t yy2 = 2316;
constexpr int32_t qm1 = 2317;
constexpr int32_t firing_active_timer = 2318;
constexpr int32_t firing_timer = 2319;
constexpr int32_t move_speed_max = 2320;
constexpr int32_t turn_speed = 2321;
constexpr int32_t dir_rot = 2322;
constexpr int32_t line_xx = 2323;
constexpr int32_t line_yy = 2324;
constexpr int32_t flash = 2325;

}  // namespace instance_slot
