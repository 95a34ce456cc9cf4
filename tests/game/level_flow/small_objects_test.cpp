// The level road's small objects in a playing room: the obstacle clearer and the one-shot timer
// of a wall group's fade-in.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "room_code_world.h"
#include "runner/instances/instance_commands.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using room_world::RoomCodeWorld;
using room_world::SlotText;

TEST(DestroyObstacles, EveryObstacleAndChildIsToldToGoAndTheClearerGoesAtOnce)
{
    // obj_aim_multi stands in for an obstacle kind: a child of the obstacle parent here.
    RoomCodeWorld world({.room = "room_art"}, {{obj::obj_destroy_obstacles, ksl_Object_obj_destroy_obstacles_Create_0}},
                        {{obj::obj_aim_multi, obj::obj_obstacle_parent}});
    // Neither the parent nor the child is given a state here, so the "destroy" found below must
    // come from the clearer.
    CInstance* parent = Command_CreateInstance(obj::obj_obstacle_parent, 10, 10);
    CInstance* child = Command_CreateInstance(obj::obj_aim_multi, 20, 20);
    // An object outside the obstacle family. Its state is written first, so that an unwanted
    // change would show.
    CInstance* other = Command_CreateInstance(obj::obj_line_enemy, 30, 30);
    Cell_Set(Self_Cell(other, slot::state), "active");
    // The bound Create event runs inside this call, which is why the results are checked without
    // running a frame.
    Command_CreateInstance(obj::obj_destroy_obstacles, 0, 0);
    EXPECT_EQ(SlotText(parent, slot::state), "\"destroy\"");
    EXPECT_EQ(SlotText(child, slot::state), "\"destroy\"");
    EXPECT_EQ(SlotText(other, slot::state), "\"active\"");
    EXPECT_EQ(world.CountOf(obj::obj_destroy_obstacles), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(WallFadeInTimer, TheAlarmMarksItsGroupOnItsControllerOnly)
{
    struct Case {
        const char* what;
        double group;     // _spawned
        bool controllerThere;
        double marked;    // group_fade[3] afterwards
    };
    // Each row changes one thing from the first: the second takes the group away, the third the
    // controller.
    const Case cases[] = {
        {"group 3", 3, true, 1},
        {"no group (-1)", -1, true, 0},
        {"a controller that is gone", 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomCodeWorld world({.room = "room_art", .speed = 120},
                            {{obj::obj_wall_fadein_timer, ksl_Object_obj_wall_fadein_timer_Create_0}});
        // Two instances of the same object, so a timer that marked every wall controller instead
        // of the one in its ID would be caught on the bystander.
        CInstance* controller = Command_CreateInstance(obj::obj_wall_controller, 0, 0);
        CInstance* bystander = Command_CreateInstance(obj::obj_wall_controller, 0, 0);
        // All 16 elements start at 0, so that each can be read back as a number and a single mark
        // stands out.
        for (CInstance* wall : {controller, bystander})
            for (int g = 0; g < 16; ++g) Cell_SetElement(Self_Cell(wall, slot::group_fade), Element(g), 0.0);
        CInstance* timer = Command_CreateInstance(obj::obj_wall_fadein_timer, 0, 0);
        // The Create event leaves -1, the same value the second case uses for no group.
        EXPECT_EQ(SlotText(timer, slot::_spawned), "-1");
        // 100999 serves as the id of a controller that does not exist in this world.
        Cell_Set(Self_Cell(timer, slot::ID), double(c.controllerThere ? controller->id : 100999));
        Cell_Set(Self_Cell(timer, slot::_spawned), c.group);
        // The alarm event is called directly, so the test does not depend on how long the timer
        // would wait.
        ksl_Object_obj_wall_fadein_timer_Alarm_0(timer, timer);
        for (int g = 0; g < 16; ++g) {
            EXPECT_EQ(Cell_ElementReal(Self_Cell(bystander, slot::group_fade), Element(g)), 0) << g;
            // Element 3 alone may differ. For group 3 with its controller there it is 1 and the
            // other 15 stay 0; in the other two cases all 16 stay 0.
            const double expected = g == 3 ? c.marked : 0.0;
            EXPECT_EQ(Cell_ElementReal(Self_Cell(controller, slot::group_fade), Element(g)), expected) << g;
        }
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
