/*
 * Starts and ends the game-wide state of one pass. The state owns its three caption strings, so
 * both GameState_Init and GameState_Free release them first; the current room is only a stored
 * pointer that neither deletes.
 */
#include "core/game_state.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/global_variables.h"
#include "core/object_runtime.h"

namespace {

// Covers the surface's id, sizes, auto-draw flag and pending change. The enabled flags and the
// restore size keep their values until the next GameState_Init.
void ResetApplicationSurface(GameState& state)
{
    state.applicationSurface = kNoApplicationSurface;
    state.applicationSurfaceWidth = -1;
    state.applicationSurfaceHeight = -1;
    state.applicationSurfaceAutoDraw = 1;
    state.pendingSurfaceWidth = -1;
    state.pendingSurfaceHeight = -1;
    state.pendingSurfaceResize = 0;
    state.pendingSurfaceTarget = nullptr;
}

}  // namespace

void GameState_ReleaseCaptions()
{
    GameState& state = GameState_Get();
    // Storing the result back clears the pointer, so a later release does not touch a string
    // already given up.
    state.captionScore = CountedString_SafeRelease(state.captionScore);
    state.captionLives = CountedString_SafeRelease(state.captionLives);
    state.captionHealth = CountedString_SafeRelease(state.captionHealth);
}

void GameState_Init()
{
    // Strings left by a caller that did not free the state are released, not leaked.
    GameState_ReleaseCaptions();
    GameState& state = GameState_Get();
    // This overwrites the caption pointers with null, so the release has to come before it and the
    // new strings after it.
    state = GameState{};
    state.captionScore = new CountedString("Score: '");
    state.captionLives = new CountedString("Lives: ");
    state.captionHealth = new CountedString("Health: ");
}

void GameState_Free()
{
    GameState_ReleaseCaptions();
    GameState& state = GameState_Get();
    ResetApplicationSurface(state);
    state.gameId = 0;
    std::memset(state.gen8HeaderBytes, 0, sizeof(state.gen8HeaderBytes));
    GlobalVar_FreeObject();
    // Runs last, after the global object is freed, so only script objects that outlived it are
    // left to delete.
    ObjectRuntime().DeleteRemainingObjects();
}

void GameState_SetCurrentRoom(CGameRoom* room) { GameState_Get().currentRoom = room; }
CGameRoom* Room_Current() { return GameState_Get().currentRoom; }
