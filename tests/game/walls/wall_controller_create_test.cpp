// The wall controller's create event: its lists, its position grid over the current room, its
// group arrays sized by the global editor_max_subgroups, its alarms and the hard-body flag; and
// its destroy event, which frees those lists.
#include <gtest/gtest.h>

#include <set>

#include "core/counted_array.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_reader/level_world.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "runner/instances/instance_commands.h"

namespace {

namespace slot = instance_slot;

// A cell holds the number of a list, not the list. The pool gives null for a number without a live
// list, and that counts as a failure here, not as empty. Two cells sharing one list would both
// pass, which is why the tests also collect the numbers in a set.
bool IsEmptyList(const ScriptValue& cell)
{
    const CDS_List* list = DataStructures_Get().listPool.Get(static_cast<int32_t>(Cell_Real(cell)));
    return list != nullptr && list->GetLength() == 0;
}

// Gives 0 for a cell that is no array, so a missing array fails a size check instead of being
// dereferenced.
int32_t Rows(const ScriptValue& cell) { return cell.Is(ValueKind::Array) && cell.arr ? cell.arr->rowCount : 0; }
int32_t RowLength(const ScriptValue& cell, int32_t row)
{
    // A row past the end has length 0. Only the upper end is checked, so the row must not be
    // negative.
    return row < Rows(cell) ? cell.arr->rows[row].length : 0;
}
// Does no checks of its own: the callers first assert the number of rows and the row length.
const ScriptValue& At(const ScriptValue& cell, int32_t row, int32_t column) { return cell.arr->rows[row].values[column]; }

double Real(CInstance* instance, int32_t variable) { return Cell_Real(*instance->GetSlot(variable)); }

TEST(WallControllerCreate, MakesItsListsGridAndGroupsAndArmsItsAlarms)
{
    level_kit::LevelWorld world;
    // The editor's current subgroup (0 at the game's start) does not size the groups.
    world.SetGlobal(global_slot::editor_current_subgroup, 0.0);
    CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 320.0f, 240.0f);
    // Everything below reads through this pointer, so a failed creation has to end the test here.
    ASSERT_NE(controller, nullptr);

    // A list number that turns up twice adds nothing to the set, so its size shows whether two
    // variables were given the same list. That would let an add to one show up in the other.
    std::set<double> lists;   // every list the event made, each once
    for (int32_t list : {slot::xx, slot::qm, slot::draw, slot::painted, slot::collision, slot::collision_type,
                         slot::wall_type, slot::outline, slot::group, slot::spawned, slot::subgroup_bool}) {
        EXPECT_TRUE(IsEmptyList(*controller->GetSlot(list))) << "slot " << list;
        lists.insert(Real(controller, list));
    }
    EXPECT_EQ(lists.size(), 11u);

    EXPECT_EQ(Real(controller, slot::room_type), 0.0);
    EXPECT_EQ(Real(controller, slot::spawn_cycle_complete), 0.0);
    // 1 / (30 x 2): a fade of two seconds at 30 steps a second.
    EXPECT_DOUBLE_EQ(Real(controller, slot::fade_in_increment), 1.0 / 60.0);   // the room runs at 30
    EXPECT_TRUE(Cell_TextIs(*controller->GetSlot(slot::state), "queue"));
    for (int32_t zero : {slot::active_walls, slot::cleared_collision, slot::spawn_count, slot::hardmode, slot::num,
                         slot::xxx, slot::qmy})
        EXPECT_EQ(Real(controller, zero), 0.0) << "slot " << zero;
    EXPECT_EQ(Real(controller, slot::size), 32.0);
    // These are the values at creation. The room start event arms the same two alarms with other
    // numbers, 3 and 60.
    EXPECT_EQ(controller->alarm[0], 4);
    EXPECT_EQ(controller->alarm[1], 30);

    // The 640 x 480 room in cells of 32: 20 columns of 15 rows, each cell a list of its own.
    EXPECT_EQ(Real(controller, slot::grid_size), 32.0);
    EXPECT_EQ(Real(controller, slot::grid_width), 20.0);
    EXPECT_EQ(Real(controller, slot::grid_height), 15.0);
    const ScriptValue& grid = *controller->GetSlot(slot::grid_num);
    // The grid is an array with one row per column of the room, so the first index is the column
    // and the second the row.
    ASSERT_EQ(Rows(grid), 20);
    for (int32_t column = 0; column < 20; ++column) {
        ASSERT_EQ(RowLength(grid, column), 15);
        for (int32_t row = 0; row < 15; ++row) {
            EXPECT_TRUE(IsEmptyList(At(grid, column, row)));
            lists.insert(Cell_Real(At(grid, column, row)));
        }
    }

