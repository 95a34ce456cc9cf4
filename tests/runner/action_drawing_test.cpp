// The drawing actions and the high-score table's drawing, read back from the GL device: shapes,
// gradients, sprites and backgrounds at positions made relative, the health bar's colour tables,
// lives as images, counters and texts, a sprite replaced from a file, and the table's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/value_string.h"
#include "draw/background_table.h"
#include "draw/draw_pass.h"
#include "draw/draw_test_support.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "graphics/capture_files.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "io/file_test_support.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/hiscore_builtins.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/objects/objects_state.h"
#include "runner/rooms/room.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

// Pixels read back are 0xAARRGGBB. kClear has zero alpha as well, so an undrawn pixel differs from
// one drawn in opaque black.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00, kBlack = 0xFF000000, kClear = 0x00000000;
// Colours passed to the actions have red in the low byte, the reverse of the pixel constants:
// 0x0000FF is red here, but 0xFF0000FF is blue in a frame.
constexpr double kScriptRed = 0x0000FF, kScriptBlue = 0xFF0000;

// Runs the actions by name against a real device and reads the frame back. The actions work on
// process-wide state (counters, relative flag, tables, current room), so what SetUp installs there
// TearDown has to undo.
class ActionDrawing : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GamePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        // Emptying the function table first means that the actions and high-score functions are
        // registered into a clean table.
        Code_Function_FreeAll();
        Action_RegisterBuiltins();
        HighScore_RegisterBuiltins();
        SpriteTable_Reset();
        BackgroundTable_Reset();
        DrawPass_Begin();
        // Without interpolation a sprite's edges stay sharp, and the view below maps one unit to
        // one pixel, so rectangles can be compared by exact coordinates and colours.
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        Draw_SetColour(0xFFFFFF);
        // The room is as large as the frame, which lets a tiled background be checked over every
        // pixel.
        room.width = kWidth;
        room.height = kHeight;
        // Kept for TearDown: the room installed here is a member of the fixture, and the global
        // pointer must not outlive it.
        previousRoom = GameState_Get().currentRoom;
        GameState_SetCurrentRoom(&room);
    }
    // Largely undoes SetUp in reverse. The room is detached first and the game pass ends last,
    // after everything that belongs to it is gone.
    void TearDown() override
    {
        GameState_SetCurrentRoom(previousRoom);
        ObjectsState_Get().actionRelative = 0;
        GameState_Get().lives = -1;
        GameState_Get().health = 100.0;
        GameState_Get().score = 0;
        HighScore_State() = HighScoreState{};
        SpriteTable_Reset();
        BackgroundTable_Reset();
        DrawPass_Begin();
        Code_Function_FreeAll();
        ActionParticles_Reset();
        pixel_test::GlDeviceTest::TearDown();
        room.Reset();   // before the pass its instances and layers belong to ends
        GamePass_End();
    }
    // Takes ownership of the arguments: they are released here after the call, so a test passes
    // fresh values and must neither release nor reuse them.
    void Call(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, &self, &self, args);
        for (ScriptValue& a : args) a.Release();
        result.Release();
    }
    // Chosen for a braced list of plain numbers. Integer literals convert by themselves, but an
    // integer variable would be a narrowing conversion, which is why tests write double(sprite).
    void Call(const char* name, std::initializer_list<double> reals) { Call(name, builtin_test::Reals(reals)); }
    // The string value belongs to the caller, who normally passes it straight to Call and thereby
    // gives it up.
    static ScriptValue Text(const char* text)
    {
        ScriptValue v = ScriptValue::MakeUndefined();
        ScriptValue_SetString(v, text);
        return v;
    }
    void Clear() { GR_D3D_Clear(0, 1.0f, 0, 7); }
    // Makes one image for each colour, so the image index can be told from the colour that is
    // drawn.
    static int32_t AddSprite(const std::vector<uint32_t>& colours, int32_t width = 4, int32_t height = 4)
    {
        return draw_test::AddColourSprite(colours, width, height);
    }
    // Looks for a part of the text, since the reported error may carry more than the message
    // itself.
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }
    // Whether any pixel of the rectangle (right and bottom excluded) is drawn.
    static bool AnyDrawn(const pixel_test::Frame& frame, int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                if (frame.At(x, y) != kClear) return true;
        return false;
    }
    // The rightmost drawn column of the rows top..bottom - 1, or -1.
    static int32_t RightmostDrawn(const pixel_test::Frame& frame, int32_t top, int32_t bottom)
    {
        // Columns are scanned from the right, so the first drawn pixel found is already the
        // answer.
        for (int32_t x = frame.width - 1; x >= 0; --x)
            for (int32_t y = top; y < bottom; ++y)
                if (frame.At(x, y) != kClear) return x;
        return -1;
    }
    void SetRelative(bool on) { ObjectsState_Get().actionRelative = on ? 1 : 0; }

    // Stands at (0, 0), so the relative flag moves nothing until a test sets x or y.
    CInstance self{0.0f, 0.0f, 100001, 0};
    CGameRoom room;
    CGameRoom* previousRoom = nullptr;
};

