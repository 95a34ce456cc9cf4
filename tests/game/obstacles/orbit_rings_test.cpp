// The rings orbiting the room centre: the contact rules they share with the other distance-testing
// hazards, their start, laps, check marks, wall hold and completion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "obstacle_world.h"

namespace {

using namespace obstacle_test;
namespace obj = game_object;
namespace oa = obstacle_asset;
namespace slot = instance_slot;
namespace var = game_variable;
namespace room = game_room;

using Entry = void (*)(CInstance*, CInstance*);
constexpr GameScriptEntry kDeath = ksl_Script_player_death;
constexpr GameScriptEntry kPop = ksl_Script_hardbody_popcollision;

enum class Lethal { Inside, Outside };

// The distance-testing members: which body, which side of which radius, tested in Step.
struct ContactRow {
    const char* name;
    int32_t object;
    Entry step;
    int32_t body;
    Lethal side;
    double radius;
};

const ContactRow kContactRows[] = {
    {"fast gel ring, head", oa::obj_obst_rot_circle_gelshape, ksl_Object_obj_obst_rot_circle_gelshape_Step_0, obj::obj_player, Lethal::Outside, 135},
    {"fast hard ring, head", oa::obj_obst_rot_circle_hardbody, ksl_Object_obj_obst_rot_circle_hardbody_Step_0, obj::obj_player, Lethal::Inside, 135},
    {"fast hard ring, hard body", oa::obj_obst_rot_circle_hardbody, ksl_Object_obj_obst_rot_circle_hardbody_Step_0, obj::obj_gelShape_2, Lethal::Outside, 135},
    {"slow gel ring, head", oa::obj_obst_rotcirc_slow_gelshape, ksl_Object_obj_obst_rotcirc_slow_gelshape_Step_0, obj::obj_player, Lethal::Outside, 270},
    {"slow gel ring, hard body", oa::obj_obst_rotcirc_slow_gelshape, ksl_Object_obj_obst_rotcirc_slow_gelshape_Step_0, obj::obj_gelShape_2, Lethal::Inside, 270},
    {"slow hard ring, hard body", oa::obj_obst_rotcirc_slow_hardbody, ksl_Object_obj_obst_rotcirc_slow_hardbody_Step_0, obj::obj_gelShape_2, Lethal::Outside, 270},
    {"small ring, head", oa::obj_small_lethal_circ, ksl_Object_obj_small_lethal_circ_Step_0, obj::obj_player, Lethal::Inside, 135},
    {"small ring, hard body", oa::obj_small_lethal_circ, ksl_Object_obj_small_lethal_circ_Step_0, obj::obj_gelShape_2, Lethal::Outside, 135},
    {"large ring, head", oa::obj_large_lethal_circ, ksl_Object_obj_large_lethal_circ_Step_0, obj::obj_player, Lethal::Outside, 135},
    {"large ring, hard body", oa::obj_large_lethal_circ, ksl_Object_obj_large_lethal_circ_Step_0, obj::obj_gelShape_2, Lethal::Inside, 135},
    {"large ngp ring, head", oa::obj_large_lethal_circ_ngp, ksl_Object_obj_large_lethal_circ_ngp_Step_0, obj::obj_player, Lethal::Outside, 135},
    {"large ngp ring, hard body", oa::obj_large_lethal_circ_ngp, ksl_Object_obj_large_lethal_circ_ngp_Step_0, obj::obj_gelShape_2, Lethal::Inside, 135},
    {"small ngp ring, head", oa::obj_small_lethal_circ_ngp, ksl_Object_obj_small_lethal_circ_ngp_Step_0, obj::obj_player, Lethal::Inside, 135},
    {"straight circle, head", oa::obj_obst_circ_straight, ksl_Object_obj_obst_circ_straight_Step_0, obj::obj_player, Lethal::Inside, 135},
    {"straight circle, hard body", oa::obj_obst_circ_straight, ksl_Object_obj_obst_circ_straight_Step_0, obj::obj_gelShape_2, Lethal::Outside, 135},
    {"bouncing circle, head", oa::obj_bouncing_circ, ksl_Object_obj_bouncing_circ_Step_0, obj::obj_player, Lethal::Outside, 128},
};

// A body inside, on the rim (within the epsilon) and outside: only the lethal side calls the body's
// script, once per step; with the body absent nothing is called. Laid along the vertical so the
// small new-game-plus ring's inner circle (which reaches up from its centre) is not what is tested.
TEST(ObstacleContact, EachMemberTestsItsBodyOnItsSideOfTheRadiusOnly)
{
    for (const ContactRow& row : kContactRows) {
        const GameScriptEntry script = row.body == obj::obj_player ? kDeath : kPop;
        const struct {
            double offset;
            bool inside;
            bool outside;
        } places[] = {{-0.5, true, false}, {0.0, false, false}, {1e-11, false, false}, {-1e-11, false, false}, {0.5, false, true}};
        ObstacleWorld world;
        CInstance* hazard = world.Make(row.object, 960, 540);
        const double x = BuiltinOf(hazard, var::x);
        const double y = BuiltinOf(hazard, var::y);
        CInstance* body = world.Body(row.body, x, y);
        for (const auto& place : places) {
            Place(body, x, y + row.radius + place.offset);
            world.ClearCalls();
            Event(row.step, hazard);
            const bool lethal = row.side == Lethal::Inside ? place.inside : place.outside;
            EXPECT_EQ(world.CallsOf(script), lethal ? 1 : 0) << row.name << " at rim + " << place.offset;
            EXPECT_EQ(world.Hits().size(), lethal ? 1u : 0u) << row.name;
            if (lethal && row.body == obj::obj_player) {
                EXPECT_EQ(Var(hazard, slot::player), double(obj::obj_player));
            }
        }
        // With the body gone, from inside or out, nothing is called.
        Game_Call(body, body, game_function::instance_destroy);
        world.Frame();
        world.ClearCalls();
        Event(row.step, hazard);
        EXPECT_TRUE(world.Hits().empty()) << row.name << " with no body";
    }
}

// When both tests of a ring hold in one step, both scripts run, in the ring's order.
TEST(ObstacleContact, BothTestsOfARingRunInTheirOrder)
{
    const struct {
        int32_t object;
        Entry step;
        double headOffset;
        double hardOffset;
        std::vector<GameScriptEntry> hits;
    } rows[] = {
        // hard body outside, head inside: the hard body's script first
        {oa::obj_obst_rot_circle_hardbody, ksl_Object_obj_obst_rot_circle_hardbody_Step_0, 10, 200, {kPop, kDeath}},
        {oa::obj_small_lethal_circ, ksl_Object_obj_small_lethal_circ_Step_0, 10, 200, {kPop, kDeath}},
        // the hard body outside the small ngp ring is outside its inner circle too: popped twice
        {oa::obj_small_lethal_circ_ngp, ksl_Object_obj_small_lethal_circ_ngp_Step_0, 10, 200, {kPop, kDeath, kPop}},
        // hard body inside, head outside
        {oa::obj_large_lethal_circ, ksl_Object_obj_large_lethal_circ_Step_0, 200, 10, {kPop, kDeath}},
        {oa::obj_obst_rotcirc_slow_gelshape, ksl_Object_obj_obst_rotcirc_slow_gelshape_Step_0, 300, 10, {kPop, kDeath}},
        {oa::obj_obst_circ_straight, ksl_Object_obj_obst_circ_straight_Step_0, 10, 200, {kPop, kDeath}},
    };
    for (const auto& row : rows) {
        ObstacleWorld world;
        CInstance* hazard = world.Make(row.object, 960, 540);
        world.Body(obj::obj_player, BuiltinOf(hazard, var::x) + row.headOffset, BuiltinOf(hazard, var::y));
        world.Body(obj::obj_gelShape_2, BuiltinOf(hazard, var::x), BuiltinOf(hazard, var::y) + row.hardOffset);
        world.ClearCalls();
        Event(row.step, hazard);
        EXPECT_EQ(world.Hits(), row.hits) << row.object;
    }
}

// The small ngp ring's inner circle: a hard body inside the ring but outside the inner circle is
// popped once, by the inner test; inside both, not at all.
TEST(ObstacleContact, SmallNewGamePlusRingKeepsTheHardBodyInItsInnerCircle)
{
    ObstacleWorld world;
    CInstance* ring = world.Make(oa::obj_small_lethal_circ_ngp, 960, 540);
    EXPECT_EQ(Var(ring, slot::rad_2), 67.5);
    EXPECT_EQ(Var(ring, slot::dist_from_center_2), 67.5);
    const double x = BuiltinOf(ring, var::x);
    const double y = BuiltinOf(ring, var::y);
    EXPECT_NEAR(Var(ring, slot::xx), x, 1e-9);
    EXPECT_NEAR(Var(ring, slot::qm), y - 67.5, 1e-9) << "straight above the ring's centre";
    CInstance* hard = world.Body(obj::obj_gelShape_2, x, y + 60);
    world.ClearCalls();
    Event(ksl_Object_obj_small_lethal_circ_ngp_Step_0, ring);
    EXPECT_EQ(world.Hits(), std::vector<GameScriptEntry>{kPop});
    Place(hard, x, y - 67.5);
    world.ClearCalls();
    Event(ksl_Object_obj_small_lethal_circ_ngp_Step_0, ring);
    EXPECT_TRUE(world.Hits().empty());
}

// The circle family waits room_speed steps (alpha 1, active 0), testing contact from the first
// step, and moves only from the alarm's frame on.
TEST(CircleFamily, StartsStillForOneSecondThenMoves)
{
    const int32_t members[] = {oa::obj_obst_rot_circle_gelshape, oa::obj_obst_rot_circle_hardbody,
                               oa::obj_obst_rotcirc_slow_gelshape, oa::obj_obst_rotcirc_slow_hardbody,
                               oa::obj_small_lethal_circ,          oa::obj_large_lethal_circ,
                               oa::obj_small_lethal_circ_ngp,      oa::obj_large_lethal_circ_ngp,
                               oa::obj_obst_circ_straight};
    for (int speed : {60, 120}) {
        for (int32_t member : members) {
            ObstacleWorld world({.speed = speed});
            CInstance* circle = world.Make(member, 960, -300);
            EXPECT_EQ(Var(circle, slot::alpha), 1.0);
            EXPECT_EQ(Var(circle, slot::active), 0.0);
            EXPECT_EQ(Alarm(circle, 0), double(speed)) << member;
            const double x = BuiltinOf(circle, var::x);
            const double y = BuiltinOf(circle, var::y);
            EXPECT_NE(y, -300.0) << "moved from its placed position onto its course";
            world.Frames(speed - 1);
            EXPECT_EQ(Var(circle, slot::active), 0.0) << member;
            EXPECT_EQ(BuiltinOf(circle, var::x), x);
            EXPECT_EQ(BuiltinOf(circle, var::y), y);
            world.Frames(2);
            EXPECT_EQ(Var(circle, slot::active), 1.0) << member;
            EXPECT_TRUE(BuiltinOf(circle, var::x) != x || BuiltinOf(circle, var::y) != y) << member << " at " << speed;
        }
    }
}

TEST(OrbitRings, CreateValuesAndOrbitPositions)
{
    const struct {
        int32_t object;
        double rad, distance, rot;
        double rampSteps;   // at 120 steps a second
        double x, y;        // in a 1920 x 1080 room
    } rows[] = {
        {oa::obj_obst_rot_circle_gelshape, 135, 270, 270, 120, 960 - 270, 540},
        {oa::obj_obst_rot_circle_hardbody, 135, 270, 90, 120, 960 + 270, 540},
        {oa::obj_obst_rotcirc_slow_gelshape, 270, 270, 270, 240, 960 - 270, 540},
        {oa::obj_obst_rotcirc_slow_hardbody, 270, 270, 90, 240, 960 + 270, 540},
    };
    for (const auto& row : rows) {
        ObstacleWorld world;
        CInstance* ring = world.Make(row.object, 100, -100);
        EXPECT_EQ(Var(ring, slot::rad), row.rad);
        EXPECT_EQ(Var(ring, slot::dist_from_center), row.distance);
        EXPECT_EQ(Var(ring, slot::rot), row.rot);
        EXPECT_EQ(Var(ring, slot::rot_increment), 0.0);
        EXPECT_NEAR(Var(ring, slot::rot_increment_max), 0.01 * 180.0 / M_PI, 1e-7);   // radtodeg's pi is single precision
        EXPECT_DOUBLE_EQ(Var(ring, slot::rot_increment_increment), Var(ring, slot::rot_increment_max) / row.rampSteps);
        EXPECT_NEAR(BuiltinOf(ring, var::x), row.x, 1e-9);
        EXPECT_NEAR(BuiltinOf(ring, var::y), row.y, 1e-9);
    }
    // The three-circle rings start above the room centre of their 2375 x 1336 room.
    for (const auto& [object, distance, increment] :
         {std::tuple{oa::obj_small_lethal_circ, 135.0, -0.02}, std::tuple{oa::obj_large_lethal_circ, 405.0, 0.006}}) {
        ObstacleWorld world({.name = "room_threecircles", .width = 2375, .height = 1336});
        CInstance* ring = world.Make(object, 0, -50);
        EXPECT_NEAR(BuiltinOf(ring, var::x), 2375 * 0.5, 1e-9);
        EXPECT_NEAR(BuiltinOf(ring, var::y), 668 - distance, 1e-9);
        EXPECT_NEAR(Var(ring, slot::rot_increment), increment * 180.0 / M_PI, 1e-7);
    }
}

// The fast ring's speed ramps up by rot_increment_max / room_speed a step, then holds.
TEST(OrbitRings, AccelerateOverTheirRampThenHold)
{
    for (const auto& [object, ramp] : {std::pair{oa::obj_obst_rot_circle_gelshape, 60}, std::pair{oa::obj_obst_rotcirc_slow_hardbody, 120}}) {
        ObstacleWorld world({.speed = 60});
        CInstance* ring = world.Make(object, 0, 0);
        world.Frames(60);   // alarm 0 fires in the 60th frame; the step of that frame turns first
        const double max = Var(ring, slot::rot_increment_max);
        EXPECT_NEAR(Var(ring, slot::rot_increment), max / ramp, 1e-12);
        const double rot = Var(ring, slot::rot);
        world.Frames(ramp - 1);
        EXPECT_NEAR(Var(ring, slot::rot_increment), max, 1e-9);
        EXPECT_NEAR(Var(ring, slot::rot) - rot, max * (ramp + 1) / 2.0 - max / ramp, 1e-9);
        world.Frames(10);
        EXPECT_EQ(Var(ring, slot::rot_increment), max);
    }
}

struct LapLog {
    std::vector<int> frames;   // frames in which num went up
    int completeFrame = -1;
};

// Runs a gel ring's room frame by frame and notes the frames of its laps and of completion.
// `done` frames have run since the ring was made.
LapLog RunLaps(ObstacleWorld& world, CInstance* ring, int frames, int done = 0)
{
    LapLog log;
    double num = 0;
    for (int frame = done + 1; frame <= done + frames; ++frame) {
        world.Frame();
        if (Var(ring, slot::num) != num) {
            num = Var(ring, slot::num);
            log.frames.push_back(frame);
            // A lap is counted only with the ring's centre within 2 pixels of the leftmost point.
            const double left = BuiltinOf(ring, var::room_width) * 0.5 - Var(ring, slot::dist_from_center);
            EXPECT_LT(std::hypot(BuiltinOf(ring, var::x) - left, BuiltinOf(ring, var::y) - BuiltinOf(ring, var::room_height) * 0.5), 2.0);
            EXPECT_EQ(Var(ring, slot::cool_down), 1.0);
            EXPECT_EQ(Alarm(ring, 1), Var(ring, slot::cool_down_timer));
        }
        if (log.completeFrame < 0 && GameStateIs("complete")) log.completeFrame = frame;
    }
    return log;
}

std::vector<CInstance*> Marks(ObstacleWorld& world)
{
    std::vector<CInstance*> marks = world.enemies.Instances(obj::obj_drawn_check1);
    for (CInstance* mark : world.enemies.Instances(obj::obj_drawn_check2)) marks.push_back(mark);
    return marks;
}

// The fast gel ring in room_checkboxes at 120: the start (inside the lap window) and the
// acceleration fall in the five-second cool-down; two laps leave check marks at (640, 544) and
// (1504, 544), each taking one off the wall group it held from its fifth step, and the level
// completes in the step after the second lap.
TEST(OrbitRings, FastGelRingCountsTwoLapsAndCompletesTheLevel)
{
    ObstacleWorld world;
    CInstance* walls = world.CurrentWallController(3);
    CInstance* ring = world.Make(oa::obj_obst_rot_circle_gelshape, 0, -200);
    world.Frames(4);
    EXPECT_EQ(Var(walls, slot::active_walls), 3.0);
    world.Frame();
    EXPECT_EQ(Var(walls, slot::active_walls), 4.0) << "held from the fifth step";
    const LapLog log = RunLaps(world, ring, 1600, 5);
    ASSERT_EQ(log.frames.size(), 2u);
    EXPECT_GT(log.frames[0], 600) << "nothing counted in the first cool-down";
    EXPECT_NEAR(log.frames[0], 808, 3);
    EXPECT_NEAR(log.frames[1] - log.frames[0], 628, 3);
    EXPECT_EQ(log.completeFrame, log.frames[1] + 1);
    EXPECT_TRUE(TextIs(world.enemies.Controller(), slot::state, "complete"));
    EXPECT_EQ(Var(walls, slot::active_walls), 2.0);
    EXPECT_EQ(BuiltinOf(ring, var::score), 2.0);
    const std::vector<CInstance*> marks = Marks(world);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->objectIndex, obj::obj_drawn_check1);
    EXPECT_EQ(BuiltinOf(marks[0], var::x), 640.0);
    EXPECT_EQ(BuiltinOf(marks[0], var::y), 544.0);
    EXPECT_EQ(marks[1]->objectIndex, obj::obj_drawn_check2);
    EXPECT_EQ(BuiltinOf(marks[1], var::x), 1504.0);
}

