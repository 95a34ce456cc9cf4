// The who-am-I zoom controller: the view closing in ever faster after a quarter second, the fade
// that follows, the room it leads to, and a start with a view already one pixel wide.
#include <gtest/gtest.h>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "game/story/story_newage_assets.h"
#include "core/pending_room_change.h"
#include "newage_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace asset = newage_asset;
namespace var = game_variable;
namespace room = game_room;
using namespace newage_test;

TEST(WhoAmIZoom, ClosesInFasterEverySecondThenFadesAndMovesOn)
{
    // One row is one full run of the zoom; next is the room that has to be pending when the run
    // ends.
    struct Case {
        const char* room;
        int speed;
        float viewWidth, viewHeight;
        int zoomSteps;   // steps from creation to the end of the zoom
        double multiplier;
        int32_t next;
    };
    // Both rows at 60 steps a second expect 695 steps although one view starts at 1920 x 1080 and
    // the other at 1280 x 720: the first zoom step writes the full size, so the starting size has
    // no effect on the count.
    const Case cases[] = {
        {"room_shmupsnake", 120, 1920, 1080, 983, 51, room::room_egg_large},
        {"room_shmupsnake", 60, 1920, 1080, 695, 69, room::room_egg_large},
        {"rooster", 60, 1280, 720, 695, 69, room::room_intro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " at " + std::to_string(c.speed));
        NewAgeWorld world({.room = c.room, .width = 2560, .height = 2560, .speed = c.speed, .viewX = 100, .viewY = 200,
                           .viewWidth = c.viewWidth, .viewHeight = c.viewHeight});
        CInstance* zoom = world.Make(asset::obj_control_whoami, 50, 50);
        // A quarter second in whole steps: 120 / 4 = 30 and 60 / 4 = 15.
        const int delay = c.speed / 4;
        EXPECT_EQ(Alarm(zoom, 0), delay);
        // Stops one frame short of the alarm, so that the single Frame below is the one in which
        // the zoom starts.
        world.Frames(delay - 1);
        EXPECT_EQ(world.View(var::view_wview), c.viewWidth) << "nothing before the delay";
        EXPECT_EQ(Var(zoom, slot::zoom_multiplier), 3) << "no speed-up while waiting";
        world.Frame();
        EXPECT_EQ(world.View(var::view_wview), 1920) << "the first zoom step writes the full size";
        EXPECT_EQ(world.View(var::view_hview), 1080);
        double previous = 1920;
        // The delay - 1 frames and the one after them have already run, so counting from delay
        // makes step the number of frames since creation, as zoomSteps expects.
        int step = delay;
        // The zoom reports its end by setting bg_active. The bound of 5000 lets a zoom that never
        // ends fail on the step count below instead of hanging the test.
        while (Var(zoom, slot::bg_active) == 0 && step < 5000) {
            world.Frame();
            ++step;
            const double width = world.View(var::view_wview);
            EXPECT_LE(width, previous);
            previous = width;
        }
        EXPECT_EQ(step, c.zoomSteps);
        EXPECT_EQ(Var(zoom, slot::zoom_multiplier), c.multiplier);
        const double width = world.View(var::view_wview);
        // The closing step overshoots: the width ends below zero, by less than 2, and is not
        // clamped.
        EXPECT_LT(width, 0);
        EXPECT_GT(width, -2);
        EXPECT_LT(world.View(var::view_hview), 0);
        EXPECT_EQ(world.View(var::view_xview), 100) << "the view's place stays";
        EXPECT_EQ(Alarm(zoom, 1), 4 * c.speed);
        // Alarm 1 was set to 4 s, 480 or 240 frames. All but the last of them pass here, so the
        // room change has to come from exactly the next Frame.
        world.Frames(4 * c.speed - 1);
        EXPECT_EQ(world.View(var::view_wview), width) << "kept until the room changes";
        EXPECT_NEAR(Var(zoom, slot::alpha), 1, 1e-9);
        EXPECT_EQ(world.PendingRoom(), kRoomChangeNone);
        world.Frame();
        EXPECT_EQ(world.PendingRoom(), c.next);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST(WhoAmIZoom, AViewOnePixelWideAtTheStartIsNotZoomed)
{
    // One pixel is the limit itself; zero and a negative width lie beyond it and have to take the
    // same path.
    for (const float startWidth : {1.0f, 0.0f, -3.0f}) {
        SCOPED_TRACE(startWidth);
        NewAgeWorld world({.room = "room_big", .width = 1920, .height = 1080, .speed = 120, .viewWidth = startWidth,
                           .viewHeight = 1080});
        CInstance* zoom = world.Make(asset::obj_control_whoami);
        world.Frame();
        EXPECT_EQ(Var(zoom, slot::bg_active), 1);
        // 4 s at 120 steps a second: the closing fade is timed from the very first step, without
        // the quarter-second delay.
        EXPECT_EQ(Alarm(zoom, 1), 480);
        // Runs well past frame 30, when the delay would have ended, to show that no zoom step
        // writes the view's size later either.
        world.Frames(100);
        EXPECT_EQ(world.View(var::view_wview), startWidth);
        EXPECT_EQ(world.View(var::view_hview), 1080);
        EXPECT_EQ(Var(zoom, slot::wv), 1920);
        EXPECT_EQ(Var(zoom, slot::zoom_multiplier), 3);
        EXPECT_EQ(TakeError(), "");
    }
}

}  // namespace