TEST_F(ActionDrawing, RectanglesAreFilledOrOutlinedAndMovedWithTheCaller)
{
    Call("action_draw_rectangle", {5, 5, 20, 15, 0});
    pixel_test::Frame frame = Drawn();
    // Checked one pixel inside the corners, which leaves open whether the border pixels themselves
    // are covered.
    EXPECT_TRUE(RectIs(frame, 6, 6, 19, 14, kWhite));
    Clear();
    Call("action_draw_rectangle", {5, 5, 20, 15, 1});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 12, 10, kClear));
    EXPECT_TRUE(PixelIs(frame, 5, 10, kWhite));
    Clear();
    // With the caller at (30, 20) the rectangle 0..10 lands on 30..40 by 20..30. The pixel at (5,
    // 5) shows that nothing was drawn at the unmoved place.
    self.x = 30.0f;
    self.y = 20.0f;
    SetRelative(true);
    Call("action_draw_rectangle", {0, 0, 10, 10, 0});
    frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 31, 21, 39, 29, kWhite));
    EXPECT_TRUE(PixelIs(frame, 5, 5, kClear));
}

TEST_F(ActionDrawing, GradientsRunAcrossOrDown)
{
    Call("action_draw_gradient_hor", {0, 0, 40, 20, kScriptRed, kScriptBlue});
    pixel_test::Frame frame = Drawn();
    const auto red = [](uint32_t c) { return (c >> 16) & 0xFF; };
    const auto blue = [](uint32_t c) { return c & 0xFF; };
    // The colours are close to pure but not exact, because a pixel is sampled at its centre: at x
    // = 1 of 40 the blend is 1.5 / 40, which leaves red at about 245 of 255.
    EXPECT_GT(red(frame.At(1, 10)), 230u);
    EXPECT_GT(blue(frame.At(38, 10)), 230u);
    EXPECT_EQ(frame.At(1, 1), frame.At(1, 18)) << "the same colour down a column";
    Clear();
    Call("action_draw_gradient_vert", {0, 0, 40, 20, kScriptRed, kScriptBlue});
    frame = Drawn();
    EXPECT_GT(red(frame.At(20, 0)), 230u);
    EXPECT_GT(blue(frame.At(20, 19)), 230u);
    EXPECT_EQ(frame.At(1, 5), frame.At(38, 5)) << "the same colour along a row";
    Clear();
    Call("action_draw_ellipse_gradient", {0, 0, 40, 40, kScriptRed, kScriptBlue});
    frame = Drawn();
    EXPECT_GT(red(frame.At(20, 20)), 200u) << "the first colour at the centre";
    EXPECT_TRUE(PixelIs(frame, 1, 1, kClear)) << "nothing outside the ellipse";
}

