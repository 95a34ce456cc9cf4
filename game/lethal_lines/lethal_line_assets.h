#pragma once
// The assets the lethal lines' code names that the shared asset table does not list yet, by their
// index in the game's container (a test checks each name against the container).
#include <cstdint>

namespace lethal_asset {

constexpr int32_t obj_electric_rectangle = 112;
constexpr int32_t obj_electricfence_circle_big = 118;
constexpr int32_t obj_lethal_line_follow_hard = 155;
constexpr int32_t obj_lethal_line_slow = 156;
constexpr int32_t obj_lethal_line_slower = 159;
constexpr int32_t obj_line_enemy_center = 191;
constexpr int32_t obj_line_enemy_cross = 192;
constexpr int32_t obj_line_enemy_faster = 195;
constexpr int32_t obj_electric_parent = 313;
constexpr int32_t snd_bullet = 37;
constexpr int32_t room_evil_line = 76;

}  // namespace lethal_asset
