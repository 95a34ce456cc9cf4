#pragma once

namespace wall_code {

// The most points a path entry of a level file gives its path: the path editor reads no more from
// a level, and a hand-edited count (1e9, 1e999) would otherwise add points until memory runs out.
constexpr double kMostPathPoints = 4096.0;

}  // namespace wall_code
