// The zoom transition cameras stepped frame by frame through the runner's alarm and step passes,
// in rooms of the sizes they are made for.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using namespace camera_test;

// Runs frames until the instance is gone (at most `limit`); the number of the frame it went in,
// or 0 when it stayed.
int FramesUntilGone(CameraWorld& world, int32_t object, int limit)
{
    // The count is taken after each frame, so the lowest result for an instance that goes is 1 and
    // 0 stays free to mean that it stayed.
    for (int frame = 1; frame <= limit; ++frame) {
        world.Frame();
        if (world.CountOf(object) == 0) return frame;
    }
    return 0;
}

// The camera zooms from its creation on, widening a 64 x 36 view until it fills the 1280 x 720
// room. Every frame checks the raises of the factor, the centre and the overlay, and the end
// checks what is left on the view, the globals and the wall group.
TEST(ZoomOutCamera, OpensTheTrappedRoomAboutItsCentreAndEndsTheWallGroup)
{
    CameraWorld world({.room = "room_trapped1", .viewX = 608, .viewY = 302, .viewWidth = 64, .viewHeight = 36});
    CInstance* group = world.WallGroup(2);
    CInstance* camera = world.Make(obj::obj_camera_zoomout);
    EXPECT_EQ(world.View().width, 64);
    EXPECT_EQ(world.View().height, 36);
    EXPECT_EQ(Var(camera, slot::xv), 608);
    // The view was given a top of 302, but the camera starts from 342, since 342 + 18 = 360 is the
    // middle of the room. The left needs no such change: 608 + 32 = 640.
    EXPECT_EQ(Var(camera, slot::yv), 342);
    EXPECT_EQ(Alarm(camera, 0), 60);

    int endFrame = 0;
    int raises = 0;
    bool raisedAtCycle = false;
    double lastAlpha = 0;
    bool blackWhileAlphaAtLeastOne = true;
    for (int frame = 1; frame <= 2000 && !endFrame; ++frame) {
        // The values are read before the frame so that a raise shows as a difference across it.
        const double before = Var(camera, slot::zoom_multiplier);
        const double countBefore = Var(camera, slot::count);
        const double alphaBefore = Var(camera, slot::alpha);
        world.Frame();
        // The loop must leave before anything is read from the camera, which no longer exists at
        // this point.
        if (world.CountOf(obj::obj_camera_zoomout) == 0) {
            endFrame = frame;
            break;
        }
        const double count = Var(camera, slot::count);
        const bool raised = Var(camera, slot::zoom_multiplier) != before;
        // The raise is tied to the count after the step, in both directions: no raise between
        // multiples of 15 and none left out at a multiple.
        ASSERT_EQ(raised, std::fmod(count, 15.0) == 0) << "frame " << frame << ", count " << count;
        if (raised) {
            ++raises;
            EXPECT_DOUBLE_EQ(Var(camera, slot::zoom_multiplier) - before, 0.25);
        }
        // From 899 the count would reach 900 and goes back to 240. Both are multiples of 15, so
        // the raise belongs in that step and the test above holds with either value.
        if (raised && countBefore == 899) raisedAtCycle = true;
        const ViewBox view = world.View();
        ASSERT_NEAR(view.x + view.width / 2, 640, 1e-3) << "frame " << frame;
        ASSERT_NEAR(view.y + view.height / 2, 360, 1e-3) << "frame " << frame;
        // The overlay stays black for the first 90 zoom steps (alpha from 1.05 down by 1/1800).
        if (frame <= 90) blackWhileAlphaAtLeastOne = blackWhileAlphaAtLeastOne && alphaBefore >= 1.0;
        lastAlpha = Var(camera, slot::alpha);
    }
    EXPECT_TRUE(raisedAtCycle) << "a raise in the step where count goes from 900 back to 240";
    EXPECT_TRUE(blackWhileAlphaAtLeastOne);
    // The bounds fit together: going from 1.05 to 0.33 at 1 / 1800 a step takes 1296 steps, which
    // is 21.6 seconds and about 86 raises.
    EXPECT_GT(raises, 80);
    // About 22 seconds after creation.
    EXPECT_GE(endFrame, 21 * 60);
    EXPECT_LE(endFrame, 23 * 60);
    EXPECT_NEAR(lastAlpha, 0.33, 0.02);
    const ViewBox view = world.View();
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.y, 0);
    EXPECT_EQ(view.width, 1280);
    EXPECT_EQ(view.height, 720);
    EXPECT_EQ(Global(global::view_width), 1280);
    EXPECT_EQ(Global(global::view_height), 720);
    // The group started with 2, so 0 means that the camera clears the count and does not just take
    // one off.
    EXPECT_EQ(Var(group, slot::active_walls), 0);
    EXPECT_EQ(room_world::SlotText(group, slot::state), "\"destroy\"");
    EXPECT_EQ(TakeError(), "");
}

