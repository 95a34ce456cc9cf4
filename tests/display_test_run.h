#pragma once
// A test body that needs a display server runs in a fresh copy of the test program (a death test of
// the thread-safe style), so that the display's libraries and windows never meet the other tests.
// Debian's Xvfb is started here, on the first free number from `first`; the copy finds it through
// the environment instead of starting another. The copy's standard error must match `expected`.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "virtual_display.h"

namespace test_display {

inline const char* const kStartedDisplay = "GS_TEST_DISPLAY";

template <typename Body>
void ExpectOnDisplay(int first, const std::string& screen, Body body, const std::string& expected)
{
    struct stat info;
    ASSERT_EQ(stat(kXvfb, &info), 0) << "Xvfb is missing (Debian's xvfb package)";
    std::optional<VirtualDisplay> display;
    std::string name;
    if (const char* started = std::getenv(kStartedDisplay)) {
        name = started;
    } else {
        display.emplace(first, screen);
        ASSERT_TRUE(display->Running());
        name = display->Name();
        setenv(kStartedDisplay, name.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(body(name), ::testing::ExitedWithCode(0), expected);
    unsetenv(kStartedDisplay);
}

}  // namespace test_display
