// The zoom cameras on gamepad 0's face buttons, the pad table set by the test before each frame.
#include <gtest/gtest.h>

#include "camera_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using namespace camera_test;

// The view starts 1280 wide, but the first held step puts 640 on it and the zoom grows from there.
// The count of held steps leaves out the released frames, so 1486 is the number of steps with the
// button down.
TEST(HeldZoomCamera, ZoomsOnlyInHeldStepsAndReachesFullSizeInThe1486thHeldStep)
{
    CameraWorld world({.viewX = 320, .viewY = 180});
    SetGlobal(global::view_width, 5);
    CInstance* camera = world.Make(obj::obj_cameraZoomout_pressA);
    EXPECT_EQ(world.View().width, 1280) << "the create leaves the view alone";
    world.Pad(1, true);
    int held = 0;
    while (held < 3000 && world.View().width < 1920) {
        world.Frame();
        ++held;
        if (held == 1) {
            EXPECT_EQ(world.View().width, 640) << "the start block puts the start size on the view";
            EXPECT_EQ(world.View().x, 320);
            EXPECT_EQ(Global(global::view_width), 640);
        }
        // Released for a few steps now and then: nothing changes, not even the count.
        if (held % 200 == 0) {
            world.Pad(1, false);
            const ViewBox view = world.View();
            const double count = Var(camera, slot::count);
            const double factor = Var(camera, slot::zoom_multiplier);
            world.Frames(7);
            EXPECT_EQ(world.View().width, view.width);
            EXPECT_EQ(world.View().x, view.x);
            EXPECT_EQ(Var(camera, slot::count), count);
            EXPECT_EQ(Var(camera, slot::zoom_multiplier), factor);
            world.Pad(1, true);
        }
    }
    // The view reaches 1920 in the step before; the step after snaps it to full size.
    world.Frame();
    ++held;
    // The loop stops after 1485 held steps, when the view is at least 1920 wide, and the extra
    // frame above makes it 1486.
    EXPECT_EQ(held, 1486);
    EXPECT_EQ(world.View().width, 1920);
    EXPECT_EQ(world.View().height, 1080);
    EXPECT_EQ(Global(global::view_width), 1920);
    // The start is 640 wide with its left at 320, so its centre is 640. At full width the left has
    // moved to about 640 - 960 = -320.
    EXPECT_NEAR(world.View().x + 960, 320 + 320, 1.0) << "the centre of the 640 x 360 start stays";
    // This camera does not destroy itself at full size; further held steps keep the view as it is.
    world.Frames(50);
    EXPECT_EQ(world.View().width, 1920);
    EXPECT_EQ(world.CountOf(obj::obj_cameraZoomout_pressA), 1);
    EXPECT_EQ(TakeError(), "");
}

// The layer's total goes from 5 to 6 when the named camera's alarm runs. The view is full from the
// start, so each of the three held steps then takes one off: 6 - 3 = 3.
TEST(HeldZoomCamera, CountsItselfIntoTheLayerItNamesAndLayerZeroNamesNone)
{
    CameraWorld world({.viewWidth = 1920, .viewHeight = 1080});
    CInstance* layer = world.Make(obj::obj_layer);
    SetVar(layer, slot::totalObjects, 5);
    CInstance* unnamed = world.Make(obj::obj_cameraZoomout_pressA);
    CInstance* named = world.Make(obj::obj_cameraZoomout_pressA);
    EXPECT_EQ(Var(named, slot::layerID), 0);
    // The id has to be in place before alarm 0 runs, because that is when the camera adds itself
    // to the layer.
    SetVar(named, slot::layerID, double(layer->id));
    world.Frames(30);
    EXPECT_EQ(Var(named, slot::active), 1);
    EXPECT_EQ(Var(layer, slot::totalObjects), 6) << "alarm 0 of the named camera only";
    world.Pad(1, true);
    world.Frames(3);
    EXPECT_EQ(Var(layer, slot::totalObjects), 3) << "every held step at full size takes one off";
    EXPECT_EQ(Global(global::view_width), 1920);
    EXPECT_EQ(Var(unnamed, slot::active), 1);
    // A named layer that is gone changes nothing and raises nothing.
    Command_DestroyInstance(layer);
    // The button is still down, so both frames take the full-size path with an id that no longer
    // belongs to an instance.
    world.Frames(2);
    EXPECT_EQ(TakeError(), "");
}

