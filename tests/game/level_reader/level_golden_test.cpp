// A whole level read through the reader, compared with whole_level.expected (worked out by hand;
// the file says how each value follows).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"
#include "source_dir.h"

namespace {

using level_kit::Created;
using level_kit::Direction;
using level_kit::LevelText;
using level_kit::LevelWorld;

// Lines that start with '#' are dropped and blank ones kept. Each kept line gets its newline back,
// so the text compares equal whether or not the file's last line ends with one. A file that cannot
// be opened gives an empty text, which makes the comparison fail.
std::string ExpectedWithoutComments()
{
    std::ifstream in(test_support::SourceDir() + "/tests/game/level_reader/whole_level.expected");
    std::string text;
    for (std::string line; std::getline(in, line);)
        if (line.empty() || line[0] != '#') text += line + "\n";
    return text;
}

TEST(LevelGolden, TheWholeLevelGivesTheExpectedControllers)
{
    LevelWorld world;
    // Set before the read, because each entry takes its outline value from this global while it is
    // read.
    world.SetGlobal(global_slot::outline_walls, 1);
    world.Read(LevelText()
                   .RoomType(0, 2)
                   .RoomType(3, 5)
                   .RoomType(5, 1)
                   .Walls(0, 0, {{32, 64, 0}, {96, 64, 8}, {160, 64, 5}})
                   .Group(0, 0, {1, 3, 2, 1500, 4, 500, 6})
                   .Enemies(0, 0, {{200, 100, 4}})
                   .Triangles(Direction::Up, 0, 0, {{10, 20}})
                   .TriangleGroup(Direction::Up, 0, 0, 1, 7)
                   .Path(0, 2, 1, 300, 400, 8, 1, 2)
                   .Walls(3, 1, {{1, 2, 9}})
                   .Group(3, 1, {0, 4, 9, 9, 9, 9, 9})
                   .Enemies(3, 1, {{5, 6, 0, false}})
                   .Triangles(Direction::Right, 3, 1, {{7, 8}, {9, 10}})
                   .TriangleGroup(Direction::Right, 3, 1, 1, 2)
                   .Real("max enemy", "max enemy 5,0", -1)
                   .Build());
    std::string actual;
    // One block per layer set up, under a "layer N" heading, in the order the reader set them up.
    for (const double layer : world.Layers())
        actual += "layer " + std::to_string(static_cast<int>(layer)) + "\n" +
                  world.ControllerOf(static_cast<int>(layer)).Describe();
    EXPECT_EQ(actual, ExpectedWithoutComments());
    // The type 5 wall at 160, 64 creates its object during the read instead of becoming an entry.
    EXPECT_EQ(world.created, (std::vector<Created>{{game_object::obj_player, 160, 64}}));
    // Layers 0, 3 and 5: the enemy count of -1 sets layer 5 up without giving it an entry.
    EXPECT_EQ(world.ControllerCount(), 3);
}

}  // namespace
