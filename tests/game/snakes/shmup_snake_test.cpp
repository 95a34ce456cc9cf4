// The shooting snake: its aiming cycles and volleys, the hit at its weak point with the stun that
// follows, its death, its draw, and its steering near and far from its target or without one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_assets.h"
#include "runner/instances/instance_commands.h"
#include "snake_world.h"

namespace snake_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using snake_asset::obj_shmupsnake;

// The bound is the snake's own bodylength, read at each call, so the count follows a test that
// shortens the snake.
int Flags(CInstance* snake, int32_t slot)
{
    int set = 0;
    for (int i = 0; i < int(VarOf(snake, slot::bodylength)); ++i) set += At(snake, slot, i) > 0.5;
    return set;
}

// Volley shots are recognised by a speed of exactly 6. The head ring's shots move at 0.25 and
// would otherwise be counted in, as a ring leaves at step 240, during the second cycle of the
// volley test.
int AimedShots(SnakeWorld& world)
{
    int shots = 0;
    for (CInstance* shot : world.Instances(obj::obj_projectile)) shots += BuiltinOf(shot, var::speed) == 6;
    return shots;
}

// A snake standing still at (600, 400) with its whole chain on that point.
CInstance* StillSnake(SnakeWorld& world)
{
    CInstance* snake = world.Make(obj_shmupsnake, 600, 400);
    // This holds only until a hit: the hit sets the speed to 6 and the end of the stun sets it to
    // 3.
    SetBuiltin(snake, var::speed, 0);
    return snake;
}

TEST(ShmupSnake, ATargetWithinReachGetsVolleyAfterVolley)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    world.Body(obj::obj_player, 700, 400);   // 100 pixels off
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::mode), 3);
    EXPECT_EQ(VarOf(snake, slot::aiming), 1);
    EXPECT_EQ(Flags(snake, slot::vulnerable), 1);
    // The number of guns varies from cycle to cycle, so it is taken from the flags; each gun also
    // makes one flash circle.
    const int guns = Flags(snake, slot::aim);
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), guns);
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(2)), 222);
    // The warning alarm runs out 24 steps before the volley alarm, 222 - 198.
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(3)), 198);
    int volleyShots = guns;
    for (int cycle = 0; cycle < 2; ++cycle) {
        const int before = AimedShots(world);
        // The first step already added 1/222 of charge, so 221 more bring it to 1. The volley then
        // comes in the step after these.
        for (int n = 0; n < 221; ++n) world.Frame();
        EXPECT_EQ(AimedShots(world), before) << "no shot before the volley";
        EXPECT_NEAR(VarOf(snake, slot::charge_alpha), 1, 1e-9) << "charged in 222 steps";
        // Clearing here limits the sound check at the end of the round to the volley's own step.
        world.ClearRecords();
        world.Frame();
        ASSERT_EQ(AimedShots(world), before + volleyShots);
        for (CInstance* shot : world.Instances(obj::obj_projectile)) {
            if (BuiltinOf(shot, var::speed) != 6) continue;
            EXPECT_NEAR(BuiltinOf(shot, var::direction), 0, 1e-9) << "aimed at the body to the right";
        }
        // The volley's own frame starts the next cycle, charging from 0.
        EXPECT_EQ(VarOf(snake, slot::aiming), 1);
        EXPECT_EQ(VarOf(snake, slot::mode), 3);
        // A charge carried over from the finished cycle would read above 1 here; a fresh start
        // plus one step reads 1/222.
        EXPECT_NEAR(VarOf(snake, slot::charge_alpha), 1.0 / 222, 1e-12);
        EXPECT_EQ(Flags(snake, slot::vulnerable), 1);
        // The new cycle has picked its guns already, so their number is kept for the next round's
        // volley.
        volleyShots = Flags(snake, slot::aim);
        EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 0u);
    }
}

