#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "runner/app/game_pass.h"
#include "runner/app/url_open.h"

namespace {

namespace fs = std::filesystem;

class UrlOpenTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's directory.
    fs::path root = fs::path(::testing::TempDir()) / ("url_open_" + std::to_string(getpid()));
    void SetUp() override
    {
        GamePass_Begin();
        fs::create_directories(root);
        host_ = &TestErrorHost_Install();
    }
    void TearDown() override
    {
        TestErrorHost_Remove();
        fs::remove_all(root);
        GamePass_End();
    }
    fs::path Opener(const std::string& body)
    {
        const fs::path path = root / "opener";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is launched.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    TestErrorHost* host_ = nullptr;
};

TEST_F(UrlOpenTest, AFailedLaunchIsReportedAsANonFatalError)
{
    // The result is 1, not the opener's own exit code 4.
    EXPECT_EQ(Runner_OpenURLWith(Opener("exit 4").string(), "https://example.org"), 1);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_FALSE(ErrorState_Get().endedByError);
    EXPECT_TRUE(host_->roomChanges.empty());
    EXPECT_NE(Error_LastText().find("Could not launch openUrl"), std::string::npos);
}

TEST_F(UrlOpenTest, ASuccessfulLaunchReportsNothing)
{
    EXPECT_EQ(Runner_OpenURLWith(Opener("exit 0").string(), "https://example.org"), 0);
    EXPECT_FALSE(Error_Occurred());
}

}  // namespace
