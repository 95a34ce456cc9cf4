// The credits camera shrinking view 0 to nothing and moving to the ending room.
#include <gtest/gtest.h>

#include "camera_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "core/pending_room_change.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
using namespace camera_test;

TEST(CreditsCamera, FollowsThePlayerSlowlyAndPutsTheFullSizeOnTheViewInItsFirstActiveStep)
{
    // The view's size is left out, so it starts at 1280 by 720, and the 1920 by 1080 read after
    // the frame shows that the camera has set it.
    CameraWorld world({.room = "room_credits", .width = 1920, .height = 1080, .speed = 30});
    CInstance* camera = world.Make(obj::obj_camera_zoom);
    EXPECT_EQ(world.ViewReal(var::view_object), obj::obj_player);
    EXPECT_EQ(world.ViewReal(var::view_hspeed), 1);
    EXPECT_EQ(world.ViewReal(var::view_vspeed), 1);
    EXPECT_EQ(Var(camera, slot::active), 0);
    world.Frame();
    EXPECT_EQ(world.View().width, 1920);
    EXPECT_EQ(world.View().height, 1080);
    // wv is already 0.08 down while the view still shows 1920: the view gets the size from before
    // the shrink.
    EXPECT_DOUBLE_EQ(Var(camera, slot::wv), 1919.92);
    EXPECT_EQ(world.View().x, 0) << "the view's left and top are not touched";
}

TEST(CreditsCamera, GoesToTheEndingRoomInTheStepTheViewIsNarrowerThan5)
{
    struct Case {
        int speed;
        int goesInStep;
    };
    for (const Case c : {Case{30, 961}, Case{60, 961}, Case{120, 961}, Case{25, 960}}) {
        SCOPED_TRACE(c.speed);
        CameraWorld world({.room = "room_credits", .width = 1920, .height = 1080, .speed = c.speed});
        CInstance* camera = world.Make(obj::obj_camera_zoom);
        int step = 0;
        bool cycled = false;
        double previousCounter = 0;
        int raisesInARow = 0;
        int mostRaisesInARow = 0;
        // The bound of 2000 ends the loop if no room change comes; the step count below then
        // fails.
        while (step < 2000 && world.PendingRoom() == kRoomChangeNone) {
            const double before = Var(camera, slot::zoom_multiplier);
            world.Frame();
            ++step;
            const double counter = Var(camera, slot::counter);
            // A fall in the counter marks its wrap. At speed 30 it goes from 449 to 120; at 120 it
            // would have to reach 1799, which 961 steps do not allow.
            if (counter < previousCounter) {
                cycled = true;
                EXPECT_EQ(previousCounter, c.speed * 15 - 1);
                EXPECT_EQ(counter, c.speed * 4);
            }
            previousCounter = counter;
            // Any change counts as a raise. At speed 25 the counter goes from 374 to 100, even to
            // even, which gives the run of two.
            raisesInARow = Var(camera, slot::zoom_multiplier) != before ? raisesInARow + 1 : 0;
            mostRaisesInARow = std::max(mostRaisesInARow, raisesInARow);
        }
        EXPECT_EQ(step, c.goesInStep);
        EXPECT_EQ(world.PendingRoom(), game_room::room_ending);
        EXPECT_EQ(cycled, c.speed * 15 < c.goesInStep);
        // At an odd speed the drop to an even count puts two raises in consecutive steps.
        EXPECT_EQ(mostRaisesInARow, c.speed % 2 == 0 ? 1 : 2);
        if (c.speed % 2 == 0) {
            // Both sizes are 0.2 percent of the full ones, so the view has kept its shape while
            // its width passed below 5.
            EXPECT_NEAR(world.View().width, 3.84, 1e-4);
            EXPECT_NEAR(world.View().height, 2.16, 1e-4);
            EXPECT_NEAR(Var(camera, slot::zoom_multiplier), 49, 1e-9);
        }
        EXPECT_EQ(TakeError(), "");
    }
}

}  // namespace
