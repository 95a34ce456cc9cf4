#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runner_options.h"
#include "io/ini_file.h"
#include "runner/app/command_line.h"
#include "runner/app/options_ini.h"

namespace {

struct Lookup {
    std::string section;
    std::string key;
    const char* value;   // null: the key is not found
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Lookup> lookups;
};

TEST(IniFileTest, ParsesValuesCommentsQuotesAndRepeatsByTheReaderRules)
{
    const std::vector<ParseCase> cases = {
        {"comment after a value", "[s]\na = hello world ; note\n", {{"s", "a", "hello world"}}},
        {"quoted value keeps comment characters", "[s]\nb = \"x;y\" more text\nc=1\n", {{"s", "b", "x;y"}, {"s", "c", "1"}}},
        {"single quotes keep leading blanks", "[s]\nc = '  z  '\n", {{"s", "c", "  z"}}},
        {"nothing after the equals sign stores no key", "[s]\nd =\ne = ; only a comment\nf = \"\"\n",
         {{"s", "d", nullptr}, {"s", "e", nullptr}, {"s", "f", ""}}},
        {"a value may hold an equals sign", "[s]\ng=1=2\n", {{"s", "g", "1=2"}}},
        {"the later of two keys wins", "[s]\nh=1\nh=2\n", {{"s", "h", "2"}}},
        {"the later of two sections is found", "[s]\nx=1\n[t]\ny=2\n[s]\nz=3\n",
         {{"s", "x", nullptr}, {"s", "z", "3"}, {"t", "y", "2"}}},
        {"section names are exact", "[S]\na=1\n[s p]\nb=2\n", {{"s", "a", nullptr}, {"S", "a", "1"}, {"s p", "b", "2"}}},
        {"byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", {{"s", "k", "v"}}},
        {"comment lines end in LF or CR LF", "[s]\n# one\nk1=a\r\n; two\r\nk2=b\r\n", {{"s", "k1", "a"}, {"s", "k2", "b"}}},
        {"keys before the first section are not readable", "k=v\n[s]\nm=n\n", {{"", "k", nullptr}, {"s", "m", "n"}}},
        {"a line without equals joins the next key's name", "[s]\nstray\nk=v\n", {{"s", "k", nullptr}, {"s", "stray\nk", "v"}}},
        {"trailing blanks are trimmed, inside quotes too", "[s]\na=v  \t\nb=\"w  \"\n", {{"s", "a", "v"}, {"s", "b", "w"}}},
        {"unclosed section ends the parse", "[s]\na=1\n[broken\nb=2\n", {{"s", "a", "1"}, {"s", "b", nullptr}}},
        {"unterminated quote runs to the line end", "[s]\na=\"open\nb=2\n", {{"s", "a", "open"}, {"s", "b", "2"}}},
        {"key names lose blanks before the equals sign", "[s]\n  spaced key   = 4\n", {{"s", "spaced key", "4"}}},
        {"empty text", "", {{"s", "a", nullptr}}},
    };
    for (const ParseCase& c : cases) {
        IniFile ini;
        ini.OpenFromString(c.text);
        for (const Lookup& l : c.lookups) {
            const IniKey* key = ini.FindKey(l.section, l.key);
            if (!l.value) {
                EXPECT_EQ(key, nullptr) << c.name << ": " << l.key;
                continue;
            }
            EXPECT_NE(key, nullptr) << c.name << ": " << l.key;
            if (key) {
                EXPECT_EQ(key->value, l.value) << c.name << ": " << l.key;
            }
        }
    }
}

TEST(IniFileTest, ReadsIntegersAndTextsWithDefaults)
{
    IniFile ini;
    ini.OpenFromString("[n]\na= -12abc\nb=x\nc=99999999999\nd=+7\n");
    EXPECT_EQ(ini.ReadInt("n", "a", 5), -12);
    EXPECT_EQ(ini.ReadInt("n", "b", 5), 0) << "no digits read as 0";
    EXPECT_EQ(ini.ReadInt("n", "c", 5), INT32_MAX);
    EXPECT_EQ(ini.ReadInt("n", "d", 5), 7);
    EXPECT_EQ(ini.ReadInt("n", "missing", 5), 5);
    EXPECT_EQ(ini.ReadInt("missing", "a", -3), -3);
    EXPECT_EQ(ini.ReadString("n", "b", "dflt"), "x");
    EXPECT_EQ(ini.ReadString("n", "zz", "dflt"), "dflt");
}

TEST(IniFileTest, MissingFileIsEmpty)
{
    IniFile ini;
    EXPECT_FALSE(ini.LoadFile("/nonexistent/dir/options.ini"));
    EXPECT_TRUE(ini.Sections().empty());
}

class ReadOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
    }
    void TearDown() override { g_RunnerOptions = saved; }

    void Read(const std::string& text)
    {
        IniFile ini;
        ini.OpenFromString(text);
        Runner_ReadOptions(ini);
    }
    RunnerOptions saved;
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
    const std::vector<Case> cases = {{"0", true, false}, {"1", false, false}, {"2", false, true}, {"7", true, false}};
    for (const Case& c : cases) {
        g_RunnerOptions = RunnerOptions{};
        Read(std::string("[Windows]\nVertexBufferMethod=") + c.value + "\n");
        EXPECT_EQ(g_RunnerOptions.singleVertexBuffer, c.single) << c.value;
        EXPECT_EQ(g_RunnerOptions.noVertexBuffer, c.none) << c.value;
    }
    g_RunnerOptions = RunnerOptions{};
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
    EXPECT_FALSE(g_RunnerOptions.createTexturesOnDemand) << "a missing key reads as 0";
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
