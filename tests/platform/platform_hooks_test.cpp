/*
 * Exercises address opening, the unpacking of flattened file names and the locale queries through
 * their real effects. Shell scripts written on the spot stand in for the opener, and files are
 * moved about in a scratch folder, so results are judged by the return value and by what is then
 * on disk. The file tests share one fixture whose working folder lies one level below its root,
 * which lets a file that escaped the working folder be noticed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/flattened_files.h"
#include "platform/open_url.h"
#include "platform/platform_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the file
// can be run or moved right after.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The process number in the root's name keeps test programs running at the same time apart. The
// root is declared before the working folder because the latter's initialiser reads it.
class ScratchFolder : public ::testing::Test {
protected:
    fs::path root = fs::path(::testing::TempDir()) / ("platform_hooks_" + std::to_string(getpid()));
    fs::path work = root / "work";
    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(work);
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST(OpenUrlTest, AddressesAreNormalised)
{
    // Backslashes become slashes and runs of slashes shrink to one, except that two remain after a
    // scheme: the three in the "file:" case become two. Characters special to a shell pass through
    // unchanged.
    const struct { const char* in; const char* out; } cases[] = {
        {"http://example.com//a//b", "http://example.com/a/b"},
        {"C:\\games\\readme.html", "C:/games/readme.html"},
        {"file:\\\\\\srv\\x", "file://srv/x"},
        {"//start", "/start"},
        {"https://x.org/?q=a b;$(rm -rf ~)&c='d'", "https://x.org/?q=a b;$(rm -rf ~)&c='d'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform_NormaliseURL(c.in), c.out) << c.in;
}

using OpenUrlLaunchTest = ScratchFolder;

TEST_F(OpenUrlLaunchTest, TheOpenerGetsTheAddressAsItsOneArgument)
{
    // A stand-in opener that writes its argument count and arguments, one per line.
    const fs::path opener = root / "opener";
    const fs::path log = root / "log";
    // The script prints its argument count first, so an address passed whole gives "1" and then
    // the address, while one split at its spaces would give a higher count.
    WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + log.string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    // If a shell ever interpreted this address, the command substitution inside it would create
    // the file whose absence is checked at the end.
    const std::string address = "https://x.org/a b?c=\"d\"&e=$(touch " + (root / "pwned").string() + ");f`g`";
    EXPECT_EQ(Platform_OpenURLWith(opener.string(), address), 0);
    EXPECT_EQ(ReadAll(log), "1\n" + address + "\n");
    EXPECT_FALSE(fs::exists(root / "pwned"));
}

TEST_F(OpenUrlLaunchTest, FailuresAnswer1)
{
    const fs::path failing = root / "failing";
    WriteFile(failing, "#!/bin/sh\nexit 3\n");
    fs::permissions(failing, fs::perms::owner_all);
    // The opener's own exit code 3 is not passed on; it answers 1, as does an opener that does not
    // exist.
    EXPECT_EQ(Platform_OpenURLWith(failing.string(), "https://x.org"), 1);
    EXPECT_EQ(Platform_OpenURLWith((root / "no-such-opener").string(), "https://x.org"), 1);
    const fs::path opener = root / "opener";
    WriteFile(opener, "#!/bin/sh\ntouch '" + (root / "ran").string() + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    // An address that looks like an option, or an empty one, is turned down before the launch: the
    // script would have left the file "ran" behind.
    EXPECT_EQ(Platform_OpenURLWith(opener.string(), "--help"), 1);
    EXPECT_EQ(Platform_OpenURLWith(opener.string(), ""), 1);
    EXPECT_FALSE(fs::exists(root / "ran"));
}

using FlattenedFilesTest = ScratchFolder;

TEST_F(FlattenedFilesTest, NamesWithAtPartsMoveIntoTheirFolders)
{
    WriteFile(work / "a@b@c.txt", "abc");
    WriteFile(work / "plain.txt", "p");
    EXPECT_EQ(Platform_MoveFlattenedFile(work.string(), "a@b@c.txt"), UnflattenResult::Moved);
    EXPECT_EQ(ReadAll(work / "a" / "b" / "c.txt"), "abc");
    EXPECT_FALSE(fs::exists(work / "a@b@c.txt"));
    EXPECT_EQ(Platform_MoveFlattenedFile(work.string(), "plain.txt"), UnflattenResult::NotFlattened);
    EXPECT_TRUE(fs::exists(work / "plain.txt"));
}

TEST_F(FlattenedFilesTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    for (const char* name : {"..@x.txt", "a@..@..@x.txt", "@x.txt", "a@@x.txt", "a@.@x.txt", "a@x@", "a@..",
                             "a@\\..\\x"}) {
        WriteFile(work / name, "n");
        EXPECT_EQ(Platform_MoveFlattenedFile(work.string(), name), UnflattenResult::Refused) << name;
        EXPECT_TRUE(fs::exists(work / name)) << name;
    }
    EXPECT_FALSE(fs::exists(root / "x.txt"));
    EXPECT_FALSE(fs::exists(work / "x.txt"));
}

TEST_F(FlattenedFilesTest, LinksAndExistingTargetsAreNotFollowedOrOverwritten)
{
    fs::create_directories(root / "outside");
    fs::create_directory_symlink(root / "outside", work / "link");
    WriteFile(work / "link@x.txt", "x");
    EXPECT_EQ(Platform_MoveFlattenedFile(work.string(), "link@x.txt"), UnflattenResult::Failed);
    EXPECT_FALSE(fs::exists(root / "outside" / "x.txt"));

    fs::create_directories(work / "d");
    WriteFile(work / "d" / "y.txt", "old");
    WriteFile(work / "d@y.txt", "new");
    EXPECT_EQ(Platform_MoveFlattenedFile(work.string(), "d@y.txt"), UnflattenResult::Failed);
    EXPECT_EQ(ReadAll(work / "d" / "y.txt"), "old");
}

TEST_F(FlattenedFilesTest, TheFolderWalkMovesOnlyVisibleWritableFiles)
{
    WriteFile(work / "m@one.txt", "1");
    WriteFile(work / ".h@two.txt", "2");
    WriteFile(work / "r@three.txt", "3");
    fs::permissions(work / "r@three.txt", fs::perms::owner_read);
    fs::create_directories(work / "dir@four");
    WriteFile(root / "target.txt", "t");
    fs::create_symlink(root / "target.txt", work / "s@five.txt");
    EXPECT_EQ(Platform_UnflattenDirectory(work.string()), 1);
    EXPECT_TRUE(fs::exists(work / "m" / "one.txt"));
    EXPECT_TRUE(fs::exists(work / ".h@two.txt"));
    EXPECT_TRUE(fs::exists(work / "r@three.txt"));
    EXPECT_TRUE(fs::is_directory(work / "dir@four"));
    EXPECT_TRUE(fs::is_symlink(work / "s@five.txt"));
}

TEST(PlatformQueriesTest, LanguageAndRegionComeFromTheLocale)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    // The encoding and modifier after the region are ignored. An unknown language answers "--" but
    // keeps its region, as "xx_YY" shows, while "C" has no region to give.
    const struct { const char* locale; const char* language; const char* region; } cases[] = {
        {"de_AT.UTF-8", "de", "AT"}, {"km_KH", "km", "KH"}, {"nb_NO.UTF-8@x", "no", "NO"},
        {"C", "--", ""},             {"xx_YY", "--", "YY"},
        // Languages that share their system language number with an earlier code of the list
        // answer that code.
        {"hsb_DE.UTF-8", "dsb", "DE"}, {"sr_RS@latin", "hr", "RS"}, {"bs_BA", "hr", "BA"},
        {"se_NO", "smn", "NO"},        {"ckb_IQ", "ku", "IQ"},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(Platform_GetLanguage(), c.language) << c.locale;
        EXPECT_EQ(Platform_GetRegion(), c.region) << c.locale;
    }
    if (saved) setenv("LC_ALL", keep.c_str(), 1); else unsetenv("LC_ALL");
}

TEST(PlatformQueriesTest, FixedAnswersAndTheKernelVersion)
{
    EXPECT_EQ(Platform_GetDisplayOrientation(), 0);
    EXPECT_EQ(Platform_GetDevice(), -1);
    EXPECT_EQ(Display_GetDpiX(), 96);   // no video set up in this program
    EXPECT_EQ(Display_GetDpiY(), 96);
    const int32_t version = Platform_GetOSVersion();
    ASSERT_GT(version, 0);
    // The major version sits above the low 16 bits: major 5 gives at least 5 * 65536 = 327680, and
    // the shift brings back 5.
    EXPECT_GE(version >> 16, 2);   // a kernel of major version 2 or later
}

}  // namespace
