/*
 * Feeds small INI texts to Runner_ReadOptions and checks the fields it leaves in the global
 * g_RunnerOptions. Tests that involve the command line parse it first and read the file second,
 * because the file read has to respect the earlier choice. Reads within one test build on each
 * other unless the test assigns a fresh RunnerOptions in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runner_options.h"
#include "io/ini_file.h"
#include "runner/app/command_line.h"
#include "runner/default_options_test.h"
#include "runner/load/options_ini.h"

namespace {

class ReadOptionsTest : public runner_test::DefaultOptionsTest {
protected:
    // Each call parses into a new IniFile, so keys from an earlier text cannot linger. Only
    // g_RunnerOptions carries over to the next Read.
    void Read(const std::string& text)
    {
        IniFile ini;
        ini.OpenFromString(text);
        Runner_ReadOptions(ini);
    }
};

TEST_F(ReadOptionsTest, CommandLineSleepMarginWinsOverTheFile)
{
    Runner_ParseCommandLine("runner -sleepmargin 4");
    Read("[Windows]\nSleepMargin=20\n");
    EXPECT_EQ(g_RunnerOptions.sleepMarginMs, 4);
}

TEST_F(ReadOptionsTest, SleepMarginFromTheFileIsNeverNegative)
{
    Read("[Windows]\nSleepMargin=-5\n");
    EXPECT_EQ(g_RunnerOptions.sleepMarginMs, 0);
    // A margin taken from a file does not count as a command-line choice, so a later file can
    // still replace it.
    Read("[Windows]\nSleepMargin=20\n");
    EXPECT_EQ(g_RunnerOptions.sleepMarginMs, 20);
    Read("[Windows]\n");
    EXPECT_EQ(g_RunnerOptions.sleepMarginMs, 20) << "an absent key keeps the margin";
}

TEST_F(ReadOptionsTest, VertexBufferMethodUnlessTheCommandLineChoseOne)
{
    struct Case {
        const char* value;
        bool single;
        bool none;
    };
    // 0 sets the single flag, 1 sets neither, 2 sets the none flag, and the unlisted value 7 ends
    // like 0.
    const std::vector<Case> cases = {{"0", true, false}, {"1", false, false}, {"2", false, true}, {"7", true, false}};
    for (const Case& c : cases) {
        g_RunnerOptions = RunnerOptions{};
        Read(std::string("[Windows]\nVertexBufferMethod=") + c.value + "\n");
        EXPECT_EQ(g_RunnerOptions.singleVertexBuffer, c.single) << c.value;
        EXPECT_EQ(g_RunnerOptions.noVertexBuffer, c.none) << c.value;
    }
    g_RunnerOptions = RunnerOptions{};
    // -multivb leaves both flags false, and the 2 in the file would otherwise set noVertexBuffer.
    Runner_ParseCommandLine("runner -multivb");
    Read("[Windows]\nVertexBufferMethod=2\n");
    EXPECT_FALSE(g_RunnerOptions.singleVertexBuffer);
    EXPECT_FALSE(g_RunnerOptions.noVertexBuffer) << "-multivb wins";
}

TEST_F(ReadOptionsTest, WindowsSwitches)
{
    Read("[Windows]\nCreateTexturesOnDemand=3\nAlternateSyncMethod=1\n");
    EXPECT_TRUE(g_RunnerOptions.createTexturesOnDemand);
    EXPECT_TRUE(g_RunnerOptions.alternateSync);
    Read("[Windows]\nAlternateSyncMethod=0\n");
    EXPECT_TRUE(g_RunnerOptions.alternateSync) << "once on, the file does not turn it off";
    EXPECT_TRUE(g_RunnerOptions.createTexturesOnDemand) << "an absent key keeps the setting";
    // Unlike AlternateSyncMethod, this switch follows the file both ways, so an explicit 0 clears
    // it.
    Read("[Windows]\nCreateTexturesOnDemand=0\n");
    EXPECT_FALSE(g_RunnerOptions.createTexturesOnDemand);
}

TEST_F(ReadOptionsTest, DefaultSectionOrientationsDebugAndTrace)
{
    Read("[DEFAULT]\nOrientPortrait=0\nOrientLandscapeFlipped=0\n");
    EXPECT_TRUE(g_RunnerOptions.orientLandscape);
    EXPECT_FALSE(g_RunnerOptions.orientLandscapeFlipped);
    EXPECT_FALSE(g_RunnerOptions.orientPortrait);
    EXPECT_TRUE(g_RunnerOptions.orientPortraitFlipped);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u);
    EXPECT_FALSE(g_RunnerOptions.trace);

    // Set by hand so that the next read has a flag it could wrongly clear.
    g_RunnerOptions.trace = true;
    Read("[DEFAULT]\nDebug=0\n");
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u);
    EXPECT_TRUE(g_RunnerOptions.trace) << "an absent Trace key leaves the flag";

    Read("[DEFAULT]\nDebug=1\nTrace=0\n");
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x2u);
    EXPECT_TRUE(g_RunnerOptions.physicsAssertHook);
    EXPECT_FALSE(g_RunnerOptions.trace);
}

}  // namespace
