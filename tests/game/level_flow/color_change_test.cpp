// The colour-change scene's controller, step by step in its 640 x 360 room: palette 49 at once,
// the even squares rising onto the middle line, the odd squares and the veil fading in, the
// circle made once, the fade to black and the move to the chapter 3 room.
#include <gtest/gtest.h>

#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "room_code_world.h"
#include "runner/instances/instance_commands.h"
#include "runner/rooms/rooms_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using room_world::Place;
using room_world::RoomCodeWorld;

// At 25 steps a second the scene's step counts turn into whole seconds: 175 steps are 7 s and 425
// are 17 s.
const Place kSceneRoom{.room = "room_color_change", .width = 640, .height = 360, .speed = 25};

double At(CInstance* self, int32_t array, int i) { return Cell_ElementReal(Self_Cell(self, array), Element(i)); }
double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
double Alarm(CInstance* self, int alarm) { return Builtin_Real(self, var::alarm, Element(alarm)); }

// Runs the step event alone. Alarms do not count down here, so a check after a step reads the
// value exactly as it was set.
void Step(CInstance* scene) { ksl_Object_obj_color_changer_control_Step_0(scene, scene); }

// The room code is an empty function; the controller is made by hand in the middle of the 640 x
// 360 room, at (320, 180).
CInstance* MakeScene(RoomCodeWorld& world)
{
    world.RunRoomCode([](CInstance*, CInstance*) {});
    return Command_CreateInstance(obj::obj_color_changer_control, 320, 180);
}

// obj_circleEnemy has no entry in this list; the tests check what the controller's step gives the
// circle.
const std::vector<std::pair<int32_t, room_world::Entry>> kCreates = {
    {obj::obj_color_changer_control, ksl_Object_obj_color_changer_control_Create_0}};

