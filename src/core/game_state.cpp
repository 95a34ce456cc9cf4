#include "core/game_state.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/global_variables.h"

GameState g_GameState;
uint8_t RunState = 0;

namespace {

struct FreeHookList {
    void (*hooks[kGameStateMaxFreeHooks])() = {};
    int32_t count = 0;

    bool Add(void (*release)())
    {
        if (release == nullptr)
            return false;
        for (int32_t i = 0; i < count; ++i) {
            if (hooks[i] == release)
                return true;
        }
        if (count == kGameStateMaxFreeHooks)
            return false;
        hooks[count++] = release;
        return true;
    }
    void RunAll() const
    {
        for (int32_t i = 0; i < count; ++i)
            hooks[i]();
    }
};

FreeHookList g_ownedTextHooks;
FreeHookList g_scriptObjectHooks;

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
    g_ownedTextHooks.RunAll();
    ResetApplicationSurface(g_GameState);
    g_GameState.gameId = 0;
    std::memset(g_GameState.gen8HeaderBytes, 0, sizeof(g_GameState.gen8HeaderBytes));
    GlobalVar_FreeObject();
    g_scriptObjectHooks.RunAll();
}

void GameState_SetCurrentRoom(CGameRoom* room) { g_GameState.currentRoom = room; }

bool GameState_AddFreeHook(GameStateFreeStage stage, void (*release)())
{
    return (stage == GameStateFreeStage::OwnedTexts ? g_ownedTextHooks : g_scriptObjectHooks).Add(release);
}
