/*
 * Checks how a single sprite derives its cull radius, bounding box and collision masks, without
 * the sprite table or image files. The tests fill the fields by hand, so width, height and
 * frameCount must match the bitmaps before a computing method runs. Masks arrive on two paths:
 * SetPackedMasks stores bits that ExpandMasks or Info(true) unfolds later, while BuildMasks,
 * SetPrecise and SetCollisionMask make them from bitmaps or shapes. The box mode decides whether
 * the inclusive box comes from pixels, the full image or the caller.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/sprite.h"
#include "draw_test_support.h"

namespace {

using draw_test::BitmapFromRows;
using draw_test::MaskRows;

TEST(SpriteTest, CullRadiusIsTheFarthestCornerRoundedUp)
{
    struct Case {
        int32_t width, height, originX, originY, radius;
    };
    // An exact distance must not gain a pixel: 3 x 4 gives 5, not 6. In the extreme case INT32_MAX
    // - INT32_MIN is 2^32 - 1, so the distance needs a wider type than int and a clamp before it
    // is stored.
    const Case cases[] = {
        {32, 32, 16, 16, 23},   // sqrt(512) = 22.6
        {10, 10, 0, 0, 15},     // sqrt(200) = 14.1
        {3, 4, 0, 0, 5},        // exactly 5
        {4, 3, 4, 3, 5},        // the origin in the far corner
        {8, 2, -6, 0, 15},      // origin outside: sqrt(14^2 + 2^2) = 14.1
        // A damaged container's extremes: the corner lies past what an int holds.
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},
        {INT32_MAX, 0, 0, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        CSprite sprite;
        sprite.width = c.width;
        sprite.height = c.height;
        sprite.originX = c.originX;
        sprite.originY = c.originY;
        sprite.ComputeCullRadius();
        EXPECT_EQ(sprite.cullRadius, c.radius) << c.width << "x" << c.height << " origin " << c.originX << "," << c.originY;
    }
}

TEST(SpriteTest, PackedMasksExpandRowByRowTopBitFirst)
{
    CSprite sprite;
    sprite.width = 10;
    sprite.height = 2;
    sprite.frameCount = 1;
    // Rows take two bytes each; pixel 8 is the top bit of a row's second byte.
    sprite.SetPackedMasks({0x00, 0x80, 0x81, 0x40}, 1);
    EXPECT_FALSE(sprite.MasksReady());
    EXPECT_EQ(sprite.Info(false).maskCount, 0);   // still packed

    const InstanceSpriteInfo info = sprite.Info(true);
    ASSERT_EQ(info.maskCount, 1);
    // In the second row 0x81 sets pixels 0 and 7, and 0x40 sets pixel 9. The low six bits of a
    // row's second byte are padding.
    EXPECT_EQ(MaskRows(info.masks[0], 10, 2), (std::vector<std::string>{"........#.", "#......#.#"}));
    EXPECT_TRUE(sprite.oneMaskPerFrame);
}

TEST(SpriteTest, OnePackedMaskServesEveryFrame)
{
    CSprite sprite;
    sprite.width = 3;
    sprite.height = 1;
    sprite.frameCount = 4;
    // 0xA0 is 1010 0000, so the three pixels are solid, clear, solid. One mask for four frames
    // makes oneMaskPerFrame false.
    sprite.SetPackedMasks({0xA0}, 1);
    sprite.ExpandMasks();
    EXPECT_EQ(sprite.MaskCount(), 1);
    EXPECT_FALSE(sprite.oneMaskPerFrame);
    EXPECT_EQ(MaskRows(sprite.Mask(0).data(), 3, 1), (std::vector<std::string>{"#.#"}));
}

TEST(SpriteTest, ShortPackedBlockExpandsOnlyWholeMasks)
{
    CSprite sprite;
    sprite.width = 8;
    sprite.height = 2;
    sprite.frameCount = 2;
    // A mask takes one byte for each of its two rows, so two masks need 4 bytes. From 3 bytes only
    // 3 / 2 = 1 expands; trusting the requested count would read past the block.
    sprite.SetPackedMasks({0xFF, 0x01, 0x80}, 2);   // one mask and half of the next
    sprite.ExpandMasks();
    ASSERT_EQ(sprite.MaskCount(), 1);
    EXPECT_EQ(MaskRows(sprite.Mask(0).data(), 8, 2), (std::vector<std::string>{"########", ".......#"}));
}

// A 6 x 4 run-time sprite whose two frames have transparent corners.
CSprite TwoFrameSprite()
{
    CSprite sprite;
    sprite.bitmaps.push_back(BitmapFromRows({"......", "..##..", "..#...", "......"}));
    sprite.bitmaps.push_back(BitmapFromRows({"......", "......", "...#..", "....#."}));
    sprite.width = 6;
    sprite.height = 4;
    sprite.frameCount = 2;
    return sprite;
}

TEST(SpriteTest, AutomaticBoxIsTheUnionOfTheVisiblePixels)
{
    CSprite sprite = TwoFrameSprite();
    sprite.ComputeBoundingBox();
    // Frame 0 covers x 2 to 3, y 1 to 2, and frame 1 covers x 3 to 4, y 2 to 3; one box serves
    // both.
    EXPECT_EQ(sprite.box, (InstanceBox{2, 1, 4, 3}));

    sprite.SetBoundingBoxMode(kBoxModeFullImage);
    EXPECT_EQ(sprite.box, (InstanceBox{0, 0, 5, 3}));

    sprite.SetBoundingBox({1, 1, 2, 2});   // not manual: ignored
    EXPECT_EQ(sprite.box, (InstanceBox{0, 0, 5, 3}));
    sprite.SetBoundingBoxMode(kBoxModeManual);
    EXPECT_EQ(sprite.box, (InstanceBox{0, 0, 5, 3}));   // manual keeps the box
    sprite.SetBoundingBox({1, 1, 2, 2});
    EXPECT_EQ(sprite.box, (InstanceBox{1, 1, 2, 2}));
    sprite.SetBoundingBoxMode(7);   // not a mode
    EXPECT_EQ(sprite.boxMode, kBoxModeManual);
    // Returning to automatic computes the box from the pixels again, so nothing of the manual box
    // remains.
    sprite.SetBoundingBoxMode(kBoxModeAutomatic);
    EXPECT_EQ(sprite.box, (InstanceBox{2, 1, 4, 3}));
}

TEST(SpriteTest, AutomaticBoxOfAVectorSpriteIsItsShapesBox)
{
    CSprite sprite;
    sprite.type = kSpriteTypeVector;
    sprite.vector = std::make_unique<VectorSpriteData>();
    sprite.vector->frames.resize(1);
    sprite.vector->minX = 2.7f;
    sprite.vector->minY = 1.2f;
    sprite.vector->maxX = 9.9f;
    sprite.vector->maxY = 7.5f;
    sprite.width = 12;
    sprite.height = 10;
    sprite.frameCount = 1;
    sprite.SetBoundingBoxMode(kBoxModeFullImage);
    EXPECT_EQ(sprite.box, (InstanceBox{0, 0, 11, 9}));
    sprite.SetBoundingBoxMode(kBoxModeAutomatic);
    EXPECT_EQ(sprite.box, (InstanceBox{2, 1, 9, 7})) << "each side truncated";

    // Without shapes: no frames give an empty box, an opaque sprite the whole frame, else it stays.
    sprite.vector->frames.clear();
    const struct {
        int32_t frames;
        bool transparent;
        InstanceBox box;
    } cases[] = {{0, true, {0, 0, 0, 0}}, {1, false, {0, 0, 11, 9}}, {1, true, {3, 3, 4, 4}}};
    for (const auto& c : cases) {
        // This box matches neither computed result, so it shows whether anything was written; only
        // the third case keeps it.
        sprite.box = {3, 3, 4, 4};
        sprite.frameCount = c.frames;
        sprite.transparent = c.transparent;
        sprite.ComputeBoundingBox();
        EXPECT_EQ(sprite.box, c.box) << c.frames << " frames, transparent " << c.transparent;
    }
}

TEST(SpriteTest, AutomaticBoxOfInvisibleFramesIsInsideOut)
{
    CSprite sprite;
    sprite.bitmaps.push_back(BitmapFromRows({"....", "...."}));
    sprite.width = 4;
    sprite.height = 2;
    sprite.frameCount = 1;
    sprite.ComputeBoundingBox();
    // With no visible pixel, left and top stand at the last column and row, and right and bottom
    // at 0. Code that uses a box has to expect left greater than right.
    EXPECT_EQ(sprite.box, (InstanceBox{3, 1, 0, 0}));
}

TEST(SpriteTest, GameDataFramesKeepTheirLoadedBox)
{
    CSprite sprite;
    sprite.width = 8;
    sprite.height = 8;
    sprite.frameEntries = {1234};
    sprite.frameCount = 1;
    sprite.box = {1, 2, 5, 6};
    // There are no bitmaps to search here, so the loaded box must survive; the full frame would be
    // 0, 0, 7, 7.
    sprite.ComputeBoundingBox();
    EXPECT_EQ(sprite.box, (InstanceBox{1, 2, 5, 6}));
}

TEST(SpriteTest, BuiltMasksFollowAlphaOnlyWhenPreciseAndTransparent)
{
    CSprite sprite = TwoFrameSprite();
    sprite.BuildMasks();
    ASSERT_EQ(sprite.MaskCount(), 2);
    EXPECT_EQ(MaskRows(sprite.Mask(1).data(), 6, 4), (std::vector<std::string>{"......", "......", "...#..", "....#."}));

    // SetPrecise acts at once: false drops the masks, true builds them again. The transparent
    // field is set directly below, so BuildMasks has to be called for it to count.
    sprite.SetPrecise(false);
    EXPECT_FALSE(sprite.MasksReady());
    sprite.SetPrecise(true);
    EXPECT_EQ(sprite.MaskCount(), 2);

    sprite.transparent = false;
    sprite.BuildMasks();
    EXPECT_FALSE(sprite.MasksReady());
    EXPECT_EQ(sprite.Info(true).maskCount, 0);   // no masks: the box decides
}

TEST(SpriteTest, MasksAreNotBuiltForGameDataFrames)
{
    CSprite sprite = TwoFrameSprite();
    // The bitmaps are still present, so the frame entries alone stop both ways of making masks.
    sprite.frameEntries = {100, 200};
    sprite.BuildMasks();
    EXPECT_FALSE(sprite.MasksReady());
    sprite.SetCollisionMask(true, kBoxModeFullImage, {}, MaskShape::Rectangle, 0);
    EXPECT_FALSE(sprite.MasksReady());
}

// No pixel is visible, so a solid mask pixel can only come from the requested shape.
CSprite BlankSprite(int32_t width, int32_t height)
{
    CSprite sprite;
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    sprite.bitmaps.push_back(BitmapFromRows(rows));
    sprite.width = width;
    sprite.height = height;
    sprite.frameCount = 1;
    return sprite;
}

TEST(SpriteTest, ShapedMasksFillTheirBox)
{
    struct Case {
        MaskShape shape;
        int32_t boxMode;
        InstanceBox box;
        std::vector<std::string> rows;
    };
    // Shapes are clipped to the frame: the box -4, 3, 9, 9 fills just rows 3 and 4. The ellipse
    // fits a centre of (2, 2) and radii of 2.5: pixel (1, 0) gives 0.16 + 0.64 = 0.8, inside, and
    // the corner 0.64 + 0.64 = 1.28, outside.
    const Case cases[] = {
        {MaskShape::Rectangle, kBoxModeManual, {1, 1, 3, 2}, {".....", ".###.", ".###.", ".....", "....."}},
        {MaskShape::Rectangle, kBoxModeManual, {-4, 3, 9, 9}, {".....", ".....", ".....", "#####", "#####"}},
        {MaskShape::Ellipse, kBoxModeFullImage, {}, {".###.", "#####", "#####", "#####", ".###."}},
        {MaskShape::Diamond, kBoxModeAutomatic, {}, {"..#..", ".###.", "#####", ".###.", "..#.."}},
    };
    for (const Case& c : cases) {
        CSprite sprite = BlankSprite(5, 5);
        sprite.SetCollisionMask(true, c.boxMode, c.box, c.shape, 0);
        ASSERT_EQ(sprite.MaskCount(), 1);
        EXPECT_EQ(MaskRows(sprite.Mask(0).data(), 5, 5), c.rows) << static_cast<int>(c.shape);
    }
}

TEST(SpriteTest, EllipseMaskOnTenByTen)
{
    // With an even size the centre is 4 rather than 4.5, so the ellipse misses row 9 although the
    // box reaches it. Mask elements are indexed by y x width + x.
    CSprite sprite = BlankSprite(10, 10);
    sprite.SetCollisionMask(true, kBoxModeFullImage, {}, MaskShape::Ellipse, 0);
    EXPECT_EQ(sprite.box, (InstanceBox{0, 0, 9, 9}));
    // Centre (4, 4), radii 4.5.
    EXPECT_EQ(sprite.Mask(0)[0], 0);        // (0, 0)
    EXPECT_EQ(sprite.Mask(0)[4], 1);        // (4, 0)
    EXPECT_EQ(sprite.Mask(0)[9 * 10 + 4], 0);   // (4, 9): 5 / 4.5 below the centre
    EXPECT_EQ(sprite.Mask(0)[8 * 10 + 4], 1);   // (4, 8)
}

TEST(SpriteTest, PreciseMaskComparesAlphaWithTheTolerance)
{
    CSprite sprite;
    CBitmap32 bitmap = CBitmap32::CreateFilled(3, 1, 0);
    // Full colour with zero alpha: the colour bits must stay out of the comparison, or this pixel
    // would pass a tolerance of 0.
    bitmap.At(0, 0) = 0x00FFFFFF;
    bitmap.At(1, 0) = 0x40000000;
    bitmap.At(2, 0) = 0xC0000000;
    sprite.bitmaps.push_back(bitmap);
    sprite.width = 3;
    sprite.height = 1;
    sprite.frameCount = 1;
    struct Case {
        uint32_t tolerance;
        std::string row;
    };
    // The tolerance is on the scale of the pixel's top byte, 0x40000000 for alpha 0x40, and an
    // equal alpha stays clear. The comparison must be unsigned, since 0xC0000000 would be negative
    // as a signed int.
    for (const Case& c : {Case{0, ".##"}, Case{0x40000000, "..#"}, Case{0xC0000000, "..."}}) {
        sprite.SetCollisionMask(true, kBoxModeFullImage, {}, MaskShape::Precise, c.tolerance);
        EXPECT_EQ(MaskRows(sprite.Mask(0).data(), 3, 1), std::vector<std::string>{c.row}) << c.tolerance;
    }
}

TEST(SpriteTest, SharedMasksAddFrameZeroToEveryFrame)
{
    CSprite sprite = TwoFrameSprite();
    // Frame 1's own pixels (3, 2) and (4, 3) are joined by frame 0's (2, 1), (3, 1) and (2, 2).
    // The second call rebuilds from the bitmaps, so the added pixels do not linger.
    sprite.SetCollisionMask(false, kBoxModeFullImage, {}, MaskShape::Precise, 0);
    ASSERT_EQ(sprite.MaskCount(), 2);
    EXPECT_EQ(MaskRows(sprite.Mask(1).data(), 6, 4), (std::vector<std::string>{"......", "..##..", "..##..", "....#."}));
    sprite.SetCollisionMask(true, kBoxModeFullImage, {}, MaskShape::Precise, 0);
    EXPECT_EQ(MaskRows(sprite.Mask(1).data(), 6, 4), (std::vector<std::string>{"......", "......", "...#..", "....#."}));
}

TEST(SpriteTest, ClearEmptiesAllButTheSpeed)
{
    CSprite sprite = TwoFrameSprite();
    sprite.speed = 12.0f;
    sprite.precise = false;
    sprite.boxMode = kBoxModeManual;
    sprite.originX = 3;
    sprite.SetPackedMasks({1, 2, 3}, 1);
    // The cleared width is 1, not 0. Packed masks have to go too, or a later expansion could bring
    // back masks of frames that are gone.
    sprite.Clear();
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_TRUE(sprite.bitmaps.empty());
    EXPECT_FALSE(sprite.HasPackedMasks());
    EXPECT_EQ(sprite.width, 1);
    EXPECT_TRUE(sprite.precise);
    EXPECT_EQ(sprite.boxMode, kBoxModeAutomatic);
    EXPECT_EQ(sprite.originX, 0);
    EXPECT_EQ(sprite.speed, 12.0f);
}

}  // namespace
