#include "runner/rooms/room_commands.h"

#include <cstdio>

#include "core/error_report.h"
#include "core/game_state.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/pending_room.h"
#include "runner/rooms/room_table.h"

namespace {

// The move cannot be made: a fatal runtime error, and the game ends after the frame.
void FailMove(const char* message)
{
    Error_ReportRuntime(message, true);
    PendingRoomChange = kRoomChangeAbort;
}

void FailMissingRoom(int32_t room)
{
    char message[64];
    std::snprintf(message, sizeof message, "Unexisting room number: %d", room);
    FailMove(message);
}

}  // namespace

void Command_GotoRoom(int32_t room)
{
    PendingRoomChange = room;
    g_GameState.transitionKind = 0;
    if (!Room_Exists(room))
        FailMissingRoom(room);
}

void Command_GotoPreviousRoom()
{
    if (CurrentRoomIndex == Room_First()) {
        FailMove("Moving to previous room before the first room.");
        return;
    }
    Command_GotoRoom(Room_Previous(CurrentRoomIndex));
}

void Command_GotoNextRoom()
{
    if (CurrentRoomIndex == Room_Last()) {
        FailMove("Moving to next room after the last room.");
        return;
    }
    Command_GotoRoom(Room_Next(CurrentRoomIndex));
}

void Command_RestartRoom()
{
    PendingRoomChange = CurrentRoomIndex;
    g_GameState.transitionKind = 0;
    if (!Room_Exists(CurrentRoomIndex))
        FailMissingRoom(CurrentRoomIndex);
}

void Command_EndGame() { PendingRoomChange = kRoomChangeEndGame; }

void Command_RestartGame() { PendingRoomChange = kRoomChangeRestart; }
