// screen_save and screen_save_part as scripts call them: the back buffer written as an opaque PNG
// into the save area, the part clipped to the back buffer first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/value_string.h"
#include "graphics/device_layer.h"
#include "graphics/images/png_decoder.h"
#include "graphics/pixel_test_kit.h"
#include "io/file_test_support.h"
#include "runner/builtins/display_builtins.h"

namespace {

// Clears coloured rectangles into the back buffer of a GL device, calls the save built-ins by name
// and decodes the PNG that lands in the save folder. Device and folders come from two base
// classes, so SetUp and TearDown here must call both.
class ScreenSaveTest : public pixel_test::GlDeviceTest, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        Make();
        Code_Function_FreeAll();
        Display_RegisterBuiltins();
        // Overriding SetUp hides the device's own, so it is called here, before the clears that
        // need the device.
        GlDeviceTest::SetUp();
        // Half-transparent red on the left half, blue on the right, a green 2 x 2 block at (10, 6).
        GR_D3D_Clear(0x800000FF, 1.0f, 0, 7);
        // A clear fills just the current viewport, so the viewport is moved for each rectangle and
        // set back to the full buffer at the end. Clear colours hold red in the low byte:
        // 0xFFFF0000 is blue here, while the same number in a decoded pixel is kRed.
        GR_D3D_SetViewport(kWidth / 2, 0, kWidth / 2, kHeight);
        GR_D3D_Clear(0xFFFF0000, 1.0f, 0, 7);
        GR_D3D_SetViewport(10, 6, 2, 2);
        GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 7);
        GR_D3D_SetViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        GlDeviceTest::TearDown();
        Code_Function_FreeAll();
        Remove();
    }

    static void Save(const char* name, const std::string& file, std::vector<double> numbers)
    {
        std::vector<ScriptValue> arguments(1);
        ScriptValue_InitString(arguments[0], file.c_str());
        for (double number : numbers) arguments.push_back(ScriptValue::MakeReal(number));
        ScriptValue result = ScriptValue::MakeUndefined();
        builtin_test::CallByName(result, name, nullptr, nullptr, arguments);
        EXPECT_TRUE(result.Is(ValueKind::Undefined)) << name << " has no result";
        // The string argument was set up by hand in this vector, so it is released by hand once
        // the call is over.
        for (ScriptValue& argument : arguments) argument.Release();
    }
    DecodedImage Saved(const std::string& file) const
    {
        const std::string bytes = file_test::ReadFile(save / file);
        return Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    static constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
};

TEST_F(ScreenSaveTest, TheWholeBackBufferIsSavedOpaque)
{
    Save("screen_save", "shots/whole.png", {});
    const DecodedImage image = Saved("shots/whole.png");
    ASSERT_TRUE(image.Ok());
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const auto at = [&](int32_t x, int32_t y) { return image.pixels[size_t(y) * size_t(kWidth) + size_t(x)]; };
    EXPECT_EQ(at(0, 0), kRed) << "the half-transparent red is saved opaque";
    // These points sit on both sides of each edge: column kWidth / 2 - 1 is the last red one, and
    // the green block covers columns 10 and 11, rows 6 and 7. In an image saved upside down the
    // block would miss (10, 6).
    EXPECT_EQ(at(kWidth / 2 - 1, kHeight - 1), kRed);
    EXPECT_EQ(at(kWidth / 2, 0), kBlue);
    EXPECT_EQ(at(10, 6), kGreen);
    EXPECT_EQ(at(11, 7), kGreen);
    EXPECT_EQ(at(12, 7), kRed);
}

TEST_F(ScreenSaveTest, APartIsClippedToTheBackBufferFirst)
{
    struct Case {
        double x, y, width, height;
        int32_t savedWidth, savedHeight;   // 0: no file
        uint32_t topLeft;
    };
    // The saved size is what remains after clipping. For {-10, 0, 20, 20} the right edge stays at
    // -10 + 20 = 10, so 10 columns are left, not 20 moved inwards. For {-8, 0, 8, 4} the right
    // edge is 0 and nothing is left.
    const Case cases[] = {
        {-10, 0, 20, 20, 10, 20, kRed},   // from the left edge, 10 wide
        {10, 6, 3, 3, 3, 3, kGreen},
        {60, 44, 10, 10, 4, 4, kBlue},    // cut at the right and bottom
        {0, -5, 4, 6, 4, 1, kRed},
        {kWidth, 0, 4, 4, 0, 0, 0},       // wholly outside
        {-8, 0, 8, 4, 0, 0, 0},
        {0, 0, 0, 4, 0, 0, 0},
    };
    int number = 0;
    for (const Case& c : cases) {
        // A separate name per case keeps a file saved by one case from answering the existence
        // check of another.
        const std::string file = "part" + std::to_string(number++) + ".png";
        Save("screen_save_part", file, {c.x, c.y, c.width, c.height});
        const std::string what = file + " of (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        if (c.savedWidth == 0) {
            EXPECT_FALSE(std::filesystem::exists(save / file)) << what;
            continue;
        }
        const DecodedImage image = Saved(file);
        // The pixel read below needs a decoded image, so a failed decode ends the test here.
        ASSERT_TRUE(image.Ok()) << what;
        EXPECT_EQ(image.width, c.savedWidth) << what;
        EXPECT_EQ(image.height, c.savedHeight) << what;
        EXPECT_EQ(image.pixels[0], c.topLeft) << what;
    }
}

}  // namespace
