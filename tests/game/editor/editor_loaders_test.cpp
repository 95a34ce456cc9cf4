// The three loaders of the level editor in a room of the game's object indices (no game started):
// damaged level texts leave every cell array within its editor's grid, as the fuzz target checks,
// and a world reset after a load is the world as it was made (the fuzz target reuses one world).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "editor_world.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "source_dir.h"

namespace {

namespace slot = instance_slot;

double Cell(CInstance* editor, int k, int g, int32_t array, int column, int row)
{
    const double layer = Cell_ElementReal(Self_Cell(editor, slot::layer), ArrayIndex_Pack(0, k));
    const double group = Target_Get(layer, slot::group, ArrayIndex_Pack(0, g)).Real();
    return Target_Get(group, array, ArrayIndex_Pack(column, row)).Real();
}

TEST(EditorLoaders, DamagedTextsStayWithinTheGrids)
{
    std::ifstream seed(test_support::SourceDir() + "/tests/fuzz_corpus/editor/walls_and_triangles.ini", std::ios::binary);
    std::stringstream seedText;
    seedText << seed.rdbuf();
    std::string texts[] = {
        seedText.str(),
        "[max wall]\nmax wall 0,0=2147483648\n[width wall 0,0 active]\n0=-2147483649\n1=31999.5\n2=1e308\n"
        "[height wall 0,0 active]\n0=1\n1=1\n2=-1e308\n",
        "[max triangle vert]\nmax tri down 15,15=1e300\n[width tri down active 15,15]\n0=nan\n1=inf\n"
        "[max triangle hor]\nmax tri left 0,0=-5\nmax tri right 0,0=38.9\n[width tri right active 0,0]\n0=38.9\n"
        "[height tri right active 0,0]\n0=17.9\n",
        "",
        std::string("\0\xff[\x01]\n=\n", 8),
    };
    std::mt19937 random(7);
    for (int n = 0; n < 3; ++n) {
        std::string noise = seedText.str();
        for (int flip = 0; flip < 40; ++flip) noise[random() % noise.size()] = char(random() % 256);
        texts[0] += noise;
    }
    // Loading only switches cells on, so one world takes every text in turn.
    editor_kit::EditorWorld world;
    for (const std::string& text : texts) {
        world.Load(text);
        EXPECT_TRUE(world.CellsWithinGrids());
    }
    EXPECT_EQ(Cell(world.rectangle, 0, 0, slot::rect_active, 3, 5), 1.0);
    EXPECT_EQ(Cell(world.triangle, 0, 1, slot::triangle_pointup_active, 3, 2), 1.0);
    // The last row and column of the rotated grid are cells like the others.
    world.Load("[max triangle hor]\r\nmax tri right 0,0=\"1\"\r\n[width tri right active 0,0]\r\n0=\"38.9\"\r\n"
               "[height tri right active 0,0]\r\n0=\"17.9\"\r\n");
    EXPECT_EQ(Cell(world.rotated, 0, 0, slot::triangle_right_active, 38, 17), 1.0);
}

// The first line where two states differ, with the text around the first difference; empty when
// they are equal.
std::string FirstDifference(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " instances, expected " + std::to_string(expected.size());
    for (size_t line = 0; line < actual.size(); ++line) {
        if (actual[line] == expected[line]) continue;
        size_t at = 0;
        while (at < actual[line].size() && at < expected[line].size() && actual[line][at] == expected[line][at]) ++at;
        const size_t from = at > 60 ? at - 60 : 0;
        return "instance line " + std::to_string(line) + ": ..." + actual[line].substr(from, 120) + "\n expected ..." +
               expected[line].substr(from, 120);
    }
    return "";
}

// A text that gives every kind of value the loaders write somewhere in a world of 2 layers of 3
// groups: room types, wall settings and sounds, walls with types, triangles of all four kinds (one
// count of 1e9 whose missing entries switch on cell (0, 0)), both subgroup pairs.
constexpr const char* kEveryKind =
    "[room type 1]\n0=4\n"
    "[subgroup 1,2]\n0=1\n[subgroup master 1,2]\n0=7\n"
    "[wall delay 0,1]\n0=300\n[wall delay sound 0,1]\n0=5\n[wall delay leadup 0,1]\n0=200\n"
    "[wall delay leadup sound 0,1]\n0=6\n[wall animation type 0,1]\n0=1\n"
    "[max wall]\nmax wall 0,1=2\nmax wall 1,2=1\n"
    "[width wall 0,1 active]\n0=3\n1=39\n[height wall 0,1 active]\n0=5\n1=22\n[wall type 0,1]\n0=7\n1=18\n"
    "[width wall 1,2 active]\n0=0\n[height wall 1,2 active]\n0=0\n"
    "[tri subgroup 1,0]\n0=1\n[tri subgroup master 1,0]\n0=3\n"
    "[max triangle vert]\nmax tri up 0,2=1\nmax tri down 1,1=1e9\n"
    "[width tri up active 0,2]\n0=31\n[height tri up active 0,2]\n0=17\n"
    "[tri90 subgroup 0,0]\n0=1\n[tri90 subgroup master 0,0]\n0=2\n"
    "[max triangle hor]\nmax tri right 1,2=1\nmax tri left 0,1=2\n"
    "[width tri right active 1,2]\n0=38\n[height tri right active 1,2]\n0=17\n"
    "[width tri left active 0,1]\n0=4\n1=5\n[height tri left active 0,1]\n0=6\n1=7\n";

TEST(EditorLoaders, AResetWorldIsTheWorldAsItWasMade)
{
    editor_kit::EditorWorld world(2, 3);
    const std::vector<std::string> made = world.StateText();
    world.Load(kEveryKind);
    const std::vector<std::string> loaded = world.StateText();
    EXPECT_FALSE(FirstDifference(loaded, made).empty()) << "the text changes the world";
    EXPECT_EQ(Cell(world.rectangle, 0, 1, slot::type, 39, 22), 18.0);
    EXPECT_EQ(Cell(world.triangle, 1, 1, slot::triangle_pointdown_active, 0, 0), 1.0);
    EXPECT_EQ(Cell(world.rotated, 0, 1, slot::triangle_left_active, 5, 7), 1.0);

    world.Reset();
    EXPECT_EQ(FirstDifference(world.StateText(), made), "");
    // The same text once more gives the same world: nothing of the first load is left over.
    world.Load(kEveryKind);
    EXPECT_EQ(FirstDifference(world.StateText(), loaded), "");
    world.Reset();
    world.Load("[max wall]\nmax wall 1,0=1\n[width wall 1,0 active]\n0=1\n[height wall 1,0 active]\n0=1\n");
    EXPECT_EQ(Cell(world.rectangle, 0, 1, slot::type, 39, 22), 0.0) << "a wall type of the earlier text";
    EXPECT_EQ(Cell(world.rectangle, 0, 1, slot::rect_active, 3, 5), 0.0) << "a wall of the earlier text";
    EXPECT_EQ(Cell(world.rectangle, 1, 0, slot::rect_active, 1, 1), 1.0);
}

}  // namespace
