// The enemy editor in a room of the game's object indices (no game started), made by the wall
// editor's create event as in the game: its holders and cells, its catalogue and selection after
// set-up, what its loader reads from level texts (good and damaged), and the sections its save
// writes into the level file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "core/value_string.h"
#include "editor_test_kit.h"
#include "editor_world.h"
#include "game/editor/enemy_editor.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;
using editor_test::IniMap;
using editor_test::IniSections;
using editor_test::IniText;
using editor_test::SaveFolder;
using Keys = std::map<std::string, std::string>;

// Drives an enemy editor made by EditorWorld and checks the state it leaves behind in its layer
// and group instances and in the level file. The helpers walk one chain: the editor's layer array
// gives a layer's instance id, that layer's group array gives a group's id, and the group's arrays
// hold the cells. PlacedCells flattens those arrays into a list in scan order, so the load and
// save tests can compare whole editors with one equality. Loading goes through the world and
// saving through the Save helper, which needs a SaveFolder made after the world.
double LayerOf(CInstance* editor, int k) { return Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, k)); }
double GroupOf(CInstance* editor, int k, int g) { return Target_Get(LayerOf(editor, k), slot::group, ArrayIndex_Pack(0, g)).Real(); }
// The column is the first index and the row the second, in the cell arrays and in the corner
// tables xx and qm alike. Column 3, row 2 is therefore [3, 2], with its corner at (96, 64).
double CellOf(CInstance* editor, int k, int g, int32_t array, int column, int row)
{
    return Target_Get(GroupOf(editor, k, g), array, ArrayIndex_Pack(column, row)).Real();
}
// Writes the three arrays straight into the group instance, as the state a click would leave. No
// position is passed: the x and y a save writes have to come from the column and row.
void Place(CInstance* editor, int k, int g, int column, int row, double type, double drawImage)
{
    const double group = GroupOf(editor, k, g);
    Target_SetReal(group, slot::enemy_active, 1.0, ArrayIndex_Pack(column, row));
    Target_SetReal(group, slot::enemy_type, type, ArrayIndex_Pack(column, row));
    Target_SetReal(group, slot::enemy_draw_image, drawImage, ArrayIndex_Pack(column, row));
}

// A placed cell: layer, group, column, row, type, draw image.
using Placed = std::tuple<int, int, int, int, double, double>;

// Every placed cell of the editor, in layer, group, column, row order.
std::vector<Placed> PlacedCells(CInstance* editor)
{
    std::vector<Placed> cells;
    // The limits are read from the editor, so the same scan serves the 16 by 16 world and the
    // small one of 2 layers with 3 groups.
    const int layers = int(Self_Real(editor, slot::max_layers)), groups = int(Self_Real(editor, slot::max_groups));
    for (int k = 0; k < layers; ++k) {
        for (int g = 0; g < groups; ++g) {
            const ScriptValue* active = Instance_FindById(int32_t(GroupOf(editor, k, g)))->PeekSlot(slot::enemy_active);
            // A group whose slot is unset or holds no array counts as having no enemies. The check
            // must stand before the loops, which follow arr without asking again.
            if (!active || !active->Is(ValueKind::Array) || !active->arr) continue;
            // The array's own extents bound the scan, not the grid's, so a cell written outside
            // the grid would turn up in the list too. The storage's rows are the grid's columns
            // here.
            for (int column = 0; column < active->arr->rowCount; ++column)
                for (int row = 0; row < active->arr->rows[column].length; ++row)
                    if (Cell_Real(active->arr->rows[column].values[row]) > 0.5)
                        cells.emplace_back(k, g, column, row, CellOf(editor, k, g, slot::enemy_type, column, row),
                                           CellOf(editor, k, g, slot::enemy_draw_image, column, row));
        }
    }
    return cells;
}

// The editor is given for both instance arguments of the call context. The result goes to the
// level file, which the tests read through their SaveFolder.
void Save(CInstance* editor)
{
    GameCode code(editor, editor, "enemy editor test save");
    enemy_editor::Save(code);
}

