#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/error_dialog.h"
#include "platform/scripted_desktop.h"

namespace {

class ErrorDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorDesktop.Install(&desktop_); }
    void TearDown() override { ErrorDesktop.Install(nullptr); }

    ScriptedDesktop desktop_;
};

// Without a display, or when the desktop shows no box, the dialog prints its text on standard
// error and answers at once, even when Abort is the only button.
TEST_F(ErrorDialogTest, ABoxThatCannotBeShownPrintsItsTextAndAnswersNoAbort)
{
    struct Case {
        const char* driver;
        std::vector<ErrorDialogButton> presses;
        size_t boxesShown;
    };
    const Case cases[] = {
        {"dummy", {ErrorDialogButton::Abort}, 0},
        {"offscreen", {ErrorDialogButton::Abort}, 0},
        {"x11", {ErrorDialogButton::Unavailable}, 1},
        {"x11", {ErrorDialogButton::Copy, ErrorDialogButton::Unavailable}, 2},
    };
    for (const Case& c : cases) {
        for (bool canIgnore : {true, false}) {
            VideoDriver scope(c.driver);
            desktop_.presses = c.presses;
            desktop_.shown.clear();
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(Platform_ShowErrorDialog("boom\nat line 3", canIgnore)) << c.driver;
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "boom\nat line 3\n") << c.driver;
            EXPECT_EQ(desktop_.shown.size(), c.boxesShown) << c.driver;
        }
    }
}

TEST(ErrorDialogNullDesktop, ShowsNoBoxAndKeepsNoClipboard)
{
    VideoDriver scope("x11");
    ErrorDesktop.Install(nullptr);
    EXPECT_EQ(ErrorDesktop().ShowBox("text", true), ErrorDialogButton::Unavailable);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Platform_ShowErrorDialog("text", false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "text\n");
}

class ErrorDialogButtons : public ErrorDialogTest {
protected:
    VideoDriver driver_{"x11"};   // a display as far as the dialog can tell; the box itself is scripted
};

TEST_F(ErrorDialogButtons, CopyAndClearKeepTheDialogUpUntilAbortOrIgnore)
{
    using B = ErrorDialogButton;
    struct Case {
        std::vector<B> presses;
        bool aborted;
        std::vector<std::string> shown;
        std::vector<std::string> clipboard;
    };
    const Case cases[] = {
        {{B::Abort}, true, {"line 1\r\nline 2"}, {}},
        {{B::Ignore}, false, {"line 1\r\nline 2"}, {}},
        {{B::Closed}, false, {"line 1\r\nline 2"}, {}},
        {{B::Copy, B::Abort}, true, {"line 1\r\nline 2", "line 1\r\nline 2"}, {"line 1\r\nline 2"}},
        // After Clear the box shows a blank and Copy puts nothing on the clipboard.
        {{B::Clear, B::Copy, B::Ignore}, false, {"line 1\r\nline 2", " ", " "}, {}},
        {{B::Copy, B::Clear, B::Copy, B::Abort}, true, {"line 1\r\nline 2", "line 1\r\nline 2", " ", " "},
         {"line 1\r\nline 2"}},
    };
    for (const Case& c : cases) {
        desktop_.presses = c.presses;
        desktop_.shown.clear();
        desktop_.clipboard.clear();
        EXPECT_EQ(Platform_ShowErrorDialog("line 1\r\nline 2", true), c.aborted) << c.presses.size();
        EXPECT_EQ(desktop_.shown, c.shown) << c.presses.size();
        EXPECT_EQ(desktop_.clipboard, c.clipboard) << c.presses.size();
        EXPECT_TRUE(desktop_.presses.empty());
    }
}

TEST_F(ErrorDialogButtons, IgnoreIsOfferedOnlyWhenAllowed)
{
    desktop_.presses = {ErrorDialogButton::Abort};
    EXPECT_TRUE(Platform_ShowErrorDialog("x", false));
    desktop_.presses = {ErrorDialogButton::Abort};
    EXPECT_TRUE(Platform_ShowErrorDialog("x", true));
    EXPECT_EQ(desktop_.ignoreOffered, (std::vector<bool>{false, true}));
}

}  // namespace
