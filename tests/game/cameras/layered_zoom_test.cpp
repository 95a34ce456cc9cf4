// The zoom cameras of the layered rooms: the centre camera gated by the running wall group's
// count, and the corner camera.
#include <gtest/gtest.h>

#include "camera_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using namespace camera_test;

// Returns the number of the step in which the last instance of the object went, counted from 1, or
// 0 when some are left after 5000 steps. A caller that expects a real step number therefore fails
// on a camera that does not end.
int StepsUntilGone(CameraWorld& world, int32_t object)
{
    for (int step = 1; step <= 5000; ++step) {
        world.Frame();
        if (world.CountOf(object) == 0) return step;
    }
    return 0;
}

// A group count of 1 opens the gate. The alarm is set to half a second, 30 steps at 60 and 60 at
// 120, but the end step does not scale with the speed, so each speed has its own expected number.
TEST(CentreZoomCamera, WithTheGateOpenFromTheStartItEndsOnTimeAndTakesItsItemOffTheGroup)
{
    struct Case {
        int speed;
        int endStep;
    };
    for (const Case c : {Case{60, 238}, Case{120, 337}}) {
        SCOPED_TRACE(c.speed);
        CameraWorld world({.speed = c.speed, .viewX = 300, .viewY = 200});
        CInstance* group = world.WallGroup(1);
        // A value that no camera would write makes the start's 1280 visible after the first step.
        SetGlobal(global::view_width, 5);
        CInstance* camera = world.Make(obj::obj_camera_1280to1920_multi);
        EXPECT_EQ(Alarm(camera, 0), c.speed / 2);
        double factor = 0;
        ViewBox before{};
        int step = 0;
        while (step < 1000 && world.CountOf(obj::obj_camera_1280to1920_multi) == 1) {
            // Factor and view are read before each frame because the camera is gone after the last
            // one. When the loop ends they hold the state just before the final step.
            factor = Var(camera, slot::zoom_multiplier);
            before = world.View();
            world.Frame();
            ++step;
            if (step == 1) {
                EXPECT_EQ(Global(global::view_width), 1280) << "the start sets the global size";
            }
        }
        EXPECT_EQ(step, c.endStep);
        if (c.speed == 60) {
            EXPECT_DOUBLE_EQ(factor, 68.5);
        }
        // The zoom itself has already reached or passed full width, still centred on 300 + 640 =
        // 940. The next step then puts exactly 1920 x 1080 on the view.
        EXPECT_GE(before.width, 1920);
        EXPECT_NEAR(before.x + before.width / 2, 300 + 640, 1e-3);
        EXPECT_EQ(world.View().width, 1920);
        EXPECT_EQ(world.View().height, 1080);
        EXPECT_EQ(Global(global::view_width), 1920);
        EXPECT_EQ(Global(global::view_height), 1080);
        EXPECT_EQ(Var(group, slot::active_walls), 0);
        EXPECT_EQ(TakeError(), "");
    }
}

// While the gate is closed the view, the factor and the stored width must stand still, and the
// step count must go on by one per frame.
TEST(CentreZoomCamera, AClosedGatePausesTheZoomWhileTheCountRunsOnAndReopeningRestartsFromTheView)
{
    CameraWorld world;
    CInstance* group = world.WallGroup(1);
    CInstance* camera = world.Make(obj::obj_camera_1280to1920_multi);
    world.Frames(40);
    SetVar(group, slot::active_walls, 2);
    // The camera needs one step to notice the new count, so the values to compare are taken after
    // this frame.
    world.Frame();
    const ViewBox paused = world.View();
    const double wv = Var(camera, slot::wv);
    const double factor = Var(camera, slot::zoom_multiplier);
    const double count = Var(camera, slot::count);
    world.Frames(20);
    EXPECT_EQ(world.View().width, paused.width);
    EXPECT_EQ(world.View().x, paused.x);
    EXPECT_EQ(Var(camera, slot::wv), wv);
    EXPECT_EQ(Var(camera, slot::zoom_multiplier), factor);
    EXPECT_EQ(Var(camera, slot::count), count + 20);
    EXPECT_EQ(Var(camera, slot::active), 0);

    // Sizes and a position that the camera would not produce are planted while it is paused. The
    // reopening step must reset the globals to 1280 x 720, take the position from the view, and
    // carry on with the width it had stored.
    SetGlobal(global::view_width, 1500);
    SetGlobal(global::view_height, 800);
    world.SetView(var::view_xview, 11);
    world.SetView(var::view_yview, 22);
    SetVar(group, slot::active_walls, 1);
    world.Frame();
    EXPECT_EQ(Global(global::view_width), 1280);
    EXPECT_EQ(Global(global::view_height), 720);
    EXPECT_EQ(world.View().x, 11) << "xv taken from the view";
    EXPECT_EQ(world.View().width, Single(wv));
}

