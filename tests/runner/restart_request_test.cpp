// A game asked for by the running one: the run stops at once and the next pass starts it, with
// "-exit" back to this game when a return path was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "runner/app/command_line.h"
#include "runner/app/main_loop.h"
#include "runner/default_options_test.h"
#include "core/pending_room_change.h"

namespace {

using Strings = std::vector<std::string>;

class RestartRequestTest : public runner_test::DefaultOptionsTest {
protected:
    void SetUp() override
    {
        DefaultOptionsTest::SetUp();
        savedRoomChange_ = GameState_Get().pendingRoomChange;
        GameState_Get().pendingRoomChange = kRoomChangeNone;
    }
    void TearDown() override
    {
        Runner_PrepareRestart("/opt/runner");   // drops a request a failed test left
        DefaultOptionsTest::TearDown();
        GameState_Get().pendingRoomChange = savedRoomChange_;
    }
    int32_t savedRoomChange_ = kRoomChangeNone;
};

TEST_F(RestartRequestTest, ARequestWithAReturnPathComesBackThroughExit)
{
    g_RunnerOptions.gameDataPath = "/games/menu.win";
    const std::string next = "/games/other \"game\".win";
    Runner_RequestGame({next, std::string("/games/menu.win"), std::string("/saves/other")});
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeNone) << "the frame tick stops the run at the frame's end";

    testing::internal::CaptureStdout();
    const Strings arguments = Runner_PrepareRestart("/opt/runner");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-game \"" + next + "\" -exit \"/games/menu.win\"\n");
    EXPECT_EQ(arguments, (Strings{"/opt/runner", "-game", next, "-exit", "/games/menu.win"}));
    EXPECT_TRUE(g_RunnerOptions.launchedByPlayer);
    // The requested game saves where the request said.
    EXPECT_EQ(g_RunnerOptions.savePrefix, "/saves/other");

    // The next pass reads each path whole.
    Runner_ParseArguments(arguments);
    EXPECT_EQ(g_RunnerOptions.gameDataPath, next);
    EXPECT_EQ(g_RunnerOptions.exitGamePath, "/games/menu.win");

    // The request is used once: that pass ends by going back through "-exit".
    const Strings back = Runner_PrepareRestart("/opt/runner");
    EXPECT_EQ(back, (Strings{"/opt/runner", "-game", "/games/menu.win"}));
    EXPECT_FALSE(g_RunnerOptions.launchedByPlayer);
    // Going back, the game saves in the save area named after it again.
    EXPECT_FALSE(g_RunnerOptions.savePrefix.has_value());
}

TEST_F(RestartRequestTest, ARequestWithoutReturnPathWinsOverExitAndPrintsNothing)
{
    g_RunnerOptions.gameDataPath = "/games/a.win";
    g_RunnerOptions.exitGamePath = "/games/b.win";
    Runner_RequestGame({"/games/c.win", std::nullopt, std::nullopt});
    testing::internal::CaptureStdout();
    EXPECT_EQ(Runner_PrepareRestart("/opt/runner"), (Strings{"/opt/runner", "-game", "/games/c.win"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(g_RunnerOptions.launchedByPlayer);
    EXPECT_FALSE(g_RunnerOptions.savePrefix.has_value());
}

}  // namespace
