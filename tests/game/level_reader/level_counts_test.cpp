// Counts past the records a level's text holds: the reader reads no more items in all than the
// text holds keys for (each record has keys of its own) and a margin past them, the records past
// the keys with their defaults; each count it cuts (and the level's total) is a line in the debug
// output; every level the editors save, however large, is read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/records_readable.h"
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

// The items a text of `keys` keys reads at most.
int Readable(int keys) { return keys + int(kRecordsPastTheKeys); }
std::string ReadableText(int keys) { return std::to_string(Readable(keys)); }

int CreatedOf(const LevelWorld& world, int32_t object)
{
    int count = 0;
    for (const level_kit::Created& made : world.created) count += made.object == object ? 1 : 0;
    return count;
}

// The walls of `count` grid cells, 40 to a row, of the type.
std::vector<level_kit::Item> WallGrid(int count, double type)
{
    std::vector<level_kit::Item> items;
    for (int i = 0; i < count; ++i) items.push_back({32.0 * (i % 40), 32.0 * ((i / 40) % 23), type});
    return items;
}

TEST(LevelCounts, ALevelReadsNoMoreItemsThanItsTextHoldsRecords)
{
    struct Case {
        const char* name;
        std::string text;              // the level's text, or empty for `built`
        double records;                // the layer 0 controller's num
        int32_t object;                // an object the walls create while read (-1: none)
        int created;
        std::vector<std::string> cut;  // the lines of the cut counts
        const level_kit::LevelText* built = nullptr;
    };
    std::string sixteenGroups = "[max enemy]\n";
    for (int g = 0; g < 16; ++g) sixteenGroups += "max enemy 0," + std::to_string(g) + "=1000000\n";
    // Three full groups of walls, as the wall editor saves them, and triangles past a grid's cells
    // (built in the case's world: a level text is built through the INI built-ins).
    const level_kit::LevelText threeFullGroups =
        level_kit::LevelText().Walls(0, 0, WallGrid(920, 0)).Walls(0, 1, WallGrid(920, 0)).Walls(0, 2, WallGrid(920, 0));
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 800; ++i) points.emplace_back(16.0 * (i % 80), 16.0 * (i / 80));
    const level_kit::LevelText manyTriangles = level_kit::LevelText()
                                                   .Triangles(level_kit::Direction::Up, 0, 0, points)
                                                   .Triangles(level_kit::Direction::Left, 0, 1, points);

    const Case cases[] = {
        // 1,000 typed keys and the count's own: the items past them are untyped (type 7, a power-up).
        {"10,000 heads", Count("max wall", "max wall 0,0", "10000") + Keys("wall type 0,0", 1000, 5), 0,
         game_object::obj_player, 1000,
         {"\"max wall 0,0\" is 10000; only " + ReadableText(1001) + " are read (the level's text holds keys for fewer records)",
          "the level's counts come to 10000 items; only the first " + ReadableText(1001) + " are read"}},
        {"10,000 lethal lines", Count("max enemy", "max enemy 0,0", "10000") + Keys("enemy type 0,0", 1000, 9),
         double(Readable(1001)), -1, 0,
         {"\"max enemy 0,0\" is 10000; only " + ReadableText(1001) + " are read",
          "the level's counts come to 10000 items; only the first " + ReadableText(1001)}},
        // A count a little past its keys reads the records it misses with their defaults.
        {"ten lethal lines and the keys of one", Count("max enemy", "max enemy 0,0", "10") + Keys("enemy type 0,0", 1, 9), 10,
         -1, 0, {}},
        // Three keys: the typed wall is an entry, the untyped ones power-ups.
        {"a count of 1e9 and one of infinity", Count("max wall", "max wall 0,0", "1e9") + Keys("wall type 0,0", 1, 0) +
                                                    Count("max triangle vert", "max tri up 0,0", "inf"),
         1, game_object::obj_ghostbody_powerup, Readable(3) - 1,
         {"\"max wall 0,0\" is 1e+09; only " + ReadableText(3) + " are read",
          // An infinite count asks for one more than the level reads.
          "the level's counts come to " + std::to_string(1000000000 + Readable(3) + 1) + " items; only the first " +
              ReadableText(3)}},
        // The first group's count takes every record; the total tells of the rest.
        {"the largest counts in all 16 groups", sixteenGroups, double(Readable(16)), -1, 0,
         {"\"max enemy 0,0\" is 1e+06; only " + ReadableText(16) + " are read",
          "the level's counts come to 16000000 items; only the first " + ReadableText(16) +
              " are read (the level's text holds keys for fewer records)"}},
        {"three full groups of walls", "", 3 * 920, -1, 0, {}, &threeFullGroups},
        {"800 triangles of two kinds in a group each", "", 2 * 800, -1, 0, {}, &manyTriangles},
    };
    for (const Case& c : cases) {
        runner_test::ConsoleCapture console;
        LevelWorld world;
        world.Read(c.built != nullptr ? c.built->Build() : c.text);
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
