// The path editor's sections of the level file in a room of the game's object indices (no game
// started): its set-up, the file its save writes (compared with files written by hand), what a
// save removes and leaves, what its loader reads from good and damaged texts, and a save read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "editor_test_kit.h"
#include "editor_world.h"
#include "game/editor/path_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/records_readable.h"

namespace {

namespace slot = instance_slot;
namespace fn = game_function;
using editor_test::IniMap;
using editor_test::IniSections;
using editor_test::IniText;
using editor_test::SaveFolder;
using Keys = std::map<std::string, std::string>;
using Points = std::vector<std::pair<double, double>>;

double GroupOf(CInstance* editor, int k, int g)
{
    const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, k));
    return Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real();
}

Points PointsOf(CInstance* editor, int k, int g)
{
    GameCode code(editor, editor, "path test");
    const double group = GroupOf(editor, k, g);
    const double xs = Target_Real(group, slot::path_point_x), ys = Target_Real(group, slot::path_point_y);
    Points points;
    const double size = code.Call(fn::ds_list_size, xs).Real();
    EXPECT_EQ(code.Call(fn::ds_list_size, ys).Real(), size) << "both lists of " << k << "," << g;
    for (double n = 0; n < size; ++n)
        points.emplace_back(code.Call(fn::ds_list_find_value, xs, n).Real(), code.Call(fn::ds_list_find_value, ys, n).Real());
    return points;
}

void AddPoints(CInstance* editor, int k, int g, const Points& points)
{
    GameCode code(editor, editor, "path test");
    const double group = GroupOf(editor, k, g);
    for (const auto& [x, y] : points) {
        code.Call(fn::ds_list_add, Target_Real(group, slot::path_point_x), x);
        code.Call(fn::ds_list_add, Target_Real(group, slot::path_point_y), y);
    }
    Target_SetReal(group, slot::origin, points.empty() ? 0.0 : 1.0);
}

// A group's settings: origin, path type, subgroup, master.
using Settings = std::tuple<double, double, double, double>;
Settings SettingsOf(CInstance* editor, int k, int g)
{
    const double group = GroupOf(editor, k, g);
    return {Target_Real(group, slot::origin), Target_Real(group, slot::path_type), Target_Real(group, slot::subgroup),
            Target_Real(group, slot::subgroup_master)};
}
void SetSettings(CInstance* editor, int k, int g, double type, double subgroup, double master)
{
    const double group = GroupOf(editor, k, g);
    Target_SetReal(group, slot::path_type, type);
    Target_SetReal(group, slot::subgroup, subgroup);
    Target_SetReal(group, slot::subgroup_master, master);
}

void Save(CInstance* editor)
{
    GameCode code(editor, editor, "path test save");
    path_editor::Save(code);
}

TEST(PathSections, SetUpGivesEveryGroupEmptyListsAndTheGridTables)
{
    editor_kit::EditorWorld world(3, 4);
    CInstance* editor = world.paths;
    ASSERT_NE(editor, nullptr);
    const struct {
        int32_t variable;
        double value;
    } values[] = {{slot::side_length, 16},        {slot::grid, 1},           {slot::active, 0},
                  {slot::currentlayer, 0},        {slot::max_layers, 3},     {slot::current_group, 0},
                  {slot::max_groups, 4},          {slot::max_subgroup_master, 16}, {slot::current_subgroup_master, 0},
                  {slot::num_of_rect_wide, 80},   {slot::num_of_rect_high, 45}, {slot::current_path, 0},
                  {slot::max_path, 4},            {slot::path_type, 3}};
    for (const auto& value : values) EXPECT_EQ(Self_Real(editor, value.variable), value.value) << "slot " << value.variable;
    const char* names[] = {"normal", "heavy", "spitter", "tutorial"};
    for (int type = 0; type < 4; ++type)
        EXPECT_STREQ(Target_Get(editor->id, slot::path_description, ArrayIndex_Pack(0, type)).Text(), names[type]);
    // Two distinct lists per group, every setting 0.
    std::vector<double> lists;
    for (int k = 0; k < 3; ++k) {
        for (int g = 0; g < 4; ++g) {
            const double group = GroupOf(editor, k, g);
            EXPECT_EQ(Instance_FindById(int32_t(group))->objectIndex, game_object::obj_group);
            lists.push_back(Target_Real(group, slot::path_point_x));
            lists.push_back(Target_Real(group, slot::path_point_y));
            EXPECT_EQ(SettingsOf(editor, k, g), Settings(0, 0, 0, 0));
            EXPECT_TRUE(PointsOf(editor, k, g).empty());
        }
    }
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(std::unique(lists.begin(), lists.end()), lists.end()) << "no list shared";
    // The cell corners [column, row], the last row and column included.
    const struct {
        int column, row;
    } cells[] = {{0, 0}, {3, 2}, {79, 44}, {40, 7}};
    for (const auto& cell : cells) {
        EXPECT_EQ(Target_Get(editor->id, slot::xx, ArrayIndex_Pack(cell.column, cell.row)).Real(), 16.0 * cell.column);
        EXPECT_EQ(Target_Get(editor->id, slot::qm, ArrayIndex_Pack(cell.column, cell.row)).Real(), 16.0 * cell.row);
    }
    const ScriptValue& table = Self_Cell(editor, slot::xx);
    ASSERT_TRUE(table.Is(ValueKind::Array));
    EXPECT_EQ(table.arr->rowCount, 80);
    EXPECT_EQ(table.arr->rows[79].length, 45);
}

