// The second body: parked without the power-up, frozen with a stunned head, steered away by the
// arrow keys or gamepad 0's right stick, waiting, flying back and re-attaching; its hits, stun and
// stun end; co-op hits; and the hard body's own steering.
#include <gtest/gtest.h>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "runner/input/input_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using namespace body_kit;

// These are the key codes that GameMaker uses, which also index the keyHeld array directly.
constexpr int32_t vk_shift = 16;
constexpr int32_t vk_left = 37;
constexpr int32_t vk_right = 39;
constexpr int32_t vk_down = 40;

// The world is declared first because members are initialised in the order of declaration, and the
// head is made from it.
struct Pair {
    BodyWorld world;
    CInstance* head;
    CInstance* second;
    explicit Pair(double powerup = 1) : head(world.Make(asset::obj_player, 300, 200)), second(nullptr)
    {
        // Creating the head also creates its second body, which is looked up through the head's
        // slot and not made here. The power-up is written after that, in place of whatever the
        // creation set.
        second = BodyWorld::ById(Var(head, slot::player2));
        SetVar(head, slot::player2_powerup, powerup);
    }
    // A held key stays down over any number of steps until it is released here.
    void Release(int32_t key) { IO_FrameInput().keyHeld[key] = false; }
};

// The value 0 parks the body at -2000 in either game state, 1 runs it and glues it to the head at
// 300, and 2 does neither, so the body stays at 123. That start is neither of the other two
// places, so doing nothing can be told apart.
TEST(SecondBody, WithoutThePowerUpItIsParkedEvenWhenDeadAndAnyOtherValueNeitherParksNorRuns)
{
    struct Case {
        double powerup;
        const char* state;
        double x;
    };
    for (const Case& c : {Case{0, "active", -2000}, Case{0, "dead", -2000}, Case{2, "active", 123}, Case{1, "active", 300}}) {
        Pair pair(c.powerup);
        SetGlobalText(global::gameState, c.state);
        pair.second->x = 123;
        pair.world.Step(pair.second);
        EXPECT_EQ(pair.second->x, c.x) << c.powerup << " " << c.state;
    }
}

TEST(SecondBody, FrozenWhileTheHeadIsStunned)
{
    Pair pair;
    SetVar(pair.head, slot::stun, 1);
    // At 150 with left held, following the head would give 300 and steering would give a smaller
    // x, so an unchanged 150 rules out both.
    pair.second->x = 150;
    pair.world.Hold(vk_left);
    pair.world.Step(pair.second);
    EXPECT_EQ(pair.second->x, 150.0f);
}

// The start lies about 78 from the head (60 across, 50 down), well beyond the 32 within which a
// waiting body re-attaches, so the ordinary return cannot explain the snap. The speed of 16 has to
// be cleared too, or the runner would carry the body away again.
TEST(SecondBody, TheTutorialLockSnapsItToTheHeadAndReadsNoArrow)
{
    Pair pair;
    SetGlobal(global::player_return_counter, 1);
    SetText(pair.second, slot::state, "free");
    pair.second->x = 360;
    pair.second->y = 250;
    pair.second->speed = 16;
    pair.world.Hold(vk_right);
    pair.world.Step(pair.second);
    EXPECT_EQ(Text(pair.second, slot::state), "touchingPlayer");
    EXPECT_EQ(pair.second->x, 300.0f);
    EXPECT_EQ(pair.second->y, 200.0f);
    EXPECT_EQ(pair.second->speed, 0.0f);
}

