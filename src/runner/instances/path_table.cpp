/*
 * Keeps the motion paths in one vector, built on first use, where a path's index is its position.
 */
#include "runner/instances/path_table.h"

#include <memory>
#include <vector>

namespace {

// Each path is allocated separately, so a pointer from Path_Get survives later additions and lasts
// until Path_FreeAll.
std::vector<std::unique_ptr<CMotionPath>>& Paths()
{
    static std::vector<std::unique_ptr<CMotionPath>> paths;
    return paths;
}

}  // namespace

int32_t Path_Add()
{
    Paths().push_back(std::make_unique<CMotionPath>());
    return static_cast<int32_t>(Paths().size()) - 1;
}

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

CMotionPath* Path_Get(int32_t index)
{
    if (index < 0 || index >= Path_Count())
        return nullptr;
    return Paths()[static_cast<size_t>(index)].get();
}

int32_t Path_Count() { return static_cast<int32_t>(Paths().size()); }

void Path_FreeAll() { Paths().clear(); }
