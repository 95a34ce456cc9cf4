// The texture built-ins as scripts call them: handles of sprite frames and backgrounds (page
// entries above every texture index, run-time textures by their index), texture coordinates of a
// page entry cropped from a larger frame, the used fraction of a page, the refusals and messages,
// and the global scale's power-of-two rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/value_elements.h"
#include "draw/background_table.h"
#include "draw/draw_pass.h"
#include "draw/font.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/texture_builtins.h"

namespace {

// Fixture for the texture built-ins, with empty sprite and background tables and one 256 x 256
// texture serving as a page. Tests put resources on that page with PageSprite and Entry, or give
// them run-time textures of their own, then ask the built-ins for handles and coordinates.
// HandleNumber and Reals turn the pointer and array results into plain numbers to compare.
class TextureBuiltins : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        GamePass_Begin();
        pixel_test::GlDeviceTest::SetUp();
        Code_Function_FreeAll();
        TextureSurface_RegisterBuiltins();
        // The tables are emptied so that a fixed id such as 7 names nothing unless a test creates
        // it. TearDown empties them again while the device is still up.
        SpriteTable_Reset();
        BackgroundTable_Reset();
        page = Texture_CreateEmpty(256, 256, false, false, 0);
        // Each page entry made by Entry refers to this texture, so a test cannot go on without it.
        ASSERT_GE(page, 0);
    }
    void TearDown() override
    {
        SpriteTable_Reset();
        BackgroundTable_Reset();
        Code_Function_FreeAll();
        pixel_test::GlDeviceTest::TearDown();
        GamePass_End();
    }

    static ScriptValue Call(const char* name, std::vector<ScriptValue> args, CInstance* self = nullptr)
    {
        // The calling instance is passed on because a negative subimage is looked up in it; the
        // other calls leave it null.
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, self, nullptr, args);
        return result;
    }
    static ScriptValue Call(const char* name, std::initializer_list<double> reals, CInstance* self = nullptr)
    {
        return Call(name, builtin_test::Reals(reals), self);
    }
    static double Real(const char* name, std::vector<ScriptValue> args)
    {
        return builtin_test::RealResult(Call(name, std::move(args)), name);
    }
    // The elements of a one-row array result.
    static std::vector<double> Reals(ScriptValue array)
    {
        std::vector<double> values;
        EXPECT_TRUE(array.Is(ValueKind::Array)) << "kind " << array.Kind();
        // The length is not asked for: elements are read until an index is refused. A value that
        // is not an array fails the check above and skips the loop, so the result is empty.
        for (int32_t i = 0; array.Is(ValueKind::Array); ++i) {
            ScriptValue element = ScriptValue::MakeUndefined();
            if (!ScriptValue_ReadIndexed(element, array, i).Ok()) break;
            values.push_back(element.real);
        }
        // This function takes over the array it is given and releases it, so a caller must not use
        // that result again.
        array.Release();
        return values;
    }
    static int32_t HandleNumber(const ScriptValue& handle)
    {
        EXPECT_TRUE(handle.Is(ValueKind::Pointer)) << "kind " << handle.Kind();
        // A texture handle is a number stored in a pointer, never an address to follow.
        return int32_t(reinterpret_cast<intptr_t>(handle.pointer));
    }
    // A game-data sprite of one frame: 64 x 32 at `sourceX`, 0 on the 256 x 256 page, cropped from a
    // 100 x 50 frame at (10, 5).
    int32_t PageSprite(int16_t sourceX = 0)
    {
        const int32_t index = Sprite_CreateEmpty();
        CSprite* sprite = Sprite_Get(index);
        sprite->frameCount = 1;
        sprite->frameEntries = {1};
        sprite->pageEntries = {Entry(sourceX)};
        return index;
    }
    TexturePageEntry Entry(int16_t sourceX) const
    {
        TexturePageEntry e;
        e.sourceX = sourceX;
        // Source and target sizes are equal, so the image is cropped but not scaled. The source is
        // its place on the page, the target its place within the larger frame.
        e.sourceWidth = e.targetWidth = 64;
        e.sourceHeight = e.targetHeight = 32;
        e.targetX = 10;
        e.targetY = 5;
        e.frameWidth = 100;
        e.frameHeight = 50;
        e.texture = int16_t(page);
        return e;
    }
    static bool Reported(const char* message) { return Error_LastText().find(message) != std::string::npos; }

    int32_t page = -1;
};

