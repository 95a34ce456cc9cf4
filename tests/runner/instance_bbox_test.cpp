#include <gtest/gtest.h>

#include <cmath>

#include "core/instance.h"
#include "runner/load/game_options.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_geometry.h"
#include "instance_world.h"

namespace {

using instance_test::FakeWorld;
using instance_test::MakeInstance;

class InstanceBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.AddSprite(1, 32, 32, {0, 0, 31, 31}, 16, 16);
        world.AddSprite(2, 32, 32, {0, 0, 31, 31}, 0, 0);
        m_optionFlags = GameOptions_Get().flags;
        GameOptions_Get().flags &= ~kOptionCollisionTree;
    }

    void TearDown() override { GameOptions_Get().flags = m_optionFlags; }

    InstanceBox BoxOf(int32_t sprite, float x, float y, float xscale = 1, float yscale = 1, float angle = 0)
    {
        auto instance = MakeInstance(x, y);
        instance->spriteIndex = sprite;
        instance->imageXScale = xscale;
        instance->imageYScale = yscale;
        instance->imageAngle = angle;
        Compute_BoundingBox(*instance, false);
        EXPECT_FALSE(instance->bboxDirty);
        return instance->bbox;
    }

    FakeWorld world;
    uint32_t m_optionFlags = 0;
};

TEST_F(InstanceBoxTest, BoxesFromSpriteOriginScaleAndAngle)
{
    struct Case {
        const char* name;
        int32_t sprite;
        float x, y, xscale, yscale, angle;
        InstanceBox expected;
    } cases[] = {
        {"plain", 1, 100, 100, 1, 1, 0, {84, 84, 115, 115}},
        {"quarter turn", 1, 100, 100, 1, 1, 90, {84, 84, 115, 115}},
        {"eighth turn", 1, 100, 100, 1, 1, 45, {77, 77, 122, 122}},
        {"doubled", 1, 100, 100, 2, 2, 0, {68, 68, 131, 131}},
        {"mirrored", 2, 100, 100, -1, 1, 0, {68, 100, 99, 131}},
        {"flipped", 2, 100, 100, 1, -1, 0, {100, 68, 131, 99}},
        {"mirrored and turned", 2, 100, 100, -1, 1, 180, {100, 68, 131, 99}},
        // Ties go to the even neighbour: 100.5 -> 100, 132.5 -> 132; 101.5 -> 102, 133.5 -> 134.
        {"half pixel even", 2, 100.5f, 0, 1, 1, 0, {100, 0, 131, 31}},
        {"half pixel odd", 2, 101.5f, 0, 1, 1, 0, {102, 0, 133, 31}},
        {"negative half", 2, -0.5f, -1.5f, 1, 1, 0, {0, -2, 31, 29}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxOf(c.sprite, c.x, c.y, c.xscale, c.yscale, c.angle), c.expected) << c.name;
}

TEST_F(InstanceBoxTest, ArithmeticIsSinglePrecision)
{
    // Origin -5 at scale 0.1: 5 x 0.1f is 0.50000000745 exactly, which rounds to 0.5 as a float and
    // then to the even 0; in double precision it would round to 1.
    world.AddSprite(3, 32, 32, {0, 0, 31, 31}, -5, 0);
    const InstanceBox box = BoxOf(3, 0, 0, 0.1f, 1);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 3);   // 32 x 0.1f + 0.5 = 3.7 -> 4, minus 1
    EXPECT_EQ(BoxOf(3, 2, 0, 0.1f, 1).left, 2);
}

TEST_F(InstanceBoxTest, TruncatingCoordinateMode)
{
    GameOptions_Get().flags |= kOptionCollisionTree;
    EXPECT_EQ(BoxOf(2, 101.7f, -3.7f), (InstanceBox{101, -3, 132, 27}));
    GameOptions_Get().flags &= ~kOptionCollisionTree;
    EXPECT_EQ(BoxOf(2, 101.7f, -3.7f), (InstanceBox{102, -4, 133, 27}));
}

TEST_F(InstanceBoxTest, WithoutMaskSpriteTheBoxIsThePositionTruncated)
{
    auto instance = MakeInstance(10.7f, -3.7f);
    instance->preciseMask = true;
    Compute_BoundingBox(*instance, false);
    EXPECT_EQ(instance->bbox, (InstanceBox{10, -3, 10, -3}));
    EXPECT_FALSE(instance->preciseMask);
}

TEST_F(InstanceBoxTest, MaskIndexOverridesTheSpriteAndGivesThePreciseFlag)
{
    world.AddSprite(5, 8, 8, {2, 2, 5, 5}, 0, 0).info.precise = true;
    auto instance = MakeInstance(0, 0);
    instance->spriteIndex = 1;
    instance->maskIndex = 5;
    Compute_BoundingBox(*instance, false);
    EXPECT_EQ(instance->bbox, (InstanceBox{2, 2, 5, 5}));
    EXPECT_TRUE(instance->preciseMask);
}

TEST_F(InstanceBoxTest, TellsTheCollisionStructureOnlyWhenAsked)
{
    auto instance = MakeInstance(0, 0);
    Compute_BoundingBox(*instance, false);
    EXPECT_EQ(world.tree.boxUpdates, 0);
    Compute_BoundingBox(*instance, true);
    EXPECT_EQ(world.tree.boxUpdates, 1);
}

TEST_F(InstanceBoxTest, PreparationComputesOnlyDirtyBoxes)
{
    auto instance = MakeInstance(100, 100);
    instance->spriteIndex = 1;
    Instance_PrepareBox(*instance);
    EXPECT_EQ(instance->bbox, (InstanceBox{84, 84, 115, 115}));
    instance->x = 0;   // moved without the setter: the box stays until it is marked
    Instance_PrepareBox(*instance);
    EXPECT_EQ(instance->bbox.left, 84);
    Instance_SetPosition(*instance, 200, 100);
    Instance_PrepareBox(*instance);
    EXPECT_EQ(instance->bbox.left, 184);
}

TEST(InstanceBoxConversionTest, FloatToIntegerConversions)
{
    struct Case {
        float value;
        int32_t nearest, truncated, floored;
    } cases[] = {
        {2.5f, 2, 2, 2},
        {3.5f, 4, 3, 3},
        {-2.5f, -2, -2, -3},
        {-2.7f, -3, -2, -3},
        {-0.2f, 0, 0, -1},
        {2147483520.0f, 2147483520, 2147483520, 2147483520},
        {2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN},
        {-2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN},
        {NAN, INT32_MIN, INT32_MIN, INT32_MIN},
        {-INFINITY, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Float_ToInt32Nearest(c.value), c.nearest) << c.value;
        EXPECT_EQ(Float_ToInt32Trunc(c.value), c.truncated) << c.value;
        EXPECT_EQ(Float_ToInt32Floor(c.value), c.floored) << c.value;
    }
}

}  // namespace
