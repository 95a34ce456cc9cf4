#pragma once
// For the draw tests that add pictures from files: a game folder of the test program's own in its
// scratch folder, made the save area's game folder, and taken away with the file layer's state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/io_pass.h"
#include "io/save_area.h"

namespace draw_test {

struct GameFolder {
    std::filesystem::path m_game;

    // <scratch>/<folder>_<pid>, empty, as the game folder of the game named `game`.
    void MakeGameFolder(const std::string& folder, const std::string& game)
    {
        m_game = std::filesystem::path(::testing::TempDir()) / (folder + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_game);
        std::filesystem::create_directories(m_game);
        SaveArea_SetGame(m_game.string(), game);
    }
    void RemoveGameFolder()
    {
        IoPass_Begin();
        std::filesystem::remove_all(m_game);
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(m_game / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
    }
};

}  // namespace draw_test