    // Sixteen groups: two lists each, the settings at 0.
    EXPECT_EQ(Real(controller, slot::max_groups), 16.0);
    for (int32_t array : {slot::group_container, slot::group_sub}) {
        ASSERT_EQ(RowLength(*controller->GetSlot(array), 0), 16);
        for (int32_t g = 0; g < 16; ++g) {
            EXPECT_TRUE(IsEmptyList(At(*controller->GetSlot(array), 0, g)));
            lists.insert(Cell_Real(At(*controller->GetSlot(array), 0, g)));
        }
    }
    // 11 lists of the controller, 20 x 15 = 300 cells and 16 x 2 = 32 for the groups: 343
    // different lists, none shared.
    EXPECT_EQ(lists.size(), 11u + 300u + 32u);
    for (int32_t array : {slot::group_num, slot::group_master, slot::group_active, slot::group_anim_type,
                          slot::group_fade, slot::group_delay_time, slot::group_delay_sound, slot::group_alpha,
                          slot::group_subgroup_bool, slot::group_leadup_sound, slot::group_leadup_time,
                          slot::group_fade_trigger}) {
        // Asserted before the loop because At reads the sixteen elements unchecked.
        ASSERT_EQ(RowLength(*controller->GetSlot(array), 0), 16) << "slot " << array;
        for (int32_t g = 0; g < 16; ++g)
            EXPECT_EQ(Cell_Real(At(*controller->GetSlot(array), 0, g)), 0.0);
    }
}

// The grid is the room cut into cells of 32, rounded up; the groups follow the global.
TEST(WallControllerCreate, SizesItsGridByTheRoomAndItsGroupsByTheGlobal)
{
    // The room's size in pixels and the global number of groups, followed by the grid they should
    // give.
    struct Case {
        int32_t roomWidth, roomHeight;
        double groups;
        int32_t columns, rows;
    };
    // 1000 / 32 is 31.25 and gives 32 columns, 600 / 32 is 18.75 and gives 19 rows. 32 fits one
    // cell exactly, while 33 already needs a second. With 0 groups the group arrays have length 0.
    for (const Case c : {Case{1000, 600, 16, 32, 19}, Case{1920, 1080, 3, 60, 34}, Case{32, 33, 0, 1, 2}}) {
        level_kit::LevelWorld world;
        // Room size and global are read in the create event, so both have to be set before the
        // controller is made.
        world.room().room.width = c.roomWidth;
        world.room().room.height = c.roomHeight;
        world.SetGlobal(global_slot::editor_max_subgroups, c.groups);
        CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 0.0f, 0.0f);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(Real(controller, slot::grid_width), c.columns) << c.roomWidth;
        EXPECT_EQ(Real(controller, slot::grid_height), c.rows) << c.roomHeight;
        const ScriptValue& grid = *controller->GetSlot(slot::grid_num);
        EXPECT_EQ(Rows(grid), c.columns);
        // The last column is the one to look at: it shows that the full height was filled right up
        // to the edge.
        EXPECT_EQ(RowLength(grid, c.columns - 1), c.rows);
        EXPECT_EQ(Real(controller, slot::max_groups), c.groups);
        EXPECT_EQ(RowLength(*controller->GetSlot(slot::group_container), 0), int32_t(c.groups));
        EXPECT_EQ(RowLength(*controller->GetSlot(slot::group_leadup_time), 0), int32_t(c.groups));
    }
}

TEST(WallControllerCreate, NotesAHardBodyThatAlreadyExists)
{
    level_kit::LevelWorld world;
    // The body must exist before the controller does, because the create event takes its look at
    // that moment. One that comes later is noticed by alarm 1 or the step.
    Command_CreateInstance(game_object::obj_gelShape_2, 10.0f, 10.0f);
    CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 0.0f, 0.0f);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Real(controller, slot::hardmode), 1.0);
}

// Counts the lists in use across the whole pool, whoever owns them. Freed places stay in the index
// range, so Count alone would not go down and each place is asked whether it is live.
int LiveLists()
{
    int live = 0;
    for (int32_t index = 0; index < DataStructures_Get().listPool.Count(); ++index)
        live += DataStructures_Get().listPool.IsLive(index) ? 1 : 0;
    return live;
}

// The destroy event frees every list the create event made: the grid's, the record and contact
// lists and the groups' two lists each.
TEST(WallControllerDestroy, FreesEveryListItsCreateMade)
{
    struct Case {
        int32_t roomWidth, roomHeight;
        double groups;
        int made;
    };
    // The first case makes 300 + 11 + 32 = 343 lists, the second 608 + 11 + 6 = 625, the last 1 +
    // 11 = 12 with no groups at all.
    for (const Case c : {Case{640, 480, 16, 20 * 15 + 11 + 32}, Case{1000, 600, 3, 32 * 19 + 11 + 6}, Case{32, 32, 0, 1 + 11}}) {
        level_kit::LevelWorld world;
        world.room().room.width = c.roomWidth;
        world.room().room.height = c.roomHeight;
        world.SetGlobal(global_slot::editor_max_subgroups, c.groups);
        // Taken once the world stands, so lists that belong to the world do not enter the
        // difference.
        const int before = LiveLists();
        CInstance* controller = Command_CreateInstance(game_object::obj_wall_controller, 0.0f, 0.0f);
        ASSERT_NE(controller, nullptr);
        // Checked before the destroy as well: if the create event had made nothing, the comparison
        // after it would pass without proving anything.
        EXPECT_EQ(LiveLists(), before + c.made) << c.roomWidth;
        Command_DestroyInstance(controller);
        EXPECT_EQ(LiveLists(), before) << c.roomWidth;
    }
}

}  // namespace
