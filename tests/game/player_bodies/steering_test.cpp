// The head's create values and steering: stick speeds with the trigger and shoulder, the dead
// zone, the keyboard with its diagonal factor, a second head, the view and boundary clamps, the
// newest segment's size, the lives by difficulty and the two steps a frame.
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

// These are keyboard codes for world.Hold. A letter key has the code of its capital, so 68 is D
// and 87 is W.
constexpr int32_t vk_shift = 16;
constexpr int32_t key_d = 68;
constexpr int32_t key_w = 87;

// The head starts far from every edge, so the whole change in position comes from steering.
TEST(Steering, StickSpeedsFollowTheTriggerAndShoulderAndAreNotNormalised)
{
    struct Case {
        Pad pad;
        double dx, dy;
    };
    // Full speed is 4 pixels a step. The trigger takes off up to half in proportion, so 0.5 gives
    // 3 and 1 gives 2, and the shoulder alone also gives 2. Each axis is scaled by itself: a full
    // diagonal moves 4 on both, about 5.66 in all, because the stick vector is not shortened to
    // length one.
    const Case cases[] = {
        {Pad{.lh = 1}, 4, 0},
        {Pad{.lh = 1, .trigger = 1}, 2, 0},
        {Pad{.lh = 1, .trigger = 0.5}, 3, 0},
        {Pad{.lh = 1, .shoulder = true}, 2, 0},
        {Pad{.lh = 1, .lv = 1}, 4, 4},
        {Pad{.lh = -0.5, .lv = 0.25}, -2, 1},
    };
    // Each case gets its own world, so no position or pad state carries over from the case before.
    for (const Case& c : cases) {
        BodyWorld world;
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        world.SetPad(0, c.pad);
        world.Step(head);
        EXPECT_NEAR(head->x, 300 + c.dx, 1e-5) << c.pad.lh << " " << c.pad.lv << " " << c.pad.trigger;
        EXPECT_NEAR(head->y, 200 + c.dy, 1e-5);
        // The contact disc rides on the head.
        CInstance* disc = BodyWorld::ById(Var(head, slot::body_collision));
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(disc->x, head->x);
        EXPECT_EQ(disc->y, head->y);
    }
}

// 0.19 lies inside the dead zone, yet the input is already scaled by the speed: 0.19 * 4 = 0.76.
// The zone therefore holds back only the move, and the two input slots stay filled for whoever
// reads them.
TEST(Steering, AStickInsideTheDeadZoneComputesItsInputsButDoesNotMove)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    world.SetPad(0, Pad{.lh = 0.19});
    world.Step(head);
    EXPECT_EQ(head->x, 300.0f);
    EXPECT_NEAR(Var(head, slot::stickInput), 0.19, 1e-6);
    EXPECT_NEAR(Var(head, slot::x_controller_input), 0.76, 1e-6);
}

// No pad is set, so the keys steer. Shift halves 4 to 2, and two keys at once scale each axis by
// 0.7096, giving 1.4192 right and 1.4192 up. The factor is a little above 0.7071, so the diagonal
// is about 2.007 long rather than exactly 2.
TEST(Steering, WithoutAGamepadWAndDWithShiftMoveByHalfSpeedTimesTheDiagonalFactor)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    world.Hold(key_w);
    world.Hold(key_d);
    world.Hold(vk_shift);
    world.Step(head);
    EXPECT_NEAR(head->x, 300 + 2 * 0.7096, 1e-4);
    EXPECT_NEAR(head->y, 200 - 2 * 0.7096, 1e-4);
}

