#pragma once
// A game folder and a save area of their own for each test of the file layer: both live in the
// test program's scratch folder, XDG_DATA_HOME points at it for the test's length, and the console
// lines are recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "io/io_pass.h"
#include "io/save_area.h"

namespace file_test {

namespace fs = std::filesystem;

inline std::vector<std::string>& ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int Printed(const std::string& text)
{
    int count = 0;
    for (const std::string& line : ConsoleLines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The folders of one test: root/game (the game's own files), root/data (XDG_DATA_HOME) and
// root/data/Game (the save area of the game named "Game").
struct TestFolders {
    fs::path root, game, data, save;
    bool hadXdg = false;
    std::string previousXdg;

    void Make()
    {
        root = fs::path(::testing::TempDir()) /
               ("files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        game = root / "game";
        data = root / "data";
        save = data / "Game";
        fs::create_directories(game);
        fs::create_directories(data);
        const char* previous = std::getenv("XDG_DATA_HOME");
        hadXdg = previous != nullptr;
        if (hadXdg) previousXdg = previous;
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        SaveArea_SetGame(game.string(), "Game");
        ConsoleLines().clear();
        TestConsoleSink_Install([](const char* text) { ConsoleLines().emplace_back(text); });
    }
    void Remove()
    {
        TestConsoleSink_Install(nullptr);
        IoPass_Begin();
        if (hadXdg) setenv("XDG_DATA_HOME", previousXdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

class FileTest : public ::testing::Test, public TestFolders {
protected:
    void SetUp() override { Make(); }
    void TearDown() override { Remove(); }
};

}  // namespace file_test
