// The follow cameras' pan-speed ramp and hand-over of view 0, and the positional zoom's sizing.
#include <gtest/gtest.h>

#include <cmath>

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

// Each camera adds its increment once per step, starting from 1, so the rise of 7 takes 7 / 0.02 =
// 350 steps for the plain camera and 7 / 0.1 = 70 for the faster one. The faster one puts 8 on the
// view at its create, yet its first step still writes 1.
TEST(FollowCameras, RampThePanLimitFrom1To8InWholePixelsAndHandTheViewToThePlayerCamera)
{
    struct Case {
        int32_t object;
        double createSpeed;
        double increment;
        int rampSteps;   // steps until view_speed is within 1e-10 of 8
    };
    for (const Case c : {Case{obj::obj_camera_follow_multi, 1, 0.02, 350}, Case{obj::obj_camera_follow_multi_faster, 8, 0.1, 70}}) {
        SCOPED_TRACE(c.object);
        CameraWorld world({.viewWidth = 1280, .viewHeight = 720});
        // The player camera as its own create leaves it (that event is not bound here).
        CInstance* playerCamera = world.Make(obj::obj_player_camera, 5, 5);
        // These values differ from what a hand-over writes: inactive, a slow lerp, and a position
        // of 5, 5 well away from the player at 400, 300. A write by the follow camera therefore
        // shows up in the checks below.
        SetVar(playerCamera, slot::active, 0);
        SetVar(playerCamera, slot::lerpAmt, 1.0 / 240);
        SetVar(playerCamera, slot::xx, 5);
        SetVar(playerCamera, slot::qm, 5);
        world.Make(obj::obj_player, 400, 300);
        CInstance* camera = world.Make(c.object);
        EXPECT_EQ(world.ViewReal(var::view_hspeed), c.createSpeed);
        EXPECT_EQ(world.ViewReal(var::view_hborder), 640);
        EXPECT_EQ(world.ViewReal(var::view_vborder), 360);
        EXPECT_EQ(world.ViewReal(var::view_object), obj::obj_player_camera);
        EXPECT_EQ(Var(playerCamera, slot::active), 1);
        world.Frame();
        EXPECT_EQ(world.ViewReal(var::view_hspeed), 1) << "the first step puts 1 on the view";
        EXPECT_EQ(world.ViewReal(var::view_vspeed), 1);
        int step = 1;
        // Repeated addition of 0.02 or 0.1 is inexact in binary, so the ramp ends near 8 and needs
        // a tolerance. The cap of 1000 turns a stalled ramp into a failed step count instead of an
        // endless loop.
        while (step < 1000 && std::abs(Var(camera, slot::view_speed) - 8) > 1e-10) {
            world.Frame();
            ++step;
            const double speed = world.ViewReal(var::view_hspeed);
            // The instance keeps the fraction and the view gets it rounded: a held speed of 1.8
            // goes out as 2.
            ASSERT_EQ(speed, std::nearbyint(speed)) << "step " << step;
        }
        EXPECT_EQ(step, c.rampSteps);
        world.Frames(5);
        EXPECT_NEAR(Var(camera, slot::view_speed), 8, 1e-10) << "it stops growing";
        EXPECT_EQ(world.ViewReal(var::view_vspeed), 8);
        // Destroying the camera resets both pan speeds to -1 but leaves the view on the player
        // camera.
        Command_DestroyInstance(camera);
        EXPECT_EQ(world.ViewReal(var::view_hspeed), -1);
        EXPECT_EQ(world.ViewReal(var::view_vspeed), -1);
        EXPECT_EQ(world.ViewReal(var::view_object), obj::obj_player_camera);
        // The faster camera alone snaps the player camera onto the player when it goes, with a
        // lerp of 1 and the position 400, 300. Comparing each condition with this flag checks both
        // cases with the same two lines.
        const bool locked = c.object == obj::obj_camera_follow_multi_faster;
        EXPECT_EQ(Var(playerCamera, slot::lerpAmt) == 1, locked);
        EXPECT_EQ(playerCamera->x == 400 && Var(playerCamera, slot::qm) == 300, locked);
    }
}

