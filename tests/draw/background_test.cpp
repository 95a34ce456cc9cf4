// Backgrounds: the table and its run-time backgrounds (files, colours, gradients, copies), and every
// way of drawing them, read back pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "container_writer/png_image.h"
#include "draw/background_table.h"
#include "draw/block_page_fixture.h"
#include "draw_console_lines.h"
#include "draw_game_folder.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/images/bitmap_loader.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "io/io_pass.h"
#include "io/save_area.h"

namespace {

namespace fs = std::filesystem;
using pixel_test::PixelIs;

// The two colour orders differ. Pixels read back from a frame are 0xAARRGGBB, so kRed has its FF
// in the third byte from the right and carries an opaque alpha; kClear has all four channels at 0,
// which is what an untouched pixel of the frame reads as.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kClear = 0;
// Colours handed to the background functions are 0xBBGGRR with no alpha byte: kScriptRed has its
// FF in the lowest byte. Passing kRed where kScriptRed belongs would draw another colour.
constexpr uint32_t kScriptWhite = 0xFFFFFF, kScriptRed = 0x0000FF, kScriptGreen = 0x00FF00, kScriptBlue = 0xFF0000;

// Bytes R, G, B, A in memory, as the PNG writer takes them.
uint32_t Rgba(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    // Red lands in the lowest byte, so Rgba(255, 0, 0, 255) is 0xFF0000FF, which a little-endian
    // machine stores as FF 00 00 FF. This is a third use of the same four channels and must not be
    // compared with frame pixels.
    return red | green << 8 | blue << 16 | alpha << 24;
}

// A PNG drawn as rows: r, g, b, w opaque colours, '.' clear.
std::vector<uint8_t> PicturePng(const std::vector<std::string>& rows)
{
    // Pixels are gathered row after row from the top, and a character that is not one of the four
    // letters becomes clear, not just '.'.
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row)
            pixels.push_back(c == 'r' ? Rgba(255, 0, 0, 255) : c == 'g' ? Rgba(0, 255, 0, 255)
                             : c == 'b' ? Rgba(0, 0, 255, 255) : c == 'w' ? Rgba(255, 255, 255, 255) : Rgba(0, 0, 0, 0));
    }
    // The width comes from the first row alone, so there must be at least one row and the rows
    // must be equally long; otherwise the pixel count would not match width times height.
    return container_writer::EncodePng(pixels, uint32_t(rows[0].size()), uint32_t(rows.size()));
}

// Joins a GL device with a game folder on disk. Tests make backgrounds in the table, draw them at
// pixel coordinates, and then take one Frame with Drawn() to compare against expected colours.
// Both the table and the folder are renewed around each test, which is why tests can rely on the
// first background made getting index 0.
class BackgroundTest : public pixel_test::GlDeviceTest, public draw_test::GameFolder {
protected:
    void SetUp() override
    {
        // The device comes up first because the graphics settings below, and the textures that
        // backgrounds make later, need it.
        pixel_test::GlDeviceTest::SetUp();
        BackgroundTable_Reset();
        // Without interpolation a scaled texel keeps its exact colour up to its edge; blended
        // edges would break the exact comparisons of stretched and tiled pictures.
        GR_D3D_SetTextureInterpolation(false);
        // The view starts at 0, 0 and has the size of the frame, so a background drawn at (2, 2)
        // has its corner on frame pixel (2, 2).
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        MakeGameFolder("backgrounds", "BackgroundGame");
    }
    void TearDown() override
    {
        // Run-time backgrounds own textures, so the table is emptied while the device is still
        // there; the device goes last, the reverse of SetUp.
        BackgroundTable_Reset();
        RemoveGameFolder();
        pixel_test::GlDeviceTest::TearDown();
    }

    // A background made from the picture through a file.
    CBackgroundImage& Picture(const std::vector<std::string>& rows)
    {
        // The rows go through the PNG encoder, the disk and the decoder, so tests using this
        // helper also cover loading from a file.
        WriteFile("picture.png", PicturePng(rows));
        // The first flag is false, so no colour is removed and a picture may have any colour at
        // its bottom-left pixel.
        const int32_t index = Background_Add("picture.png", false, false, true);
        // A fatal ASSERT returns from a void function only, so a helper that returns a reference
        // has to use EXPECT.
        EXPECT_GE(index, 0);
        return *Background_Get(index);
    }


};

