#pragma once
// The runner's save module behind game_save, game_save_buffer, game_load and game_load_buffer
// (GameSaveService): the record of game_save_record.h written into a buffer or a save-area file,
// and loads queued to be applied at the start of the next frame.
#include <cstdint>

#include "core/pass_slot.h"

class GameSaveService;

// The queue: the buffer waiting to be loaded (-1 none) and the buffer that a file load made (-1
// none), freed once applied.
struct GameSaveState {
    int32_t queuedBuffer = -1;
    int32_t fileLoadBuffer = -1;
};
extern constinit PassSlot<GameSaveState> GameSavePass;   // the game pass's member
inline GameSaveState& GameSaveState_Get() { return GameSavePass.Get(); }

// The module that Runner_Wire installs.
GameSaveService& GameSave_Runner();

// Reads a record at the buffer's position and, when it reads whole, replaces the running game
// with it; false (the game untouched) for a missing buffer or a refused record.
bool GameSave_LoadFromBuffer(int32_t buffer);
