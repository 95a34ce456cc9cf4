// The paint path run frame by frame: the lay-out with its falling blips, the painting back from the
// last point by the gel body's head, the end (sparks, shot, destruction reported to the wall
// group once), its drawing; and the point-painting touch script.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "enemy_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::EnemyWorld;
using enemy_test::EventBinding;
using enemy_test::SetVar;
using enemy_test::VarOf;
using level_road::ScriptCallLog;

// Draw is not bound, because Frame has no draw pass; the drawing test calls it by hand.
std::vector<EventBinding> PaintPathEvents()
{
    return {
        {obj::obj_paintpath, EventType::Create, 0, ksl_Object_obj_paintpath_Create_0},
        {obj::obj_paintpath, EventType::Destroy, 0, ksl_Object_obj_paintpath_Destroy_0},
        {obj::obj_paintpath, EventType::Alarm, 0, ksl_Object_obj_paintpath_Alarm_0},
        {obj::obj_paintpath, EventType::Alarm, 1, ksl_Object_obj_paintpath_Alarm_1},
        {obj::obj_paintpath, EventType::Step, 0, ksl_Object_obj_paintpath_Step_0},
    };
}

// A path made as the wall spawner makes it: at point 0, the points given, spawned.
CInstance* SpawnedPath(EnemyWorld& world, const std::vector<std::pair<double, double>>& points)
{
    // Make runs the create event, so the values set below replace its defaults, such as the 999 in
    // active_num. A path without points stands at (0, 0).
    CInstance* path = world.Make(obj::obj_paintpath, points.empty() ? 0 : points[0].first, points.empty() ? 0 : points[0].second);
    const double n = double(points.size());
    SetVar(path, slot::max_path, n);
    // active_num starts as the number of points and goes down by one with each point painted, so
    // the next point to paint is active_num - 1.
    SetVar(path, slot::active_num, n);
    for (size_t k = 0; k < points.size(); ++k) {
        Cell_SetElement(Self_Cell(path, slot::xx), Element(double(k)), points[k].first);
        Cell_SetElement(Self_Cell(path, slot::qm), Element(double(k)), points[k].second);
        Cell_SetElement(Self_Cell(path, slot::active), Element(double(k)), 1.0);
    }
    SetVar(path, slot::pitch_increment, VarOf(path, slot::pitch_range) / n);
    SetVar(path, slot::spawn_spot, 7);
    // Until this is set the path's Step leaves it waiting, as the never spawned path in the second
    // test shows.
    SetVar(path, slot::spawned, 1);
    return path;
}

// The pitches given to the blips' voices, in order.
std::vector<double> BlipPitches(const EnemyWorld& world)
{
    // Argument 0 is the voice and argument 1 its pitch. This covers every call since `builtins`
    // was last cleared, so a test clears it to tell painting from laying out.
    std::vector<double> pitches;
    for (const auto& call : world.CallsTo("audio_sound_pitch")) pitches.push_back(call.arguments[1]);
    return pitches;
}

