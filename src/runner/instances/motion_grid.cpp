/*
 * Keeps a table of grids, marks their cells free or blocked, and searches them for routes that it
 * writes into a path. The functions that take an id look the grid up through Motion_Grid_Get and
 * give up when it answers null. A search uses the grid's own cell array as scratch space: Flood
 * writes positive distances over free cells, BuildPath follows them back from the goal, and
 * ResetDistances turns them into free cells again, so those three must run in that order. The
 * table and the search queue both live in the shared instances state, and one queue serves every
 * grid.
 */
#include "runner/instances/grid_drawing_service.h"
#include "runner/instances/instance_collision.h"
#include "runner/instances/motion_grid.h"

#include <algorithm>
#include <memory>

#include "core/error_report.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instances_state.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "library/ds_grid.h"
#include "library/ds_state.h"
#include "runner/instances/cell_queue.h"
#include "draw/motion_path.h"


namespace {

constexpr float kPathPointSpeed = 100.0f;

std::vector<std::unique_ptr<CGrid>>& Grids() { return InstancesState_Get().motionGrids; }

// Integer division towards zero, in 64 bits so that no quotient overflows.
int64_t CellOf(int64_t coordinate, int64_t origin, int64_t cellSize) { return (coordinate - origin) / cellSize; }

// The inclusive cell range a room rectangle covers, clamped to the grid; empty when a low bound
// passes its high bound.
struct CellRange {
    // The defaults form an empty range: each last index is below its first, so ForEachCell visits
    // nothing.
    int32_t firstH = 0, lastH = -1, firstV = 0, lastV = -1;
};

// The corners may come in any order, since the lower coordinate feeds the first index and the
// higher one the last. With left 100, cell width 32 and 10 columns, x from 90 to 170 gives -10 /
// 32 = 0 and 70 / 32 = 2, so columns 0 to 2.
CellRange RangeOf(const CGrid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    CellRange range;
    // A cell size of 0 covers nothing (the division would trap).
    if (grid.cellWidth == 0 || grid.cellHeight == 0 || grid.hcells <= 0 || grid.vcells <= 0)
        return range;
    // The clamping is done on 64-bit quotients, because a coordinate difference can exceed 32
    // bits.
    const int64_t firstH = std::max<int64_t>(CellOf(std::min(x1, x2), grid.left, grid.cellWidth), 0);
    const int64_t lastH = std::min<int64_t>(CellOf(std::max(x1, x2), grid.left, grid.cellWidth), grid.hcells - 1);
    const int64_t firstV = std::max<int64_t>(CellOf(std::min(y1, y2), grid.top, grid.cellHeight), 0);
    const int64_t lastV = std::min<int64_t>(CellOf(std::max(y1, y2), grid.top, grid.cellHeight), grid.vcells - 1);
    // Past this test every bound lies between 0 and the cell count less one, which makes the
    // narrowing casts below lossless.
    if (firstH > lastH || firstV > lastV)
        return range;
    range.firstH = static_cast<int32_t>(firstH);
    range.lastH = static_cast<int32_t>(lastH);
    range.firstV = static_cast<int32_t>(firstV);
    range.lastV = static_cast<int32_t>(lastV);
    return range;
}

// Walks column by column, the order in which the cells are stored.
template <typename Visit>
void ForEachCell(const CellRange& range, Visit&& visit)
{
    for (int32_t h = range.firstH; h <= range.lastH; ++h)
        for (int32_t v = range.firstV; v <= range.lastV; ++v)
            visit(h, v);
}

// Indexes the cells without an Inside test, relying on RangeOf to have clamped the range to the
// grid.
void SetRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    CGrid* grid = Motion_Grid_Get(id);
    if (grid == nullptr)
        return;
    ForEachCell(RangeOf(*grid, x1, y1, x2, y2), [&](int32_t h, int32_t v) { grid->cells[grid->IndexOf(h, v)] = value; });
}

// Unlike SetRectangle it takes raw cell indices, so it has to test them itself; indices outside
// the grid are ignored.
void SetCell(int32_t id, int32_t h, int32_t v, int32_t value)
{
    CGrid* grid = Motion_Grid_Get(id);
    if (grid != nullptr && grid->Inside(h, v))
        grid->cells[grid->IndexOf(h, v)] = value;
}