TEST_F(ActionDrawing, ShapesLinesAndTheDrawColour)
{
    Call("action_color", {kScriptBlue});
    Call("action_draw_ellipse", {0, 0, 30, 20, 0});
    // Both spellings set the draw colour, and the change affects later shapes: the ellipse drawn
    // before it stays blue.
    Call("action_colour", {kScriptRed});
    Call("action_draw_line", {40.5, 2.5, 60.5, 2.5});
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 15, 10, kBlue));
    // Asks for any pixel near the line rather than exact ones, so the check does not depend on how
    // the line is rasterised.
    EXPECT_TRUE(AnyDrawn(frame, 40, 0, 62, 6)) << "the line";
    EXPECT_FALSE(AnyDrawn(frame, 40, 8, 62, 20));
    Clear();
    Call("action_draw_ellipse", {0, 0, 30, 20, 1});
    Call("action_draw_arrow", {2, 40, 60, 40, 8});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 15, 10, kClear)) << "an outline leaves the middle";
    EXPECT_TRUE(AnyDrawn(frame, 50, 34, 60, 46));
}

TEST_F(ActionDrawing, SpritesDrawTheCallersFrameAndMissingOnesAreReported)
{
    const int32_t sprite = AddSprite({kRed, kGreen, kBlue});
    // Image -1 stands for the caller's own frame, with the fraction dropped: 2.7 selects image 2,
    // the blue one. An explicit index ignores the caller's frame.
    self.imageIndex = 2.7f;
    Call("action_draw_sprite", {double(sprite), 10, 10, -1});
    Call("action_draw_sprite", {double(sprite), 20, 10, 1});
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 10, 10, 14, 14, kBlue));
    EXPECT_TRUE(RectIs(frame, 20, 10, 24, 14, kGreen));
    Clear();
    self.x = 5.0f;
    self.y = 6.0f;
    SetRelative(true);
    Call("action_draw_sprite", {double(sprite), 10, 10, 0});
    frame = Drawn();
    // The caller's (5, 6) is added to (10, 10), so the 4 x 4 sprite covers 15..19 by 16..20, right
    // and bottom excluded.
    EXPECT_TRUE(RectIs(frame, 15, 16, 19, 20, kRed));
    EXPECT_TRUE(PixelIs(frame, 11, 11, kClear));
    EXPECT_EQ(Error_LastText(), "");
    Call("action_draw_sprite", {40, 0, 0, 0});
    EXPECT_TRUE(Reported("Trying to draw a non-existing sprite."));
}

// The action draws its sprite opaque and untinted whatever the draw colour and alpha, and leaves
// both as they were.
TEST_F(ActionDrawing, SpritesIgnoreTheDrawColourAndAlpha)
{
    const int32_t sprite = AddSprite({kGreen});
    struct Row {
        uint32_t colour;
        float alpha;
    };
    // Every row but the last would show a mistake: a red tint (0x0000FF) would turn the green
    // sprite black, and an alpha of 0 would make it vanish.
    const Row rows[] = {{0xFFFFFF, 0.5f}, {0x0000FF, 0.25f}, {0x00FF00, 0.0f}, {0x000000, 1.0f}};
    for (const Row& row : rows) {
        Clear();
        Draw_SetColour(row.colour);
        Draw_SetAlpha(row.alpha);
        Call("action_draw_sprite", {double(sprite), 10, 10, 0});
        const pixel_test::Frame frame = Drawn();
        const std::string what = "colour " + std::to_string(row.colour) + ", alpha " + std::to_string(row.alpha);
        EXPECT_TRUE(RectIs(frame, 10, 10, 14, 14, kGreen)) << what;
        EXPECT_EQ(Draw_GetColour() & 0xFFFFFF, row.colour) << what;
        // One 8-bit step of tolerance: 0.5 is 127.5 / 255 and has no exact 8-bit value.
        EXPECT_NEAR(Draw_GetAlpha(), row.alpha, 1.0 / 255) << what;
    }
    Draw_SetAlpha(1.0f);
}

