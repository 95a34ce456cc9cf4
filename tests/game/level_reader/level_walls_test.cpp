// Wall records and what each wall type makes of them: a wall entry with the group's settings, a
// shorter entry, an instance created at once, or nothing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "level_text.h"
#include "level_world.h"
#include "runner/rooms/rooms_state.h"

namespace {

using level_kit::Created;
using level_kit::GroupSettings;
using level_kit::Item;
using level_kit::LevelText;
using level_kit::LevelWorld;
namespace asset = game_object;

// What a wall leaves in its controller. Full adds an entry and writes the seven settings of its
// group, Short adds an entry but writes only the group's master, and None adds nothing to the
// lists.
enum class Entry { None, Full, Short };

// One row of the table: the record to read and what must come of it. With hasType false the type
// is not written to the level, and an empty creates means that no instance may appear.
struct WallCase {
    double type;
    bool hasType;
    int layer;
    Entry entry;
    double code;               // the stored wall code, for an entry
    double subgroupFlag;       // appended to subgroup_bool, for an entry
    std::optional<int32_t> creates;
};

// Layer k, group 2: settings subgroup 1, master 2, animation 3, delay 4, delay sound 5, lead-up 6,
// lead-up sound 7; one wall at (48, 64) of the case's type.
const GroupSettings kSettings{1, 2, 3, 4, 5, 6, 7};

class WallTypes : public ::testing::TestWithParam<WallCase> {};

// Reads a level of a single wall and compares every place the reader can leave a trace: the layer
// list, the entry lists, the group arrays and the created instances. A type that should do one
// thing is thereby also checked for not doing another.
TEST_P(WallTypes, EachTypeMakesItsEntryOrInstance)
{
    const WallCase& c = GetParam();
    LevelWorld world;
    // A value found nowhere else in the expectations, so the 9 in the outline list can only have
    // come from this global.
    world.SetGlobal(global_slot::outline_walls, 9);
    // The kit refuses in Walls exactly the types that make neither an entry nor an instance (type
    // 17 makes its instance only in the hard and the co-op game).
    const bool placesSomething = c.entry != Entry::None || c.creates.has_value() || c.type == 17;
    // The check is skipped for the row without a type key, since the kit's rule applies to written
    // types; such a row must still place something, which it does through the default type 7.
    EXPECT_EQ(!c.hasType || level_kit::ReaderTakesWallType(c.type), placesSomething) << "type " << c.type;
    // AnyWalls is needed because Walls would drop the ignored types and report a failure for them.
    world.Read(LevelText()
                   .AnyWalls(c.layer, 2, {Item{48, 64, c.type, c.hasType}})
                   .Group(c.layer, 2, kSettings)
                   .RoomType(c.layer, 4)
                   .Build());
    // Every layer with a wall count is set up, whatever the wall becomes.
    ASSERT_EQ(world.Layers(), (std::vector<double>{double(c.layer)}));
    const auto records = world.ControllerOf(c.layer);
    EXPECT_EQ(records.roomType, 4);
    const auto& lists = records.lists;
    if (c.entry == Entry::None) {
        EXPECT_EQ(records.num, 0);
        // The map holds the nine record lists, so an ignored wall must not have appended to even
        // one of them.
        for (const auto& [name, values] : lists) EXPECT_TRUE(values.empty()) << name;
    } else {
        EXPECT_EQ(records.num, 1);
        EXPECT_EQ(lists.at("xx"), std::vector<double>{48});
        EXPECT_EQ(lists.at("qm"), std::vector<double>{64});
        EXPECT_EQ(lists.at("draw"), std::vector<double>{0});
        EXPECT_EQ(lists.at("spawned"), std::vector<double>{0});
        EXPECT_EQ(lists.at("painted"), std::vector<double>{0});
        EXPECT_EQ(lists.at("wall_type"), std::vector<double>{c.code});
        EXPECT_EQ(lists.at("outline"), std::vector<double>{9});
        EXPECT_EQ(lists.at("group"), std::vector<double>{2});
        EXPECT_EQ(lists.at("subgroup_bool"), std::vector<double>{c.subgroupFlag});
    }
    // A full entry writes the seven settings of group 2, a short one only the master.
    const bool full = c.entry == Entry::Full;
    // Listed in the order of the array names below, so index 1 is the master, the one setting a
    // short entry writes. The seven values differ, so two settings swapped by the reader would
    // show.
    const double settings[] = {1, 2, 3, 4, 5, 6, 7};
    const char* arrays[] = {"group_subgroup_bool", "group_master",      "group_anim_type",   "group_delay_time",
                            "group_delay_sound",   "group_leadup_time", "group_leadup_sound"};
    for (int n = 0; n < 7; ++n) {
        const bool written = full || (c.entry == Entry::Short && n == 1);
        // Index 2 is the wall's group. The arrays are read back with as many elements as the world
        // has layers, so the world needs at least three.
        EXPECT_EQ(records.groups.at(arrays[n])[2], written ? settings[n] : 0) << arrays[n];
    }
    if (c.creates)
        EXPECT_EQ(world.created, (std::vector<Created>{{*c.creates, 48, 64}}));
    else
        EXPECT_TRUE(world.created.empty());
}

// Type 0 is stored as 33, while other full types keep their number, fractions and negatives
// included. Type 8 is raised by 30 on layer 0 only: 8 becomes 38 and 8.5 becomes 38.5, but on
// layer 1 it stays 8. It is also the one entry with a subgroup flag of 0. Type 5.9 acts as 5 and
// creates the player. Type 17 yields nothing here because a new world starts with hard and co-op
// mode at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WallTypes,
    ::testing::Values(WallCase{0, true, 0, Entry::Full, 33, 1, {}}, WallCase{1, true, 0, Entry::Full, 1, 1, {}},
                      WallCase{-1, true, 0, Entry::Full, -1, 1, {}}, WallCase{2.5, true, 0, Entry::Full, 2.5, 1, {}},
                      WallCase{3, true, 0, Entry::None, 0, 0, {}}, WallCase{4, true, 0, Entry::None, 0, 0, {}},
                      WallCase{19, true, 0, Entry::None, 0, 0, {}}, WallCase{250, true, 0, Entry::None, 0, 0, {}},
                      WallCase{5, true, 0, Entry::None, 0, 0, asset::obj_player},
                      WallCase{5.9, true, 0, Entry::None, 0, 0, asset::obj_player},
                      WallCase{7, true, 0, Entry::None, 0, 0, asset::obj_ghostbody_powerup},
                      // No type key: wall type 7.
                      WallCase{0, false, 0, Entry::None, 0, 0, asset::obj_ghostbody_powerup},
                      WallCase{8, true, 0, Entry::Short, 38, 0, {}}, WallCase{8, true, 1, Entry::Short, 8, 0, {}},
                      WallCase{8.5, true, 0, Entry::Short, 38.5, 0, {}}, WallCase{9, true, 0, Entry::Short, 9, 1, {}},
                      WallCase{9.5, true, 3, Entry::Short, 9.5, 1, {}}, WallCase{11, true, 0, Entry::Short, 11, 1, {}},
                      WallCase{12, true, 0, Entry::Short, 12, 1, {}}, WallCase{13, true, 0, Entry::Short, 13, 1, {}},
                      WallCase{14, true, 0, Entry::Short, 14, 1, {}}, WallCase{16, true, 0, Entry::Short, 16, 1, {}},
                      WallCase{18, true, 15, Entry::Short, 18, 1, {}},
                      WallCase{15, true, 0, Entry::None, 0, 0, asset::obj_lethal_circle},
                      WallCase{17, true, 0, Entry::None, 0, 0, {}}));

