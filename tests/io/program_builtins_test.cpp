// Programs started by argument vector, the desktop opener, the environment, the parameters and the
// private temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "io/file_builtin_support.h"
#include "io/program_builtins.h"
#include "io/temp_directory.h"
#include "platform/programs.h"

namespace {

using namespace file_test;

// Starts real programs such as touch and sh and judges them by the files they leave behind. The
// fixture makes an empty folder the working directory, so a relative name a program creates lands
// there, and a name that a shell would have produced can be checked for absence. Other tests read
// the environment, the runner's parameters and the process's temporary folder. Working directory,
// sleep hooks and environment variables belong to the whole process, so they are put back
// afterwards.
class ProgramBuiltinsTest : public FileBuiltinTest {
protected:
    void SetUp() override
    {
        FileBuiltinTest::SetUp();
        previousDirectory = fs::current_path();
        fs::create_directories(root / "cwd");
        fs::current_path(root / "cwd");
    }
    void TearDown() override
    {
        fs::current_path(previousDirectory);
        TestSleep_Install(nullptr, nullptr, nullptr);
        FileBuiltinTest::TearDown();
    }
    fs::path previousDirectory;
};

TEST(ProgramArgumentsTest, BlanksSeparateAndQuotesGroup)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes group but do not end a word: text touching them joins it, as in "prefix middle". An
    // empty pair of quotes still makes an empty word, while empty text makes none. Characters
    // special to a shell pass through as ordinary ones.
    const Case cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"a;touch x", {"a;touch", "x"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"fix mid\"dle", {"prefix middle"}},
        {"\"\"", {""}},
        {"$(rm -rf x) `y` | z", {"$(rm", "-rf", "x)", "`y`", "|", "z"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform_SplitArguments(c.text), c.words) << c.text;
}

TEST_F(ProgramBuiltinsTest, ProgramsGetTheirArgumentsWithoutAShell)
{
    // The last text splits into three words: "$(touch y)", "`touch" and "z`". Without a shell,
    // touch creates files with just these names; a shell would have run the inner commands and
    // made y and z.
    Text touch("touch"), arguments("a;touch x"), tricky("\"$(touch y)\" `touch z`");
    EXPECT_EQ(CallReal("execute_program", {touch, arguments, Real(1)}), 0);
    EXPECT_TRUE(fs::exists(root / "cwd" / "a;touch"));
    EXPECT_TRUE(fs::exists(root / "cwd" / "x")) << "the second word is touch's second argument";
    EXPECT_FALSE(fs::exists(root / "cwd" / "a"));
    EXPECT_EQ(CallReal("execute_program", {touch, tricky, Real(1)}), 0);
    EXPECT_TRUE(fs::exists(root / "cwd" / "$(touch y)"));
    EXPECT_FALSE(fs::exists(root / "cwd" / "y"));
    EXPECT_FALSE(fs::exists(root / "cwd" / "z"));
    EXPECT_TRUE(fs::exists(root / "cwd" / "`touch"));

    Text missing("no-such-program-here"), none("");
    // A program that cannot be started is reported as -1 even when the caller does not ask to
    // wait.
    EXPECT_EQ(CallReal("execute_program", {missing, none, Real(0)}), -1);
    EXPECT_EQ(Printed("Cannot execute no-such-program-here"), 1);
}

int g_pumps = 0;

TEST_F(ProgramBuiltinsTest, WaitingPumpsMessagesUntilTheProgramEnds)
{
    g_pumps = 0;
    // The sleep hook really sleeps 10 ms, which gives the child time to run, and the last hook
    // counts the pumps. The clock hook always returns 0, so the wait has to end through the
    // program's exit.
    TestSleep_Install([] { return int64_t(0); }, [](int64_t) { usleep(10000); }, [] { ++g_pumps; });
    // The quotes keep the whole script one argument, as sh expects after -c. Its pause of 0.2
    // seconds leaves time for several rounds of waiting.
    Text shell("sh"), script("-c \"sleep 0.2; touch done\"");
    EXPECT_EQ(CallReal("execute_program", {shell, script, Real(1)}), 0);
    EXPECT_TRUE(fs::exists(root / "cwd" / "done")) << "returned only after the program ended";
    EXPECT_GT(g_pumps, 0);

    g_pumps = 0;
    Text later("-c \"sleep 1; touch later\"");
    EXPECT_EQ(CallReal("execute_program", {shell, later, Real(0)}), 0);
    EXPECT_FALSE(fs::exists(root / "cwd" / "later")) << "returned at once";
    EXPECT_EQ(g_pumps, 0);
    // The program goes on by itself; the test waits for it before its folder goes.
    for (int i = 0; i < 200 && !fs::exists(root / "cwd" / "later"); ++i) usleep(25000);
    EXPECT_TRUE(fs::exists(root / "cwd" / "later"));
}

TEST_F(ProgramBuiltinsTest, TheOpenerGetsTheFileAsOneArgument)
{
    // The programs true and false stand in for the opener, so its exit status decides the result:
    // 0 for success, -1 otherwise. The message names the file, not the opener.
    EXPECT_EQ(Shell_ExecuteWith("true", "doc file.txt"), 0);
    EXPECT_EQ(Shell_ExecuteWith("false", "doc.txt"), -1);
    EXPECT_EQ(Printed("Cannot execute doc.txt"), 1);
    EXPECT_EQ(Shell_ExecuteWith("touch", "-made"), -1) << "an option-like name is refused";
    EXPECT_FALSE(fs::exists(root / "cwd" / "-made"));
    // The semicolon stays part of the name, as the opener is started without a shell too.
    EXPECT_EQ(Shell_ExecuteWith("touch", "opened;x"), 0);
    EXPECT_TRUE(fs::exists(root / "cwd" / "opened;x"));
    Held none(Call("execute_shell", {*Held(), *Held()}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined)) << "no file: nothing happens";
}

// A program file is run with the arguments as its words, without a shell and without the opener.
TEST_F(ProgramBuiltinsTest, TheShellRunsAProgramFileWithItsArguments)
{
    const fs::path script = root / "cwd" / "make-files";
    {
        // The block closes the stream before the script is run: its text must be on disk, and
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream out(script);
        // Creates one empty file per argument, so the resulting names show exactly how the words
        // were split.
        out << "#!/bin/sh\nfor name in \"$@\"; do : > \"$name\"; done\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    struct Case {
        std::string file;
        const char* arguments;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {"make-files", "one \"two words\"", {"one", "two words"}},
        {script.string(), "three;x `y`", {"three;x", "`y`"}},
    };
    for (const Case& c : cases) {
        // The opener passed here is false, which would give -1, so a result of 0 shows that the
        // file itself was started. One case uses a bare name in the working directory, the other a
        // full path.
        EXPECT_EQ(Shell_ExecuteWith("false", c.file.c_str(), c.arguments), 0) << c.file;
        for (const std::string& name : c.made) {
            // The files may appear after the call has returned, so each gets up to two seconds.
            for (int i = 0; i < 200 && !fs::exists(root / "cwd" / name); ++i) usleep(10000);
            EXPECT_TRUE(fs::exists(root / "cwd" / name)) << c.file << " " << name;
        }
    }
    EXPECT_FALSE(fs::exists(root / "cwd" / "x"));
    const fs::path notProgram = root / "cwd" / "notes.txt";
    std::ofstream(notProgram) << "text";
    // The file has no execute permission, so it goes to the opener, and the -1 is the exit status
    // of false.
    EXPECT_EQ(Shell_ExecuteWith("false", "notes.txt", "a"), -1) << "a document goes to the opener";
    EXPECT_EQ(Shell_ExecuteWith("false", "-make-files", "a"), -1);
}

TEST_F(ProgramBuiltinsTest, EnvironmentAndParameters)
{
    setenv("FILES_TEST_VARIABLE", "value 1", 1);
    // Removed first, in case the surrounding environment defines it; an unset variable reads as
    // empty text.
    unsetenv("FILES_TEST_UNSET");
    Text set("FILES_TEST_VARIABLE"), unset("FILES_TEST_UNSET");
    EXPECT_EQ(CallText("environment_get_variable", {set}), "value 1");
    EXPECT_EQ(CallText("environment_get_variable", {unset}), "");
    unsetenv("FILES_TEST_VARIABLE");

    g_RunnerOptions.parameterList = {"runner", "-game", "my game.win"};
    EXPECT_EQ(CallReal("parameter_count", {}), 3);
    struct Case {
        double index;
        const char* text;
    };
    // Indexes below 0 or past the last entry give empty text. A fraction is cut, not rounded: 1.7
    // gives entry 1, "-game", where rounding would give "my game.win".
    for (const Case& c : {Case{0, "runner"}, Case{2, "my game.win"}, Case{-1, ""}, Case{3, ""}, Case{1.7, "-game"}})
        EXPECT_EQ(CallText("parameter_string", {Real(c.index)}), c.text) << c.index;
}

TEST_F(ProgramBuiltinsTest, TheTemporaryFolderIsPrivateAndOnlyItIsDeleted)
{
    const char* previous = std::getenv("TMPDIR");
    // Copied, because changing the variable may invalidate the pointer getenv returned.
    const std::string previousTmp = previous ? previous : "";
    setenv("TMPDIR", root.c_str(), 1);
    // Drops a folder that earlier code in this process may have made under the old TMPDIR;
    // otherwise Get would return that one and ignore the new setting.
    TempDirectory_Delete();
    WriteFile(root / "shared.txt", "other program's");
    const std::string folder = TempDirectory_Get();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The first parent_path just removes the closing slash; the second steps up to the folder that
    // holds it.
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), root);
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // Access for the owner alone, since the parent may be shared with other users.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(TempDirectory_Get(), folder) << "one folder for the process";
    // A file in a subfolder, so the deletion has to remove a tree and not just an empty folder.
    WriteFile(fs::path(folder) / "scratch" / "mine.txt", "x");
    TempDirectory_Delete();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(ReadFile(root / "shared.txt"), "other program's");
    EXPECT_NE(TempDirectory_Get(), folder) << "a new folder after deletion";
    TempDirectory_Delete();
    // A variable that was not set before is removed again instead of being left as empty text.
    if (previous) setenv("TMPDIR", previousTmp.c_str(), 1);
    else unsetenv("TMPDIR");
}

}  // namespace
