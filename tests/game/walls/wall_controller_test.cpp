// The wall controller's grid alarm, hard-body alarm, room end and room start, and its step as a
// trace over states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "library/ds_list.h"
#include "library/ds_native.h"
#include "game/game_child.h"
#include "game/level_reader/level_text.h"
#include "runner/event_test_support.h"
#include "runner/runner_test_support.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using wall_test::Wall;
using wall_test::WallWorld;

// Finds the cells a wall was filed in by asking each cell's list for the wall's index;
// ds_list_find_index gives -1 when it is absent. The cells come out column by column, then by row,
// the same order as Block, so the two results can be compared directly. Duplicates within one list
// do not show here.
std::vector<std::pair<int, int>> CellsHolding(WallWorld& world, int wall)
{
    std::vector<std::pair<int, int>> cells;
    // The size is taken from the controller, so the walk fits the grid as it is now, also after a
    // room start.
    const int columns = int(world.Var(slot::grid_width));
    const int rows = int(world.Var(slot::grid_height));
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            const double list = Cell_ElementReal(Self_Cell(world.controller, slot::grid_num), Element2(column, row));
            const auto values = game_test::CallNamed(world.controller, "ds_list_find_index", list, wall);
            if (values.Real() >= 0) cells.emplace_back(column, row);
        }
    return cells;
}

// The cells of a rectangle, both ends included. The caller gives the bounds already cut off at the
// edge of the grid.
std::vector<std::pair<int, int>> Block(int c0, int c1, int r0, int r1)
{
    std::vector<std::pair<int, int>> cells;
    for (int column = c0; column <= c1; ++column)
        for (int row = r0; row <= r1; ++row) cells.emplace_back(column, row);
    return cells;
}

