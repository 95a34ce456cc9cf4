/*
 * Reduces a level's walls to cells of the preview grid and converts lists of such cells to and
 * from INI text. ChapterPreviews_Text and ChapterPreviews_Read use the same section and key names,
 * so what one writes the other reads back. In memory a level is known by its number, in the text
 * by the key that LevelKey builds.
 */
#include "level_writer/chapter_previews.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace level_writer {

namespace {

// Of the whole-number types, 3 to 7, 10, 15, 17 and those from 19 up leave no mark on the preview.
bool IsWall(double type) { return type < 3 || type == 8 || type == 9 || (type >= 11 && type <= 14) || type == 16 || type == 18; }

std::string LevelKey(int level) { return std::to_string(level) + ",0"; }

}  // namespace

PreviewCells ChapterPreviews_Cells(const Level& level)
{
    // Walls that fall into the same cell are merged here, so a cell is listed once.
    std::set<std::pair<int, int>> cells;  // (row, column): the set's order is the scan order
    for (const Layer& layer : level.layers) {
        for (const Group& group : layer.groups) {
            for (const Record& wall : group.walls) {
                if (!IsWall(wall.type)) continue;
                // The wall's centre decides its preview cell.
                const double x = (wall.at.x + kCell / 2.0) / level.size.width, y = (wall.at.y + kCell / 2.0) / level.size.height;
                // A centre at 0.5 of the width gives 17.5 and so column 17. One on or past the
                // room's edge is clamped into the outermost column.
                const int column = std::clamp(int(std::floor(x * kPreviewColumns)), 0, kPreviewColumns - 1);
                const int row = std::clamp(int(std::floor(y * kPreviewRows)), 0, kPreviewRows - 1);
                cells.emplace(row, column);
            }
        }
    }
    PreviewCells ordered;
    for (const auto& [row, column] : cells) ordered.emplace_back(column, row);
    return ordered;
}

std::map<int, PreviewCells> ChapterPreviews_Read(const std::string& text)
{
    std::map<std::string, std::map<std::string, int>> sections;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line)) {
        // The text may have CR LF line ends, and getline removes only the LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        // Quotes are dropped so that 5 and "5" read alike. A key that comes twice keeps its last
        // value.
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        sections[section][line.substr(0, equals)] = std::atoi(value.c_str());
    }
    std::map<int, PreviewCells> previews;
    for (const auto& [key, count] : sections["max wall"]) {
        // For "max wall 3,0" the number starts after the prefix and atoi stops at the comma,
        // giving level 3.
        const int level = std::atoi(key.c_str() + std::string("max wall ").size());
        // Looking up a missing section adds an empty one. That is harmless during this loop,
        // because adding to a std::map leaves references to its other entries valid.
        auto& columns = sections["width wall " + LevelKey(level) + " active"];
        auto& rows = sections["height wall " + LevelKey(level) + " active"];
        PreviewCells& cells = previews[level];
        // Cells are fetched by number because the map sorts its keys as text, with "10" before
        // "2". A cell without an entry reads as 0.
        for (int cell = 0; cell < count; ++cell) cells.emplace_back(columns[std::to_string(cell)], rows[std::to_string(cell)]);
    }
    return previews;
}

std::string ChapterPreviews_Text(const std::vector<PreviewCells>& previews, const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes) text += "; " + note + "\n";
    text += "[max wall]\n";
    // A level without cells still gets its count, 0, and two empty sections below.
    for (size_t level = 0; level < previews.size(); ++level)
        text += "max wall " + LevelKey(int(level)) + "=" + std::to_string(previews[level].size()) + "\n";
    for (size_t level = 0; level < previews.size(); ++level) {
        for (const bool columns : {true, false}) {
            text += std::string("\n[") + (columns ? "width" : "height") + " wall " + LevelKey(int(level)) + " active]\n";
            for (size_t cell = 0; cell < previews[level].size(); ++cell) {
                const auto& [column, row] = previews[level][cell];
                text += std::to_string(cell) + "=" + std::to_string(columns ? column : row) + "\n";
            }
        }
    }
    return text;
}

}  // namespace level_writer