// A fixture that writes a stored code (33, the square's) as a record type would hold no wall; the
// kit refuses the record and fails the test that asked for it.
TEST(WallTypes, TheKitRefusesARecordTypeTheReaderIgnores)
{
    LevelWorld world;
    // Static because the statement inside EXPECT_NONFATAL_FAILURE cannot refer to local variables
    // that are not static.
    static std::string built;
    // Passes only if the statement reports exactly one non-fatal failure holding this text, so the
    // valid second record must not be reported.
    EXPECT_NONFATAL_FAILURE(built = LevelText().Walls(0, 0, {{1, 1, 33}, {64, 64, 0}}).Build(),
                            "the level reader ignores that type");
    world.Read(built);
    const auto records = world.ControllerOf(0);
    EXPECT_EQ(records.num, 1);
    // The 64 shows that the surviving entry is the second record; the 33 below is the code stored
    // for its type 0, not the refused type.
    EXPECT_EQ(records.lists.at("xx"), std::vector<double>{64});
    EXPECT_EQ(records.lists.at("wall_type"), std::vector<double>{33});
}

// The order of the records matters: hard mode starts at 0 and is switched on by type 6, so type 7
// sees it already set. With swap 0 all three records make a hard body, and with swap 1 the middle
// one makes nothing while type 17 still does.
TEST(WallTypes, HardBodySetsHardModeAndLaterGhostRecordsBecomeHardBodies)
{
    struct Case {
        double swap;
        std::vector<Created> created;
    };
    const Case cases[] = {
        {0, {{asset::obj_gelShape_2, 1, 2}, {asset::obj_gelShape_2, 3, 4}, {asset::obj_gelShape_2, 5, 6}}},
        {1, {{asset::obj_gelShape_2, 1, 2}, {asset::obj_gelShape_2, 5, 6}}},
    };
    for (const Case& c : cases) {
        // A fresh world per row is needed because the read leaves hard mode at 1, which would leak
        // into the next row.
        LevelWorld world;
        world.SetGlobal(global_slot::ghost_spawn_swap, c.swap);
        // Types 6, 7 and 17 in file order.
        world.Read(LevelText().Walls(0, 0, {{1, 2, 6}, {3, 4, 7}, {5, 6, 17}}).Build());
        EXPECT_EQ(world.Global(global_slot::hard_mode), 1);
        EXPECT_EQ(world.created, c.created) << "swap " << c.swap;
        EXPECT_EQ(world.ControllerOf(0).num, 0);
    }
}

