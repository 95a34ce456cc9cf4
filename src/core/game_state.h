#pragma once
// The state of the running game that belongs to neither a room nor an instance: caption prefixes,
// score, lives and health, the caption's show flags, cursor sprite, room transition, current view,
// step counter, draw switch, game id, run state, the application-surface settings, the current room
// and the room change pending.
// Each pass of the restart loop owns one (core/core_pass.h); GameState_Init gives every value its
// start value at the start of the pass; GameState_Free releases what the values own at its end.
#include <cstdint>

#include "core/pass_slot.h"

struct CountedString;
class CGameRoom;

// Surface id of an application surface that does not exist yet.
constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);

struct GameState {
    CountedString* captionScore = nullptr;   // "Score: '"
    CountedString* captionLives = nullptr;   // "Lives: "
    CountedString* captionHealth = nullptr;  // "Health: "
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100.0;
    uint8_t showScore = 1;
    uint8_t showLives = 0;
    uint8_t showHealth = 0;
    uint8_t captionChanged = 0;  // set whenever a caption setting changes
    int32_t cursorSprite = -1;   // sprite index, -1 for none
    int32_t transitionKind = 0;
    int32_t viewCurrent = 0;
    int32_t stepCounter = 0;
    uint8_t drawEnabled = 1;  // draw_enable_drawevent
    int32_t gameId = 0;
    uint8_t gen8HeaderBytes[16] = {};  // kept by the GEN8 loader
    uint8_t debuggerPaused = 0;

    int32_t applicationSurface = kNoApplicationSurface;
    int32_t applicationSurfaceWidth = -1;
    int32_t applicationSurfaceHeight = -1;
    uint8_t applicationSurfaceAutoDraw = 1;
    // application_surface_enable; the room pass takes a copy at the start of each frame.
    uint8_t applicationSurfaceEnabled = 1;
    uint8_t applicationSurfaceEnabledLastFrame = 1;
    // The size taken again when the surface is enabled after a frame without it.
    int32_t applicationSurfaceRestoreWidth = -1;
    int32_t applicationSurfaceRestoreHeight = -1;
    int32_t pendingSurfaceWidth = -1;
    int32_t pendingSurfaceHeight = -1;
    uint8_t pendingSurfaceResize = 0;
    void* pendingSurfaceTarget = nullptr;

    CGameRoom* currentRoom = nullptr;
    // The room change asked for during the frame (core/pending_room_change.h): -1 none.
    int32_t pendingRoomChange = -1;
    // 1 while the game runs; the main loop stops when it leaves 1.
    uint8_t runState = 0;
};
extern constinit PassSlot<GameState> GameStatePass;
inline GameState& GameState_Get() { return GameStatePass.Get(); }

// Sets every value to its start value (the run state 0) and makes the three caption strings
// (count 1 each).
void GameState_Init();
// Releases the caption strings; resets the application-surface values; clears the game id and the
// GEN8 header bytes; frees the global object; last has the script-object runtime delete the script
// objects still alive (ObjectRuntime().DeleteRemainingObjects).
void GameState_Free();
// Releases the three caption strings; each pointer becomes null.
void GameState_ReleaseCaptions();
void GameState_SetCurrentRoom(CGameRoom* room);
// The playing copy of the current room (which room switching sets), null between games.
CGameRoom* Room_Current();