// Checks the covered area by pairs of pixels just inside and just outside its edges. The plain 4 x
// 2 draw at (2, 2) fills columns 2 to 5 and rows 2 to 3, hence white at (5, 3) and clear at (6, 2)
// and (2, 4).
TEST_F(BackgroundTest, AColourBackgroundDrawsPlainScaledTurnedAndTinted)
{
    // White is the base colour because a tint multiplies: white times red gives pure red, so the
    // tint can be read straight from the frame.
    const int32_t index = Background_CreateColour(4, 2, kScriptWhite, true);
    CBackgroundImage& background = *Background_Get(index);
    EXPECT_EQ(background.width, 4);
    EXPECT_EQ(background.height, 2);
    EXPECT_TRUE(background.Draw(2, 2));
    // Scaled by 2 and 3, the 4 x 2 image becomes 8 x 6 and fills columns 10 to 17 and rows 2 to 7.
    EXPECT_TRUE(background.DrawExt(10, 2, 2, 3, 0, kScriptRed, 1));
    // The turn is about the top-left corner at (30, 10): the image's right side points up and its
    // bottom side points right, so it fills columns 30 to 31 and rows 6 to 9, above the given
    // position.
    EXPECT_TRUE(background.DrawExt(30, 10, 1, 1, 90, kScriptGreen, 1));   // a quarter turn counter-clockwise
    const pixel_test::Frame frame = Drawn();
    for (auto [x, y, colour] : {std::tuple{2, 2, kWhite}, {5, 3, kWhite}, {6, 2, kClear}, {2, 4, kClear},
                                {10, 2, kRed}, {17, 7, kRed}, {18, 2, kClear}, {10, 8, kClear},
                                {30, 6, kGreen}, {31, 9, kGreen}, {32, 9, kClear}, {30, 10, kClear}, {30, 5, kClear}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << x << ", " << y;
}

TEST_F(BackgroundTest, GradientsRunFromTheFirstColourToTheSecond)
{
    // The fifth argument picks the direction: 0 runs from left to right, 1 from top to bottom.
    const int32_t across = Background_CreateGradient(16, 4, kScriptRed, kScriptBlue, 0, false);
    const int32_t down = Background_CreateGradient(4, 16, kScriptRed, kScriptBlue, 1, false);
    Background_Get(across)->Draw(0, 0);
    Background_Get(down)->Draw(20, 0);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 0, 0, kRed));
    EXPECT_TRUE(PixelIs(frame, 15, 3, 0xFF1000EF, 1));   // 15/16 of the way
    // Column 8 of 16 is halfway, 127.5 in red and in blue, which may round either way; the last
    // argument allows a difference of 1 per channel.
    EXPECT_TRUE(PixelIs(frame, 8, 1, 0xFF800080, 1));
    EXPECT_TRUE(PixelIs(frame, 22, 0, kRed));
    // The last row, like the last column above, is 15/16 of the way: blue is 239 (0xEF) and red 16
    // (0x10). The second colour itself is never quite reached.
    EXPECT_TRUE(PixelIs(frame, 21, 15, 0xFF1000EF, 1));
}

