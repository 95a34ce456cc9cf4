// Frames taken from pixels on the device: sprites and backgrounds made from surfaces and from the
// screen, frames added from either, and copies of game-data sprites and backgrounds read back from their pages.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "draw/background_table.h"
#include "draw/block_page_fixture.h"
#include "draw/sprite_table.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

// Pixels of frames and bitmaps are 0xAARRGGBB, while the clears in this file take 0xAABBGGRR:
// 0xFF0000FF clears to red, though as a pixel the same number is kBlue.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kClear = 0;

// The game state is shared by the whole program. Setting it to no application surface, with sizes
// of -1, keeps a surface recorded by one test from reaching another.
void ResetApplicationSurface()
{
    GameState_Get().applicationSurface = kNoApplicationSurface;
    GameState_Get().applicationSurfaceWidth = -1;
    GameState_Get().applicationSurfaceHeight = -1;
}

// Tests fill surfaces or the screen with known colours, capture them as sprites or backgrounds,
// and check the result either in the kept bitmap or by drawing it and reading the frame. Bitmaps
// show the captured alpha directly; drawing shows that a texture was made as well.
class CapturedFramesTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        // Done before the device starts, so that device setup does not see an application surface
        // left from before.
        ResetApplicationSurface();
        pixel_test::GlDeviceTest::SetUp();
        SpriteTable_Reset();
        BackgroundTable_Reset();
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    }
    void TearDown() override
    {
        // Both tables are emptied while the device is still up, because their entries own textures
        // on it.
        SpriteTable_Reset();
        BackgroundTable_Reset();
        pixel_test::GlDeviceTest::TearDown();
        ResetApplicationSurface();
    }

    // A surface of the size cleared to an opaque colour (0xAABBGGRR as the clear takes it).
    static int32_t FilledSurface(int32_t width, int32_t height, uint32_t clearColour)
    {
        const int32_t id = Surface_Create(width, height, -1);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        GR_D3D_Clear(clearColour, 1.0f, 0, 7);
        // The target has to go back before the caller draws, or later draws would land in this
        // surface and not in the frame that is read.
        EXPECT_TRUE(Surface_ResetTarget());
        return id;
    }

    // The block page's game data, the block trimmed into a 4 x 4 frame at (1, 1).
    std::vector<uint8_t> PageData()
    {
        // The frame is larger than the block, which leaves a clear border one pixel wide. A copy
        // must therefore decide whether it keeps that border, and sprites and backgrounds differ
        // in this.
        draw_test::BlockPage page = draw_test::MakeBlockPage({.x = 1, .y = 1, .frameWidth = 4, .frameHeight = 4});
        // The texture is remembered so that a test can free the page and show that a copy no
        // longer depends on it.
        pageTexture = page.texture;
        // The move is written out because a member of a local variable is not moved on return by
        // itself; without it the bytes would be copied.
        return std::move(page.data);
    }

    int32_t pageTexture = -1;
};

TEST_F(CapturedFramesTest, SpritesAndBackgroundsFromSurfaces)
{
    const int32_t red = FilledSurface(8, 4, 0xFF0000FF);
    const int32_t green = FilledSurface(4, 2, 0xFF00FF00);
    SpriteImageSettings settings;
    settings.precise = false;
    settings.keepAlpha = true;
    // The origin is the image's centre, 4 of 8 and 2 of 4, so a draw at (12, 12) covers columns 8
    // to 15 and rows 10 to 13.
    settings.originX = 4;
    settings.originY = 2;
    const int32_t sprite = Sprite_CreateFromSurface(red, 0, 0, 8, 4, settings, true);
    ASSERT_EQ(Sprite_Get(sprite)->frameCount, 1);
    EXPECT_EQ(Sprite_Get(sprite)->width, 8);
    EXPECT_EQ(Sprite_Get(sprite)->originX, 4);
    // The green surface becomes frame 1, stretched to 8 x 4.
    EXPECT_TRUE(Sprite_AddFromSurface(sprite, green, 0, 0, 4, 2, false, false));
    EXPECT_EQ(Sprite_Get(sprite)->frameCount, 2);
    EXPECT_FALSE(Sprite_AddFromSurface(sprite, 99, 0, 0, 4, 2, false, false)) << "no such surface";
    EXPECT_FALSE(Sprite_AddFromSurface(77, green, 0, 0, 4, 2, false, false)) << "no such sprite";
    const int32_t empty = Sprite_CreateFromSurface(99, 0, 0, 8, 4, settings, true);
    EXPECT_EQ(empty, sprite + 1) << "the slot is made even when nothing is read";
    EXPECT_EQ(Sprite_Get(empty)->frameCount, 0);

    // Reads 4 columns from column 6 of a surface 8 wide, so the last two lie outside. The
    // requested width of 4 is kept and the missing columns stay clear.
    const int32_t background = Background_CreateFromSurface(red, 6, 0, 4, 4, false, false, false);
    EXPECT_EQ(Background_Get(background)->width, 4);

    Sprite_Get(sprite)->DrawSimple(0, 12, 12);
    Sprite_Get(sprite)->DrawSimple(1, 30, 12);
    Background_Get(background)->Draw(40, 30);
    const pixel_test::Frame frame = Drawn();
    // The right and bottom bounds are exclusive: column 16 is the first one past the sprite, as
    // the next check confirms.
    EXPECT_TRUE(RectIs(frame, 8, 10, 16, 14, kRed));
    EXPECT_TRUE(PixelIs(frame, 16, 10, kClear));
    // Frame 1 was 4 x 2 in its surface; filling 8 x 4 here shows the stretch. Its left edge is 30
    // - 4 = 26.
    EXPECT_TRUE(RectIs(frame, 26, 10, 34, 14, kGreen));
    // Columns 6 and 7 of the surface, then what lies outside it (clear).
    EXPECT_TRUE(RectIs(frame, 40, 30, 42, 34, kRed));
    EXPECT_TRUE(RectIs(frame, 42, 30, 44, 34, kClear));
}

