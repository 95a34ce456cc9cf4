// Hits: the head loses a life once per step, stuns and slows while lives remain and ends the level
// on its last; the hard body ends the level one step later or, outside "normal", is knocked off
// the room for a second; a pop with no hard body changes nothing.
#include <gtest/gtest.h>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

// Drives the hit scripts directly and reads back the slots, globals and alarms they leave. Each
// test builds its own BodyWorld, which starts in the "active" state, makes the instances it needs,
// runs player_death or hardbody_popcollision, then moves time on by hand. Step runs an instance's
// step code without counting its alarms down, and Alarm fires one on demand, so a test can plant
// an odd alarm value and see whether a later step or hit overwrites it.
constexpr int32_t key_d = 68;

// A hazard-side call of player_death: `player` of the caller names the head.
void Hit(CInstance* head)
{
    SetVar(head, slot::player, head->id);
    RunScript(ksl_Script_player_death, head);
}

TEST(DeathAndStun, ASurvivableHitCostsALifeShakesRumblesAndSlows)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    Hit(head);
    EXPECT_EQ(Var(head, slot::life), 2.0);
    EXPECT_EQ(Var(head, slot::stun), 1.0);
    EXPECT_EQ(Var(head, slot::invulnerability), 1.0);
    EXPECT_EQ(Var(head, slot::moveSpeed), 2.5);
    EXPECT_EQ(Global(global::dmg), 1.0);
    CInstance* shake = world.First(asset::obj_screenShake);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(Var(shake, slot::shakeAmt), 15.0);
    EXPECT_EQ(shake->alarm[0], 12);   // room_speed x 0.2
    EXPECT_EQ(world.Count(asset::obj_vibration), 1);
    // The next step schedules the end of the stun a fifth of a second on, once.
    world.Step(head);
    EXPECT_EQ(Var(head, slot::death_delay), 1.0);
    EXPECT_EQ(head->alarm[5], 12);
    // Plants 3 in place of 12: a step that armed the alarm again would put 12 back. death_delay at
    // 1 marks the end of the stun as already scheduled.
    head->alarm[5] = 3;
    world.Step(head);
    EXPECT_EQ(head->alarm[5], 3);
    world.Alarm(head, 5);
    EXPECT_EQ(Var(head, slot::stun), 0.0);
    EXPECT_EQ(Var(head, slot::invulnerability), 0.0);
    EXPECT_EQ(Var(head, slot::death_delay), 0.0);
    EXPECT_EQ(Var(head, slot::moveSpeed), 4.0);
}

TEST(DeathAndStun, ASecondHitInTheSameStepDoesNothingNotEvenDmg)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    Hit(head);
    // The first hit left dmg at 1, so it is cleared here; otherwise a second write of 1 could not
    // be told from none.
    SetGlobal(global::dmg, 0);
    Hit(head);
    EXPECT_EQ(Var(head, slot::life), 2.0);
    EXPECT_EQ(Global(global::dmg), 0.0);
    EXPECT_EQ(world.Count(asset::obj_screenShake), 1);
}

TEST(DeathAndStun, AHitOutsideActiveOnlySetsDmg)
{
    for (const char* state : {"complete", "dead", "paused"}) {
        BodyWorld world;
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        SetGlobalText(global::gameState, state);
        SetGlobal(global::dmg, 0);
        Hit(head);
        // The dmg write does not depend on the state, while the loss of a life does: life keeps
        // its starting 3.
        EXPECT_EQ(Global(global::dmg), 1.0) << state;
        EXPECT_EQ(Var(head, slot::life), 3.0) << state;
        EXPECT_EQ(Var(head, slot::stun), 0.0) << state;
    }
}

TEST(DeathAndStun, HardModeTakesEveryLifeWithoutShakeOrVibration)
{
    BodyWorld world;
    SetGlobal(global::hard_mode, 1);
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    // Three lives are set explicitly so that the drop to 0 shows one hit taking them all; outside
    // hard mode the same hit would leave 2.
    SetVar(head, slot::life, 3);
    Hit(head);
    EXPECT_EQ(Var(head, slot::life), 0.0);
    EXPECT_EQ(Var(head, slot::moveSpeed), 4.0);
    EXPECT_EQ(world.Count(asset::obj_screenShake), 0);
    EXPECT_EQ(world.Count(asset::obj_vibration), 0);
}

