// A game file that is cut short or damaged ends the run with exit code 1 and says why where the
// player can see it: in the error box with a display, on standard error without one (and on every
// headless run). The debug console alone is not enough.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "platform/environment.h"
#include "runner_process.h"

namespace {

namespace fs = std::filesystem;
using namespace container_writer;
using Bytes = std::vector<uint8_t>;

// A one-room game with a large sound blob, so that it can be cut well past its first chunks.
struct Game {
    Bytes bytes;
    std::vector<ChunkPlacement> chunks;
};

Game LargeGame()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "cut", .gameName = "cut", .roomOrder = {0}});
    w.Objects({{.name = "obj_actor"}});
    RoomRecord room{.name = "room_only", .speed = 60};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}};
    w.Rooms({room});
    Bytes blob(150000);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i * 7 + 3);
    w.AudioData({blob});
    Game game;
    game.bytes = w.Finish();
    EXPECT_FALSE(game.bytes.empty()) << w.Error();
    game.chunks = w.Placements();
    return game;
}

void WriteU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

struct Damage {
    const char* what;
    Bytes bytes;
    const char* reason;   // a part of the text the player must see
};

std::vector<Damage> Damages(const Game& game)
{
    std::vector<Damage> damages;
    for (size_t cut : {size_t(12), size_t(700), size_t(100000)}) {
        Bytes bytes(game.bytes.begin(), game.bytes.begin() + std::ptrdiff_t(cut));
        damages.push_back({"cut short", bytes, "does not match its FORM size"});
    }
    const ChunkPlacement* objects = nullptr;
    for (const ChunkPlacement& chunk : game.chunks)
        if (chunk.tag == "OBJT") objects = &chunk;
    EXPECT_NE(objects, nullptr);
    if (!objects) return damages;
    // A chunk that claims more bytes than the file holds.
    Bytes past = game.bytes;
    WriteU32(past, objects->headerOffset + 4, 0x7FFFFF00u);
    damages.push_back({"a chunk size past the end", past, "Damaged chunk OBJT: runs past the end of the game data"});
    // A chunk that claims fewer: the next chunk header is read from inside its records.
    Bytes short_ = game.bytes;
    WriteU32(short_, objects->headerOffset + 4, 4);
    damages.push_back({"a chunk size too small", short_, "chunk"});
    // A list that claims more entries than its chunk holds.
    Bytes list = game.bytes;
    WriteU32(list, objects->payloadOffset, 0x10000000u);
    damages.push_back({"a list count past its chunk", list, "Damaged chunk OBJT: the object list is longer than its chunk"});
    return damages;
}

TEST(LoadFailureTest, ADamagedGameFileSaysWhyOnStandardErrorAndEndsWithCode1)
{
    const fs::path built = runner_test::BuiltRunner();
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("load_failure_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const Game game = LargeGame();
    ASSERT_GT(game.bytes.size(), size_t(100000));
    for (const Damage& damage : Damages(game)) {
        std::ofstream(root / "t.win", std::ios::binary)
            .write(reinterpret_cast<const char*>(damage.bytes.data()), std::streamsize(damage.bytes.size()));
        // Headless, and a run with no display at all: neither can show the box.
        for (const char* mode : {"-headless", "-noaudio"}) {
            // No sound back end is probed: the libraries' own complaints would come first on stderr. The
            // offscreen video driver is asked for, as the test runner's environment does, so that a run
            // started by hand does not print the no-window line before the error either.
            const std::string command = "cd '" + root.string() +
                                        "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null HOME='" +
                                        root.string() + "' timeout 60 '" + built.string() + "' " + mode +
                                        " -game t.win > out.txt 2> err.txt";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status)) << damage.what;
            EXPECT_EQ(WEXITSTATUS(status), 1) << damage.what << " " << mode;
            const std::string error = runner_test::ReadFileText(root / "err.txt");
            EXPECT_EQ(error.rfind("Error: Failed to load the game\n", 0), 0u) << damage.what << " " << mode << "\n" << error;
            EXPECT_NE(error.find(damage.reason), std::string::npos) << damage.what << " " << mode << "\n" << error;
        }
    }
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