TEST_F(CapturedFramesTest, SpritesAndBackgroundsFromTheScreenTakeTheRectangleOfThePort)
{
    // A half-transparent red screen with a green 4 x 4 block at (6, 2); the port is 12 x 8.
    GR_D3D_Clear(0x800000FF, 1.0f, 0, 7);
    // A clear fills just the current viewport, which is how the green block gets its place and
    // size.
    GR_D3D_SetViewport(6, 2, 4, 4);
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 7);
    // The port must be set after the block is painted, since the captures below are cut to the
    // port in force when they run.
    GR_D3D_SetViewport(0, 0, 12, 8);
    constexpr uint32_t kHalfRed = 0x80FF0000;

    SpriteImageSettings settings;
    settings.precise = false;
    settings.keepAlpha = true;
    // The capture starts at column 4, so the green block at screen column 6 appears at column 2 of
    // the bitmap and fills 2 to 5 both ways. The checks below take its two corners and a pixel on
    // either side.
    const int32_t sprite = Sprite_CreateFromScreen(4, 0, 8, 8, settings, true);
    const CSprite& made = *Sprite_Get(sprite);
    ASSERT_EQ(made.frameCount, 1);
    ASSERT_EQ(made.bitmaps.size(), 1u);
    EXPECT_EQ(made.width, 8);
    EXPECT_EQ(made.bitmaps[0].At(1, 1), kHalfRed);
    EXPECT_EQ(made.bitmaps[0].At(2, 2), kGreen);
    EXPECT_EQ(made.bitmaps[0].At(5, 5), kGreen);
    EXPECT_EQ(made.bitmaps[0].At(6, 2), kHalfRed);
    // Cut to the port: from x 8 only 4 columns are left, stretched to the sprite's 8.
    EXPECT_TRUE(Sprite_AddFromScreen(sprite, 8, 0, 20, 8, false, false));
    EXPECT_EQ(Sprite_Get(sprite)->frameCount, 2);
    // The port is 12 wide, so column 12 is the first one outside and nothing is left to read.
    EXPECT_FALSE(Sprite_AddFromScreen(sprite, 12, 0, 4, 4, false, false)) << "wholly outside the port";
    EXPECT_FALSE(Sprite_AddFromScreen(sprite + 5, 0, 0, 4, 4, false, false)) << "no such sprite";
    // Row 8 is likewise the first below a port 8 high; the sprite gets its index but no frame.
    const int32_t empty = Sprite_CreateFromScreen(0, 8, 4, 4, settings, true);
    EXPECT_EQ(empty, sprite + 1) << "the slot is made even when nothing is read";
    EXPECT_EQ(Sprite_Get(empty)->frameCount, 0);

    // The alpha is kept only when asked.
    struct Case {
        bool keepAlpha;
        uint32_t expected;
    };
    // With alpha kept, the pixel stays 0x80FF0000; without, its alpha is raised to FF, giving
    // kRed.
    for (const Case& c : {Case{true, kHalfRed}, Case{false, kRed}}) {
        // Columns 0 to 4 are read. The green block begins at column 6, so the far corner (4, 2) is
        // still red.
        const int32_t background = Background_CreateFromScreen(-3, 0, 5, 3, false, false, false, c.keepAlpha);
        const CBackgroundImage& image = *Background_Get(background);
        EXPECT_EQ(image.width, 5) << "a negative x starts at 0 and keeps the width";
        EXPECT_EQ(image.height, 3);
        ASSERT_TRUE(image.Bitmap().IsValid());
        EXPECT_EQ(image.Bitmap().At(0, 0), c.expected) << "keep alpha " << c.keepAlpha;
        EXPECT_EQ(image.Bitmap().At(4, 2), c.keepAlpha ? kHalfRed : kRed);
    }
    const int32_t none = Background_CreateFromScreen(0, 8, 4, 4, false, false, false, true);
    // As with sprites, an index comes back though nothing was read; a width of 0 marks the empty
    // background.
    EXPECT_EQ(Background_Get(none)->width, 0);
}