// A count of 3 keeps the gate closed, yet the view is already at full size. The end test must
// therefore not depend on the gate, and ending takes one off the group: 3 becomes 2.
TEST(CentreZoomCamera, AlreadyFullWithTheGateClosedItEndsInItsFirstStepAndLowersTheCount)
{
    CameraWorld world({.viewWidth = 1920, .viewHeight = 1080});
    CInstance* group = world.WallGroup(3);
    world.Make(obj::obj_camera_1280to1920_multi);
    EXPECT_EQ(StepsUntilGone(world, obj::obj_camera_1280to1920_multi), 1);
    EXPECT_EQ(Var(group, slot::active_walls), 2);
    EXPECT_EQ(Global(global::view_width), 1920);
}

// Without a wall group there is no count to read. The camera must take that as closed, keep
// counting its steps and raise no error.
TEST(CentreZoomCamera, WithoutALevelControllerTheGateStaysClosed)
{
    CameraWorld world;
    CInstance* camera = world.Make(obj::obj_camera_1280to1920_multi);
    world.Frames(100);
    EXPECT_EQ(world.View().width, 1280);
    EXPECT_EQ(Var(camera, slot::active), 0);
    EXPECT_EQ(Var(camera, slot::count), 100);
    EXPECT_EQ(TakeError(), "");
}

// The create replaces the 1000 x 500 view by 1280 x 720 and keeps its left and top, 40 and 30.
// These must hold in every later step as well, the last one included, since this camera does not
// recentre.
TEST(CornerZoomCamera, SizesTheViewAtOnceStartsAtItsAlarmAndGrowsFromTheTopLeftCorner)
{
    CameraWorld world({.viewX = 40, .viewY = 30, .viewWidth = 1000, .viewHeight = 500});
    SetGlobal(global::view_width, 5);
    CInstance* camera = world.Make(obj::obj_camera_1280to1920_corner_multi);
    EXPECT_EQ(world.View().width, 1280);
    EXPECT_EQ(world.View().height, 720);
    EXPECT_EQ(Global(global::view_width), 1280);
    int firstZoomStep = 0;
    int step = 0;
    while (step < 1000 && world.CountOf(obj::obj_camera_1280to1920_corner_multi) == 1) {
        const double wv = Var(camera, slot::wv);
        world.Frame();
        ++step;
        // Zero means that no zoom step has been seen yet. Once the step is recorded the left side
        // ends the test early, so the camera is not read again here after the frame that removes
        // it.
        if (!firstZoomStep && Var(camera, slot::wv) != wv) firstZoomStep = step;
        ASSERT_EQ(world.View().x, 40);
        ASSERT_EQ(world.View().y, 30);
    }
    EXPECT_EQ(firstZoomStep, 30);
    EXPECT_EQ(step, 415);
    EXPECT_EQ(world.View().width, 1920);
    EXPECT_EQ(world.View().height, 1080);
    EXPECT_EQ(Global(global::view_height), 1080);
}

}  // namespace
