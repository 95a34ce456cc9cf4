#pragma once
// Motion grids: a rectangle of the room cut into equal cells, each free (0) or blocked (-1),
// searched breadth-first for the shortest route between two points through free cells. Grids are
// addressed by id, the index of their slot in the grid table; a destroyed grid's slot is reused
// by the next creation. Every operation on an id without a grid does nothing (and answers the
// neutral value given).
#include <cstdint>
#include <vector>

class CInstance;
class CMotionPath;

constexpr int32_t kGridCellFree = 0;
constexpr int32_t kGridCellBlocked = -1;

class CGrid {
public:
    // A grid of hcells x vcells free cells. A count of 0 or less gives a grid without cells.
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);

    bool Inside(int32_t h, int32_t v) const { return h >= 0 && v >= 0 && h < hcells && v < vcells; }
    // Cells are stored column by column: cell (h, v) at h x vcells + v.
    int64_t IndexOf(int32_t h, int32_t v) const { return static_cast<int64_t>(h) * vcells + v; }

    int32_t left;
    int32_t top;
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t hcells;
    int32_t vcells;
    std::vector<int32_t> cells;
};

int32_t Motion_Grid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                           int32_t cellHeight);
void Motion_Grid_Destroy(int32_t id);
// The grid of an id, or null.
CGrid* Motion_Grid_Get(int32_t id);
void Motion_Grid_ClearAll(int32_t id);
// The cell free (blocked) when it lies in the grid.
void Motion_Grid_ClearCell(int32_t id, int32_t h, int32_t v);
void Motion_Grid_AddCell(int32_t id, int32_t h, int32_t v);
// The cell's value; -1 outside the grid or without a grid.
int32_t Motion_Grid_GetCell(int32_t id, int32_t h, int32_t v);
// Frees (blocks) every cell the room rectangle covers, the corners in any order; the cells are
// found by integer division towards zero and clamped to the grid.
void Motion_Grid_ClearRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Motion_Grid_AddRectangle(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Blocks the cells the instance's bounding box covers; with `precise`, only those whose pixel
// rectangle the instance's shape meets.
void Motion_Grid_AddInstance(int32_t id, CInstance& instance, bool precise);
// The shortest route from the start point to the goal point through free cells (with diagonal
// moves that cut no corner when allowed) written into the path: the start point, the centres of
// the cells between, the goal point. False, the path untouched, without a grid or path, when
// either point lies outside the grid or on a blocked cell, or when no route exists.
bool Motion_Grid_Path(int32_t id, CMotionPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                      bool allowDiagonal);
// Draws every cell as a filled rectangle: red for blocked, green for free.
void Motion_Grid_Draw(int32_t id);
// Copies the cell values as reals into the data-structure grid of that index. A missing grid on
// either side, or sizes that differ, report a non-fatal runtime error and copy nothing.
void Motion_Grid_ToDsGrid(int32_t id, int32_t dsGridIndex);
// Deletes every grid and empties the table.
void Motion_Grid_FreeAll();
int32_t Motion_Grid_TableLength();


constexpr uint32_t kGridDrawBlockedColour = 0x0000FF;
constexpr uint32_t kGridDrawFreeColour = 0x008000;