TEST(ShmupSnake, AHitStunsTheSnakeAndTheNextCycleStartsFromTheKeptCharge)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    CInstance* head = world.Body(obj::obj_player, 700, 400);
    for (int n = 0; n < 100; ++n) world.Frame();
    const double charge = VarOf(snake, slot::charge_alpha);
    EXPECT_NEAR(charge, 100.0 / 222, 1e-9);
    world.ClearRecords();
    // Placed 8 pixels up and left of the chain's point, the second body touches the stacked
    // segments, the weak one among them.
    CInstance* second = world.Body(obj::obj_player2, 592, 392);
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::hp), 2);
    EXPECT_EQ(VarOf(snake, slot::stun), 1);
    EXPECT_EQ(VarOf(snake, slot::aiming), 0);
    EXPECT_EQ(VarOf(snake, slot::mode), 1);
    EXPECT_EQ(VarOf(snake, slot::stepdelay), 7);
    // The stun doubles the speed and halves stepdelay. The head covers 6 * 7 = 42 pixels in that
    // many steps, the same as 3 * 14 outside the stun.
    EXPECT_EQ(BuiltinOf(snake, var::speed), 6);
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(2)), -1);
    // The volley alarm is off and the stun's alarm has taken over: 120 steps until speed,
    // stepdelay and aiming return.
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(0)), 120);
    EXPECT_EQ(Flags(snake, slot::aim), 0);
    EXPECT_EQ(Flags(snake, slot::vulnerable), 0);
    // The charge stays at 100/222 in the hit's own step; that step adds nothing.
    EXPECT_EQ(VarOf(snake, slot::charge_alpha), charge);
    const auto sounds = world.CallsTo("audio_play_sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].arguments[0], game_sound::snd_descending_1);
    EXPECT_EQ(sounds[1].arguments[0], snake_asset::snd_growl_0);
    const auto pitches = world.CallsTo("audio_sound_pitch");
    ASSERT_EQ(pitches.size(), 2u);
    // The first arguments, 1 and 2, pair with the two sounds in the order they were played, so
    // each pitch goes to its own sound.
    EXPECT_EQ(pitches[0].arguments, (std::vector<double>{1, 2}));
    EXPECT_EQ(pitches[1].arguments, (std::vector<double>{2, 1.97}));
    // Removed at once, so that no further contact can disturb the stun being timed.
    Command_DestroyInstance(second);
    // Two seconds without a cycle while the first body keeps close; the warning growl still comes.
    for (int n = 1; n < 120; ++n) {
        // The snake now moves at 6 pixels a step, so the head is put back 60 pixels away each
        // time. A target this close would open a cycle at once if the stun did not prevent it.
        world.Move(head, BuiltinOf(snake, var::x) + 60, BuiltinOf(snake, var::y));
        world.Frame();
        ASSERT_EQ(VarOf(snake, slot::aiming), 0) << n;
    }
    world.Move(head, BuiltinOf(snake, var::x) + 60, BuiltinOf(snake, var::y));
    // This is the 120th step after the hit. The stun ends and a new cycle opens within the same
    // step.
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::stun), 0);
    EXPECT_EQ(VarOf(snake, slot::stepdelay), 14);
    EXPECT_EQ(BuiltinOf(snake, var::speed), 3);
    EXPECT_EQ(VarOf(snake, slot::aiming), 1);
    // The new cycle goes on from 100/222 and reads 101/222, where a cycle after a volley would
    // read 1/222.
    EXPECT_NEAR(VarOf(snake, slot::charge_alpha), charge + 1.0 / 222, 1e-12);
    // Only 221 steps have run in all, short of the first head ring at step 240, so every kind of
    // shot can be counted together.
    EXPECT_EQ(world.CountOf(obj::obj_projectile) > 0, false) << "the cancelled cycle fired nothing";
}

TEST(ShmupSnake, OneHitAStepAndTheLastHitDestroysTheSnakeInThatStep)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    for (int i = 0; i < 34; ++i) Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(i), 1.0);
    // Counted with the snake alive, so its death must lower the number by 34 * 2 = 68.
    const int queues = LiveQueues();
    world.Body(obj::obj_player2, 592, 392);
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::hp), 2);
    EXPECT_EQ(Flags(snake, slot::vulnerable), 33) << "only the first weak point was taken";
    // The first hit set the head moving, but the trailing segments still lie near the start, so
    // the second body goes on touching vulnerable ones.
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::hp), 1);
    world.ClearRecords();
    // Flash circles already present are counted first, so that the entries from this index on are
    // those of the death.
    const size_t earlier = world.Instances(obj::obj_flashCircle).size();
    world.Frame();
    EXPECT_EQ(world.CountOf(obj_shmupsnake), 0);
    EXPECT_EQ(LiveQueues(), queues - 68);
    const std::vector<CInstance*> flashes = world.Instances(obj::obj_flashCircle);
    EXPECT_GT(flashes.size(), earlier);
    // The death leaves flashes at some of the 34 segments: at least one, but not all.
    EXPECT_LT(flashes.size(), earlier + 34);
    for (size_t n = earlier; n < flashes.size(); ++n) EXPECT_EQ(VarOf(flashes[n], slot::size), 32);
    const auto sounds = world.CallsTo("audio_play_sound");
    ASSERT_EQ(sounds.size(), 3u);
    // The last hit still plays its own two sounds, and the death's follows as the third.
    EXPECT_EQ(sounds[2].arguments[0], snake_asset::snd_dead);
    const double pitch = world.CallsTo("audio_sound_pitch").back().arguments[1];
    EXPECT_GE(pitch, 0.5);
    EXPECT_LT(pitch, 1);
}