// A raise needs a count that is a whole multiple of a quarter of the speed. At 30 that quarter is
// 7.5, so the first whole count is 15; at 25 it is 6.25 and the first is 25. The slower rooms
// therefore raise less often than four times a second.
TEST(ZoomOutCamera, RaisesTheFactorOnlyAtWholeMultiplesOfAQuarterSecond)
{
    struct Case {
        int speed;
        double every;   // steps between raises
    };
    for (const Case c : {Case{60, 15}, Case{30, 15}, Case{120, 30}, Case{25, 25}}) {
        SCOPED_TRACE(c.speed);
        CameraWorld world({.room = "room_trapped1", .speed = c.speed, .viewWidth = 64, .viewHeight = 36});
        world.WallGroup(1);
        CInstance* camera = world.Make(obj::obj_camera_zoomout);
        std::vector<double> raisedAt;
        for (int frame = 1; frame <= 100; ++frame) {
            const double before = Var(camera, slot::zoom_multiplier);
            world.Frame();
            if (Var(camera, slot::zoom_multiplier) != before) raisedAt.push_back(Var(camera, slot::count));
        }
        // Without this the loop below would pass on an empty list.
        ASSERT_FALSE(raisedAt.empty());
        for (size_t k = 0; k < raisedAt.size(); ++k) EXPECT_EQ(raisedAt[k], c.every * double(k + 1));
    }
}

// The end still has to reach 1280 when there is no group to close, and looking for the group must
// raise no error.
TEST(ZoomOutCamera, WithoutARunningWallGroupItStillEndsTheZoom)
{
    CameraWorld world({.room = "room_trapped1", .viewWidth = 64, .viewHeight = 36});
    world.Make(obj::obj_camera_zoomout);
    EXPECT_GT(FramesUntilGone(world, obj::obj_camera_zoomout, 2000), 0);
    EXPECT_EQ(world.View().width, 1280);
    EXPECT_EQ(TakeError(), "");
}

