// The emptiness body's ring of segments: a segment's life (restart at 4, 12 at run 15, -0.6 a
// run, retired at run 35), the two runs a frame, the restart rules, scattering on "dead" and on
// the first head's stun, the restart direction, and the owner's newest-segment size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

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

// An obj_player without its create event's companions: just the stun and life the bodies read.
CInstance* BarePlayer(BodyWorld& world)
{
    CInstance* head = world.room().Make(asset::obj_player, 0, 0);
    SetVar(head, slot::stun, 0.0);
    SetVar(head, slot::life, 1.0);
    return head;
}

// A body whose owner is a plain stand-in at (x, y) (an obj_player must exist for the body to live).
struct Trail {
    BodyWorld world;
    CInstance* owner;
    CInstance* body;
    Trail() : owner(world.Make(asset::obj_screenwrap_controller, 100, 50)), body(nullptr)
    {
        BarePlayer(world);
        body = world.Make(asset::obj_body_emptiness, 100, 50);
        SetVar(body, slot::ID, owner->id);
    }
    void Run(int runs)
    {
        for (int k = 0; k < runs; ++k) ksl_Object_obj_body_emptiness_Step_0(body, body);
    }
    std::vector<double> DrawList() const { return BodyWorld::List(Var(body, slot::draw_list)); }
};

TEST(EmptinessBody, ASegmentGrowsToTwelveShrinksAndRetiresAfterThirtySixRuns)
{
    Trail trail;
    // Jitter would move segments, not resize them; the charges are what this follows.
    trail.Run(1);
    ASSERT_EQ(Var(trail.body, slot::num), 1.0);
    const int s = 1;
    EXPECT_DOUBLE_EQ(At(trail.body, slot::charge, s), 4.5);
    EXPECT_EQ(At(trail.body, slot::alarm0, s), 16.0);
    EXPECT_EQ(At(trail.body, slot::body_x, s), 100.0);
    trail.Run(15);   // runs 1 to 15
    EXPECT_DOUBLE_EQ(At(trail.body, slot::charge, s), 12.0);
    EXPECT_EQ(At(trail.body, slot::shrink, s), 1.0);
    trail.Run(1);    // run 16
    EXPECT_NEAR(At(trail.body, slot::charge, s), 11.4, 1e-9);
    trail.Run(18);   // run 34: still live
    EXPECT_EQ(At(trail.body, slot::active, s), 1.0);
    EXPECT_EQ(trail.DrawList().front(), 1.0);
    trail.Run(1);    // run 35: retired, parked, front of the list gone
    EXPECT_EQ(At(trail.body, slot::active, s), 0.0);
    EXPECT_EQ(At(trail.body, slot::body_x, s), -200.0);
    EXPECT_EQ(At(trail.body, slot::body_y, s), -200.0);
    EXPECT_EQ(trail.DrawList().front(), 2.0);
}

TEST(EmptinessBody, OnceUnderWayThirtySixSegmentsLiveInEachRunAndAreListedOldestFirst)
{
    Trail trail;
    trail.Run(200);
    // Between runs 35 are live: the one that retires in the coming run and the 34 after it; the
    // coming run restarts the 36th before it retires the oldest.
    int live = 0;
    for (int k = 0; k < 60; ++k) live += At(trail.body, slot::active, k) > 0.5 ? 1 : 0;
    EXPECT_EQ(live, 35);
    const double oldest = trail.DrawList().front();
    trail.Run(1);
    EXPECT_EQ(At(trail.body, slot::active, int(oldest)), 0.0);
    EXPECT_EQ(std::fmod(oldest + 35.0, 60.0), Var(trail.body, slot::num));
    const std::vector<double> list = trail.DrawList();
    ASSERT_EQ(list.size(), 35u);
    EXPECT_EQ(list.back(), Var(trail.body, slot::num));
    for (size_t k = 1; k < list.size(); ++k) EXPECT_EQ(std::fmod(list[k - 1] + 1.0, 60.0), list[k]);
}

TEST(EmptinessBody, BeginStepRunsTheStepOnceMoreAtAnyRoomSpeedUnlessItsFlagIsSet)
{
    for (const int speed : {60, 120}) {
        for (const double flag : {0.0, 1.0}) {
            BodyWorld world(speed);
            BarePlayer(world);
            CInstance* body = world.Make(asset::obj_body_emptiness, 0, 0);
            SetVar(body, slot::wall_collision, flag);
            world.BeginStep(body);
            world.Step(body);
            EXPECT_EQ(Var(body, slot::num), flag > 0 ? 1.0 : 2.0) << speed << " " << flag;
        }
    }
}

TEST(EmptinessBody, RestartsOnlyWhileExactlyActiveAndNotInTheLargeEggRoom)
{
    struct Case {
        const char* state;
        int32_t room;
        bool restarts;
    };
    for (const Case& c : {Case{"active", 3, true}, Case{"dead", 3, false}, Case{"Active", 3, false},
                          Case{"active ", 3, false}, Case{"active", game_room::room_egg_large, false}}) {
        Trail trail;
        RoomsState_Get().currentRoomIndex = c.room;
        SetGlobalText(global::gameState, c.state);
        trail.Run(1);
        EXPECT_EQ(Var(trail.body, slot::num), c.restarts ? 1.0 : 0.0) << c.state << " room " << c.room;
        EXPECT_EQ(trail.DrawList().size(), c.restarts ? 1u : 0u);
        // The newest entry still follows the owner.
        EXPECT_EQ(At(trail.body, slot::body_x, int(Var(trail.body, slot::num))), 100.0);
    }
}