TEST(ShmupSnake, TheControllersFirstSnake)
{
    SnakeWorld world({obj_shmupsnake});
    const int queues = LiveQueues();
    CInstance* snake = StillSnake(world);
    // The length is cut after creation, when the snake already owns queues for 34 segments.
    SetVar(snake, slot::bodylength, 30);
    SetVar(snake, slot::line_width, 1);
    SetVar(snake, slot::stepdelay, 10);
    world.ClearRecords();
    ksl_Object_obj_shmupsnake_Draw_0(snake, snake);
    EXPECT_EQ(world.CallsTo("draw_circle").size(), 30u);
    EXPECT_EQ(world.CallsTo("draw_line").size(), 0u);
    const auto links = world.CallsTo("draw_line_width");
    ASSERT_EQ(links.size(), 29u);
    // A line_width of 1 selects the wide links; they are drawn 3 wide, not 1.
    for (const BuiltinCall& link : links) EXPECT_EQ(link.arguments[4], 3);
    Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(3), 1.0);
    world.Body(obj::obj_player2, 592, 392);
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::stepdelay), 7);
    ksl_Object_obj_shmupsnake_Alarm_0(snake, snake);
    // The end of the stun writes a fixed 14. The 10 set above is not restored.
    EXPECT_EQ(VarOf(snake, slot::stepdelay), 14);
    Command_DestroyInstance(snake);
    // All 68 queues must go, not just the 60 that a bodylength of 30 would suggest. Freeing by the
    // current length would leave 8 behind.
    EXPECT_EQ(LiveQueues(), queues);

    // The shortest chain: one outline, and no link because segment 0 has no predecessor.
    CInstance* single = StillSnake(world);
    SetVar(single, slot::bodylength, 1);
    world.ClearRecords();
    ksl_Object_obj_shmupsnake_Draw_0(single, single);
    EXPECT_EQ(world.CallsTo("draw_circle").size(), 1u);
    EXPECT_EQ(world.CallsTo("draw_line").size() + world.CallsTo("draw_line_width").size(), 0u);
}

TEST(ShmupSnake, TheDrawShowsGunsFillingAndTheWeakPointsDiamonds)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    // The odd segments become guns, 17 of 34, so both outline sizes and the number of fills can be
    // checked in one draw.
    for (int i = 0; i < 34; ++i) Cell_SetElement(Self_Cell(snake, slot::aim), Element(i), i % 2 ? 1.0 : 0.0);
    Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(4), 1.0);
    SetVar(snake, slot::charge_alpha, 0.25);
    SetVar(snake, slot::grow, 0.5);
    world.ClearRecords();
    ksl_Object_obj_shmupsnake_Draw_0(snake, snake);
    const auto circles = world.CallsTo("draw_circle");
    // 34 outlines come first and 17 gun fills after them. The weak point adds no circle, as it is
    // drawn with primitives.
    ASSERT_EQ(circles.size(), 34u + 17u);
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(circles[i].arguments[2], i % 2 ? 8 : 4) << i;
        EXPECT_EQ(circles[i].arguments[3], 1) << "outlines";
    }
    for (int i = 34; i < 51; ++i) EXPECT_EQ(circles[i].arguments[3], 0) << "gun fills";
    const auto begins = world.CallsTo("draw_primitive_begin");
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_EQ(begins[0].arguments[0], 3);
    EXPECT_EQ(begins[1].arguments[0], 6);
    const auto vertices = world.CallsTo("draw_vertex");
    // Five vertices form the diamond's outline, the fifth repeating the first, and four form its
    // fill.
    ASSERT_EQ(vertices.size(), 9u);
    // With grow at 0.5 the outline reaches 8 * 3.8 = 30.4 pixels from the centre, so the right
    // corner is at 630.4 and the top one at 369.6. The fill reaches 18 pixels, from 582 to 618.
    EXPECT_NEAR(vertices[0].arguments[0], 600 + 8 * 3.8, 1e-4);
    EXPECT_NEAR(vertices[1].arguments[1], 400 - 8 * 3.8, 1e-4);
    EXPECT_NEAR(vertices[4].arguments[0], 600 + 8 * 3.8, 1e-4) << "the outline closes";
    EXPECT_NEAR(vertices[5].arguments[0], 600 + 8 * 2.25, 1e-4);
    EXPECT_NEAR(vertices[7].arguments[0], 600 - 8 * 2.25, 1e-4);
    const auto alphas = world.CallsTo("draw_set_alpha");
    EXPECT_EQ(alphas.front().arguments[0], 1);
    EXPECT_EQ(alphas[1].arguments[0], 0.25);
    // Alpha has to end at 1, or whatever is drawn next would inherit the charge's transparency.
    EXPECT_EQ(alphas.back().arguments[0], 1);
}

