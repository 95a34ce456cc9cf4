// The spin-burst, timed and spinning trail turrets in a playing room: the burst cycle by step
// count, the first shot's room, the fan of ten on its clock and its window, the trail turrets'
// clocks at 60 and 120, their rooms, turns and muzzles, and the layered spin turret's layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/error_report.h"
#include "core/instance.h"
#include "runner/instances/instance_commands.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_assets.h"
#include "turret_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace asset = turret_asset;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turret_test::ScriptCallsTo;
using turret_test::SetGameState;
using turret_test::TurretWorld;

// Every world in these tests is built with the whole family, so turrets of different kinds can
// stand in one room and the clock test can run through four of them in a loop.
const std::vector<int32_t> kFamily = {obj::obj_spinburst_turret, asset::obj_spinburst_infinite,
                                       asset::obj_3sec_simul_multi,  asset::obj_spin_multi,
                                       asset::obj_spin_test,         asset::obj_dual_spin,
                                       asset::obj_slowerspin};

// The step run by hand from creation: the counts at which a shot left.
std::vector<double> BurstCounts(CInstance* turret, void (*step)(CInstance*, CInstance*), int runs)
{
    // Only the step event runs here, with no frames and so no alarms. The count is read after the
    // step, and a run that spawns several shots still adds one entry.
    std::vector<double> counts;
    for (int run = 0; run < runs; ++run) {
        const size_t before = ScriptCallsTo(ksl_Script_projectile_spawn).size();
        step(turret, turret);
        if (ScriptCallsTo(ksl_Script_projectile_spawn).size() > before) counts.push_back(VarOf(turret, slot::count));
    }
    return counts;
}

// The count rises by one a run and a shot leaves at each third value from 243 to 960, 240 shots in
// all. Run 1321 puts it back to 0, so run 1330 leaves it at 9.
TEST(SpinBurstTurret, BurstsFrom243To960AndRestartsQuietlyAt1321)
{
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(obj::obj_spinburst_turret, 500, 500);
    const double start = turret->direction;
    EXPECT_NEAR(turret->imageAngle, start - 25, 1e-4);
    const auto counts = BurstCounts(turret, ksl_Object_obj_spinburst_turret_Step_0, 1330);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 243);
    EXPECT_EQ(counts.back(), 960);
    EXPECT_EQ(counts.size(), size_t((960 - 243) / 3 + 1));
    EXPECT_EQ(VarOf(turret, slot::count), 9) << "back to 0 at run 1321, no shot there";
    // The turret turns 0.5 degrees a run whether or not it is firing: 1330 runs make 665 degrees,
    // or 305 past a full turn. Adding 3600 keeps the remainder positive if the direction has
    // wrapped below its start.
    EXPECT_NEAR(std::fmod(turret->direction - start + 3600, 360), std::fmod(1330 * 0.5, 360), 1e-2);
}

// This one has no upper end to its burst, and 0 counts as a multiple of 3, so the reset at run
// 1321 shoots as well. The shots around it come at 1320, 0 and 3, evenly spaced.
TEST(SpinBurstTurret, TheInfiniteOneKeepsBurstingAcrossTheReset)
{
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(asset::obj_spinburst_infinite, 500, 500);
    const auto counts = BurstCounts(turret, ksl_Object_obj_spinburst_infinite_Step_0, 1325);
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts.front(), 243);
    EXPECT_EQ(counts[counts.size() - 3], 1320);
    EXPECT_EQ(counts[counts.size() - 2], 0);
    EXPECT_EQ(counts.back(), 3);
}

