#pragma once
// Instances following motion paths of the path table. A path point p is placed at
// origin + path_scale x (p - p0) turned by path_orientation, where p0 is the path's point at
// position 0.
#include <cstdint>

class CInstance;

// End actions of a path (path_endaction).
namespace PathEndAction {
constexpr int32_t Stop = 0;
constexpr int32_t Restart = 1;
constexpr int32_t Continue = 2;
constexpr int32_t Reverse = 3;
}  // namespace PathEndAction

// Starts following path `path` (a negative index stops following). A missing path, one of length 0
// or a negative scale stops following too. A negative (or NaN) speed starts at the end. Relative:
// the path starts where the instance is; else the instance jumps to the path's start.
void Instance_StartPath(CInstance& instance, int32_t path, float speed, float scale, float orientation,
                        bool relative, int32_t endAction);
// One step along the path; true when the end was reached in this step with a moving speed.
bool Instance_AdvancePath(CInstance& instance);