TEST_F(ActionDrawing, BackgroundsDrawOnceOrTiledOverTheRoom)
{
    const int32_t background = Background_CreateColour(6, 6, 0x0000FF, false);
    Call("action_draw_background", {double(background), 10, 10, 0});
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 10, 10, 16, 16, kRed));
    EXPECT_TRUE(PixelIs(frame, 17, 17, kClear));
    Clear();
    // Tiling spreads in all directions from (10, 10), so the frame is covered from (0, 0) and not
    // just right of and below the given position.
    Call("action_draw_background", {double(background), 10, 10, 1});
    frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 0, 0, kWidth, kHeight, kRed));
    Call("action_draw_background", {9, 0, 0, 0});
    EXPECT_TRUE(Reported("Trying to draw a non-existing background."));
}

// Back colours: 0 hides the background, 4 is white; bar colours: 0 runs red-yellow-lime, 13 is lime.
TEST_F(ActionDrawing, TheHealthBarTakesItsColoursFromTheTables)
{
    GameState_Get().health = 50.0;
    // The bar runs from x = 2 to 42, so half health ends it at 22: x = 10 lies in the bar and x =
    // 35 in the background behind it.
    Call("action_draw_health", {2, 2, 42, 12, 4, 13});
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 10, 7, kGreen));
    EXPECT_TRUE(PixelIs(frame, 35, 7, kWhite));
    Clear();
    Call("action_draw_health", {2, 2, 42, 12, 0, 0});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 10, 7, kYellow)) << "half health: the middle colour";
    EXPECT_TRUE(PixelIs(frame, 35, 7, kClear)) << "no background";
    Clear();
    // At full health the bar covers the whole width, so the background colour plays no part in the
    // pixel checked.
    GameState_Get().health = 100.0;
    Call("action_draw_health", {2, 2, 42, 12, 1, 1});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 20, 7, kWhite)) << "full health: the maximum colour of table 1";
    Clear();
    Call("action_draw_health", {2, 2, 42, 12, 1, 40});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 20, 7, kBlack)) << "an index outside the tables is black";
}

TEST_F(ActionDrawing, LivesAreDrawnAsOneImagePerLife)
{
    const int32_t sprite = AddSprite({kRed, kBlue});
    GameState_Get().lives = 3;
    Call("action_draw_life_images", {2, 30, double(sprite)});
    pixel_test::Frame frame = Drawn();
    // Three images of 4 pixels starting at x = 2 end at 14. The second image, blue, must not
    // appear: the frame does not advance from life to life.
    EXPECT_TRUE(RectIs(frame, 2, 30, 14, 34, kRed)) << "image 0 three times, side by side";
    EXPECT_TRUE(PixelIs(frame, 15, 31, kClear));
    Clear();
    // Neither zero lives nor a sprite that does not exist draws anything, and unlike
    // action_draw_sprite this action reports no error for the missing sprite.
    GameState_Get().lives = 0;
    Call("action_draw_life_images", {2, 30, double(sprite)});
    GameState_Get().lives = 2;
    Call("action_draw_life_images", {2, 30, 77});
    EXPECT_FALSE(AnyDrawn(Drawn(), 0, 0, kWidth, kHeight));
    EXPECT_EQ(Error_LastText(), "");
}

