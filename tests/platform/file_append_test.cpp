// Appending a text to a file in one open, write and close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileAppendText, AppendsToWhatTheFileHoldsAndMakesAMissingOne)
{
    const fs::path folder = fs::path(::testing::TempDir()) / ("file_append_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path existing = folder / "existing.txt";
    std::ofstream(existing, std::ios::binary) << "first\n";

    struct Case {
        fs::path path;
        std::string text;
        bool written;
        std::string after;   // the file's contents afterwards ("" and no file when not written)
    };
    const std::string embeddedZero("a\0b\n", 4);
    const Case cases[] = {
        {existing, "second\n", true, "first\nsecond\n"},
        {existing, "", true, "first\nsecond\n"},
        {existing, embeddedZero, true, "first\nsecond\n" + embeddedZero},
        {folder / "new.txt", "made\n", true, "made\n"},
        {folder / "missing" / "log.txt", "lost\n", false, ""},
        {folder, "not a file\n", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File_AppendText(c.path.string(), c.text), c.written) << c.path;
        if (c.written) {
            EXPECT_EQ(Contents(c.path), c.after) << c.path;
        }
    }
    EXPECT_FALSE(fs::exists(folder / "missing")) << "no folder is made for the file";
    fs::remove_all(folder);
}

}  // namespace
