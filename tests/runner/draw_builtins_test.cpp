// The drawing built-ins as scripts call them, read back from the GL device: the draw state and its
// flags, clears, shapes (outline arguments read as reals or as bools), the health bar's merged middle
// colour, user primitives, sprites with the instance's own frame, the refusals and messages of
// missing sprites, backgrounds and surfaces, and backgrounds as sprites in camera mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "draw/background_table.h"
#include "draw/draw_flags.h"
#include "draw/draw_pass.h"
#include "draw/draw_test_support.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "draw/vector_sprite_fixture.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/texture_drawing.h"
#include "runner/app/game_pass.h"
#include "runner/rooms/room.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/builtins/draw_builtins.h"
#include "runner/builtins/texture_builtins.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

// Each test calls drawing rows by name on a real GL device and then reads the frame back, checking
// a pixel that must be covered and often one that must stay clear. The fixture gives every test
// empty sprite and background tables, a cleared target and white as the draw colour, with a view
// in which one unit is one pixel, so script coordinates are also frame coordinates. Refused calls
// are checked through the last error text. Loops that draw several cases clear the target between
// them, because the drawing adds up.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
// Transparent black is what SetUp's clear leaves, so a pixel with this value has not been drawn
// on.
constexpr uint32_t kClear = 0x00000000;
// Script colours keep red in the low byte, while the frame's pixels keep alpha on top and blue in
// the low byte. Script 0x0000FF therefore reads back as 0xFFFF0000.
constexpr double kScriptRed = 0x0000FF, kScriptBlue = 0xFF0000;

class DrawBuiltins : public pixel_test::GlDeviceTest {
protected:
    // The game pass opens before the device is set up, and TearDown closes them in the opposite
    // order. The function table is emptied before the rows are registered.
    void SetUp() override
    {
        GamePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        Code_Function_FreeAll();
        Draw_RegisterBuiltins();
        // The texture rows are needed as well, because a test gets its texture handle from
        // sprite_get_texture.
        TextureSurface_RegisterBuiltins();
        SpriteTable_Reset();
        BackgroundTable_Reset();
        DrawPass_Begin();
        WindowViews_State() = WindowViewState{};
        // Without interpolation a stretched or scaled image keeps its exact colours up to its
        // edges, which the rectangle checks compare pixel by pixel.
        GR_D3D_SetTextureInterpolation(false);
        GR_D3D_SetView(0, 0, float(kWidth), float(kHeight), 0);
        GR_D3D_Clear(0, 1.0f, 0, 7);
        Draw_SetColour(0xFFFFFF);
    }
    void TearDown() override
    {
        // Camera mode and the draw flag below are global and are changed by single tests.
        // Resetting them here also covers a test that stops early at a failed ASSERT.
        CameraState_Get().cameraMode = false;
        SpriteTable_Reset();
        BackgroundTable_Reset();
        DrawPass_Begin();
        GameState_Get().drawEnabled = 1;
        Code_Function_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
        GamePass_End();
    }

    // The instance is null unless a test passes one; draw_self and a negative subimage are the
    // cases here that read it.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args, CInstance* self = nullptr)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, self, nullptr, args);
        return result;
    }
    // Most rows take only reals, so this overload wraps plain numbers. A call that passes a
    // texture handle has to use the vector form above.
    static ScriptValue Call(const char* name, std::initializer_list<double> reals, CInstance* self = nullptr)
    {
        return Call(name, builtin_test::Reals(reals), self);
    }
    static double Real(const char* name, std::initializer_list<double> reals)
    {
        return builtin_test::RealResult(Call(name, reals), name);
    }
    static int32_t AddSprite(const std::vector<uint32_t>& colours, int32_t width = 4, int32_t height = 4)
    {
        return draw_test::AddColourSprite(colours, width, height);
    }
    // The message only has to occur somewhere in the last report, so text around it does not
    // matter. A test that checks several calls must clear the error text between them.
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }
};

TEST_F(DrawBuiltins, TheColourAndAlphaReadBackAsSetAndDrawTogether)
{
    Call("draw_set_alpha", {0.5});
    Call("draw_set_color", {double(0x123456)});
    EXPECT_EQ(Real("draw_get_colour", {}), 0x123456) << "the alpha byte is masked off";
    // Alpha is kept as a byte: 0.5 x 255 is 127.5, cut to 127, so it reads back as about 0.498 and
    // not as 0.5.
    EXPECT_FLOAT_EQ(float(Real("draw_get_alpha", {})), 127.0f / 255.0f);
    // The clamp also leaves alpha at 1, which the point below needs to come out as opaque blue.
    Call("draw_set_alpha", {7});
    EXPECT_EQ(Real("draw_get_alpha", {}), 1.0) << "alpha is clamped to 0..1";
    Call("draw_set_colour", {kScriptBlue});
    Call("draw_point", {3, 4});
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 3, 4, kBlue));
    EXPECT_TRUE(PixelIs(frame, 4, 5, kClear));
}

