#include <gtest/gtest.h>

#include "runner/instances/instance_mask.h"
#include "instance_world.h"

namespace {

using instance_test::FakeSprite;

// A 6 x 4 sprite, origin (2, 1), two frames: frame 0 solid at (0, 0) and (5, 3), frame 1 solid on
// row 2.
FakeSprite MakeSprite()
{
    FakeSprite sprite;
    sprite.info.width = 6;
    sprite.info.height = 4;
    sprite.info.originX = 2;
    sprite.info.originY = 1;
    sprite.info.box = {0, 0, 5, 3};
    sprite.info.frameCount = 2;
    sprite.info.precise = true;
    sprite.AddMask([](int32_t u, int32_t v) { return (u == 0 && v == 0) || (u == 5 && v == 3); });
    sprite.AddMask([](int32_t, int32_t v) { return v == 2; });
    return sprite;
}

// The sprite placed at (x, y), unscaled and unturned, with its box.
InstancePlacement PlaceAt(int32_t x, int32_t y, int32_t frame = 0)
{
    InstancePlacement place;
    place.frame = frame;
    place.x = x;
    place.y = y;
    place.box = {x - 2, y - 1, x + 3, y + 2};
    return place;
}

TEST(InstanceMaskTest, MaskBytesArePixelsRowByRow)
{
    FakeSprite sprite = MakeSprite();
    const uint8_t* mask = sprite.info.masks[0];
    EXPECT_TRUE(Mask_IsSolid(sprite.info, mask, 0, 0));
    EXPECT_TRUE(Mask_IsSolid(sprite.info, mask, 5, 3));   // byte 23
    EXPECT_FALSE(Mask_IsSolid(sprite.info, mask, 1, 0));
    EXPECT_FALSE(Mask_IsSolid(sprite.info, mask, 6, 0));
    EXPECT_FALSE(Mask_IsSolid(sprite.info, mask, -1, 0));
    EXPECT_FALSE(Mask_IsSolid(sprite.info, mask, 0, 4));
}

TEST(InstanceMaskTest, FramesWrapAroundTheMasks)
{
    FakeSprite sprite = MakeSprite();
    // Room (50, 51) is pixel (2, 2) at (50, 50): solid only in frame 1.
    for (int32_t frame : {1, 3, -1, -3})
        EXPECT_TRUE(Mask_CollidePoint(sprite.info, PlaceAt(50, 50, frame), 50, 51)) << frame;
    for (int32_t frame : {0, 2, -2})
        EXPECT_FALSE(Mask_CollidePoint(sprite.info, PlaceAt(50, 50, frame), 50, 51)) << frame;
}

TEST(InstanceMaskTest, WithoutMasksTheBoxDecides)
{
    FakeSprite sprite = MakeSprite();
    sprite.info.maskCount = 0;
    sprite.info.masks = nullptr;
    EXPECT_TRUE(Mask_CollidePoint(sprite.info, PlaceAt(0, 0), 1000, 1000));
    EXPECT_TRUE(Mask_CollideRectangle(sprite.info, PlaceAt(0, 0), {0, 0, 1, 1}));
    EXPECT_TRUE(Mask_CollideLine(sprite.info, PlaceAt(0, 0), 0, 0, 3, 5));
}

TEST(InstanceMaskTest, RectangleAndEllipseAreas)
{
    FakeSprite sprite = MakeSprite();
    const InstancePlacement place = PlaceAt(10, 10);   // solid at room (8, 9) and (13, 12)
    EXPECT_TRUE(Mask_CollideRectangle(sprite.info, place, {8, 9, 8, 9}));
    EXPECT_TRUE(Mask_CollideRectangle(sprite.info, place, {12, 12, 20, 20}));
    EXPECT_FALSE(Mask_CollideRectangle(sprite.info, place, {9, 9, 12, 12}));
    EXPECT_FALSE(Mask_CollideRectangle(sprite.info, place, {0, 0, 7, 100}));   // outside the box
    // Ellipse of (6, 7)-(14, 13): centre (10, 10), radii 4 and 3; (13, 12) is inside, (8, 9) too.
    EXPECT_TRUE(Mask_CollideEllipse(sprite.info, place, {6, 7, 14, 13}));
    // Ellipse of (12, 9)-(14, 13): centre (13, 11), radii 1 and 2: (13, 12) inside.
    EXPECT_TRUE(Mask_CollideEllipse(sprite.info, place, {12, 9, 14, 13}));
    // Ellipse of (8, 9)-(13, 12): its rectangle holds both pixels, the ellipse neither.
    EXPECT_TRUE(Mask_CollideRectangle(sprite.info, place, {8, 9, 13, 12}));
    EXPECT_FALSE(Mask_CollideEllipse(sprite.info, place, {8, 9, 13, 12}));
}

TEST(InstanceMaskTest, LinesWalkTheLongerAxisEitherWay)
{
    FakeSprite sprite = MakeSprite();
    const InstancePlacement place = PlaceAt(10, 10);
    struct Case {
        int32_t x1, y1, x2, y2;
        bool hit;
    } cases[] = {
        {0, 12, 30, 12, true},   {30, 12, 0, 12, true},    // horizontal, both directions
        {0, 11, 30, 11, false},  {8, 0, 8, 20, true},       // vertical through (8, 9)
        {3, 6, 18, 18, false},   {18, 18, 3, 6, false},     // shallow diagonal passing between them
        {4, 5, 16, 15, true},    {16, 15, 4, 5, true},      // shallow diagonal reaching (13, 12)
        {11, 3, 15, 21, true},   {15, 21, 11, 3, true},     // steep, through (13, 12)
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mask_CollideLine(sprite.info, place, c.x1, c.y1, c.x2, c.y2), c.hit)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST(InstanceMaskTest, ScaledAndTurnedPoints)
{
    FakeSprite sprite = MakeSprite();
    InstancePlacement place = PlaceAt(10, 10);
    place.xscale = 2;
    place.yscale = 2;
    place.box = {6, 8, 17, 15};
    // Pixel (5, 3) covers room 16..17 x 14..15.
    EXPECT_TRUE(Mask_CollidePoint(sprite.info, place, 17, 15));
    EXPECT_FALSE(Mask_CollidePoint(sprite.info, place, 15, 15));
    place.xscale = -2;   // mirrored: pixel (5, 3) covers room 3..4
    EXPECT_TRUE(Mask_CollidePoint(sprite.info, place, 3, 15));
    place.xscale = 2;
    place.angle = 180;   // half a turn about the origin: pixel (0, 0) covers room 12..13 x 10..11
    EXPECT_TRUE(Mask_CollidePoint(sprite.info, place, 13, 11));
    EXPECT_FALSE(Mask_CollidePoint(sprite.info, place, 8, 9));
}

TEST(InstanceMaskTest, SpriteAgainstSprite)
{
    FakeSprite sprite = MakeSprite();
    const InstancePlacement a = PlaceAt(10, 10, 0);
    // Frame 1 (row 2 solid) placed so that its row 2 is room row 12, where frame 0 has (13, 12).
    EXPECT_TRUE(Mask_CollideSprites(sprite.info, a, sprite.info, PlaceAt(12, 11, 1)));
    EXPECT_FALSE(Mask_CollideSprites(sprite.info, a, sprite.info, PlaceAt(12, 10, 1)));
    // Twice as tall, placed at y = 10, the second sprite's row 2 covers room rows 12..13.
    InstancePlacement scaled = PlaceAt(12, 10, 1);
    scaled.yscale = 2;
    scaled.box = {10, 8, 15, 15};
    EXPECT_TRUE(Mask_CollideSprites(sprite.info, a, sprite.info, scaled));
    // A sprite without frames never collides.
    FakeSprite empty = MakeSprite();
    empty.info.frameCount = 0;
    EXPECT_FALSE(Mask_CollideSprites(sprite.info, a, empty.info, a));
}

}  // namespace
