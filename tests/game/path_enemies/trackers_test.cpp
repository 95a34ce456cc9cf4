// The trackers in a playing room run frame by frame through the runner's event passes (their
// steps reach the parent's through event_inherited): the pulse, the speeds chosen at creation,
// the mines and hums on their beats, the ends in "dead" and "complete", the drawn diamond and its
// colour; and the two mine rings.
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
#include "runner/objects/event_dispatch.h"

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

// Each row ties an object and event to the compiled function that runs for it; the 0 is the
// event's number within its type. The four trackers have rows of their own beside the parent's, so
// a tracker's own step or draw runs first and the parent's is reached only when that function asks
// for it. An event without a row here has nothing to run in these tests.
std::vector<EventBinding> TrackerEvents()
{
    using T = int32_t;
    const T create = EventType::Create, step = EventType::Step, alarm = EventType::Alarm, draw = EventType::Draw;
    return {
        {obj::obj_tracker_parent, create, 0, ksl_Object_obj_tracker_parent_Create_0},
        {obj::obj_tracker_parent, step, 0, ksl_Object_obj_tracker_parent_Step_0},
        {obj::obj_tracker_parent, draw, 0, ksl_Object_obj_tracker_parent_Draw_0},
        {obj::obj_tracker_enemy, create, 0, ksl_Object_obj_tracker_enemy_Create_0},
        {obj::obj_tracker_enemy, alarm, 0, ksl_Object_obj_tracker_enemy_Alarm_0},
        {obj::obj_tracker_enemy, step, 0, ksl_Object_obj_tracker_enemy_Step_0},
        {obj::obj_tracker_enemy, draw, 0, ksl_Object_obj_tracker_enemy_Draw_0},
        {obj::obj_tracker_anything_slower, create, 0, ksl_Object_obj_tracker_anything_slower_Create_0},
        {obj::obj_tracker_anything_slower, alarm, 0, ksl_Object_obj_tracker_anything_slower_Alarm_0},
        {obj::obj_tracker_anything_slower, step, 0, ksl_Object_obj_tracker_anything_slower_Step_0},
        {obj::obj_tracker_anything_slower, draw, 0, ksl_Object_obj_tracker_anything_slower_Draw_0},
        {obj::obj_tracker, create, 0, ksl_Object_obj_tracker_Create_0},
        {obj::obj_tracker, step, 0, ksl_Object_obj_tracker_Step_0},
        {obj::obj_tracker, draw, 0, ksl_Object_obj_tracker_Draw_0},
        {obj::obj_tracker_2, create, 0, ksl_Object_obj_tracker_2_Create_0},
        {obj::obj_tracker_2, step, 0, ksl_Object_obj_tracker_2_Step_0},
        {obj::obj_tracker_2, draw, 0, ksl_Object_obj_tracker_2_Draw_0},
        {obj::obj_tracker2_circle, create, 0, ksl_Object_obj_tracker2_circle_Create_0},
        {obj::obj_tracker2_circle, alarm, 0, ksl_Object_obj_tracker2_circle_Alarm_0},
        {obj::obj_tracker1_circle, create, 0, ksl_Object_obj_tracker1_circle_Create_0},
        {obj::obj_tracker1_circle, alarm, 0, ksl_Object_obj_tracker1_circle_Alarm_0},
    };
}

// Pairs are child first, parent second. The two circle objects are left out: they stand alone and
// inherit nothing from obj_tracker_parent.
std::vector<std::pair<int32_t, int32_t>> TrackerParents()
{
    return {{obj::obj_tracker_enemy, obj::obj_tracker_parent},
            {obj::obj_tracker_anything_slower, obj::obj_tracker_parent},
            {obj::obj_tracker, obj::obj_tracker_parent},
            {obj::obj_tracker_2, obj::obj_tracker_parent}};
}

struct TrackerWorld {
    // The defaults give a 1280 by 720 room at 60 steps a second. Tests name other values only
    // where the result depends on them, such as the mine's fifth argument or the room's centre.
    explicit TrackerWorld(const char* room = "room_art", int speed = 60, int width = 1280, int height = 720)
        : world({.room = room, .width = width, .height = height, .speed = speed}, {}, {}, TrackerParents(), TrackerEvents())
    {
    }
    EnemyWorld world;
};

