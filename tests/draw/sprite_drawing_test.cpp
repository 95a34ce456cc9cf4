// Sprites drawn through the texture pages and read back pixel by pixel: frame selection, origin,
// scale, rotation, mirroring, colour and alpha, every draw operation, culling against the view by
// the cull radius, frames from the game data's pages and from run-time textures, and the error line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "draw/block_page_fixture.h"
#include "draw/draw_sections_recorder.h"
#include "draw/sprite_table.h"
#include "draw_console_lines.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

using pixel_test::PixelIs;

// Texture pixels and read-back pixels are 32-bit words with alpha in the top byte, then red, green
// and blue in the lowest byte.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF, kClear = 0x00000000;
// Colours passed to the draw calls have red in the lowest byte instead, so 0x0000FF is red and
// must read back as 0xFFFF0000. They carry no alpha, which is a separate argument of the draw
// calls.
constexpr uint32_t kScriptWhite = 0xFFFFFF, kScriptRed = 0x0000FF, kScriptBlue = 0xFF0000;

// Pixels of a picture drawn as rows: r, g, b, y, w opaque colours, '.' clear.
std::vector<uint32_t> PicturePixels(const std::vector<std::string>& rows)
{
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows) {
        // Rows are joined top to bottom without padding. A letter outside the known ones falls
        // through to clear, so a mistyped picture gives a transparent pixel, not an error.
        for (char c : row)
            pixels.push_back(c == 'r' ? kRed : c == 'g' ? kGreen : c == 'b' ? kBlue : c == 'y' ? kYellow
                                                                                 : c == 'w' ? kWhite : kClear);
    }
    return pixels;
}

// The origin is in pixels of one frame and defaults to its top-left corner, so a sprite drawn at
// (x, y) then starts exactly at that pixel.
SpriteImageSettings Strip(int32_t frames, int32_t originX = 0, int32_t originY = 0)
{
    SpriteImageSettings settings;
    settings.imageCount = frames;
    settings.precise = false;
    settings.keepAlpha = true;
    settings.originX = originX;
    settings.originY = originY;
    return settings;
}

// A run-time sprite cut from the picture as a strip of `frames` frames.
std::unique_ptr<CSprite> PictureSprite(const std::vector<std::string>& rows, int32_t frames = 1, int32_t originX = 0,
                                       int32_t originY = 0)
{
    auto sprite = std::make_unique<CSprite>();
    const std::vector<uint32_t> pixels = PicturePixels(rows);
    // The width comes from the first row alone, so the picture needs at least one row and all rows
    // must be equally long. It is the width of the whole strip: "rrggbbyy" cut into 4 frames gives
    // frames 2 pixels wide.
    sprite->LoadFromPixels(pixels.data(), int32_t(rows[0].size()), int32_t(rows.size()), Strip(frames, originX, originY));
    return sprite;
}

// A solid white sprite of the size with that origin.
std::unique_ptr<CSprite> WhiteSprite(int32_t width, int32_t height, int32_t originX = 0, int32_t originY = 0)
{
    return PictureSprite(std::vector<std::string>(size_t(height), std::string(size_t(width), 'w')), 1, originX, originY);
}

// Gives each test an empty sprite table, nearest-texel sampling and a view as large as the target,
// so draw coordinates equal pixel coordinates. Sprites held by a test's local pointers are
// destroyed when its body ends, before TearDown runs.
class SpriteDrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the settings after it act on the graphics device.
        pixel_test::GlDeviceTest::SetUp();
        SpriteTable_Reset();
        // With interpolation off, enlarged pictures keep hard colour borders, which the exact
        // comparisons at quadrant edges depend on.
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
    }
    void TearDown() override
    {
        // The sprites free their textures before the graphics areas are reset.
        SpriteTable_Reset();
        pixel_test::GlDeviceTest::TearDown();
    }
};

