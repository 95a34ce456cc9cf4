// The surface built-ins as scripts call them: making, measuring and freeing surfaces, the resize
// limits and the application surface's deferred resize, targets, pixels read with their alpha,
// copies between surfaces, PNG files that keep the alpha, and the messages of missing surfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/game_state.h"
#include "core/value_string.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/draw_state.h"
#include "graphics/images/png_decoder.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/surface.h"
#include "io/file_test_support.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/resource_rows.h"
#include "runner/builtins/texture_builtins.h"

namespace {

// Fixture for tests that drive the surface built-ins by name on a GL device. Each test starts with
// a function table holding just the rows registered here, makes its surfaces through scripts' own
// calls, and reads the outcome back through further built-ins, the game state or the last error
// text. Call returns the raw result, Real unwraps a number, and Filled supplies a surface of known
// colour for the pixel, copy, sprite and file tests.
class SurfaceBuiltins : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        // The pass encloses the device: it begins before the device is set up and ends after the
        // device is torn down, so keep the two functions mirrored.
        GamePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        // The function table is shared by the whole process, so rows left by another suite are
        // dropped before this fixture's own are registered.
        Code_Function_FreeAll();
        TextureSurface_RegisterBuiltins();
    }
    void TearDown() override
    {
        // The resize test names an application surface that was never made and leaves a resize
        // pending. Both live in the global game state and would reach later tests if they were not
        // put back here.
        GameState_Get().applicationSurface = kNoApplicationSurface;
        GameState_Get().pendingSurfaceWidth = GameState_Get().pendingSurfaceHeight = -1;
        GameState_Get().pendingSurfaceResize = 0;
        Code_Function_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
        GamePass_End();
    }

    static ScriptValue Call(const char* name, std::vector<ScriptValue> args)
    {
        // The result starts as Undefined, so a built-in that writes no result is seen as
        // Undefined. The missing-surface checks rely on telling that apart from a returned 0.
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        return result;
    }
    static ScriptValue Call(const char* name, std::initializer_list<double> reals)
    {
        return Call(name, builtin_test::Reals(reals));
    }
    static double Real(const char* name, std::initializer_list<double> reals)
    {
        return builtin_test::RealResult(Call(name, reals), name);
    }
    // A new surface of the size cleared to the script colour with the alpha.
    static double Filled(double width, double height, uint32_t colour, float alpha)
    {
        // Colours are in script order, with red in the low byte: 0x0000FF is red and 0xFF0000 is
        // blue. The clear must stand between setting and resetting the target, since it acts on
        // whatever target is current.
        const double id = Real("surface_create", {width, height});
        // These checks are EXPECT because the fatal ASSERT forms cannot be used in a function that
        // returns a value.
        EXPECT_GE(id, 0);
        EXPECT_EQ(Real("surface_set_target", {id}), 1);
        Draw_ClearAlpha(colour, alpha);
        EXPECT_EQ(Real("surface_reset_target", {}), 1);
        return id;
    }
    // Searches the most recent error text for a fragment. That text stays until it is replaced or
    // cleared, so a test that checks several cases calls ErrorVariables_Clear before each one;
    // otherwise an earlier message could satisfy a later check.
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }
};

TEST_F(SurfaceBuiltins, ASurfaceIsMadeMeasuredAndFreed)
{
    const double id = Real("surface_create", {16, 8});
    EXPECT_EQ(Real("surface_exists", {id}), 1);
    EXPECT_EQ(Real("surface_get_width", {id}), 16);
    EXPECT_EQ(Real("surface_get_height", {id}), 8);
    const ScriptValue texture = Call("surface_get_texture", {id});
    ASSERT_TRUE(texture.Is(ValueKind::Pointer));
    // The pointer value carries the texture's number rather than an address, so it is turned back
    // into an integer to compare and must never be dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(texture.pointer), Surface_GetTexture(int32_t(id)));
    Call("surface_free", {id});
    EXPECT_EQ(Real("surface_exists", {id}), 0);
    // The queries still answer for a freed id: the width is -1 and the texture is a pointer
    // holding -1, not null.
    EXPECT_EQ(Real("surface_get_width", {id}), -1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(Call("surface_get_texture", {id}).pointer), -1);
    // The freed id is not handed out again; the next surface gets a larger one. Other tests use
    // this when they take an id plus some offset as one that names no surface.
    EXPECT_GT(Real("surface_create_special", {4, 4, 0}), id) << "ids only grow";

    EXPECT_EQ(Real("surface_create_ext", {4, 4, 0}), -1);
    EXPECT_TRUE(Reported("surface_create_ext() not supported"));
}