TEST(WallController, AlarmZeroRegistersEveryWallInTheCellsAroundItsOwn)
{
    WallWorld world;   // 640 x 480: 20 x 15 cells
    // Position / 32, rounded to nearest, gives the own cell, and the block reaches two cells to
    // each side. For (0, 0) that would be -2 to 2, of which 0 to 2 lies on the grid.
    const int corner = world.Add({0, 0, 33});
    // 40 / 32 is 1.25 and rounds to 1, so the block from -1 to 3 is cut to 0 to 3 on both axes.
    const int nearCorner = world.Add({32, 40, 33});     // cell (1, 1)
    // 240 / 32 is 7.5 and goes up to row 8. Cutting off the fraction would give 7 and shift the
    // whole block.
    const int middle = world.Add({320, 240, 1});       // cell (10, 8)
    const int square = world.Add({64, 96, 33});        // cell (2, 3)
    const int circle = world.Add({70, 100, 2});        // cell (2, 3) too
    const int enemy = world.Add({608, 448, 100});      // cell (19, 14): in the grid, not counted
    ksl_Object_obj_wall_controller_Alarm_0(world.controller, world.controller);
    EXPECT_EQ(CellsHolding(world, corner), Block(0, 2, 0, 2));
    EXPECT_EQ(CellsHolding(world, nearCorner), Block(0, 3, 0, 3));
    EXPECT_EQ(CellsHolding(world, middle), Block(8, 12, 6, 10));
    // (64, 96) and (70, 100) differ in position and type but round to the same cell, and the shape
    // has no part in the filing.
    EXPECT_EQ(CellsHolding(world, square), CellsHolding(world, circle));
    EXPECT_EQ(CellsHolding(world, square), Block(0, 4, 1, 5));
    EXPECT_EQ(CellsHolding(world, enemy), Block(17, 19, 12, 14));
    // Six walls were added; the one of type 100 is filed in the grid but left out of the count
    // that painting works down.
    EXPECT_EQ(world.Var(slot::active_walls), 5);

    // The block's order in the wall's own cell list and its neighbours: own cell first.
    const double own = Cell_ElementReal(Self_Cell(world.controller, slot::grid_num), Element2(10, 8));
    EXPECT_EQ(Game_Call(world.controller, world.controller, game_function::ds_list_find_value, own, 0).Real(), middle);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Every cell's list, whole: what it held before, then every wall whose block covers the cell in
// wall order, once each. A list that receives more than its first storage holds is given room for
// exactly what it receives (it is not grown, and copied, an eighth at a time).
TEST(WallController, AlarmZeroFillsEachCellListInWallOrder)
{
    WallWorld world;   // 640 x 480: 20 x 15 cells
    const auto listAt = [&](int column, int row) {
        return Cell_ElementReal(Self_Cell(world.controller, slot::grid_num), Element2(column, row));
    };
    // One cell gets an entry beforehand, to show that the alarm appends to a list and does not
    // replace what it holds.
    game_test::CallNamed(world.controller, "ds_list_add", listAt(10, 8), 99);
    // The test's own record of where a wall belongs, from which the expected lists are built
    // without asking the controller.
    struct Placed {
        int wall;
        int column, row;
    };
    std::vector<Placed> placed;
    // A column of -1 marks a wall that is added to the world but expected in no cell. It still
    // uses up an index, so the expected indices have gaps.
    const auto add = [&](double x, double y, double type, int column, int row) {
        const int wall = world.Add({x, y, type});
        if (column >= 0) placed.push_back({wall, column, row});
    };
    // Three walls a round, 60 in all: 20 around cell (10, 8), 20 around (11, 8) and 20 off the
    // grid. Mixing them makes the order within a list matter.
    for (int i = 0; i < 20; ++i) {
        // 320 to 322 divided by 32 stays near 10, so the small shifts do not change the cell.
        add(320 + i % 3, 240, 33, 10, 8);
        // 270 / 32 is 8.4, so row 8. Types 1 and 100 take turns, as both are filed alike.
        add(352, 270, i % 2 ? 1 : 100, 11, 8);
        add(5000, 240, 33, -1, -1);   // off the grid: nowhere
    }
    add(0, 0, 33, 0, 0);
    add(610, 450, 2, 19, 14);
    ksl_Object_obj_wall_controller_Alarm_0(world.controller, world.controller);
    for (int column = 0; column < 20; ++column) {
        for (int row = 0; row < 15; ++row) {
            std::vector<double> expected;
            if (column == 10 && row == 8) expected.push_back(99);
            for (const Placed& wall : placed) {
                // Two cells or fewer away on both axes means covered. Cell (8, 8) sees just the 20
                // walls of column 10, while (9, 8) lies in both blocks and gets 40.
                if (std::abs(wall.column - column) <= 2 && std::abs(wall.row - row) <= 2) expected.push_back(wall.wall);
            }
            const double list = listAt(column, row);
            std::vector<double> held;
            const int size = int(game_test::CallNamed(world.controller, "ds_list_size", list).Real());
            for (int i = 0; i < size; ++i) held.push_back(game_test::CallNamed(world.controller, "ds_list_find_value", list, i).Real());
            // Comparing whole lists catches a wrong order, a wall entered twice and a missing one
            // at the same time.
            ASSERT_EQ(held, expected) << column << "," << row;
            // Shorter lists are left out because they fit the storage a list starts with. Cell
            // (10, 8) is left out because it already held the 99 before the alarm ran.
            if (expected.size() > 16 && !(column == 10 && row == 8)) {
                EXPECT_EQ(DsList_Find(ScriptValue::MakeReal(list))->GetCapacity(), int(expected.size())) << column << "," << row;
            }
        }
    }
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// A cell whose element names no list goes through the built-in for every wall filed there, which
// reports it each time; the other cells are filed as ever.
TEST(WallController, ACellNamingNoListIsReportedAndTheOthersAreFiled)
{
    WallWorld world;
    event_test::ErrorsReturn errorsReturn;
    ScriptValue& grid = Self_Cell(world.controller, slot::grid_num);
    const double gone = Cell_ElementReal(grid, Element2(10, 8));
    // The list is gone but the grid still holds its number, so the cell now names nothing.
    game_test::CallNamed(world.controller, "ds_list_destroy", gone);
    const int first = world.Add({320, 240, 33});
    // 330 / 32 is 10.3 and 250 / 32 is 7.8, so this wall has the same own cell, (10, 8), as the
    // first. The cell without a list is in the middle of both blocks.
    const int second = world.Add({330, 250, 33});
    ksl_Object_obj_wall_controller_Alarm_0(world.controller, world.controller);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_NE(Error_LastText().find("Data structure with index does not exist."), std::string::npos) << Error_LastText();
    // The destroyed list's cell cannot be asked; every other cell of the block holds both walls.
    const auto elsewhere = [](std::vector<std::pair<int, int>> cells) {
        cells.erase(std::remove(cells.begin(), cells.end(), std::pair<int, int>(10, 8)), cells.end());
        return cells;
    };
    EXPECT_EQ(elsewhere(CellsHolding(world, first)), elsewhere(Block(8, 12, 6, 10)));
    EXPECT_EQ(elsewhere(CellsHolding(world, second)), elsewhere(Block(8, 12, 6, 10)));
}

TEST(WallController, AlarmZeroRemovesAControllerWithoutWalls)
{
    WallWorld world;
    // The alarm goes by the walls in the lists, which are empty; 3 claims walls that are not there
    // and must not save the controller.
    world.Set(slot::num, 3);   // not consulted
    ksl_Object_obj_wall_controller_Alarm_0(world.controller, world.controller);
    EXPECT_EQ(world.Count(obj::obj_wall_controller), 0);
}

// A wall whose own cell lies off the grid (a hand-edited or shared level) is filed nowhere, with a
// line in the debug output; its count follows its type, the walls beside it are filed as ever and
// the level goes on.
TEST(WallController, AWallOutsideTheGridIsNotFiledAndTheLevelGoesOn)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The own cell decides, not the block: -40 / 32 rounds to column -1, whose block would still
    // touch columns 0 and 1, yet the wall is filed nowhere. 700 / 32 gives row 22 where 14 is the
    // last. 1e300, the infinities and the not-a-number have no int value, and converting them to
    // one is undefined in C++, so the range has to be settled while the number is still a double.
    const Wall offGrid[] = {
        {-40, 100, 33},  {100, 700, 33},        {660, 100, 33},  {5000, 100, 33},  {-100, 100, 33},
        {100, 2000, 33}, {1e300, 100, 33},      {inf, 100, 33},  {100, -inf, 33},  {2147483648.0, 100, 33},
        {std::nan(""), 100, 33}, {624, 100, 33},  // 624 / 32 rounds to column 20, one past the last
        {100, 5000, 100},                         // an enemy: not counted, off the grid or not
    };
    for (const Wall& wall : offGrid) {
        WallWorld world;
        event_test::ErrorsReturn errorsReturn;
        runner_test::ConsoleCapture console;
        // Added first so that it has index 0, the number the debug line must carry; the wall in
        // the middle is 1 and must not be reported.
        const int outside = world.Add(wall);
        const int middle = world.Add({320, 240, 1});
        ksl_Object_obj_wall_controller_Alarm_0(world.controller, world.controller);
        EXPECT_FALSE(Error_Occurred()) << wall.x << "," << wall.y << ": " << Error_LastText();
        EXPECT_TRUE(CellsHolding(world, outside).empty()) << wall.x << "," << wall.y;
        EXPECT_EQ(CellsHolding(world, middle), Block(8, 12, 6, 10)) << wall.x << "," << wall.y;
        // Being off the grid does not change the count: two for a wall and its neighbour, one
        // where the outside entry is of type 100.
        EXPECT_EQ(world.Var(slot::active_walls), wall.type < 100 ? 2 : 1) << wall.x << "," << wall.y;
        EXPECT_TRUE(console.Contains("obj_wall_controller: wall 0 at (")) << wall.x << "," << wall.y << ": " << console.Text();
        EXPECT_FALSE(console.Contains("wall 1 at")) << console.Text();
        world.SetState("active");
        // Two walls are through the spawn walk within the first few steps. The rest run the
        // ordinary step with a wall that no cell knows.
        for (int step = 0; step < 40; ++step) world.Step();
        EXPECT_FALSE(Error_Occurred()) << wall.x << "," << wall.y << ": " << Error_LastText();
        EXPECT_EQ(world.Count(obj::obj_wall_controller), 1);
    }
}

// The same through the level reader: a level file of one square wall off the room, beside one in it.
TEST(WallController, AnOffGridWallFromALevelFileIsNotFiled)
{
    // As texts, because the reader has to turn them into numbers first. 1e999 is beyond the range
    // of a double, so this covers values no ordinary literal could bring in.
    for (const char* x : {"5000", "-100", "1e300", "1e999", "2147483648", "nan"}) {
        WallWorld world;
        event_test::ErrorsReturn errorsReturn;
        runner_test::ConsoleCapture console;
        // Two walls in layer 0, both of type 0: number 0 at the x under test and number 1 at (320,
        // 240), well inside the room.
        world.world.Read(level_kit::LevelText()
                             .Real("max wall", "max wall 0,0", 2)
                             .Text("x wall 0,0", "0", x)
                             .Real("y wall 0,0", "0", 100)
                             .Real("wall type 0,0", "0", 0)
                             .Real("x wall 0,0", "1", 320)
                             .Real("y wall 0,0", "1", 240)
                             .Real("wall type 0,0", "1", 0)
                             .Build());
        ASSERT_EQ(world.world.Layers().size(), 1u) << x;
        // The reader makes a controller for the layer, and that one is tested here, not the
        // controller WallWorld brings along.
        CInstance* layer = Instance_FindById(int32_t(world.world.ControllerOf(0).id));
        ASSERT_NE(layer, nullptr) << x;
        ksl_Object_obj_wall_controller_Alarm_0(layer, layer);
        EXPECT_FALSE(Error_Occurred()) << x << ": " << Error_LastText();
        // Both walls count, as the one off the grid is still an ordinary wall by its type.
        EXPECT_EQ(Cell_Real(Self_Cell(layer, slot::active_walls)), 2) << x;
        // Every text lies off the grid ("nan" reads as not a number).
        EXPECT_TRUE(console.Contains("obj_wall_controller: wall 0 at (")) << x << ": " << console.Text();
    }
}

TEST(WallController, AlarmOneAndEveryStepRefreshTheHardBodyFlag)
{
    WallWorld world;
    world.HardBody(10, 10);
    // The body came after the controller, so the flag is out of date until something refreshes it.
    // Here that is first the alarm and later the step.
    EXPECT_EQ(world.Var(slot::hardmode), 0);
    ksl_Object_obj_wall_controller_Alarm_1(world.controller, world.controller);
    EXPECT_EQ(world.Var(slot::hardmode), 1);
    Command_DestroyInstance(world.Instances(obj::obj_gelShape_2)[0]);
    // Queue does no wall work, which shows that the refresh in the step does not depend on the
    // state.
    world.SetState("queue");
    world.Step();
    EXPECT_EQ(world.Var(slot::hardmode), 0);
}

TEST(WallController, RoomEndEmptiesItAndRoomStartResetsTheGroups)
{
    WallWorld world;
    world.Add({64, 96, 33, 2});
    world.Add({128, 96, 33, 2});
    world.SetState("active");
    world.Set(slot::spawn_cycle_complete, 1);
    world.SetGroup(slot::group_anim_type, 2, 1);
    world.SetGroup(slot::group_alpha, 2, 0.5);
    // Each kind of group list gets an entry, so that finding it empty after the room end means
    // something.
    Game_Call(world.controller, world.controller, game_function::ds_list_add, world.Group(slot::group_container, 2), 0);
    Game_Call(world.controller, world.controller, game_function::ds_list_add, world.Group(slot::group_sub, 0), 2);
    // Other_5 is the room end event and Other_4, further down, the room start. They run in this
    // order between two rooms.
    ksl_Object_obj_wall_controller_Other_5(world.controller, world.controller);
    for (int32_t list : {slot::xx, slot::qm, slot::draw, slot::painted, slot::collision, slot::collision_type,
                         slot::wall_type, slot::outline, slot::group, slot::spawned, slot::subgroup_bool})
        EXPECT_TRUE(world.List(list).empty()) << list;
    // The lists are emptied but not destroyed: the groups go on using the same numbers in the next
    // room.
    EXPECT_TRUE(world.GroupList(slot::group_container, 2).empty());
    EXPECT_TRUE(world.GroupList(slot::group_sub, 0).empty());
    EXPECT_EQ(world.State(), "queue");
    EXPECT_EQ(world.Var(slot::num), 2) << "num is kept until room start";
    EXPECT_EQ(world.Var(slot::spawn_cycle_complete), 0);

    // A different global before the room start shows that the groups are not sized anew. The
    // arrays made at creation still fit max_groups.
    world.world.SetGlobal(global_slot::editor_max_subgroups, 3);
    ksl_Object_obj_wall_controller_Other_4(world.controller, world.controller);
    EXPECT_EQ(world.Var(slot::num), 0);
    EXPECT_EQ(world.Var(slot::max_groups), 16) << "max_groups keeps its value from creation";
    // The settings survive the room end and are reset here, so anything that sets up groups for a
    // room has to run after the room start.
    EXPECT_EQ(world.Group(slot::group_anim_type, 2), 0);
    EXPECT_EQ(world.Group(slot::group_alpha, 2), 0);
    EXPECT_TRUE(world.GroupList(slot::group_container, 2).empty());
    // Alarm 0 files the walls and removes a controller that has none, so the walls must be added
    // within these 3 steps.
    EXPECT_EQ(wall_test::BuiltinOf(world.controller, game_variable::alarm, Element(0)), 3);
    EXPECT_EQ(wall_test::BuiltinOf(world.controller, game_variable::alarm, Element(1)), 60);
    EXPECT_EQ(world.Var(slot::grid_width), 20);
    EXPECT_TRUE(CellsHolding(world, 0).empty()) << "a fresh grid";
}

TEST(WallControllerStep, ActiveSpawnsOneEntryPerStepThenCompletesTheCycle)
{
    // With no walls the very first step completes the cycle; with 5 it takes five spawning steps
    // and a sixth that completes.
    for (const int walls : {0, 5}) {
        WallWorld world;
        // The last 0 leaves the walls unspawned, so that the walk has something to do for each of
        // them.
        for (int n = 0; n < walls; ++n) world.Add({64.0 + 40 * n, 96, 33, 0, 0, 0, 0});
        world.SetState("active");
        world.Record();
        for (int step = 1; step <= walls; ++step) {
            world.Step();
            EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_controller).size(), size_t(step));
            EXPECT_EQ(world.Var(slot::spawn_cycle_complete), 0);
        }
        world.Step();
        EXPECT_EQ(world.Var(slot::spawn_cycle_complete), 1) << walls;
        // The step that completes the cycle spawns nothing more, so the number of calls stays at
        // the number of walls.
        EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_controller).size(), size_t(walls));
    }
}