TEST(DeathAndStun, AFatalHitWithoutHardBodyEndsTheLevelInTheSameStepAndTheScriptsStillRun)
{
    struct Case {
        double blend, after;
    };
    // Of the three blend modes tried only 1 is changed, to 3; 0 and 3 come through the death as
    // they were.
    for (const Case& c : {Case{1, 3}, Case{0, 0}, Case{3, 3}}) {
        BodyWorld world;
        SetGlobal(global::global_blend_mode, c.blend);
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        SetVar(head, slot::life, 1);
        Hit(head);
        // D is held so that a move proves the movement code still ran in the step that ended the
        // level: 300 + 4 = 304, where the stunned speed would give 302.5.
        world.Hold(key_d);
        world.Step(head);
        EXPECT_EQ(GlobalText(global::gameState), "dead");
        EXPECT_EQ(Global(global::global_blend_mode), c.after) << c.blend;
        EXPECT_EQ(head->x, 304.0f);   // moved in that step, at the speed the hit left
    }
}

TEST(DeathAndStun, AFatalHitWithAHardBodyEndsTheLevelOneFrameLaterWithoutReArming)
{
    BodyWorld world;
    // Its mere existence, far from the head, delays the end: the step arms alarm 4 for one step
    // instead of setting "dead" at once.
    world.Make(asset::obj_gelShape_2, 500, 300);
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    SetVar(head, slot::life, 1);
    Hit(head);
    world.Step(head);
    EXPECT_EQ(GlobalText(global::gameState), "active");
    EXPECT_EQ(head->alarm[4], 1);
    head->alarm[4] = 7;
    world.Step(head);
    EXPECT_EQ(head->alarm[4], 7);
    world.Alarm(head, 4);
    EXPECT_EQ(GlobalText(global::gameState), "dead");
}

TEST(DeathAndStun, TheHardBodyInNormalModeEndsTheLevelOneStepLaterAndASecondPopOnlySetsDmg)
{
    BodyWorld world;
    CInstance* hard = world.Make(asset::obj_gelShape_2, 200, 150);
    RunScript(ksl_Script_hardbody_popcollision, hard);
    EXPECT_EQ(Var(hard, slot::death_delay), 1.0);
    EXPECT_EQ(Var(hard, slot::hardbody_dead), 1.0);
    EXPECT_EQ(hard->alarm[0], 1);
    CInstance* shake = world.First(asset::obj_screenShake);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->alarm[0], 20);
    SetGlobal(global::dmg, 0);
    // Planted in place of the armed 1, so a second arming would show; of the values checked only
    // dmg, cleared above, may change.
    hard->alarm[0] = 5;
    RunScript(ksl_Script_hardbody_popcollision, hard);
    EXPECT_EQ(Global(global::dmg), 1.0);
    EXPECT_EQ(hard->alarm[0], 5);
    EXPECT_EQ(world.Count(asset::obj_screenShake), 1);
    world.Alarm(hard, 0);
    EXPECT_EQ(GlobalText(global::gameState), "dead");
}

TEST(DeathAndStun, OutsideNormalTheHardBodyIsKnockedOffHeldAtTheViewCornerAndComesBack)
{
    BodyWorld world;
    SetGlobalText(global::difficulty_mode, "hard");
    CInstance* hard = world.Make(asset::obj_gelShape_2, 200, 150);
    RunScript(ksl_Script_hardbody_popcollision, hard);
    EXPECT_EQ(hard->x, -2000.0f);
    EXPECT_EQ(hard->alarm[1], 60);
    EXPECT_EQ(GlobalText(global::gameState), "active");
    world.Step(hard);
    EXPECT_EQ(hard->x, 4.0f);
    EXPECT_EQ(hard->y, 4.0f);
    // The alarm puts the body back where the pop found it, at (200, 150), so that position has to
    // survive both the throw to -2000 and the hold at (4, 4).
    world.Alarm(hard, 1);
    EXPECT_EQ(hard->x, 200.0f);
    EXPECT_EQ(hard->y, 150.0f);
    EXPECT_EQ(Var(hard, slot::hardbody_dead), 0.0);
}

TEST(DeathAndStun, APopWithNoHardBodyChangesNothing)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    SetGlobal(global::dmg, 0);
    // The caller is a head and no obj_gelShape_2 exists. dmg staying 0 separates this from a
    // repeated pop on a dead hard body, which still sets it.
    RunScript(ksl_Script_hardbody_popcollision, head);
    EXPECT_EQ(Global(global::dmg), 0.0);
    EXPECT_EQ(GlobalText(global::gameState), "active");
}

}  // namespace