TEST_F(SurfaceBuiltins, ResizingChecksItsLimitsAndDefersTheApplicationSurface)
{
    const double id = Real("surface_create", {16, 8});
    struct ResizeCase {
        double width, height;
        bool accepted;
    };
    // Each limit is tried on both sides: 0 and 8193 are refused as width and as height, while 8192
    // passes as either. The 32 x 24 case must stay last, because the check after the loop expects
    // the surface to have that width.
    const ResizeCase cases[] = {{0, 10, false}, {10, 0, false}, {8193, 10, false}, {10, 8193, false},
                                {8192, 4, true}, {4, 8192, true}, {32, 24, true}};
    for (const ResizeCase& c : cases) {
        ErrorVariables_Clear();
        const ScriptValue result = Call("surface_resize", {id, c.width, c.height});
        // Kind and value are folded into one flag, so a result of another kind counts as a refusal
        // and its number is not read.
        EXPECT_EQ(result.Is(ValueKind::Real) && result.real == 1, c.accepted) << c.width << " x " << c.height;
        EXPECT_EQ(Reported("Invalid surface dimensions"), !c.accepted) << c.width << " x " << c.height;
        if (c.accepted) {
            EXPECT_EQ(Real("surface_get_width", {id}), c.width);
            EXPECT_EQ(Real("surface_get_height", {id}), c.height);
        }
    }
    EXPECT_EQ(Real("surface_get_width", {id}), 32) << "refused sizes change nothing";

    ErrorVariables_Clear();
    // A surface that does not exist gives Undefined with its own message, unlike a bad size.
    EXPECT_TRUE(Call("surface_resize", {id + 40, 8, 8}).Is(ValueKind::Undefined));
    EXPECT_TRUE(Reported("Surface does not exist"));

    // No surface has this id, yet the call succeeds once the game state names it as the
    // application surface. Such a resize is just recorded: 320, 200 and the flag wait in the game
    // state.
    GameState_Get().applicationSurface = int32_t(id) + 50;
    EXPECT_EQ(Real("surface_resize", {id + 50, 320, 200}), 1);
    EXPECT_EQ(GameState_Get().pendingSurfaceWidth, 320);
    EXPECT_EQ(GameState_Get().pendingSurfaceHeight, 200);
    EXPECT_EQ(GameState_Get().pendingSurfaceResize, 1);
}

TEST_F(SurfaceBuiltins, PixelsComeBackAsColoursWithTheirAlpha)
{
    const double id = Filled(8, 8, 0x123456, 0.5f);
    // The alpha sits in the top byte above the script colour. 0.5 of 255 is 127.5, which is stored
    // as 127, so the pixel reads 0x7F123456.
    EXPECT_EQ(Real("surface_getpixel_ext", {id, 3, 3}), double(0x7F123456u));
    EXPECT_EQ(Real("surface_getpixel", {id, 3, 3}), double(0x123456));
    EXPECT_EQ(Real("surface_getpixel_ext", {id, 30, 3}), 0) << "nothing is read outside";

    ErrorVariables_Clear();
    // The two readers report the same message for a missing surface but answer differently: 0 from
    // the plain form and Undefined from the extended one.
    EXPECT_EQ(Real("surface_getpixel", {id + 9, 0, 0}), 0);
    EXPECT_TRUE(Reported("Trying to use non-existing surface."));
    ErrorVariables_Clear();
    EXPECT_TRUE(Call("surface_getpixel_ext", {id + 9, 0, 0}).Is(ValueKind::Undefined));
    EXPECT_TRUE(Reported("Trying to use non-existing surface."));
}

