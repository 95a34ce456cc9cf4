#include <gtest/gtest.h>

#include "core/instance.h"
#include "runner/instances/instance_collision.h"
#include "runner/instances/instance_geometry.h"
#include "services/profiler.h"
#include "instance_world.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

constexpr int32_t kBlock = 1;      // 32 x 32, origin (16, 16), no masks: at (100, 100) box 84..115
constexpr int32_t kDot = 2;        // 4 x 4, origin (0, 0), precise, only pixel (1, 2) solid
constexpr int32_t kFrameless = 3;

class InstanceCollisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.AddSprite(kBlock, 32, 32, {0, 0, 31, 31}, 16, 16);
        instance_test::FakeSprite& dot = world.AddSprite(kDot, 4, 4, {0, 0, 3, 3}, 0, 0);
        dot.info.precise = true;
        dot.AddMask([](int32_t u, int32_t v) { return u == 1 && v == 2; });
        world.AddSprite(kFrameless, 4, 4, {0, 0, 3, 3}, 0, 0, 0);
    }

    instance_test::InstancePtr At(float x, float y, int32_t sprite, int32_t id = 100001)
    {
        auto instance = MakeInstance(x, y, id);
        instance->spriteIndex = sprite;
        return instance;
    }

    FakeWorld world;
};