TEST(ShmupSnake, FarFromItsTargetItTravelsAndNearerItChases)
{
    SnakeWorld world({obj_shmupsnake}, 60, 4000, 2000);
    CInstance* snake = world.Make(obj_shmupsnake, 200, 1000);
    CInstance* head = world.Body(obj::obj_player, 3800, 1000);
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::mode), 1);
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(1)), 120);
    // Destinations are gathered in a set, so a repeated choice would show up as a smaller count.
    std::set<double> destinations{VarOf(snake, slot::x_dest)};
    for (int n = 0; n < 360; ++n) {
        const double x = VarOf(snake, slot::x_dest);
        // The head is kept 1500 pixels ahead, beyond the 1000 at which the chase begins, so only
        // the alarm can change the destination.
        world.Move(head, BuiltinOf(snake, var::x) + 1500, BuiltinOf(snake, var::y));
        world.Frame();
        // The alarm fires at n = 119, 239 and 359. In every other step the destination must stay
        // as it was.
        if (n % 120 != 119) {
            ASSERT_EQ(VarOf(snake, slot::x_dest), x) << n;
        } else {
            EXPECT_EQ(VarOf(snake, slot::mode), 1);
            EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(1)), 120);
            destinations.insert(VarOf(snake, slot::x_dest));
        }
        ASSERT_GE(VarOf(snake, slot::x_dest), 0);
        ASSERT_LT(VarOf(snake, slot::x_dest), 4000);
    }
    // The first destination and three renewals make four.
    EXPECT_EQ(destinations.size(), 4u);
    // Within 1000 pixels: chase, turning 1.5 degrees a step, and no destination alarm.
    SetBuiltin(snake, var::direction, 90);
    // The target is 3 pixels lower, which puts it at a direction of about 359.7. Turning from 90
    // to 88.5 is the short way round, through 0.
    world.Move(head, BuiltinOf(snake, var::x) + 500, BuiltinOf(snake, var::y) + 3);
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::mode), 0);
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(1)), -1);
    EXPECT_DOUBLE_EQ(BuiltinOf(snake, var::direction), 88.5);
}

TEST(ShmupSnake, WithNoTargetItTravelsAndARunningCycleStillFires)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    CInstance* head = world.Body(obj::obj_player, 700, 400);
    world.Frame();
    const int guns = Flags(snake, slot::aim);
    // A heading away from where the target stood, so shots aimed at the old position could not
    // pass for shots along the heading.
    SetBuiltin(snake, var::direction, 45);
    Command_DestroyInstance(head);
    for (int n = 0; n < 221; ++n) world.Frame();
    EXPECT_EQ(VarOf(snake, slot::mode), 3) << "the aim mode lasts to the volley";
    EXPECT_EQ(world.CountOf(obj::obj_projectile), 0);
    // Read just before the volley, because the snake begins to travel in that step and may turn.
    const double heading = BuiltinOf(snake, var::direction);
    world.Frame();
    EXPECT_EQ(VarOf(snake, slot::mode), 1) << "then it travels";
    const std::vector<CInstance*> shots = world.Instances(obj::obj_projectile);
    // The volley falls in step 223, before the first head ring, so every projectile present
    // belongs to it.
    EXPECT_EQ(int(shots.size()), guns);
    // Without a target the guns fire along the snake's own heading.
    for (CInstance* shot : shots) EXPECT_EQ(BuiltinOf(shot, var::direction), heading);
    EXPECT_EQ(VarOf(snake, slot::aiming), 0);
}

