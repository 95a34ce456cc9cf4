#pragma once
// The room change asked for during the frame (RoomsState::pendingRoomChange), acted on by the frame
// tick after the frame body: -1 none, a room index to switch to, or one of the special values below.
// Room commands, the game commands and the error path write it; the event dispatch reads it to hold
// back events while a change is pending.
#include <cstdint>

#include "runner/rooms/rooms_state.h"

constexpr int32_t kRoomChangeNone = -1;
constexpr int32_t kRoomChangeRestart = -200;
// kRoomChangeEndGame (-100) and kRoomChangeAbort (-400) are in core/error_report.h.

inline bool Room_ChangePending() { return RoomsState_Get().pendingRoomChange != kRoomChangeNone; }