TEST(EnemyEditorWorld, SetUpBuildsItsHoldersCellsCatalogueAndSelection)
{
    editor_kit::EditorWorld world;
    CInstance* editor = world.enemies;
    // Fatal, because what follows reads through this pointer.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Self_Real(editor, slot::grid_w), 40.0);
    // 22.5 cells of 32 cover a height of 720, as 40 cover a width of 1280. The half row still
    // needs a full row of cells, which gives rows 0 to 22, 23 in all.
    EXPECT_EQ(Self_Real(editor, slot::grid_h), 22.5);
    EXPECT_EQ(Self_Real(editor, slot::side_length), 32.0);
    EXPECT_EQ(Self_Real(editor, slot::max_layers), 16.0);
    EXPECT_EQ(Self_Real(editor, slot::max_groups), 16.0);
    // Layer 0, its groups 0-15, layer 1, ...: each layer's id is followed by those of its groups.
    const double first = LayerOf(editor, 0);
    // Mismatches are counted and checked once after the loops, so a wrong layout gives one failure
    // instead of hundreds.
    int misplaced = 0, wrongCorners = 0;
    for (int k = 0; k < 16; ++k) {
        // A layer takes 17 ids in a row, its own and those of its 16 groups. Layer 2 is thus first
        // + 34, and its group 3 is first + 34 + 1 + 3 = first + 38.
        misplaced += LayerOf(editor, k) == first + 17 * k ? 0 : 1;
        for (int g = 0; g < 16; ++g) {
            misplaced += GroupOf(editor, k, g) == first + 17 * k + 1 + g ? 0 : 1;
            wrongCorners += CellOf(editor, k, g, slot::xx, 3, 2) == 96.0 && CellOf(editor, k, g, slot::qm, 3, 2) == 64.0 ? 0 : 1;
        }
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_EQ(wrongCorners, 0) << "cell [3, 2] at (96, 64) in every group";
    // The far corner of the last group: 22 * 32 = 704 and 39 * 32 = 1248. The part row has a
    // corner like any whole row.
    EXPECT_EQ(CellOf(editor, 15, 15, slot::qm, 39, 22), 704.0) << "the part row 22";
    EXPECT_EQ(CellOf(editor, 15, 15, slot::xx, 39, 22), 1248.0);
    EXPECT_TRUE(world.CellsWithinGrids()) << "no column 40, no row 23";
    EXPECT_TRUE(PlacedCells(editor).empty());
    // One group from the middle stands for the others. Its arrays must already have their full
    // size, so the empty list above means cells that are not active rather than missing arrays.
    const double group = GroupOf(editor, 7, 9);
    for (int32_t array : {slot::enemy_active, slot::enemy_type, slot::enemy_draw_image}) {
        const ScriptValue* cells = Instance_FindById(int32_t(group))->PeekSlot(array);
        ASSERT_TRUE(cells && cells->Is(ValueKind::Array));
        EXPECT_EQ(cells->arr->rowCount, 40);
        EXPECT_EQ(cells->arr->rows[39].length, 23);
    }

    // The current range repeats the mobile one, matching selector 0. Both upper ends are one above
    // the last id in the catalogue: 21 after id 20, and 116 after id 115.
    const struct {
        int32_t variable;
        double value;
    } selection[] = {{slot::turret_mobile_selector, 0},  {slot::current_id, 0},      {slot::current_min_id, 0},
                     {slot::current_max_id, 21},        {slot::min_id_mobile, 0},   {slot::max_id_mobile, 21},
                     {slot::min_id_turret, 100},        {slot::max_id_turret, 116}, {slot::active, 0}};
    for (const auto& value : selection) EXPECT_EQ(Self_Real(editor, value.variable), value.value) << "slot " << value.variable;

    // The catalogue arrays hold the 37 kinds at [row, id] and nothing else: row 0 ends at 20, row 1
    // at 115 (its elements below 100 are the filler an array grows with), and there is no row 2.
    const ScriptValue& ids = Self_Cell(editor, slot::enemy_id);
    const ScriptValue& names = Self_Cell(editor, slot::enemy_name);
    const ScriptValue& images = Self_Cell(editor, slot::enemy_image);
    for (const ScriptValue* array : {&ids, &names, &images}) {
        ASSERT_TRUE(array->Is(ValueKind::Array));
        // Fatal checks, since the loops below index both rows directly.
        ASSERT_EQ(array->arr->rowCount, 2);
        EXPECT_EQ(array->arr->rows[0].length, 21);
        EXPECT_EQ(array->arr->rows[1].length, 116);
    }
    // Ids 0 to 20 make 21 names and ids 100 to 115 make 16, together 37. Filler elements are not
    // strings, so a stray name among them would raise the count.
    int strings = 0;
    for (int row = 0; row < 2; ++row)
        for (int id = 0; id < names.arr->rows[row].length; ++id) strings += names.arr->rows[row].values[id].Is(ValueKind::String) ? 1 : 0;
    EXPECT_EQ(strings, 37);
    // Holds the first and last kind of both rows, where an index off by one would show, and some
    // kinds between them.
    const struct {
        int row, id;
        const char* name;
        double sprite;
    } kinds[] = {{0, 0, "orange", 187},        {0, 7, "straight shot", 187}, {0, 4, "triangle prince", 106},
                 {0, 20, "shmup snake", 94},   {1, 100, "aimed turret", 88}, {1, 103, "path enemy", 9},
                 {1, 109, "4way", 38},         {1, 115, "spin burst infinite", 37}};
    for (const auto& kind : kinds) {
        // The catalogue is indexed by row and then by the id itself, not by a position in the row:
        // id 103 is at [1, 103].
        const int32_t at = ArrayIndex_Pack(kind.row, kind.id);
        EXPECT_EQ(Cell_ElementReal(const_cast<ScriptValue&>(ids), at), kind.id);
        EXPECT_STREQ(ScriptValue_GetText(const_cast<ScriptValue&>(names).ElementForRead(at)), kind.name);
        EXPECT_EQ(Cell_ElementReal(const_cast<ScriptValue&>(images), at), kind.sprite) << kind.name;
    }
    for (int id = 0; id < 100; ++id) EXPECT_EQ(Cell_ElementReal(const_cast<ScriptValue&>(ids), ArrayIndex_Pack(1, id)), 0.0);
}

// Starts with a zero byte, so it has to be turned into a string with its length. Built from the
// pointer alone, the string would end before its first character.
constexpr char kNotIni[] = "\0\xff[max enemy\n==\x01\nmax enemy 0,0=\"1";

// Level texts and the cells the loader places from them, in a world of 2 layers of 3 groups.
TEST(EnemyEditorWorld, LoadingPlacesTheStoredEnemiesAndLeavesOutWhatTheGridCannotHold)
{
    // In these texts "width" holds a column and "height" a row, and the pair in a section's name
    // is layer, then group. The count key must match to the character: "max enemy 0, 1" with a
    // space is not the key of group 0,1, so nothing is read.
    const struct {
        const char* what;
        // Entries are read while their number is below the count, so 1.5 reads entries 0 and 1. A
        // huge count stops at 40 * 23 = 920 cells: entry 919 is read, entry 920 is not. A missing
        // or unreadable value counts as 0.
        std::string text;
        // Listed in PlacedCells order, not in the order of the text. Entries that name the same
        // cell give one element, which is why a count of 3 with one stored entry yields (0, 0)
        // once, beside the real cell. A column of -0.5 is left out, not cut to 0.
        std::vector<Placed> placed;
    } cases[] = {
        {"one saved enemy",
         IniText({"[max enemy]", "max enemy 0,1=\"1.000000\"", "[enemy type 0,1]", "0=\"5.000000\"", "[enemy draw image 0,1]",
                  "0=\"0.000000\"", "[y enemy 0,1]", "0=\"64.000000\"", "[x enemy 0,1]", "0=\"96.000000\"",
                  "[height enemy 0,1 active]", "0=\"2.000000\"", "[width enemy 0,1 active]", "0=\"3.000000\""}),
         {{0, 1, 3, 2, 5, 0}}},
        {"no count key", "[max enemy]\nmax enemy 0, 1=1\n[width enemy 0,1 active]\n0=3\n[height enemy 0,1 active]\n0=2\n", {}},
        {"no count section", "[width enemy 0,1 active]\n0=3\n[height enemy 0,1 active]\n0=2\n[enemy type 0,1]\n0=5\n", {}},
        {"a count above the entries stored",
         "[max enemy]\nmax enemy 1,0=3\n[width enemy 1,0 active]\n0=4\n[height enemy 1,0 active]\n0=6\n"
         "[enemy type 1,0]\n0=103\n[enemy draw image 1,0]\n0=1\n",
         {{1, 0, 0, 0, 0, 0}, {1, 0, 4, 6, 103, 1}}},
        {"entries at and above the count",
         "[max enemy]\nmax enemy 0,0=1\n[width enemy 0,0 active]\n0=4\n1=5\n[height enemy 0,0 active]\n0=6\n1=6\n"
         "[enemy type 0,0]\n0=2\n1=3\n",
         {{0, 0, 4, 6, 2, 0}}},
        {"a count of 1.5 reads two entries",
         "[max enemy]\nmax enemy 0,0=1.5\n[width enemy 0,0 active]\n0=4\n1=5\n[height enemy 0,0 active]\n0=6\n1=6\n",
         {{0, 0, 4, 6, 0, 0}, {0, 0, 5, 6, 0, 0}}},
        {"fractions mark the whole part",
         "[max enemy]\nmax enemy 0,0=1\n[width enemy 0,0 active]\n0=3.7\n[height enemy 0,0 active]\n0=2.2\n",
         {{0, 0, 3, 2, 0, 0}}},
        {"x and y are never read",
         "[max enemy]\nmax enemy 0,0=1\n[width enemy 0,0 active]\n0=1\n[height enemy 0,0 active]\n0=1\n"
         "[x enemy 0,0]\n0=500\n[y enemy 0,0]\n0=300\n",
         {{0, 0, 1, 1, 0, 0}}},
        {"the last column and the part row",
         "[max enemy]\nmax enemy 0,0=2\n[width enemy 0,0 active]\n0=39.99\n1=0\n[height enemy 0,0 active]\n0=22.9\n1=22\n",
         {{0, 0, 0, 22, 0, 0}, {0, 0, 39, 22, 0, 0}}},
        {"entries outside the grid",
         "[max enemy]\nmax enemy 0,0=9\n[width enemy 0,0 active]\n0=-1\n1=40\n2=1e300\n3=-1e300\n4=1e400\n5=5\n6=5\n7=5\n8=-0.5\n"
         "[height enemy 0,0 active]\n0=1\n1=1\n2=1\n3=1\n4=1\n5=23\n6=-2\n7=-1e400\n8=1\n",
         {}},
        {"text that is no number reads 0",
         "[max enemy]\nmax enemy 0,0=one\nmax enemy 0,1=2x\n[width enemy 0,1 active]\n0=abc\n1=7\n[height enemy 0,1 active]\n0=\n1=x7\n"
         "[enemy type 0,1]\n1=junk\n",
         {{0, 1, 0, 0, 0, 0}, {0, 1, 7, 0, 0, 0}}},
        {"kinds are kept as stored",
         "[max enemy]\nmax enemy 1,2=1\n[width enemy 1,2 active]\n0=2\n[height enemy 1,2 active]\n0=3\n"
         "[enemy type 1,2]\n0=1e300\n[enemy draw image 1,2]\n0=-7.5\n",
         {{1, 2, 2, 3, 1e300, -7.5}}},
        {"a count of 1e9 stops at the grid's cells",
         "[max enemy]\nmax enemy 1,1=1e9\n[width enemy 1,1 active]\n919=9\n920=10\n[height enemy 1,1 active]\n919=9\n920=10\n",
         {{1, 1, 0, 0, 0, 0}, {1, 1, 9, 9, 0, 0}}},
        {"not an INI text", std::string(kNotIni, sizeof kNotIni - 1), {}},
        {"groups and layers beyond the world",
         "[max enemy]\nmax enemy 2,0=1\nmax enemy 0,3=1\n[width enemy 2,0 active]\n0=1\n[width enemy 0,3 active]\n0=1\n", {}},
    };
    // One world serves all cases, so each has to end with a reset or its enemies would be found
    // again in the next.
    editor_kit::EditorWorld world(2, 3);
    for (const auto& row : cases) {
        world.Load(row.text);
        EXPECT_EQ(PlacedCells(world.enemies), row.placed) << row.what;
        // Checked apart from the list of cells, since an array can grow beyond the grid without
        // holding an active cell there.
        EXPECT_TRUE(world.CellsWithinGrids()) << row.what;
        world.Reset();
    }
}

// The same text as the first load case, so one file is checked in both directions. Saves are
// compared with it character by character, which fixes the order of sections and the six decimals
// too. Column 3 gives x 96, row 2 gives y 64.
const std::string kOneEnemySaved =
    IniText({"[max enemy]", "max enemy 0,1=\"1.000000\"", "[enemy type 0,1]", "0=\"5.000000\"", "[enemy draw image 0,1]",
             "0=\"0.000000\"", "[y enemy 0,1]", "0=\"64.000000\"", "[x enemy 0,1]", "0=\"96.000000\"",
             "[height enemy 0,1 active]", "0=\"2.000000\"", "[width enemy 0,1 active]", "0=\"3.000000\""});

TEST(EnemyEditorWorld, SavingWritesEachGroupsEnemiesInScanOrder)
{
    editor_kit::EditorWorld world;
    // Made after the world, whose making resets the engine's save area.
    SaveFolder folder("enemy_editor_save");
    CInstance* editor = world.enemies;

    Save(editor);
    EXPECT_FALSE(folder.HasLevel()) << "no enemy and no file: no file";
    const std::string others = IniText({"[wall type 0,0]", "0=\"2.000000\""});
    folder.WriteLevel(others.c_str());
    Save(editor);
    // Compared as parsed sections, so only the content has to survive the save, not the layout of
    // the text.
    EXPECT_EQ(IniSections(folder.ReadLevel()), IniSections(others)) << "no enemy: no max enemy section";

    // The wall section has to be gone before the exact comparison below, which allows the enemy's
    // own sections and nothing else.
    folder.WriteLevel(nullptr);
    Place(editor, 0, 1, 3, 2, 5, 0);
    Save(editor);
    EXPECT_EQ(folder.ReadLevel(), kOneEnemySaved);

    // Entries row by row, by column within a row; old sections of groups in the grid go, those
    // beyond the 16 layers and groups stay, their counts do not.
    folder.WriteLevel("[max enemy]\nmax enemy 16,0=1\nmax enemy 0,16=1\nmax enemy 2,2=4\n[enemy type 16,0]\n0=7\n"
                      "[x enemy 0,16]\n0=32\n[enemy type 2,2]\n3=9\n[width wall 0,0 active]\n0=1\n");
    const double g = GroupOf(editor, 0, 1);
    // Clearing the active flag is enough to remove an enemy. Its type stays in the array, but the
    // save goes by the flag.
    Target_SetReal(g, slot::enemy_active, 0.0, ArrayIndex_Pack(3, 2));
    // Placed out of scan order on purpose: the save must number them (1, 0), (5, 0), (0, 1),
    // whatever order they were put down in.
    Place(editor, 0, 0, 5, 0, 101, 1);
    Place(editor, 0, 0, 1, 0, 2, 0);
    Place(editor, 0, 0, 0, 1, 109, 1);
    Place(editor, 15, 15, 39, 22, 20, 0);
    Save(editor);
    // Not const, because operator[] is used on it. That operator adds a missing section as an
    // empty one, so the size is checked before the lookups and absent sections are tested with
    // count.
    IniMap saved = IniSections(folder.ReadLevel());
    EXPECT_EQ(saved.size(), 16u) << "max enemy, six sections of each of the two groups, three others";
    // The section is rebuilt from the groups in the grid, which drops the old counts of 16,0 and
    // 0,16 although their other sections stay.
    EXPECT_EQ(saved["max enemy"], (Keys{{"max enemy 0,0", "3.000000"}, {"max enemy 15,15", "1.000000"}}));
    EXPECT_EQ(saved["width enemy 0,0 active"], (Keys{{"0", "1.000000"}, {"1", "5.000000"}, {"2", "0.000000"}}));
    EXPECT_EQ(saved["height enemy 0,0 active"], (Keys{{"0", "0.000000"}, {"1", "0.000000"}, {"2", "1.000000"}}));
    // Columns 1, 5 and 0 times 32.
    EXPECT_EQ(saved["x enemy 0,0"], (Keys{{"0", "32.000000"}, {"1", "160.000000"}, {"2", "0.000000"}}));
    EXPECT_EQ(saved["y enemy 0,0"], (Keys{{"0", "0.000000"}, {"1", "0.000000"}, {"2", "32.000000"}}));
    EXPECT_EQ(saved["enemy type 0,0"], (Keys{{"0", "2.000000"}, {"1", "101.000000"}, {"2", "109.000000"}}));
    EXPECT_EQ(saved["enemy draw image 0,0"], (Keys{{"0", "0.000000"}, {"1", "1.000000"}, {"2", "1.000000"}}));
    EXPECT_EQ(saved["y enemy 15,15"], (Keys{{"0", "704.000000"}}));
    EXPECT_EQ(saved.count("enemy type 2,2"), 0u) << "an old section of a group in the grid";
    EXPECT_EQ(saved.count("width enemy 0,1 active"), 0u) << "the emptied group";
    // Sections the save leaves alone keep their text as it was, "7" and not "7.000000".
    EXPECT_EQ(saved["enemy type 16,0"], (Keys{{"0", "7"}}));
    EXPECT_EQ(saved["x enemy 0,16"], (Keys{{"0", "32"}}));
    EXPECT_EQ(saved["width wall 0,0 active"], (Keys{{"0", "1"}})) << "another editor's section";

    // A second save gives the same entries; loading the file gives back the same cells.
    Save(editor);
    EXPECT_EQ(IniSections(folder.ReadLevel()), saved);
    // Taken before the reset, which clears the editor it is read from.
    const std::vector<Placed> placed = PlacedCells(editor);
    world.Reset();
    // Without this, cells left over from before the reset could pass for loaded ones.
    ASSERT_TRUE(PlacedCells(editor).empty());
    world.Load(folder.ReadLevel());
    EXPECT_EQ(PlacedCells(editor), placed);
}

}  // namespace
