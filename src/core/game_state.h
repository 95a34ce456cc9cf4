#pragma once
// The state of the running game that belongs to neither a room nor an instance: caption prefixes,
// score, lives and health, the caption's show flags, cursor sprite, room transition, current view,
// step counter, draw switch, game id, run state and the application-surface settings.
// GameState_Init gives every value its start value at the start of each pass of the restart loop;
// GameState_Free releases what the values own at the end of the pass.
#include <cstdint>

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
    int32_t pendingSurfaceWidth = -1;
    int32_t pendingSurfaceHeight = -1;
    uint8_t pendingSurfaceResize = 0;
    void* pendingSurfaceTarget = nullptr;

    CGameRoom* currentRoom = nullptr;
};
extern GameState g_GameState;

// 1 while the game runs; the main loop stops when it leaves 1.
extern uint8_t RunState;

// Sets every value to its start value and makes the three caption strings (count 1 each).
// RunState becomes 0.
void GameState_Init();
// Releases the caption strings, then the texts owned by higher layers (load-file name, game-data
// path, working directory, game-directory cache) through their release hooks; resets the
// application-surface values; clears the game id and the GEN8 header bytes; frees the global object;
// last runs the hooks that delete the script objects still alive in the object model.
void GameState_Free();
void GameState_SetCurrentRoom(CGameRoom* room);

// Hooks through which GameState_Free releases what higher layers own, each stage in the order the
// hooks were added. A hook added twice to a stage runs once. At most kGameStateMaxFreeHooks per stage.
enum class GameStateFreeStage { OwnedTexts, ScriptObjects };
constexpr int32_t kGameStateMaxFreeHooks = 16;
bool GameState_AddFreeHook(GameStateFreeStage stage, void (*release)());