TEST_F(TextureBuiltins, APageEntrysCoordinatesAreMeasuredOnItsPageAndAgainstItsWholeFrame)
{
    const int32_t sprite = PageSprite();
    const ScriptValue handle = Call("sprite_get_texture", {double(sprite), 0});
    // Page-entry handles and texture indices share one number space, so a handle above the table's
    // size cannot be mistaken for an index.
    EXPECT_GT(HandleNumber(handle), int32_t(TextureTable_State().entries.size())) << "above every texture index";
    // The first four numbers are the place on the page: 64 of 256 is 0.25 and 32 of 256 is 0.125.
    // Then come the cropped offset, 10 and 5, and the share of the whole frame that is left: 64 of
    // 100 and 32 of 50, both 0.64.
    EXPECT_EQ(Reals(Call("sprite_get_uvs", {double(sprite), 0})),
              (std::vector<double>{0, 0, 0.25, 0.125, 10, 5, 0.64, 0.64}));
    EXPECT_EQ(Reals(Call("texture_get_uvs", {handle})), (std::vector<double>{0, 0, 0.25, 0.125, 10, 5, 0.64, 0.64}));
    // Moving the image 32 pixels to the right moves the left edge to 32 of 256, which is 0.125.
    EXPECT_EQ(Reals(Call("sprite_get_uvs", {double(PageSprite(32)), 0}))[0], 0.125);
    EXPECT_EQ(HandleNumber(Call("sprite_get_texture", {double(sprite), 3})), HandleNumber(handle))
        << "frame 3 of one is frame 0, and the same entry keeps its handle";
    // The width and height are the used fractions of the page, not sizes in pixels.
    EXPECT_EQ(Real("texture_get_width", {handle}), 0.25);
    EXPECT_EQ(Real("texture_get_height", {handle}), 0.125);
    EXPECT_EQ(Real("texture_exists", {handle}), 0) << "a page-entry handle is no texture index";
    EXPECT_EQ(Real("texture_exists", {ScriptValue::MakeReal(page)}), 1) << "its page is";

    const int32_t background = Background_AddEmpty();
    Background_Get(background)->entryOffset = 1;
    Background_Get(background)->page = Entry(0);
    // The background has its own copy of the entry, with the same fields as the sprite's, and must
    // still answer with the same handle.
    EXPECT_EQ(HandleNumber(Call("background_get_texture", {double(background)})), HandleNumber(handle));
    // Backgrounds give the four page coordinates alone, without the offset and share that sprites
    // add.
    EXPECT_EQ(Reals(Call("background_get_uvs", {double(background), 0})), (std::vector<double>{0, 0, 0.25, 0.125}));
}

