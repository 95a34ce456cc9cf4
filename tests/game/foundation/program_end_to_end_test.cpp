// The gelshape program itself, started as a player starts it but with no display, its keyboard
// played back from a record file frame by frame: it loads its save file and leaves the loading room
// for the title, where the keys open the options screen and close it again, which saves the
// settings. No runtime error may end it. The record repeats one round of keys (R restarts the title
// room with its cursor on the first entry, then Down, Enter, Escape), so however many frames the
// load takes, a whole round falls on the title. On a loaded machine the load may take long, so each
// wait is generous.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "runner/input/input_record.h"
#include "runner/input/input_state.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One frame per record, a key pressed on the frames given and nothing held otherwise.
void WriteKeyRecord(const fs::path& path, const std::vector<std::pair<int32_t, int32_t>>& framesAndKeys, int32_t frames)
{
    std::ofstream out(path, std::ios::binary);
    uint8_t record[kInputRecordSize];
    for (int32_t frame = 0; frame < frames; ++frame) {
        InputState state;
        for (const auto& [at, key] : framesAndKeys)
            if (at == frame) {
                state.keyPressed[key] = 1;
                state.keyHeld[key] = 1;
                state.lastKey = key;
                state.currentKey = key;
            }
        InputRecord_Write(state, record);
        out.write(reinterpret_cast<const char*>(record), sizeof record);
    }
}

fs::path FindFile(const fs::path& root, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() == name) return entry.path();
    return {};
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

TEST(GameProgram, GelshapeRunsIntoTheTitleAndSavesItsOptionsWithoutAnError)
{
    const fs::path program = fs::path(Platform_ExecutablePath()).parent_path().parent_path() / "gelshape";
    ASSERT_TRUE(fs::exists(program)) << program;
    const fs::path root = fs::path(::testing::TempDir()) / ("gelshape_program_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    const fs::path output = root / "output.txt";
    const fs::path keys = root / "keys.rec";
    // The loading room leaves for the title 360 frames after its load; the title takes its keys
    // once its menu shows, 20 frames after the room starts (1 frame after a restart), and the
    // options screen takes Escape 30 frames after it opened.
    constexpr int32_t kR = 82, kDown = 40, kEnter = 13, kEscape = 27;
    constexpr int32_t kFirstRound = 380, kRound = 150, kRounds = 16;
    std::vector<std::pair<int32_t, int32_t>> presses;
    for (int32_t round = 0; round < kRounds; ++round) {
        const int32_t at = kFirstRound + round * kRound;
        for (const auto& [offset, key] : {std::pair{0, kR}, {30, kDown}, {50, kEnter}, {110, kEscape}}) presses.emplace_back(at + offset, key);
    }
    WriteKeyRecord(keys, presses, kFirstRound + kRounds * kRound);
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
        execl(program.c_str(), program.c_str(), "-playback", keys.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // A runtime error ends the program at once.
    bool endedEarly = false;
    const auto waitFor = [&](const auto& done, double seconds) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!endedEarly && std::chrono::steady_clock::now() < limit && !done()) endedEarly = WaitFor(child, 0.2, status);
    };
    waitFor([&] { return ReadAll(output).find("load complete.") != std::string::npos; }, 120);
    waitFor([&] { return ReadAll(output).find("save complete.") != std::string::npos; }, 240);
    if (!endedEarly) endedEarly = WaitFor(child, 2.0, status);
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
    // Only the title's options screen saves before a level is played.
    EXPECT_NE(text.find("save complete."), std::string::npos) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    const fs::path save = FindFile(root / "data", "gelshapesave.sav");
    ASSERT_FALSE(save.empty()) << "no save file under " << (root / "data");
    const std::string saved = ReadAll(save);
    for (const char* line : {"[options]", "fullscreen=\"1.000000\"", "difficulty=\"1.000000\"", "[chapter unlocked]"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    EXPECT_EQ(text.find("ERROR!!!"), std::string::npos) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    fs::remove_all(root);
}

}  // namespace