// Runs the control script once on a body whose live segments do not jitter yet, and answers, for
// each live segment that did not start jittering in that run, its move on x and y.
std::vector<std::array<double, 3>> ControlMoves(CInstance* body)
{
    std::vector<std::array<double, 3>> before;
    for (int k = 0; k < 60; ++k) {
        Cell_SetElement(*body->GetSlot(slot::randomDir), Element(double(k)), 0.0);
        before.push_back({At(body, slot::active, k), At(body, slot::body_x, k), At(body, slot::body_y, k)});
    }
    ScriptValue result = ScriptValue::MakeUndefined();
    ksl_Script_body_emptiness_control(body, body, result, 0, nullptr);
    std::vector<std::array<double, 3>> moves;
    for (int k = 0; k < 60; ++k) {
        if (before[k][0] < 0.5 || At(body, slot::randomDir, k) > 0.5 || At(body, slot::active, k) < 0.5) continue;
        moves.push_back({double(k), At(body, slot::body_x, k) - before[k][1], At(body, slot::body_y, k) - before[k][2]});
    }
    return moves;
}

TEST(EmptinessBody, DeadDriftsEveryLiveSegmentAlongDirAtItsDeadSpeed)
{
    Trail trail;
    trail.Run(6);
    SetGlobalText(global::gameState, "dead");
    const auto moves = ControlMoves(trail.body);
    ASSERT_GE(moves.size(), 3u);
    for (const auto& move : moves) {
        const int k = int(move[0]);
        ASSERT_EQ(At(trail.body, slot::dir, k), 0.0);   // no gamepad: along the x axis
        EXPECT_NEAR(move[1], At(trail.body, slot::dead_speed_x, k), 1e-9) << k;
        EXPECT_NEAR(move[2], 0.0, 1e-9) << k;
    }
}

TEST(EmptinessBody, TheFirstHeadsStunDriftsSegmentsOnlyWhileLivesRemain)
{
    for (const double life : {1.0, 0.0}) {
        Trail trail;
        CInstance* head = trail.world.First(asset::obj_player);
        SetVar(head, slot::stun, 1.0);
        SetVar(head, slot::life, life);
        trail.Run(6);
        SetGlobalText(global::gameState, "paused");
        const auto moves = ControlMoves(trail.body);
        ASSERT_GE(moves.size(), 3u);
        for (const auto& move : moves) {
            ASSERT_EQ(At(trail.body, slot::dir, int(move[0])), 0.0);   // no gamepad: along the x axis
            EXPECT_NEAR(move[1], life > 0 ? At(trail.body, slot::stun_speed_x, int(move[0])) : 0.0, 1e-9) << life;
            EXPECT_NEAR(move[2], 0.0, 1e-9) << life;
        }
    }
}

TEST(EmptinessBody, ARestartTakesTheLeftSticksDirection)
{
    Trail trail;
    trail.world.SetPad(0, Pad{.lh = 0.0, .lv = -1.0});
    trail.Run(1);
    EXPECT_NEAR(At(trail.body, slot::dir, 1), 90.0, 1e-4);   // up the screen
}

TEST(EmptinessBody, ASlotRestartedWhileLiveIsListedTwice)
{
    Trail trail;
    // A ring of three comes back to slot 1 while it is still growing.
    SetVar(trail.body, slot::body_max, 3.0);
    trail.Run(4);
    ASSERT_EQ(Var(trail.body, slot::num), 1.0);
    EXPECT_EQ(trail.DrawList(), (std::vector<double>{1, 2, 0, 1}));
    EXPECT_EQ(At(trail.body, slot::charge, 1), 4.5);
}

TEST(EmptinessBody, AnOwnerThatIsGoneLeavesTheNewestSegmentWhereItWas)
{
    Trail trail;
    trail.Run(1);
    trail.owner->markedForDestruction = true;
    const int newest = int(Var(trail.body, slot::num)) + 1;
    const double x = At(trail.body, slot::body_x, newest), y = At(trail.body, slot::body_y, newest);
    trail.Run(1);
    ASSERT_EQ(int(Var(trail.body, slot::num)), newest);
    EXPECT_EQ(At(trail.body, slot::body_x, newest), x);   // never placed: its create value
    EXPECT_EQ(At(trail.body, slot::body_y, newest), y);
    EXPECT_EQ(At(trail.body, slot::body_x, 1), 100.0);
    EXPECT_EQ(At(trail.body, slot::body_y, 1), 50.0);
}

TEST(EmptinessBody, WithoutAnyPlayerTheBodyDestroysItself)
{
    BodyWorld world;
    CInstance* body = world.Make(asset::obj_body_emptiness, 0, 0);
    world.Step(body);
    EXPECT_TRUE(body->markedForDestruction);
}

}  // namespace