TEST(PathSections, TheSaveWritesOnlyGroupsWithAPath)
{
    editor_kit::EditorWorld world(2, 3);
    // Made after the world, whose making resets the engine's save area.
    SaveFolder folder("path_sections_save");
    CInstance* editor = world.paths;

    AddPoints(editor, 0, 0, {{32, 32}, {96, 48}});
    SetSettings(editor, 0, 0, 1, 0, 0);
    Save(editor);
    // New sections and keys stand before those made earlier.
    EXPECT_EQ(folder.ReadLevel(),
              IniText({"[path type 0,0]", "0=\"1.000000\"", "[path subgroup master 0,0]", "0=\"0.000000\"", "[path subgroup 0,0]",
                       "0=\"0.000000\"", "[max path]", "max path 0,0=\"2.000000\"", "[y path 0,0]", "1=\"48.000000\"",
                       "0=\"32.000000\"", "[x path 0,0]", "1=\"96.000000\"", "0=\"32.000000\""}));

    // No path anywhere: "max path" and every path section of the world's pairs go; pairs beyond
    // its layers and groups and other editors' sections stay.
    folder.WriteLevel("[max path]\nmax path 0,0=1\nmax path 5,5=1\n[x path 0,0]\n0=16\n[path type 1,2]\n0=2\n"
                      "[path subgroup master 1,1]\n0=3\n[y path 0,3]\n0=5\n[x path 2,0]\n0=8\n[width wall 0,0 active]\n0=1\n");
    world.Reset();
    Save(editor);
    EXPECT_EQ(IniSections(folder.ReadLevel()),
              (IniMap{{"y path 0,3", {{"0", "5"}}}, {"x path 2,0", {{"0", "8"}}}, {"width wall 0,0 active", {{"0", "1"}}}}));

    // A group without a path loses its settings in the file but keeps them in memory.
    folder.WriteLevel(nullptr);
    SetSettings(editor, 1, 1, 2, 1, 9);
    AddPoints(editor, 1, 2, {{0, 704}});
    SetSettings(editor, 1, 2, 3, 1, 15);
    AddPoints(editor, 0, 1, {{1264, 0}, {1264, 0}, {16, 16}});
    Save(editor);
    IniMap saved = IniSections(folder.ReadLevel());
    EXPECT_EQ(saved.size(), 11u) << "max path and five sections of each of the two groups with a path";
    EXPECT_EQ(saved["max path"], (Keys{{"max path 0,1", "3.000000"}, {"max path 1,2", "1.000000"}}));
    EXPECT_EQ(saved["x path 0,1"], (Keys{{"0", "1264.000000"}, {"1", "1264.000000"}, {"2", "16.000000"}}));
    EXPECT_EQ(saved["y path 1,2"], (Keys{{"0", "704.000000"}}));
    EXPECT_EQ(saved["path type 1,2"], (Keys{{"0", "3.000000"}}));
    EXPECT_EQ(saved["path subgroup 1,2"], (Keys{{"0", "1.000000"}}));
    EXPECT_EQ(saved["path subgroup master 1,2"], (Keys{{"0", "15.000000"}}));
    EXPECT_EQ(saved.count("path type 1,1"), 0u);
    EXPECT_EQ(SettingsOf(editor, 1, 1), Settings(0, 2, 1, 9));

    // Read back by a reset world: the same points and settings in every group with a path.
    Save(editor);
    EXPECT_EQ(IniSections(folder.ReadLevel()), saved) << "a second save";
    const std::string file = folder.ReadLevel();
    const Points first = PointsOf(editor, 0, 1), second = PointsOf(editor, 1, 2);
    const Settings firstSettings = SettingsOf(editor, 0, 1), secondSettings = SettingsOf(editor, 1, 2);
    world.Reset();
    ASSERT_TRUE(PointsOf(editor, 0, 1).empty());
    world.Load(file);
    EXPECT_EQ(PointsOf(editor, 0, 1), first);
    EXPECT_EQ(PointsOf(editor, 1, 2), second);
    EXPECT_EQ(SettingsOf(editor, 0, 1), firstSettings);
    EXPECT_EQ(SettingsOf(editor, 1, 2), secondSettings);
    EXPECT_EQ(SettingsOf(editor, 1, 1), Settings(0, 0, 0, 0)) << "the group without a path";
    EXPECT_TRUE(world.PathsWellFormed());
}