// Writes the global only; no event runs here, so trackers react in the next Frame.
void SetState(const char* word) { Cell_Set(Global_Cell(global_slot::gameState), word); }

// The calls of one script in the log, each as its real arguments.
std::vector<std::vector<double>> CallsOf(const ScriptCallLog& log, GameScriptEntry script)
{
    // Calls stay in the order they were made, and each keeps its full argument list. Comparing the
    // result with an expected list therefore checks the number of calls, their order and the
    // number of arguments at once.
    std::vector<std::vector<double>> found;
    for (const GameScriptCall& call : log.calls)
        if (call.script == script) {
            std::vector<double> arguments;
            for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
            found.push_back(arguments);
        }
    return found;
}

int HumsIn(const EnemyWorld& world)
{
    // This total runs from the start of the world. It comes from the world's own record of
    // built-in calls, so clearing a ScriptCallLog does not set it back.
    int hums = 0;
    for (const auto& call : world.CallsTo("audio_play_sound"))
        if (call.arguments[0] == game_sound::snd_hum_low) ++hums;
    return hums;
}

// grow moves by 0.3 a step: 20 steps up reach 6, 20 steps down return to 0. grow_trigger holds the
// direction, 0 for rising and 1 for falling, and turns over in the step after an end is reached,
// not in the step that reaches it.
TEST(Trackers, PulseBetween0And6Over40InheritedSteps)
{
    TrackerWorld trackers;
    CInstance* tracker = trackers.world.Make(obj::obj_tracker_enemy, 600, 300);
    EXPECT_EQ(VarOf(tracker, slot::head_size), 9);
    EXPECT_EQ(VarOf(tracker, slot::frame_num), 5);
    for (int step = 0; step < 20; ++step) trackers.world.Frame();
    // Twenty additions of 0.3 gather rounding error, hence a tolerance instead of equality.
    EXPECT_NEAR(VarOf(tracker, slot::grow), 6.0, 1e-9);
    EXPECT_EQ(VarOf(tracker, slot::grow_trigger), 0);
    trackers.world.Frame();
    EXPECT_NEAR(VarOf(tracker, slot::grow), 5.7, 1e-9);
    EXPECT_EQ(VarOf(tracker, slot::grow_trigger), 1);
    // 21 steps have run already, so these 19 end on step 40: 5.7 - 19 * 0.3 = 0.
    for (int step = 21; step < 40; ++step) trackers.world.Frame();
    EXPECT_NEAR(VarOf(tracker, slot::grow), 0.0, 1e-9);
    trackers.world.Frame();
    EXPECT_NEAR(VarOf(tracker, slot::grow), 0.3, 1e-9);
    EXPECT_EQ(VarOf(tracker, slot::grow_trigger), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(Trackers, SpeedsAtCreationFollowTheNumberOfMineTrailTrackers)
{
    TrackerWorld trackers;
    EnemyWorld& world = trackers.world;
    // Speeds are picked once, in the create event, from the trackers alive at that moment. Alone,
    // a tracker gets 6 and 1.2; with another present it gets 3 and 1.5, and the older one is not
    // adjusted.
    CInstance* first = world.Make(obj::obj_tracker_enemy, 100, 100);
    EXPECT_EQ(VarOf(first, slot::move_speed), 6);
    EXPECT_EQ(VarOf(first, slot::turn_speed), 1.2);
    CInstance* second = world.Make(obj::obj_tracker_enemy, 200, 100);
    EXPECT_EQ(VarOf(second, slot::move_speed), 3);
    EXPECT_EQ(VarOf(second, slot::turn_speed), 1.5);
    EXPECT_EQ(VarOf(first, slot::move_speed), 6) << "the first keeps its own";
    EXPECT_EQ(Cell_TextIs(Self_Cell(second, slot::state), "active"), true);
    // 1200 steps, which is 20 seconds at this world's 60 steps a second.
    EXPECT_EQ(BuiltinOf(second, var::alarm, Element(0)), 60 * 20);
    // The slower twin by the number of obj_tracker_enemy: 2 gives 2.5 and 0.8, others 1.5 and 1.5.
    struct Case {
        int enemies;
        double move, turn;
    };
    // The cases run in this order on one world: two trackers are there already, the second case
    // adds one, the third destroys two and the last destroys one more. The slower trackers made on
    // the way stay alive, so the expected speeds also show that their own number has no influence.
    for (const Case c : {Case{2, 2.5, 0.8}, Case{3, 1.5, 1.5}, Case{1, 1.5, 1.5}, Case{0, 1.5, 1.5}}) {
        while (world.CountOf(obj::obj_tracker_enemy) < c.enemies) world.Make(obj::obj_tracker_enemy, 300, 100);
        // No frame passes in this loop, so it ends only because CountOf stops counting an instance
        // as soon as it is destroyed. The last instance is looked up afresh each time round.
        while (world.CountOf(obj::obj_tracker_enemy) > c.enemies) {
            CInstance* gone = world.Instances(obj::obj_tracker_enemy).back();
            enemy_test::CallReal(gone, game_function::instance_destroy, {});
        }
        CInstance* slower = world.Make(obj::obj_tracker_anything_slower, 400, 100);
        EXPECT_EQ(VarOf(slower, slot::move_speed), c.move) << c.enemies << " trackers";
        EXPECT_EQ(VarOf(slower, slot::turn_speed), c.turn) << c.enemies << " trackers";
    }
    // With the first gone, the next obj_tracker_enemy is fast again.
    while (world.CountOf(obj::obj_tracker_enemy) > 0) {
        enemy_test::CallReal(world.Instances(obj::obj_tracker_enemy).back(), game_function::instance_destroy, {});
    }
    // Four slower trackers are still alive here, yet the new one gets 6: only instances of
    // obj_tracker_enemy itself count.
    EXPECT_EQ(VarOf(world.Make(obj::obj_tracker_enemy, 100, 100), slot::move_speed), 6);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// A tracker_enemy in "active" lays a mine on its 5th and 10th steps, each facing the direction
// after that step's turn, hums on the 10th and starts its count again; "dead" stops it at once and
// lays nothing.
TEST(Trackers, MineTrailTrackerLaysEveryFiveStepsAndFreezesWhenThePlayerDies)
{
    // The beats are counted in steps, so they fall on the same steps at both speeds. Only the
    // mine's fifth argument follows the room speed: 60 * 8 = 480 and 120 * 8 = 960.
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        TrackerWorld trackers("room_art", speed);
        EnemyWorld& world = trackers.world;
        // The target lies up and to the right of the tracker, about 34 degrees anticlockwise from
        // the starting direction 0, so turning towards it makes the direction positive.
        CInstance* head = world.Make(obj::obj_player, 900, 100);
        (void)head;
        CInstance* tracker = world.Make(obj::obj_tracker_enemy, 300, 500);
        ScriptCallLog log;
        std::vector<std::vector<double>> expected;
        for (int step = 1; step <= 10; ++step) {
            // The position is read before the frame and the direction after it. The step event
            // lays the mine before the frame's motion is applied, so the mine sits at the old
            // place but already carries the new direction. Reading both on the same side of Frame
            // would break the exact comparison.
            const double x = tracker->x, y = tracker->y;
            world.Frame();
            if (step % 5 == 0) expected.push_back({x, y, 0, BuiltinOf(tracker, var::direction), speed * 8.0});
            EXPECT_EQ(HumsIn(world), step < 10 ? 0 : 1) << "step " << step;
        }
        EXPECT_EQ(CallsOf(log, ksl_Script_projectile_spawn_mine), expected);
        EXPECT_EQ(VarOf(tracker, slot::counter), 0);
        EXPECT_GT(BuiltinOf(tracker, var::direction), 0) << "it turned towards the head";
        EXPECT_EQ(BuiltinOf(tracker, var::speed), 6);
        // Forget the two mines laid so far, so that the check for an empty log below covers only
        // the time after the state changed.
        log.Clear();
        SetState("dead");
        world.Frame();
        EXPECT_EQ(BuiltinOf(tracker, var::speed), 0);
        // The place is noted after the first frame in "dead", when the speed is already 0. The 12
        // further frames span two whole beats of five, so a count that still ran would have laid
        // mines.
        const double x = tracker->x;
        for (int step = 0; step < 12; ++step) world.Frame();
        EXPECT_EQ(tracker->x, x);
        EXPECT_TRUE(CallsOf(log, ksl_Script_projectile_spawn_mine).empty());
        // This kind stays in the room when the player dies, unlike obj_tracker and obj_tracker_2,
        // which are destroyed.
        EXPECT_EQ(world.CountOf(obj::obj_tracker_enemy), 1);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// obj_tracker counts two a step: a mine and a hum every 5 steps; obj_tracker_2 lays on 5 and 10
// and hums on 10. On the step that makes the state "dead" both are destroyed, obj_tracker still
// laying its due mine in that step.
TEST(Trackers, BodyBoundTrackersLayOnTheirBeatsAndEndWhenThePlayerDies)
{
    TrackerWorld trackers;
    EnemyWorld& world = trackers.world;
    CInstance* head = world.Make(obj::obj_player, 1000, 600);
    CInstance* variant = world.Make(obj::obj_gelShape_2, 100, 600);
    (void)head;
    (void)variant;
    CInstance* one = world.Make(obj::obj_tracker, 300, 300);
    CInstance* two = world.Make(obj::obj_tracker_2, 600, 300);
    EXPECT_EQ(VarOf(one, slot::turn_radius), 1.5);
    EXPECT_EQ(VarOf(two, slot::move_speed), 4);
    ScriptCallLog log;
    std::vector<std::vector<double>> ones, twos;
    // Stopping at 14 leaves both beats, 5 and 10, in the log and puts the next one on step 15, the
    // frame in which the state is "dead".
    for (int step = 1; step <= 14; ++step) {
        const double x1 = one->x, y1 = one->y, x2 = two->x, y2 = two->y;
        world.Frame();
        if (step % 5 == 0) {
            // obj_tracker hands its direction after the turn to the mine as the fourth argument;
            // obj_tracker_2 passes 0 there, whatever way it faces.
            ones.push_back({x1, y1, 0, BuiltinOf(one, var::direction)});
            twos.push_back({x2, y2, 0, 0});
        }
    }
    EXPECT_EQ(CallsOf(log, ksl_Script_projectile_spawn_player1mine), ones);
    EXPECT_EQ(CallsOf(log, ksl_Script_projectile_spawn_player2mine), twos);
    // Two hums from obj_tracker, on steps 5 and 10, and one from obj_tracker_2 on step 10.
    EXPECT_EQ(HumsIn(world), 2 + 1);
    EXPECT_EQ(BuiltinOf(one, var::speed), 2.5) << "normal mode";
    EXPECT_EQ(BuiltinOf(two, var::speed), 4);
    // From (600, 300) the variant at (100, 600) lies at about 211 degrees. That is 211 degrees one
    // way round from 0 but only 149 the other way, so the tracker turns downwards through 0 and
    // wraps: 14 turns of 1.5 make 21 degrees, leaving 339.
    EXPECT_NEAR(BuiltinOf(two, var::direction), 360 - 14 * 1.5, 1e-4) << "the short way towards the variant at 211 degrees";
    log.Clear();
    SetState("dead");
    world.Frame();  // step 15: obj_tracker's beat
    EXPECT_EQ(world.CountOf(obj::obj_tracker), 0);
    EXPECT_EQ(world.CountOf(obj::obj_tracker_2), 0);
    EXPECT_EQ(CallsOf(log, ksl_Script_projectile_spawn_player1mine).size(), 1u);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The speed a step leaves, by tracker, mode and game state; "complete" destroys every kind.
TEST(Trackers, SpeedLeftByTheStepAndTheEndOnCompletion)
{
    // hardMode is the value put in the global, state the word set after one ordinary frame, and
    // speed what the next step must leave behind.
    struct Case {
        int32_t object;
        double hardMode;
        const char* state;
        double speed;
    };
    const Case cases[] = {
        {obj::obj_tracker_2, 0, "paused", 0}, {obj::obj_tracker, 0, "paused", 2.5}, {obj::obj_tracker, 1, "paused", 0},
        {obj::obj_tracker, 1, "active", 4},   {obj::obj_tracker_2, 0, "active", 4}, {obj::obj_tracker_2, 1, "paused", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.object << " hard " << c.hardMode << " " << c.state);
        TrackerWorld trackers;
        // Set before Make, so that the create event and both steps see the same mode.
        Cell_Set(Global_Cell(global_slot::hard_mode), c.hardMode);
        CInstance* tracker = trackers.world.Make(c.object, 300, 300);
        // One frame in the world's starting state comes first, so the speed checked below is the
        // answer to the new state and not just the value left by creation.
        trackers.world.Frame();
        SetState(c.state);
        trackers.world.Frame();
        EXPECT_EQ(BuiltinOf(tracker, var::speed), c.speed);
        // Puts the global back for whatever runs next. The check above is an EXPECT, which does
        // not leave the function when it fails, so this line is reached either way.
        Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    }
    // A new world for each kind keeps the counts apart. One frame after "complete" is enough for
    // the instance to be gone.
    for (int32_t object : {obj::obj_tracker_enemy, obj::obj_tracker_anything_slower, obj::obj_tracker, obj::obj_tracker_2}) {
        TrackerWorld trackers;
        trackers.world.Make(object, 300, 300);
        trackers.world.Frame();
        SetState("complete");
        trackers.world.Frame();
        EXPECT_EQ(trackers.world.CountOf(object), 0) << object;
    }
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(Trackers, HardBodyTrackerIsSlowerInTheSlowLineRoom)
{
    // std::pair deduces const char* for both names, so two strings of different length still fit
    // in one list.
    for (const auto& [room, speed] : {std::pair{"room_niceslowline_ngp", 3.5}, std::pair{"room_art", 4.0}}) {
        TrackerWorld trackers(room);
        CInstance* tracker = trackers.world.Make(obj::obj_tracker_2, 300, 300);
        trackers.world.Frame();
        EXPECT_EQ(BuiltinOf(tracker, var::speed), speed) << room;
        // After a single frame the distance from the start equals the speed, whichever way the
        // tracker turned, so the target's place need not be known.
        EXPECT_NEAR(std::hypot(tracker->x - 300, tracker->y - 300), speed, 1e-4) << room;
    }
}

// Three steps after its creation a ring lays 120 mines 256 pixels around the room's centre,
// wherever it stands.
TEST(MineRings, OneHundredTwentyMinesAroundTheRoomsCentre)
{
    // The centre is (960, 540), and the rings stand far from it, one near the bottom left and one
    // near the top right. Mines laid around the instance would miss every position below. The log
    // exists before the rings do, so calls made at creation would show up too.
    TrackerWorld rings("room_art", 120, 1920, 1080);
    ScriptCallLog log;
    rings.world.Make(obj::obj_tracker2_circle, 100, 900);
    rings.world.Make(obj::obj_tracker1_circle, 1700, 50);
    rings.world.Frame();
    rings.world.Frame();
    EXPECT_TRUE(log.calls.empty());
    rings.world.Frame();
    const auto twos = CallsOf(log, ksl_Script_projectile_spawn_player2mine);
    const auto ones = CallsOf(log, ksl_Script_projectile_spawn_player1mine);
    // These must be ASSERTs: the lines below index up to 119 and would read past the end of a
    // shorter list.
    ASSERT_EQ(twos.size(), 120u);
    ASSERT_EQ(ones.size(), 120u);
    // Mines are 3 degrees apart, starting at 0, on the right: 960 + 256 = 1216. Number 30 is at 90
    // degrees, which is up, and y grows downwards: 540 - 256 = 284. Number 60 is at 180 degrees:
    // 960 - 256 = 704.
    EXPECT_EQ(twos[0], (std::vector<double>{1216, 540, 0, 0}));
    EXPECT_EQ(twos[30], (std::vector<double>{960, 284, 0, 0}));
    EXPECT_EQ(twos[60], (std::vector<double>{704, 540, 0, 0}));
    for (size_t n = 0; n < 120; ++n) {
        // The first kind's fourth argument is the mine's angle on the ring, so number 30 gets 90,
        // while the second kind has 0 there. Positions agree exactly between the two rings.
        EXPECT_NEAR(ones[n][3], n * 3.0, 1e-9) << n;
        EXPECT_EQ(ones[n][2], 0) << n;
        EXPECT_EQ(ones[n][0], twos[n][0]) << n;
        EXPECT_EQ(ones[n][1], twos[n][1]) << n;
        EXPECT_NEAR(std::hypot(twos[n][0] - 960, twos[n][1] - 540), 256, 1e-4) << n;  // single-precision lengthdir
    }
    for (int frame = 0; frame < 10; ++frame) rings.world.Frame();
    EXPECT_EQ(log.calls.size(), 240u) << "each ring is laid once";
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Each tracker sets its colour (the gel body's colours by whether the hard body's variant exists;
// obj_tracker_2 always player1Color) and then draws the parent's diamond at alpha 1: a closed
// outline strip of radius head_size + grow from the top round to the top, and a fan of radius
// head_size / 2 + grow.
TEST(TrackerDraws, ColourByKindAndBodyThenTheParentsDiamond)
{
    struct Case {
        int32_t object;
        bool variant;
        int32_t colour;
    };
    const Case cases[] = {
        {obj::obj_tracker_enemy, false, palette::player2Color},
        {obj::obj_tracker_enemy, true, palette::player3Color},
        {obj::obj_tracker_anything_slower, false, palette::player2Color},
        {obj::obj_tracker_anything_slower, true, palette::player3Color},
        {obj::obj_tracker, false, palette::player2Color},
        {obj::obj_tracker, true, palette::player3Color},
        {obj::obj_tracker_2, false, palette::player1Color},
        {obj::obj_tracker_2, true, palette::player1Color},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "object " << c.object << (c.variant ? " with" : " without") << " the variant");
        TrackerWorld trackers;
        if (c.variant) trackers.world.Make(obj::obj_gelShape_2, 900, 600);
        CInstance* tracker = trackers.world.Make(c.object, 300, 200);
        // A fixed grow makes the radii known. No frame runs before the draw, so the pulse cannot
        // change it.
        SetVar(tracker, slot::grow, 2.5);
        // grow is added in full to both radii, after head_size has been halved for the fill. For
        // obj_tracker_enemy, with head_size 9, the outline is 11.5 and the fill 7; the gap between
        // them stays at half of head_size throughout the pulse.
        const double outline = VarOf(tracker, slot::head_size) + 2.5;
        const double fill = VarOf(tracker, slot::head_size) / 2 + 2.5;
        enemy_test::BuiltinSpy spy(
            {"draw_set_colour", "draw_set_alpha", "draw_primitive_begin", "draw_vertex", "draw_primitive_end"});
        Event_Perform(tracker, tracker, EventType::Draw, 0);
        // Colour and alpha make 2 calls, the outline 1 + 5 + 1 = 7 and the fill 1 + 4 + 1 = 6, 15
        // in total. The fixed indices below rely on this count, so a different one must end the
        // test here.
        ASSERT_EQ(spy.calls.size(), 15u);
        EXPECT_EQ(spy.calls[0].function, "draw_set_colour");
        EXPECT_EQ(spy.calls[0].arguments, (std::vector<double>{Global_Real(global_slot::first_colour + c.colour)}));
        EXPECT_EQ(spy.calls[1].function, "draw_set_alpha");
        EXPECT_EQ(spy.calls[1].arguments, (std::vector<double>{1}));
        EXPECT_EQ(spy.calls[2].arguments, (std::vector<double>{3})) << "a line strip";
        // Top, left, bottom, right and top again. A line strip does not close itself, so without
        // the repeated first point the upper right edge would be missing.
        const double outlineAt[][2] = {{300, 200 - outline}, {300 - outline, 200}, {300, 200 + outline}, {300 + outline, 200},
                                       {300, 200 - outline}};
        for (int n = 0; n < 5; ++n) {
            const auto& vertex = spy.calls[size_t(3 + n)];
            ASSERT_EQ(vertex.function, "draw_vertex");
            EXPECT_NEAR(vertex.arguments[0], outlineAt[n][0], 1e-9) << n;
            EXPECT_NEAR(vertex.arguments[1], outlineAt[n][1], 1e-9) << n;
        }
        EXPECT_EQ(spy.calls[8].function, "draw_primitive_end");
        EXPECT_EQ(spy.calls[9].arguments, (std::vector<double>{6})) << "a triangle fan";
        // Four points are enough for the fan: it forms the triangles top, left, bottom and top,
        // bottom, right, which together fill the diamond.
        const double fillAt[][2] = {{300, 200 - fill}, {300 - fill, 200}, {300, 200 + fill}, {300 + fill, 200}};
        for (int n = 0; n < 4; ++n) {
            const auto& vertex = spy.calls[size_t(10 + n)];
            ASSERT_EQ(vertex.function, "draw_vertex");
            EXPECT_NEAR(vertex.arguments[0], fillAt[n][0], 1e-9) << n;
            EXPECT_NEAR(vertex.arguments[1], fillAt[n][1], 1e-9) << n;
        }
        EXPECT_EQ(spy.calls[14].function, "draw_primitive_end");
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