// Creation order decides the roles: the first head gets movement_randomness 0 and the next one 1.
// Making them the other way round would swap which one the stick moves.
TEST(Steering, ASecondHeadIsNotMovedByTheStickAndHasNoSpeedWhileItIsIdle)
{
    BodyWorld world;
    CInstance* first = world.Make(asset::obj_player, 300, 200);
    CInstance* second = world.Make(asset::obj_player, 100, 100);
    EXPECT_EQ(Var(first, slot::movement_randomness), 0.0);
    ASSERT_EQ(Var(second, slot::movement_randomness), 1.0);
    world.SetPad(0, Pad{.lh = 1, .lv = 1});
    world.Step(second);
    EXPECT_EQ(second->x, 100.0f);
    EXPECT_EQ(second->y, 100.0f);
    // A speed is planted by hand so that there is something to clear; the step with the stick at
    // rest must bring it to 0.
    second->speed = 3.0f;
    world.SetPad(0, Pad{});
    world.Step(second);
    EXPECT_EQ(second->speed, 0.0f);
}

// With the left bound at 100, a flagged head at 101 goes to 100 + 32 = 132, and an unflagged one
// only to 100 + 4 = 104, its move speed inside. While a screen wrap controller exists the head
// stays at 101.
TEST(Steering, TheBoundaryClampPutsAPushedHead32InsideAndClearsTheFlag)
{
    struct Case {
        bool flag;
        bool screenWrap;
        double x;
    };
    for (const Case& c : {Case{true, false, 132}, Case{false, false, 104}, Case{true, true, 101}}) {
        BodyWorld world;
        SetGlobal(global::drawn_bound, 1);
        SetGlobal(global::x1_bound, 100);
        SetGlobal(global::x2_bound, 600);
        SetGlobal(global::y1_bound, 20);
        SetGlobal(global::y2_bound, 460);
        // The controller has to exist before the head, since creating a head already clamps it
        // once.
        if (c.screenWrap) world.Make(asset::obj_screenwrap_controller, 0, 0);
        CInstance* head = world.Make(asset::obj_player, 101, 200);
        SetVar(head, slot::wall_collision, c.flag ? 1 : 0);
        // The script is called directly, not through a step, so no steering mixes with the clamp.
        ksl_Script_player_lock_movement_to_view(head, head, *head->GetSlot(slot::i), 0, nullptr);
        EXPECT_EQ(head->x, c.x) << c.flag << c.screenWrap;
        // The flag is used up only by a clamp that acts on it: under screen wrap it stays 1, and
        // an unset flag stays 0.
        EXPECT_EQ(Var(head, slot::wall_collision), c.flag && !c.screenWrap ? 0.0 : (c.flag ? 1.0 : 0.0));
    }
}

// The left edge gives 0 + 4 = 4 and the bottom edge 480 - 4 = 476, however far outside the head
// was.
TEST(Steering, TheViewClampKeepsTheHeadMoveSpeedInsideViewZero)
{
    BodyWorld world;
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    // Moved out after its creation, which clamps on its own.
    head->x = -50;
    head->y = 900;
    ksl_Script_player_lock_movement_to_view(head, head, *head->GetSlot(slot::i), 0, nullptr);
    EXPECT_EQ(head->x, 4.0f);
    EXPECT_EQ(head->y, 476.0f);
}

// The first case meets every condition and gives 6; each case giving 4 breaks just one of them. A
// coop_mode of 0.9 does not count as co-op and still gives 6.
TEST(Steering, TheNewestSegmentIsSixOnlyWhileTheSecondBodyIsAttachedPoweredAndCalm)
{
    struct Case {
        const char* state;
        double powerup, stun, coop;
        double charge;
    };
    for (const Case& c : {Case{"touchingPlayer", 1, 0, 0, 6}, Case{"free", 1, 0, 0, 4}, Case{"touchingPlayer", 0, 0, 0, 4},
                          Case{"touchingPlayer", 1, 1, 0, 4}, Case{"touchingPlayer", 1, 0, 1, 4},
                          Case{"touchingPlayer", 1, 0, 0.9, 6}}) {
        BodyWorld world;
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        CInstance* second = BodyWorld::ById(Var(head, slot::player2));
        CInstance* body = BodyWorld::ById(Var(head, slot::body));
        ASSERT_NE(second, nullptr);
        ASSERT_NE(body, nullptr);
        SetText(second, slot::state, c.state);
        SetVar(second, slot::stun, c.stun);
        SetVar(head, slot::player2_powerup, c.powerup);
        SetGlobal(global::coop_mode, c.coop);
        // The controller sizes the segment at index num, so 7 fixes which charge entry is read
        // below.
        SetVar(body, slot::num, 7);
        ksl_Script_player_body_controller(head, head, *head->GetSlot(slot::i), 0, nullptr);
        EXPECT_EQ(At(body, slot::charge, 7), c.charge) << c.state << " " << c.powerup << c.stun << c.coop;
    }
}