TEST_F(DrawBuiltins, DrawClearIsAlwaysOpaqueAndClearAlphaTakesItsAlpha)
{
    Call("draw_clear", {double(0x000000FF)});
    EXPECT_TRUE(PixelIs(Drawn(), 10, 10, kRed));
    // The top byte 0x7F would mean about half alpha if it were used, but the pixel still reads
    // back with alpha 0xFF.
    Call("draw_clear", {double(int32_t(0x7F0000FF))});
    EXPECT_TRUE(PixelIs(Drawn(), 10, 10, kRed)) << "the colour's own top byte does not count";
    Call("draw_clear_alpha", {kScriptBlue, 0.5});
    // The clear replaces the red pixel instead of blending with it: alpha becomes 127 and blue
    // stays at the full 0xFF.
    EXPECT_TRUE(PixelIs(Drawn(), 10, 10, 0x7F0000FF));
}

TEST_F(DrawBuiltins, AScreenPixelIsReadWithItsAlphaOnlyByTheExtendedRow)
{
    Call("draw_clear_alpha", {kScriptBlue, 0.5});
    Call("draw_set_colour", {double(0x336699)});
    Call("draw_rectangle", {4, 4, 12, 12, 0});
    // The rectangle has to reach the target before a pixel is read from it, so pending drawing is
    // flushed first.
    GraphicsFlush();
    // The result keeps the script's byte order, with alpha added on top. It is compared as an
    // unsigned number, since 0xFF336699 does not fit a signed 32-bit int.
    EXPECT_EQ(Real("draw_getpixel_ext", {8, 8}), double(0xFF336699u));
    EXPECT_EQ(Real("draw_getpixel", {8, 8}), double(0x336699));
    // This point lies outside the rectangle, so it still shows the clear: alpha 0x7F over script
    // blue 0xFF0000.
    EXPECT_EQ(Real("draw_getpixel_ext", {30, 30}), double(0x7FFF0000u));
    EXPECT_EQ(Real("draw_getpixel", {30, 30}), double(0xFF0000));
}

TEST_F(DrawBuiltins, TheFlagsAreStoredForTheirReaders)
{
    Call("draw_enable_drawevent", {0});
    EXPECT_EQ(GameState_Get().drawEnabled, 0);
    // 0.6 is above the 0.5 limit for a bool and is stored as exactly 1.
    Call("draw_enable_drawevent", {0.6});
    EXPECT_EQ(GameState_Get().drawEnabled, 1);
    Call("draw_enable_swf_aa", {1});
    EXPECT_TRUE(DrawFlags_Get().vectorAntiAlias);
    Call("shader_enable_corner_id", {1});
    EXPECT_TRUE(TextureDraw_CornerIds());
    Call("shader_enable_corner_id", {0.4});
    EXPECT_FALSE(TextureDraw_CornerIds()) << "a bool needs more than 0.5";
    EXPECT_EQ(Real("draw_get_swf_aa_level", {}), 1.0) << "the level starts at 1";
    // Each pair is the level set and the level read back. Values outside 0 to 1 are clamped, and
    // 0.25 has an exact binary form, so plain equality works.
    const double levels[][2] = {{-1, 0}, {0.25, 0.25}, {2, 1}};
    for (const auto& level : levels) {
        Call("draw_set_swf_aa_level", {level[0]});
        EXPECT_EQ(Real("draw_get_swf_aa_level", {}), level[1]) << level[0];
    }
}

TEST_F(DrawBuiltins, TheAlphaTestAndItsReferenceReadBack)
{
    EXPECT_EQ(Real("draw_get_alpha_test", {}), 0);
    Call("draw_set_alpha_test", {1});
    Call("draw_set_alpha_test_ref_value", {200});
    EXPECT_EQ(Real("draw_get_alpha_test", {}), 1);
    EXPECT_EQ(Real("draw_get_alpha_test_ref_value", {}), 200);
    // The 32 bits of -1 read as unsigned are 2^32 - 1 = 4294967295.
    Call("draw_set_alpha_test_ref_value", {-1});
    EXPECT_EQ(Real("draw_get_alpha_test_ref_value", {}), 4294967295.0) << "read as unsigned";
}