// The step that frees the body also moves it by 4. Thirty held steps give 300 + 30 x 4 = 420,
// which is 120 from the head and so too far to re-attach during the wait.
TEST(SecondBody, AnArrowMovesItAtOnceAndFreesItThenItWaitsFliesBackAndReattaches)
{
    Pair pair;
    pair.world.Hold(vk_right);
    pair.world.Step(pair.second);
    EXPECT_EQ(Text(pair.second, slot::state), "free");
    EXPECT_NEAR(pair.second->x, 304, 1e-4);
    for (int k = 0; k < 29; ++k) pair.world.Step(pair.second);
    EXPECT_NEAR(pair.second->x, 420, 1e-3);
    pair.Release(vk_right);
    // The wait: room_speed x 2 steps in place.
    const double waitFrom = pair.second->x;
    for (int k = 0; k < 120; ++k) pair.world.Step(pair.second);
    EXPECT_EQ(pair.second->x, waitFrom);
    EXPECT_EQ(Text(pair.second, slot::state), "free");
    // Then it flies at 16 a step (the runner moves it by its speed between steps).
    pair.world.Step(pair.second);
    EXPECT_EQ(pair.second->speed, 16.0f);
    // The head lies to the left of the body, and 180 degrees points left in GameMaker.
    EXPECT_NEAR(pair.second->direction, 180.0f, 1e-3);
    pair.second->x = 303.5f;   // where its flight takes it: within 4 of the head
    pair.world.Step(pair.second);
    EXPECT_EQ(Text(pair.second, slot::state), "touchingPlayer");
    EXPECT_EQ(pair.second->x, 300.0f);
    EXPECT_EQ(pair.second->speed, 0.0f);
}

// At 308 the body is 8 from the head, near enough to re-attach, but a held arrow comes first. If
// it did not, the body could never be steered away, since its first steps all lie within 32.
TEST(SecondBody, DuringTheWaitItReattachesWithin32ButNeverWhileAnArrowIsHeld)
{
    Pair pair;
    pair.world.Hold(vk_right);
    pair.world.Step(pair.second);   // free, at 304
    pair.world.Step(pair.second);   // 308: still held, within 32 but steered
    EXPECT_EQ(Text(pair.second, slot::state), "free");
    pair.Release(vk_right);
    pair.world.Step(pair.second);
    EXPECT_EQ(Text(pair.second, slot::state), "touchingPlayer");
    EXPECT_EQ(pair.second->x, 300.0f);
}

TEST(SecondBody, AGamepadInSlotZeroTurnsTheArrowsOffAndTheRightStickSteersBeyondItsDeadZone)
{
    struct Case {
        Pad pad;
        double dx;
    };
    // Full deflection moves 4, the trigger halves that and the shoulder button makes it 3. Beyond
    // the dead zone the deflection is used as it is: 0.5 gives 4 x 0.5 = 2, without subtracting
    // the 0.25 first.
    for (const Case& c : {Case{Pad{.rh = 1}, 4}, Case{Pad{.rh = 1, .trigger = 1}, 2}, Case{Pad{.rh = 1, .shoulder = true}, 3},
                          Case{Pad{.rh = 0.25}, 0}, Case{Pad{.rh = 0.5}, 2}, Case{Pad{}, 0}}) {
        Pair pair;
        SetGlobal(global::right_stick_deadzone, 0.25);   // a deflection equal to it does not steer
        pair.world.SetPad(0, c.pad);
        // Left is held in each case. If the arrows were still read, the pad at rest would end at
        // 296 and not at 300.
        pair.world.Hold(vk_left);
        pair.world.Step(pair.second);
        EXPECT_NEAR(pair.second->x, 300 + c.dx, 1e-5) << c.pad.rh << " " << c.pad.trigger << c.pad.shoulder;
    }
}

