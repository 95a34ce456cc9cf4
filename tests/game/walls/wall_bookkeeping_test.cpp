// Painted-wall bookkeeping: counts, finished groups opening their subgroups and closing, walls
// painted before the spawn walk registered them, the reversal of a paint and the wall activation.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
using wall_test::Wall;
using wall_test::WallWorld;

// Stands in for the walk over the walls: the script takes no wall argument, it works on the wall
// whose index is in the controller's variable i. That variable has to be set before the call, and
// index and lists must agree, so the wall has to come from world.Add first.
void Paint(WallWorld& world, int wall)
{
    world.Set(slot::i, wall);
    world.Run(ksl_Script_wall_painted_control);
}

// Two subgroups behind group 0 open in the order of group_sub, each animating its container with
// the controller's id; then group 0 closes. Group 12 opens its subgroup and stays active.
TEST(WallBookkeeping, AFinishedGroupOpensItsSubgroupsThenClosesBelowEleven)
{
    // master is the group whose last wall gets painted; staysActive says whether it is still
    // active afterwards. 10 and 12 lie on either side of the limit.
    struct Case {
        int master;
        bool staysActive;
    };
    for (const Case c : {Case{0, false}, Case{10, false}, Case{12, true}}) {
        WallWorld world;
        // The walls get their indices in order of Add, so last is 0, a 1, b 2 and d 3. The cast is
        // needed because a non-constant int may not narrow to double inside braces.
        const int last = world.Add({100, 100, 33, double(c.master)});
        const int a = world.Add({200, 100, 33, 3, 1, 0, 0});
        const int b = world.Add({240, 100, 33, 5, 1, 0, 0});
        const int d = world.Add({280, 100, 1, 5, 1, 0, 0});
        // One wall left to paint, so painting last takes the count from 1 to 0 and finishes the
        // group. With a higher count no subgroup would open.
        world.SetGroup(slot::group_num, c.master, 1);
        world.SetGroup(slot::group_active, c.master, 1);
        // No spawn walk runs in this test, so the containers that the opening reads are filled by
        // hand. Group 5 gets a square and a circle, to show that both shapes are animated when
        // their group opens.
        for (auto [group, wall] : {std::pair{3, a}, std::pair{5, b}, std::pair{5, d}}) {
            world.SetGroup(slot::group_master, group, c.master);
            Game_Call(world.controller, world.controller, game_function::ds_list_add,
                      world.Group(slot::group_container, group), wall);
        }
        // This order decides the order of the calls expected below: the walls of 3 come before
        // those of 5.
        for (double sub : {3, 5})
            Game_Call(world.controller, world.controller, game_function::ds_list_add,
                      world.Group(slot::group_sub, c.master), sub);
        // Recording starts after the setup, so the list of calls holds just what the paint causes.
        world.Record();
        Paint(world, last);
        const double id = world.controller->id;
        // Each call carries the wall's index and the controller's id. For master 0 the walls come
        // as 1, 2, 3: group 3 first, then the two walls of group 5 in container order.
        EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_animation),
                  (std::vector<std::vector<double>>{{double(a), id}, {double(b), id}, {double(d), id}}))
            << c.master;
        EXPECT_EQ(world.Group(slot::group_active, 3), 1);
        EXPECT_EQ(world.Group(slot::group_active, 5), 1);
        EXPECT_EQ(world.Group(slot::group_active, c.master), c.staysActive ? 1 : 0) << c.master;
        // Opening the subgroups handles other walls, but the caller goes on with the same wall
        // after the paint, so i has to come out as it went in.
        EXPECT_EQ(world.Var(slot::i), last) << "the painted wall is still the current one";
        EXPECT_EQ(world.At(slot::spawned, a), 1) << "the entry animation marks the released walls present";
    }
}