TEST(ColourChange, TheSceneStartsWithPalette49AndSevenSquaresInARow)
{
    RoomCodeWorld world(kSceneRoom, kCreates);
    // White beforehand, so the 0 checked below shows that creating the scene changed the colour.
    Room_Current()->colour = 0xFFFFFF;
    CInstance* scene = MakeScene(world);
    // The whole call log is compared: one palette call and nothing else.
    EXPECT_EQ(world.Calls(), "palettes");
    EXPECT_EQ(Global_Real(global::room_type), 49);
    EXPECT_EQ(Global_Real(global::room_type_transition_timer), 1);
    EXPECT_EQ(Room_Current()->colour, 0);
    EXPECT_EQ(scene->x, 320);
    EXPECT_EQ(scene->y, 180);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Spaced 80 apart, from 80 for square 0 to 560 for square 6, which leaves 80 free on both
        // sides of the 640 wide room.
        EXPECT_EQ(At(scene, slot::xx, i), (i + 1) * 80.0);
        // Odd squares already stand on the middle line at 180. Even ones wait below the 360 high
        // room at 405, 495, 585 and 675, so they arrive one after another.
        EXPECT_EQ(At(scene, slot::qm, i), i % 2 == 0 ? (i + 1) * 45.0 + 360 : 180.0);
        EXPECT_EQ(At(scene, slot::halfway, i), 0);
    }
    EXPECT_EQ(Var(scene, slot::square_size), 32);
    EXPECT_EQ(Var(scene, slot::square_speed), 1.5);
    for (int32_t zero : {slot::halfway_num, slot::alpha_squares, slot::spawn, slot::black, slot::black_trigger, slot::black_alpha})
        EXPECT_EQ(Var(scene, zero), 0) << zero;
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(ColourChange, TheEvenSquaresRiseOntoTheMiddleLineThenTheSquaresFadeInAndOneCircleComes)
{
    // Speed 60 instead of the scene's 25, so that the later switch to 25 can be seen.
    RoomCodeWorld world({.room = "room_color_change", .width = 640, .height = 360, .speed = 60}, kCreates);
    CInstance* scene = MakeScene(world);
    // The lowest square starts at 675 and needs (675 - 180) / 1.5 = 330 steps, the highest 150.
    for (int step = 1; step <= 150; ++step) Step(scene);
    // Square 0 has (405 - 180) / 1.5 = 150 steps to go, so it has just arrived. Its halfway mark
    // follows one step later, when the step event finds it on the line.
    EXPECT_EQ(At(scene, slot::qm, 0), 180);
    EXPECT_EQ(At(scene, slot::halfway, 0), 0);
    EXPECT_EQ(At(scene, slot::qm, 6), 675 - 150 * 1.5);
    Step(scene);
    EXPECT_EQ(At(scene, slot::halfway, 0), 1);
    EXPECT_EQ(At(scene, slot::qm, 0), 180);
    EXPECT_EQ(Var(scene, slot::halfway_num), 1);
    // Squares 2 and 4 arrive in steps 210 and 270 and are counted a step later. Square 6 arrives
    // in step 330 itself, so the count is still 3 until step 331.
    for (int step = 152; step <= 330; ++step) Step(scene);
    EXPECT_EQ(Var(scene, slot::halfway_num), 3);
    EXPECT_EQ(At(scene, slot::qm, 6), 180);
    Step(scene);
    EXPECT_EQ(Var(scene, slot::halfway_num), 4);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(At(scene, slot::qm, i), 180) << i;
    EXPECT_EQ(Room_Current()->speed, 60) << "the room keeps its speed while the squares rise";

    // alpha_squares grows by 1 / 150 a step at 25 steps a second, up to 2.
    Step(scene);
    EXPECT_EQ(Room_Current()->speed, 25);
    EXPECT_DOUBLE_EQ(Var(scene, slot::alpha_squares), 1.0 / 150);
    // Starts at 1 for the step already made above.
    int steps = 1;
    // Adding 1 / 150 again and again may end a hair below 2, hence the tolerance. The limit of
    // 1000 ends the loop if alpha_squares stops growing.
    while (Var(scene, slot::alpha_squares) < 2 - 1e-9 && steps < 1000) {
        Step(scene);
        ++steps;
    }
    EXPECT_EQ(steps, 300);
    // Reaching 2 does not make the circle yet; the step after it does.
    EXPECT_EQ(world.CountOf(obj::obj_circleEnemy), 0);
    Step(scene);
    // ASSERT, because the next lines use the circle's pointer and must not run without one.
    ASSERT_EQ(world.CountOf(obj::obj_circleEnemy), 1);
    CInstance* circle = world.FirstOf(obj::obj_circleEnemy);
    EXPECT_EQ(circle->x, 320);
    EXPECT_EQ(circle->y, 180);
    EXPECT_EQ(Var(circle, slot::cued), 1);
    EXPECT_EQ(Var(circle, slot::hor_speed), 0);
    EXPECT_DOUBLE_EQ(Var(circle, slot::alphaGrow), 1.0 / 150);
    EXPECT_EQ(Var(circle, slot::len), 32);
    EXPECT_EQ(Alarm(circle, 0), 600);
    EXPECT_EQ(Alarm(scene, 5), 425) << "seventeen seconds";
    // With alpha_squares full and the circle there, further steps make no second one. black stays
    // 0, since alarm 5 is never run here.
    for (int step = 0; step < 20; ++step) Step(scene);
    EXPECT_EQ(world.CountOf(obj::obj_circleEnemy), 1);
    EXPECT_EQ(Var(scene, slot::black), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(ColourChange, TheFadeToBlackStartsOnlyInTheScenesRoomAndLeavesForChapter3)
{
    struct Case {
        const char* room;
        double black;
    };
    for (const Case& c : {Case{"room_color_change", 1}, Case{"room_softgame_chapter3", 0}, Case{"room_intro", 0}}) {
        SCOPED_TRACE(c.room);
        RoomCodeWorld world({.room = c.room, .width = 640, .height = 360, .speed = 25}, kCreates);
        CInstance* scene = MakeScene(world);
        // The alarm's event is called directly, so the fade is tested without waiting out the rise
        // of the squares.
        ksl_Object_obj_color_changer_control_Alarm_5(scene, scene);
        EXPECT_EQ(Var(scene, slot::black), c.black);
        Step(scene);
        EXPECT_EQ(Alarm(scene, 4), c.black > 0.5 ? 175 : -1) << "seven seconds";
        EXPECT_EQ(Var(scene, slot::black_trigger), c.black);
        // The veil gains 1 / 125 a step, five seconds to full black at speed 25, which fits inside
        // the 175 steps before the room change.
        EXPECT_DOUBLE_EQ(Var(scene, slot::black_alpha), c.black / 125);
        // 9 differs from 175 and from -1, so if the step armed the alarm a second time, the check
        // below would see it.
        Builtin_SetReal(scene, var::alarm, 9, Element(4));
        Step(scene);
        EXPECT_EQ(Alarm(scene, 4), 9) << "the room change is scheduled once";
        EXPECT_DOUBLE_EQ(Var(scene, slot::black_alpha), 2 * c.black / 125);
    }
    RoomCodeWorld world(kSceneRoom, kCreates);
    CInstance* scene = MakeScene(world);
    ksl_Object_obj_color_changer_control_Alarm_4(scene, scene);
    EXPECT_EQ(GameState_Get().pendingRoomChange, game_room::room_softgame_chapter3);
    // Takes the request back, so no room change stays pending in the shared state after the test.
    GameState_Get().pendingRoomChange = -1;
}

// Outside the hard game no surface was made: the end of the room has none to free.
TEST(ColourChange, TheRoomsEndShowsTheBackgroundCirclesAgain)
{
    RoomCodeWorld world(kSceneRoom, kCreates);
    CInstance* scene = MakeScene(world);
    // Hidden first, so the check shows that the room's end makes them visible.
    world.circles->visible = false;
    ksl_Object_obj_color_changer_control_Other_5(scene, scene);
    EXPECT_TRUE(world.circles->visible);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

}  // namespace
