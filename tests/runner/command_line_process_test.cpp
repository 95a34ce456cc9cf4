// The process's arguments reach the option parser whole: a game path holding double quotes and
// blanks is one value, and what the quotes enclose adds no option.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "container_builder.h"
#include "platform/environment.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteRoomlessGame(const fs::path& path)
{
    container_builder::ContainerBuilder builder;
    container_builder::WriteGen8(builder.Chunk("GEN8"), container_builder::Gen8Fields{});
    const std::vector<uint8_t> bytes = builder.Finish();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(CommandLineProcessTest, AQuoteInsideAnArgumentNeitherSplitsItNorAddsOptions)
{
    const fs::path built = fs::path(Platform_ExecutablePath()).parent_path().parent_path() / "runner";
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("command_line_process_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Joined into one text and cut again at blanks outside quotes, this name would become the
    // options "-game", "odd name.win -record x", never the file.
    const std::string name = "odd \" -record x \"name.win";
    WriteRoomlessGame(root / name);
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + built.string() +
                                "' -headless -debugoutput log.txt -game '" + name + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);   // the game ran and ended on its missing first room
    const std::string log = ReadText(root / "log.txt");
    EXPECT_NE(log.find("RunnerLoadGame: " + (root / name).string() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Entering main loop."), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(root / "x"));   // no input record was opened
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
