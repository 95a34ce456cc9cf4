#pragma once
// Runs the built runner program, with no display, on a game that saves its screen as
// "shots/frame.png" in its save area, and reads the frame back; compares a frame with the colour
// each pixel should have.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ios>
#include <string>
#include <vector>

#include "graphics/images/png_decoder.h"
#include "runner/runner_process.h"

namespace runner_test {

// What the run left: its exit, what it printed, its -output file (where `options` name
// "-output out.txt") and the frame it saved.
struct FrameRun {
    bool exited = false;
    int exitCode = -1;
    std::string printed;
    std::string debugOutput;
    DecodedImage frame;
};

// The game goes to root/game/t.win, run from there with root as HOME and root/data as
// XDG_DATA_HOME; `tag` names the scratch root, `gameName` the save area the frame is read from;
// `options` go after -game. The scratch root is removed afterwards.
inline FrameRun RunRunnerForFrame(const std::vector<uint8_t>& game, const std::string& tag,
                                  const std::string& gameName, const std::string& options = "")
{
    namespace fs = std::filesystem;
    const fs::path built = BuiltRunner();
    EXPECT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / (tag + "_" + std::to_string(getpid()));
    const fs::path folder = root / "game", data = root / "data";
    const std::string command = "cd " + Quoted(folder) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(root) +
                                " XDG_DATA_HOME=" + Quoted(data) + " timeout 60 " + Quoted(built) + " -game t.win" +
                                (options.empty() ? "" : " " + options) + " > printed.txt 2>&1";
    const int status = RunChildCommand(command, folder / "printed.txt", [&] {
        fs::remove_all(root);
        fs::create_directories(folder);
        fs::create_directories(data);
        WriteFileBytes(folder / "t.win", game);
    });
    FrameRun run;
    run.exited = WIFEXITED(status);
    if (run.exited) run.exitCode = WEXITSTATUS(status);
    run.printed = ReadFileText(folder / "printed.txt");
    run.debugOutput = ReadFileText(folder / "out.txt");
    const std::string png = ReadFileText(data / gameName / "shots" / "frame.png");
    run.frame = Png_Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    fs::remove_all(root);
    return run;
}

// Every pixel of a `width` x `height` frame against expected(x, y); the first few that differ
// are reported. `context` goes with a frame that did not decode.
template <typename ExpectedColour>
void ExpectFrame(const DecodedImage& image, int32_t width, int32_t height, ExpectedColour expected,
                 const std::string& context = "")
{
    ASSERT_TRUE(image.Ok()) << context;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    int32_t wrong = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = image.pixels[size_t(y) * size_t(width) + size_t(x)];
            if (pixel != expected(x, y) && wrong++ < 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel << ", expected "
                              << expected(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace runner_test
