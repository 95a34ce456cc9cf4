#pragma once
// Room changes, ending, restarting, saving and loading the game, the transition stubs and sleep.
// The room built-ins only set the pending room change; the frame tick acts on it after the frame.
#include <cstdint>

#include "core/builtin_registry.h"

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
