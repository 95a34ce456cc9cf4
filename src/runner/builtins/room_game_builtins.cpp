/*
 * Hands script calls about rooms, the game's end and restart, and saved games on to the room
 * commands, the room table and the save service. The handlers that give a command leave the result
 * untouched, while the neighbour queries and the transition stubs set one. Saves are made through
 * a direct call, whereas loads are queued with the save service.
 */
#include "runner/builtins/room_game_builtins.h"

#include "core/pending_room_change.h"
#include "core/argument_getters.h"
#include "core/timing.h"
#include "core/value.h"
#include "runner/rooms/game_save_service.h"
#include "runner/rooms/room_commands.h"
#include "runner/rooms/room_table.h"

namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;

}  // namespace

// The script handler calls this as well, so compiled code and scripts take the same path.
void room_goto_next_typed() { Command_GotoNextRoom(); }

void game_end_typed() { Command_EndGame(); }

GS_BUILTIN_HANDLER(room_goto)
{
    Command_GotoRoom(Arg_GetInt32(args, 0));
}

GS_BUILTIN_HANDLER(room_goto_previous)
{
    Command_GotoPreviousRoom();
}

GS_BUILTIN_HANDLER(room_goto_next)
{
    room_goto_next_typed();
}

GS_BUILTIN_HANDLER(room_previous)
{
    const int32_t room = Arg_GetInt32(args, 0);
    // The neighbour is asked for only once the room is known to exist; a missing room answers -1.
    result.SetReal(Room_Exists(room) ? Room_Previous(room) : -1);
}

GS_BUILTIN_HANDLER(room_next)
{
    const int32_t room = Arg_GetInt32(args, 0);
    result.SetReal(Room_Exists(room) ? Room_Next(room) : -1);
}

GS_BUILTIN_HANDLER(room_restart)
{
    Command_RestartRoom();
}

GS_BUILTIN_HANDLER(game_end)
{
    game_end_typed();
}

GS_BUILTIN_HANDLER(game_restart)
{
    Command_RestartGame();
}

GS_BUILTIN_HANDLER(game_load)
{
    const char* name = Arg_GetString(args, 0);
    GameSave().QueueLoadFile(name);
}

GS_BUILTIN_HANDLER(game_save)
{
    const char* name = Arg_GetString(args, 0);
    GameSave().SaveToFile(name);
}

GS_BUILTIN_HANDLER(game_save_buffer)
{
    const int32_t buffer = Arg_GetInt32(args, 0);
    GameSave().SaveToBuffer(buffer);
}

GS_BUILTIN_HANDLER(game_load_buffer)
{
    const int32_t buffer = Arg_GetInt32(args, 0);
    GameSave().QueueLoadBuffer(buffer);
}

GS_BUILTIN_HANDLER(transition_define)
{
    // A fixed answer; the arguments are not read.
    result.SetReal(-1);
}

GS_BUILTIN_HANDLER(transition_exists)
{
    result.SetReal(-1);
}

GS_BUILTIN_HANDLER(sleep)
{
    // The microseconds are a 32-bit product, wrapping as it does (a sleep from about 36 minutes
    // turns negative and returns at once), widened afterwards.
    const auto product = static_cast<uint32_t>(Arg_GetInt32(args, 0)) * static_cast<uint32_t>(kMicrosecondsPerMillisecond);
    // The factors are unsigned because signed overflow would be undefined. For 2147484 ms the
    // product is 2147484000, which becomes -2147483296 as a signed 32-bit number.
    Timing_Sleep(int64_t{static_cast<int32_t>(product)});
}
