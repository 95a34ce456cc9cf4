#pragma once
// The frame rate physics converts per-frame quantities with: the frame timer's rate truncated to a
// whole number on the game-speed clock (the layer model), else the room's speed.
#include <cstdint>

class CGameRoom;

int32_t Physics_FrameRate(const CGameRoom& room);