TEST_F(SpriteDrawingTest, TheImageIndexWrapsIntoTheFrames)
{
    const auto sprite = PictureSprite({"rrggbbyy", "rrggbbyy"}, 4);
    ASSERT_EQ(sprite->frameCount, 4);
    struct Case {
        int32_t image;
        uint32_t colour;
    };
    // Indices wrap in both directions. With 4 frames, 5 gives frame 1 and -1 gives frame 3. -5
    // also gives frame 3, where a plain C++ remainder would leave -1.
    const Case cases[] = {{0, kRed}, {1, kGreen}, {3, kYellow}, {4, kRed}, {5, kGreen}, {-1, kYellow}, {-4, kRed}, {-5, kYellow}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets its own column 7 pixels after the last and each draw form its own row.
        // The widest result is 4 pixels, so no two draws overlap.
        const float x = 2.0f + 7.0f * float(i);
        sprite->DrawSimple(cases[i].image, x, 2);
        sprite->Draw(cases[i].image, x, 10, 1, 1, 0, kScriptWhite, 1);
        sprite->DrawStretched(cases[i].image, x, 18, 4, 4, kScriptWhite, 1);
    }
    const pixel_test::Frame frame = Drawn();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int32_t x = 2 + 7 * int32_t(i);
        // One pixel in from the corner lies inside both the 2 x 2 frames of the first two rows and
        // the 4 x 4 stretched one, so a single offset serves all three.
        for (int32_t y : {2, 10, 18})
            EXPECT_TRUE(PixelIs(frame, x + 1, y + 1, cases[i].colour)) << "image " << cases[i].image << " at y " << y;
    }
}

