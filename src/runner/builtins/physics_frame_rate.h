#pragma once
// The frame rate physics converts per-frame quantities with: the frame timer's rate truncated to a
// whole number on the game-speed clock (the layer model), else the current room's speed. False
// outside a room.
#include <cstdint>

bool Physics_FrameRate(int32_t& rate);