TEST(FollowCameras, WithTwoTheLaterStepDecides)
{
    CameraWorld world;
    CInstance* slow = world.Make(obj::obj_camera_follow_multi);
    CInstance* fast = world.Make(obj::obj_camera_follow_multi_faster);
    // After 40 steps the slow camera holds 1 + 40 * 0.02 = 1.8, rounded to 2, and the fast one 1 +
    // 40 * 0.1 = 5.
    world.Frames(40);
    // Both write the speed they hold before they raise it; the faster camera's object steps later.
    const double written = std::nearbyint(Var(fast, slot::view_speed));
    // The two rounded speeds must differ here, or the last check could not tell which camera wrote
    // to the view last.
    ASSERT_NE(std::nearbyint(Var(slow, slot::view_speed)), written);
    world.Frame();
    EXPECT_EQ(world.ViewReal(var::view_hspeed), written);
}

TEST(FollowCameras, WithoutAPlayerCameraOrBodyNothingFails)
{
    CameraWorld world;
    world.Make(obj::obj_camera_follow_multi_faster);
    world.Frames(3);
    // The view is given the object index of the player camera even though no instance of it
    // exists.
    EXPECT_EQ(world.ViewReal(var::view_object), obj::obj_player_camera);
    EXPECT_EQ(TakeError(), "");
}

// The margins are 960 across and 540 down, added to the absolute distances. The axis that needs
// more room sets its own side and the other side follows from the ratio: 1000 apart across gives
// 1000 + 960 = 1960 wide and 1960 * 9 / 16 = 1102.5 high.
TEST(PositionalZoom, FramesBothBodiesInTheSixteenByNineShape)
{
    struct Case {
        const char* what;
        double dx, dy;
        double width, height;
    };
    const Case cases[] = {
        {"coincident", 0, 0, 960, 540},
        {"side by side", 1000, 0, 1960, 1102.5},
        {"one above the other", 0, 1000, 1540 * 1.777777, 1540},
        {"exactly 16 : 9", 160, 90, 1120, 630},
        {"the second to the upper left", -160, -300, 840 * 1.777777, 840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraWorld world;
        world.Make(obj::obj_player, 500, 500);
        world.Make(obj::obj_player2, 500 + c.dx, 500 + c.dy);
        CInstance* camera = world.Make(obj::obj_camera_positionalzoom);
        world.Frame();
        // The expected sizes are narrowed to single precision before the comparison. The factor
        // has to be 1.777777 as written: with a full 16 / 9 the 1540 high case would be about
        // 0.001 wider, enough to differ even as a float.
        EXPECT_EQ(world.View().width, Single(c.width));
        EXPECT_EQ(world.View().height, Single(c.height));
        EXPECT_EQ(Var(camera, slot::x_dist), std::abs(c.dx));
        EXPECT_EQ(world.View().x, 0) << "only the size changes";
    }
    EXPECT_EQ(Single(2737.77658), Single(1540 * 1.777777));
}

// The hard body stands 100 away and gives 100 + 960 = 1060, the ordinary second body 1000 away
// gives 1960. Switching the global between two frames of one world shows that the camera reads it
// in each step.
TEST(PositionalZoom, TheHardGameFramesTheHardBody)
{
    CameraWorld world;
    world.Make(obj::obj_player, 0, 0);
    world.Make(obj::obj_player2, 1000, 0);
    // This object is a child of obj_player2, so outside the hard game it is a candidate too. It is
    // made second, which leaves the body at 1000 as the first one found.
    world.Make(obj::obj_gelShape_2, 100, 0);
    world.Make(obj::obj_camera_positionalzoom);
    SetGlobal(global::hard_mode, 1);
    world.Frame();
    EXPECT_EQ(world.View().width, 1060);
    SetGlobal(global::hard_mode, 0);
    world.Frame();
    EXPECT_EQ(world.View().width, 1960) << "outside the hard game the first obj_player2 counts";
}

TEST(PositionalZoom, AMissingBodyLeavesTheViewSize)
{
    CameraWorld alone;
    alone.Make(obj::obj_player, 0, 0);
    alone.Make(obj::obj_camera_positionalzoom);
    // With no second body there is no distance to measure, so the step must leave the default 1280
    // x 720 untouched and raise no error.
    alone.Frame();
    EXPECT_EQ(alone.View().width, 1280);
    EXPECT_EQ(alone.View().height, 720);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
