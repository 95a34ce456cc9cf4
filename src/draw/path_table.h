#pragma once
// The table of every motion path: slots by asset index, each with its path (null: empty) and name.
// Slots are never removed; a deleted path leaves an empty slot and new paths take the next index,
// named "__newpath<index>". Instances refer to paths by index.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "draw/motion_path.h"
#include "core/pass_slot.h"

struct PathTableState {
    std::vector<std::unique_ptr<CMotionPath>> paths;
    std::vector<std::string> names;
};

extern constinit PassSlot<PathTableState> PathsPass;
inline PathTableState& PathTable_Get() { return PathsPass.Get(); }
// Empties the table (before game data is loaded, and at each restart).
void PathTable_Reset();

// Makes `count` empty slots (the loader fills them with Path_Fill).
void Path_MakeSlots(int32_t count);
// Puts the path and its name into an existing slot.
void Path_Fill(int32_t index, std::unique_ptr<CMotionPath> path, const std::string& name);

// Appends an empty path (no points, straight, closed, precision 4); answers its index.
int32_t Path_Add();
// Whether the index names a path.
bool Path_Exists(int32_t index);
// The path of an index, or null.
CMotionPath* Path_Get(int32_t index);
int32_t Path_Count();
// "<undefined>" for an empty slot or an index out of range.
const char* Path_GetName(int32_t index);
// The first slot of that exact name, or -1.
int32_t Path_Find(std::string_view name);
// Frees the path, leaving its slot empty; false when there is none.
bool Path_Delete(int32_t index);
// A new slot holding a copy; -1 when the source is absent.
int32_t Path_Duplicate(int32_t index);
// Copies the source into the destination slot (a path is made in an empty one). False when the
// source is absent or the destination out of range; a path given as its own source reports an
// error and is left as it is.
bool Path_Assign(int32_t destination, int32_t source);
