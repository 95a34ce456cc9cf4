// Display modes: adapter records from the displays' lists, the nearest mode to a size, and the
// desktop mode that never changes.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/display_modes.h"
#include "graphics/graphics_pass.h"

namespace {

DisplayModeRecord Mode(int w, int h, int bits = 32, int refresh = 60)
{
    return {uint16_t(w), uint16_t(h), uint8_t(bits), uint8_t(refresh), 0, 0};
}

struct Wanted {
    int32_t width, height;
    int found;   // index in the list
};

TEST(DisplayModesTest, ASizeFindsTheSmallestModeAtLeastAsLargeElseTheNearestArea)
{
    const std::vector<DisplayModeRecord> modes = {Mode(640, 480), Mode(800, 600), Mode(1024, 768), Mode(1280, 720)};
    const Wanted cases[] = {
        {800, 600, 1},     // exact
        {700, 500, 1},     // least height excess
        {1000, 700, 3},    // 1280x720 exceeds the height by less than 1024x768
        {1100, 700, 3},
        {640, 480, 0},
        {1600, 900, 3},    // none is that large: 1280x720 has the nearest area
        {1400, 500, 2},    // 1024x768 has the nearest area to 1400x500
    };
    for (const Wanted& c : cases) {
        const DisplayModeRecord* found = Display_FindModeIn(modes, c.width, c.height);
        ASSERT_NE(found, nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(found - modes.data(), c.found) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Display_FindModeIn({}, 640, 480), nullptr);
}

TEST(DisplayModesTest, OnEqualNearnessA32BitModeWinsThenTheRateNearest60)
{
    const std::vector<DisplayModeRecord> modes = {Mode(800, 600, 16, 60), Mode(800, 600, 32, 75),
                                                  Mode(800, 600, 32, 59), Mode(800, 600, 32, 61)};
    const DisplayModeRecord* found = Display_FindModeIn(modes, 1000, 1000);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found - modes.data(), 2);   // 59 Hz came first of the two at distance 1
}

TEST(DisplayModesTest, AdapterRecordsKeepOnly16And32BitModesInListOrder)
{
    PlatformDisplay wide;
    wide.name = "Wide";
    wide.x = 0;
    wide.desktop = {1920, 1080, 32, 60};
    wide.modes = {{1920, 1080, 32, 60}, {1280, 720, 24, 60}, {1024, 768, 16, 75}, {640, 480, 8, 60}};
    PlatformDisplay tall;
    tall.name = "Tall";
    tall.x = 1920;
    tall.desktop = {1080, 1920, 32, 50};
    PlatformDisplay unknown;   // its desktop mode could not be read
    const std::vector<AdapterRecord> adapters = Display_AdaptersOf({wide, tall, unknown});
    ASSERT_EQ(adapters.size(), 3u);
    EXPECT_EQ(adapters[0].description, "Wide");
    EXPECT_EQ(adapters[0].flags, 0u);
    ASSERT_EQ(adapters[0].modes.size(), 2u);
    EXPECT_EQ(adapters[0].modes[0].width, 1920);
    EXPECT_EQ(adapters[0].modes[1].width, 1024);
    EXPECT_EQ(adapters[0].modes[1].modeNumber, 2);
    EXPECT_EQ(adapters[0].modes[1].refreshRate, 75);
    EXPECT_EQ(adapters[1].flags, kAdapterPortrait);
    EXPECT_EQ(adapters[1].desktopX, 1920);
    EXPECT_EQ(adapters[1].refreshRate, 50);
    EXPECT_EQ(adapters[1].number, 1);
    EXPECT_EQ(adapters[2].desktopWidth, 640);
    EXPECT_EQ(adapters[2].desktopHeight, 480);
    EXPECT_EQ(adapters[2].bitsPerPixel, 8);
    EXPECT_EQ(adapters[2].refreshRate, 60);
}

// Tests run with no display: nothing is listed, and only a change of nothing succeeds.
TEST(DisplayModesTest, WithoutADisplayTheQueriesAnswerMinusOneAndChangesAreRefused)
{
    GraphicsPass_Begin();
    Display_EnumerateAdapters();
    EXPECT_TRUE(Display_State().adapters.empty());
    EXPECT_EQ(Display_FindMode(640, 480), nullptr);
    EXPECT_EQ(Display_GetWidth(), -1);
    EXPECT_EQ(Display_GetFrequency(), -1);
    EXPECT_EQ(Display_GetColourDepth(), -1);
    EXPECT_TRUE(Display_SetAll(0, 0, 0, 0));
    EXPECT_TRUE(Display_TestAll(-1, -1, -1, -1));
    EXPECT_FALSE(Display_SetAll(1024, 768, 0, 0));
    EXPECT_FALSE(Display_SetSize(800, 600));
    EXPECT_FALSE(Display_SetFrequency(60));
    EXPECT_FALSE(Display_SetColourDepth(32));
    EXPECT_EQ(Display_MouseGetX(), 0);
}

}  // namespace