TEST_F(ActionDrawing, CountersAndTextsAreDrawnAfterTheirCaptions)
{
    GameState_Get().score = 42;
    Call("action_draw_score", {ScriptValue::MakeReal(2), ScriptValue::MakeReal(2), Text("")});
    pixel_test::Frame frame = Drawn();
    // The width of the bare number serves as the measure for the captioned one, so the test needs
    // no knowledge of the font's glyph sizes.
    const int32_t scoreOnly = RightmostDrawn(frame, 0, 12);
    ASSERT_GT(scoreOnly, 2);
    Clear();
    Call("action_draw_score", {ScriptValue::MakeReal(2), ScriptValue::MakeReal(2), Text("S: ")});
    frame = Drawn();
    EXPECT_GT(RightmostDrawn(frame, 0, 12), scoreOnly) << "the caption comes first";
    Clear();
    Call("action_draw_text", {Text("A#B"), ScriptValue::MakeReal(2), ScriptValue::MakeReal(2)});
    frame = Drawn();
    EXPECT_TRUE(AnyDrawn(frame, 0, 0, 10, 10));
    EXPECT_TRUE(AnyDrawn(frame, 0, 12, 10, 24)) << "'#' starts a second line";
    Clear();
    Call("action_draw_variable", {Text("A#B"), ScriptValue::MakeReal(2), ScriptValue::MakeReal(2)});
    frame = Drawn();
    EXPECT_TRUE(AnyDrawn(frame, 0, 0, 10, 10));
    EXPECT_FALSE(AnyDrawn(frame, 0, 12, 10, 24)) << "a variable's '#' is drawn, not a line break";
    Clear();
    GameState_Get().lives = 5;
    SetRelative(true);
    self.x = 30.0f;
    // The caller's x of 30 moves the text from 0 to 30, hence the empty columns to its left. The
    // caption is a number here, which the action accepts as well as a string.
    Call("action_draw_life", {ScriptValue::MakeReal(0), ScriptValue::MakeReal(30), ScriptValue::MakeReal(7)});
    frame = Drawn();
    EXPECT_FALSE(AnyDrawn(frame, 0, 0, 29, kHeight));
    EXPECT_TRUE(AnyDrawn(frame, 30, 30, 45, 40));
    Clear();
    SetRelative(false);
    Call("action_draw_variable", {ScriptValue::MakeReal(12), ScriptValue::MakeReal(30), ScriptValue::MakeReal(0)});
    // The variable check above shows that a line drawn at y = 2 leaves rows 12 and below empty, so
    // unscaled text at y = 20 would end before row 30. Pixels from row 35 on therefore need the
    // scale of 3.
    Call("action_draw_text_transformed",
         {Text("X"), ScriptValue::MakeReal(0), ScriptValue::MakeReal(20), ScriptValue::MakeReal(3),
          ScriptValue::MakeReal(3), ScriptValue::MakeReal(0)});
    frame = Drawn();
    EXPECT_TRUE(AnyDrawn(frame, 30, 0, 45, 10));
    EXPECT_FALSE(AnyDrawn(frame, 0, 0, 29, 10));
    EXPECT_TRUE(AnyDrawn(frame, 0, 35, 20, 42)) << "three times as large";
}

// Ten rows a tenth of the box apart: names at the left edge, scores ending at the right edge.
TEST_F(ActionDrawing, TheHighScoreTableDrawsNamesLeftAndScoresRightAligned)
{
    HighScore_Reset();
    // Set before the reset, so that the places the reset empties take this name.
    HighScore_State().emptyName = "";
    HighScore_Reset();
    HighScore_Add("AB", 777);
    HighScore_Add("C", 5);
    Call("draw_highscore", {0, 0, 60, 100});   // a step of 10
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(AnyDrawn(frame, 0, 0, 12, 8)) << "a name";
    EXPECT_TRUE(AnyDrawn(frame, 0, 10, 6, 18));
    EXPECT_FALSE(AnyDrawn(frame, 0, 20, 30, 28)) << "row 3 has no name";
    // The scores 777, 5 and 0 differ in width. Ending at one column shows that they are aligned by
    // their right edge; aligned on the left, 777 would reach further.
    const int32_t first = RightmostDrawn(frame, 0, 8), second = RightmostDrawn(frame, 10, 18),
                  third = RightmostDrawn(frame, 20, 28);
    EXPECT_LE(first, 60);
    EXPECT_GT(first, 50);
    EXPECT_EQ(second, first) << "scores end at the same column";
    EXPECT_EQ(third, first);
    // Row n starts at (n - 1) * 10, so the fifth is at y = 40. An unused place still shows its
    // score of 0 there.
    EXPECT_TRUE(AnyDrawn(frame, 40, 40, 61, 48)) << "row 5's 0";
}