// The slow gel ring counts three laps, its marks in the order check1, check2, check1.
TEST(OrbitRings, SlowGelRingCountsThreeLaps)
{
    ObstacleWorld world({.name = "room_slowrot_circs"});
    CInstance* ring = world.Make(oa::obj_obst_rotcirc_slow_gelshape, 0, -200);
    const LapLog log = RunLaps(world, ring, 2600);
    ASSERT_EQ(log.frames.size(), 3u);
    EXPECT_EQ(log.completeFrame, log.frames[2] + 1);
    std::vector<double> xs;
    for (int32_t object : {obj::obj_drawn_check1, obj::obj_drawn_check2})
        for (CInstance* mark : world.enemies.Instances(object)) xs.push_back(BuiltinOf(mark, var::x) + 10000 * (object == obj::obj_drawn_check2));
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{640, 1504, 11000}));
}

// In room_checkboxes_ngp the fast gel ring counts no lap, so it takes no hold on the wall group
// either (no lap would ever take it off): the group's own walls finish it.
TEST(OrbitRings, NewGamePlusCheckboxesNeverCountsALap)
{
    ObstacleWorld world({.name = "room_checkboxes_ngp"});
    ASSERT_EQ(BuiltinOf(world.Make(obj::obj_player_camera, 0, 0), var::room), double(room::room_checkboxes_ngp));
    CInstance* walls = world.CurrentWallController(1);
    CInstance* ring = world.Make(oa::obj_obst_rot_circle_gelshape, 0, -200);
    world.Frames(5);
    EXPECT_EQ(Var(walls, slot::active_walls), 1.0) << "no hold at the fifth step";
    const LapLog log = RunLaps(world, ring, 2000, 5);
    EXPECT_TRUE(log.frames.empty());
    EXPECT_TRUE(Marks(world).empty());
    EXPECT_TRUE(GameStateIs("active"));
    EXPECT_EQ(Var(walls, slot::active_walls), 1.0) << "only the group's own wall holds it";
    // It still moves and tests contact.
    EXPECT_GT(Var(ring, slot::rot), 270.0 + 360.0);
    world.Body(obj::obj_player, 0, 0);
    world.ClearCalls();
    world.Frame();
    EXPECT_EQ(world.CallsOf(kDeath), 1);
}

