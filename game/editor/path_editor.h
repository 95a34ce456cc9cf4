#pragma once
// The path editor (obj_path_editor): for every layer and group one enemy path, a polyline of
// points on a 16-pixel grid with a path type (0-3) and a subgroup setting. Each group holder keeps
// its points in two lists (path_point_x, path_point_y) with origin, path_type, subgroup and
// subgroup_master; the editor controller makes the editor and switches it on and off.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace path_editor {

// Reads every group's path and settings from the level file when there is one.
void Load(GameCode& code);
// The same from the INI file already open: each group's settings and points, the count of each
// held in the editor's max_path.
void Read(GameCode& code);
// Rewrites the path sections of the level file from the groups.
void Save(GameCode& code);

}  // namespace path_editor
