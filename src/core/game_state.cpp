#include "core/game_state.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/global_variables.h"
#include "core/object_runtime.h"

GameState g_GameState;
uint8_t RunState = 0;

namespace {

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

void GameState_Init()
{
    // Strings left by a pass that ended without GameState_Free are released, not leaked.
    CountedString_SafeRelease(g_GameState.captionScore);
    CountedString_SafeRelease(g_GameState.captionLives);
    CountedString_SafeRelease(g_GameState.captionHealth);
    g_GameState = GameState{};
    g_GameState.captionScore = new CountedString("Score: '");
    g_GameState.captionLives = new CountedString("Lives: ");
    g_GameState.captionHealth = new CountedString("Health: ");
    RunState = 0;
}

void GameState_Free()
{
    g_GameState.captionScore = CountedString_SafeRelease(g_GameState.captionScore);
    g_GameState.captionLives = CountedString_SafeRelease(g_GameState.captionLives);
    g_GameState.captionHealth = CountedString_SafeRelease(g_GameState.captionHealth);
    ResetApplicationSurface(g_GameState);
    g_GameState.gameId = 0;
    std::memset(g_GameState.gen8HeaderBytes, 0, sizeof(g_GameState.gen8HeaderBytes));
    GlobalVar_FreeObject();
    ObjectRuntime().DeleteRemainingObjects();
}

void GameState_SetCurrentRoom(CGameRoom* room) { g_GameState.currentRoom = room; }
CGameRoom* Room_Current() { return g_GameState.currentRoom; }
