#pragma once
// The views' update of each frame, before they are drawn: each visible view follows what it
// follows (through its camera in camera mode), and the port scale becomes the size of the target
// the views are drawn into over the extent of the visible views' ports.
#include <cstdint>

class CGameRoom;

void Room_UpdateViews(CGameRoom& room, int32_t targetWidth, int32_t targetHeight);
