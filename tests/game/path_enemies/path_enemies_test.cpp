// The two spiral path enemies in a playing room: their creation, the ride out of the spawn point,
// the pushes, shots and releases, the spawn timer, the retraction of a dead rail, the death and the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "draw_calls.h"
#include "enemy_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_path.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinOf;
using enemy_test::CallReal;
using enemy_test::EnemyWorld;
using enemy_test::RunScript;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;

constexpr int32_t kCircleEnemy = obj::obj_circleEnemy;
constexpr int32_t kTurtle = obj::obj_turtle;
constexpr int32_t kMask = obj::obj_pathEnemy_mask_multi;
constexpr int32_t kTiltedMask = obj::obj_pathEnemy_30deg_mask_multi;

room_world::Place Room(int speed)
{
    return {.room = "room_art", .width = 1280, .height = 720, .speed = speed};
}

// The spiral path enemy's rail (path 0) and the tilted one (path 1), as the game's container holds them.
void MakeRails(CInstance* any)
{
    // The first point, (176, 176), is the centre of the spiral, and the 18 points wind outwards to
    // (16, 16). The tests measure from the first point, since the enemy lays the rail relative to
    // its spawn point.
    const double spiral[][2] = {{176, 176}, {176, 240}, {240, 240}, {240, 176}, {240, 112}, {112, 112},
                                {112, 272}, {272, 272}, {272, 80},  {80, 80},   {80, 304},  {304, 304},
                                {304, 48},  {48, 48},   {48, 336},  {336, 336}, {336, 16},  {16, 16}};
    // The numbers must come out as 0 and 1, because the calls below and the tests name the rails
    // by them. A failed assertion leaves only this function, not the test that built the world.
    ASSERT_EQ(CallReal(any, fn::path_add, {}), 0);
    for (const auto& point : spiral) CallReal(any, fn::path_add_point, {0, point[0], point[1], 100});
    ASSERT_EQ(CallReal(any, fn::path_add, {}), 1);
    // Four directions, each a quarter turn from the one before and each sqrt(2560), about 50.6
    // pixels, long.
    const double steps[][2] = {{16, 48}, {48, -16}, {-16, -48}, {-48, 16}};
    // How many steps are taken in each direction before turning. They add up to 48, which with the
    // starting point makes the 49 points of the tilted kind.
    const int legs[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6};
    double x = 192, y = 192;
    CallReal(any, fn::path_add_point, {1, x, y, 100});
    for (int leg = 0; leg < 13; ++leg)
        for (int n = 0; n < legs[leg]; ++n) {
            x += steps[leg % 4][0];
            y += steps[leg % 4][1];
            CallReal(any, fn::path_add_point, {1, x, y, 100});
        }
    // Both rails are left open. A closed one would run back from its last point to its first, and
    // the enemy could not come to rest at the outer end.
    for (double path : {0.0, 1.0}) CallReal(any, fn::path_set_closed, {path, 0});
}

// Holds what differs between the two enemies, so that one test body can run over both. push is the
// path speed lost in a touched step, release the speed won back in an untouched one, runsToFloor
// the touched steps needed to get from 0 to -8, and points the length of the rail.
struct Kind {
    const char* name;
    int32_t object;
    int32_t mask;
    void (*step)(CInstance*, CInstance*);
    void (*alarm0)(CInstance*, CInstance*);
    void (*alarm1)(CInstance*, CInstance*);
    void (*alarm2)(CInstance*, CInstance*);
    double push;
    double release;
    int runsToFloor;
    double points;
};

// 26 pushes of 0.3 reach -7.8 and the 27th would pass -8, hence 27 runs to the floor.
const Kind kSpiral{"spiral", obj::obj_pathEnemy_multi, kMask, ksl_Object_obj_pathEnemy_multi_Step_0,
                   ksl_Object_obj_pathEnemy_multi_Alarm_0, ksl_Object_obj_pathEnemy_multi_Alarm_1,
                   ksl_Object_obj_pathEnemy_multi_Alarm_2, 0.3, 0.05, 27, 18};
// 20 pushes of 0.4 land on -8 exactly.
const Kind kTilted{"tilted", obj::obj_pathEnemy_30deg_multi, kTiltedMask, ksl_Object_obj_pathEnemy_30deg_multi_Step_0,
                   ksl_Object_obj_pathEnemy_30deg_multi_Alarm_0, ksl_Object_obj_pathEnemy_30deg_multi_Alarm_1,
                   ksl_Object_obj_pathEnemy_30deg_multi_Alarm_2, 0.4, 0.024, 20, 49};

// A world with both kinds' Create and Destroy events and their masks', the rails made.
struct PathWorld {
    // Only the Create and Destroy events are bound, so making or destroying an instance runs them,
    // while the tests call Step, Alarm and Draw themselves. The rails come last because making
    // them needs the world's controller.
    explicit PathWorld(int speed)
        : world(Room(speed),
                {{obj::obj_pathEnemy_multi, ksl_Object_obj_pathEnemy_multi_Create_0},
                 {obj::obj_pathEnemy_30deg_multi, ksl_Object_obj_pathEnemy_30deg_multi_Create_0},
                 {kMask, ksl_Object_obj_pathEnemy_mask_multi_Create_0},
                 {kTiltedMask, ksl_Object_obj_pathEnemy_30deg_mask_multi_Create_0}},
                {{obj::obj_pathEnemy_multi, ksl_Object_obj_pathEnemy_multi_Destroy_0},
                 {obj::obj_pathEnemy_30deg_multi, ksl_Object_obj_pathEnemy_30deg_multi_Destroy_0}}),
          speed(speed)
    {
        MakeRails(world.Controller());
    }
    // One frame: the Step as often as the repeated step runs it, then the move along the path.
    void Frame(const Kind& kind, CInstance* enemy)
    {
        // At 60 frames a second the Step runs twice, at 120 once, so a second holds 120 runs at
        // either speed. Alarms are not counted down here; a test that needs one calls it.
        for (int run = 0; run < (speed == 120 ? 1 : 2); ++run) kind.step(enemy, enemy);
        Instance_AdvancePath(*enemy);
    }
    EnemyWorld world;
    int speed;
};