// Face button 4 starts the zoom and face button 3 sets the view's object to the player camera
// without stopping the zoom. The create resizes the 1920 x 1080 view to 1280 x 720 and keeps its
// position.
TEST(PressZoomCamera, StartsOnFace4IgnoresASecondPressAndHandsTheViewOverOnFace3)
{
    CameraWorld world({.viewX = 100, .viewY = 60, .viewWidth = 1920, .viewHeight = 1080});
    SetGlobal(global::view_width, 5);
    CInstance* camera = world.Make(obj::obj_camera_pressA_zoomsout);
    EXPECT_EQ(world.View().width, 1280);
    EXPECT_EQ(world.View().x, 100);
    EXPECT_EQ(Global(global::view_width), 1280);
    world.Frames(10);
    EXPECT_EQ(world.View().width, 1280) << "idle until face button 4";
    EXPECT_EQ(Var(camera, slot::count), 10);
    world.Pad(4, true);
    // One frame with the button down is enough to start; the zoom goes on after the release.
    world.Frame();
    EXPECT_EQ(Var(camera, slot::active), 1);
    world.Pad(4, false);
    world.Frames(30);
    // The step count is 10 + 1 + 30 = 41 here. The two frames around the second press are steps 42
    // and 43, in which the factor must neither rise nor fall back to its start.
    const double factor = Var(camera, slot::zoom_multiplier);
    EXPECT_GT(world.View().width, 1280);
    world.Pad(4, true);
    world.Frame();
    world.Pad(4, false);
    world.Frame();
    EXPECT_EQ(Var(camera, slot::zoom_multiplier), factor) << "a second press restarts nothing";
    EXPECT_EQ(world.ViewReal(var::view_object), -1);
    world.Pad(3, true);
    world.Frame();
    EXPECT_EQ(world.ViewReal(var::view_object), obj::obj_player_camera);
    world.Pad(3, false);
    // No end: a minute later it is still zooming past 1920, and the count never cycles.
    world.Frames(3600);
    // The sum adds up the runs above: idle, first press, zoom, second press with its release, face
    // button 3 and the last minute, 3644 in all. Each frame counts once, whether the camera is
    // zooming or not.
    EXPECT_EQ(Var(camera, slot::count), 10 + 1 + 30 + 2 + 1 + 3600);
    const double width = world.View().width;
    EXPECT_GT(width, 19200);
    world.Frame();
    EXPECT_GT(world.View().width, width);
}

// The camera is put in mid-zoom first, so that a room start which reset nothing would show in the
// fields. The intro differs in the view alone: the stored size and the global width still come out
// as 1280 x 720 and 1280.
TEST(PressZoomCamera, EveryRoomStartRunsItsCreateAgainAndTheIntroShowsTheWholeRoom)
{
    struct Case {
        const char* room;
        ViewBox view;
    };
    for (const Case c : {Case{"room_art", {7, 8, 1280, 720}}, Case{"room_intro", {0, 0, 1920, 1080}}}) {
        SCOPED_TRACE(c.room);
        CameraWorld world({.room = c.room, .viewX = 7, .viewY = 8});
        CInstance* camera = world.Make(obj::obj_camera_pressA_zoomsout);
        world.Pad(4, true);
        world.Frames(40);
        world.Pad(4, false);
        // The global gets a foreign value and the view goes back to 7, 8, because the zoom has
        // moved it. The event must then rewrite the global, and keep 7, 8 in one room but use 0, 0
        // in the intro.
        SetGlobal(global::view_width, 5);
        world.SetView(var::view_xview, 7);
        world.SetView(var::view_yview, 8);
        // Other event 4 is the room start, performed directly on the living camera without a
        // change of room.
        Event_Perform(camera, camera, EventType::Other, 4);
        const ViewBox view = world.View();
        EXPECT_EQ(view.x, c.view.x);
        EXPECT_EQ(view.y, c.view.y);
        EXPECT_EQ(view.width, c.view.width);
        EXPECT_EQ(view.height, c.view.height);
        EXPECT_EQ(Var(camera, slot::active), 0);
        EXPECT_EQ(Var(camera, slot::count), 0);
        EXPECT_EQ(Var(camera, slot::zoom_multiplier), 1);
        EXPECT_EQ(Var(camera, slot::wv), 1280);
        EXPECT_EQ(Var(camera, slot::hv), 720);
        EXPECT_EQ(Global(global::view_width), 1280);
    }
}

}  // namespace
