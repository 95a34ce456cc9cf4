#pragma once
// Room changes, ending, restarting, saving and loading the game, the transition stubs and sleep.
// The room built-ins only set the pending room change; the frame tick acts on it after the frame.
#include <cstdint>

#include "runner/builtins/collision_builtins.h"

GS_BUILTIN_HANDLER(room_goto);
GS_BUILTIN_HANDLER(room_goto_previous);
GS_BUILTIN_HANDLER(room_goto_next);
GS_BUILTIN_HANDLER(room_previous);
GS_BUILTIN_HANDLER(room_next);
GS_BUILTIN_HANDLER(room_restart);
GS_BUILTIN_HANDLER(game_end);
GS_BUILTIN_HANDLER(game_restart);
GS_BUILTIN_HANDLER(game_load);
GS_BUILTIN_HANDLER(game_save);
GS_BUILTIN_HANDLER(game_save_buffer);
GS_BUILTIN_HANDLER(game_load_buffer);
GS_BUILTIN_HANDLER(transition_define);
GS_BUILTIN_HANDLER(transition_exists);
GS_BUILTIN_HANDLER(sleep);

// What compiled code calls directly: room_goto_next, and game_end (pending room change -100).
void room_goto_next_typed();
void game_end_typed();

// The saved game, provided by the save module (the game-save record, the buffer table and the
// save area). Until it installs itself the save and load built-ins do nothing.
struct GameSaveSeams {
    // Writes the record into a new buffer and that to the named file in the save area.
    void (*saveToFile)(const char* name) = nullptr;
    // Writes the record into the buffer at its position; false for a missing buffer.
    bool (*saveToBuffer)(int32_t buffer) = nullptr;
    // Reads the named file (null: no name given) and queues it for loading at the next frame.
    void (*queueLoadFile)(const char* name) = nullptr;
    // Queues the buffer for loading at the next frame; false when refused.
    bool (*queueLoadBuffer)(int32_t buffer) = nullptr;
};
extern GameSaveSeams g_GameSaveSeams;