// Type 7 gives the power-up while both modes are off, whatever the swap is; with either mode on it
// gives a hard body, or nothing if swap is set. Type 17 ignores the swap and needs a mode whose
// whole part is not 0.
TEST(WallTypes, GhostRecordOverHardModeCoopAndSwap)
{
    struct Case {
        double hard, coop, swap;
        std::optional<int32_t> type7;
        std::optional<int32_t> type17;
    };
    const Case cases[] = {
        {0, 0, 0, asset::obj_ghostbody_powerup, {}}, {0, 0, 1, asset::obj_ghostbody_powerup, {}},
        {1, 0, 0, asset::obj_gelShape_2, asset::obj_gelShape_2}, {1, 0, 1, {}, asset::obj_gelShape_2},
        {0, 1, 0, asset::obj_gelShape_2, asset::obj_gelShape_2}, {0, 1, 1, {}, asset::obj_gelShape_2},
        {1, 1, 0, asset::obj_gelShape_2, asset::obj_gelShape_2}, {1, 1, 1, {}, asset::obj_gelShape_2},
        // 0.7 is true for type 7 (above 0.5) but its whole part is 0 for type 17.
        {0.7, 0, 0, asset::obj_gelShape_2, {}}, {0, 0.7, 1, {}, {}},
    };
    for (const Case& c : cases) {
        for (const double type : {7.0, 17.0}) {
            // The two types are read in separate worlds, so what one creates cannot be counted for
            // the other.
            LevelWorld world;
            world.SetGlobal(global_slot::hard_mode, c.hard);
            world.SetGlobal(global_slot::coop_mode, c.coop);
            world.SetGlobal(global_slot::ghost_spawn_swap, c.swap);
            world.Read(LevelText().Walls(0, 0, {{10, 20, type}}).Build());
            const std::optional<int32_t> expected = type == 7.0 ? c.type7 : c.type17;
            // Stays empty when no object is expected, so the comparison then demands that nothing
            // was created.
            std::vector<Created> wanted;
            if (expected) wanted.push_back({*expected, 10, 20});
            EXPECT_EQ(world.created, wanted) << "type " << type << " hard " << c.hard << " coop " << c.coop
                                             << " swap " << c.swap;
        }
    }
}