// Every paint books the wall: painted, outline 0, draw 1, both counts down, the group alpha up.
TEST(WallBookkeeping, APaintBooksTheWallAndRaisesTheGroupAlpha)
{
    WallWorld world;
    // Draw starts at 0 and outline at 1, the opposite of what a paint leaves, so the checks below
    // can't pass on untouched values.
    const int first = world.Add({100, 100, 33, 2, 0, 0, 1, 0, 1});
    const int second = world.Add({140, 100, 33, 2, 0, 0, 1, 0, 1});
    // The grid alarm that counts the walls is not run here, so both counts are set by hand to
    // match the two walls.
    world.Set(slot::active_walls, 2);
    world.SetGroup(slot::group_num, 2, 2);
    world.SetGroup(slot::group_active, 2, 1);
    Paint(world, first);
    EXPECT_EQ(world.At(slot::painted, first), 1);
    EXPECT_EQ(world.At(slot::outline, first), 0);
    EXPECT_EQ(world.At(slot::draw, first), 1);
    EXPECT_EQ(world.Var(slot::active_walls), 1);
    EXPECT_EQ(world.Group(slot::group_num, 2), 1);
    EXPECT_EQ(world.Group(slot::group_active, 2), 1) << "one wall still to paint";
    EXPECT_DOUBLE_EQ(world.Group(slot::group_alpha, 2), 0.01);
    Paint(world, second);
    // The step is 0.01 for each paint, added to what is there: 0 to 0.01 to 0.02. The second paint
    // also takes the group's count to 0, which closes the group.
    EXPECT_DOUBLE_EQ(world.Group(slot::group_alpha, 2), 0.02);
    EXPECT_EQ(world.Var(slot::active_walls), 0);
    EXPECT_EQ(world.Group(slot::group_active, 2), 0);
    EXPECT_EQ(world.At(slot::painted, second), 1);
}

// Walls painted before the spawn walk reached them.
TEST(WallBookkeeping, WallsPaintedBeforeTheyWereRegistered)
{
    WallWorld world;
    // The seventh value, 0, marks a wall as not spawned yet. That is what sends its paint through
    // the registration as well.
    const int square = world.Add({100, 100, 33, 0, 0, 0, 0});
    const int circle = world.Add({200, 100, 1, 0, 0, 0, 0});
    const int sub = world.Add({300, 100, 33, 4, 1, 0, 0});
    const int sub2 = world.Add({340, 100, 33, 4, 1, 0, 0});
    world.SetGroup(slot::group_num, 0, 5);
    // Group 4 belongs to master 2, and group_sub of 2 starts empty. The paint itself has to enter
    // the subgroup there.
    world.SetGroup(slot::group_master, 4, 2);
    world.Record();

    Paint(world, square);
    // The count goes 5 to 4 by the paint and back to 5 by the registration. Without the raise, a
    // wall the spawn walk had not counted yet would close its group too early.
    EXPECT_EQ(world.Group(slot::group_num, 0), 5) << "lowered by the paint, raised by the registration";
    EXPECT_EQ(world.GroupList(slot::group_container, 0), (std::vector<double>{double(square)}));
    EXPECT_EQ(world.At(slot::spawned, square), 1);
    EXPECT_EQ(world.Group(slot::group_active, 0), 1);
    EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_animation).size(), 1u) << "a square is animated";

    Paint(world, circle);
    EXPECT_EQ(world.Group(slot::group_num, 0), 5);
    // The container grows in the order of painting, with each wall entered once.
    EXPECT_EQ(world.GroupList(slot::group_container, 0), (std::vector<double>{double(square), double(circle)}));
    EXPECT_EQ(world.At(slot::spawned, circle), 1);
    EXPECT_EQ(world.CallsOf(ksl_Script_wall_spawn_animation).size(), 1u) << "a circle is not";

    Paint(world, sub);
    Paint(world, sub2);
    EXPECT_EQ(world.GroupList(slot::group_container, 4), (std::vector<double>{double(sub), double(sub2)}));
    // Two paints take the count from 0 to -2. It is not held at 0, so code that reads group_num
    // must be ready for negative values.
    EXPECT_EQ(world.Group(slot::group_num, 4), -2) << "a subgroup wall raises no count";
    // A subgroup wall is put in its container but stays unspawned, unlike the square and the
    // circle of group 0 above.
    EXPECT_EQ(world.At(slot::spawned, sub), 0);
    EXPECT_EQ(world.GroupList(slot::group_sub, 2), (std::vector<double>{4})) << "the subgroup joins its master once";
}