// This camera has no target size. It ends itself in the step that makes the view wider than 96000
// and leaves that view as it is, so the size after the end is the oversized one.
TEST(EggCamera, WidensWithoutGoalAndGoesOnceWiderThan96000LeavingTheView)
{
    CameraWorld world({.room = "room_egg_large", .width = 5120, .height = 2880, .speed = 120, .viewX = 1920,
                       .viewY = 1080});
    CInstance* camera = world.Make(obj::obj_camera_zoomout_egg);
    world.Frames(119);
    EXPECT_EQ(world.View().width, 1280) << "waiting for its alarm: the view is not touched";
    EXPECT_EQ(Var(camera, slot::zoom_multiplier), 1);
    // The count runs during the wait, unlike the rooster camera's, which is why frame 120 falls on
    // a whole second of the count and raises the factor at once.
    EXPECT_EQ(Var(camera, slot::count), 119);
    // The alarm comes before the step of frame 120: that step zooms, and 120 is a whole second.
    world.Frame();
    // The factor has already gone up, but the left is still the start value: the first zoom step
    // puts the start on the view.
    EXPECT_EQ(world.View().x, 1920);
    EXPECT_EQ(Var(camera, slot::zoom_multiplier), 5.5);
    double widthBefore = 0;
    int frame = 0;
    while (frame < 20000 && world.CountOf(obj::obj_camera_zoomout_egg) == 1) {
        // Taken before each frame, so that after the loop it is the width one step before the end.
        // That one must still be within the limit.
        widthBefore = world.View().width;
        world.Frame();
        ++frame;
    }
    ASSERT_EQ(world.CountOf(obj::obj_camera_zoomout_egg), 0);
    EXPECT_LE(widthBefore, 96000);
    EXPECT_GT(world.View().width, 96000);
    EXPECT_NEAR(world.View().x + world.View().width / 2, 2560, 1.0);
    // About 66 seconds after creation at 120 steps per second.
    EXPECT_NEAR(120 + frame, 66 * 120, 2 * 120);
    EXPECT_EQ(TakeError(), "");
}

// The start is centred on the 5280 wide room: 2640 - 19200 / 2 = -6960. Afterwards the camera
// stays alive and turns from zooming to holding a minimum size.
TEST(TownCamera, NarrowsTo2560AndThenKeepsTheViewAtLeastThatWide)
{
    CameraWorld world({.room = "room_art", .width = 5280, .height = 2880});
    CInstance* camera = world.Make(obj::obj_camera_zoomin_town);
    EXPECT_EQ(world.View().width, 19200);
    EXPECT_EQ(world.View().x, -6960);
    int endFrame = 0;
    ViewBox last{};
    for (int frame = 1; frame <= 3000 && !endFrame; ++frame) {
        world.Frame();
        // The camera is not destroyed at its end, so the end is recognised by its active flag. The
        // first frame is exempt from that test, and the view is remembered for each frame before
        // the end.
        if (!Real_IsTrue(Var(camera, slot::active)) && frame > 1) endFrame = frame;
        else last = world.View();
    }
    // About 26 seconds at 60.
    EXPECT_NEAR(endFrame, 26 * 60, 60);
    const ViewBox view = world.View();
    EXPECT_EQ(view.width, 2560);
    EXPECT_EQ(view.height, 1440);
    EXPECT_GT(view.x, last.x) << "the end leaves the left where the last zoom step put it";
    // The end widens the view to 2560 without moving the left, which shifts the centre a little to
    // the right. If the last zoom step gave a width of 2550, its left would be 2640 - 1275 = 1365
    // and the new centre 1365 + 1280 = 2645.
    EXPECT_GT(view.x + view.width / 2, 2640);
    EXPECT_LT(view.x + view.width / 2, 2650);
    EXPECT_EQ(world.CountOf(obj::obj_camera_zoomin_town), 1);
    // Other code shrinks and moves the view after the end. One step brings the size back and
    // leaves the left at 17.
    world.SetView(var::view_wview, 1000);
    world.SetView(var::view_hview, 500);
    world.SetView(var::view_xview, 17);
    world.Frame();
    EXPECT_EQ(world.View().width, 2560);
    EXPECT_EQ(world.View().height, 1440);
    EXPECT_EQ(world.View().x, 17);
}

