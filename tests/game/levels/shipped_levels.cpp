/*
 * Pairs level files with rooms by name: the game is asked for its rooms first, then each .ini
 * file's stem is looked up among them and its text stored under the room's index. A separate
 * builder makes the fixture text.
 */
#include "shipped_levels.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game_child.h"
#include "game/level_reader/level_text.h"

namespace shipped_levels {

namespace fs = std::filesystem;

std::string Folder() { return GS_SHIPPED_LEVELS_DIR; }

std::map<int32_t, std::string> Read(CInstance* any)
{
    std::map<std::string, int32_t> rooms;
    // Indices are tried upward from 0, and the first that does not exist ends the list.
    for (int32_t room = 0; game_test::CallNamed(any, "room_exists", room).True(); ++room) {
        const HeldValue name = game_test::CallNamed(any, "room_get_name", room);
        rooms[game_test::ValueText(name.value)] = room;
    }
    std::map<int32_t, std::string> levels;
    std::error_code error;
    // Given the error code, a folder that cannot be opened yields an empty map instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error)) {
        if (entry.path().extension() != ".ini") continue;
        // The keys hold names as ValueText writes them, in quotes, so the stem needs quotes to
        // match.
        const auto room = rooms.find("\"" + entry.path().stem().string() + "\"");
        if (room == rooms.end()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        levels[room->second] = text.str();
    }
    return levels;
}

std::string SmallFixture(double left, double top, double width, double height)
{
    // On the 32-pixel grid, around the middle of the area.
    const double x = std::floor((left + width / 2.0) / 32.0) * 32.0;
    // A top of 0 and height of 480 give a middle of 240, floored to 224.
    const double y = std::floor((top + height / 2.0) / 32.0) * 32.0;
    level_kit::LevelText text;
    text.Walls(0, 0, {level_kit::Item{x - 160.0, y + 64.0, 0.0}, level_kit::Item{x + 128.0, y + 64.0, 0.0},
                      level_kit::Item{x, y + 192.0, 0.0}, level_kit::Item{x, y, 5.0}});
    return text.Build();
}

}  // namespace shipped_levels