// Follows one path from spawning to its removal. The phases build on each other, so the number of
// frames run in each matters to the checks after it.
TEST(PaintPath, LaysOutThenIsPaintedBackFromItsLastPointAndBursts)
{
    EnemyWorld world({.room = "room_art", .speed = 60, .controller = false}, {}, {}, {}, PaintPathEvents());
    CInstance* head = world.Make(obj::obj_player, 100, 400);
    CInstance* path = SpawnedPath(world, {{100, 400}, {350, 400}, {450, 400}});
    EXPECT_EQ(VarOf(path, slot::coll_dist), 96);
    EXPECT_EQ(VarOf(path, slot::length), 8);
    // One point is laid a frame, from point 0 up: after step 2, points 0 and 1 are laid and point
    // 2 is not.
    for (int step = 1; step <= 3; ++step) {
        world.Frame();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(world_kit::Element(path, slot::draw, k), k < step ? 1 : 0) << "step " << step;
    }
    const std::vector<double> laid = BlipPitches(world);
    ASSERT_EQ(laid.size(), 3u);
    // Each blip is two thirds lower than the one before, which is a pitch range of 2 shared among
    // three points.
    EXPECT_NEAR(laid[0], 3, 1e-12);
    EXPECT_NEAR(laid[1], 2.333333333333333, 1e-12);
    EXPECT_NEAR(laid[2], 1.666666666666667, 1e-12);
    EXPECT_EQ(VarOf(path, slot::coll_active), 0);
    // Painting opens in the frame after the last point is laid, here the fourth.
    world.Frame();
    EXPECT_EQ(VarOf(path, slot::coll_active), 1);
    // The head on point 0: nothing, while 2 and 1 are unpainted.
    for (int step = 0; step < 5; ++step) world.Frame();
    // The head is well within reach of point 0 here, so this shows that nearness alone does not
    // paint a point out of turn.
    EXPECT_EQ(VarOf(path, slot::active_num), 3);
    // Within 96 of points 2 and 1: point 2 first, then 1, one a step.
    head->x = 400;
    // Drops the blips of the lay-out, so that the pitches read below are those of the painting. At
    // x 400 the head is 50 from both points 1 and 2, but 300 from point 0.
    world.builtins.clear();
    world.Frame();
    EXPECT_EQ(VarOf(path, slot::active_num), 2);
    EXPECT_EQ(world_kit::Element(path, slot::active, 2), 0);
    // Point 1 is just as near as point 2, yet waits for the next step.
    EXPECT_EQ(world_kit::Element(path, slot::active, 1), 1);
    world.Frame();
    EXPECT_EQ(VarOf(path, slot::active_num), 1);
    // Only point 0 is left, and it was out of reach from x 400.
    head->x = 100;
    // Started before the last point is painted, so that it catches every script call of the
    // ending.
    ScriptCallLog log;
    world.Frame();
    EXPECT_EQ(VarOf(path, slot::active_num), 0);
    const std::vector<double> painted = BlipPitches(world);
    ASSERT_EQ(painted.size(), 3u);
    // The pitches of the lay-out in reverse: each point sounds the same pitch when painted as when
    // laid.
    EXPECT_NEAR(painted[0], 1.666666666666667, 1e-12);
    EXPECT_NEAR(painted[1], 2.333333333333333, 1e-12);
    EXPECT_NEAR(painted[2], 3, 1e-12);
    EXPECT_EQ(VarOf(path, slot::destroy), 1);
    // Set in the step that painted the last point. At 60 frames a second, 30 is half a second.
    EXPECT_EQ(BuiltinOf(path, var::alarm, Element(0)), 30);
    // Sparks half a second later, the shot a tenth later, then the path goes, reporting once.
    for (int frame = 0; frame < 30; ++frame) world.Frame();
    const auto sparks = world.Instances(obj::obj_fireworks);
    // One spark every 10 degrees makes 36 for the full circle. The size is asserted first because
    // the loop checks each spark's direction by its number.
    ASSERT_EQ(sparks.size(), 36u);
    for (size_t n = 0; n < sparks.size(); ++n) {
        // Made at point 0, they have flown one frame at speed 10.
        EXPECT_NEAR(std::hypot(sparks[n]->x - 100, sparks[n]->y - 400), 10, 1e-3);
        EXPECT_NEAR(BuiltinOf(sparks[n], var::direction), n * 10.0, 1e-4);
        EXPECT_EQ(BuiltinOf(sparks[n], var::speed), 10);
    }
    // The path outlives its sparks, as it still has the shot to fire; six more frames are a tenth
    // of a second.
    EXPECT_EQ(world.CountOf(obj::obj_paintpath), 1);
    for (int frame = 0; frame < 6; ++frame) world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_paintpath), 0);
    int reports = 0;
    // Each match adds 1, so a second report to the wall group would fail the check below.
    for (const GameScriptCall& call : log.calls) reports += call.script == ksl_Script_enemy_wall_destroy_logic;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 4);
    EXPECT_EQ(world.CountOf(obj::obj_screenShake), 1);
    bool shot = false;
    // Other sounds may be recorded too, so the shot is looked for among all of them rather than at
    // a fixed place.
    for (const auto& call : world.CallsTo("audio_play_sound")) shot = shot || call.arguments[0] == game_sound::snd_gunshotLow;
    EXPECT_TRUE(shot);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Both paths have no points entered, but the spawned one has active_num 0 and so counts as fully