// Each shape row reaches its shape: a pixel it covers takes the colour, a pixel it must leave stays
// clear. The outline of draw_roundrect_ext and draw_triangle is a real compared with 0; the other
// shapes' outline is a bool (more than 0.5).
TEST_F(DrawBuiltins, EachShapeRowDrawsItsShape)
{
    // The initializer_list only refers to its numbers. They live as long as the table because it
    // is brace-initialised in place, so a case must not be kept beyond the test.
    struct ShapeCase {
        const char* name;
        std::initializer_list<double> args;
        int32_t coveredX, coveredY, clearX, clearY;
    };
    // The covered and clear points tell a filled shape from an outline. A rectangle outlined with
    // 1 colours its edge at (10, 20) and leaves (20, 20) clear, while 0.4 counts as false there
    // and fills (20, 20). For draw_roundrect_ext the same 0.4 is not 0, so the top edge at (25,
    // 10) is drawn and the middle stays clear. A line of width 6 at y 10 reaches about y 13, so y
    // 12 is covered and y 16 is not.
    const ShapeCase cases[] = {
        {"draw_point_colour", {5, 5, kScriptRed}, 5, 5, 6, 6},
        {"draw_line", {2, 5, 20, 5}, 10, 5, 10, 7},
        {"draw_line_width", {2, 10, 30, 10, 6}, 16, 12, 16, 16},
        {"draw_line_colour", {2, 5, 20, 5, kScriptRed, kScriptRed}, 10, 5, 10, 7},
        {"draw_line_width_colour", {2, 10, 30, 10, 6, kScriptRed, kScriptRed}, 16, 12, 16, 16},
        {"draw_rectangle", {10, 10, 30, 30, 0}, 20, 20, 35, 35},
        {"draw_rectangle", {10, 10, 30, 30, 0.4}, 20, 20, 35, 35},   // 0.4 is not an outline
        {"draw_rectangle", {10, 10, 30, 30, 1}, 10, 20, 20, 20},
        {"draw_rectangle_colour", {10, 10, 30, 30, kScriptRed, kScriptRed, kScriptRed, kScriptRed, 0}, 20, 20, 35, 35},
        {"draw_roundrect", {10, 10, 40, 40, 0}, 25, 25, 10, 10},
        {"draw_roundrect_ext", {10, 10, 40, 40, 4, 4, 0}, 25, 25, 45, 45},
        {"draw_roundrect_ext", {10, 10, 40, 40, 4, 4, 0.4}, 25, 10, 25, 25},   // 0.4 is an outline
        {"draw_roundrect_ext", {10, 10, 40, 40, 4, 4, 1e-50}, 25, 25, 45, 45},   // a float of 1e-50 is 0
        {"draw_roundrect_colour", {10, 10, 40, 40, kScriptRed, kScriptRed, 0}, 25, 25, 10, 10},
        {"draw_roundrect_colour_ext", {10, 10, 40, 40, 4, 4, kScriptRed, kScriptRed, 0}, 25, 25, 45, 45},
        {"draw_triangle", {10, 10, 40, 10, 10, 40, 0}, 15, 15, 38, 38},
        {"draw_triangle", {10.5, 10.5, 40.5, 10.5, 10.5, 40.5, 0.4}, 20, 10, 15, 15},   // 0.4 is an outline
        {"draw_triangle", {10, 10, 40, 10, 10, 40, 1e-50}, 15, 15, 38, 38},   // a float of 1e-50 is 0
        {"draw_triangle_colour", {10, 10, 40, 10, 10, 40, kScriptRed, kScriptRed, kScriptRed, 0}, 15, 15, 38, 38},
        {"draw_circle", {24, 24, 10, 0}, 24, 24, 40, 40},
        {"draw_circle", {24, 24, 10, 1}, 24, 15, 24, 24},
        {"draw_circle_colour", {24, 24, 10, kScriptRed, kScriptRed, 0}, 24, 24, 40, 40},
        {"draw_ellipse", {10, 10, 40, 30, 0}, 25, 20, 45, 20},
        {"draw_ellipse_colour", {10, 10, 40, 30, kScriptRed, kScriptRed, 0}, 25, 20, 45, 20},
        {"draw_arrow", {5, 20, 40, 20, 10}, 20, 20, 20, 30},
        {"draw_button", {10, 10, 40, 30, 1}, 11, 11, 45, 35},
    };
    for (const ShapeCase& c : cases) {
        // Without this clear, a shape drawn by an earlier row could supply the covered pixel or
        // spoil the clear one.
        GR_D3D_Clear(0, 1.0f, 0, 7);
        Call(c.name, c.args);
        const pixel_test::Frame frame = Drawn();
        // Only a change from clear is asked for, because some rows draw in the current white and
        // others in colours from their arguments.
        EXPECT_FALSE(PixelIs(frame, c.coveredX, c.coveredY, kClear))
            << c.name << " leaves (" << c.coveredX << ", " << c.coveredY << ") clear";
        EXPECT_TRUE(PixelIs(frame, c.clearX, c.clearY, kClear)) << c.name << " draws outside its shape";
    }
}

