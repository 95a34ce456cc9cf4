#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/error_dialog.h"

namespace {

TEST(ErrorDialog, WithoutADisplayItAnswersIgnoreAtOnce)
{
    std::optional<std::string> saved;
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved = old;
    for (const char* driver : {"dummy", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_FALSE(Platform_ShowErrorDialog("boom", true)) << driver;
        EXPECT_FALSE(Platform_ShowErrorDialog("boom", false)) << driver;   // even with Abort alone
    }
    if (saved) setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