TEST(WallControllerStep, ClearedGroupsUpToTenLoseOneWallPerStep)
{
    WallWorld world;
    // Groups 0 and 10 are the ends of the range that is cleared away, 11 is the first beyond it.
    // Their group_num stays at 0, which is what makes them cleared. The walls get indices 0 and 1,
    // 2 and 3, 4 and 5.
    for (int group : {0, 10, 11}) {
        for (int n = 0; n < 2; ++n) {
            const int wall = world.Add({64.0 + 40 * n, 96.0 + 40 * group, 33, double(group)});
            Game_Call(world.controller, world.controller, game_function::ds_list_add,
                      world.Group(slot::group_container, group), wall);
        }
    }
    // The spawn walk counts as finished, so the steps below do not spawn walls while others are
    // taken away.
    world.Set(slot::spawn_count, world.Var(slot::num));
    world.SetState("active");
    world.Step();
    // The front entry goes first: 0 leaves group 0 and 2 leaves group 10 in the same step. The
    // removed walls also lose their spawned mark, at positions 0 and 2.
    EXPECT_EQ(world.GroupList(slot::group_container, 0), (std::vector<double>{1}));
    EXPECT_EQ(world.GroupList(slot::group_container, 10), (std::vector<double>{3}));
    EXPECT_EQ(world.GroupList(slot::group_container, 11), (std::vector<double>{4, 5}));
    EXPECT_EQ(world.List(slot::spawned), (std::vector<double>{0, 1, 0, 1, 1, 1}));
    world.Step();
    // The second step empties both containers and the third meets them empty, which must change
    // nothing.
    world.Step();
    EXPECT_TRUE(world.GroupList(slot::group_container, 0).empty());
    EXPECT_EQ(world.List(slot::spawned), (std::vector<double>{0, 0, 0, 0, 1, 1}));
}