TEST_F(InstanceCollisionTest, PointsOnTheBoxEdges)
{
    auto block = At(100, 100, kBlock);
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {
        {115, 100, true}, {115.99f, 100, true}, {116, 100, false}, {84, 100, true}, {83.99f, 100, false},
        {100, 84, true},  {100, 115.5f, true},  {100, 116, false}, {100, 83.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Instance_CollidePoint(*block, c.x, c.y, false), c.hit) << c.x << "," << c.y;
}

TEST_F(InstanceCollisionTest, PointNeedsAMaskSpriteWithFramesAndALiveInstance)
{
    auto none = At(100, 100, -1);
    EXPECT_FALSE(Instance_CollidePoint(*none, 100, 100, false));
    auto frameless = At(100, 100, kFrameless);
    EXPECT_FALSE(Instance_CollidePoint(*frameless, 101, 101, false));
    auto block = At(100, 100, kBlock);
    block->markedForDestruction = true;
    EXPECT_FALSE(Instance_CollidePoint(*block, 100, 100, false));
}

TEST_F(InstanceCollisionTest, PrecisePointReadsTheMask)
{
    auto dot = At(10, 20, kDot);
    EXPECT_TRUE(Instance_CollidePoint(*dot, 11, 22, true));
    EXPECT_TRUE(Instance_CollidePoint(*dot, 11.4f, 22.4f, true));   // positions go to the nearest pixel
    EXPECT_FALSE(Instance_CollidePoint(*dot, 11.6f, 22, true));
    EXPECT_FALSE(Instance_CollidePoint(*dot, 12, 22, true));
    EXPECT_TRUE(Instance_CollidePoint(*dot, 12, 22, false));
    // A sprite that is not precise answers from its box even when precision is asked for.
    world.sprites[kDot]->info.precise = false;
    EXPECT_TRUE(Instance_CollidePoint(*dot, 12, 22, true));
}

TEST_F(InstanceCollisionTest, Rectangles)
{
    auto block = At(100, 100, kBlock);
    EXPECT_TRUE(Instance_CollideRectangle(*block, 0, 0, 84, 84, false));
    EXPECT_FALSE(Instance_CollideRectangle(*block, 0, 0, 83.9f, 200, false));
    EXPECT_TRUE(Instance_CollideRectangle(*block, 200, 200, 115.5f, 115.5f, false));   // corners in any order
    EXPECT_FALSE(Instance_CollideRectangle(*block, 200, 200, 116, 116, false));

    auto dot = At(10, 20, kDot);
    EXPECT_TRUE(Instance_CollideRectangle(*dot, 11, 22, 11, 22, true));
    EXPECT_TRUE(Instance_CollideRectangle(*dot, 0, 0, 50, 50, true));
    EXPECT_FALSE(Instance_CollideRectangle(*dot, 12, 20, 13, 23, true));
    EXPECT_FALSE(Instance_CollideRectangle(*dot, 10, 23, 13, 30, true));
    EXPECT_TRUE(Instance_CollideRectangle(*dot, 12, 20, 13, 23, false));
}

TEST_F(InstanceCollisionTest, EllipsesSpareTheRoundedOffCorners)
{
    auto block = At(100, 100, kBlock);
    // Centre (120, 120) beside the box: the box corner (115, 115) lies inside the ellipse.
    EXPECT_TRUE(Instance_CollideEllipse(*block, 110, 110, 130, 130, false));
    // Centre (126.5, 126.5): the corner (115, 115) is outside the ellipse although the rectangles meet.
    EXPECT_TRUE(Instance_CollideRectangle(*block, 113, 113, 140, 140, false));
    EXPECT_FALSE(Instance_CollideEllipse(*block, 113, 113, 140, 140, false));
    // A centre level with the box is not rejected by the corners.
    EXPECT_TRUE(Instance_CollideEllipse(*block, 113, 90, 140, 110, false));
    // A degenerate ellipse is a rectangle.
    EXPECT_TRUE(Instance_CollideEllipse(*block, 115.2f, 0, 114.8f, 200, false));

    auto dot = At(10, 20, kDot);
    EXPECT_TRUE(Instance_CollideEllipse(*dot, 9, 20, 13, 24, true));    // (11, 22) is the centre
    EXPECT_FALSE(Instance_CollideEllipse(*dot, 7, 17, 11, 21, true));   // the solid pixel lies outside
}

TEST_F(InstanceCollisionTest, LinesAreClippedToTheBox)
{
    auto block = At(100, 100, kBlock);
    struct Case {
        float x1, y1, x2, y2;
        bool hit;
    } cases[] = {
        {0, 100, 200, 100, true},
        {0, 0, 200, 200, true},
        {200, 200, 0, 0, true},          // either direction
        {0, 0, 200, 50, false},          // passes above the box
        {60, 100, 100, 60, false},       // crosses the top-left corner's rectangle, not the box
        {0, 200, 83, 0, false},          // left of the box
        {100, 0, 100, 200, true},        // vertical
        {90, 90, 95, 95, true},          // inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(Instance_CollideLine(*block, c.x1, c.y1, c.x2, c.y2, false), c.hit)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;

    auto dot = At(10, 20, kDot);
    EXPECT_TRUE(Instance_CollideLine(*dot, 0, 22, 30, 22, true));
    EXPECT_TRUE(Instance_CollideLine(*dot, 11, 0, 11, 40, true));
    EXPECT_TRUE(Instance_CollideLine(*dot, 0, 11, 30, 41, true));    // through (11, 22)
    EXPECT_FALSE(Instance_CollideLine(*dot, 0, 12, 30, 42, true));   // one row lower
    EXPECT_TRUE(Instance_CollideLine(*dot, 0, 12, 30, 42, false));
}

TEST_F(InstanceCollisionTest, InstancesMeetWhenTheirBoxesOverlap)
{
    auto a = At(100, 100, kBlock, 100001);
    auto touching = At(131, 100, kBlock, 100002);   // box 115..146 shares column 115
    auto apart = At(132, 100, kBlock, 100003);
    EXPECT_TRUE(Collision_Instance(*a, *touching, false));
    EXPECT_TRUE(Collision_Instance(*touching, *a, true));   // no masks: every pixel counts
    EXPECT_FALSE(Collision_Instance(*a, *apart, false));
    EXPECT_FALSE(Collision_Instance(*a, *a, false));
    touching->markedForDestruction = true;
    EXPECT_FALSE(Collision_Instance(*a, *touching, false));

    auto spriteless = At(100, 100, -1, 100004);
    EXPECT_FALSE(Collision_Instance(*a, *spriteless, false));
}

TEST_F(InstanceCollisionTest, PreciseInstancesMeetOnlyWhereBothMasksAreSolid)
{
    auto first = At(10, 20, kDot, 100001);
    auto same = At(10, 20, kDot, 100002);
    auto shifted = At(11, 20, kDot, 100003);   // boxes overlap, solid pixels do not
    EXPECT_TRUE(Collision_Instance(*first, *same, true));
    EXPECT_FALSE(Collision_Instance(*first, *shifted, true));
    EXPECT_TRUE(Collision_Instance(*first, *shifted, false));

    // Against a sprite without masks, the dot's solid pixel decides.
    auto block = At(28, 38, kBlock, 100004);   // box 12..43, 22..53
    EXPECT_FALSE(Collision_Instance(*first, *block, true));
    Instance_SetPosition(*block, 27, 38);                 // box 11..42 covers (11, 22)
    EXPECT_TRUE(Collision_Instance(*first, *block, true));
}

// While the profiler records, each mask test of two instances is one "PreciseCollision" section;
// a test that the boxes or the precise flag settle opens none.
TEST_F(InstanceCollisionTest, EachMaskTestOfTwoInstancesIsOnePreciseCollisionSection)
{
    constexpr uint32_t kPreciseKey =
        uint32_t(ProfileCategory::Routine) << 28 | uint32_t(ProfileRoutine::PreciseCollision);
    auto first = At(10, 20, kDot, 100001);
    auto same = At(10, 20, kDot, 100002);
    auto shifted = At(11, 20, kDot, 100003);
    auto apart = At(60, 20, kDot, 100004);
    Profiler_ResetState();
    Profiler_Get().Start(nullptr, 0);
    Profiler_Get().SetEnabled(true);
    Profiler_Get().FrameBegin();
    EXPECT_TRUE(Collision_Instance(*first, *same, true));
    EXPECT_FALSE(Collision_Instance(*first, *shifted, true));
    EXPECT_TRUE(Collision_Instance(*first, *shifted, false));
    EXPECT_FALSE(Collision_Instance(*first, *apart, true));
    Profiler_Get().FrameEnd();
    uint64_t calls = 0;
    for (const ProfileNode& node : Profiler_Get().Nodes())
        if (node.key == kPreciseKey) calls += node.calls;
    Profiler_ResetState();
    EXPECT_EQ(calls, 2u);
}

TEST_F(InstanceCollisionTest, ScaledAndTurnedMasks)
{
    auto dot = At(10, 20, kDot);
    Instance_SetXScale(*dot, 2);
    Instance_SetYScale(*dot, 2);
    // Pixel (1, 2) now covers room 12..13 x 24..25.
    EXPECT_TRUE(Instance_CollidePoint(*dot, 13, 25, true));
    EXPECT_FALSE(Instance_CollidePoint(*dot, 11, 25, true));
    Instance_SetAngle(*dot, 90);
    // Turned a quarter counter-clockwise: pixel (u, v) covers room x = 10 + 2v.., y = 20 - 2u..
    EXPECT_TRUE(Instance_CollidePoint(*dot, 15, 17, true));
    EXPECT_FALSE(Instance_CollidePoint(*dot, 13, 25, true));
}

TEST_F(InstanceCollisionTest, PointInEllipse)
{
    const InstanceBox ellipse{0, 0, 20, 10};   // centre (10, 5), radii 10 and 5
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{10, 5, true}, {0, 5, true}, {20, 5, true}, {10, 0, true}, {0, 0, false}, {17, 8, true}, {18, 9, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Rect_PointInEllipse(ellipse, c.x, c.y), c.inside) << c.x << "," << c.y;
    // Radius 0 across: nothing is inside, not even the centre.
    EXPECT_FALSE(Rect_PointInEllipse({5, 0, 6, 10}, 5, 5));
}

}  // namespace