// A pass while gameState is not "active" counts nothing and leaves the cool-down as it was; the
// completion waits for a step in which gameState is "active" again.
TEST(OrbitRings, LapsAndCompletionOnlyWhileTheLevelIsActive)
{
    ObstacleWorld world;
    CInstance* ring = world.Make(oa::obj_obst_rot_circle_gelshape, 0, -200);
    world.Frames(700);
    SetGameState("dead");
    RunLaps(world, ring, 200, 700);
    EXPECT_EQ(Var(ring, slot::num), 0.0);
    EXPECT_EQ(Var(ring, slot::cool_down), 0.0) << "the pass restarted no cool-down";
    SetGameState("active");
    const LapLog log = RunLaps(world, ring, 1300, 900);
    ASSERT_EQ(log.frames.size(), 2u);
    EXPECT_EQ(log.completeFrame, log.frames[1] + 1);
}

// After the last lap, a step outside "active" does not complete.
TEST(OrbitRings, NoCompletionOutsideActiveAfterTheLastLap)
{
    ObstacleWorld again;
    CInstance* second = again.Make(oa::obj_obst_rot_circle_gelshape, 0, -200);
    for (int frame = 0; frame < 1600 && Var(second, slot::num) < 2; ++frame) again.Frame();
    ASSERT_EQ(Var(second, slot::num), 2.0);
    SetGameState("dead");
    again.Frames(3);
    EXPECT_TRUE(GameStateIs("dead"));
    EXPECT_FALSE(TextIs(again.enemies.Controller(), slot::state, "complete"));
}

