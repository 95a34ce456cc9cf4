#pragma once
// Entering and leaving rooms, and starting and ending the game. A room is entered by building a
// playing copy of its template (or resuming the kept copy of a persistent room); persistent
// instances are carried from the room left into the room entered.
#include <cstdint>

#include "platform/service_slot.h"

// Ends the process when a headless run has run its first room creation code. Tests put in their
// own to watch the run end; without one the process ends as every early end does (the exit
// flushes, then no static destructor runs).
class HeadlessExit {
public:
    virtual ~HeadlessExit() = default;
    virtual void Exit(int code) = 0;
};
// Installing null puts back the process exit.
extern constinit ServiceSlot<HeadlessExit> HeadlessExits;

// Builds the event lists, resets the game values and enters the first room of the room order
// (unless the game waits for the remote debugger).
void Run_StartGame();
// Enters the first room of the room order (and at once the room that room asked for while it
// started).
void Run_EnterFirstRoom();
// Leaves the room (ending the game) and drops every kept room copy.
void Run_EndGame();
// Enters room `index`; `first` for the first room of a game.
void Run_StartRoom(int32_t index, bool first);
// Leaves the current room; `ending` when the game ends.
void Run_EndRoom(bool ending);
// Leaves the current room and enters room `index`.
void SwitchRoom(int32_t index);
// At shut-down: deletes the carried persistent-instance copies.
void Run_FreeCarriedInstances();