// Whether a room point lies in the grid, and its cell.
bool CellAt(const CGrid& grid, int32_t x, int32_t y, int32_t& h, int32_t& v)
{
    // The far edges are exclusive: with left 0, width 32 and 10 columns, x = 319 is in column 9
    // and x = 320 is outside.
    const int64_t right = grid.left + static_cast<int64_t>(grid.cellWidth) * grid.hcells;
    const int64_t bottom = grid.top + static_cast<int64_t>(grid.cellHeight) * grid.vcells;
    // This must come before the division. Rounding towards zero would put a point just left of the
    // grid into column 0, and a cell size of 0 makes the extent empty, so the point is rejected
    // here and nothing divides by zero.
    if (x < grid.left || x >= right || y < grid.top || y >= bottom)
        return false;
    h = static_cast<int32_t>(CellOf(x, grid.left, grid.cellWidth));
    v = static_cast<int32_t>(CellOf(y, grid.top, grid.cellHeight));
    // A negative cell count times a negative cell size gives a positive extent, which passes the
    // edge test; Inside rejects such a grid.
    return grid.Inside(h, v);
}

// The breadth-first flood from the start cell: each cell reached holds its distance from the
// start plus 1. True once the goal cell is taken from the queue.
bool Flood(CGrid& grid, int64_t start, int64_t goal, bool allowDiagonal)
{
    // Works directly on the grid's cells, so the caller has to reset them afterwards whatever the
    // result.
    std::vector<int32_t>& cells = grid.cells;
    CellQueue& queue = InstancesState_Get().motionSearchQueue;
    queue.Clear();
    // The start holds 1 rather than 0, since 0 means free and the start would otherwise be reached
    // again from its neighbours.
    cells[start] = 1;
    queue.Push(start);
    // A cell is marked at the moment it is queued, so it enters the queue at most once and keeps
    // the first distance it was given.
    const auto mark = [&](int32_t h, int32_t v, int32_t distance) {
        const int64_t index = grid.IndexOf(h, v);
        if (cells[index] == kGridCellFree) {
            cells[index] = distance;
            queue.Push(index);
        }
    };
    while (!queue.Empty()) {
        const int64_t cell = queue.Pop();
        if (cell == goal)
            return true;
        // Undoes IndexOf: with 5 cells per column, index 13 is column 13 / 5 = 2 and row 13 % 5 =
        // 3.
        const auto h = static_cast<int32_t>(cell / grid.vcells);
        const auto v = static_cast<int32_t>(cell % grid.vcells);
        const int32_t distance = cells[cell] + 1;
        // Read before anything is marked: a straight neighbour reached earlier blocks the diagonal
        // beside it just as a blocked cell does.
        const bool leftFree = h > 0 && cells[grid.IndexOf(h - 1, v)] == kGridCellFree;
        // The bounds test stands first in each condition, so a neighbour beyond the edge counts as
        // not free and is never read.
        const bool rightFree = h + 1 < grid.hcells && cells[grid.IndexOf(h + 1, v)] == kGridCellFree;
        const bool upFree = v > 0 && cells[grid.IndexOf(h, v - 1)] == kGridCellFree;
        const bool downFree = v + 1 < grid.vcells && cells[grid.IndexOf(h, v + 1)] == kGridCellFree;
        if (leftFree)
            mark(h - 1, v, distance);
        if (rightFree)
            mark(h + 1, v, distance);
        if (upFree)
            mark(h, v - 1, distance);
        if (downFree)
            mark(h, v + 1, distance);
        if (!allowDiagonal)
            continue;
        // A diagonal needs both straight neighbours beside it to have been free. Those two are
        // already marked by now, which is why the flags are used here instead of the cells; mark
        // still checks the diagonal cell itself.
        if (downFree && leftFree)
            mark(h - 1, v + 1, distance);
        if (upFree && leftFree)
            mark(h - 1, v - 1, distance);
        if (downFree && rightFree)
            mark(h + 1, v + 1, distance);
        if (upFree && rightFree)
            mark(h + 1, v - 1, distance);
    }
    // The queue ran dry, so the goal cannot be reached. The distances written so far are still in
    // the cells.
    return false;
}

