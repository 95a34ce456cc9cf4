// The save file's window width brought within what the display and the options allow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/foundation/window_width.h"

namespace {

TEST(WindowWidth, ASavedWidthIsBroughtWithinTheDisplay)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double saved, display, expected;
    } cases[] = {
        {1280, 1920, 1280},     {1920, 1920, 1920},       {1e9, 1920, 1920},     {inf, 1920, 1920},
        {2147483647, 2560, 2560}, {0, 1920, 1920},        {-1920, 1920, 1920},   {-inf, 1920, 1920},
        {std::nan(""), 1366, 1366}, {319, 1920, 1920},    {320, 1920, 320},      {1e9, 0, 1920},
        {inf, -1, 1920},       {0, 0, 1920},     {1600, 0, 1600},             {1600.5, 1920, 1600.5},
        // A width the options offer stays even on a narrower display; one past them does not.
        {1920, 1280, 1920},    {2560, 1366, 2560},       {2561, 1280, 1280},    {2560, 0, 2560},
    };
    for (const auto& c : cases) {
        const double fallback = c.display > 0 ? c.display : 1920;
        EXPECT_EQ(WindowWidth_Fitted(c.saved, c.display, fallback), c.expected) << c.saved << " on " << c.display;
    }
}

}  // namespace
