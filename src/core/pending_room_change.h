#pragma once
// The room change asked for during the frame (GameState::pendingRoomChange), acted on by the frame
// tick after the frame body: -1 none, a room index to switch to, or one of the special values below.
// Room commands, the game commands, the window's close and the error path write it; the event
// dispatch reads it to hold back events while a change is pending.
#include <cstdint>

#include "core/game_state.h"

constexpr int32_t kRoomChangeNone = -1;
constexpr int32_t kRoomChangeEndGame = -100;
constexpr int32_t kRoomChangeRestart = -200;
// A fatal error ends the game after the frame.
constexpr int32_t kRoomChangeAbort = -400;

inline bool Room_ChangePending() { return GameState_Get().pendingRoomChange != kRoomChangeNone; }

// game_end and game_restart (the window's close ends a game launched by the player as game_end does).
inline void Command_EndGame() { GameState_Get().pendingRoomChange = kRoomChangeEndGame; }
inline void Command_RestartGame() { GameState_Get().pendingRoomChange = kRoomChangeRestart; }