struct Step {
    int32_t dh;
    int32_t dv;
};
// The four straight steps come first, so a count of 4 leaves out the diagonals, and on a tie a
// straight step wins over a diagonal one.
constexpr Step kBackSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// The path from the flood's distances, walked back from the goal: the goal point, the centres of
// the cells between, the start point, then reversed.
void BuildPath(const CGrid& grid, CMotionPath& path, int32_t startH, int32_t startV, int32_t goalH, int32_t goalV,
               int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal, bool allowDiagonal)
{
    // Clearing keeps the path's kind and closed flag, so both are set here before points are
    // added.
    path.Clear();
    path.SetKind(PathKind::Straight);
    path.SetClosed(false);
    path.AddPoint(static_cast<float>(xgoal), static_cast<float>(ygoal), kPathPointSpeed);
    // Must match the setting the flood ran with: without diagonals here, a cell that was reached
    // diagonally might have no matching neighbour.
    const size_t stepCount = allowDiagonal ? 8 : 4;
    int32_t h = goalH;
    int32_t v = goalV;
    while (h != startH || v != startV) {
        // A goal holding 4 leads to a neighbour holding 3, then 2, then the start with 1. Away
        // from the start the wanted value is at least 1, so free (0) and blocked (-1) cells never
        // match.
        const int32_t wanted = grid.cells[grid.IndexOf(h, v)] - 1;
        bool moved = false;
        for (size_t i = 0; i < stepCount && !moved; ++i) {
            const int32_t nh = h + kBackSteps[i].dh;
            const int32_t nv = v + kBackSteps[i].dv;
            if (grid.Inside(nh, nv) && grid.cells[grid.IndexOf(nh, nv)] == wanted) {
                h = nh;
                v = nv;
                moved = true;
            }
        }
        // Every reached cell has a neighbour one nearer the start; stop rather than loop if not.
        if (!moved)
            break;
        // The start cell's centre is left out because the exact start point is added after the
        // loop. When start and goal share a cell the loop does not run and the path is just the
        // two points.
        if (h != startH || v != startV) {
            // With left 0 and cell width 32, column 2 has its centre at 64 + 16 = 80.
            const int64_t cx = grid.left + static_cast<int64_t>(h) * grid.cellWidth + grid.cellWidth / 2;
            const int64_t cy = grid.top + static_cast<int64_t>(v) * grid.cellHeight + grid.cellHeight / 2;
            path.AddPoint(static_cast<float>(cx), static_cast<float>(cy), kPathPointSpeed);
        }
    }
    path.AddPoint(static_cast<float>(xstart), static_cast<float>(ystart), kPathPointSpeed);
    path.Reverse();
}

// Only positive values are search marks; blocked cells are negative and survive.
void ResetDistances(CGrid& grid)
{
    for (int32_t& cell : grid.cells) {
        if (cell > 0)
            cell = kGridCellFree;
    }
}

}  // namespace

// The members are set even when there are no cells, so Inside then answers false for every index
// and the empty array is not read.
CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
    : left(left), top(top), cellWidth(cellWidth), cellHeight(cellHeight), hcells(hcells), vcells(vcells)
{
    if (hcells <= 0 || vcells <= 0)
        return;
    // Two positive 32-bit counts multiply to less than 2^62, so neither this product nor the byte
    // count below overflows 64 bits.
    const auto count = static_cast<uint64_t>(hcells) * static_cast<uint64_t>(vcells);
    if (count > cells.max_size())
        MemoryManager_OutOfMemory(count * sizeof(int32_t));
    cells.assign(count, kGridCellFree);
}

// Takes the lowest empty slot before growing the table: with ids 0, 1 and 2 in use and 1
// destroyed, the next grid gets id 1.
int32_t Motion_Grid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                           int32_t cellHeight)
{
    auto grid = std::make_unique<CGrid>(left, top, hcells, vcells, cellWidth, cellHeight);
    std::vector<std::unique_ptr<CGrid>>& grids = Grids();
    for (size_t i = 0; i < grids.size(); ++i) {
        if (grids[i] == nullptr) {
            grids[i] = std::move(grid);
            return static_cast<int32_t>(i);
        }
    }
    grids.push_back(std::move(grid));
    return static_cast<int32_t>(grids.size()) - 1;
}

// Empties the slot but keeps it in the table, so the ids of the other grids stay the same.
void Motion_Grid_Destroy(int32_t id)
{
    if (Motion_Grid_Get(id) != nullptr)
        Grids()[static_cast<size_t>(id)].reset();
}

// The pointer stays valid while the table grows, because the table owns each grid through its own
// allocation; destroying the grid or clearing the table ends it.
CGrid* Motion_Grid_Get(int32_t id)
{
    if (id < 0 || id >= Motion_Grid_TableLength())
        return nullptr;
    return Grids()[static_cast<size_t>(id)].get();
}

void Motion_Grid_ClearAll(int32_t id)
{
    if (CGrid* grid = Motion_Grid_Get(id))
        std::fill(grid->cells.begin(), grid->cells.end(), kGridCellFree);
}

void Motion_Grid_ClearCell(int32_t id, int32_t h, int32_t v) { SetCell(id, h, v, kGridCellFree); }

void Motion_Grid_AddCell(int32_t id, int32_t h, int32_t v) { SetCell(id, h, v, kGridCellBlocked); }

// A result of -1 does not tell a blocked cell from one outside the grid or from a missing grid.
int32_t Motion_Grid_GetCell(int32_t id, int32_t h, int32_t v)
{
    const CGrid* grid = Motion_Grid_Get(id);
    if (grid == nullptr || !grid->Inside(h, v))
        return kGridCellBlocked;
    return grid->cells[grid->IndexOf(h, v)];
}

void Motion_Grid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRectangle(id, x1, y1, x2, y2, kGridCellFree);
}