// With no wall controller the laps and marks still happen; with no level controller at all the
// wall hold and the completion's controller write do nothing and raise nothing.
TEST(OrbitRings, WithoutControllersLapsStillCount)
{
    for (bool controller : {true, false}) {
        ObstacleWorld world({.controller = controller});
        CInstance* ring = world.Make(oa::obj_obst_rot_circle_gelshape, 0, -200);
        const LapLog log = RunLaps(world, ring, 1500);
        EXPECT_EQ(log.frames.size(), 2u) << controller;
        EXPECT_EQ(Marks(world).size(), 2u);
        EXPECT_TRUE(GameStateIs("complete"));
    }
}

// The large ring: two laps at constant speed, the first pass inside the first cool-down; gameState
// completes first, then the level controller; the wall hold taken at its fifth step stays.
TEST(OrbitRings, LargeRingCountsTwoLapsAndKeepsItsWallHold)
{
    for (int32_t object : {oa::obj_large_lethal_circ, oa::obj_large_lethal_circ_ngp}) {
        ObstacleWorld world({.name = "room_threecircles", .width = 2375, .height = 1336});
        CInstance* walls = world.CurrentWallController(1);
        CInstance* ring = world.Make(object, 0, -200);
        const LapLog log = RunLaps(world, ring, 2600);
        ASSERT_EQ(log.frames.size(), 2u) << object;
        EXPECT_GT(log.frames[0], 600);
        EXPECT_NEAR(log.frames[1] - log.frames[0], 1047, 3);
        EXPECT_EQ(log.completeFrame, log.frames[1] + 1);
        EXPECT_TRUE(TextIs(world.enemies.Controller(), slot::state, "complete"));
        EXPECT_EQ(Var(walls, slot::active_walls), 2.0) << "the hold is never released";
        const std::vector<CInstance*> marks = Marks(world);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(BuiltinOf(marks[0], var::x), 640.0);
        EXPECT_EQ(BuiltinOf(marks[0], var::y), 704.0);
        EXPECT_EQ(BuiltinOf(marks[1], var::x), 1612.0);
    }
}

