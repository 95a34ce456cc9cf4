#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/error_dialog.h"

namespace {

// Sets SDL_VIDEODRIVER for one scope and puts the old value back.
class VideoDriver {
public:
    explicit VideoDriver(const char* driver)
    {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved_ = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriver()
    {
        if (saved_) setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> saved_;
};

TEST(ErrorDialog, WithoutADisplayItAnswersIgnoreAtOnce)
{
    const ErrorDialogSeams saved = Platform_ErrorDialogSeams();
    Platform_ErrorDialogSeams().show = [](const std::string&, bool) {
        ADD_FAILURE() << "no box may be shown without a display";
        return ErrorDialogButton::Abort;
    };
    for (const char* driver : {"dummy", "offscreen"}) {
        VideoDriver scope(driver);
        EXPECT_FALSE(Platform_ShowErrorDialog("boom", true)) << driver;
        EXPECT_FALSE(Platform_ShowErrorDialog("boom", false)) << driver;   // even with Abort alone
    }
    Platform_ErrorDialogSeams() = saved;
}

// A scripted user: the buttons pressed in turn, and what each showing of the box held.
std::vector<ErrorDialogButton> g_presses;
std::vector<std::string> g_shown;
std::vector<bool> g_ignoreOffered;
std::vector<std::string> g_clipboard;

class ErrorDialogButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Platform_ErrorDialogSeams();
        g_shown.clear();
        g_ignoreOffered.clear();
        g_clipboard.clear();
        Platform_ErrorDialogSeams().show = [](const std::string& message, bool canIgnore) {
            g_shown.push_back(message);
            g_ignoreOffered.push_back(canIgnore);
            if (g_presses.empty()) return ErrorDialogButton::Closed;
            const ErrorDialogButton press = g_presses.front();
            g_presses.erase(g_presses.begin());
            return press;
        };
        Platform_ErrorDialogSeams().setClipboard = [](const std::string& text) { g_clipboard.push_back(text); };
    }
    void TearDown() override { Platform_ErrorDialogSeams() = saved_; }

    VideoDriver driver_{"x11"};   // a display as far as the dialog can tell; the box itself is scripted
    ErrorDialogSeams saved_;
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
        g_presses = c.presses;
        g_shown.clear();
        g_clipboard.clear();
        EXPECT_EQ(Platform_ShowErrorDialog("line 1\r\nline 2", true), c.aborted) << c.presses.size();
        EXPECT_EQ(g_shown, c.shown) << c.presses.size();
        EXPECT_EQ(g_clipboard, c.clipboard) << c.presses.size();
        EXPECT_TRUE(g_presses.empty());
    }
}

TEST_F(ErrorDialogButtons, IgnoreIsOfferedOnlyWhenAllowed)
{
    g_presses = {ErrorDialogButton::Abort};
    EXPECT_TRUE(Platform_ShowErrorDialog("x", false));
    g_presses = {ErrorDialogButton::Abort};
    EXPECT_TRUE(Platform_ShowErrorDialog("x", true));
    EXPECT_EQ(g_ignoreOffered, (std::vector<bool>{false, true}));
}

}  // namespace