// The profiler times the draw and the simple draw, whole: also one outside the view and one of an
// empty sprite. The other forms are not timed.
TEST_F(SpriteDrawingTest, TheDrawAndTheSimpleDrawAreTimedSections)
{
    const auto sprite = PictureSprite({"rrgg", "rrgg"});
    CSprite empty;
    struct Case {
        std::function<void()> draw;
        const char* sections;
    };
    // Expected logs: Draw gives "S/S", DrawSimple "s/s" and the other forms an empty string. The
    // culled and empty cases show that the section opens before any early exit and is still
    // closed.
    const Case cases[] = {
        {[&] { sprite->Draw(0, 4, 4, 1, 1, 0, kScriptWhite, 1); }, "S/S"},
        {[&] { sprite->Draw(0, -500, -500, 1, 1, 0, kScriptWhite, 1); }, "S/S"},
        {[&] { empty.Draw(0, 4, 4, 1, 1, 0, kScriptWhite, 1); }, "S/S"},
        {[&] { sprite->DrawSimple(0, 4, 4); }, "s/s"},
        {[&] { sprite->DrawSimple(0, -500, -500); }, "s/s"},
        {[&] { empty.DrawSimple(0, 4, 4); }, "s/s"},
        {[&] { sprite->DrawPart(0, 0, 0, 2, 2, 4, 4, 1, 1, kScriptWhite, 1); }, ""},
        {[&] { sprite->DrawGeneral(0, 0, 0, 2, 2, 4, 4, 1, 1, 0, kScriptWhite, kScriptWhite, kScriptWhite, kScriptWhite, 1); }, ""},
        {[&] { sprite->DrawStretched(0, 4, 4, 8, 8, kScriptWhite, 1); }, ""},
        {[&] { sprite->DrawPos(0, 4, 4, 8, 4, 8, 8, 4, 8, kScriptWhite, 1); }, ""},
        {[&] { sprite->DrawTiled(0, 4, 4, 1, 1, true, false, 0, 0, float(kWidth), float(kHeight), kScriptWhite, 1); }, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A fresh recorder for each case keeps sections of earlier draws out of the compared log.
        draw_test::DrawSectionsRecorder sections;
        cases[i].draw();
        EXPECT_EQ(sections.log, cases[i].sections) << "case " << i;
    }
}

TEST_F(SpriteDrawingTest, OriginScaleRotationAndMirroringPlaceTheFrame)
{
    // Red left half, green right half, 4 x 2.
    const auto centred = PictureSprite({"rrgg", "rrgg"}, 1, 2, 1);
    // The left edge is 20 - 2 * 2 = 16 and the top edge 20 - 1 * 2 = 18, as the origin is scaled
    // together with the frame. The 4 x 2 frame then covers 8 x 4 pixels.
    centred->Draw(0, 20, 20, 2, 2, 0, kScriptWhite, 1);
    const auto corner = PictureSprite({"rrgg", "rrgg"});
    // Turning about the top-left corner makes the frame's rightward axis point up and its downward
    // axis point right. Frame pixel (0, 0) lands on (40, 29) and pixel (3, 1) on (41, 26).
    corner->Draw(0, 40, 30, 1, 1, 90, kScriptWhite, 1);   // a quarter turn counter-clockwise
    // A negative x scale extends the frame to the left of its origin: column 0 lands on x = 55 and
    // column 3 on x = 52, while x = 56 itself stays clear.
    corner->Draw(0, 56, 10, -1, 1, 0, kScriptWhite, 1);   // mirrored about x = 56
    const pixel_test::Frame frame = Drawn();

    // Scaled by 2 about the origin (2, 1): x 16..23, y 18..21.
    for (auto [x, y, colour] : {std::tuple{16, 18, kRed}, {19, 21, kRed}, {20, 18, kGreen}, {23, 21, kGreen},
                                {15, 18, kClear}, {24, 18, kClear}, {16, 17, kClear}, {16, 22, kClear}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << "scaled " << x << ", " << y;
    // Turned: the frame's left end points down from (40, 30), its top edge along x = 40.
    for (auto [x, y, colour] : {std::tuple{40, 29, kRed}, {41, 28, kRed}, {40, 27, kGreen}, {41, 26, kGreen},
                                {42, 29, kClear}, {40, 30, kClear}, {40, 25, kClear}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << "turned " << x << ", " << y;
    // Mirrored: red on the right of x = 56's left side.
    for (auto [x, y, colour] : {std::tuple{55, 10, kRed}, {54, 11, kRed}, {53, 10, kGreen}, {52, 11, kGreen},
                                {56, 10, kClear}, {51, 10, kClear}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << "mirrored " << x << ", " << y;
}

TEST_F(SpriteDrawingTest, ColourTintsAndAlphaBlends)
{
    // The blue ground is what the half-transparent draws mix with. The expected alpha 0x3F below
    // is 127 * 127 / 255 with nothing added, so the ground's own alpha counts as 0.
    Draw_Clear(kScriptBlue);
    const auto sprite = WhiteSprite(4, 4);
    sprite->Draw(0, 2, 2, 1, 1, 0, kScriptRed, 1);
    // An alpha of 0.5 becomes 127 of 255, which leaves 128 of 255 for the ground.
    sprite->Draw(0, 10, 2, 1, 1, 0, kScriptRed, 0.5f);
    // The simple form is white with the draw alpha.
    Draw_SetAlpha(0.5f);
    sprite->DrawSimple(0, 18, 2);
    // The draw alpha is shared state that would carry over to later draws, so it goes back to
    // opaque.
    Draw_SetAlpha(1.0f);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 3, 3, kRed));
    // Red x 127/255 over blue x 128/255; the alpha channel blends the same way.
    EXPECT_TRUE(PixelIs(frame, 11, 3, 0x3F7F0080, 2));
    // White adds 127 to each colour channel and the ground adds 128 to blue only, giving 7F, 7F,
    // FF. The tolerance of 2 absorbs rounding in the blend.
    EXPECT_TRUE(PixelIs(frame, 19, 3, 0x3F7F7FFF, 2));
}

TEST_F(SpriteDrawingTest, PartsGeneralStretchedTiledAndFourCornerForms)
{
    // Quadrants 2 x 2: red, green / blue, white; the origin is not used by these forms.
    const auto quadrants = PictureSprite({"rrgg", "rrgg", "bbww", "bbww"}, 1, 3, 3);
    // The arguments after the image are the part's left, top, width and height, then the position.
    // If the origin (3, 3) were applied, the part would start at (1, 1) instead of (4, 4).
    quadrants->DrawPart(0, 2, 0, 2, 2, 4, 4, 1, 1, kScriptWhite, 1);
    quadrants->DrawGeneral(0, 0, 2, 2, 2, 10, 4, 2, 2, 0, kScriptWhite, kScriptWhite, kScriptWhite, kScriptWhite, 1);
    quadrants->DrawStretched(0, 18, 4, 8, 6, kScriptWhite, 1);
    // The corners run clockwise from the top left: (48, 4), (56, 4), (56, 12), (48, 12).
    quadrants->DrawPos(0, 48, 4, 56, 4, 56, 12, 48, 12, kScriptWhite, 1);
    const auto white = WhiteSprite(16, 16);
    // The first two corner colours belong to the top edge and the last two to the bottom edge. The
    // sprite is white so that the tint is read back unchanged.
    white->DrawGeneral(0, 0, 0, 16, 16, 28, 4, 1, 1, 0, kScriptRed, kScriptRed, kScriptBlue, kScriptBlue, 1);
    // A red column then three green ones, tiled along the row through x = 2.
    const auto column = PictureSprite({"rggg", "rggg", "rggg", "rggg"});
    // Tiling is on horizontally and off vertically. Tiles also extend to the left of the start:
    // the one at x = -2 supplies the green columns 0 and 1.
    column->DrawTiled(0, 2, 40, 1, 1, true, false, 0, 0, float(kWidth), float(kHeight), kScriptWhite, 1);
    const pixel_test::Frame frame = Drawn();

    // The part: the green quadrant at (4, 4), unscaled.
    EXPECT_TRUE(PixelIs(frame, 4, 4, kGreen));
    EXPECT_TRUE(PixelIs(frame, 5, 5, kGreen));
    EXPECT_TRUE(PixelIs(frame, 6, 4, kClear));
    EXPECT_TRUE(PixelIs(frame, 4, 6, kClear));
    // General: the blue quadrant doubled at (10, 4).
    EXPECT_TRUE(PixelIs(frame, 10, 4, kBlue));
    EXPECT_TRUE(PixelIs(frame, 13, 7, kBlue));
    EXPECT_TRUE(PixelIs(frame, 14, 4, kClear));
    // Stretched to 8 x 6 from (18, 4): quadrants 4 x 3.
    for (auto [x, y, colour] : {std::tuple{18, 4, kRed}, {21, 6, kRed}, {22, 4, kGreen}, {25, 6, kGreen},
                                {18, 7, kBlue}, {25, 9, kWhite}, {26, 4, kClear}, {18, 10, kClear}, {17, 4, kClear}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << "stretched " << x << ", " << y;
    // Over four corners: quadrants 4 x 4 from (48, 4).
    for (auto [x, y, colour] : {std::tuple{49, 5, kRed}, {54, 5, kGreen}, {49, 10, kBlue}, {54, 10, kWhite}})
        EXPECT_TRUE(PixelIs(frame, x, y, colour)) << "four corners " << x << ", " << y;
    // Corner colours: red along the top, blue along the bottom.
    const uint32_t top = frame.At(36, 4), bottom = frame.At(36, 19);
    // The colour fades from top to bottom over 16 rows, so even the first row is not pure red. Its
    // centre is 1/32 of the way down, about 247 red and 8 blue, and the limits 200 and 56 leave
    // room for that.
    EXPECT_GT((top >> 16) & 0xFF, 200u) << pixel_test::Hex(top);
    EXPECT_LT(top & 0xFF, 56u) << pixel_test::Hex(top);
    EXPECT_GT(bottom & 0xFF, 200u) << pixel_test::Hex(bottom);
    EXPECT_LT((bottom >> 16) & 0xFF, 56u) << pixel_test::Hex(bottom);
    // Tiles every 4 pixels across the view, through x = 2, on rows 40..43 only.
    for (int32_t x = 0; x < kWidth; ++x)
        EXPECT_TRUE(PixelIs(frame, x, 41, x % 4 == 2 ? kRed : kGreen)) << "tiled " << x;
    // The rows just above and below the band stay clear, which shows that there is no vertical
    // repeat.
    EXPECT_TRUE(PixelIs(frame, 2, 39, kClear));
    EXPECT_TRUE(PixelIs(frame, 2, 44, kClear));
}

TEST_F(SpriteDrawingTest, StretchingToNothingDrawsNothing)
{
    const auto sprite = WhiteSprite(4, 4);
    EXPECT_EQ(TrianglesOf([&] { sprite->DrawStretched(0, 4, 4, 0, 4, kScriptWhite, 1); }), 0);
    // A negative size is treated like zero and does not mirror the sprite, unlike a negative scale
    // given to Draw.
    EXPECT_EQ(TrianglesOf([&] { sprite->DrawStretched(0, 4, 4, 4, -1, kScriptWhite, 1); }), 0);
    // The control case: a visible sprite is one quad, counted as two triangles.
    EXPECT_EQ(TrianglesOf([&] { sprite->DrawStretched(0, 4, 4, 4, 4, kScriptWhite, 1); }), 2);
}

// A 32 x 32 sprite about its centre has a cull radius of 23.
TEST_F(SpriteDrawingTest, SpritesOutsideTheViewAreCulledByTheirRadius)
{
    const auto sprite = WhiteSprite(32, 32, 16, 16);
    // The farthest corner is 16 * sqrt(2), about 22.6 pixels, from the origin, stored as 23. The
    // positions in the cases below are worked out from this number.
    ASSERT_EQ(sprite->cullRadius, 23);
    struct Case {
        const char* what;
        std::function<void()> draw;
        bool drawn;
    };
    // The radius reaches 23 pixels from the position: -23 + 23 = 0 still touches the view, -24 +
    // 23 = -1 does not, and 87 - 23 = 64 touches the right edge. Draw multiplies the radius by the
    // scale, so -40 + 46 = 6 is drawn although the scaled square itself ends at -8. DrawGeneral
    // responds to the x scale here but not to the y scale. DrawPart and DrawStretched submit their
    // quad however far away it is.
    const Case cases[] = {
        {"scaled by 2, 40 left: extent 46", [&] { sprite->Draw(0, -40, 24, 2, 2, 0, kScriptWhite, 1); }, true},
        {"unscaled, 40 left: extent 23", [&] { sprite->Draw(0, -40, 24, 1, 1, 0, kScriptWhite, 1); }, false},
        {"simple, 40 left", [&] { sprite->DrawSimple(0, -40, 24); }, false},
        {"simple, touching the left edge", [&] { sprite->DrawSimple(0, -23, 24); }, true},
        {"simple, one further", [&] { sprite->DrawSimple(0, -24, 24); }, false},
        {"simple, touching the right edge", [&] { sprite->DrawSimple(0, 87, 24); }, true},
        {"simple, below", [&] { sprite->DrawSimple(0, 30, 72); }, false},
        {"general, x scale 2", [&] { sprite->DrawGeneral(0, 0, 0, 32, 32, -40, 24, 2, 1, 0, kScriptWhite, kScriptWhite, kScriptWhite, kScriptWhite, 1); }, true},
        {"general, y scale 2", [&] { sprite->DrawGeneral(0, 0, 0, 32, 32, -40, 24, 1, 2, 0, kScriptWhite, kScriptWhite, kScriptWhite, kScriptWhite, 1); }, false},
        {"part, far away", [&] { sprite->DrawPart(0, 0, 0, 32, 32, -1000, 24, 1, 1, kScriptWhite, 1); }, true},
        {"stretched, far away", [&] { sprite->DrawStretched(0, -1000, 24, 8, 8, kScriptWhite, 1); }, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrianglesOf(c.draw), c.drawn ? 2 : 0) << c.what;
}

TEST_F(SpriteDrawingTest, CullingFollowsTheViewThreeDModeTheProjectionAndTheCameras)
{
    const auto sprite = WhiteSprite(32, 32, 16, 16);
    const auto drawDraw = [&] { sprite->Draw(0, -40, 24, 1, 1, 0, kScriptWhite, 1); };
    const auto drawSimple = [&] { sprite->DrawSimple(0, -40, 24); };

    // The view moved right: the cull rectangle follows its region, which starts at 99.
    GR_D3D_SetView(100, 0, float(kWidth), float(kHeight), 0);
    // With the radius of 23, 76 reaches 99 and is kept, while 75 reaches only 98 and is culled.
    EXPECT_EQ(TrianglesOf([&] { sprite->DrawSimple(0, 76, 24); }), 2);
    EXPECT_EQ(TrianglesOf([&] { sprite->DrawSimple(0, 75, 24); }), 0);
    GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);

    // Draw and DrawSimple follow different conditions: 3D mode alone switches culling off for
    // Draw, while DrawSimple goes on culling until an orthographic projection is set.
    GR_D3D_Set3DMode(true);
    EXPECT_EQ(TrianglesOf(drawDraw), 2) << "3D mode: Draw does not cull";
    EXPECT_EQ(TrianglesOf(drawSimple), 0) << "3D mode: DrawSimple still culls";
    D3D_SetProjectionOrtho(0, 0, float(kWidth), float(kHeight), 0);
    EXPECT_EQ(TrianglesOf(drawSimple), 2) << "after an orthographic set-up nothing culls";
    // The projection calls leave a state behind that lasts until the next one, so the perspective
    // call is needed to bring back culling for the steps below.
    D3D_SetProjectionPerspective(0, 0, float(kWidth), float(kHeight), 0);
    EXPECT_EQ(TrianglesOf(drawSimple), 0) << "a perspective set-up culls again";
    EXPECT_EQ(TrianglesOf(drawDraw), 2);
    GR_D3D_Set3DMode(false);
    EXPECT_EQ(TrianglesOf(drawDraw), 0) << "2D again: Draw culls";

    // A camera-mode game drawing through a perspective camera draws what lies outside the view.
    CViewCamera& camera = *Cameras().CreateCamera();
    Matrix perspective;
    Matrix_BuildProjectionPerspective(perspective, 1.0f, 0.75f, 1.0f, 100.0f);
    camera.SetProjMatrix(perspective);
    // The camera derives this from its projection matrix. The check makes sure that the following
    // results really come from a perspective camera.
    ASSERT_FALSE(camera.Is2D());
    Cameras().SetActiveCamera(camera.GetID());
    EXPECT_EQ(TrianglesOf(drawSimple), 0) << "not in camera mode";
    // The active camera has no effect on culling until camera mode is on, so the same draw is
    // counted before and after this call.
    Camera_SetMode(true);
    EXPECT_EQ(TrianglesOf(drawSimple), 2) << "a perspective camera looks past the view";
    Matrix flat;
    Matrix_BuildProjectionOrtho(flat, float(kWidth), float(kHeight), 1.0f, 100.0f);
    // The same camera stays active and only its matrix changes, so the return of culling is due to
    // the projection alone.
    camera.SetProjMatrix(flat);
    ASSERT_TRUE(camera.Is2D());
    EXPECT_EQ(TrianglesOf(drawSimple), 0) << "a 2-D camera culls";
}

TEST_F(SpriteDrawingTest, FramesInTheGameDataDrawFromTheirPageOnceRead)
{
    const std::vector<uint8_t> data = draw_test::MakeBlockPage().data;
    Sprite_MakeSlots(1);
    auto loaded = std::make_unique<CSprite>();
    loaded->width = loaded->height = 2;
    loaded->frameCount = 1;
    // Frame entries are byte offsets into the game data, here of the block's entry.
    loaded->frameEntries = {draw_test::kBlockEntryOffset};
    // The table takes ownership and the local pointer is null afterwards, so the sprite has to be
    // fetched again by its index.
    Sprite_Fill(0, std::move(loaded), "spr_block");
    CSprite& sprite = *Sprite_Get(0);

    // The frame is known but its page is not yet attached. Drawing in this state is allowed and
    // submits nothing.
    EXPECT_EQ(TrianglesOf([&] { sprite.DrawSimple(0, 10, 10); }), 0) << "not read yet";
    // The span is built from a pointer and a length, and the vector behind it stays in scope until
    // the test ends.
    Sprite_InitTextures(ByteSpan{data.data(), data.size()});
    sprite.DrawSimple(0, 10, 10);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(frame, 11, 10, kGreen));
    EXPECT_TRUE(PixelIs(frame, 10, 11, kBlue));
    EXPECT_TRUE(PixelIs(frame, 11, 11, kWhite));
    EXPECT_TRUE(PixelIs(frame, 12, 10, kClear));
    EXPECT_TRUE(sprite.textures.empty()) << "frames in the game data own no textures";
}

TEST_F(SpriteDrawingTest, AFrameThatCannotBeDrawnNamesItsSprite)
{
    const int32_t index = Sprite_CreateEmpty();
    CSprite& sprite = *Sprite_Get(index);
    // Created before the first draw, so the text compared at the end covers both draws.
    const draw_test::ConsoleLines console;
    sprite.DrawSimple(0, 4, 4);
    EXPECT_EQ(console.Text(), "") << "an empty sprite draws nothing and says nothing";

    const std::vector<uint32_t> pixels = PicturePixels({"ww", "ww"});
    sprite.LoadFromPixels(pixels.data(), 2, 2, Strip(1));
    ASSERT_EQ(sprite.textures.size(), 1u);
    // Frees the texture behind the sprite's back: the sprite still lists a frame, but the texture
    // it refers to is gone. This is the case that reports an error, unlike having no frames at
    // all.
    Texture_Free(sprite.textures[0]);
    sprite.Draw(0, 4, 4, 1, 1, 0, kScriptWhite, 1);
    // The sprite was never given a name, so the line shows the one made from its table index.
    // Comparing the whole text also proves that the error is printed once.
    EXPECT_EQ(console.Text(), "Error attempting to draw sprite __newsprite" + std::to_string(index) + "\n");
}

TEST_F(SpriteDrawingTest, RunTimeSpritesOwnTheirTexturesUntilDeleted)
{
    const int32_t red = Sprite_CreateEmpty();
    const std::vector<uint32_t> redPixels = PicturePixels({"rr", "rr"});
    Sprite_Get(red)->LoadFromPixels(redPixels.data(), 2, 2, Strip(1));
    const int32_t green = Sprite_CreateEmpty();
    const std::vector<uint32_t> greenPixels = PicturePixels({"gg", "gg"});
    Sprite_Get(green)->LoadFromPixels(greenPixels.data(), 2, 2, Strip(1));

    const int32_t copy = Sprite_Duplicate(red);
    ASSERT_EQ(Sprite_Get(copy)->textures.size(), 1u);
    // The duplicate has a texture of its own under another number, which is why deleting the
    // source below cannot take its picture away.
    EXPECT_NE(Sprite_Get(copy)->textures[0], Sprite_Get(red)->textures[0]);
    // Merge returns null on success. It appends the other sprite's frames after the existing ones,
    // so green becomes frame 1.
    ASSERT_EQ(Sprite_Get(copy)->Merge(*Sprite_Get(green)), nullptr);
    // The number is saved first because the sprite can no longer be asked once it is deleted.
    const int32_t redTexture = Sprite_Get(red)->textures[0];
    ASSERT_TRUE(Sprite_Delete(red));
    EXPECT_FALSE(Texture_Exists(redTexture));

    // The copy still draws its own red frame, and the merged green one as frame 1.
    Sprite_Get(copy)->DrawSimple(0, 4, 4);
    Sprite_Get(copy)->DrawSimple(1, 8, 4);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 5, 5, kRed));
    EXPECT_TRUE(PixelIs(frame, 9, 5, kGreen));

    // A copy of the list, not a reference, since the reset destroys the sprite together with its
    // vector.
    const std::vector<int32_t> copyTextures = Sprite_Get(copy)->textures;
    ASSERT_EQ(copyTextures.size(), 2u);
    SpriteTable_Reset();
    for (int32_t texture : copyTextures)
        EXPECT_FALSE(Texture_Exists(texture));
}

}  // namespace

// Linear filtering samples texel centres at scale 1, so a frame whose pixels are thin lines and
// soft edges on an odd-sized page draws texel for texel either way.
TEST_F(SpriteDrawingTest, AFrameOnAPageDrawsTexelForTexelAtScaleOneWithInterpolationOn)
{
    // The frame covers columns 9..24 and rows 11..16 of the page, so there is page around it on
    // all four sides and a sample that strays over an edge picks up the surrounding blue.
    constexpr int32_t kPageWidth = 37, kPageHeight = 23, kLeft = 9, kTop = 11, kFrameWidth = 16, kFrameHeight = 6;
    // White with the alpha a text edge has: single-pixel lines and ramps between clear and opaque.
    auto alphaAt = [](int32_t x, int32_t y) -> uint32_t {
        // Row 1 and columns 0, 5, 10 and 15 are opaque lines one pixel wide, where a shift of even
        // a fraction of a texel shows.
        if (y == 1 || x % 5 == 0) return 0xFF;
        // A ramp in steps of 16. The largest value, 15 * 16 + 8 = 248, still fits the alpha byte.
        if (y == 4) return uint32_t(x * 16 + 8);
        // Faint texels scattered between clear ones: (1, 2) has the sum 3 and gets 0x40, (1, 3)
        // has the sum 4 and stays clear.
        return (x + y) % 3 == 0 ? 0x40 : 0;
    };
    std::vector<uint32_t> page(size_t(kPageWidth * kPageHeight), 0xFF0000FF);   // opaque blue around the frame
    for (int32_t y = 0; y < kFrameHeight; ++y)
        for (int32_t x = 0; x < kFrameWidth; ++x)
            page[size_t((kTop + y) * kPageWidth + kLeft + x)] = alphaAt(x, y) << 24 | 0xFFFFFF;
    const int32_t texture =
        Texture_CreateFromPixels(kPageWidth, kPageHeight, reinterpret_cast<const uint8_t*>(page.data()), page.size() * 4);
    // Four leading bytes put the frame's entry at offset 4, the value given to frameEntries below.
    // The two must change together.
    std::vector<uint8_t> data(4);
    for (int16_t field : std::initializer_list<int16_t>{kLeft, kTop, kFrameWidth, kFrameHeight, 0, 0, kFrameWidth,
                                                        kFrameHeight, kFrameWidth, kFrameHeight, int16_t(texture)}) {
        // Each field is stored as 16 bits, low byte first, so kLeft = 9 becomes 09 00. The last
        // field is the number of the run-time texture, which serves as the frame's page.
        data.push_back(uint8_t(field));
        data.push_back(uint8_t(uint16_t(field) >> 8));
    }
    Sprite_MakeSlots(1);
    auto loaded = std::make_unique<CSprite>();
    loaded->width = kFrameWidth;
    loaded->height = kFrameHeight;
    loaded->frameCount = 1;
    loaded->frameEntries = {4};
    Sprite_Fill(0, std::move(loaded), "spr_lines");
    Sprite_InitTextures(ByteSpan{data.data(), data.size()});
    CSprite& sprite = *Sprite_Get(0);

    struct Case {
        const char* form;
        int32_t x, y;
        std::function<void(float, float)> draw;
    };
    // All three forms draw at scale 1 and at whole pixels, the stretched one because its target
    // size equals the frame size. Their areas lie far enough apart for the one-pixel border
    // checked around each.
    const Case cases[] = {
        {"simple", 2, 3, [&](float x, float y) { sprite.DrawSimple(0, x, y); }},
        {"extended", 30, 3, [&](float x, float y) { sprite.Draw(0, x, y, 1, 1, 0, kScriptWhite, 1); }},
        {"stretched", 2, 30, [&](float x, float y) { sprite.DrawStretched(0, x, y, kFrameWidth, kFrameHeight, kScriptWhite, 1); }},
    };
    for (bool interpolate : {false, true}) {
        // Opaque black wipes out the previous pass and makes the expected result simple: white
        // with alpha a over black reads back as grey a.
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
        GR_D3D_SetTextureInterpolation(interpolate);
        for (const Case& c : cases) c.draw(float(c.x), float(c.y));
        const pixel_test::Frame frame = Drawn();
        for (const Case& c : cases) {
            int32_t wrong = 0;
            // Starting at -1 and including the frame's height and width adds a ring one pixel wide
            // around the frame. It must stay black, so a quad that is too large or displaced is
            // caught too.
            for (int32_t y = -1; y <= kFrameHeight; ++y) {
                for (int32_t x = -1; x <= kFrameWidth; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < kFrameWidth && y < kFrameHeight;
                    const uint32_t a = inside ? alphaAt(x, y) : 0;
                    // White over black: each colour channel is the texel's alpha (the target's own
                    // alpha is not compared).
                    const uint32_t actual = frame.At(c.x + x, c.y + y);
                    bool same = true;
                    // Shifts 0, 8 and 16 cover blue, green and red and leave out alpha. A
                    // difference of 1 is accepted for rounding in the blend.
                    for (int shift = 0; shift < 24; shift += 8) same &= std::abs(int((actual >> shift) & 0xFF) - int(a)) <= 1;
                    // The counter goes up only for a wrong pixel, since the right side is skipped
                    // when the pixel matches. The first three are reported in detail and the total
                    // is checked after the loops, which keeps a broken frame from flooding the
                    // log.
                    if (!same && ++wrong <= 3)
                        ADD_FAILURE() << c.form << (interpolate ? " interpolated" : " nearest") << ": pixel ("
                                      << c.x + x << ", " << c.y + y << ") is " << pixel_test::Hex(actual)
                                      << ", expected grey " << a;
                }
            }
            EXPECT_EQ(wrong, 0) << c.form << (interpolate ? " interpolated" : " nearest");
        }
    }
}
