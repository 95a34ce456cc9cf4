#pragma once
// Room changes asked for by the game (room_goto and its relatives; game_end and game_restart are in
// core/pending_room_change.h). They only set the pending room change, which the frame tick acts on
// after the frame; a move to a room that does not exist, or past either end of the room order, is
// a fatal runtime error that ends the game after the frame (pending change -400).
#include <cstdint>

// room_goto: the pending change becomes `room`, the transition kind 0.
void Command_GotoRoom(int32_t room);
// room_goto_previous, room_goto_next: the room before or after the current one in the room order.
void Command_GotoPreviousRoom();
void Command_GotoNextRoom();
// room_restart: the current room again.
void Command_RestartRoom();
