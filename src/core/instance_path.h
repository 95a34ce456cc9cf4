#pragma once
// Instances following motion paths: CInstance::StartPath and CInstance::AdvancePath live in
// instance_path.cpp. A path point p is placed at origin + path_scale x (p - p0) turned by
// path_orientation, where p0 is the path's point at position 0.
#include <cstdint>

// End actions of a path (path_endaction).
namespace PathEndAction {
constexpr int32_t Stop = 0;
constexpr int32_t Restart = 1;
constexpr int32_t Continue = 2;
constexpr int32_t Reverse = 3;
}  // namespace PathEndAction
