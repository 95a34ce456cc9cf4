#pragma once
// What the two halves of the hard game's walk share: its rooms, where the halves meet, and the
// levels that take longer than those where the bodies are placed.
#include <cstdint>

#include "game/levels/walk_road.h"

namespace hard_game_road {

// The hard game's 25 levels in room order, room_hardmode (67) to room_electricfence (91).
constexpr int32_t kFirstLevel = 67;
constexpr int32_t kLastLevel = 91;
constexpr int kLevels = kLastLevel - kFirstLevel + 1;
// The first half of the walk ends, and the second begins, in room_evil_lines_3against5.
constexpr int32_t kHalfway = 81;

// Levels that take longer than those where the bodies are placed: a seeker's circle carries the
// head across the room at 1.5 to 3 pixels a step (room_soughtafter, room_stareatthecircle,
// room_electricfence), room_threecircles ends with its large ring's second counted lap, about
// 2,500 steps in, and the three spitters of room_teodricshermits are pushed home one after another.
constexpr int kLongLevelFrames = 4000;
constexpr int32_t kLongLevels[] = {79, 87, 88, 89, 91};

inline void AllowLongLevels(walk_road::Road& road)
{
    for (int32_t level : kLongLevels) road.longLevels[level] = kLongLevelFrames;
}

}  // namespace hard_game_road