// A gel body segment touching the point, with a 16 x 16 box.
CInstance* Segment(EnemyWorld& world, double x, double y)
{
    // The offset of 8 puts the given point in the middle of the 16 x 16 box.
    CInstance* segment = world.Make(obj::obj_body2, x - 8, y - 8);
    segment->spriteIndex = 0;
    // The sprite is set after the instance was made, so the box has to be marked for recomputing.
    segment->bboxDirty = true;
    return segment;
}

// Both timers follow the room speed: alarm 2 is one second and alarm 1 ten seconds, which is 60
// and 600 steps at 60, and 120 and 1200 at 120.
TEST(PathEnemy, CreationCountsItAndPlacesItsMaskAndTimers)
{
    for (int speed : {60, 120})
        for (const Kind* kind : {&kSpiral, &kTilted}) {
            SCOPED_TRACE(::testing::Message() << kind->name << " at " << speed);
            PathWorld path(speed);
            CInstance* enemy = path.world.Make(kind->object, 500, 300);
            EXPECT_EQ(VarOf(path.world.Controller(), slot::enemy_count), 1);
            const auto masks = path.world.Instances(kind->mask);
            // Has to stop the test on failure, because the lines below index the list.
            ASSERT_EQ(masks.size(), 1u);
            EXPECT_EQ(masks[0]->x, 500);
            EXPECT_EQ(masks[0]->y, 300);
            // Enemy and mask hold each other's id, and both directions are checked.
            EXPECT_EQ(VarOf(masks[0], slot::ID), enemy->id);
            EXPECT_EQ(VarOf(enemy, slot::mask), masks[0]->id);
            EXPECT_EQ(BuiltinOf(enemy, var::alarm, Element(2)), speed);
            EXPECT_EQ(BuiltinOf(enemy, var::alarm, Element(1)), speed * 10);
            EXPECT_EQ(VarOf(enemy, slot::pathStartX), 500);
            EXPECT_EQ(VarOf(enemy, slot::pathStartY), 300);
            EXPECT_EQ(VarOf(enemy, slot::paused), 1);
            EXPECT_EQ(VarOf(enemy, slot::timeToSpawn), speed * 10);
            EXPECT_FALSE(Error_Occurred()) << Error_LastText();
        }
}

