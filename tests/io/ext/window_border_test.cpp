// The game's window-border library is the runner's own: its three functions, defined through the
// external built-ins from any folder and letter case, act on the main window (SDL's offscreen
// driver draws no border, so the window's own state is what is checked).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "io/ext/external_test_support.h"
#include "platform/main_window.h"
#include "offscreen_video.h"

namespace {

using ext_test::ExternalTest;
using file_test::Real;
using file_test::Text;

class WindowBorderTest : public ExternalTest {
protected:
    void SetUp() override
    {
        ExternalTest::SetUp();
        test_support::UseOffscreenVideoDriver();
    }
    void TearDown() override
    {
        MainWindow_Destroy();
        ExternalTest::TearDown();
    }
};

TEST_F(WindowBorderTest, TheLibraryNeedsNoFileAndItsFunctionsTakeTheBorderAwayAndBack)
{
    // The game's own definitions, as its border scripts make them.
    const double remove = CallReal("external_define", {Text("RemoveBorder.dll"), Text("RemoveBorder"), Real(0), Real(0), Real(0)});
    const double restore = CallReal("external_define", {Text("removeborder.DLL"), Text("RestoreBorder"), Real(0), Real(0), Real(0)});
    const double init = CallReal("external_define", {Text("C:\\Game\\RemoveBorder.dll"), Text("InitBorderControl"), Real(0), Real(0), Real(1), Real(0)});
    ASSERT_GE(remove, 0);
    ASSERT_GE(restore, 0);
    ASSERT_GE(init, 0);
    EXPECT_EQ(CallReal("external_define", {Text("RemoveBorder.dll"), Text("NoSuchFunction"), Real(0), Real(0), Real(0)}), -1);

    // Without a window there is nothing to act on.
    EXPECT_EQ(CallReal("external_call", {Real(init), Real(0)}), 0.0);
    EXPECT_EQ(CallReal("external_call", {Real(remove)}), 0.0);

    ASSERT_TRUE(MainWindow_Create(MainWindow_RequestFromFlags(320, 200, 0))) << SDL_GetError();
    EXPECT_EQ(CallReal("external_call", {Real(init), Real(1234)}), 1.0);
    ASSERT_FALSE(MainWindow_State().borderless);
    EXPECT_EQ(CallReal("external_call", {Real(remove)}), 1.0);
    EXPECT_TRUE(MainWindow_State().borderless);
    EXPECT_EQ(CallReal("external_call", {Real(restore)}), 1.0);
    EXPECT_FALSE(MainWindow_State().borderless);
}

}  // namespace