// The second hit finds the body already stunned, so there is still one screen shake. Being
// powered, the body takes the hit as a stun and the level goes on.
TEST(SecondBody, AHitWhileFreeAndPoweredStunsOnceAndTheStunEndsAtHomeAfterTheCoolDown)
{
    Pair pair;
    SetText(pair.second, slot::state, "free");
    pair.second->x = 400;
    RunScript(ksl_Script_player2_collision_projectiles, pair.second);
    RunScript(ksl_Script_player2_collision_projectiles, pair.second);
    EXPECT_EQ(Var(pair.second, slot::stun), 1.0);
    EXPECT_EQ(pair.second->alarm[0], 60);
    EXPECT_EQ(pair.world.Count(asset::obj_screenShake), 1);
    EXPECT_EQ(pair.world.First(asset::obj_screenShake)->alarm[0], 20);
    EXPECT_EQ(GlobalText(global::gameState), "active");
    // Stunned it flies home, its colliders parked.
    pair.world.Step(pair.second);
    // A stunned body skips the two-second wait and flies in its first step.
    EXPECT_EQ(pair.second->speed, 16.0f);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(BodyWorld::ById(At(pair.second, slot::body_collider, k))->x, -2000.0f);
    // Home before the cool-down: glued and still stunned.
    pair.second->x = 301;
    pair.world.Step(pair.second);
    EXPECT_EQ(Text(pair.second, slot::state), "touchingPlayer");
    EXPECT_EQ(Var(pair.second, slot::stun), 1.0);
    // Ending the stun takes two things, being back at the head and the cool-down of alarm 0. The
    // next step then clears both the stun and stun_cooled_down, so a later stun has to wait for
    // its own cool-down.
    pair.world.Alarm(pair.second, 0);
    pair.world.Step(pair.second);
    EXPECT_EQ(Var(pair.second, slot::stun), 0.0);
    EXPECT_EQ(Var(pair.second, slot::stun_cooled_down), 0.0);
}

// The body is unpowered and already stunned, which elsewhere keeps a further hit from counting.
// Here the level is lost all the same, and each of the two modes is enough alone.
TEST(SecondBody, InCoopOrHardDifficultyEveryHitLosesTheLevel)
{
    for (const bool coop : {true, false}) {
        Pair pair(0);
        if (coop)
            SetGlobal(global::coop_mode, 1);
        else
            SetGlobalText(global::difficulty_mode, "hard");
        SetVar(pair.second, slot::stun, 1);
        RunScript(ksl_Script_player2_collision_projectiles, pair.second);
        EXPECT_EQ(GlobalText(global::gameState), "dead") << coop;
    }
}

// The same projectiles are tried in both states. While attached, the list stays whole and no stun
// follows.
TEST(SecondBody, AttachedItIsNeverHitAndPopsNoMineWhileFreeItPopsTwoListedMinesInOneStep)
{
    for (const bool free : {false, true}) {
        Pair pair;
        SetText(pair.second, slot::state, free ? "free" : "touchingPlayer");
        pair.second->x = 400;
        pair.second->y = 100;
        // Entries 0 and 1 are of kind 3, ten to either side of the body, and entry 2 is of kind 1
        // at its centre. Free, the body takes 0 and 1 off the list with a flash each and leaves 2.
        // Both go in one call, so removing the first must not make the walk skip the second.
        CInstance* pool = pair.world.ProjectileController(8, {{3, 410, 100}, {3, 390, 100}, {1, 400, 100}}, {}, {0, 1, 2});
        RunScript(ksl_Script_player2_collision_controller, pair.second);
        const std::vector<double> left = free ? std::vector<double>{2} : std::vector<double>{0, 1, 2};
        EXPECT_EQ(BodyWorld::List(Var(pool, slot::projs_collision2_list)), left);
        EXPECT_EQ(Var(pair.second, slot::stun), free ? 1.0 : 0.0);
        EXPECT_EQ(pair.world.Count(asset::obj_flashCircle), free ? 2 : 0);
    }
}

// The one trail counted belongs to the head. The animation script therefore has no trail to write
// a size to, and it has to pass over that write and leave the body working, which the step
// afterwards checks.
TEST(SecondBody, InCoopItHasNoTrailAndItsTrailSizeWriteIsSkipped)
{
    BodyWorld world;
    SetGlobal(global::coop_mode, 1);
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    CInstance* second = BodyWorld::ById(Var(head, slot::player2));
    EXPECT_EQ(world.Count(asset::obj_body_emptiness), 1);
    RunScript(ksl_Script_player2_body_animation, second);
    world.Step(second);
    EXPECT_EQ(second->x, 300.0f);
}