void Motion_Grid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SetRectangle(id, x1, y1, x2, y2, kGridCellBlocked);
}

// Only ever adds blocked cells: a cell the precise test misses keeps the value it had.
void Motion_Grid_AddInstance(int32_t id, CInstance& instance, bool precise)
{
    CGrid* grid = Motion_Grid_Get(id);
    if (grid == nullptr)
        return;
    const InstanceBox box = Instance_FreshBox(instance);
    ForEachCell(RangeOf(*grid, box.left, box.top, box.right, box.bottom), [&](int32_t h, int32_t v) {
        int32_t& cell = grid->cells[grid->IndexOf(h, v)];
        if (!precise) {
            cell = kGridCellBlocked;
            return;
        }
        // The result could not change, so the collision test is skipped.
        if (cell == kGridCellBlocked)
            return;
        const int64_t x1 = grid->left + static_cast<int64_t>(h) * grid->cellWidth;
        const int64_t y1 = grid->top + static_cast<int64_t>(v) * grid->cellHeight;
        // The last pixel is inclusive: column 1 of width 32 from left 0 spans 32 to 63, and
        // without the -1 it would also test the first pixel of the next column.
        const int64_t x2 = x1 + grid->cellWidth - 1;
        const int64_t y2 = y1 + grid->cellHeight - 1;
        if (Instance_CollideRectangle(instance, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                        static_cast<float>(y2), true))
            cell = kGridCellBlocked;
    });
}

bool Motion_Grid_Path(int32_t id, CMotionPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                      bool allowDiagonal)
{
    CGrid* grid = Motion_Grid_Get(id);
    if (grid == nullptr || path == nullptr)
        return false;
    int32_t startH = 0, startV = 0, goalH = 0, goalV = 0;
    if (!CellAt(*grid, xstart, ystart, startH, startV) || !CellAt(*grid, xgoal, ygoal, goalH, goalV))
        return false;
    const int64_t start = grid->IndexOf(startH, startV);
    const int64_t goal = grid->IndexOf(goalH, goalV);
    // Flood overwrites the start cell without looking at it, so a blocked start has to be turned
    // away first or its mark would be lost.
    if (grid->cells[start] == kGridCellBlocked || grid->cells[goal] == kGridCellBlocked)
        return false;
    const bool found = Flood(*grid, start, goal, allowDiagonal);
    if (found)
        BuildPath(*grid, *path, startH, startV, goalH, goalV, xstart, ystart, xgoal, ygoal, allowDiagonal);
    // Runs after a failed search too. Leftover distances would be neither free nor blocked, and
    // the next flood would treat them as obstacles.
    ResetDistances(*grid);
    return found;
}

// Each rectangle ends at the coordinate where the next begins, with no -1 as in the precise
// collision test.
void Motion_Grid_Draw(int32_t id)
{
    const CGrid* grid = Motion_Grid_Get(id);
    if (grid == nullptr)
        return;
    for (int32_t h = 0; h < grid->hcells; ++h) {
        for (int32_t v = 0; v < grid->vcells; ++v) {
            const int64_t x1 = grid->left + static_cast<int64_t>(h) * grid->cellWidth;
            const int64_t y1 = grid->top + static_cast<int64_t>(v) * grid->cellHeight;
            const uint32_t colour = grid->cells[grid->IndexOf(h, v)] == kGridCellBlocked ? kGridDrawBlockedColour
                                                                                         : kGridDrawFreeColour;
            GridDrawing().FillRectangle(static_cast<float>(x1), static_cast<float>(y1),
                                        static_cast<float>(x1 + grid->cellWidth),
                                        static_cast<float>(y1 + grid->cellHeight), colour);
        }
    }
}

void Motion_Grid_ToDsGrid(int32_t id, int32_t dsGridIndex)
{
    const CGrid* grid = Motion_Grid_Get(id);
    CDS_Grid* destination = DataStructures_Get().gridPool.Get(dsGridIndex);
    if (grid == nullptr || destination == nullptr) {
        Error_ReportRuntime("Invalid source or destination grid", false);
        return;
    }
    // Columns must equal the width and rows the height, so the loops below index both grids within
    // their bounds.
    if (grid->hcells != destination->Width() || grid->vcells != destination->Height()) {
        Error_ReportRuntime("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t h = 0; h < grid->hcells; ++h) {
        for (int32_t v = 0; v < grid->vcells; ++v)
            destination->SetCell(h, v, ScriptValue::MakeReal(grid->cells[grid->IndexOf(h, v)]));
    }
}

// Drops the slots as well, so ids start again from 0.
void Motion_Grid_FreeAll() { Grids().clear(); }

// Counts empty slots too, so it is the bound for ids and not the number of living grids.
int32_t Motion_Grid_TableLength() { return static_cast<int32_t>(Grids().size()); }