TEST_F(SurfaceBuiltins, TargetsAreSetOnTheirSlotsAndResetInTurn)
{
    EXPECT_EQ(Real("surface_reset_target", {}), 0) << "nothing was saved";
    const double id = Real("surface_create", {4, 4});
    // The slot comes first and the surface second. Slot 0 is also the one the plain and typed
    // forms use, as the checks on currentTargets[0] show.
    EXPECT_EQ(Real("surface_set_target_ext", {0, id}), 1);
    EXPECT_EQ(Surfaces_State().currentTargets[0], int32_t(id));
    EXPECT_EQ(Real("surface_reset_target", {}), 1);
    EXPECT_EQ(Surfaces_State().currentTargets[0], -1);
    // The typed entry takes the id directly, without script values, but saves the old target in
    // the same way: the built-in reset below undoes it and leaves nothing set.
    EXPECT_TRUE(surface_set_target_typed(int32_t(id)));
    EXPECT_EQ(Surfaces_State().currentTargets[0], int32_t(id));
    EXPECT_EQ(Real("surface_reset_target", {}), 1);
}

TEST_F(SurfaceBuiltins, CopiesPlaceTheSourceInTheDestination)
{
    const double red = Filled(4, 4, 0x0000FF, 1.0f), blue = Filled(8, 8, 0xFF0000, 1.0f);
    Call("surface_copy", {blue, 2, 2, red});
    // The 4 x 4 source placed at (2, 2) covers 2 to 5 on both axes. (2, 2) and (5, 5) are its
    // corners and turn red; (1, 1) and (6, 6) lie one pixel outside and stay blue.
    const std::pair<std::pair<int, int>, double> whole[] = {
        {{1, 1}, 0xFF0000}, {{2, 2}, 0x0000FF}, {{5, 5}, 0x0000FF}, {{6, 6}, 0xFF0000}};
    for (const auto& [at, colour] : whole)
        EXPECT_EQ(Real("surface_getpixel", {blue, double(at.first), double(at.second)}), colour)
            << at.first << ", " << at.second;
    // The arguments are destination, x, y, source, then the source's x, y, width and height. One
    // pixel is copied to (7, 0), so its neighbour below must stay blue.
    Call("surface_copy_part", {blue, 7, 0, red, 0, 0, 1, 1});
    EXPECT_EQ(Real("surface_getpixel", {blue, 7, 0}), 0x0000FF);
    EXPECT_EQ(Real("surface_getpixel", {blue, 7, 1}), 0xFF0000);

    for (const char* name : {"surface_copy", "surface_copy_part"}) {
        ErrorVariables_Clear();
        // A missing source is tried first, then a missing destination. Both forms get the same
        // eight arguments; surface_copy needs just the first four.
        Call(name, {blue, 0, 0, red + 10, 0, 0, 1, 1});
        EXPECT_TRUE(Reported("Trying to use non-existing surface.")) << name;
        ErrorVariables_Clear();
        Call(name, {blue + 10, 0, 0, red, 0, 0, 1, 1});
        EXPECT_TRUE(Reported("Trying to use non-existing surface.")) << name;
    }
    EXPECT_EQ(Real("surface_getpixel", {blue, 0, 0}), 0xFF0000) << "a refused copy changes nothing";
}