TEST(PathEnemy, RidesOutOfItsSpawnPointAt1200PixelsASecondAndWaitsNearTheEnd)
{
    // One ride, with every position in room coordinates for an enemy made at (500, 300).
    struct Case {
        const Kind* kind;
        int speed;
        double pathSpeed;
        double lastX, lastY;   // the rail's last point
        double afterTwoFramesX, afterTwoFramesY;
    };
    // 1200 pixels a second is 20 a frame at 60 and 10 at 120. The spiral's first leg runs straight
    // down, so two frames bring y to 340 or 320. The tilted first leg is (16, 48) and about 50.6
    // long, so 40 pixels along it give about (512.6, 337.9). The last points are the rail's end
    // less its start: 500 + 16 - 176 = 340 for the spiral, 500 + 96 - 192 = 404 for the tilted
    // one.
    const Case cases[] = {
        {&kSpiral, 60, 20, 340, 140, 500, 340},
        {&kSpiral, 120, 10, 340, 140, 500, 320},
        {&kTilted, 60, 20, 404, 492, 500 + 16 * 40 / std::sqrt(2560.0), 300 + 48 * 40 / std::sqrt(2560.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind->name << " at " << c.speed);
        PathWorld path(c.speed);
        CInstance* enemy = path.world.Make(c.kind->object, 500, 300);
        EXPECT_EQ(CallReal(enemy, fn::path_get_number, {VarOf(enemy, slot::path)}), c.kind->points);
        // The first Step starts the ride and sets the path speed, and the move in the same frame
        // already uses it, so two frames make two full moves.
        path.Frame(*c.kind, enemy);
        EXPECT_EQ(VarOf(enemy, slot::spawned), 1);
        EXPECT_EQ(VarOf(enemy, slot::pathNumber), c.kind->points);
        // The copy is what a dead enemy takes points from, so it must not be the rail that other
        // enemies share.
        EXPECT_NE(VarOf(enemy, slot::pathClone), VarOf(enemy, slot::path)) << "a copy of its own";
        EXPECT_EQ(BuiltinOf(enemy, var::path_speed), c.pathSpeed);
        path.Frame(*c.kind, enemy);
        EXPECT_NEAR(enemy->x, c.afterTwoFramesX, 1e-3);
        EXPECT_NEAR(enemy->y, c.afterTwoFramesY, 1e-3);
        // Nothing stops or kills it in its first second, though it starts below 0.02.
        for (int frame = 2; frame < c.speed; ++frame) path.Frame(*c.kind, enemy);
        EXPECT_EQ(VarOf(enemy, slot::dead), 0);
        EXPECT_EQ(VarOf(enemy, slot::attack), 0);
        // Ends the pause that Create set, which the frames above never do since they run no
        // alarms.
        c.kind->alarm2(enemy, enemy);
        // More than enough to reach the end: the spiral is 3264 pixels long, which takes about 327
        // frames at 10 pixels each.
        for (int frame = 0; frame < 400; ++frame) path.Frame(*c.kind, enemy);
        EXPECT_EQ(VarOf(enemy, slot::attack), 1);
        EXPECT_EQ(VarOf(enemy, slot::dead), 0);
        EXPECT_EQ(BuiltinOf(enemy, var::path_speed), 0);
        // The enemy halts short of the very end, so only a lower bound is checked.
        EXPECT_GT(BuiltinOf(enemy, var::path_position), 0.97);
        // The rail as drawn ends at its last point, relative to the spawn point.
        const double rail = VarOf(enemy, slot::path);
        // Points are numbered from 0, so the last index is one less than the count.
        const double last = CallReal(enemy, fn::path_get_number, {rail}) - 1;
        // Taking point 0 away makes the result independent of where the rail's own coordinates
        // start.
        EXPECT_EQ(500 + CallReal(enemy, fn::path_get_point_x, {rail, last}) - CallReal(enemy, fn::path_get_point_x, {rail, 0}),
                  c.lastX);
        EXPECT_EQ(300 + CallReal(enemy, fn::path_get_point_y, {rail, last}) - CallReal(enemy, fn::path_get_point_y, {rail, 0}),
                  c.lastY);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// An enemy waiting mid-rail, unpaused and able to be pushed.
CInstance* ReadyEnemy(PathWorld& path, const Kind& kind)
{
    // The order matters. The first Step starts the ride, makes the copy of the rail and sets a
    // path speed, so the position, speed and attack written afterwards would be lost or
    // overwritten if they came before it. Position 0.5 keeps clear of both ends: near 0 the enemy
    // dies, near 1 it waits.
    CInstance* enemy = path.world.Make(kind.object, 500, 300);
    kind.step(enemy, enemy);
    kind.alarm2(enemy, enemy);
    SetBuiltin(enemy, var::path_position, 0.5);
    SetBuiltin(enemy, var::path_speed, 0);
    SetVar(enemy, slot::attack, 1);
    return enemy;
}

TEST(PathEnemy, APushLowersTheSpeedToItsFloorAndAReleaseRaisesIt)
{
    for (const Kind* kind : {&kSpiral, &kTilted}) {
        SCOPED_TRACE(kind->name);
        PathWorld path(120);
        CInstance* enemy = ReadyEnemy(path, *kind);
        CInstance* segment = Segment(path.world, enemy->x, enemy->y);
        // Three runs beyond the floor show that further pushes leave the speed at -8.
        for (int run = 1; run <= kind->runsToFloor + 3; ++run) {
            kind->step(enemy, enemy);
            // For the spiral kind run 26 gives -7.8, and run 27 gives -8.1, which is held at -8.
            // For the tilted one run 19 gives -7.6 and run 20 gives -8.
            const double expected = std::max(-8.0, -kind->push * run);
            ASSERT_NEAR(BuiltinOf(enemy, var::path_speed), expected, 1e-5) << "run " << run;
            // One run before the floor the speed must still be above it, which pins runsToFloor
            // from the other side.
            if (run == kind->runsToFloor - 1) {
                EXPECT_GT(BuiltinOf(enemy, var::path_speed), -8) << "run " << run;
            }
            EXPECT_EQ(VarOf(enemy, slot::collision), 1);
        }
        EXPECT_EQ(BuiltinOf(enemy, var::path_speed), -8);
        // With the segment gone the next Step finds no contact, and that counts as the release.
        Command_DestroyInstance(segment);
        for (int run = 1; run <= 3; ++run) {
            kind->step(enemy, enemy);
            // The speed climbs by small steps, not back to 0 at once: the spiral kind goes to
            // -7.95, -7.9 and -7.85.
            EXPECT_NEAR(BuiltinOf(enemy, var::path_speed), -8 + kind->release * run, 1e-5);
            EXPECT_EQ(VarOf(enemy, slot::collision), 0);
            EXPECT_EQ(VarOf(enemy, slot::grow), 0);
        }
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The segment really touches the enemy here; only attack differs from the push test, so the
// missing speed change, sounds, shots and collision flag all come from it.
TEST(PathEnemy, ATouchBeforeItCanBePushedDoesNothing)
{
    for (const Kind* kind : {&kSpiral, &kTilted}) {
        SCOPED_TRACE(kind->name);
        PathWorld path(120);
        CInstance* enemy = ReadyEnemy(path, *kind);
        SetVar(enemy, slot::attack, 0.9);   // its integer part is 0
        Segment(path.world, enemy->x, enemy->y);
        level_road::ScriptCallLog log;
        // Drops the calls made while the enemy was set up, so the sound check sees only the ten
        // runs below.
        path.world.builtins.clear();
        for (int run = 0; run < 10; ++run) kind->step(enemy, enemy);
        EXPECT_EQ(BuiltinOf(enemy, var::path_speed), 0);
        EXPECT_TRUE(path.world.CallsTo("audio_play_sound").empty());
        EXPECT_TRUE(log.Of({{ksl_Script_projectile_spawn_trail, "trail"}}).empty());
        EXPECT_EQ(VarOf(enemy, slot::collision), 0);
    }
}

TEST(PathEnemy, PushedShotsLeaveTheCentreWithATrailOfFiveOnTheirRhythm)
{
    // Which bodies are in the room and the angle they give. Angles are in degrees,
    // counter-clockwise from the right, so 90 is up the screen.
    struct Case {
        const Kind* kind;
        bool variant;        // an obj_gelShape_2 at (500, 100)
        bool hardBody;       // an obj_player2 at (800, 300)
        bool head;           // an obj_player at (200, 300)
        double direction;    // of every shot
    };
    // All distances are from the centre (500, 300). The variant is 200 away, the hard body and the
    // head are 300 away on opposite sides. With no body the aim falls on (0, 0), which lies 500
    // left and 300 up: 180 - atan(300 / 500) = 149.04 degrees.
    const Case cases[] = {
        {&kSpiral, true, true, true, 90},     // the variant, though the hard body is there too
        {&kSpiral, false, true, true, 0},     // the first hard body
        {&kSpiral, false, false, false, 149.03624346792648},   // no body: towards (0, 0)
        {&kTilted, false, true, true, 180},   // the nearer body (both are 300 away: the head)
        {&kTilted, true, false, true, 90},    // the variant counts as a hard body, and is nearer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind->name << " variant " << c.variant << " hard " << c.hardBody);
        PathWorld path(120);
        if (c.variant) path.world.Make(obj::obj_gelShape_2, 500, 100);
        if (c.hardBody) path.world.Make(obj::obj_player2, 800, 300);
        if (c.head) path.world.Make(obj::obj_player, 200, 300);
        CInstance* enemy = ReadyEnemy(path, *c.kind);
        // The rhythm hangs on this counter, so it starts from a known value.
        SetVar(enemy, slot::counter, 0);
        Segment(path.world, enemy->x, enemy->y);
        path.world.builtins.clear();
        level_road::ScriptCallLog log;
        // Holds the index of the run in which each shot came, not the enemy's own counter.
        std::vector<double> shotCounters;
        std::vector<std::string> sounds;
        for (int run = 0; run < 18; ++run) {
            // Both logs keep growing, so their sizes before the Step mark where this run's own
            // calls begin.
            const size_t before = log.calls.size();
            const size_t soundsBefore = path.world.CallsTo("audio_play_sound").size();
            c.kind->step(enemy, enemy);
            for (size_t n = before; n < log.calls.size(); ++n)
                if (log.calls[n].script == ksl_Script_projectile_spawn_trail) {
                    const auto& arguments = log.calls[n].arguments;
                    ASSERT_EQ(arguments.size(), 5u);
                    // Shots start at the spawn point, the centre of the rail, even though the
                    // enemy's path position is half way along it.
                    EXPECT_EQ(arguments[0].Real(), 500);
                    EXPECT_EQ(arguments[1].Real(), 300);
                    EXPECT_EQ(arguments[2].Real(), 4);
                    EXPECT_NEAR(arguments[3].Real(), c.direction, 1e-4);
                    EXPECT_EQ(arguments[4].Real(), 5);
                    shotCounters.push_back(run);
                }
            const auto plays = path.world.CallsTo("audio_play_sound");
            std::string heard;
            // A run's sounds become one string in the order played: b for the blip, c for any
            // other sound.
            for (size_t n = soundsBefore; n < plays.size(); ++n)
                heard += plays[n].arguments[0] == game_sound::snd_blipBlop1 ? "b" : "c";
            sounds.push_back(heard);
        }
        // The first run plays both sounds (hit was 0) and zeroes the counter; then a nine-run cycle:
        // shots at counters 3, 6 and 9, the blip alone at 6, both at 9.
        const std::vector<std::string> expectedSounds = {"bc", "", "", "", "", "", "b", "", "", "bc",
                                                         "",   "", "", "", "", "b", "", ""};
        EXPECT_EQ(sounds, expectedSounds);
        // The counter is zeroed again in run 9, so runs 12 and 15 are counters 3 and 6 of the
        // second cycle. Run 18 would be its 9, just past the end of the loop.
        EXPECT_EQ(shotCounters, (std::vector<double>{3, 6, 9, 12, 15}));
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(PathEnemy, TheSpawnTimerMakesACueUnlessTooManyOrangesOrTheGameIsLost)
{
    // switchOn is the value of the global pathEnemy_spawn; cues and rearmed are what alarm 1
    // should leave behind.
    struct Case {
        const Kind* kind;
        int oranges;
        const char* state;
        double switchOn;
        int cues;
        bool rearmed;
    };
    // 24 oranges still allow a cue and 25 do not. Too many oranges or a lost game skip the cue but
    // keep the timer going. With the switch at 0 the spiral kind does nothing at all and is not
    // armed again, while the tilted kind ignores the switch and makes its cue.
    const Case cases[] = {
        {&kSpiral, 24, "active", 1, 1, true}, {&kSpiral, 25, "active", 1, 0, true}, {&kSpiral, 0, "dead", 1, 0, true},
        {&kSpiral, 0, "active", 0, 0, false}, {&kTilted, 24, "active", 1, 1, true}, {&kTilted, 25, "active", 1, 0, true},
        {&kTilted, 0, "dead", 1, 0, true},    {&kTilted, 0, "active", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind->name << " " << c.oranges << " " << c.state << " " << c.switchOn);
        PathWorld path(60);
        for (int n = 0; n < c.oranges; ++n) path.world.Make(obj::obj_orange_multi, 0, 0);
        CInstance* enemy = path.world.Make(c.kind->object, 500, 300);
        // Create had already armed this alarm with 600, the same value a rearm gives. Clearing it
        // to -1 is what lets the check below tell the two apart, and the 12 in spawnGrow serves
        // the same end.
        SetBuiltin(enemy, var::alarm, -1, Element(1));
        SetVar(enemy, slot::spawnGrow, 12);
        Cell_Set(Global_Cell(global_slot::gameState), c.state);
        Cell_Set(Global_Cell(global_slot::pathEnemy_spawn), c.switchOn);
        c.kind->alarm1(enemy, enemy);
        const auto cues = path.world.Instances(kCircleEnemy);
        // Stops here on a wrong count, since the block below reads the first cue.
        ASSERT_EQ(int(cues.size()), c.cues);
        if (c.cues == 1) {
            EXPECT_EQ(cues[0]->x, 500);
            EXPECT_EQ(cues[0]->y, 300);
            EXPECT_EQ(VarOf(cues[0], slot::cued), 1);
            EXPECT_EQ(VarOf(cues[0], slot::hor_speed), 0);
            EXPECT_EQ(VarOf(cues[0], slot::len), 32);
            // 300 steps are five seconds in this room of 60.
            EXPECT_EQ(BuiltinOf(cues[0], var::alarm, Element(0)), 300);
            EXPECT_EQ(VarOf(enemy, slot::a), cues[0]->id);
        }
        // Only the spiral kind writes its own id into the cue.
        if (c.cues == 1 && c.kind == &kSpiral) {
            EXPECT_EQ(VarOf(cues[0], slot::spitter_spawn), 1);
            EXPECT_EQ(VarOf(cues[0], slot::spitter_ID), enemy->id);
        }
        // 600 is ten seconds at 60 frames; -1 means that the alarm was left as the test set it.
        EXPECT_EQ(BuiltinOf(enemy, var::alarm, Element(1)), c.rearmed ? 600 : -1);
        EXPECT_EQ(VarOf(enemy, slot::spawnGrow), c.rearmed ? 0 : 12);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The script picks by comparing timeToSpawn with the enemy's ten-second period, 600 at this room
// speed. At 600 it makes a cue, at 500 a turtle.
TEST(PathEnemy, TheTwinsSpawnMakesACueOnItsOwnPeriodElseATurtle)
{
    for (double period : {600.0, 500.0}) {
        SCOPED_TRACE(period);
        PathWorld path(60);
        CInstance* enemy = path.world.Make(kTilted.object, 500, 300);
        // Written after the enemy is made, because Create fills in 600 itself.
        SetVar(enemy, slot::timeToSpawn, period);
        SetVar(enemy, slot::spawnGrow, 20);
        RunScript(ksl_Script_pathEnemy_spawn_enemy, enemy);
        const int32_t made = period == 600 ? kCircleEnemy : kTurtle;
        const auto instances = path.world.Instances(made);
        ASSERT_EQ(instances.size(), 1u);
        EXPECT_EQ(VarOf(enemy, slot::a), instances[0]->id);
        EXPECT_EQ(path.world.CountOf(period == 600 ? kTurtle : kCircleEnemy), 0);
        if (made == kCircleEnemy) {
            EXPECT_EQ(VarOf(instances[0], slot::len), 32);
            EXPECT_EQ(BuiltinOf(instances[0], var::alarm, Element(0)), 300);
        }
        EXPECT_EQ(VarOf(enemy, slot::spawnGrow), 0);
        // The period goes back to 600 even when it was 500, so another period buys one turtle and
        // the next spawn is a cue again.
        EXPECT_EQ(VarOf(enemy, slot::timeToSpawn), 600);
        EXPECT_EQ(BuiltinOf(enemy, var::alarm, Element(1)), 600);
    }
}

// Death comes from being pushed back to the start of the rail. From then on each fourth Step takes
// the outermost point off the enemy's copy, until only the centre is left.
TEST(PathEnemy, ADeadRailLosesItsOuterPointEveryFourRunsDownToTheCentre)
{
    for (const Kind* kind : {&kSpiral, &kTilted}) {
        SCOPED_TRACE(kind->name);
        PathWorld path(120);
        CInstance* enemy = ReadyEnemy(path, *kind);
        // Below the 0.02 at which an enemy past its first second dies. The Step is called without
        // the move along the path, so the position stays put.
        SetBuiltin(enemy, var::path_position, 0.01);
        SetVar(enemy, slot::counter, 0);
        const double clone = VarOf(enemy, slot::pathClone);
        int runs = 0;
        int alarmArmedAt = -1;
        // The limit only guards against a rail that never shrinks: the spiral needs 68 runs and
        // the tilted rail 192.
        while (VarOf(enemy, slot::pathNumber) > 1 && runs < 1000) {
            // Cleared before each run, so a value of 180 afterwards shows that this very run armed
            // the alarm.
            SetBuiltin(enemy, var::alarm, -1, Element(0));
            kind->step(enemy, enemy);
            ++runs;
            // The stored count and the real length of the copy must agree after every run, not
            // just at the end.
            EXPECT_EQ(CallReal(enemy, fn::path_get_number, {clone}), VarOf(enemy, slot::pathNumber));
            if (BuiltinOf(enemy, var::alarm, Element(0)) == 180) alarmArmedAt = runs;
        }
        EXPECT_EQ(VarOf(enemy, slot::dead), 1);
        // 17 points go from the spiral and 48 from the tilted rail, four runs for each.
        EXPECT_EQ(runs, 4 * (kind->points - 1));
        // alarmArmedAt keeps the latest such run. The final run drops to one point and no longer
        // arms it, which leaves runs - 1, so 67 or 191.
        EXPECT_EQ(alarmArmedAt, runs - 1) << "armed in every run that ends with two points";
        // The point left is the rail's first one, whose x is 176 on the spiral and 192 on the
        // tilted rail.
        EXPECT_EQ(CallReal(enemy, fn::path_get_point_x, {clone, 0}), kind == &kSpiral ? 176 : 192);
        for (int run = 0; run < 10; ++run) kind->step(enemy, enemy);
        EXPECT_EQ(VarOf(enemy, slot::pathNumber), 1) << "the centre stays";
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The sound is played in either game state. The destruction, and with it the effects, the mask,
// the count and the rail's copy, depends on the state being active.
TEST(PathEnemy, AlarmZeroWhileActiveDestroysItWithItsEffectsElseOnlySounds)
{
    for (const Kind* kind : {&kSpiral, &kTilted})
        for (const char* state : {"active", "complete"}) {
            SCOPED_TRACE(::testing::Message() << kind->name << " " << state);
            PathWorld path(60);
            CInstance* enemy = ReadyEnemy(path, *kind);
            // Kept now, because the copy is looked up by this number after the enemy has been
            // destroyed.
            const double clone = VarOf(enemy, slot::pathClone);
            // Moves the head away from the spawn point, so the vibration's position shows that it
            // is made at the head and not at (500, 300).
            SetBuiltin(enemy, var::x, 420);
            SetBuiltin(enemy, var::y, 310);
            Cell_Set(Global_Cell(global_slot::gameState), state);
            // Starts switched off, so a value of 1 later can only come from the spiral enemy's
            // death.
            Cell_Set(Global_Cell(global_slot::pathEnemy_spawn), 0.0);
            path.world.builtins.clear();
            kind->alarm0(enemy, enemy);
            const auto plays = path.world.CallsTo("audio_play_sound");
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_EQ(plays[0].arguments[0], game_sound::snd_gunshotLow);
            const auto pitches = path.world.CallsTo("audio_sound_pitch");
            ASSERT_EQ(pitches.size(), 2u);
            // The pitch is raised to 2 and then put back to 1; without the second call later plays
            // of the same sound would keep the higher pitch.
            EXPECT_EQ(pitches[0].arguments, (std::vector<double>{game_sound::snd_gunshotLow, 2}));
            EXPECT_EQ(pitches[1].arguments, (std::vector<double>{game_sound::snd_gunshotLow, 1}));
            const bool active = std::string(state) == "active";
            // The instance is only marked at this point, which is why its variables can still be
            // read below.
            EXPECT_EQ(enemy->markedForDestruction, active);
            EXPECT_EQ(path.world.CountOf(obj::obj_bombCircle), active ? 1 : 0);
            EXPECT_EQ(path.world.CountOf(kind->mask), active ? 0 : 1);
            EXPECT_EQ(VarOf(path.world.Controller(), slot::enemy_count), active ? 0 : 1);
            if (!active) continue;
            const auto vibrations = path.world.Instances(obj::obj_vibration);
            const auto shakes = path.world.Instances(obj::obj_screenShake);
            ASSERT_EQ(vibrations.size(), 1u);
            ASSERT_EQ(shakes.size(), 1u);
            EXPECT_EQ(vibrations[0]->x, 420);
            EXPECT_EQ(vibrations[0]->y, 310);
            EXPECT_EQ(VarOf(vibrations[0], slot::vib), 0.8);
            EXPECT_EQ(BuiltinOf(vibrations[0], var::alarm, Element(1)), 60);
            EXPECT_EQ(BuiltinOf(shakes[0], var::alarm, Element(0)), kind == &kSpiral ? 10 : 20);
            // The spiral enemy turns the spawn switch back on; its own copy of the rail goes with it.
            if (kind == &kSpiral) {
                EXPECT_EQ(Cell_Real(Global_Cell(global_slot::pathEnemy_spawn)), 1);
            }
            // Destroy must free the copy, or each dead enemy would leave one behind, but it must
            // keep the shared rail that the next enemy rides.
            EXPECT_EQ(CallReal(enemy, fn::path_exists, {clone}), 0);
            EXPECT_EQ(CallReal(enemy, fn::path_exists, {VarOf(enemy, slot::path)}), 1) << "the rail asset stays";
            EXPECT_FALSE(Error_Occurred()) << Error_LastText();
        }
}

// No Step has run, so there is no copy of the rail yet. Destroy has to cope with that without
// deleting rail 0 or 1, and must still take the enemy off the count.
TEST(PathEnemy, DestroyedBeforeItsRideItLeavesTheRailsAlone)
{
    for (const Kind* kind : {&kSpiral, &kTilted}) {
        SCOPED_TRACE(kind->name);
        PathWorld path(60);
        CInstance* enemy = path.world.Make(kind->object, 500, 300);
        Command_DestroyInstance(enemy);
        EXPECT_EQ(CallReal(path.world.Controller(), fn::path_exists, {0}), 1);
        EXPECT_EQ(CallReal(path.world.Controller(), fn::path_exists, {1}), 1);
        EXPECT_EQ(VarOf(path.world.Controller(), slot::enemy_count), 0);
    }
}

// The path_wall value on the enemy decides whether its Destroy calls the wall script; the two
// cases differ in nothing else.
TEST(PathEnemy, AWallSpawnedEnemyReportsToItsWallOnlyWithAController)
{
    for (bool wall : {true, false}) {
        SCOPED_TRACE(wall);
        PathWorld path(60);
        CInstance* enemy = path.world.Make(kSpiral.object, 500, 300);
        SetVar(enemy, slot::path_wall, wall ? 1 : 0);
        level_road::ScriptCallLog log;
        // No wall controller stands behind the count here, so the wall logic's own errors return.
        event_test::ErrorsReturn errorsReturn;
        Command_DestroyInstance(enemy);
        int wallCalls = 0;
        // Counts the calls by the script itself, so other scripts run by the destruction don't
        // matter.
        for (const GameScriptCall& call : log.calls) wallCalls += call.script == ksl_Script_enemy_wall_destroy_logic;
        EXPECT_EQ(wallCalls, wall ? 1 : 0);
    }
}

// The spiral path enemy's Draw: its rail twice and the centre box twice in railColor, the spawn
// square while pathEnemy_spawn is set, the contact ring and ellipse in wallColor while touched, the
// dead box in the colour then current with the rail's copy, and the three head rings.
TEST(PathEnemy, DrawsRailBoxesContactAndHeadByState)
{
    // spawnSquare is the state of the global spawn switch, not something held by the enemy.
    struct Case {
        bool dead, collision, spawnSquare;
    };
    // Contact and death are tried alone and together, since their drawings follow each other and
    // share the current colour.
    for (const Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "dead " << c.dead << " touched " << c.collision << " spawn " << c.spawnSquare);
        PathWorld path(60);
        CInstance* enemy = path.world.Make(obj::obj_pathEnemy_multi, 500, 300);
        // Ten frames take the head 200 pixels along the rail, to (564, 292), so drawings at the
        // head can be told from those at the centre.
        for (int frame = 0; frame < 10; ++frame) path.Frame(kSpiral, enemy);
        if (c.dead) SetVar(enemy, slot::pathClone, CallReal(enemy, fn::path_duplicate, {VarOf(enemy, slot::path)}));
        SetVar(enemy, slot::dead, c.dead);
        SetVar(enemy, slot::collision, c.collision);
        // Distinct values of opposite sign, so each expected coordinate shows which one it uses:
        // grow widens the centre box, contact ring and head by 4, and grow2 draws the dead box in
        // by 8.
        SetVar(enemy, slot::grow, 4);
        SetVar(enemy, slot::grow2, -8);
        SetVar(enemy, slot::spawnGrow, 12);
        Cell_Set(Global_Cell(global_slot::pathEnemy_spawn), c.spawnSquare ? 1.0 : 0.0);
        const double w = VarOf(enemy, slot::width), h = VarOf(enemy, slot::height);
        const double x = enemy->x, y = enemy->y;
        // Set up after all preparation, so the list holds only what the Draw itself calls, in
        // order.
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_path", "draw_rectangle", "draw_ellipse"});
        level_road::ScriptCallLog log;
        ksl_Object_obj_pathEnemy_multi_Draw_0(enemy, enemy);
        const auto colour = [](int32_t position) { return Global_Real(global_slot::first_colour + position); };
        using Args = std::vector<double>;
        // A living enemy draws the full rail, a dead one its shrinking copy.
        const double rail = VarOf(enemy, c.dead ? slot::pathClone : slot::path);
        std::vector<std::pair<std::string, Args>> expected = {
            {"draw_set_colour", {colour(palette::railColor)}},
            {"draw_set_alpha", {1}},
            {"draw_path", {rail, 500 + 1, 300 - 2, 0}},
            {"draw_path", {rail, 500 + 1, 300 - 2, 0}},
            {"draw_rectangle", {500 - 2 * w - 4, 300 - 2 * h - 4, 500 + 2 * w + 4, 300 + 2 * h + 4, 1}},
            {"draw_rectangle", {500 - 2 * w - 4, 300 - 2 * h - 4, 500 + 2 * w + 4, 300 + 2 * h + 4, 1}},
            {"draw_set_colour", {colour(palette::player1Color)}},
        };
        // spawnGrow is half the side of the square: 500 - 12 = 488 and 500 + 12 = 512.
        if (c.spawnSquare) expected.push_back({"draw_rectangle", {488, 288, 512, 312, 1}});
        if (c.collision) {
            expected.push_back({"draw_set_colour", {colour(palette::wallColor)}});
            expected.push_back({"draw_ellipse", {x - w - 4, y - h - 4, x + w + 4, y + h + 4, 1}});
        }
        // No colour is set before this box, so it comes out in wallColor after a contact and in
        // player1Color otherwise.
        if (c.dead) expected.push_back({"draw_rectangle", {500 - 2 * w + 8, 300 - 2 * h + 8, 500 + 2 * w - 8, 300 + 2 * h - 8, 1}});
        expected.push_back({"draw_set_colour", {colour(palette::player1Color)}});
        // Must stop on a different count, as the loop indexes both lists together.
        ASSERT_EQ(spy.calls.size(), expected.size());
        for (size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(spy.calls[n].function, expected[n].first) << n;
            EXPECT_EQ(spy.calls[n].arguments, expected[n].second) << n;
        }
        std::vector<Args> rings;
        for (const GameScriptCall& call : log.calls) {
            // The rings are drawn through a script, so they appear in the script log and not among
            // the builtin calls. Their order is checked among themselves, not against the boxes
            // and the ellipse.
            if (call.script != ksl_Script_draw_circle_width) continue;
            Args arguments;
            for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
            rings.push_back(arguments);
        }
        std::vector<Args> expectedRings;
        if (c.collision) expectedRings.push_back({x, y, w + 4, 1, 48});
        // Half the width plus grow is the middle ring; the other two lie 3 pixels outside and
        // inside it.
        const double head = w * 0.5 + 4;
        for (double radius : {head, head + 3, head - 3}) expectedRings.push_back({x, y, radius, 1, 48});
        EXPECT_EQ(rings, expectedRings);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The tilted twin's Draw, worked out from its centre (500, 300) with width 16, height 20, grow 4,
// grow2 -8 and a spawn star of 12: the rail in railColor at alpha 1 (the instance's image_alpha back
// at 1), the turned centre square and the two squares of the star as line strips at the spiral's
// tilt, then by state the contact circle in wallColor and the dead block in player1Color, and the
// head's three circles in whichever colour is left.
TEST(PathEnemy, TheTiltedTwinDrawsItsTurnedSquaresStarContactBlockAndHeadByState)
{
    struct Case {
        bool dead, collision;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "dead " << c.dead << " touched " << c.collision);
        PathWorld path(60);
        CInstance* enemy = path.world.Make(obj::obj_pathEnemy_30deg_multi, 500, 300);
        for (int frame = 0; frame < 10; ++frame) path.Frame(kTilted, enemy);
        // The helper also puts the enemy into the state to be drawn; the colours must be unpacked
        // in this order.
        const auto [railColour, bodyColour, contactColour] = enemy_test::ReadyRiderToDraw(enemy, c.dead, c.collision);
        // Any value but 1 would do: it lets the last check show that the Draw puts image_alpha
        // back to 1.
        SetBuiltin(enemy, var::image_alpha, 0.25);
        const double x = enemy->x, y = enemy->y;
        ASSERT_NE(x, 500) << "the head has left the centre";
        const double rail = VarOf(enemy, c.dead ? slot::pathClone : slot::path);
        // If both were the same path, drawing the wrong one of the two would go unnoticed.
        ASSERT_NE(VarOf(enemy, slot::pathClone), VarOf(enemy, slot::path));
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_path", "draw_primitive_begin", "draw_vertex",
                                    "draw_primitive_end", "draw_circle", "draw_rectangle"});
        ksl_Object_obj_pathEnemy_30deg_multi_Draw_0(enemy, enemy);

        // The arctangent of 1/3 is 18.43 degrees, the lean of the rail's steps of 16 by 48, which
        // gives 153.43 in all.
        const double tilt = 135 + std::atan(0.333333333333333) * 180 / M_PI;
        EXPECT_NEAR(tilt, 153.4349488, 1e-7);
        std::vector<enemy_test::BuiltinCall> expected = {
            {"draw_set_colour", {railColour}},
            {"draw_set_alpha", {1}},
            {"draw_path", {rail, 500 + 1, 300 - 2, 0}},
        };
        // A line strip through the corners at these distances from the centre, turned from `from`.
        const auto square = [&](double across, double down, double from) {
            expected.push_back({"draw_primitive_begin", {3}});
            // The first corner comes again at the end, because a line strip does not close itself.
            for (int k : {0, 1, 2, 3, 0}) {
                const double at = (from + 90 * k) * M_PI / 180;
                // With 12 across, 16 down and the tilt of 153.43 degrees, the first corner is
                // about (510.7, 307.2).
                expected.push_back({"draw_vertex", {500 - across * std::cos(at), 300 + down * std::sin(at)}});
            }
            expected.push_back({"draw_primitive_end", {}});
        };
        // The centre square takes grow off the width and height, 12 and 16, where the spiral
        // kind's box adds it.
        square(16 - 4, 20 - 4, tilt);
        expected.push_back({"draw_set_colour", {bodyColour}});
        square(12, 12, tilt);
        // The same square turned by another 45 degrees, which makes an eight-pointed star of the
        // two.
        square(12, 12, tilt + 45);
        if (c.collision) {
            expected.push_back({"draw_set_colour", {contactColour}});
            expected.push_back({"draw_circle", {x, y, 16 + 4, 1}});
        }
        if (c.dead) {
            expected.push_back({"draw_set_colour", {bodyColour}});
            // Twice the width and height, drawn in by 8 on each side: a filled block from (476,
            // 268) to (524, 332).
            expected.push_back({"draw_rectangle", {500 - 32 + 8, 300 - 40 + 8, 500 + 32 - 8, 300 + 40 - 8, 0}});
        }
        // Radii 12, 15 and 9, from half the width plus grow and 3 either way. The first two are
        // outlines and the last is filled. These are builtin calls, so here their place after the
        // other drawings is checked too.
        expected.push_back({"draw_circle", {x, y, 8 + 4, 1}});
        expected.push_back({"draw_circle", {x, y, 8 + 4 + 3, 1}});
        expected.push_back({"draw_circle", {x, y, 8 + 4 - 3, 0}});
        // Compared within a tolerance, since the corners come from sines and cosines.
        enemy_test::ExpectCallsNear(spy.calls, expected, 1e-4);
        EXPECT_EQ(BuiltinOf(enemy, var::image_alpha), 1);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
