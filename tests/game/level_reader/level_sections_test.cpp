// Enemies, triangles and paths: the entries they append, their codes and subgroup values, and
// which section writes a group's master value last.
#include <gtest/gtest.h>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"

namespace {

using level_kit::Direction;
using level_kit::Item;
using level_kit::LevelText;
using level_kit::LevelWorld;
using level_kit::PairName;

// Each case puts one plain wall and one enemy in the same group of layer 2. The wall is there to
// give the group a master value that the enemy has to replace, and to show that the enemy's record
// comes second.
TEST(LevelEnemies, EntriesCarryTypePlus100AndTheGroupAsSubgroupAndMaster)
{
    struct Case {
        int group;
        Item enemy;
        double code;
        double subgroupFlag;
    };
    // The code is the type plus 100 with no rounding or clamping: 4 gives 104, 2.5 gives 102.5 and
    // -3 gives 97. The flag is 0 in group 0 and 1 in the other groups, so the same enemy of type 4
    // has flag 0 in group 0 and 1 in group 5.
    const Case cases[] = {
        {0, {16, 32, 4}, 104, 0}, {5, {16, 32, 4}, 104, 1}, {3, {16, 32, 0}, 100, 1}, {1, {16, 32, 2.5}, 102.5, 1},
        {2, {16, 32, -3}, 97, 1}, {15, {16, 32, 115}, 215, 1},
        // No type key: enemy type 7.
        {0, {16, 32, 0, false}, 107, 0},
    };
    for (const Case& c : cases) {
        LevelWorld world;
        world.SetGlobal(global_slot::outline_walls, 1);
        // The walls' master of the group is replaced by the enemy's write of the group number.
        world.Read(LevelText()
                       .Walls(2, c.group, {{0, 0, 0}})
                       .Group(2, c.group, {0, 9, 0, 0, 0, 0, 0})
                       .Enemies(2, c.group, {c.enemy})
                       .Build());
        // Index 0 of each list is the wall, whose type 0 is stored as code 33; index 1 is the
        // enemy.
        const auto records = world.ControllerOf(2);
        EXPECT_EQ(records.num, 2);
        const auto& lists = records.lists;
        EXPECT_EQ(lists.at("xx")[1], 16);
        EXPECT_EQ(lists.at("qm")[1], 32);
        EXPECT_EQ(lists.at("spawned")[1], 0);
        EXPECT_EQ(lists.at("painted")[1], 1);
        EXPECT_EQ(lists.at("group")[1], c.group);
        EXPECT_EQ(lists.at("outline")[1], 1);
        EXPECT_EQ(lists.at("draw")[1], 0);
        EXPECT_EQ(lists.at("subgroup_bool")[1], c.subgroupFlag) << c.group;
        EXPECT_EQ(lists.at("wall_type"), (std::vector<double>{33, c.code}));
        // The walls' section wrote 9 here first, so any group number read back shows that the
        // enemies wrote after it.
        EXPECT_EQ(records.groups.at("group_master")[c.group], c.group);
    }
}

// The count of -1 in group 0 already sets layer 3 up but adds no entry. Group 1's enemy then goes
// to that same controller, so the layer is listed once and num is 1.
TEST(LevelEnemies, ALayerWithOnlyEnemiesIsSetUpByThem)
{
    LevelWorld world;
    world.Read(LevelText().Real("max enemy", "max enemy 3,0", -1).RoomType(3, 2).Enemies(3, 1, {{5, 6, 1}}).Build());
    EXPECT_EQ(world.Layers(), (std::vector<double>{3}));
    const auto records = world.ControllerOf(3);
    EXPECT_EQ(records.roomType, 2);
    EXPECT_EQ(records.num, 1);
    EXPECT_EQ(records.lists.at("wall_type"), (std::vector<double>{101}));
}

// Triangle codes are fixed per direction, 3 to 6, with no type key and no offset. Two points per
// case show that the group's flag is repeated for each entry.
TEST(LevelTriangles, EachDirectionHasItsCodeCountSectionAndSubgroupSections)
{
    struct Case {
        Direction direction;
        double code;
    };
    for (const Case& c : {Case{Direction::Up, 3}, Case{Direction::Down, 4}, Case{Direction::Left, 5},
                          Case{Direction::Right, 6}}) {
        // Up and down share one pair of subgroup sections, left and right the other. The two pairs
        // hold different values (1 and 7 against 0.5 and 8), so a direction that read the wrong
        // pair would show in both the flag and the master.
        const bool vertical = c.direction == Direction::Up || c.direction == Direction::Down;
        LevelWorld world;
        world.SetGlobal(global_slot::outline_walls, 2);
        // Both kinds of triangle sections are present: a direction reads only its own.
        world.Read(LevelText()
                       .Triangles(c.direction, 1, 4, {{10, 11}, {12, 13}})
                       .TriangleGroup(Direction::Up, 1, 4, 1, 7)
                       .TriangleGroup(Direction::Left, 1, 4, 0.5, 8)
                       .Real(PairName("subgroup ", 1, 4), "0", 3)
                       .Build());
        const auto records = world.ControllerOf(1);
        EXPECT_EQ(records.num, 2);
        const auto& lists = records.lists;
        EXPECT_EQ(lists.at("xx"), (std::vector<double>{10, 12}));
        EXPECT_EQ(lists.at("qm"), (std::vector<double>{11, 13}));
        EXPECT_EQ(lists.at("wall_type"), (std::vector<double>{c.code, c.code}));
        // Triangles start with painted at 0, unlike enemies and paths, whose entries start at 1.
        EXPECT_EQ(lists.at("painted"), (std::vector<double>{0, 0}));
        EXPECT_EQ(lists.at("outline"), (std::vector<double>{2, 2}));
        EXPECT_EQ(lists.at("group"), (std::vector<double>{4, 4}));
        EXPECT_EQ(lists.at("subgroup_bool"), (std::vector<double>(2, vertical ? 1 : 0.5)));
        // This value comes from the group's own "subgroup 1,4" section, which is read here
        // although the group has no walls. It is separate from the flag each entry carries in
        // subgroup_bool.
        EXPECT_EQ(records.groups.at("group_subgroup_bool")[4], 3);
        EXPECT_EQ(records.groups.at("group_master")[4], vertical ? 7 : 8);
    }
}

// The section names are swapped on purpose: up counts belong under "max triangle vert" and left
// counts under "max triangle hor". A count that is not found reads as 0, so no layer is set up and
// no controller is made.
TEST(LevelTriangles, ACountUnderTheOtherCountSectionIsNotFound)
{
    LevelWorld world;
    world.Read(LevelText()
                   .Real("max triangle vert", "max tri left 0,0", 2)
                   .Real("max triangle hor", "max tri up 0,0", 2)
                   .Build());
    EXPECT_TRUE(world.Layers().empty());
    EXPECT_EQ(world.ControllerCount(), 0);
}

// The count is the path's number of points, not of entries, so 3 and 0.5 both give one entry,
// placed at point 0. A missing type key reads as 7, giving code 57, and a type of 60 gives 110,
// past the enemies' base of 100.
TEST(LevelPaths, OneEntryWhateverTheCountWithTypePlus50)
{
    struct Case {
        double count;
        bool hasType;
        double type;
        bool entry;
        double code;
    };
    const Case cases[] = {{1, true, 3, true, 53},   {3, true, 0, true, 50},     {0.5, true, 8, true, 58},
                          {1, false, 0, true, 57}, {1, true, 60, true, 110},  {1, true, 2.5, true, 52.5},
                          {-2, true, 3, false, 0}};
    for (const Case& c : cases) {
        LevelText text;
        // The keys are written one by one so that a case can leave out the type key.
        text.Real("max path", "max path 1,3", c.count).Real("x path 1,3", "0", 70).Real("y path 1,3", "0", 80);
        if (c.hasType) text.Real("path type 1,3", "0", c.type);
        text.Real("path subgroup 1,3", "0", 1).Real("path subgroup master 1,3", "0", 6);
        LevelWorld world;
        world.SetGlobal(global_slot::outline_walls, 3);
        world.Read(text.Build());
        // Any count that is not 0 sets the layer up; only a count above 0 makes the entry.
        EXPECT_EQ(world.Layers(), (std::vector<double>{1})) << c.count;
        const auto records = world.ControllerOf(1);
        if (!c.entry) {
            EXPECT_EQ(records.num, 0);
            EXPECT_TRUE(records.lists.at("xx").empty());
            // The text holds 6 as the path's master, but a path with a count of -2 writes none of
            // its group values, so the 0 stays.
            EXPECT_EQ(records.groups.at("group_master")[3], 0);
            continue;
        }
        EXPECT_EQ(records.num, 1) << c.count;
        const auto& lists = records.lists;
        EXPECT_EQ(lists.at("xx"), std::vector<double>{70});
        EXPECT_EQ(lists.at("qm"), std::vector<double>{80});
        EXPECT_EQ(lists.at("spawned"), std::vector<double>{0});
        EXPECT_EQ(lists.at("group"), std::vector<double>{3});
        EXPECT_EQ(lists.at("outline"), std::vector<double>{3});
        EXPECT_EQ(lists.at("painted"), std::vector<double>{1});
        EXPECT_EQ(lists.at("draw"), std::vector<double>{0});
        EXPECT_EQ(lists.at("subgroup_bool"), std::vector<double>{1});
        EXPECT_EQ(lists.at("wall_type"), std::vector<double>{c.code});
        EXPECT_EQ(records.groups.at("group_master")[3], 6);
    }
}

// group_master[g] is written by walls, then enemies (g), then up, down, left and right triangles,
// then the path: the last section present in the group wins, even when its key is missing (0).
TEST(LevelGroupMaster, TheLastSectionOfTheGroupWritesIt)
{
    struct Case {
        const char* what;
        bool enemies, up, left, path;
        double expected;
    };
    // Each section has a master of its own: walls 2, enemies the group number 1, left triangles 4
    // and the path 5. With up triangles the expected value is 0, because their missing key still
    // overwrites the enemies' 1.
    const Case cases[] = {
        {"walls only", false, false, false, false, 2},
        {"walls and enemies", true, false, false, false, 1},
        {"up triangles without a master key", true, true, false, false, 0},
        {"left triangles after up", true, true, true, false, 4},
        {"path last", true, true, true, true, 5},
        {"path over walls", false, false, false, true, 5},
    };
    for (const Case& c : cases) {
        LevelText text;
        text.Walls(0, 1, {{0, 0, 0}}).Group(0, 1, {0, 2, 0, 0, 0, 0, 0});
        if (c.enemies) text.Enemies(0, 1, {{0, 0, 3}});
        if (c.up) text.Triangles(Direction::Up, 0, 1, {{0, 0}});
        if (c.left) text.Triangles(Direction::Left, 0, 1, {{0, 0}}).TriangleGroup(Direction::Left, 0, 1, 0, 4);
        if (c.path) text.Path(0, 1, 1, 0, 0, 0, 0, 5);
        LevelWorld world;
        world.Read(text.Build());
        EXPECT_EQ(world.ControllerOf(0).groups.at("group_master")[1], c.expected) << c.what;
    }
}

// The text is built in nearly the reverse of the reading order, with group 1 before group 0, so
// the result can only come from the reader's own order and not from where a section stands in the
// text.
TEST(LevelOrder, RecordsOfAGroupFollowTheSectionOrderAndGroupsFollowInOrder)
{
    LevelWorld world;
    world.Read(LevelText()
                   .Path(0, 1, 1, 0, 0, 2, 0, 0)
                   .Triangles(Direction::Right, 0, 1, {{0, 0}})
                   .Triangles(Direction::Down, 0, 1, {{0, 0}})
                   .Triangles(Direction::Left, 0, 1, {{0, 0}})
                   .Triangles(Direction::Up, 0, 1, {{0, 0}})
                   .Enemies(0, 1, {{0, 0, 1}})
                   .Walls(0, 1, {{0, 0, 1}})
                   .Walls(0, 0, {{0, 0, 9}})
                   .Build());
    const auto records = world.ControllerOf(0);
    // Group 0's wall comes first as code 9. Group 1 follows with its wall (1), its enemy (1 +
    // 100), the up, down, left and right triangles (3 to 6) and last its path (2 + 50).
    EXPECT_EQ(records.lists.at("wall_type"), (std::vector<double>{9, 1, 101, 3, 4, 5, 6, 52}));
    EXPECT_EQ(records.lists.at("group"), (std::vector<double>{0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(records.num, 8);
}

}  // namespace