TEST_F(BackgroundTest, StretchedPartAndGeneralForms)
{
    // Quadrants 2 x 2: red, green / blue, white.
    CBackgroundImage& quadrants = Picture({"rrgg", "rrgg", "bbww", "bbww"});
    // The whole 4 x 4 image is fitted into 8 x 6, so a quadrant becomes 4 x 3: red ends at column
    // 5 and row 4, green starts at column 6 and blue at row 5.
    EXPECT_TRUE(quadrants.DrawStretched(2, 2, 8, 6, kScriptWhite, 1));
    // Takes the 2 x 2 part at (2, 2), the white quadrant, and doubles it, filling columns 14 to 17
    // and rows 2 to 5.
    EXPECT_TRUE(quadrants.DrawPart(2, 2, 2, 2, 14, 2, 2, 2, kScriptWhite, 1));
    // The same white part at its own size and without a turn. The four corner colours are equal,
    // so the tint is even across the quad.
    EXPECT_TRUE(quadrants.DrawGeneral(2, 2, 2, 2, 22, 2, 1, 1, 0, kScriptBlue, kScriptBlue, kScriptBlue, kScriptBlue, 1));
    const pixel_test::Frame frame = Drawn();
    for (auto [x, y, colour] : {std::tuple{2, 2, kRed}, {5, 4, kRed}, {6, 2, kGreen}, {9, 4, kGreen}, {2, 5, kBlue},
                                {9, 7, kWhite}, {10, 2, kClear}, {2, 8, kClear}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << "stretched " << x << ", " << y;
    EXPECT_TRUE(PixelIs(frame, 14, 2, kWhite));
    EXPECT_TRUE(PixelIs(frame, 17, 5, kWhite));
    EXPECT_TRUE(PixelIs(frame, 18, 2, kClear));
    // The white quadrant tinted blue.
    EXPECT_TRUE(PixelIs(frame, 22, 2, kBlue));
    EXPECT_TRUE(PixelIs(frame, 23, 3, kBlue));
    EXPECT_TRUE(PixelIs(frame, 24, 2, kClear));

    // A width of 0 or a negative height must produce no geometry. Counting triangles proves this
    // more directly than pixels, which an empty quad would leave unchanged as well.
    EXPECT_EQ(TrianglesOf([&] { quadrants.DrawStretched(2, 2, 0, 6, kScriptWhite, 1); }), 0);
    EXPECT_EQ(TrianglesOf([&] { quadrants.DrawStretched(2, 2, 6, -1, kScriptWhite, 1); }), 0);
}

TEST_F(BackgroundTest, ASixteenBySixteenBackgroundTilesEverySixteenPixels)
{
    // Red at its top-left pixel, green elsewhere.
    std::vector<std::string> rows(16, std::string(16, 'g'));
    // One marked pixel per tile shows where a tile begins, so a shift or a gap would show up.
    rows[0][0] = 'r';
    CBackgroundImage& tile = Picture(rows);
    // The position only anchors the pattern. Tiles also have to cover the pixels left of column 4
    // and above row 2, so the first one starts at (-12, -14).
    EXPECT_TRUE(tile.DrawTiled(4, 2, 1, 1, true, true, 0, 0, float(kWidth), float(kHeight), kScriptWhite, 1));
    const pixel_test::Frame frame = Drawn();
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // Markers fall on columns 4, 20, 36 and so on, and on rows 2, 18, 34. For x below 4
            // the remainder is negative, as -4 at x 0, and so not equal to 0, which is right: no
            // tile begins there.
            const bool marker = (x - 4) % 16 == 0 && (y - 2) % 16 == 0;
            // ASSERT stops at the first wrong pixel instead of reporting thousands of them.
            ASSERT_TRUE(PixelIs(frame, x, y, marker ? kRed : kGreen)) << x << ", " << y;
        }
    }
}

TEST_F(BackgroundTest, TilingInOneDirectionLeavesTheOtherToOneRow)
{
    std::vector<std::string> rows(4, "gggg");
    rows[0][0] = 'r';
    CBackgroundImage& tile = Picture(rows);
    // Tiling is on across and off down. The row keeps y 10 and the tile's height of 4, while
    // column 0 belongs to the tile that starts at -3.
    EXPECT_TRUE(tile.DrawTiled(1, 10, 1, 1, true, false, 0, 0, float(kWidth), float(kHeight), kScriptWhite, 1));
    const pixel_test::Frame frame = Drawn();
    for (int32_t x = 0; x < kWidth; ++x)
        EXPECT_TRUE(PixelIs(frame, x, 10, x % 4 == 1 ? kRed : kGreen)) << x;
    // Rows 9 and 14 lie just outside the single row of tiles, which fills rows 10 to 13.
    EXPECT_TRUE(PixelIs(frame, 1, 9, kClear));
    EXPECT_TRUE(PixelIs(frame, 1, 14, kClear));
}

TEST_F(BackgroundTest, GameDataBackgroundsDrawFromTheirPageEntry)
{
    const std::vector<uint8_t> data = draw_test::MakeBlockPage().data;
    // Slot 0 is left empty on purpose, so the checks below show that an unfilled slot does not
    // exist and that a name finds its own slot, not the first one.
    Background_MakeSlots(2);
    auto loaded = std::make_unique<CBackgroundImage>();
    // The background holds just an offset into the game data. It can be drawn only after the data
    // has been handed over, so Background_InitTextures follows the fill and precedes the first
    // draw.
    loaded->entryOffset = draw_test::kBlockEntryOffset;
    loaded->width = loaded->height = 2;
    Background_Fill(1, std::move(loaded), "bg_block");
    EXPECT_FALSE(Background_Exists(0));
    EXPECT_EQ(Background_Find("bg_block"), 1);

    Background_InitTextures(ByteSpan{data.data(), data.size()});
    EXPECT_TRUE(Background_Get(1)->Draw(10, 10));
    // The region is given as 0 by 0, yet the row spans the frame. The block is doubled to 4 x 4,
    // so row 21 still belongs to its upper line: two red columns, then two green.
    EXPECT_TRUE(Background_Get(1)->DrawTiled(0, 20, 2, 2, true, false, 0, 0, 0, 0, kScriptWhite, 1));
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(frame, 11, 11, kWhite));
    EXPECT_TRUE(PixelIs(frame, 12, 10, kClear));
    // Tiled over the view region, doubled: a 4 x 4 block every 4 pixels.
    for (int32_t x = 0; x < kWidth; ++x)
        EXPECT_TRUE(PixelIs(frame, x, 21, x % 4 < 2 ? kRed : kGreen)) << x;
    EXPECT_EQ(Background_Get(1)->Texture(), -1) << "a game-data background owns no texture";
}