TEST(SpinBurstTurret, RoomOfTheTwilightAndNoShotsOutsidePlay)
{
    TurretWorld world(kFamily, 60, "room_gleamofbrillianttwilight");
    CInstance* turret = world.Make(obj::obj_spinburst_turret, 500, 500);
    EXPECT_EQ(turret->direction, 90.0f);
    EXPECT_EQ(turret->imageAngle, 65.0f);
    // This room starts the two kinds on different clocks: 45 steps is 0.75 seconds and the other's
    // 120 is 2 seconds.
    EXPECT_EQ(turret->alarm[0], 45);
    CInstance* infinite = world.Make(asset::obj_spinburst_infinite, 900, 500);
    EXPECT_EQ(infinite->alarm[0], 120);
    world.Frames(45);
    auto shots = ScriptCallsTo(ksl_Script_projectile_spawn);
    ASSERT_EQ(shots.size(), 1u) << "the first shot after room_speed x 0.75";
    // Alarms run after the begin step and before the step. The alarm on frame 45 therefore sees 44
    // full frames of two runs and one more, 89 runs of 0.6 degrees, giving a heading of 143.4.
    EXPECT_NEAR(shots[0][3], 90 + 0.6 * (2 * 44 + 1), 1e-3) << "0.6 a run, two runs a frame, the begin step's first";
    SetGameState("paused");
    const double count = VarOf(turret, slot::count);
    world.Frames(500);
    // The count goes on outside play, two a frame, and only the shots are held back. The pause
    // carries it across the whole burst range and also outlasts the other turret's alarm of 120,
    // yet the total stays at one shot.
    EXPECT_EQ(VarOf(turret, slot::count), count + 1000);
    EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn).size(), 1u);
}

TEST(TimedTurret, TenAtOnceAt3Point5SecondsThenEvery3Point9)
{
    TurretWorld world(kFamily, 60);
    world.Body(obj::obj_player, 500, 800);   // straight down: 270 degrees
    CInstance* turret = world.Make(asset::obj_3sec_simul_multi, 500, 500);
    EXPECT_EQ(world.CountOf(obj::obj_flashWall), 1);
    EXPECT_EQ(VarOf(world.Instances(obj::obj_flashWall)[0], slot::size), 30);
    // Records the frames on which shots left, so ten shots at once make a single entry.
    std::vector<int> fans;
    for (int frame = 1; frame <= 450; ++frame) {
        const size_t before = ScriptCallsTo(ksl_Script_projectile_spawn).size();
        world.Frame();
        if (ScriptCallsTo(ksl_Script_projectile_spawn).size() > before) fans.push_back(frame);
    }
    // An alarm armed by a lower-numbered alarm's event counts down in the same pass: the fan comes at
    // 30 + 179 frames, then every 54 + 179.
    EXPECT_EQ(fans, (std::vector<int>{209, 442}));
    const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn);
    ASSERT_EQ(shots.size(), 20u);
    for (int n = 0; n < 10; ++n) {
        // The fan starts 45 degrees to one side of the aim and steps back 9 at a time, from 315
        // down to 234, so it reaches only 36 degrees past the aim.
        EXPECT_NEAR(shots[size_t(n)][3], 270 + 45 - 9 * n, 1e-9);
        // All ten leave from one muzzle 32 pixels from the centre towards the body, not each from
        // its own heading.
        EXPECT_NEAR(shots[size_t(n)][1], 532, 1e-3);
    }
    EXPECT_EQ(VarOf(turret, slot::i), 10);
}

TEST(TimedTurret, AFanDueOutsidePlayWaitsInItsWindowOrIsLost)
{
    // The pause begins one frame before the first fan is due. After 20 frames the window is still
    // open and the fan leaves on the first frame back in play; after 60 it has closed and nothing
    // is made up.
    struct Case {
        int pausedFrames;   // from the window's opening
        size_t fans;
    };
    for (const Case& test : {Case{20, 1}, Case{60, 0}}) {
        TurretWorld world(kFamily, 60);
        world.Body(obj::obj_player, 500, 800);
        world.Make(asset::obj_3sec_simul_multi, 500, 500);
        world.Frames(208);
        SetGameState("paused");
        world.Frames(test.pausedFrames);
        SetGameState("active");
        world.Frame();
        EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn).size(), test.fans * 10) << test.pausedFrames;
    }
}

