// The gelshape program itself, started as a player starts it but with no display: it loads its
// save file and runs on through the loading room into the front end without a runtime error (which
// would end it at once): it is stopped ten seconds after its load completes. On a loaded machine
// the load may take long, so it is given up to two minutes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to `seconds` for the child; true with its status when it ended.
bool WaitFor(pid_t child, double seconds, int& status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(GameProgram, GelshapeRunsIntoTheFrontEndWithoutAnError)
{
    const fs::path program = fs::path(Platform_ExecutablePath()).parent_path().parent_path() / "gelshape";
    ASSERT_TRUE(fs::exists(program)) << program;
    const fs::path root = fs::path(::testing::TempDir()) / ("gelshape_program_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    const fs::path output = root / "output.txt";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, 1);
        dup2(file, 2);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        // Stopped by a signal, the program's leak report would only list what it still held.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        unsetenv("DISPLAY");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // The front end follows six seconds after the load; a runtime error ends the program at once.
    bool endedEarly = false;
    const auto loadLimit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!endedEarly && std::chrono::steady_clock::now() < loadLimit &&
           ReadAll(output).find("load complete.") == std::string::npos)
        endedEarly = WaitFor(child, 0.5, status);
    if (!endedEarly) endedEarly = WaitFor(child, 10.0, status);
    if (!endedEarly) {
        kill(child, SIGTERM);
        if (!WaitFor(child, 20.0, status)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the program did not stop on SIGTERM";
        }
    }
    const std::string text = ReadAll(output);
    EXPECT_FALSE(endedEarly) << "the program ended by itself:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    // Stopped by the signal, or ending normally on it.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "status " << status;
    EXPECT_NE(text.find("load complete."), std::string::npos) << "the save file's load completed";
    EXPECT_EQ(text.find("ERROR!!!"), std::string::npos) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    fs::remove_all(root);
}

}  // namespace