TEST(WallControllerStep, DelayedGroupsGetTheirSoundAndTimerOncePerRoom)
{
    WallWorld world;   // the level world's room runs at 30 steps a second
    world.Add({64, 96, 33, 1});
    world.Add({64, 196, 33, 2});
    world.Add({64, 296, 33, 3});
    // Puts the spawn walk past the three walls, so the step handles them as ordinary walls of
    // active groups.
    world.Set(slot::spawn_count, 3);
    for (int group : {1, 2, 3}) world.SetGroup(slot::group_active, group, 1);
    // Types 0, 1 and 2 for groups 1, 2 and 3: the first gets neither sound nor timer, the other
    // two get one of each.
    world.SetGroup(slot::group_anim_type, 1, 0);
    world.SetGroup(slot::group_anim_type, 2, 1);
    world.SetGroup(slot::group_anim_type, 3, 2);
    world.SetGroup(slot::group_delay_time, 2, 1500);
    world.SetGroup(slot::group_leadup_time, 2, 500);
    world.SetGroup(slot::group_delay_sound, 2, 7);
    world.SetGroup(slot::group_leadup_sound, 2, 9);
    world.SetState("active");
    world.Step();
    // The groups are still active in the second step, so without a mark per group this would make
    // another pair each.
    world.Step();
    const auto sounds = world.Instances(obj::obj_delay_sound);
    const auto timers = world.Instances(obj::obj_wall_fadein_timer);
    ASSERT_EQ(sounds.size(), 2u);
    ASSERT_EQ(timers.size(), 2u);
    const double speed = wall_test::BuiltinOf(world.controller, game_variable::room_speed);
    // Milliseconds to steps: 1500 / 1000 x 30 = 45 for the delay and 500 / 1000 x 30 = 15 for the
    // lead-up.
    EXPECT_EQ(wall_test::BuiltinOf(sounds[0], game_variable::alarm, Element(9)), std::round(1500 / 1000.0 * speed));
    EXPECT_EQ(wall_test::BuiltinOf(sounds[0], game_variable::alarm, Element(10)), std::round(500 / 1000.0 * speed));
    // The receiving names do not match the sending ones: delay_leadup_sound takes
    // group_delay_sound, 7, and fade_timer takes group_leadup_sound, 9. Going by the names would
    // swap the two sounds.
    EXPECT_EQ(wall_test::VarOf(sounds[0], slot::delay_leadup_sound), 7);
    EXPECT_EQ(wall_test::VarOf(sounds[0], slot::fade_timer), 9);
    EXPECT_EQ(wall_test::VarOf(timers[0], slot::ID), world.controller->id);
    // _spawned carries the number of the group the timer is for.
    EXPECT_EQ(wall_test::VarOf(timers[0], slot::_spawned), 2);
    EXPECT_EQ(wall_test::VarOf(timers[1], slot::_spawned), 3);
    // Both variables hold one instance each, so after two groups they point to those of group 3,
    // the later one. They can't be used to reach the instances of group 2.
    EXPECT_EQ(world.Var(slot::sound), sounds[1]->id);
    EXPECT_EQ(world.Var(slot::group_number), timers[1]->id);

    // Once group_fade is set the alpha rises by 1 / (room_speed x 2) until it reaches 1.
    world.SetGroup(slot::group_fade, 2, 1);
    int steps = 0;
    // The limit of 1000 ends the loop if the fade does not finish, so a failure shows as a wrong
    // number and not as a hanging test.
    while (world.Group(slot::group_fade, 2) > 0.5 && steps < 1000) {
        world.Step();
        ++steps;
    }
    // At 30 steps a second the alpha rises by 1/60, so 60 steps reach 1 and one more clears
    // group_fade: 61.
    EXPECT_EQ(steps, int(speed * 2) + 1) << "two seconds of rising, then the step that ends the fade";
    EXPECT_EQ(world.Group(slot::group_alpha, 1), 0) << "animation type 0 never fades";
}

