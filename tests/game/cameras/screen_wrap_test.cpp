// The screen wrap controller over its three modes in a 1280 x 720 room.
#include <gtest/gtest.h>

#include "camera_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using namespace camera_test;

struct Point {
    double x, y;
};

// A body past an edge lands two pixels inside the opposite one, at 2 or at 1278 and 718. In the
// mixed modes one pair of edges also shifts the other axis by half the room, towards the side with
// space: 300 becomes 940 and 1000 becomes 360 in "vertical mixed", 500 becomes 140 in "horizontal
// mixed".
TEST(ScreenWrap, MovesTheBodiesByTheRuleOfItsMode)
{
    struct Case {
        const char* mode;
        Point from, to;
    };
    // The rows also fix the borders: 1279 wraps and 1278.5 does not. The mode is matched exactly,
    // so "Regular" with a capital moves nothing.
    const Case cases[] = {
        {"vertical mixed", {300, 719}, {940, 2}},
        {"vertical mixed", {1000, 0.5}, {360, 718}},
        {"vertical mixed", {1279, 100}, {2, 100}},
        {"horizontal mixed", {1279, 100}, {2, 460}},
        {"horizontal mixed", {0, 500}, {1278, 140}},
        {"horizontal mixed", {300, 719}, {300, 2}},
        {"regular", {1300, 800}, {2, 2}},
        {"regular", {1279, 1}, {2, 718}},
        {"regular", {1, 300}, {1278, 300}},
        {"regular", {1278.5, 719}, {1278.5, 2}},
        {"regular", {640, 360}, {640, 360}},
        {"diagonal", {1279, 719}, {1279, 719}},
        {"Regular", {1279, 719}, {1279, 719}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " from " + std::to_string(c.from.x) + ", " + std::to_string(c.from.y));
        CameraWorld world;
        CInstance* wrap = world.Make(obj::obj_screenwrap_controller);
        Cell_Set(Self_Cell(wrap, slot::mode), c.mode);
        CInstance* body = world.Make(obj::obj_player, c.from.x, c.from.y);
        // The controller's alarm takes 15 frames here, and the wrap happens in the 15th.
        world.Frames(15);
        EXPECT_EQ(body->x, float(c.to.x));
        EXPECT_EQ(body->y, float(c.to.y));
    }
}

TEST(ScreenWrap, NothingMovesInTheFirstQuarterSecond)
{
    for (const int speed : {120, 60, 30, 25}) {
        SCOPED_TRACE(speed);
        CameraWorld world({.speed = speed});
        CInstance* wrap = world.Make(obj::obj_screenwrap_controller);
        CInstance* body = world.Make(obj::obj_player, 1279, 300);
        const int delay = int(Alarm(wrap, 0));
        // The delay is a quarter of the speed rounded to a whole step: 30 / 4 = 7.5 gives 8 and 25
        // / 4 = 6.25 gives 6.
        EXPECT_EQ(delay, speed == 120 ? 30 : speed == 60 ? 15 : speed == 30 ? 8 : 6);
        world.Frames(delay - 1);
        EXPECT_EQ(body->x, 1279);
        // The alarm runs before the step of the same frame, so the body moves in the very frame
        // the alarm ends.
        world.Frame();
        EXPECT_EQ(body->x, 2);
    }
}

TEST(ScreenWrap, AWriteThroughTheSecondBodyReachesTheHardBodyAndAMissingBodyLeavesTheOther)
{
    CameraWorld world;
    CInstance* wrap = world.Make(obj::obj_screenwrap_controller);
    Cell_Set(Self_Cell(wrap, slot::mode), "regular");
    CInstance* second = world.Make(obj::obj_player2, 1300, 300);
    // At 50 this body is nowhere near an edge. It moves because the new x is written to
    // obj_player2 as a whole, which takes in its child object.
    CInstance* hard = world.Make(obj::obj_gelShape_2, 50, 300);
    world.Frames(15);
    EXPECT_EQ(second->x, 2);
    EXPECT_EQ(hard->x, 2) << "the first of them is read, and all are written";
    EXPECT_EQ(TakeError(), "");
}

TEST(ScreenWrap, AModeThatIsNoTextWrapsNothing)
{
    CameraWorld world;
    CInstance* wrap = world.Make(obj::obj_screenwrap_controller);
    // The body stands past two edges and gets more frames than the delay, so the numeric mode is
    // what keeps it in place.
    SetVar(wrap, slot::mode, 1);
    CInstance* body = world.Make(obj::obj_player, 1279, 719);
    world.Frames(20);
    EXPECT_EQ(body->x, 1279);
    EXPECT_EQ(body->y, 719);
}

}  // namespace
