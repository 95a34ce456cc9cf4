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
#include <sstream>
#include <string>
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

// `options` go before -game (e.g. "-headless"); `tag` names the scratch folder.
inline ProcessResult RunRunnerOn(const std::vector<uint8_t>& game, const std::string& tag, const std::string& options)
{
    namespace fs = std::filesystem;
    auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
    const fs::path built = fs::path(Platform_ExecutablePath()).parent_path().parent_path() / "runner";
    EXPECT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / (tag + "_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "t.win", std::ios::binary)
        .write(reinterpret_cast<const char*>(game.data()), std::streamsize(game.size()));
    const std::string command = "cd " + quoted(root) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + quoted(root) +
                                " timeout 60 " + quoted(built) + " " + options +
                                " -game t.win -debugoutput log.txt -output out.txt > printed.txt 2>&1";
    const int status = std::system(command.c_str());
    ProcessResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.output = ReadFileText(root / "out.txt");
    result.log = ReadFileText(root / "log.txt") + ReadFileText(root / "printed.txt");
    fs::remove_all(root);
    return result;
}

}  // namespace runner_test
