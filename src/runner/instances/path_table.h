#pragma once
// The path table: the motion paths scripts and instances refer to by index. This holds only what
// the motion planners and path following need (adding, checking and reading paths); a path
// leaves the table only when the whole table is freed.
#include <cstdint>

#include "runner/instances/motion_path.h"

// Appends an empty path (no points, straight, closed, precision 4); answers its index.
int32_t Path_Add();
// Whether the index names a path.
bool Path_Exists(int32_t index);
// The path of an index, or null.
CMotionPath* Path_Get(int32_t index);
int32_t Path_Count();
// Deletes every path; the count becomes 0.
void Path_FreeAll();
