// The display the built-in variables read while the GL device runs: the back buffer's size, the
// multisample levels the device offers (display_aa), and window positions mapped into GUI space for
// the virtual buttons.
#include <gtest/gtest.h>

#include "graphics/device_setup.h"
#include "graphics/gui_pass.h"
#include "graphics/pixel_test_kit.h"
#include "runner/app/services/display_device.h"
#include "runner/input/display_service.h"

namespace {

class DisplayDeviceTest : public pixel_test::GlDeviceTest {};

TEST_F(DisplayDeviceTest, AntiAliasingIsTheMaskOfSampleCountsTheDeviceOffers)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int32_t expected = 0;
    for (int32_t samples : {2, 4, 8, 16})
        if (samples <= maxSamples) expected |= samples;
    ASSERT_NE(expected, 0) << "the test device offers multisampling";
    EXPECT_EQ(Display_GraphicsDevice().AntiAliasing(), expected);
    EXPECT_EQ(Display_GraphicsDevice().BackBufferWidth(), kWidth);
    EXPECT_EQ(Display_GraphicsDevice().BackBufferHeight(), kHeight);
}

TEST_F(DisplayDeviceTest, WindowPositionsMapIntoTheGuiSpace)
{
    struct Case {
        int32_t guiWidth, guiHeight;
        int32_t x, y;
        int32_t gx, gy;
    };
    // The window is the back buffer's 64 x 48; a GUI of half that size halves positions.
    const Case cases[] = {
        {-1, -1, 40, 20, 40, 20},
        {32, 24, 40, 20, 20, 10},
        {32, 24, 0, 0, 0, 0},
        {128, 96, 10, 5, 20, 10},
    };
    for (const Case& c : cases) {
        Gui_SetSize(c.guiWidth, c.guiHeight);
        int32_t x = c.x, y = c.y;
        Display_GraphicsDevice().WindowToGame(x, y);
        EXPECT_EQ(x, c.gx) << c.guiWidth << " at " << c.x;
        EXPECT_EQ(y, c.gy) << c.guiHeight << " at " << c.y;
    }
}

}  // namespace