TEST_F(DrawBuiltins, TheHealthBarsMiddleColourIsTheEvenMergeOfItsEnds)
{
    // Half full from the left, red to green: the bar is the middle colour (128, 128, 0).
    Call("draw_healthbar", {0, 0, 40, 9, 50, 0, kScriptRed, double(0x00FF00), 0, 0, 0});
    const pixel_test::Frame frame = Drawn();
    // Half of red's 255 and half of green's 255 round to 128 each, which is 0x80 in both bytes.
    EXPECT_TRUE(PixelIs(frame, 5, 5, 0xFF808000));
    // An amount of 50 out of 100 fills the 40-pixel box to about x 20, so x 5 is inside the bar
    // and x 35 is beyond it.
    EXPECT_TRUE(PixelIs(frame, 35, 5, kClear)) << "the bar covers half the box";
}

TEST_F(DrawBuiltins, ARelativePathStartsAtThePositionAndAnAbsoluteOneLiesWhereItIs)
{
    PathTable_Reset();
    const int32_t path = Path_Add();
    Path_Get(path)->SetClosed(false);
    // The .5 coordinates are pixel centres, so the path runs along the middle of pixel row 20.
    Path_Get(path)->AddPoint(10.5f, 20.5f, 100.0f);
    Path_Get(path)->AddPoint(40.5f, 20.5f, 100.0f);
    // Moving the start from (10.5, 20.5) to (2.5, 4.5) shifts the whole path by (-8, -16). The end
    // lands at x 32.5, so (30, 4) is on the line and the path's own row 20 stays clear.
    Call("draw_path", {double(path), 2.5, 4.5, 0});
    pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 3, 4, kWhite)) << "the start moved to (2.5, 4.5)";
    EXPECT_TRUE(PixelIs(frame, 30, 4, kWhite));
    EXPECT_TRUE(PixelIs(frame, 20, 20, kClear));

    // The relative path has left row 4 white, and that row must be clear for the absolute path's
    // check.
    GR_D3D_Clear(0, 1.0f, 0, 7);
    Call("draw_path", {double(path), 2, 4, 1});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 20, 20, kWhite)) << "at its own coordinates, whatever the position";
    EXPECT_TRUE(PixelIs(frame, 20, 4, kClear));
    // The fixture does not reset the path table, so the test empties it before and after use.
    PathTable_Reset();
}

TEST_F(DrawBuiltins, AUserPrimitiveDrawsItsVerticesWithATextureHandle)
{
    Call("draw_primitive_begin", {4});
    Call("draw_vertex_colour", {0, 0, kScriptRed, 1});
    Call("draw_vertex_colour", {20, 0, kScriptRed, 1});
    Call("draw_vertex_colour", {0, 20, kScriptRed, 1});
    Call("draw_primitive_end", {});
    pixel_test::Frame frame = Drawn();
    // The triangle's legs run 20 pixels along the top and left edges, so a point is inside while x
    // + y stays below 20. (3, 3) gives 6, and (18, 18) gives 36.
    EXPECT_TRUE(PixelIs(frame, 3, 3, kRed));
    EXPECT_TRUE(PixelIs(frame, 18, 18, kClear));

    // The handle of a blue sprite frame textures a quad.
    const int32_t sprite = AddSprite({0xFF0000FF});
    const ScriptValue handle = Call("sprite_get_texture", {double(sprite), 0});
    // The handle is a pointer value and not a real, so it is passed on unchanged in the vector
    // form of Call.
    ASSERT_TRUE(handle.Is(ValueKind::Pointer));
    Call("draw_primitive_begin_texture", {ScriptValue::MakeReal(5), handle});
    Call("draw_vertex_texture", {30, 0, 0, 0});
    Call("draw_vertex_texture", {40, 0, 1, 0});
    Call("draw_vertex_texture", {30, 10, 0, 1});
    // White at alpha 1 leaves the texture's colour as it is. The other three vertices carry no
    // colour of their own, and the quad comes out plain blue.
    Call("draw_vertex_texture_colour", {40, 10, 1, 1, double(0xFFFFFF), 1});
    Call("draw_primitive_end", {});
    frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 35, 5, kBlue));
    EXPECT_FALSE(ErrorState_Get().endedByError);
}