TEST(SecondBody, ItsTrailIsNewestSegmentFourWhileFreeAndOneOtherwise)
{
    Pair pair;
    CInstance* body = BodyWorld::ById(Var(pair.second, slot::body));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Text(body, slot::color), "player2");
    EXPECT_EQ(body->depth, -101.0f);
    // The slot num is the index of the newest segment. Setting it by hand fixes which entry of the
    // charge array the script writes, here number 5.
    SetVar(body, slot::num, 5);
    RunScript(ksl_Script_player2_body_animation, pair.second);
    EXPECT_EQ(At(body, slot::charge, 5), 1.0);
    SetText(pair.second, slot::state, "free");
    RunScript(ksl_Script_player2_body_animation, pair.second);
    EXPECT_EQ(At(body, slot::charge, 5), 4.0);
}

TEST(SecondBody, AlarmTwoDropsOneLooseColliderTenFramesAfterCreation)
{
    Pair pair;
    EXPECT_EQ(pair.second->alarm[2], 10);
    // The count is compared with the one before the alarm, so colliders that already exist do not
    // matter.
    const int before = pair.world.Count(asset::obj_body2);
    pair.world.Alarm(pair.second, 2);
    EXPECT_EQ(pair.world.Count(asset::obj_body2), before + 1);
}

TEST(HardBody, SteersWithTheRightStickAloneAndSlotOnesLeftStickInCoop)
{
    struct Case {
        bool coop;
        int32_t padSlot;
        Pad pad;
        double dx;
    };
    // One player steers with the right stick of slot 0, and co-op uses the left stick of slot 1.
    // In the first case the left stick is at full and adds nothing: 4 x 0.5 = 2. In the fifth both
    // sticks are at full and the move is still 4, not 8.
    const Case cases[] = {
        {false, 0, Pad{.lh = 1, .rh = 0.5}, 2},
        {false, 0, Pad{.rh = 0.25}, 0},       // equal to the dead zone: no move
        {false, 0, Pad{.rh = 1, .trigger = 1}, 2},
        {false, 0, Pad{.rh = 1, .shoulder = true}, 3},
        {true, 1, Pad{.lh = 1, .rh = 1}, 4},
        {true, 1, Pad{.lh = 0.25}, 0},
        {false, 1, Pad{.lh = 1, .rh = 1}, 0},   // one player, pad only in slot 1: no move, no keys
    };
    for (const Case& c : cases) {
        BodyWorld world;
        SetGlobal(global::coop_mode, c.coop ? 1 : 0);
        SetGlobal(global::left_stick_deadzone, 0.25);
        SetGlobal(global::right_stick_deadzone, 0.25);
        CInstance* hard = world.Make(asset::obj_gelShape_2, 300, 200);
        world.SetPad(c.padSlot, c.pad);
        // Right is held in each case, so the cases that expect no move also show that a connected
        // pad turns the keys off, even one in a slot that does not steer.
        world.Hold(vk_right);
        world.Step(hard);
        EXPECT_NEAR(hard->x, 300 + c.dx, 1e-4) << c.coop << " slot " << c.padSlot << " " << c.pad.rh;
    }
}

// The body needs no head to move. Down adds to y, 4 a step from 200, and holding shift makes it 2.
TEST(HardBody, WithoutGamepadsTheArrowsMoveItHalvedBySpaceOrShift)
{
    for (const bool slow : {false, true}) {
        BodyWorld world;
        CInstance* hard = world.Make(asset::obj_gelShape_2, 300, 200);
        world.Hold(vk_down);
        if (slow) world.Hold(vk_shift);
        world.Step(hard);
        EXPECT_NEAR(hard->y, slow ? 202 : 204, 1e-4) << slow;
    }
}

}  // namespace