// The new-game-plus large ring's second circle: a head inside it only gets player set.
TEST(OrbitRings, SecondCircleOfTheLargeNewGamePlusRingHurtsNobody)
{
    ObstacleWorld world({.name = "room_threecircles_ngp", .width = 2375, .height = 1336});
    CInstance* ring = world.Make(oa::obj_large_lethal_circ_ngp, 0, -200);
    EXPECT_NEAR(Var(ring, slot::circ2_x), 2375 * 0.5, 1e-9);
    EXPECT_NEAR(Var(ring, slot::circ2_y), 668 + 337.5, 1e-9);
    // The second circle lies outside the ring: a head in it gets the ring's one death, nothing more.
    world.Body(obj::obj_player, Var(ring, slot::circ2_x), Var(ring, slot::circ2_y));
    world.ClearCalls();
    Event(ksl_Object_obj_large_lethal_circ_ngp_Step_0, ring);
    EXPECT_EQ(world.CallsOf(kDeath), 1);
    world.Frames(200);
    const double turns = (Var(ring, slot::rot) - 180.0) / Var(ring, slot::rot_increment);
    EXPECT_NEAR(turns, 81, 1e-6);
    EXPECT_NEAR(Var(ring, slot::rot_2), -0.02 * 180.0 / M_PI * turns, 1e-5) << "turns with the ring while moving";
}

}  // namespace