TEST_F(BackgroundTest, FilesKeepTheirAlphaOrLoseTheirBackgroundColour)
{
    // The bottom-left pixel is blue: removing the background clears every blue pixel.
    WriteFile("keyed.png", PicturePng({"rb", "wb", "bb"}));
    // Nothing is removed from this one: its clear pixels come from the alpha stored in the PNG.
    WriteFile("holes.png", PicturePng({"r.", ".w"}));
    const int32_t keyed = Background_Add("keyed.png", true, false, false);
    const int32_t holes = Background_Add("holes.png", false, false, false);
    ASSERT_GE(keyed, 0);
    ASSERT_GE(holes, 0);
    // Removing the background colour also marks the background as transparent.
    EXPECT_TRUE(Background_Get(keyed)->transparent);
    Background_Get(keyed)->Draw(2, 2);
    Background_Get(holes)->Draw(10, 2);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 2, 2, kRed));
    EXPECT_TRUE(PixelIs(frame, 2, 3, kWhite));
    EXPECT_TRUE(PixelIs(frame, 3, 2, kClear));
    EXPECT_TRUE(PixelIs(frame, 2, 4, kClear));
    EXPECT_TRUE(PixelIs(frame, 10, 2, kRed));
    EXPECT_TRUE(PixelIs(frame, 11, 2, kClear));
    EXPECT_TRUE(PixelIs(frame, 11, 3, kWhite));
}

TEST_F(BackgroundTest, MissingAndUndecodableFiles)
{
    const draw_test::ConsoleLines console;
    EXPECT_EQ(Background_Add("missing.png", false, false, false), -1);
    EXPECT_EQ(Background_Count(), 0) << "a missing file takes no slot";
    EXPECT_EQ(Background_AddAlpha("missing.png", false), -1);
    // A null name is answered like a missing file.
    EXPECT_EQ(Background_Add(nullptr, false, false, false), -1);

    const int32_t kept = Background_CreateColour(2, 2, kScriptRed, false);
    // The table holds just slot 0 here, so index 5 names no background; the next call has a valid
    // slot but no file.
    EXPECT_FALSE(Background_Replace(5, "junk.png", false, false, false));
    EXPECT_FALSE(Background_Replace(kept, "missing.png", false, false, false));
}