TEST_F(CapturedFramesTest, ACopyOfAGameDataSpriteOwnsFramesReadFromItsPage)
{
    const std::vector<uint8_t> data = PageData();
    Sprite_MakeSlots(1);
    auto loaded = std::make_unique<CSprite>();
    loaded->width = loaded->height = 4;
    loaded->frameCount = 1;
    // The sprite holds an offset into the game data, not pixels, until the data is given to
    // Sprite_InitTextures.
    loaded->frameEntries = {draw_test::kBlockEntryOffset};
    Sprite_Fill(0, std::move(loaded), "spr_block");
    Sprite_InitTextures(ByteSpan{data.data(), data.size()});
    // Frames added to a sprite of the game data are refused.
    std::unique_ptr<TBitmap> image = Surface_CopyToBitmap(FilledSurface(2, 2, 0xFF0000FF), 0, 0, 2, 2);
    // Making sure the image exists shows that the refusal below is due to the sprite, not to a
    // failed surface copy.
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(Sprite_Get(0)->AddFrameFromBitmap(*image, false, false, true));

    const int32_t copy = Sprite_Duplicate(0);
    const CSprite& sprite = *Sprite_Get(copy);
    EXPECT_FALSE(sprite.FramesInGameData());
    ASSERT_EQ(sprite.bitmaps.size(), 1u);
    const CBitmap32& bitmap = sprite.bitmaps[0];
    // The bitmap has the size of the full 4 x 4 frame, not of the 2 x 2 block: the block sits at
    // (1, 1) to (2, 2) and the border is clear.
    ASSERT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(bitmap.At(1, 1), kRed);
    EXPECT_EQ(bitmap.At(2, 1), kGreen);
    EXPECT_EQ(bitmap.At(1, 2), kBlue);
    EXPECT_EQ(bitmap.At(2, 2), kWhite);
    EXPECT_EQ(bitmap.At(0, 0), kClear);
    EXPECT_EQ(bitmap.At(3, 3), kClear);
    ASSERT_EQ(sprite.textures.size(), 1u);

    // The copy draws from its own texture once the page is gone.
    Texture_Free(pageTexture);
    // Drawn at (10, 10), the block starts at (11, 11), so the border kept in the bitmap also shows
    // in the frame.
    Sprite_Get(copy)->DrawSimple(0, 10, 10);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 11, 11, kRed));
    EXPECT_TRUE(PixelIs(frame, 12, 12, kWhite));
    EXPECT_TRUE(PixelIs(frame, 10, 10, kClear));
}

TEST_F(CapturedFramesTest, ACopyOfAGameDataBackgroundOwnsItsPixels)
{
    const std::vector<uint8_t> data = PageData();
    Background_MakeSlots(1);
    auto loaded = std::make_unique<CBackgroundImage>();
    loaded->entryOffset = draw_test::kBlockEntryOffset;
    loaded->width = loaded->height = 4;
    Background_Fill(0, std::move(loaded), "bg_block");
    Background_InitTextures(ByteSpan{data.data(), data.size()});

    const int32_t copy = Background_Duplicate(0);
    const CBackgroundImage& background = *Background_Get(copy);
    EXPECT_FALSE(background.HasPage());
    ASSERT_TRUE(background.Bitmap().IsValid());
    // Unlike the sprite's copy, this one has the block at its top-left corner: the offset of (1,
    // 1) from the page entry does not appear in the pixels.
    EXPECT_EQ(background.Bitmap().At(0, 0), kRed);
    EXPECT_EQ(background.Bitmap().At(1, 1), kWhite);
    // A run-time copy has a texture of its own, so it can still be drawn after the page is freed.
    EXPECT_NE(background.Texture(), -1);

    Texture_Free(pageTexture);
    Background_Get(copy)->Draw(20, 20);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 20, 20, kRed));
    EXPECT_TRUE(PixelIs(frame, 21, 21, kWhite));
}

}  // namespace
