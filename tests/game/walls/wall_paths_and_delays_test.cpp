// Path walkers started from the level text, and the wall delays of a layered wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "io/file_state.h"
#include "game/level_reader/level_text.h"
#include "game/level_reader/records_readable.h"
#include "runner/event_test_support.h"
#include "runner/runner_test_support.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using wall_test::WallWorld;

// Builds a level text for one path. The key is the layer and group as they appear in the names, so
// "0,4" gives "max path 0,4", "x path 0,4" and so on, with points numbered from 0. The count is
// written as given and is not tied to the number of points, which lets a test declare more or
// fewer than the text holds.
std::string PathText(const std::string& key, double count, const std::vector<std::pair<double, double>>& points, double type)
{
    level_kit::LevelText text;
    text.Real("max path", "max path " + key, count);
    for (size_t n = 0; n < points.size(); ++n) {
        text.Real("x path " + key, std::to_string(n), points[n].first);
        text.Real("y path " + key, std::to_string(n), points[n].second);
    }
    text.Real("path type " + key, "0", type);
    return text.Build();
}

// The spawners take the text and the layer from the level controller and not as arguments, so this
// has to run before the spawner does. The layer must match the first half of the key given to
// PathText.
void UseLevelText(WallWorld& world, const std::string& text, double layer)
{
    Cell_Set(Self_Cell(world.world.levelController, slot::temp_ini), text.c_str());
    Cell_Set(Self_Cell(world.world.levelController, slot::wall_controller), layer);
}

// The walker takes its place from the first point even when the count is 0, while the points added
// to its path follow the count.
TEST(WallPaths, AWalkerGetsThePointsOfItsLayerAndGroup)
{
    struct Case {
        double layer, group;
        const char* key;
        double count;
        size_t points;
    };
    // A whole number goes into the key as it is, and a fraction with two decimals: layer 1 and
    // group 2.5 read "1,2.50". A count of 2.5 gives three points, since 0, 1 and 2 all lie below
    // it.
    for (const Case c : {Case{1, 2.5, "1,2.50", 3, 3}, Case{0, 4, "0,4", 2.5, 3}, Case{3, 0, "3,0", 0, 0}}) {
        WallWorld world;
        UseLevelText(world, PathText(c.key, c.count, {{100, 200}, {150, 250}, {300, 50}}, 4), c.layer);
        // A marker value. The spawner runs on the level controller, whose i is in use for the
        // current wall, so a loop that counted in that slot would show up as something other than
        // 17.
        world.Set(slot::i, 17);
        // The arguments are the group and the spawn spot; the 9 is found again on the walker
        // below.
        world.Run(ksl_Script_wall_path_spawn, {c.group, 9});
        const auto walkers = world.Instances(obj::obj_path_multi);
        ASSERT_EQ(walkers.size(), 1u) << c.key;
        EXPECT_EQ(walkers[0]->x, 100);
        EXPECT_EQ(walkers[0]->y, 200);
        const auto points = world.CallsTo("path_add_point");
        // The assertion also keeps the loop below within the three rows of expected.
        ASSERT_EQ(points.size(), c.points) << c.key;
        const double expected[][2] = {{100, 200}, {150, 250}, {300, 50}};
        for (size_t n = 0; n < points.size(); ++n) {
            EXPECT_EQ(points[n].arguments[1], expected[n][0]);
            EXPECT_EQ(points[n].arguments[2], expected[n][1]);
            EXPECT_EQ(points[n].arguments[3], 100) << "every point at speed 100";
        }
        EXPECT_EQ(wall_test::VarOf(walkers[0], slot::path_type), 4);
        EXPECT_EQ(wall_test::VarOf(walkers[0], slot::spawn_spot), 9);
        // The controller keeps the count as the text gave it, so 2.5 stays 2.5 although three
        // points were added.
        EXPECT_EQ(world.Var(slot::max_path), c.count);
        EXPECT_EQ(world.Var(slot::i), 17) << "the controller's current wall is left alone";
    }
}