// Both cameras grow about 960, 540 and clamp in the step after the view has reached 1920. A width
// that went beyond it keeps its left, so a last width of 1930 with its left at -5 ends as -5 to
// 1915. The rooster camera also sets the globals and makes the credits.
TEST(WideningCameras, ClampTo1920By1080LeavingLeftAndTopAsTheLastStepSetThem)
{
    struct Case {
        int32_t object;
        bool setsGlobals;
        int from, to;   // the frames within which the end comes at 60
    };
    // The rooster camera's range is moved by the 120 frames it waits for its alarm.
    for (const Case c : {Case{obj::obj_camera_1280_1920, false, 60, 600}, Case{obj::obj_camera_rooster_1280to1920, true, 120 + 60, 120 + 420}}) {
        SCOPED_TRACE(c.object);
        CameraWorld world({.room = "rooster", .width = 1920, .height = 1080, .viewX = 320, .viewY = 180});
        world.Make(c.object);
        ViewBox last{};
        int endFrame = 0;
        for (int frame = 1; frame <= 2000 && !endFrame; ++frame) {
            // The view before the frame is kept, because the ending step changes the size and the
            // checks compare its left and top with the step before.
            last = world.View();
            world.Frame();
            if (world.CountOf(c.object) == 0) endFrame = frame;
        }
        EXPECT_GE(endFrame, c.from);
        EXPECT_LE(endFrame, c.to);
        EXPECT_GE(last.width, 1920);
        const ViewBox view = world.View();
        EXPECT_EQ(view.width, 1920);
        EXPECT_EQ(view.height, 1080);
        EXPECT_EQ(view.x, last.x);
        EXPECT_EQ(view.y, last.y);
        EXPECT_NEAR(last.x + last.width / 2, 960, 1e-3);
        EXPECT_EQ(Global(global::view_width), c.setsGlobals ? 1920 : 1280);
        EXPECT_EQ(Global(global::view_height), c.setsGlobals ? 1080 : 720);
        const bool credits = c.object == obj::obj_camera_rooster_1280to1920;
        EXPECT_EQ(world.CountOf(obj::obj_credits_control), credits ? 1 : 0);
        // The test for an instance keeps a failed count above from becoming a null dereference.
        if (credits && world.FirstOf(obj::obj_credits_control)) {
            EXPECT_EQ(world.FirstOf(obj::obj_credits_control)->x, 0);
            EXPECT_EQ(world.FirstOf(obj::obj_credits_control)->y, 0);
        }
    }
}

// The count stays 0 during the wait and is 1 after frame 120, so it counts zoom steps and not
// frames. The credits depend on the camera's destruction and not on a finished zoom.
TEST(RoosterCamera, WaitsTwoSecondsCountsOnlyItsZoomStepsAndStartsTheCreditsWheneverItGoes)
{
    CameraWorld world({.room = "rooster", .width = 1920, .height = 1080, .viewX = 100, .viewY = 50});
    CInstance* camera = world.Make(obj::obj_camera_rooster_1280to1920);
    EXPECT_EQ(Var(camera, slot::xv), 100);
    world.Frames(119);
    EXPECT_EQ(Var(camera, slot::count), 0);
    EXPECT_EQ(world.View().width, 1280);
    world.Frame();
    EXPECT_EQ(Var(camera, slot::count), 1);
    EXPECT_EQ(world.View().x, 100) << "the first zoom step puts the start values on the view";
    // Destroyed by other code in mid-zoom: the credits start all the same.
    Command_DestroyInstance(camera);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_camera_rooster_1280to1920), 0);
    EXPECT_EQ(world.CountOf(obj::obj_credits_control), 1);
}

TEST(ZoomCameras, AnAlarmOfAMemberThatStartsActiveChangesNothing)
{
    for (const int32_t object : {obj::obj_camera_zoomout, obj::obj_camera_1280_1920}) {
        SCOPED_TRACE(object);
        CameraWorld world({.room = "room_trapped1"});
        CInstance* camera = world.Make(object);
        EXPECT_EQ(Var(camera, slot::active), 1);
        // Running as many frames as the alarm holds makes it go off in the last of them. The flag
        // must still be 1 afterwards, so the alarm may set it but must not toggle it.
        world.Frames(int(Alarm(camera, 0)));
        EXPECT_EQ(Var(camera, slot::active), 1);
    }
}

}  // namespace