TEST(ShmupSnake, TheDestinationIsATurretOrARandomPoint)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    int atTurret = 0;
    for (int n = 0; n < 20; ++n) {
        ksl_Object_obj_shmupsnake_Alarm_1(snake, snake);
        // Called alone, the alarm leaves mode 0. In a whole step without a near target the mode
        // reads 1 again by the end, as the travel test shows.
        EXPECT_EQ(VarOf(snake, slot::mode), 0);
        EXPECT_GE(VarOf(snake, slot::y_dest), 0);
        EXPECT_LT(VarOf(snake, slot::y_dest), 720);
        atTurret += VarOf(snake, slot::x_dest) == 77;
    }
    // With no turret in the room no choice may give x = 77, so later matches can be credited to
    // the turret.
    EXPECT_EQ(atTurret, 0);
    world.Make(obj::obj_turret_parent, 77, 33);
    for (int n = 0; n < 40; ++n) {
        ksl_Object_obj_shmupsnake_Alarm_1(snake, snake);
        if (VarOf(snake, slot::x_dest) == 77) {
            ++atTurret;
            // Both coordinates have to come from the same turret, never one from it and one at
            // random.
            EXPECT_EQ(VarOf(snake, slot::y_dest), 33);
        }
    }
    // The wide bounds on 40 choices show only that both outcomes occur; they do not fix the odds.
    EXPECT_GT(atTurret, 5);
    EXPECT_LT(atTurret, 35);
}

TEST(ShmupSnake, TheHeadRingLeavesSegmentZeroEveryTwoFourOrEightSeconds)
{
    SnakeWorld world({obj_shmupsnake});
    CInstance* snake = StillSnake(world);
    // There is no target, so no volley can add shots and every projectile belongs to the ring.
    for (int n = 0; n < 239; ++n) world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_projectile), 0);
    world.Frame();
    const std::vector<CInstance*> ring = world.Instances(obj::obj_projectile);
    ASSERT_EQ(ring.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        // Ten shots 36 degrees apart, from 0 to 324, close the circle without a double at 360.
        EXPECT_NEAR(BuiltinOf(ring[n], var::direction), n * 36, 1e-9);
        EXPECT_EQ(BuiltinOf(ring[n], var::speed), 0.25);
        EXPECT_EQ(VarOf(ring[n], slot::partMax), 3);
    }
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1);
    const double next = BuiltinOf(snake, var::alarm, Element(4));
    // At 60 steps a second these are 2, 4 and 8 seconds.
    EXPECT_TRUE(next == 120 || next == 240 || next == 480) << next;
}

TEST(ShmupSnake, InHardModeItTargetsTheNearestFirstBodyByIdAndAHitKeepsTheWarningGrowl)
{
    SnakeWorld world({obj_shmupsnake});
    // Hard mode is a global and does not belong to the snake, so it is set before the snake is
    // made and put back to 0 at the end.
    Cell_Set(Global_Cell(global_slot::hard_mode), 1.0);
    CInstance* snake = StillSnake(world);
    CInstance* near = world.Body(obj::obj_player, 700, 400);
    world.Body(obj::obj_player, 1200, 400);
    world.Frame();
    // The two first bodies are 100 and 600 pixels away, so the stored id also shows which of them
    // was chosen.
    EXPECT_EQ(VarOf(snake, slot::player), near->id) << "an instance id, not the object";
    EXPECT_EQ(VarOf(snake, slot::aiming), 1);
    for (int n = 0; n < 100; ++n) world.Frame();
    SetVar(snake, slot::aiming, 1);
    CInstance* second = world.Body(obj::obj_player2, 592, 392);
    for (int i = 0; i < 34; ++i) Cell_SetElement(Self_Cell(snake, slot::vulnerable), Element(i), 1.0);
    world.Frame();
    Command_DestroyInstance(second);
    EXPECT_EQ(VarOf(snake, slot::hp), 2);
    EXPECT_EQ(VarOf(snake, slot::stun), 1);
    // The alarm was set to 198 in the first step and has run for 101 steps since, the hit's
    // included: 97 are left.
    EXPECT_EQ(BuiltinOf(snake, var::alarm, Element(3)), 198 - 101) << "the warning alarm runs on";
    // 96 steps bring the alarm down to 1 and the next one fires it. That is 97 steps after the
    // hit, inside the 120 of the stun, so no new cycle can have set the alarm again.
    for (int n = 0; n < 96; ++n) world.Frame();
    world.ClearRecords();
    world.Frame();
    const auto growls = world.CallsTo("audio_play_sound");
    ASSERT_EQ(growls.size(), 1u);
    EXPECT_GE(growls[0].arguments[0], snake_asset::snd_growl_0);
    EXPECT_EQ(growls[0].arguments[1], 10);
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
}

}  // namespace
}  // namespace snake_test