// An empty text is not an error: the walker is still made, at 0, 0, with path type 0 and no
// points.
TEST(WallPaths, MissingKeysReadZero)
{
    WallWorld world;
    UseLevelText(world, "", 0);
    world.Run(ksl_Script_wall_path_spawn, {1, 2});
    const auto walkers = world.Instances(obj::obj_path_multi);
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(walkers[0]->x, 0);
    EXPECT_EQ(walkers[0]->y, 0);
    EXPECT_TRUE(world.CallsTo("path_add_point").empty());
    EXPECT_EQ(wall_test::VarOf(walkers[0], slot::path_type), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The paint path's create event is not written yet; until it is, a paint path made through
// instance_create gets the pitch_range of 2 its create event gives.
BuiltinHandler g_instanceCreate = nullptr;
// Stands in for instance_create while a PaintPathDefaults is alive and passes each call on to the
// saved handler.
void CreateWithPitchRange(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* arguments)
{
    // The saved handler must run first, because the result holds the new instance's id only
    // afterwards, and that id is the target of the write below.
    g_instanceCreate(result, self, other, count, arguments);
    // The count is tested before the third argument is read, as a shorter call would have no such
    // element. That argument is the object to create; other objects are left as they are.
    if (count == 3 && Cell_Real(arguments[2]) == obj::obj_paintpath)
        Target_SetReal(Cell_Real(result), slot::pitch_range, 2.0);
}
// Swaps the instance_create handler for the length of a scope. Use one at a time: the saved
// handler sits in a single global, which the first destructor to run clears, so an overlapping
// second guard would find nothing to put back.
class PaintPathDefaults {
public:
    PaintPathDefaults()
    {
        int32_t id = -1;
        const BuiltinFunction* row = nullptr;
        int32_t argumentCount = 0;
        // When the name is not found, the saved handler stays null and nothing is replaced. The
        // destructor then has nothing to undo, and a test can notice by checking the pointer.
        if (Code_Function_IdFromName("instance_create", id)) Code_Function_GetInfo(id, row, g_instanceCreate, argumentCount);
        if (g_instanceCreate) Code_Function_ReplaceHandler("instance_create", CreateWithPitchRange);
    }
    ~PaintPathDefaults()
    {
        // The handler goes back before the global is cleared. In the other order null would be put
        // in its place.
        if (g_instanceCreate) Code_Function_ReplaceHandler("instance_create", g_instanceCreate);
        g_instanceCreate = nullptr;
    }
    // A copy's destructor would restore the handler and clear the global while the first guard was
    // still in use.
    PaintPathDefaults(const PaintPathDefaults&) = delete;
    PaintPathDefaults& operator=(const PaintPathDefaults&) = delete;
};

// The paint path gets the points as arrays, their count twice and its entry number; every
// spawner leaves the level text closed, also when it finds no keys.
TEST(WallPaths, APaintPathGetsItsPointsAsArrays)
{
    struct Case {
        const char* key;
        double count;
        size_t points;
    };
    for (const Case c : {Case{"2,3", 3, 3}, Case{"2,3", 2.5, 3}, Case{"2,3", 0, 0}}) {
        WallWorld world;
        PaintPathDefaults defaults;
        // Without the replaced handler the path would have no pitch_range of 2, and the increments
        // checked below would mean nothing.
        ASSERT_NE(g_instanceCreate, nullptr);
        UseLevelText(world, PathText(c.key, c.count, {{100, 200}, {150, 250}, {300, 50}}, 4), 2);
        world.Set(slot::i, 17);
        world.Run(ksl_Script_wall_paintpath_spawn, {3, 9});
        EXPECT_TRUE(FilesState_Get().openIni == nullptr) << c.count << ": the level text is closed";
        const auto paths = world.Instances(obj::obj_paintpath);
        ASSERT_EQ(paths.size(), 1u) << c.count;
        CInstance* path = paths[0];
        EXPECT_EQ(path->x, 100);
        EXPECT_EQ(path->y, 200);
        const double expected[][2] = {{100, 200}, {150, 250}, {300, 50}};
        for (size_t n = 0; n < c.points; ++n) {
            // The x values are in xx and the y values in qm, with a 1 in active for each point,
            // all under the same index.
            EXPECT_EQ(Cell_ElementReal(Self_Cell(path, slot::xx), Element(int32_t(n))), expected[n][0]) << n;
            EXPECT_EQ(Cell_ElementReal(Self_Cell(path, slot::qm), Element(int32_t(n))), expected[n][1]) << n;
            EXPECT_EQ(Cell_ElementReal(Self_Cell(path, slot::active), Element(int32_t(n))), 1) << n;
        }
        if (c.points == 0) {
            EXPECT_FALSE(Self_Cell(path, slot::xx).Is(ValueKind::Array)) << "no point is written";
        }
        // Both copies hold the count as written, so 2.5 is not rounded although three elements are
        // filled.
        EXPECT_EQ(wall_test::VarOf(path, slot::max_path), c.count);
        EXPECT_EQ(wall_test::VarOf(path, slot::active_num), c.count);
        EXPECT_EQ(wall_test::VarOf(path, slot::spawn_spot), 9);
        EXPECT_EQ(wall_test::VarOf(path, slot::spawned), 1);
        // The increment is pitch_range divided by the unrounded count: 2 / 2.5 = 0.8, not 2 / 3.
        const double increment = wall_test::VarOf(path, slot::pitch_increment);
        if (c.count == 0) {
            EXPECT_TRUE(std::isinf(increment)) << "2 / 0 gives an infinite increment without an error";
        } else {
            EXPECT_DOUBLE_EQ(increment, 2 / c.count);
        }
        EXPECT_EQ(world.Var(slot::i), 17) << "the controller's current wall is left alone";
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// Four runs, each spawner with an empty text and with a filled one. The key "0,1" matches layer 0
// and the group of 1 passed to Run, so the filled text is really read.
TEST(WallPaths, EverySpawnerClosesTheLevelText)
{
    for (GameScriptEntry spawner : {ksl_Script_wall_path_spawn, ksl_Script_wall_paintpath_spawn}) {
        for (const bool withKeys : {false, true}) {
            WallWorld world;
            PaintPathDefaults defaults;
            UseLevelText(world, withKeys ? PathText("0,1", 2, {{10, 20}, {30, 40}}, 1) : std::string(), 0);
            world.Run(spawner, {1, 2});
            EXPECT_TRUE(FilesState_Get().openIni == nullptr) << withKeys;
            EXPECT_FALSE(Error_Occurred()) << Error_LastText();
        }
    }
}

// A hand-edited point count past the keys the level's text holds is cut to them and the margin past
// them (with a line) for both spawners, so that a count of 1e9 or 1e999 neither hangs the game nor
// fills memory; a path of any length the text holds is read whole, and a count a little past its
// points reads the missing ones with their defaults.
TEST(WallPaths, APointCountPastTheTextsKeysIsCut)
{
    std::vector<std::pair<double, double>> longPath;
    // The points run in rows of 1,000 by integer division: point 1234 is at x 16 + 234 = 250 and y
    // 16 + 1 = 17.
    for (int n = 0; n < 5000; ++n) longPath.emplace_back(16.0 + n % 1000, 16.0 + n / 1000);
    const std::vector<std::pair<double, double>> twoPoints = {{16, 16}, {32, 32}};
    const std::vector<std::pair<double, double>> none;
    struct Case {
        const char* name;
        double count;
        // A reference, so the vectors must outlive the table of cases; that is why even the empty
        // one has a name.
        const std::vector<std::pair<double, double>>& given;
        // A double, because it is compared with counts stored as reals.
        double points;
        bool cut;
    };
    // A text of the count, two points (x and y each) and the type: six keys.
    constexpr double kReadable = 6 + kRecordsPastTheKeys;
    // Ten declared points stay under the limit although only two are written, so the other eight
    // are read with defaults. The long path has 2 x 5,000 + 2 = 10,002 keys, well above its count.
    // A negative count and a NaN give no points and no line, as neither is greater than the limit.
    const Case cases[] = {{"1e9", 1e9, twoPoints, kReadable, true},
                          {"infinity", HUGE_VAL, twoPoints, kReadable, true},
                          {"ten points, two of them written", 10, twoPoints, 10, false},
                          {"a path of 5,000 points", 5000, longPath, 5000, false},
                          {"-5", -5, none, 0, false},
                          {"nan", std::nan(""), none, 0, false}};
    for (GameScriptEntry spawner : {ksl_Script_wall_path_spawn, ksl_Script_wall_paintpath_spawn}) {
        for (const Case& c : cases) {
            WallWorld world;
            PaintPathDefaults defaults;
            event_test::ErrorsReturn errorsReturn;
            // The capture has to be in place before the spawner runs, or the line about the cut
            // would be missed.
            runner_test::ConsoleCapture console;
            UseLevelText(world, PathText("0,1", c.count, c.given, 0), 0);
            world.Run(spawner, {1, 2});
            // The two spawners leave different traces: a paint path keeps its count in its own
            // slots, while a walker is measured by the path_add_point calls.
            const bool paint = spawner == ksl_Script_wall_paintpath_spawn;
            EXPECT_FALSE(Error_Occurred()) << c.name << ": " << Error_LastText();
            if (paint) {
                const auto paths = world.Instances(obj::obj_paintpath);
                ASSERT_EQ(paths.size(), 1u) << c.name;
                // With no points expected, the check ends at the path having been made: the counts
                // given were -5 and NaN, not 0, and there is no last element to read.
                if (c.points > 0) {
                    EXPECT_EQ(wall_test::VarOf(paths[0], slot::max_path), c.points) << c.name;
                    EXPECT_EQ(wall_test::VarOf(paths[0], slot::active_num), c.points) << c.name;
                    // The last element shows that the loop went all the way. For the ten-point
                    // case it is index 9, which has no keys in the text but is still active.
                    EXPECT_EQ(Cell_ElementReal(Self_Cell(paths[0], slot::active), Element(c.points - 1)), 1) << c.name;
                }
            } else {
                EXPECT_EQ(double(world.CallsTo("path_add_point").size()), c.points) << c.name;
            }
            // Checked both ways: a cut must print the line, and a count that is kept must not.
            EXPECT_EQ(console.Contains("\"max path 0,1\" is "), c.cut) << c.name << ": " << console.Text();
        }
    }
}

// Milliseconds become steps at 30 a second: a delay of 500 gives 500 x 30 / 1000 = 15 for alarm 9,
// and 200 gives 6.
TEST(WallDelays, TheDelayArmsTheCueAlarmsOnce)
{
    struct Case {
        double delay, leadup, animation, painted;
        double alarm9, alarm10, alpha, outline;
    };
    // The level world's room runs at 30 steps a second; alarm 10 starts at -1 (not set).
    for (const Case c : {Case{500, 250, 1, 0, 15, 8, 0, 1}, Case{1000, 0, 1.5, 1, 30, -1, 0, 0.3},
                         Case{200, 100, 2, 0, 6, 3, 1, 1}}) {
        WallWorld world;
        Cell_Set(Global_Cell(global_slot::outline_walls), 1.0);
        CInstance* wall = Command_CreateInstance(obj::obj_wall32_multi, 0, 0);
        // The slots are filled by hand so that the script finds a known state, with delay_cue at
        // 0. Each value has to be a double, hence 0.0: with mixed pair types the braced list would
        // not compile.
        for (auto [variable, value] : {std::pair{slot::delay, c.delay}, std::pair{slot::delay_leadup, c.leadup},
                                       std::pair{slot::animation_type, c.animation}, std::pair{slot::painted, c.painted},
                                       std::pair{slot::outline, 0.3}, std::pair{slot::delay_cue, 0.0}})
            Cell_Set(Self_Cell(wall, variable), value);
        HeldValue unused;
        ksl_Script_wall_delay(wall, wall, unused.value, 0, nullptr);
        EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(9)), c.alarm9) << c.delay;
        EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(10)), c.alarm10) << c.delay;
        EXPECT_EQ(wall_test::VarOf(wall, slot::alpha), c.alpha);
        EXPECT_EQ(wall_test::VarOf(wall, slot::outline), c.outline);
        // A second call changes nothing.
        Cell_Set(Self_Cell(wall, slot::delay), 5000.0);
        // A new arming from 5000 would set alarm 9 to 150 steps, so the unchanged value proves
        // that the second call did nothing.
        ksl_Script_wall_delay(wall, wall, unused.value, 0, nullptr);
        EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(9)), c.alarm9);
    }
}

// An alarm of 1 runs out in the next step. The slot delay_destroy goes from 0 to 1 along with it
// and records that the alarm has been set.
TEST(WallDelays, TheDelayedDestructionIsArmedOnceForTheNextStep)
{
    WallWorld world;
    CInstance* wall = Command_CreateInstance(obj::obj_wall32_multi, 0, 0);
    Cell_Set(Self_Cell(wall, slot::delay_destroy), 0.0);
    HeldValue unused;
    ksl_Script_wall_delay_destroy(wall, wall, unused.value, 0, nullptr);
    EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(11)), 1);
    EXPECT_EQ(wall_test::VarOf(wall, slot::delay_destroy), 1);
    // Alarm 11 is moved to 7 because a second arming would write 1 again, which could not be told
    // from the first. If 7 is still there, the second call left the alarm alone.
    Builtin_SetReal(wall, game_variable::alarm, 7, Element(11));
    ksl_Script_wall_delay_destroy(wall, wall, unused.value, 0, nullptr);
    EXPECT_EQ(wall_test::BuiltinOf(wall, game_variable::alarm, Element(11)), 7);
}

}  // namespace