// A file that is there but does not decode makes no background: the add answers -1 and takes no
// slot, so the next background made gets the index it would have had.
TEST_F(BackgroundTest, AnUndecodableFileMakesNoBackground)
{
    std::vector<uint8_t> cutPng = PicturePng({"rg", "bw"});
    // Half of the file still holds the PNG signature, so the data is taken for a PNG and fails
    // inside the decoder, unlike the five bytes that match no format.
    cutPng.resize(cutPng.size() / 2);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        // The function differs per case because the alpha form takes fewer flags, while the checks
        // in the loop are the same.
        std::function<int32_t(const char*)> add;
        std::string decoderLines;   // what the decoder itself says first
    } cases[] = {
        {"no image's signature", {1, 2, 3, 4, 5}, [](const char* name) { return Background_Add(name, false, false, false); }, ""},
        {"a PNG cut short", cutPng, [](const char* name) { return Background_Add(name, true, true, true); },
         "ReadPNG :: a PNG error occured\n"},
        {"the alpha form", {1, 2, 3, 4, 5}, [](const char* name) { return Background_AddAlpha(name, false); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The end of the previous round put a background in slot 0; without the reset the count of
        // 0 and the index of 0 below would fail.
        BackgroundTable_Reset();
        WriteFile("junk.png", c.bytes);
        // Made anew in each round, so the text compared holds the messages of this case alone.
        const draw_test::ConsoleLines console;
        EXPECT_EQ(c.add("junk.png"), -1);
        EXPECT_EQ(Background_Count(), 0);
        EXPECT_FALSE(Background_Exists(0));
        EXPECT_EQ(console.Text(), c.decoderLines + "Failed to decode background data in junk.png\n");
        EXPECT_EQ(Background_CreateColour(1, 1, kScriptRed, false), 0);
    }
}

TEST_F(BackgroundTest, AnImageOverTheLargestTextureBecomesSolidBlue)
{
    const int32_t largest = GR_D3D_MaxTextureSize();
    // One pixel too wide but just 2 high, which passes the limit with little memory. The pixels
    // are white, so that the blue drawn later cannot come from them.
    const std::vector<uint32_t> pixels(size_t(largest + 1) * 2, 0xFFFFFFFF);
    const BitmapLoader loader(pixels.data(), largest + 1, 2);
    const draw_test::ConsoleLines console;
    const int32_t index = Background_CreateFromBitmap(*loader.GetFrame(0), false, false, false, false);
    EXPECT_EQ(console.Text(), "Error creating background: image width or height exceeds maximum texture size of " +
                                  std::to_string(largest) + "\n");
    const CBackgroundImage& background = *Background_Get(index);
    // The width is cut to the limit and the height, which was within it, stays.
    EXPECT_EQ(background.width, largest);
    EXPECT_EQ(background.height, 2);
    Background_Get(index)->Draw(0, 0);
    EXPECT_TRUE(PixelIs(Drawn(), 5, 1, kBlue));
}

TEST_F(BackgroundTest, TableOperationsNameCopyAssignAndDelete)
{
    const int32_t red = Background_CreateColour(2, 2, kScriptRed, false);
    const int32_t green = Background_CreateColour(3, 3, kScriptGreen, false);
    // The default name ends in the slot's index, so red in slot 0 and green in slot 1 get 0 and 1.
    EXPECT_STREQ(Background_GetName(red), "__newbackground0");
    EXPECT_EQ(Background_Find("__newbackground1"), green);

    const int32_t copy = Background_Duplicate(red);
    EXPECT_EQ(copy, 2);
    // A duplicate has a texture of its own, which lets the original be deleted further down
    // without harming it.
    EXPECT_NE(Background_Get(copy)->Texture(), Background_Get(red)->Texture());
    EXPECT_EQ(Background_Duplicate(7), -1);

    EXPECT_FALSE(Background_Assign(green, 9)) << "absent source";
    EXPECT_FALSE(Background_Assign(9, red)) << "destination out of range";
    EXPECT_EQ(Background_Get(green)->width, 3) << "a refused assignment changes nothing";
    EXPECT_TRUE(Background_Assign(green, red));
    EXPECT_EQ(Background_Get(green)->width, 2);
    EXPECT_TRUE(Background_Assign(green, green));
    EXPECT_EQ(Background_Get(green)->width, 2) << "assigned to itself it stays";

    // The texture's number is taken before the delete, since afterwards there is no background
    // left to ask.
    const int32_t redTexture = Background_Get(red)->Texture();
    ASSERT_TRUE(Texture_Exists(redTexture));
    EXPECT_TRUE(Background_Delete(red));
    EXPECT_FALSE(Texture_Exists(redTexture));
    EXPECT_FALSE(Background_Exists(red));
    EXPECT_STREQ(Background_GetName(red), "<undefined>");
    EXPECT_EQ(Background_Find("__newbackground0"), -1);
    EXPECT_FALSE(Background_Delete(red));
    EXPECT_EQ(Background_AddEmpty(), 3) << "deleted slots are not taken again";

    // The copy and the assigned background still draw red.
    Background_Get(copy)->Draw(0, 0);
    // Green was assigned from red, so it draws red, now 2 x 2 and covering columns 4 to 5,
    // although red and its texture are gone.
    Background_Get(green)->Draw(4, 0);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 1, 1, kRed));
    EXPECT_TRUE(PixelIs(frame, 5, 1, kRed));
}

TEST_F(BackgroundTest, AlphaFromAnotherBackgroundNeedsTwoBitmaps)
{
    const int32_t white = Background_CreateColour(2, 1, kScriptWhite, false);
    // An empty background has a slot but no bitmap, which is what makes the first SetAlphaFrom
    // refuse.
    const int32_t mask = Background_AddEmpty();
    const draw_test::ConsoleLines console;
    EXPECT_FALSE(Background_Get(white)->SetAlphaFrom(*Background_Get(mask)));
    EXPECT_EQ(console.Text(), "Both bitmaps need to be duplicated first\n");
    // A black mask makes every pixel clear.
    Background_Get(mask)->CreateColour(2, 1, 0x000000, false);
    // The mask now has a bitmap of the same 2 x 1 size. Its black becomes alpha 0, so the white
    // pixel leaves the frame clear.
    EXPECT_TRUE(Background_Get(white)->SetAlphaFrom(*Background_Get(mask)));
    Background_Get(white)->Draw(0, 0);
    EXPECT_TRUE(PixelIs(Drawn(), 0, 0, kClear));
}

}  // namespace