TEST_F(DrawBuiltins, ATextureHandleThatNamesNothingIsFatal)
{
    // The plain number 77 stands where a handle belongs. Unlike the reports for missing sprites,
    // this one ends the game.
    Call("draw_primitive_begin_texture", {4, 77});
    EXPECT_TRUE(Reported("Illegal texture supplied."));
    EXPECT_TRUE(ErrorState_Get().endedByError);
}

// Frames red, green, blue: a subimage below 0 takes the instance's image_index floored.
TEST_F(DrawBuiltins, ANegativeSubimageIsTheInstancesFrameFloored)
{
    const int32_t sprite = AddSprite({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    CInstance self(0.0f, 0.0f, 1, 0);
    // The floor matters below zero: -0.5 becomes frame -1, which wraps to the last of the three
    // frames, blue. Cutting towards zero would give frame 0, red.
    const std::pair<float, uint32_t> cases[] = {{2.7f, kBlue}, {1.2f, kGreen}, {0.9f, kRed}, {-0.5f, kBlue}};
    for (const auto& [imageIndex, colour] : cases) {
        self.imageIndex = imageIndex;
        GR_D3D_Clear(0, 1.0f, 0, 7);
        // The subimage -1 asks for the instance's own frame, so the instance has to be passed
        // along with the call.
        Call("draw_sprite", {double(sprite), -1, 10, 10}, &self);
        EXPECT_TRUE(PixelIs(Drawn(), 11, 11, colour)) << "image_index " << imageIndex;
    }
}

TEST_F(DrawBuiltins, DrawSelfDrawsTheInstancesSpriteWithItsTransform)
{
    const int32_t sprite = AddSprite({0xFFFFFFFF, 0xFFFFFFFF});
    CInstance self(20.0f, 10.0f, 1, 0);
    self.spriteIndex = sprite;
    self.imageIndex = 1.5f;
    self.imageXScale = 2.0f;
    self.imageBlend = 0x0000FF;
    Call("draw_self", {}, &self);
    const pixel_test::Frame frame = Drawn();
    // The 4 x 4 sprite at (20, 10) is doubled in x only, giving 8 x 4 pixels, so it ends before
    // (28, 14). The white image takes the red blend colour.
    EXPECT_TRUE(RectIs(frame, 20, 10, 28, 14, kRed));
    EXPECT_TRUE(PixelIs(frame, 28, 10, kClear));
    EXPECT_EQ(DrawFlags_Get().instanceDrawn, nullptr) << "only while it draws";

    // Index 40 names no sprite in the table, so the call reports an error.
    self.spriteIndex = 40;
    Call("draw_self", {}, &self);
    EXPECT_TRUE(Reported("Trying to draw non-existing sprite."));
}

TEST_F(DrawBuiltins, EachSpriteRowDrawsWhereItsArgumentsSay)
{
    const int32_t sprite = AddSprite({0xFFFFFFFF}, 8, 8);
    const double s = sprite, white = 0xFFFFFF;
    // The right and bottom edges are exclusive: an 8-pixel sprite at x 5 covers 5 to 12 and has
    // right = 13.
    struct SpriteCase {
        const char* name;
        std::initializer_list<double> args;
        int32_t left, top, right, bottom;   // the rectangle drawn
        uint32_t colour;
    };
    // The part rows show how the sizes follow: a 4 x 3 piece placed at (20, 20) ends at (24, 23),
    // and scaled by 2 it ends at (28, 26). The general row scales its 4 x 4 piece by 1 and 2, so
    // it ends at (24, 28).
    const SpriteCase cases[] = {
        {"draw_sprite", {s, 0, 5, 6}, 5, 6, 13, 14, kWhite},
        {"draw_sprite_ext", {s, 0, 5, 6, 2, 1, 0, kScriptRed, 1}, 5, 6, 21, 14, kRed},
        {"draw_sprite_pos", {s, 0, 10, 10, 30, 10, 30, 20, 10, 20, 1}, 10, 10, 30, 20, kWhite},
        {"draw_sprite_part", {s, 0, 2, 2, 4, 3, 20, 20}, 20, 20, 24, 23, kWhite},
        {"draw_sprite_part_ext", {s, 0, 2, 2, 4, 3, 20, 20, 2, 2, kScriptBlue, 1}, 20, 20, 28, 26, kBlue},
        {"draw_sprite_general", {s, 0, 0, 0, 4, 4, 20, 20, 1, 2, 0, white, white, white, white, 1}, 20, 20, 24, 28, kWhite},
        {"draw_sprite_stretched", {s, 0, 3, 4, 20, 10}, 3, 4, 23, 14, kWhite},
        {"draw_sprite_stretched_ext", {s, 0, 3, 4, 20, 10, kScriptRed, 1}, 3, 4, 23, 14, kRed},
    };
    for (const SpriteCase& c : cases) {
        GR_D3D_Clear(0, 1.0f, 0, 7);
        Call(c.name, c.args);
        const pixel_test::Frame frame = Drawn();
        EXPECT_TRUE(RectIs(frame, c.left, c.top, c.right, c.bottom, c.colour)) << c.name;
        // The pixels diagonally just past the bottom right corner and just before the top left one
        // must stay clear, so a rectangle that is too large or shifted is noticed.
        EXPECT_TRUE(PixelIs(frame, c.right, c.bottom, kClear)) << c.name;
        EXPECT_TRUE(PixelIs(frame, c.left - 1, c.top - 1, kClear)) << c.name;
    }
    // Tiled: copies 8 pixels apart through (3, 5) over the whole view, both ways.
    Call("draw_sprite_tiled_ext", {s, 0, 3, 5, 1, 1, kScriptRed, 1});
    // From (3, 5) the copies also go back by 8 pixels, to x -5 and y -3, which is how the left and
    // top edges of the view get covered.
    const pixel_test::Frame tiled = Drawn();
    EXPECT_TRUE(RectIs(tiled, 0, 0, kWidth, kHeight, kRed));
}

// A vector sprite tiles over the area the row names, the room, not over the whole view: in a room
// of 16 x 16 the copies of an 8-pixel sprite from (0, 0) reach as far as x and y 24.
TEST_F(DrawBuiltins, TiledVectorSpritesCoverTheRoomAndStopThere)
{
    using vector_fixture::VectorSpriteWords;
    const std::vector<uint8_t> bytes = vector_fixture::OneFrame(
        [](VectorSpriteWords& w) { vector_fixture::SolidRectangle(w, 1, 0xFFFF0000, 0, 0, 8, 8); }, 1, {0}, 8);
    auto vector = std::make_unique<CSprite>();
    std::string damage;
    // The ASSERT stops the test before a sprite that failed to load goes into the table, and
    // prints the text that loading put in damage.
    ASSERT_TRUE(vector->LoadVector(ByteSpan{bytes.data(), bytes.size()}, 0, 0, 0, true, damage)) << damage;
    // The slot has to exist before it is filled. Sprite_Fill then takes over the sprite, and the
    // rows below name it by index 0.
    Sprite_MakeSlots(1);
    Sprite_Fill(0, std::move(vector), "spr_vector");
    CGameRoom room;
    room.width = 16;
    room.height = 16;
    // The room is a local object, so the previous room must be current again before the test
    // returns, or the game state would point to a destroyed room.
    CGameRoom* const previous = GameState_Get().currentRoom;
    GameState_SetCurrentRoom(&room);
    // Both rows draw into the same frame with no clear between them, so the clear pixels checked
    // below hold for both.
    Call("draw_sprite_tiled", {0, 0, 0, 0});
    Call("draw_sprite_tiled_ext", {0, 0, 0, 0, 1, 1, double(0xFFFFFF), 1});
    GameState_SetCurrentRoom(previous);
    const pixel_test::Frame frame = Drawn();
    // Copies start at 0, 8 and 16, and the last one ends at 24. So (20, 20) is covered although
    // the room ends at 16, while 28 lies past the last copy.
    EXPECT_FALSE(PixelIs(frame, 20, 20, kClear)) << "the last copy reaches past the room";
    EXPECT_TRUE(PixelIs(frame, 28, 4, kClear)) << "no copy right of the area";
    EXPECT_TRUE(PixelIs(frame, 4, 28, kClear)) << "no copy below the area";
}

TEST_F(DrawBuiltins, EveryDrawingRowReportsAMissingImageAndDrawsNothing)
{
    struct MissingCase {
        const char* name;
        std::initializer_list<double> args;
        const char* message;
    };
    const char* const noSprite = "Trying to draw non-existing sprite.";
    const char* const noBackground = "Trying to draw non-existing background.";
    const char* const noSurface = "Trying to use non-existing surface.";
    // SetUp left the sprite and background tables empty, so index 9 names nothing. The remaining
    // arguments only fill the places each row expects.
    const MissingCase cases[] = {
        {"draw_sprite", {9, 0, 0, 0}, noSprite},
        {"draw_sprite_ext", {9, 0, 0, 0, 1, 1, 0, 0, 1}, noSprite},
        {"draw_sprite_pos", {9, 0, 0, 0, 9, 0, 9, 9, 0, 9, 1}, noSprite},
        {"draw_sprite_part", {9, 0, 0, 0, 4, 4, 0, 0}, noSprite},
        {"draw_sprite_part_ext", {9, 0, 0, 0, 4, 4, 0, 0, 1, 1, 0, 1}, noSprite},
        {"draw_sprite_general", {9, 0, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}, noSprite},
        {"draw_sprite_stretched", {9, 0, 0, 0, 4, 4}, noSprite},
        {"draw_sprite_stretched_ext", {9, 0, 0, 0, 4, 4, 0, 1}, noSprite},
        {"draw_sprite_tiled", {9, 0, 0, 0}, noSprite},
        {"draw_sprite_tiled_ext", {9, 0, 0, 0, 1, 1, 0, 1}, noSprite},
        {"draw_background", {9, 0, 0}, noBackground},
        {"draw_background_ext", {9, 0, 0, 1, 1, 0, 0, 1}, noBackground},
        {"draw_background_part", {9, 0, 0, 4, 4, 0, 0}, noBackground},
        {"draw_background_part_ext", {9, 0, 0, 4, 4, 0, 0, 1, 1, 0, 1}, noBackground},
        {"draw_background_general", {9, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}, noBackground},
        {"draw_background_stretched", {9, 0, 0, 4, 4}, noBackground},
        {"draw_background_stretched_ext", {9, 0, 0, 4, 4, 0, 1}, noBackground},
        {"draw_background_tiled", {9, 0, 0}, noBackground},
        {"draw_background_tiled_ext", {9, 0, 0, 1, 1, 0, 1}, noBackground},
        {"draw_surface", {9, 0, 0}, noSurface},
        {"draw_surface_ext", {9, 0, 0, 1, 1, 0, 0, 1}, noSurface},
        {"draw_surface_part", {9, 0, 0, 4, 4, 0, 0}, noSurface},
        {"draw_surface_part_ext", {9, 0, 0, 4, 4, 0, 0, 1, 1, 0, 1}, noSurface},
        {"draw_surface_general", {9, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}, noSurface},
        {"draw_surface_stretched", {9, 0, 0, 4, 4}, noSurface},
        {"draw_surface_stretched_ext", {9, 0, 0, 4, 4, 0, 1}, noSurface},
        {"draw_surface_tiled", {9, 0, 0}, noSurface},
        {"draw_surface_tiled_ext", {9, 0, 0, 1, 1, 0, 1}, noSurface},
        {"draw_path", {9, 0, 0, 0}, "Trying to drawn non-existing path."},
    };
    for (const MissingCase& c : cases) {
        // Many rows share the same message, so the old text must go first; otherwise a row that
        // reported nothing would pass on the report of the row before it.
        ErrorVariables_Clear();
        Call(c.name, c.args);
        EXPECT_TRUE(Reported(c.message)) << c.name << " reported '" << Error_LastText() << "'";
    }
    EXPECT_FALSE(ErrorState_Get().endedByError) << "the reports are not fatal";
    // One look at the end is enough, because nothing is cleared in between and a pixel drawn by
    // one of the rows would still be there.
    EXPECT_TRUE(RectIs(Drawn(), 0, 0, kWidth, kHeight, kClear));
}

TEST_F(DrawBuiltins, ThePartGeneralAndPosFormsRefuseVectorAndSkeletonSprites)
{
    const int32_t sprite = AddSprite({0xFFFFFFFF}, 8, 8);
    const double s = sprite;
    struct RefusalCase {
        const char* name;
        std::initializer_list<double> args;
    };
    const RefusalCase cases[] = {
        {"draw_sprite_pos", {s, 0, 0, 0, 9, 0, 9, 9, 0, 9, 1}},
        {"draw_sprite_part", {s, 0, 0, 0, 4, 4, 0, 0}},
        {"draw_sprite_part_ext", {s, 0, 0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFF, 1}},
        {"draw_sprite_general", {s, 0, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1}},
    };
    const std::pair<int32_t, const char*> kinds[] = {{kSpriteTypeVector, "vector sprites"},
                                                     {kSpriteTypeSkeleton, "skeleton based sprites"}};
    for (const auto& [type, kind] : kinds) {
        // Only the type field changes; the sprite still holds its bitmap. The refusal therefore
        // depends on the type alone, and no vector or skeleton data is needed.
        Sprite_Get(sprite)->type = type;
        for (const RefusalCase& c : cases) {
            // The text is cleared for each call, so that a report from an earlier kind or row
            // cannot be taken for this one.
            ErrorVariables_Clear();
            Call(c.name, c.args);
            EXPECT_EQ(Error_LastText().find(std::string(c.name) + ": not supported for " + kind) != std::string::npos,
                      true)
                << c.name << " reported '" << Error_LastText() << "'";
        }
    }
    // The type is set back to match the bitmap the sprite still holds, before TearDown resets the
    // table.
    Sprite_Get(sprite)->type = kSpriteTypeBitmap;
    EXPECT_TRUE(RectIs(Drawn(), 0, 0, kWidth, kHeight, kClear));
}

TEST_F(DrawBuiltins, BackgroundsDrawAndInCameraModeASpritesFirstFrameStandsInForThem)
{
    const int32_t background = Background_CreateColour(6, 6, 0x0000FF, false);
    Call("draw_background", {double(background), 4, 4});
    Call("draw_background_stretched_ext", {double(background), 30, 4, 12, 3, double(0x00FF00), 1});
    pixel_test::Frame frame = Drawn();
    // The background is 6 pixels square, so from (4, 4) it ends before (10, 10). Its script colour
    // 0x0000FF reads back as red.
    EXPECT_TRUE(RectIs(frame, 4, 4, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(frame, 10, 10, kClear));
    EXPECT_TRUE(RectIs(frame, 30, 4, 42, 7, 0xFF000000)) << "stretched; red blended with green is black";
    EXPECT_TRUE(PixelIs(frame, 42, 7, kClear));

    // From here the index given to draw_background is looked up among the sprites. TearDown turns
    // the mode off again.
    CameraState_Get().cameraMode = true;
    GR_D3D_Clear(0, 1.0f, 0, 7);
    // The two frames differ in colour, so green shows that frame 0 was drawn and not the blue
    // frame 1.
    const int32_t sprite = AddSprite({0xFF00FF00, 0xFF0000FF});
    Call("draw_background", {double(sprite), 12, 12});
    frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 12, 12, 16, 16, kGreen)) << "frame 0 of the sprite";
    ErrorVariables_Clear();
    // No sprite has this index. Even in camera mode the report still speaks of a background.
    Call("draw_background", {double(sprite + 5), 12, 12});
    EXPECT_TRUE(Reported("Trying to draw non-existing background."));
}

TEST_F(DrawBuiltins, SurfacesDrawTheirContents)
{
    const int32_t surface = Surface_Create(8, 8, -1);
    ASSERT_GE(surface, 0);
    // Between setting and resetting the target, drawing goes into the surface. The green clear
    // therefore fills the surface and leaves the frame as it was.
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    Draw_ClearAlpha(0x00FF00, 1.0f);
    // The target has to be back before the rows below run, since they draw the surface into the
    // frame that is read afterwards.
    ASSERT_TRUE(Surface_ResetTarget());
    Call("draw_surface", {double(surface), 2, 3});
    Call("draw_surface_stretched", {double(surface), 20, 20, 16, 4});
    Call("draw_surface_part", {double(surface), 0, 0, 2, 2, 50, 40});
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 2, 3, 10, 11, kGreen));
    EXPECT_TRUE(PixelIs(frame, 10, 11, kClear));
    // The stretched size is 16 x 4 whatever the surface's own 8 x 8, so from (20, 20) it ends
    // before (36, 24).
    EXPECT_TRUE(RectIs(frame, 20, 20, 36, 24, kGreen));
    // The part row copies just 2 x 2 pixels from the surface's corner, so (52, 42) stays clear.
    EXPECT_TRUE(RectIs(frame, 50, 40, 52, 42, kGreen));
    EXPECT_TRUE(PixelIs(frame, 52, 42, kClear));
}

}  // namespace