TEST_F(TextureBuiltins, AFontsHandleIsItsPageEntryAndAMissingFontAnswersZeroCoordinates)
{
    DrawPass_Begin();
    // Two slots are made but just the first is filled, so font 1 is an empty slot and font 5 below
    // is past the end. Both count as missing.
    Font_MakeSlots(2);
    auto onPage = std::make_unique<CFontCL>();
    onPage->hasPageEntry = true;
    onPage->pageEntry = Entry(0);
    // The table takes ownership of the font, so onPage is empty from here on.
    Font_Fill(0, std::move(onPage), "paged");
    const int32_t sprite = PageSprite();
    EXPECT_EQ(HandleNumber(Call("font_get_texture", {0})), HandleNumber(Call("sprite_get_texture", {double(sprite), 0})))
        << "one entry, one handle";
    EXPECT_EQ(Reals(Call("font_get_uvs", {0, 0})), (std::vector<double>{0, 0, 0.25, 0.125}));

    // The two built-ins differ for a missing font: the coordinates come back as the number 0, the
    // handle as Undefined. The message is the same, so it is cleared in between.
    const ScriptValue missing = Call("font_get_uvs", {1, 0});
    EXPECT_TRUE(missing.Is(ValueKind::Real) && missing.real == 0);
    EXPECT_TRUE(Reported("trying to get texture from non-existing font"));
    ErrorVariables_Clear();
    EXPECT_TRUE(Call("font_get_texture", {5}).Is(ValueKind::Undefined));
    EXPECT_TRUE(Reported("trying to get texture from non-existing font"));
    DrawPass_Begin();
}