constexpr char kNotIni[] = "\0\xff[max path\n==\x01\nmax path 0,0=\"1";

// Level texts and what the loader takes from them for group (0, 0) of a world of 2 layers of 3
// groups.
TEST(PathSections, ReadingTakesEachGroupsCountSettingsAndPoints)
{
    editor_kit::EditorWorld world(2, 3);
    CInstance* editor = world.paths;
    // A count of 1e9 reads as many points as the text holds keys (three) and the margin past them,
    // the missing ones (0, 0); a count of 4 with one point written reads the three it misses so.
    Points many = {{16, 32}};
    many.resize(3 + size_t(kRecordsPastTheKeys), {0, 0});
    const Points four = {{16, 32}, {0, 0}, {0, 0}, {0, 0}};
    const struct {
        std::string text;
        Points points;
        Settings settings;
        const char* what;
    } cases[] = {
        {"[max path]\nmax path 0,0=2\n[x path 0,0]\n0=32\n1=96\n[y path 0,0]\n0=32\n1=48\n[path type 0,0]\n0=1\n",
         {{32, 32}, {96, 48}}, {1, 1, 0, 0}, "a path of two points"},
        {"[path subgroup 0,0]\n0=1\n[path subgroup master 0,0]\n0=4\n[path type 0,0]\n0=2\n[x path 0,0]\n0=16\n",
         {}, {0, 2, 1, 4}, "no count: no points, the settings"},
        {"[max path]\nmax path 0,0=0\n[x path 0,0]\n0=16\n[y path 0,0]\n0=16\n[path type 0,0]\n0=3\n", {}, {0, 3, 0, 0},
         "a count of 0"},
        {"[max path]\nmax path 0,0=2.5\n[x path 0,0]\n0=1\n1=2\n2=3\n3=4\n[y path 0,0]\n0=5\n1=6\n2=7\n", {{1, 5}, {2, 6}, {3, 7}},
         {1, 0, 0, 0}, "a count of 2.5 reads three points"},
        {"[max path]\nmax path 0,0=4\n[x path 0,0]\n0=16\n1=32\n[y path 0,0]\n0=48\n1=64\n",
         {{16, 48}, {32, 64}, {0, 0}, {0, 0}}, {1, 0, 0, 0}, "missing points read (0, 0)"},
        {"[max path]\nmax path 0,0=1e9\n[x path 0,0]\n0=16\n[y path 0,0]\n0=32\n", many, {1, 0, 0, 0}, "a count of 1e9 reads as many points as the text holds keys and the margin"},
        {"[max path]\nmax path 0,0=4\n[x path 0,0]\n0=16\n[y path 0,0]\n0=32\n", four, {1, 0, 0, 0}, "a count past its points"},
        {"[max path]\nmax path 0,0=-3\n[x path 0,0]\n0=16\n[y path 0,0]\n0=16\n", {}, {0, 0, 0, 0}, "a negative count"},
        {"[max path]\nmax path 0,0=nan\n[x path 0,0]\n0=16\n[y path 0,0]\n0=16\n", {}, {0, 0, 0, 0}, "a count that is no number"},
        {"[max path]\nmax path 0,0=\"3\"\n[x path 0,0]\n0=-16\n1=1e300\n2=7.5\n[y path 0,0]\n0=abc\n1=-1e300\n2=\"2\"\n",
         {{-16, 0}, {1e300, -1e300}, {7.5, 2}}, {1, 0, 0, 0}, "coordinates as the file holds them"},
        {"[max path]\nmax path 0,3=1\nmax path 2,0=1\n[x path 0,3]\n0=16\n[path type 2,0]\n0=3\n", {}, {0, 0, 0, 0},
         "pairs beyond the layers and groups"},
        {std::string(kNotIni, sizeof kNotIni - 1), {}, {0, 0, 0, 0}, "text that is no INI"},
    };
    for (const auto& row : cases) {
        world.Reset();
        world.Load(row.text);
        EXPECT_EQ(PointsOf(editor, 0, 0), row.points) << row.what;
        EXPECT_EQ(SettingsOf(editor, 0, 0), row.settings) << row.what;
        EXPECT_TRUE(world.PathsWellFormed()) << row.what;
        int others = 0;
        for (int k = 0; k < 2; ++k)
            for (int g = 0; g < 3; ++g) others += (k || g) && !PointsOf(editor, k, g).empty() ? 1 : 0;
        EXPECT_EQ(others, 0) << row.what << ": points in another group";
    }
    // The count read last stays in max_path.
    EXPECT_EQ(Self_Real(editor, slot::max_path), 0.0);
}

}  // namespace