// The difficulties 1 to 3 give as many lives, with a fraction dropped (3.7 gives 3). Values
// outside that range, 0 and 4, fall back to 1, and hard mode overrides even difficulty 3. The
// lives are set at creation, so both globals must be written before the head is made.
TEST(Steering, LivesFollowTheDifficultyAndHardModeGivesOne)
{
    struct Case {
        double difficulty, hard, lives;
    };
    for (const Case& c : {Case{3, 0, 3}, Case{2, 0, 2}, Case{1, 0, 1}, Case{0, 0, 1}, Case{4, 0, 1}, Case{3.7, 0, 3},
                          Case{3, 1, 1}}) {
        BodyWorld world;
        SetGlobal(global::difficulty, c.difficulty);
        SetGlobal(global::hard_mode, c.hard);
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        EXPECT_EQ(Var(head, slot::life), c.lives) << c.difficulty << " " << c.hard;
    }
}

TEST(Steering, TheCreateEventBuildsThePlayer)
{
    BodyWorld world;
    // Set before the head is made, because creation copies it into the head's own _new_age.
    SetGlobal(global::new_age, 1);
    CInstance* head = world.Make(asset::obj_player, 300, 200);
    CInstance* body = BodyWorld::ById(Var(head, slot::body));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->objectIndex, asset::obj_body_emptiness);
    // The body's ID slot holds the head's instance id, the link from a trail back to its owner.
    EXPECT_EQ(Var(body, slot::ID), double(head->id));
    EXPECT_EQ(Text(body, slot::color), "player1");
    CInstance* second = BodyWorld::ById(Var(head, slot::player2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->objectIndex, asset::obj_player2);
    EXPECT_EQ(Var(head, slot::_new_age), 1.0);
    // The six colliders are made with the head but parked at x -2000, far outside the room.
    for (int k = 0; k < 6; ++k) {
        CInstance* collider = BodyWorld::ById(At(head, slot::body_collider, k));
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->x, -2000.0f);
    }
    EXPECT_EQ(Var(head, slot::moveSpeed), 4.0);
    EXPECT_EQ(Text(head, slot::moveState), "default");
    // The global holds the handle of a list, not a number of lives, so its contents are read
    // through List.
    EXPECT_EQ(BodyWorld::List(Global(global::coop_lives)), std::vector<double>{1});
    // A co-op game powers the second body at once.
    SetGlobal(global::coop_mode, 1);
    EXPECT_EQ(Var(world.Make(asset::obj_player, 10, 10), slot::player2_powerup), 1.0);
}

// D alone moves at the full 4 pixels, without shift or the diagonal factor. At 60 steps a second
// one frame moves the head twice, 300 + 8 = 308; at 120 it moves once, to 304, so the distance
// covered per second stays the same.
TEST(Steering, InASixtyStepRoomTheHeadsStepRunsTwicePerFrame)
{
    for (const int speed : {60, 120}) {
        BodyWorld world(speed);
        CInstance* head = world.Make(asset::obj_player, 300, 200);
        world.Hold(key_d);
        // Begin step and step together make up one frame, so both are run, in that order.
        world.BeginStep(head);
        world.Step(head);
        EXPECT_EQ(head->x, speed == 60 ? 308.0f : 304.0f) << speed;
    }
}

}  // namespace
