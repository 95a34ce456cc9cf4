/*
 * Runs each title and text pair through both the box call and the plain print call, and expects
 * the same standard error output from the two.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/message_box.h"

namespace {

// What a box would show reaches standard error whenever no box is shown.
TEST(MessageBox, WithoutADisplayTheTextGoesToStandardError)
{
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because the setenv below may invalidate the string getenv points at; an
    // empty optional records that the variable was unset.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Case {
        const char* title;
        const char* text;
        const char* printed;
    };
    // A null or empty title drops the "Title: " prefix, while a null text still leaves prefix and
    // line break.
    const Case cases[] = {
        {"Error", "Unable to find game!!: x", "Error: Unable to find game!!: x\n"},
        {"", "Out of Memory!", "Out of Memory!\n"},
        {nullptr, "two\nlines\n", "two\nlines\n"},   // no second line break
        {"Title", nullptr, "Title: \n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        Platform_ShowMessageBox(c.title, c.text, MessageBoxKind::Error);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
        ::testing::internal::CaptureStderr();
        Platform_PrintMessage(c.title, c.text);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    }
    if (saved) setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
