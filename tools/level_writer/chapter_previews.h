#pragma once
// The level select's previews: per level, the cells of a small grid (35 x 18 for chapter 1) that
// show the level's walls, written as the file "chapter1.ini" lays them out: the count of level L
// is key "max wall L,0" of section "max wall", and cell I is key I of the sections
// "width wall L,0 active" (its column) and "height wall L,0 active" (its row).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "level_writer/level_model.h"

namespace level_writer {

constexpr int kPreviewColumns = 35;
constexpr int kPreviewRows = 18;

using PreviewCells = std::vector<std::pair<int, int>>;  // (column, row) in scan order

// The cells covered by the level's walls (every layer), the room scaled onto the preview grid.
PreviewCells ChapterPreviews_Cells(const Level& level);

// The previews a previews file holds, by level number.
std::map<int, PreviewCells> ChapterPreviews_Read(const std::string& text);

// The previews file of levels 0 .. previews.size() - 1; `notes` are comment lines for its top.
std::string ChapterPreviews_Text(const std::vector<PreviewCells>& previews, const std::vector<std::string>& notes);

}  // namespace level_writer
