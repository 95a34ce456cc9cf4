#include <gtest/gtest.h>

#include <string>

#include "core/counted_string.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/object_runtime.h"
#include "core/script_object.h"

namespace {

// What the allocators have handed out: equal snapshots around a pass mean nothing leaked.
struct Allocated {
    uint64_t heapBlocks = 0;
    uint32_t pooled = 0;

    static Allocated Now()
    {
        Allocated a;
        a.heapBlocks = MemoryManager::Stats().heapBlocks;
        for (size_t c = 0; c < 5; ++c)
            a.pooled += MemoryManager::PoolStats(c).used;
        return a;
    }
    bool operator==(const Allocated&) const = default;
};

std::string Text(const CountedString* s) { return s != nullptr && s->text != nullptr ? s->text : "(null)"; }

void ExpectStartValues(const GameState& s)
{
    EXPECT_EQ(Text(s.captionScore), "Score: '");
    EXPECT_EQ(s.captionScore->length, 8);
    EXPECT_EQ(s.captionScore->refCount, 1);
    EXPECT_EQ(Text(s.captionLives), "Lives: ");
    EXPECT_EQ(s.captionLives->length, 7);
    EXPECT_EQ(Text(s.captionHealth), "Health: ");
    EXPECT_EQ(s.captionHealth->length, 8);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.lives, -1);
    EXPECT_EQ(s.health, 100.0);
    EXPECT_EQ(s.showScore, 1);
    EXPECT_EQ(s.showLives, 0);
    EXPECT_EQ(s.showHealth, 0);
    EXPECT_EQ(s.captionChanged, 0);
    EXPECT_EQ(s.cursorSprite, -1);
    EXPECT_EQ(s.transitionKind, 0);
    EXPECT_EQ(s.viewCurrent, 0);
    EXPECT_EQ(s.stepCounter, 0);
    EXPECT_EQ(s.drawEnabled, 1);
    EXPECT_EQ(s.gameId, 0);
    EXPECT_EQ(s.debuggerPaused, 0);
    EXPECT_EQ(static_cast<uint32_t>(s.applicationSurface), 0xFEEEDEADu);
    EXPECT_EQ(s.applicationSurfaceWidth, -1);
    EXPECT_EQ(s.applicationSurfaceHeight, -1);
    EXPECT_EQ(s.applicationSurfaceAutoDraw, 1);
    EXPECT_EQ(s.pendingSurfaceWidth, -1);
    EXPECT_EQ(s.pendingSurfaceHeight, -1);
    EXPECT_EQ(s.pendingSurfaceResize, 0);
    EXPECT_EQ(s.pendingSurfaceTarget, nullptr);
    EXPECT_EQ(s.currentRoom, nullptr);
    EXPECT_EQ(GameState_Get().runState, 0);
}

// Every value changed the way a game would change it during a pass.
void PlayAPass()
{
    GameState& s = GameState_Get();
    s.score = 1200;
    s.lives = 3;
    s.health = 42.5;
    s.showLives = 1;
    s.captionChanged = 1;
    s.cursorSprite = 7;
    s.viewCurrent = 2;
    s.stepCounter = 999;
    s.drawEnabled = 0;
    s.gameId = 31337;
    s.gen8HeaderBytes[5] = 0xAB;
    s.debuggerPaused = 1;
    s.applicationSurface = 4;
    s.applicationSurfaceWidth = 1280;
    s.applicationSurfaceHeight = 720;
    s.applicationSurfaceAutoDraw = 0;
    s.pendingSurfaceWidth = 640;
    s.pendingSurfaceHeight = 360;
    s.pendingSurfaceResize = 1;
    s.pendingSurfaceTarget = &s;
    // Scripts replace a caption prefix: the state holds a count of the new string.
    CountedString* caption = new CountedString("Points: ");
    s.captionScore->Release();
    s.captionScore = caption;
    GameState_SetCurrentRoom(reinterpret_cast<CGameRoom*>(&s));
    GameState_Get().runState = 1;
    // The game data made the global object.
    GlobalVar_CreateObject(40);
    GlobalVar_Object()->GetSlot(3)->SetReal(1);
}

// Records when the runtime is asked to delete its remaining script objects, and whether the global
// object was already gone then.
struct DeletionLog final : ObjectRuntimeAbsent {
    int deletions = 0;
    bool globalObjectAtDeletion = true;
    void DeleteRemainingObjects() override
    {
        ++deletions;
        globalObjectAtDeletion = GlobalVar_Object() != nullptr;
    }
};

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override { ObjectRuntime.Install(&runtime); }
    void TearDown() override
    {
        GameState_Free();
        ObjectRuntime.Install(nullptr);
    }
    DeletionLog runtime;
};

TEST_F(GameStateTest, TwoPassesOfTheRestartLoopStartFreshAndLeakNothing)
{
    Allocated afterFirstPass;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        runtime = DeletionLog{};
        GameState_Init();
        ExpectStartValues(GameState_Get());
        PlayAPass();
        GameState_Free();

        EXPECT_EQ(GameState_Get().captionScore, nullptr);
        EXPECT_EQ(GameState_Get().captionLives, nullptr);
        EXPECT_EQ(GameState_Get().captionHealth, nullptr);
        EXPECT_EQ(GlobalVar_Object(), nullptr);
        EXPECT_EQ(runtime.deletions, 1);
        EXPECT_FALSE(runtime.globalObjectAtDeletion);  // freed before the runtime's objects
        EXPECT_EQ(static_cast<uint32_t>(GameState_Get().applicationSurface), 0xFEEEDEADu);
        EXPECT_EQ(GameState_Get().applicationSurfaceWidth, -1);
        EXPECT_EQ(GameState_Get().pendingSurfaceWidth, -1);
        EXPECT_EQ(GameState_Get().pendingSurfaceResize, 0);
        EXPECT_EQ(GameState_Get().pendingSurfaceTarget, nullptr);
        EXPECT_EQ(GameState_Get().applicationSurfaceAutoDraw, 1);
        EXPECT_EQ(GameState_Get().gameId, 0);
        EXPECT_EQ(GameState_Get().gen8HeaderBytes[5], 0);
        // Only what the release names is reset; the game's own values wait for the next Init.
        EXPECT_EQ(GameState_Get().score, 1200);
        if (pass == 0)
            afterFirstPass = Allocated::Now();
    }
    // A freed script object waits on the object free list for reuse, so the first pass leaves
    // the global object pooled; the second pass must end with exactly what the first left.
    EXPECT_EQ(Allocated::Now(), afterFirstPass);
}

}  // namespace