TEST(TimedTurret, WithNoBodyTurnsTowardsTheCornerFiveDegreesAStep)
{
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(asset::obj_3sec_simul_multi, 500, 500);
    // Twenty-seven steps of 5 degrees make 135, the direction from (500, 500) to the room's origin
    // at the top left.
    for (int step = 1; step <= 27; ++step) {
        world.Frame();
        EXPECT_NEAR(turret->direction, std::min(5.0 * step, 135.0), 1e-4) << step;
    }
    EXPECT_FALSE(Error_Occurred());
}

TEST(SpinTrailTurrets, ClocksAt60And120)
{
    // The period is the number of steps between volleys at a room speed of 60. It scales with the
    // speed, so 5 becomes 10 at 120 and the time between volleys stays the same.
    struct Case {
        int32_t object;
        int period60;
    };
    const Case cases[] = {{asset::obj_spin_test, 5}, {asset::obj_dual_spin, 10}, {asset::obj_slowerspin, 5},
                          {asset::obj_spin_multi, 5}};
    for (int speed : {60, 120}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << test.object << " at " << speed);
            TurretWorld world(kFamily, speed);
            CInstance* turret = world.Make(test.object, 500, 500, game_sprite::spr_circle64);
            EXPECT_EQ(turret->alarm[0], 2 * speed);
            EXPECT_EQ(turret->alarm[1], 15 * speed);
            world.Frames(2 * speed - 1);
            // Some of these turrets shoot through the script that takes a life and others through
            // the one that does not, so the two counts are added.
            EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn_trail).size() +
                          ScriptCallsTo(ksl_Script_projectile_spawn_trail_life).size(),
                      0u);
            world.Frame();
            EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn_trail).size() +
                          ScriptCallsTo(ksl_Script_projectile_spawn_trail_life).size(),
                      test.object == asset::obj_dual_spin ? 2u : 1u);
            // Read in the same frame as the first volley: the event has just rearmed the alarm,
            // and the new value has not yet counted down.
            EXPECT_EQ(turret->alarm[0], test.period60 * speed / 60);
        }
    }
}

TEST(SpinTrailTurrets, RoomsTurnsSpeedsAndLives)
{
    struct Case {
        const char* room;
        double rot, speed, life;
    };
    // An infinite life stands for a shot that never expires. Equal infinities compare equal, so
    // the exact check below holds for it too.
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {{"room_wayoflife", 1, 0.4, 360}, {"room_badmemory", 1, 0.75, never},
                          {"room_easydecisions", 1, 0.75, never}, {"room_art", 1.6, 0.75, never}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.room);
        TurretWorld world(kFamily, 60, test.room);
        CInstance* turret = world.Make(asset::obj_spin_test, 500, 500);
        EXPECT_EQ(VarOf(turret, slot::rot), test.rot);
        // A fixed heading well away from 0 and 360 keeps the turn of one step free of wrapping.
        turret->direction = 10;
        world.Frame();
        EXPECT_NEAR(turret->direction, 10 + test.rot, 1e-4);
        // The alarm event is called directly, long before its two seconds are up, so the one shot
        // recorded comes from this call.
        ksl_Object_obj_spin_test_Alarm_0(turret, turret);
        const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn_trail_life);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0][2], test.speed);
        EXPECT_EQ(shots[0][4], test.life);
        EXPECT_EQ(shots[0][5], 3);
    }
    EXPECT_FALSE(Error_Occurred());
}