TEST(WallControllerStep, OnlyWallsOfActiveGroupsAreTestedAndFlagged)
{
    WallWorld world;
    // A view over the whole room, so that the walls at (64, 96) are in it and the boundary check
    // can switch their flag on.
    world.View(0, 0, 640, 480);
    world.Add({64, 96, 33, 0, 0, 0, 1, 0});    // active group, flag off, in view: switched on
    world.Add({64, 96, 7, 0, 0, 0, 1, 0});     // kind 7: only the view check
    world.Add({64, 96, 33, 4, 0, 0, 1, 0});    // inactive group: neither
    world.Set(slot::spawn_count, 3);
    world.SetGroup(slot::group_active, 0, 1);
    // One wall still to paint keeps group 0 from being treated as cleared, which would take its
    // walls away.
    world.SetGroup(slot::group_num, 0, 1);
    world.SetState("active");
    world.Record();
    world.Step();
    // The third wall stands in the same place as the others, so its 0 comes from its inactive
    // group and not from the view.
    EXPECT_EQ(world.List(slot::draw), (std::vector<double>{1, 1, 0}));
    EXPECT_EQ(world.CallsOf(ksl_Script_wall32_controller_collisionList).size(), 1u);
    // Two boundary checks against one contact test: the wall of kind 7 gets the first but not the
    // second.
    EXPECT_EQ(world.CallsOf(ksl_Script_draw_check_boundaries_test_controller).size(), 2u);
}

