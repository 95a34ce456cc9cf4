/*
 * Records each requested room move as a pending change in the game state. The relative moves check
 * for the end of the room order, then pass their target to Command_GotoRoom. A failed move reports
 * its error and leaves the abort value pending.
 */
#include "runner/rooms/room_commands.h"

#include <cstdio>

#include "core/error_report.h"
#include "core/game_state.h"
#include "runner/rooms/current_room.h"
#include "core/pending_room_change.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/room_table.h"

namespace {

// The move cannot be made: a fatal runtime error, and the game ends after the frame.
void FailMove(const char* message)
{
    Error_ReportRuntime(message, true);
    GameState_Get().pendingRoomChange = kRoomChangeAbort;
}

void FailMissingRoom(int32_t room)
{
    // The fixed text takes 24 characters and an int32_t at most 11, so with the terminator 36 of
    // the 64 bytes suffice.
    char message[64];
    std::snprintf(message, sizeof message, "Unexisting room number: %d", room);
    FailMove(message);
}

}  // namespace

void Command_GotoRoom(int32_t room)
{
    GameState_Get().pendingRoomChange = room;
    GameState_Get().transitionKind = 0;
    // Tested after the write above: the abort value must replace the missing room's number, not be
    // overwritten by it.
    if (!Room_Exists(room))
        FailMissingRoom(room);
}

void Command_GotoPreviousRoom()
{
    if (RoomsState_Get().currentRoomIndex == Room_First()) {
        FailMove("Moving to previous room before the first room.");
        return;
    }
    Command_GotoRoom(Room_Previous(RoomsState_Get().currentRoomIndex));
}

void Command_GotoNextRoom()
{
    if (RoomsState_Get().currentRoomIndex == Room_Last()) {
        FailMove("Moving to next room after the last room.");
        return;
    }
    Command_GotoRoom(Room_Next(RoomsState_Get().currentRoomIndex));
}

void Command_RestartRoom()
{
    GameState_Get().pendingRoomChange = RoomsState_Get().currentRoomIndex;
    GameState_Get().transitionKind = 0;
    if (!Room_Exists(RoomsState_Get().currentRoomIndex))
        FailMissingRoom(RoomsState_Get().currentRoomIndex);
}
