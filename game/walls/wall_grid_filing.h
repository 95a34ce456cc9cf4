#pragma once
// The wall controller's grid as its alarm 0 files walls into it: every wall goes into the list of
// each cell of the 5 x 5 block around its own cell that lies on the grid (a full level makes some
// 28 million such adds). Each cell's list is found once, and room is made in every list beforehand
// for the walls it is about to receive, so that no list is copied as it grows. What each list holds,
// and in which order, is what a ds_list_add per wall and cell gives; a cell whose element or list
// is missing goes through the built-in at every wall, which reports it each time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/foundation/game_calls.h"

class CDS_List;

class WallGridFiling {
public:
    WallGridFiling(GameCode& code, ScriptValue& grid, double columns, double rows);

    // A wall whose own cell is (cx, cy) will be filed: counted for the room ReserveCounted makes.
    // Cells that are not whole numbers on the grid count nothing.
    void Count(double cx, double cy);
    void ReserveCounted();

    // Files `wall` in every cell of the block around (cx, cy) that fits, in the block's order.
    void File(double cx, double cy, double wall);

    // Whether a cell lies on a grid of `cells` cells along one side.
    static bool OnGrid(double cell, double cells) { return cell >= 0.0 && cell < cells; }

private:
    // The kept cell of element [column, row], when one is kept for it.
    bool KeptIndex(double column, double row, size_t& index) const;
    // Files `wall` in cell [column, row] whose list is not known yet, or goes through the built-in.
    void FileFound(double column, double row, double wall);
    // The grid's element [column, row] when it exists, read without a report.
    const ScriptValue* PeekElement(double column, double row);

    GameCode& m_code;
    ScriptValue& m_grid;
    double m_columns;
    double m_rows;
    // Per cell (column by column, as the grid array): its list once found (or null), whether it goes
    // through the built-in, and the walls counted in it. Empty when the grid is too large to keep.
    std::vector<CDS_List*> m_lists;
    std::vector<bool> m_throughBuiltin;
    std::vector<int32_t> m_counts;
};
