// Counts past what the editor's grids hold: a group reads at most one item of a kind per cell of
// that kind's grid (walls and enemies 920, upright triangles 576, turned ones 702), a level at most
// 2,048 items in all, and each count it cuts (and the level's total) is a line in the debug output;
// counts within the bounds are read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"
#include "runner/runner_test_support.h"

namespace {

using level_kit::CutLines;
using level_kit::LevelWorld;

// "[section]" and keys 0 to count - 1 holding value (a level text as a file would hold it).
std::string Keys(const std::string& section, int count, double value)
{
    std::string text = "[" + section + "]\n";
    for (int i = 0; i < count; ++i) text += std::to_string(i) + "=" + std::to_string(value) + "\n";
    return text;
}

std::string Count(const std::string& section, const std::string& key, const std::string& count)
{
    return "[" + section + "]\n" + key + "=" + count + "\n";
}

int CreatedOf(const LevelWorld& world, int32_t object)
{
    int count = 0;
    for (const level_kit::Created& made : world.created) count += made.object == object ? 1 : 0;
    return count;
}

TEST(LevelCounts, EachKindReadsNoMoreThanItsGridHolds)
{
    struct Case {
        const char* name;
        std::string text;
        double records;                // the layer 0 controller's num
        int32_t object;                // an object the walls create while read (-1: none)
        int created;
        std::vector<std::string> cut;  // the lines of the cut counts
    };
    // Every kind at its largest takes more than the level's 2,048 items: three levels share them.
    const std::string wallsEnemiesAndPath = Count("max wall", "max wall 0,0", "1e9") + Keys("wall type 0,0", 1, 0) +
                                            Count("max enemy", "max enemy 0,0", "1e9") + Count("max path", "max path 0,0", "1e9");
    const std::string upright = "[max triangle vert]\nmax tri up 0,0=1e9\nmax tri down 0,0=1e9\n";
    const std::string turned = "[max triangle hor]\nmax tri left 0,0=1e9\nmax tri right 0,0=1e9\n";
    std::string sixteenGroups = "[max enemy]\n";
    for (int g = 0; g < 16; ++g) sixteenGroups += "max enemy 0," + std::to_string(g) + "=1000000\n";

    const Case cases[] = {
        {"10,000 heads", Count("max wall", "max wall 0,0", "10000") + Keys("wall type 0,0", 1000, 5), 0,
         game_object::obj_player, 920, {"\"max wall 0,0\" is 10000; only 920 are read"}},
        {"70,000 second bodies", Count("max wall", "max wall 0,0", "70000") + Keys("wall type 0,0", 1000, 6), 0,
         game_object::obj_gelShape_2, 920, {"\"max wall 0,0\" is 70000; only 920 are read"}},
        {"10,000 lethal lines", Count("max enemy", "max enemy 0,0", "10000") + Keys("enemy type 0,0", 1000, 9), 920, -1, 0,
         {"\"max enemy 0,0\" is 10000; only 920 are read"}},
        // One typed wall (the others, untyped, are type 7: a power-up each), 920 enemies, a path.
        {"walls, enemies and a path at their largest on layer 0", wallsEnemiesAndPath, 1 + 920 + 1,
         game_object::obj_ghostbody_powerup, 919, {"\"max wall 0,0\" is 1e+09; only 920", "\"max enemy 0,0\" is 1e+09; only 920"}},
        {"upright triangles at their largest on layer 0", upright, 576 * 2, -1, 0,
         {"\"max tri up 0,0\" is 1e+09; only 576", "\"max tri down 0,0\" is 1e+09; only 576"}},
        {"turned triangles at their largest on layer 0", turned, 702 * 2, -1, 0,
         {"\"max tri left 0,0\" is 1e+09; only 702", "\"max tri right 0,0\" is 1e+09; only 702"}},
        // The first two groups' counts are cut by the grid, the third by the level's total.
        {"the largest counts in all 16 groups", sixteenGroups, 2048, -1, 0,
         {"\"max enemy 0,0\" is 1e+06; only 920", "\"max enemy 0,1\" is 1e+06; only 920",
          "the level's counts come to 14720 items; only the first 2048 are read (no level needs more)"}},
        {"counts at the bounds", Count("max enemy", "max enemy 0,3", "920") + Count("max triangle hor", "max tri left 0,3", "702"),
         920 + 702, -1, 0, {}},
        {"one past the bound", Count("max triangle vert", "max tri down 0,1", "577"), 576, -1, 0,
         {"\"max tri down 0,1\" is 577; only 576 are read"}},
    };
    for (const Case& c : cases) {
        runner_test::ConsoleCapture console;
        LevelWorld world;
        world.Read(c.text);
        ASSERT_FALSE(world.Layers().empty()) << c.name;
        EXPECT_EQ(world.ControllerOf(0).num, c.records) << c.name;
        if (c.object >= 0) {
            EXPECT_EQ(CreatedOf(world, c.object), c.created) << c.name;
        }
        EXPECT_EQ(CutLines(console.Text()), int(c.cut.size())) << c.name << ": " << console.Text();
        for (const std::string& line : c.cut) EXPECT_TRUE(console.Contains(line)) << c.name << ": " << line << "\n" << console.Text();
    }
}

}  // namespace