// In a 200 x 200 room the box is the whole room: rows every 20 pixels from the top.
TEST_F(ActionDrawing, HighscoreShowDrawsTheTableInTheBoxAroundTheRoomsCentre)
{
    HighScore_State().emptyName = "";
    // The reset gives the unused places the name set above, so the single added entry is the one
    // with a name to draw.
    HighScore_Reset();
    HighScore_Add("N", 3);
    // The new size has to be set before the call, because the action places its box by the current
    // room's centre.
    room.width = 200;
    room.height = 200;
    Call("action_highscore_show", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(AnyDrawn(frame, 0, 0, 8, 8)) << "row 1's name at (0, 0)";
    EXPECT_FALSE(AnyDrawn(frame, 0, 8, 8, 20));
    EXPECT_FALSE(AnyDrawn(frame, 0, 20, 8, kHeight)) << "the other rows have no name";
    EXPECT_FALSE(AnyDrawn(frame, 9, 0, kWidth, kHeight)) << "scores end at x = 200";
}

// Adds files on disk to the drawing fixture. The folders are made after the device is up and
// removed before it goes down.
class ActionReplaceTest : public ActionDrawing, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        ActionDrawing::SetUp();
        Make();
    }
    void TearDown() override
    {
        Remove();
        ActionDrawing::TearDown();
    }
};

TEST_F(ActionReplaceTest, ASpriteIsReplacedFromAFileKeepingItsOrigin)
{
    const int32_t sprite = AddSprite({kRed});
    // An origin other than 0 shows whether the replacement keeps it: it shifts the sprite 2 pixels
    // left when drawn.
    Sprite_Get(sprite)->originX = 2;
    Sprite_Get(sprite)->transparent = false;   // the file's pixels are kept as they are
    // An 8 x 4 image of opaque blue, as red, green, blue and alpha bytes. It is wide enough to be
    // cut into two images of 4 x 4.
    const std::vector<uint8_t> blue = [] {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 8 * 4; ++i) bytes.insert(bytes.end(), {0, 0, 255, 255});
        return bytes;
    }();
    ASSERT_TRUE(Png_WriteFile("blue.png", blue.data(), 8, 4));
    Call("action_replace_sprite", {ScriptValue::MakeReal(sprite), Text("missing.png"), ScriptValue::MakeReal(1)});
    EXPECT_TRUE(Reported("File does not exist."));
    // Cleared between the calls, so that each message looked for, and the empty text after the
    // successful call, belongs to its own call.
    ErrorVariables_Clear();
    Call("action_replace_sprite", {ScriptValue::MakeReal(sprite + 5), Text("blue.png"), ScriptValue::MakeReal(1)});
    EXPECT_TRUE(Reported("Trying to replace non-existing resource."));
    ErrorVariables_Clear();
    // The last argument is the number of images in the strip: 2 splits the width of 8 into frames
    // of 4.
    Call("action_replace_sprite", {ScriptValue::MakeReal(sprite), Text("blue.png"), ScriptValue::MakeReal(2)});
    EXPECT_EQ(Error_LastText(), "");
    // Looked up again after the replacement instead of relying on a pointer taken before it.
    const CSprite* replaced = Sprite_Get(sprite);
    EXPECT_EQ(replaced->width, 4) << "two images from the strip";
    EXPECT_EQ(replaced->originX, 2);
    Call("action_draw_sprite", {double(sprite), 10, 10, 1});
    const pixel_test::Frame frame = Drawn();
    // Drawn at x = 10 less the origin of 2, the image covers 8..12. Image 1 can be drawn just
    // because the strip gave the sprite a second one.
    EXPECT_TRUE(RectIs(frame, 8, 10, 12, 14, kBlue));
    EXPECT_TRUE(PixelIs(frame, 13, 11, kClear));
}

}  // namespace