TEST_F(TextureBuiltins, ARunTimeFrameIsItsOwnTextureAndCoversItWhole)
{
    const uint32_t pixels[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const int32_t sprite = Sprite_CreateEmpty();
    SpriteImageSettings settings;
    Sprite_Get(sprite)->LoadFromPixels(pixels, 2, 2, settings);
    // The next lines read the first texture, so the test stops here if loading made none.
    ASSERT_FALSE(Sprite_Get(sprite)->textures.empty());
    const ScriptValue handle = Call("sprite_get_texture", {double(sprite), 0});
    // A frame with its own texture needs no separate handle: the number is the texture's index,
    // which is also why texture_exists accepts it.
    EXPECT_EQ(HandleNumber(handle), Sprite_Get(sprite)->textures[0]);
    // Nothing is cropped and nothing else shares the texture, so the image runs from 0 to 1, the
    // offset is 0 and the shares are 1.
    EXPECT_EQ(Reals(Call("sprite_get_uvs", {double(sprite), 0})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(Reals(Call("texture_get_uvs", {handle})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(Real("texture_exists", {handle}), 1);

    const int32_t background = Background_CreateColour(4, 4, 0xFFFFFF, false);
    EXPECT_EQ(HandleNumber(Call("background_get_texture", {double(background)})),
              Background_Get(background)->Texture());
    EXPECT_EQ(Reals(Call("background_get_uvs", {double(background), 0})), (std::vector<double>{0, 0, 1, 1}));
}

TEST_F(TextureBuiltins, ANegativeSubimageIsTheInstancesFrameFloored)
{
    const int32_t sprite = Sprite_CreateEmpty();
    const uint32_t pixels[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    SpriteImageSettings settings;
    // The 3 x 1 strip is cut into three frames of one pixel, each with a texture of its own, so
    // the handle tells which frame was chosen.
    settings.imageCount = 3;
    Sprite_Get(sprite)->LoadFromPixels(pixels, 3, 1, settings);
    CInstance self(0.0f, 0.0f, 1, 0);
    // -0.5 is floored to -1, which wraps to the last of three frames, 2. Cutting off the fraction
    // would give frame 0 instead.
    self.imageIndex = -0.5f;
    EXPECT_EQ(HandleNumber(Call("sprite_get_texture", {double(sprite), -1}, &self)), Sprite_Get(sprite)->textures[2]);
    // 1.9 is floored to frame 1; rounding would choose frame 2.
    self.imageIndex = 1.9f;
    EXPECT_EQ(HandleNumber(Call("sprite_get_texture", {double(sprite), -1}, &self)), Sprite_Get(sprite)->textures[1]);
}

TEST_F(TextureBuiltins, HandlesThatNameNothingExistNotAndCoverAWholeTexture)
{
    // The cases are a negative number, an index past the texture table, and a number in the
    // page-entry range with no entry behind it. Their coordinates equal those of a real whole
    // texture, so texture_exists is what tells them apart.
    const double cases[] = {-1, 12345, double(kTexturePageHandleBase + 50)};
    for (double handle : cases) {
        EXPECT_EQ(Real("texture_exists", {ScriptValue::MakeReal(handle)}), 0) << handle;
        EXPECT_EQ(Reals(Call("texture_get_uvs", {handle})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1})) << handle;
    }
    EXPECT_EQ(Real("texture_exists", {ScriptValue::MakeReal(page)}), 1);
}

TEST_F(TextureBuiltins, MissingAndUnsupportedSpritesAndBackgroundsReport)
{
    struct MissingCase {
        const char* name;
        std::initializer_list<double> args;
        const char* message;
    };
    // The tables are empty at this point, so 7 names neither a sprite nor a background.
    const MissingCase missing[] = {
        {"sprite_get_texture", {7, 0}, "Trying to get texture from non-existing sprite."},
        {"sprite_get_uvs", {7, 0}, "Trying to get texture from non-existing sprite."},
        {"background_get_texture", {7}, "Trying to get texture from non-existing background."},
        {"background_get_uvs", {7, 0}, "Trying to get texture from non-existing background."},
    };
    for (const MissingCase& c : missing) {
        ErrorVariables_Clear();
        EXPECT_TRUE(Call(c.name, c.args).Is(ValueKind::Undefined)) << c.name;
        EXPECT_TRUE(Reported(c.message)) << c.name;
    }

    const int32_t sprite = PageSprite();
    const std::pair<int32_t, const char*> kinds[] = {
        {kSpriteTypeVector, "sprite_get_texture: not supported for vector sprites"},
        {kSpriteTypeSkeleton, "sprite_get_texture: not supported for skeleton based sprites"}};
    for (const auto& [type, message] : kinds) {
        // The same sprite is reused and just its type changes, so the refusal comes from the type
        // and not from missing data.
        Sprite_Get(sprite)->type = type;
        ErrorVariables_Clear();
        // An unsupported sprite differs from a missing one here: the handle is a pointer holding
        // -1, while the missing sprite gave Undefined. The coordinates are Undefined in both
        // cases.
        EXPECT_EQ(HandleNumber(Call("sprite_get_texture", {double(sprite), 0})), -1);
        EXPECT_TRUE(Reported(message)) << message;
        ErrorVariables_Clear();
        EXPECT_TRUE(Call("sprite_get_uvs", {double(sprite), 0}).Is(ValueKind::Undefined));
        EXPECT_TRUE(Reported("sprite_get_uvs: not supported for vector sprites")) << "also for type " << type;
    }
}

TEST_F(TextureBuiltins, TheGlobalScaleMustBeAPositivePowerOfTwo)
{
    // A refused scale is a fatal script error. With errors caught it is left pending, so the loop
    // can read it and go on to the next scale.
    VM_SetErrorsCaught(true);
    // 1 counts as a power of two. The refused scales are 3 and 6, which are positive but no powers
    // of two, and 0 and -2, which are not positive.
    const std::pair<double, bool> cases[] = {{1, false}, {2, false}, {4, false}, {8, false},
                                             {3, true},  {0, true},  {-2, true}, {6, true}};
    for (const auto& [scale, fatal] : cases) {
        // The pending flag stays set until it is cleared, so without this a refused scale would
        // also mark the case after it.
        VM_SetErrorPending(false);
        Call("texture_global_scale", {scale});
        EXPECT_EQ(VM_ErrorPending(), fatal) << scale;
        if (!fatal) {
            EXPECT_EQ(Texture_GlobalScale(), int32_t(scale));
        }
    }
    // The error flags and the scale are global and outlast the test, so they are put back to no
    // error, not caught and a scale of 1.
    VM_SetErrorPending(false);
    VM_SetErrorsCaught(false);
    Texture_SetGlobalScale(1);
}

}  // namespace
