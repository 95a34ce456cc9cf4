#pragma once

namespace wall_code {

// The most points a path entry of a level file gives its path, in the game's spawns and in the
// path editor: a hand-edited count (1e9, 1e999) would otherwise add points until memory runs out.
// The editor room's grid has 3600 cells; a designer's path is far shorter.
constexpr double kMostPathPoints = 4096.0;

}  // namespace wall_code