// The camera object follows from the current room, not from the record: two named rooms get the
// zoom-out camera, and rooms 0 and 128 get the other one. Type 10.4 is included to show that the
// fraction is dropped.
TEST(WallTypes, CameraDependsOnTheRoomAndCountsAnActiveWall)
{
    struct Case {
        int32_t room;
        int32_t camera;
    };
    for (const Case& c : {Case{game_room::room_trapped1, asset::obj_camera_zoomout},
                          Case{game_room::room_level_editor_build, asset::obj_camera_zoomout},
                          Case{0, asset::obj_camera_1280to1920_multi}, Case{128, asset::obj_camera_1280to1920_multi}}) {
        LevelWorld world;
        // Set before the read, because the reader chooses the camera while it handles the record.
        RoomsState_Get().currentRoomIndex = c.room;
        world.Read(LevelText().Walls(0, 0, {{10, 20, 10}, {30, 40, 10.4}}).Build());
        EXPECT_EQ(world.created, (std::vector<Created>{{c.camera, 10, 20}, {c.camera, 30, 40}})) << c.room;
        const auto records = world.ControllerOf(0);
        // Both cameras raise the active count although neither adds an entry, so this counter and
        // num must not be taken for the same thing.
        EXPECT_EQ(records.activeWalls, 2);
        EXPECT_EQ(records.num, 0);
        EXPECT_TRUE(records.lists.at("xx").empty());
    }
}

// Two groups on one layer share a controller, and so its lists, but each has its own element in
// the group arrays.
TEST(WallTypes, EveryWallOfAGroupRewritesTheGroupSettingsAndShortEntriesOnlyTheMaster)
{
    LevelWorld world;
    // Group 1 holds only short entries: its settings other than the master stay 0.
    world.Read(LevelText()
                   .Walls(0, 0, {{1, 1, 0}, {2, 2, 1}, {3, 3, 9}})
                   .Group(0, 0, {1, 2, 3, 4, 5, 6, 7})
                   .Walls(0, 1, {{4, 4, 9}, {5, 5, 12}})
                   .Group(0, 1, {1, 8, 3, 4, 5, 6, 7})
                   .Build());
    const auto records = world.ControllerOf(0);
    // Three walls of group 0 and two of group 1; the group list below tells which entry belongs to
    // which.
    EXPECT_EQ(records.num, 5);
    EXPECT_EQ(records.lists.at("wall_type"), (std::vector<double>{33, 1, 9, 9, 12}));
    EXPECT_EQ(records.lists.at("group"), (std::vector<double>{0, 0, 0, 1, 1}));
    EXPECT_EQ(records.groups.at("group_master")[0], 2);
    // The last wall of group 0 is a short entry, so this also shows that a short entry leaves
    // settings written by earlier full ones in place.
    EXPECT_EQ(records.groups.at("group_anim_type")[0], 3);
    // Group 1's master is 8 rather than 2, so a value taken from group 0 by mistake would be
    // noticed.
    EXPECT_EQ(records.groups.at("group_master")[1], 8);
    for (const char* untouched : {"group_subgroup_bool", "group_anim_type", "group_delay_time", "group_delay_sound",
                                  "group_leadup_time", "group_leadup_sound"})
        EXPECT_EQ(records.groups.at(untouched)[1], 0) << untouched;
}

}  // namespace