TEST(SpinTrailTurrets, SlowerSpinWrapsAndDualSpinShootsOpposite)
{
    TurretWorld world(kFamily, 60);
    CInstance* slower = world.Make(asset::obj_slowerspin, 500, 500);
    slower->direction = 1;
    world.Frame();
    // It turns the other way, by 1.6 a step: 1 - 1.6 is -0.6, which is stored as 359.4.
    EXPECT_NEAR(slower->direction, 359.4, 1e-4);
    CInstance* dual = world.Make(asset::obj_dual_spin, 500, 500);
    dual->direction = 30;
    ksl_Object_obj_dual_spin_Alarm_0(dual, dual);
    const auto shots = ScriptCallsTo(ksl_Script_projectile_spawn_trail);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0][3], 30);
    // The second heading is passed as 30 - 180 without being brought back into 0 to 360, so a
    // comparison with 210 would fail.
    EXPECT_EQ(shots[1][3], -150);
    // The two muzzles mirror each other through the centre, so each shot leaves from its own side.
    EXPECT_NEAR(shots[0][0] - 500, -(shots[1][0] - 500), 1e-3);
    EXPECT_NEAR(shots[0][1] - 500, -(shots[1][1] - 500), 1e-3);
}

// Without a layer the layered spin turret stays invisible and active and fires; a queued layer
// deactivates it unless the player is dead.
TEST(SpinTrailTurrets, LayeredTurretFollowsItsLayer)
{
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(asset::obj_spin_multi, 500, 500, game_sprite::spr_circle64);
    // The test's objects get their sprite after their Create: the block is laid again with it.
    ASSERT_EQ(world.CountOf(asset::obj_turretParent), 1);
    // The first block has to go before Create runs again, or the turret would be left with two.
    Command_DestroyInstance(world.Instances(asset::obj_turretParent)[0]);
    ksl_Object_obj_spin_multi_Create_0(turret, turret);
    CInstance* block = nullptr;
    for (CInstance* made : world.Instances(asset::obj_turretParent)) block = made;
    ASSERT_NE(block, nullptr);
    // The block's corner is the centre less half the 64-pixel sprite, 500 - 32, which is why the
    // sprite must be set before the block is laid.
    EXPECT_EQ(block->x, 468.0f);
    EXPECT_EQ(block->y, 468.0f);
    turret->visible = false;
    world.Frames(130);
    EXPECT_FALSE(turret->visible);
    EXPECT_TRUE(turret->IsLive());
    // Running Create again starts the clock afresh: shots leave at frames 120, 125 and 130.
    EXPECT_EQ(ScriptCallsTo(ksl_Script_projectile_spawn_trail).size(), 3u);
    struct Case {
        const char* layerState;
        const char* gameState;
        bool visible, deactivated;
    };
    // One turret goes through all the cases and nothing reactivates it in between, so the case
    // that deactivates it has to come last.
    const Case cases[] = {{"active", "active", true, false},
                          {"complete", "active", true, false},
                          {"queue", "dead", false, false},
                          {"queue", "active", false, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.layerState);
        // A wall parked outside the room plays the layer: the step finds it by the id in layerID
        // and goes by its state.
        CInstance* layer = world.Make(obj::obj_wall, -100, -100);
        Cell_Set(Self_Cell(layer, slot::state), test.layerState);
        SetVar(turret, slot::layerID, layer->id);
        SetGameState(test.gameState);
        ksl_Object_obj_spin_multi_Step_0(turret, turret);
        EXPECT_EQ(turret->visible, test.visible);
        EXPECT_EQ(turret->deactivated, test.deactivated);
    }
    SetGameState("active");
}

// A first volley due outside play ends the chain: no shot ever, even once play resumes.
TEST(SpinTrailTurrets, AFirstVolleyOutsidePlayMeansNoShotEver)
{
    // Each volley arms the next one. The pause covers frame 120, when the first is due, so the
    // alarm runs out without being set again, and 300 more frames, time for some 60 volleys, bring
    // nothing.
    TurretWorld world(kFamily, 60);
    CInstance* turret = world.Make(asset::obj_slowerspin, 500, 500);
    SetGameState("paused");
    world.Frames(120);
    SetGameState("active");
    world.Frames(300);
    EXPECT_TRUE(ScriptCallsTo(ksl_Script_projectile_spawn_trail).empty());
    EXPECT_LE(turret->alarm[0], 0);
}

}  // namespace
