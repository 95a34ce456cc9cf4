/*
 * Stores motion paths and their names in two parallel vectors that share one index. Both must
 * always have the same length, since InRange checks only the paths before either is used. Path_Get
 * answers null for a bad index and an empty slot alike, and the other lookups build on it.
 */
#include "draw/path_table.h"

#include <utility>

#include "core/error_report.h"

namespace {

constexpr const char* kUndefinedName = "<undefined>";

bool InRange(int32_t index) { return index >= 0 && index < Path_Count(); }

int32_t AppendSlot(std::unique_ptr<CMotionPath> path)
{
    // Read before the push, while the count still equals the new slot's index: a table of 3 gives
    // index 3 and "__newpath3".
    const int32_t index = Path_Count();
    PathTable_Get().paths.push_back(std::move(path));
    PathTable_Get().names.push_back("__newpath" + std::to_string(index));
    return index;
}

}  // namespace

void PathTable_Reset() { PathTable_Get() = PathTableState{}; }

void Path_MakeSlots(int32_t count)
{
    PathTable_Get().paths.resize(static_cast<size_t>(count));
    PathTable_Get().names.resize(static_cast<size_t>(count));
}

void Path_Fill(int32_t index, std::unique_ptr<CMotionPath> path, const std::string& name)
{
    if (!InRange(index))
        return;
    // Any path already in the slot is freed here.
    PathTable_Get().paths[static_cast<size_t>(index)] = std::move(path);
    PathTable_Get().names[static_cast<size_t>(index)] = name;
}

int32_t Path_Add() { return AppendSlot(std::make_unique<CMotionPath>()); }

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

CMotionPath* Path_Get(int32_t index)
{
    if (!InRange(index))
        return nullptr;
    return PathTable_Get().paths[static_cast<size_t>(index)].get();
}

int32_t Path_Count() { return static_cast<int32_t>(PathTable_Get().paths.size()); }

const char* Path_GetName(int32_t index)
{
    if (!Path_Exists(index))
        return kUndefinedName;
    // The pointer belongs to the stored string; renaming or deleting the slot, or growing the
    // table, can invalidate it.
    return PathTable_Get().names[static_cast<size_t>(index)].c_str();
}

int32_t Path_Find(std::string_view name)
{
    for (int32_t i = 0; i < Path_Count(); ++i) {
        // Empty slots are skipped, and the lowest index wins among equal names.
        if (Path_Exists(i) && PathTable_Get().names[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

bool Path_Delete(int32_t index)
{
    if (!Path_Exists(index))
        return false;
    PathTable_Get().paths[static_cast<size_t>(index)].reset();
    PathTable_Get().names[static_cast<size_t>(index)].clear();
    return true;
}

int32_t Path_Duplicate(int32_t index)
{
    const CMotionPath* source = Path_Get(index);
    if (source == nullptr)
        return -1;
    // The copy gets a generated name, not the source's.
    return AppendSlot(std::make_unique<CMotionPath>(*source));
}

bool Path_Assign(int32_t destination, int32_t source)
{
    const CMotionPath* from = Path_Get(source);
    if (from == nullptr || !InRange(destination))
        return false;
    // Tested after the existence check, so an empty slot assigned to itself answers false without
    // a report.
    if (destination == source) {
        Error_ReportRuntime("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    std::unique_ptr<CMotionPath>& slot = PathTable_Get().paths[static_cast<size_t>(destination)];
    // An existing path is overwritten in place, so pointers to it stay valid. The slot's name is
    // not changed.
    if (!slot)
        slot = std::make_unique<CMotionPath>();
    *slot = *from;
    return true;
}