TEST(WallBookkeeping, UnpaintRestoresTheEntriesAndRaisesBothCountsEvenOnAnUnpaintedWall)
{
    WallWorld world;
    const int wall = world.Add({100, 100, 33, 6});
    world.Set(slot::active_walls, 1);
    world.SetGroup(slot::group_num, 6, 1);
    Paint(world, wall);
    EXPECT_EQ(world.Var(slot::active_walls), 0);
    // The first round reverses a real paint, the second meets a wall that is already unpainted.
    // The round number doubles as the expected count, since both counts start at 0 after the
    // paint.
    for (int round = 1; round <= 2; ++round) {
        HeldValue unused;
        ScriptValue controller = ScriptValue::MakeReal(world.controller->id);
        ScriptValue number = ScriptValue::MakeReal(wall);
        // Unlike the paint, the reversal gets its wall as an argument: the controller's id first,
        // then the wall's index.
        ScriptValue* arguments[] = {&controller, &number};
        ksl_Script_wall_unpaint_control(world.controller, world.controller, unused.value, 2, arguments);
        EXPECT_EQ(world.At(slot::painted, wall), 0);
        EXPECT_EQ(world.At(slot::outline, wall), 1);
        EXPECT_EQ(world.At(slot::draw, wall), 0);
        // Round 2 gives 2 for a single wall, as the script does not look at painted before it
        // counts. The counts match the walls only while a caller reverses each paint once.
        EXPECT_EQ(world.Var(slot::active_walls), round);
        EXPECT_EQ(world.Group(slot::group_num, 6), round);
    }
}

TEST(WallBookkeeping, ActivatingAWallShowsItAndGivesAnUnpaintedOneTheGlobalOutline)
{
    // 0 and 1 are the two states of painted; the outline afterwards depends on it.
    for (const double painted : {0.0, 1.0}) {
        WallWorld world;
        Cell_Set(Global_Cell(global_slot::outline_walls), 1.0);
        // The script works on a wall that is an instance of its own, with painted and outline in
        // its own variables and not in the controller's lists.
        CInstance* wall = Command_CreateInstance(game_object::obj_wall32_multi, 0, 0);
        Cell_Set(Self_Cell(wall, slot::painted), painted);
        // 0.4 differs from the global 1.0 set above, so the result shows whether the outline was
        // replaced or kept.
        Cell_Set(Self_Cell(wall, slot::outline), 0.4);
        wall->visible = false;
        HeldValue unused;
        ksl_Script_activate_wall(wall, wall, unused.value, 0, nullptr);
        EXPECT_TRUE(wall->visible);
        EXPECT_EQ(wall_test::VarOf(wall, slot::outline), painted > 0.5 ? 0.4 : 1.0);
    }
}

TEST(WallBookkeeping, AStringGroupAlphaIsARuntimeError)
{
    WallWorld world;
    event_test::ErrorsReturn errorsReturn;
    const int wall = world.Add({100, 100, 33, 1});
    // Element 1 is the group of the wall added above. Raising the alpha by 0.01 then means adding
    // a number to a text, which the runtime refuses with the message checked below.
    Cell_SetElement(Self_Cell(world.controller, slot::group_alpha), Element(1), "half");
    Paint(world, wall);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_NE(Error_LastText().find("unable to add a number to string"), std::string::npos) << Error_LastText();
}

}  // namespace