TEST_F(SurfaceBuiltins, SpritesFromASurfaceOrTheScreenReadTheCurrentAndTheOlderArgumentLists)
{
    // The sprite rows are not among those SetUp registers, so this test adds them to the table.
    ResourceSprite_RegisterBuiltins();
    const double surface = Filled(4, 4, 0x0000FF, 0.5f);
    constexpr int kAnyAlpha = -1;
    struct Case {
        const char* name;
        std::vector<double> arguments;
        bool precise, transparent, smooth, preload;
        int32_t originX, originY;
        int alpha;   // of the frame's first pixel
    };
    // The argument count selects the list: 9 or 11 for a surface, 8 or 10 for the screen. In the
    // first row the tail 0, 1, 1, 2 means background kept, smooth on, origin (1, 2); in the third
    // 0, 0, 0, 1, 3, 2 switches on preload alone and sets origin (3, 2).
    const Case cases[] = {
        // (remove background, smooth, x origin, y origin): precise; the surface's own preload off,
        // the screen's on; the image's alpha kept unless its background is removed
        {"sprite_create_from_surface", {surface, 0, 0, 4, 4, 0, 1, 1, 2}, true, false, true, false, 1, 2, 0x80},
        {"sprite_create_from_screen", {0, 0, 4, 4, 1, 0, 1, 1}, true, true, false, true, 1, 1, kAnyAlpha},
        // (precise, remove background, smooth, preload, x origin, y origin): the surface keeps the
        // image's alpha
        {"sprite_create_from_surface", {surface, 0, 0, 4, 4, 0, 0, 0, 1, 3, 2}, false, false, false, true, 3, 2, 0x80},
        {"sprite_create_from_screen", {0, 0, 4, 4, 0, 0, 1, 0, 2, 3}, false, false, true, false, 2, 3, kAnyAlpha},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> arguments;
        for (double value : c.arguments) arguments.push_back(ScriptValue::MakeReal(value));
        const double index = builtin_test::RealResult(Call(c.name, arguments), c.name);
        const CSprite* sprite = Sprite_Get(int32_t(index));
        ASSERT_NE(sprite, nullptr) << c.name;
        const std::string form = std::string(c.name) + " with " + std::to_string(c.arguments.size()) + " arguments";
        EXPECT_EQ(sprite->precise, c.precise) << form;
        EXPECT_EQ(sprite->transparent, c.transparent) << form;
        EXPECT_EQ(sprite->smooth, c.smooth) << form;
        EXPECT_EQ(sprite->preload, c.preload) << form;
        EXPECT_EQ(sprite->originX, c.originX) << form;
        EXPECT_EQ(sprite->originY, c.originY) << form;
        EXPECT_EQ(sprite->frameCount, 1) << form;
        // The screen's alpha is not fixed by this test, so its rows skip the check.
        if (c.alpha != kAnyAlpha) {
            ASSERT_FALSE(sprite->bitmaps.empty()) << form;
            // The alpha is the top byte. Half of 255 falls between 0x7F and 0x80, so a difference
            // of 1 is allowed.
            EXPECT_NEAR(int(sprite->bitmaps[0].At(0, 0) >> 24), c.alpha, 1) << form;
        }
    }
    SpriteTable_Reset();
}

// Adds test folders to the device fixture for built-ins that write files. The folders are made
// after the device and removed before it, and Save and Read go through them: one calls a built-in
// with a file name, the other decodes what was written.
class SurfaceFiles : public SurfaceBuiltins, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        SurfaceBuiltins::SetUp();
        Make();
    }
    void TearDown() override
    {
        Remove();
        SurfaceBuiltins::TearDown();
    }
    // surface_save(id, name) or surface_save_part(id, name, x, y, width, height).
    static void Save(const char* builtin, double id, const char* file, std::initializer_list<double> rect = {})
    {
        std::vector<ScriptValue> args{ScriptValue::MakeReal(id), ScriptValue::MakeUndefined()};
        ScriptValue_InitString(args[1], file);
        for (double r : rect) args.push_back(ScriptValue::MakeReal(r));
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, builtin, nullptr, nullptr, args);
        // The string made for the file name belongs to this function and is released after the
        // call; the numbers hold nothing to release.
        args[1].Release();
    }
    DecodedImage Read(const char* name) const
    {
        // A file that was never written must come back as an image that is not Ok, which the last
        // check of the test below depends on.
        const std::string bytes = file_test::ReadFile(save / name);
        return Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
};

TEST_F(SurfaceFiles, SavedSurfacesKeepTheirAlpha)
{
    const double id = Filled(6, 4, 0x0000FF, 0.5f);
    Save("surface_save", id, "whole.png");
    const DecodedImage whole = Read("whole.png");
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole.width, 6);
    EXPECT_EQ(whole.height, 4);
    // Decoded pixels run alpha, red, green, blue from the top byte down, so script red 0x0000FF at
    // alpha 0x7F becomes 0x7FFF0000.
    EXPECT_EQ(whole.pixels[0], 0x7FFF0000u) << "red, half transparent";

    // A part reaching past the surface is not clipped: the outside is written clear.
    Save("surface_save_part", id, "part.png", {5, 0, 2, 1});
    const DecodedImage part = Read("part.png");
    ASSERT_TRUE(part.Ok());
    // The part starts at column 5 of a surface 6 wide: its first pixel is the last column, its
    // second lies outside.
    EXPECT_EQ(part.width, 2);
    EXPECT_EQ(part.pixels[0], 0x7FFF0000u);
    EXPECT_EQ(part.pixels[1], 0x00000000u);

    ErrorVariables_Clear();
    Save("surface_save", id + 3, "none.png");
    EXPECT_TRUE(Reported("Trying to use non-existing surface."));
    EXPECT_FALSE(Read("none.png").Ok());
}

}  // namespace