TEST(WallControllerStep, DestroyTakesTheWallsDownThenCompletes)
{
    // spawnCount is how many walls are still to be taken down when the state begins,
    // stepsToComplete how many steps that should last.
    struct Case {
        int spawnCount;
        int stepsToComplete;
    };
    // 3 takes three steps, one wall each. 1 and 0 both complete in the first step, so a destroy
    // without any spawned wall does not get stuck.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        WallWorld world;
        world.View(0, 0, 640, 480);
        for (int n = 0; n < 3; ++n) world.Add({64.0 + 40 * n, 96, 33});
        world.Set(slot::spawn_count, c.spawnCount);
        world.SetGroup(slot::group_active, 0, 1);
        world.SetGroup(slot::group_num, 0, 10);   // painting them leaves the group open
        world.Head(80, 112);                      // near every wall: they are listed every step
        world.SetState("destroy");
        int steps = 0;
        // Ten steps at most, so a state that does not change fails the count below instead of
        // looping on.
        while (world.State() == "destroy" && steps < 10) {
            world.Step();
            ++steps;
            if (world.State() == "destroy") {
                // The lists are not emptied between destroy steps, so the three walls add three
                // entries each time: 3 after the first step, 6 after the second.
                EXPECT_EQ(world.List(slot::collision).size(), 3u * steps);
            }
        }
        EXPECT_EQ(steps, c.stepsToComplete) << c.spawnCount;
        EXPECT_EQ(world.State(), "complete");
        // The completing step empties the lists before it tests the walls, which leaves one set of
        // three and not the sum of all steps.
        EXPECT_EQ(world.List(slot::collision).size(), 3u) << "emptied, then the walls tested again";
        world.Step();
        EXPECT_TRUE(world.List(slot::collision).empty()) << "complete empties the lists once";
        // cleared_collision records that the emptying has been done, which is how complete does it
        // once and not in each step.
        EXPECT_EQ(world.Var(slot::cleared_collision), 1);
    }
}

TEST(WallControllerStep, AnyOtherStateRunsOnlyTheHardBodyCheck)
{
    WallWorld world;
    // An unspawned wall is waiting, so a state wrongly taken for active would show up as a spawn
    // call and a higher spawn_count.
    world.Add({64, 96, 33, 0, 0, 0, 0});
    world.HardBody(0, 0);
    world.Record();
    // "Active" with a capital is not "active": the comparison minds the case, so whoever sets the
    // state has to write it exactly.
    for (const char* state : {"queue", "Active", ""}) {
        world.SetState(state);
        world.Step();
    }
    // The state can also hold a number. It matches none of the texts and is treated like any
    // unknown state.
    Cell_Set(Self_Cell(world.controller, slot::state), 3.0);
    world.Step();
    EXPECT_TRUE(world.calls.empty());
    // The body was created after the controller, so the flag could only turn to 1 through the
    // steps above. They did run, although no script was called.
    EXPECT_EQ(world.Var(slot::hardmode), 1);
    EXPECT_EQ(world.Var(slot::spawn_count), 0);
}

}  // namespace