// painted, while the other keeps the 999 from its create event.
TEST(PaintPath, APathOfNoPointsEndsInItsFirstStepAndOneNeverSpawnedWaits)
{
    EnemyWorld world({.room = "room_art", .speed = 60, .controller = false}, {}, {}, {}, PaintPathEvents());
    CInstance* empty = SpawnedPath(world, {});
    CInstance* waiting = world.Make(obj::obj_paintpath, 50, 50);
    world.Frame();
    EXPECT_EQ(VarOf(empty, slot::destroy), 1);
    EXPECT_EQ(VarOf(waiting, slot::destroy), 0);
    EXPECT_EQ(VarOf(waiting, slot::active_num), 999);
    // An ending takes up to 36 frames, 30 to the sparks and 6 more to the removal, so 40 are
    // enough for the empty path to go.
    for (int frame = 0; frame < 40; ++frame) world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_paintpath), 1);
    EXPECT_EQ(world.Instances(obj::obj_paintpath)[0], waiting);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The touch script paints point i of its caller on every call within 64 pixels (strictly), and
// with no body only near (0, 0).
TEST(PaintTouch, PaintsThePointOnEveryCallWithin64Pixels)
{
    struct Case {
        bool body;
        double bodyX, bodyY, pointX, pointY;
        bool paints;
    };
    // The distances are 50, exactly 64 (not painted) and 63.9. Without a body they are measured
    // from (0, 0): point (40, 30) is 50 away and painted, (300, 300) is about 424 away and not.
    const Case cases[] = {
        {true, 100, 100, 150, 100, true},  {true, 100, 100, 164, 100, false}, {true, 100, 100, 163.9, 100, true},
        {false, 0, 0, 40, 30, true},       {false, 0, 0, 300, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bodyX << "," << c.bodyY << " to " << c.pointX << "," << c.pointY);
        // A new world for each case, so that flashes of an earlier case are not counted.
        EnemyWorld world({.room = "room_art", .speed = 60, .controller = false});
        CInstance* caller = world.Make(obj::obj_enemy_multi, 0, 0);
        if (c.body) world.Make(obj::obj_player, c.bodyX, c.bodyY);
        // An object index, not an instance id, so it can be set even when no such instance exists.
        SetVar(caller, slot::player, obj::obj_player);
        // The script takes no argument for the point; it reads the index from its caller's `i`.
        SetVar(caller, slot::i, 2);
        Cell_SetElement(Self_Cell(caller, slot::xx), Element(2), c.pointX);
        Cell_SetElement(Self_Cell(caller, slot::qm), Element(2), c.pointY);
        Cell_SetElement(Self_Cell(caller, slot::painted), Element(2), 0.0);
        // The second call finds the point already painted and must still make a flash, hence two
        // flashes where it paints.
        for (int call = 0; call < 2; ++call) enemy_test::RunScript(ksl_Script_three_minds_player_collision, caller);
        EXPECT_EQ(world_kit::Element(caller, slot::painted, 2), c.paints ? 1 : 0);
        const auto flashes = world.Instances(obj::obj_flashCircle);
        ASSERT_EQ(flashes.size(), c.paints ? 2u : 0u) << "a flash on every call";
        for (CInstance* flash : flashes) {
            // An instance's x is single precision, so 163.9 has to be narrowed before it can
            // compare equal.
            EXPECT_EQ(flash->x, float(c.pointX));
            EXPECT_EQ(VarOf(flash, slot::size), 32);
            EXPECT_EQ(VarOf(flash, slot::growRate), 1);
            EXPECT_EQ(VarOf(flash, slot::growMax), 7);
        }
        if (c.paints) {
            // After two calls `a` holds the id of the later flash.
            EXPECT_EQ(VarOf(caller, slot::a), flashes.back()->id);
        }
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The paint path's Draw: each laid point a filled diamond, 8 wide while unpainted and 2 once
// painted; while painting, an outline diamond of length + active_grow round the next point at
// active_grow_alpha, left set; no marker once only point 0 is left.
TEST(PaintPath, DrawsItsLaidPointsAndTheMarkerOfTheNextPoint)
{
    // No frame is run here; the state is written by hand, so the drawing is checked apart from the
    // Step that normally leads to it.
    EnemyWorld world({.room = "room_art", .speed = 60, .controller = false}, {}, {}, {}, PaintPathEvents());
    CInstance* path = SpawnedPath(world, {{100, 400}, {350, 400}, {450, 300}});
    const auto setAt = [path](int32_t array, int k, double value) {
        Cell_SetElement(Self_Cell(path, array), Element(double(k)), value);
    };
    // Points 0 and 1 laid, 1 painted; point 2 not laid yet.
    setAt(slot::draw, 0, 1);
    setAt(slot::draw, 1, 1);
    setAt(slot::draw, 2, 0);
    // Point 1 is marked painted and is still the next point by active_num, which shows that its
    // size comes from `active` and the marker's place from active_num.
    setAt(slot::active, 1, 0);
    SetVar(path, slot::coll_active, 1);
    SetVar(path, slot::active_num, 2);
    // With the length of 8 from the create event this gives a marker of 13: x from 337 to 363 and
    // y from 387 to 413 round (350, 400).
    SetVar(path, slot::active_grow, 5);
    SetVar(path, slot::active_grow_alpha, 0.4);
    const std::vector<std::string> drawing = {"draw_set_colour", "draw_set_alpha", "draw_primitive_begin", "draw_vertex",
                                              "draw_primitive_end"};
    std::vector<enemy_test::BuiltinCall> calls;
    {
        // The spy lives only in this block, so its calls are copied out before it goes.
        enemy_test::BuiltinSpy spy(drawing);
        ksl_Object_obj_paintpath_Draw_0(path, path);
        calls = spy.calls;
    }
    using Args = std::vector<double>;
    // Kind 6 is a triangle fan, which fills a diamond from four corners; kind 3 is a line strip,
    // which needs the first corner again to close the outline. Point 2 is not laid, so nothing is
    // drawn for it.
    const std::vector<std::pair<std::string, Args>> expected = {
        {"draw_set_colour", {Global_Real(global_slot::first_colour + palette::player1Color)}},
        {"draw_set_alpha", {1}},
        {"draw_primitive_begin", {6}},
        {"draw_vertex", {108, 400}}, {"draw_vertex", {100, 392}}, {"draw_vertex", {92, 400}}, {"draw_vertex", {100, 408}},
        {"draw_primitive_end", {}},
        {"draw_primitive_begin", {6}},
        {"draw_vertex", {352, 400}}, {"draw_vertex", {350, 398}}, {"draw_vertex", {348, 400}}, {"draw_vertex", {350, 402}},
        {"draw_primitive_end", {}},
        {"draw_set_alpha", {0.4}},
        {"draw_primitive_begin", {3}},
        {"draw_vertex", {363, 400}}, {"draw_vertex", {350, 387}}, {"draw_vertex", {337, 400}}, {"draw_vertex", {350, 413}},
        {"draw_vertex", {363, 400}},
        {"draw_primitive_end", {}},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(calls[n].function, expected[n].first) << n;
        // Compared exactly: the coordinates are small whole numbers, and the alpha is passed on as
        // it was set.
        EXPECT_EQ(calls[n].arguments, expected[n].second) << n;
    }
    // With one point left to paint there is no marker.
    SetVar(path, slot::active_num, 1);
    enemy_test::BuiltinSpy spy(drawing);
    ksl_Object_obj_paintpath_Draw_0(path, path);
    // The two shapes left are the diamonds of the laid points, and the one alpha call is the
    // opening 1; the marker would have added one of each.
    EXPECT_EQ(spy.CallsTo("draw_primitive_begin").size(), 2u);
    EXPECT_EQ(spy.CallsTo("draw_set_alpha").size(), 1u);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

}  // namespace
