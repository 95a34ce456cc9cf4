#pragma once
// Entering and leaving rooms, and starting and ending the game. A room is entered by building a
// playing copy of its template (or resuming the kept copy of a persistent room); persistent
// instances are carried from the room left into the room entered.
#include <cstdint>

// What room switching hands to other layers; unset hooks do nothing. exitProcess ends the process
// (std::exit when unset): a headless run ends after the first room creation code.
struct RoomSwitchHooks {
    void (*clearInput)() = nullptr;
    void (*roomLayersStart)() = nullptr;
    void (*roomLayersEnd)() = nullptr;
    void (*gameStartExtensions)() = nullptr;
    void (*gameEndCleanup)() = nullptr;   // cursor, sounds, text state, collector
    void (*exitProcess)(int code) = nullptr;
};
RoomSwitchHooks& RoomSwitch_Hooks();

// Builds the event lists, resets the game values and enters the first room of the room order
// (and at once the room that room asked for while it started).
void Run_StartGame();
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
