#pragma once
// Runs the built runner program on a game-data container in a scratch folder of its own, with no
// display, and collects what it wrote: its exit code, the -output file and the -debugoutput file
// followed by whatever it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/environment.h"

namespace runner_test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;
    std::string log;
};

inline std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The runner program, built beside the test programs' folder.
inline std::filesystem::path BuiltRunner()
{
    return std::filesystem::path(Platform_ExecutablePath()).parent_path().parent_path() / "runner";
}

// A path in single quotes, as a word of a shell command.
inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The leak checker stops a program's threads at exit from a helper process of its own, its tracer,
// which reads their memory. On a loaded machine that tracer has itself crashed at a runner child's
// exit ("Tracer caught signal 11: addr=... pc=... sp=..." and then "LeakSanitizer has encountered a
// fatal error"): the check then never ran, and says nothing about the child. Only a failed run
// whose output holds both lines counts; a leak report or any other failure does not.
inline bool LeakCheckerTracerCrashed(int status, const std::string& printed)
{
    const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return failed && printed.find("Tracer caught signal") != std::string::npos &&
           printed.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

// Runs the shell command `command`, which writes what the child prints to `printed`, after
// `prepare` has laid out the child's files. A run that ends in the tracer's crash is made once more
// from a fresh `prepare` (a second crash stands); the crash's lines go to standard error, so that
// a log still shows each one. Answers std::system's status of the last run.
inline int RunChildCommand(const std::string& command, const std::filesystem::path& printed,
                           const std::function<void()>& prepare)
{
    int status = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        prepare();
        status = std::system(command.c_str());
        const std::string text = ReadFileText(printed);
        if (attempt > 0 || !LeakCheckerTracerCrashed(status, text)) break;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find("Tracer caught signal") != std::string::npos || line.find("LeakSanitizer") != std::string::npos)
                std::cerr << line << "\n";
        std::cerr << "The leak checker's tracer crashed at the child's exit; running it once more.\n";
    }
    return status;
}

// `options` go before -game (e.g. "-headless"); `tag` names the scratch folder.
inline ProcessResult RunRunnerOn(const std::vector<uint8_t>& game, const std::string& tag, const std::string& options)
{
    namespace fs = std::filesystem;
    const fs::path built = BuiltRunner();
    EXPECT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / (tag + "_" + std::to_string(getpid()));
    const std::string command = "cd " + Quoted(root) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(root) +
                                " timeout 60 " + Quoted(built) + " " + options +
                                " -game t.win -debugoutput log.txt -output out.txt > printed.txt 2>&1";
    const int status = RunChildCommand(command, root / "printed.txt", [&] {
        fs::remove_all(root);
        fs::create_directories(root);
        WriteFileBytes(root / "t.win", game);
    });
    ProcessResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.output = ReadFileText(root / "out.txt");
    result.log = ReadFileText(root / "log.txt") + ReadFileText(root / "printed.txt");
    fs::remove_all(root);
    return result;
}

// What a headless run in a test's folder left.
struct HeadlessRun {
    int exitCode = -1;
    std::string output;      // "-output": the script's messages and errors
    std::string debugLog;    // "-debugoutput": the runner's own lines
};

// Runs the built runner program headless on containers in a scratch folder of its own, `root`,
// made afresh for each test and removed after it. With `copyRunner` the program run is a copy
// of the runner in root (so that its program directory is root); with `folderPerTest` the
// folder's name also holds the test's name.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    struct Folder {
        std::string tag;
        bool copyRunner = false;
        bool folderPerTest = false;
    };
    explicit HeadlessRunnerTest(Folder folder) : m_folder(std::move(folder)) {}

    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path built = BuiltRunner();
        ASSERT_TRUE(fs::exists(built)) << built;
        std::string name = m_folder.tag + "_" + std::to_string(getpid());
        if (m_folder.folderPerTest) name += std::string("_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::path(::testing::TempDir()) / name;
        fs::remove_all(root);
        fs::create_directories(root);
        program = built;
        if (m_folder.copyRunner) {
            program = root / "runner";
            fs::copy_file(built, program);
        }
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Writes the game to root as "t.win" and runs it there, with root as HOME.
    HeadlessRun Run(const std::vector<uint8_t>& game)
    {
        WriteFileBytes(root / "t.win", game);
        const std::filesystem::path output = root / "output.txt", debugLog = root / "log.txt";
        const std::string command = "cd " + Quoted(root) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(root) +
                                    " " + Quoted(program) + " -headless -game t.win -debugoutput " + Quoted(debugLog) +
                                    " -output " + Quoted(output) + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        HeadlessRun result;
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.output = ReadFileText(output);
        result.debugLog = ReadFileText(debugLog);
        return result;
    }

    std::filesystem::path root, program;

private:
    Folder m_folder;
};

}  // namespace runner_test
