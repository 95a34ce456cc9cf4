#include "game/walls/wall_grid_filing.h"

#include <cmath>
#include <cstddef>

#include "library/ds_list.h"
#include "library/ds_native.h"

namespace {

namespace fn = game_function;

// The cells a wall is registered in, around its own cell, in order. A step of +1 or +2 needs the
// column (row) to lie that far inside the grid's far edge, a step of -1 or -2 needs it above 0 or
// 1; the own cell has no guard.
struct CellStep {
    int dx, dy;
};
constexpr CellStep kBlock[] = {{0, 0},   {1, 0},   {0, 1},   {1, 1},   {-1, 0},  {0, -1},  {-1, -1}, {1, -1}, {-1, 1},
                               {-2, -2}, {-1, -2}, {0, -2},  {1, -2},  {2, -2},  {-2, -1}, {-2, 0},  {-2, 1}, {2, -1},
                               {2, 0},   {2, 1},   {-2, 2},  {-1, 2},  {0, 2},   {1, 2},   {2, 2}};

bool StepFits(int step, double cell, double cells)
{
    if (step > 0) return Real_Less(cell, cells - double(step));
    if (step < 0) return Real_Above(cell - double(-step - 1), 0.0);
    return true;
}

// One list per cell is kept up to this many cells (a room of some 20,000 x 20,000 pixels).
constexpr double kMostKeptCells = 1 << 19;

bool WholeCount(double cells) { return cells >= 1.0 && cells <= kMostKeptCells && std::trunc(cells) == cells; }

}  // namespace

WallGridFiling::WallGridFiling(GameCode& code, ScriptValue& grid, double columns, double rows)
    : m_code(code), m_grid(grid), m_columns(columns), m_rows(rows)
{
    if (WholeCount(columns) && WholeCount(rows) && columns * rows <= kMostKeptCells) {
        m_lists.assign(size_t(columns * rows), nullptr);
        m_throughBuiltin.assign(m_lists.size(), false);
        m_counts.assign(m_lists.size(), 0);
    }
}

bool WallGridFiling::KeptIndex(double column, double row, size_t& index) const
{
    if (m_lists.empty() || !OnGrid(column, m_columns) || !OnGrid(row, m_rows)) return false;
    // The element read is that of the truncated indices (Element2), so that is the cell kept.
    index = size_t(std::trunc(column)) * size_t(m_rows) + size_t(std::trunc(row));
    return true;
}

void WallGridFiling::Count(double cx, double cy)
{
    size_t index = 0;
    if (KeptIndex(cx, cy, index) && std::trunc(cx) == cx && std::trunc(cy) == cy) ++m_counts[index];
}

void WallGridFiling::ReserveCounted()
{
    // The walls counted in each cell are filed in the cells of the block around it that fit.
    std::vector<int32_t> received(m_counts.size(), 0);
    const size_t rows = size_t(m_rows);
    for (size_t own = 0; own < m_counts.size(); ++own) {
        if (m_counts[own] == 0) continue;
        const double cx = double(own / rows), cy = double(own % rows);
        for (const CellStep step : kBlock) {
            if (!StepFits(step.dx, cx, m_columns) || !StepFits(step.dy, cy, m_rows)) continue;
            size_t index = 0;
            if (KeptIndex(cx + step.dx, cy + step.dy, index)) received[index] += m_counts[own];
        }
        m_counts[own] = 0;
    }
    for (size_t index = 0; index < received.size(); ++index) {
        if (received[index] == 0) continue;
        // Read as the filing reads it; a missing element is left to the filing, which reports it.
        const ScriptValue* cell = PeekElement(double(index / rows), double(index % rows));
        if (CDS_List* list = cell != nullptr ? DsList_Find(*cell) : nullptr)
            list->Reserve(list->GetLength() + received[index]);
    }
}

const ScriptValue* WallGridFiling::PeekElement(double column, double row)
{
    if (!m_grid.Is(ValueKind::Array) || m_grid.arr == nullptr) return nullptr;
    const int32_t packed = Element2(column, row);
    const int32_t first = ArrayIndex_Row(packed), second = ArrayIndex_Column(packed);
    if (first < 0 || first >= m_grid.arr->rowCount) return nullptr;
    const CountedArrayRow& line = m_grid.arr->rows[first];
    if (second < 0 || second >= line.length) return nullptr;
    return &line.values[second];
}

void WallGridFiling::File(double cx, double cy, double wall)
{
    // Which steps fit along each side: 5 tests each, instead of two for each of the 25 cells.
    bool columnFits[5], rowFits[5];
    for (int step = -2; step <= 2; ++step) {
        columnFits[step + 2] = StepFits(step, cx, m_columns);
        rowFits[step + 2] = StepFits(step, cy, m_rows);
    }
    // A wall on a cell of whole numbers reaches the kept cells around it by their offsets.
    size_t own = 0;
    const bool kept = KeptIndex(cx, cy, own) && std::trunc(cx) == cx && std::trunc(cy) == cy;
    const ptrdiff_t rows = ptrdiff_t(m_rows);
    for (const CellStep step : kBlock) {
        if (!columnFits[step.dx + 2] || !rowFits[step.dy + 2]) continue;
        if (kept) {
            const size_t index = size_t(ptrdiff_t(own) + step.dx * rows + step.dy);
            if (CDS_List* list = m_lists[index]) {
                list->AddReal(wall);
                continue;
            }
        }
        FileFound(cx + step.dx, cy + step.dy, wall);
    }
}

void WallGridFiling::FileFound(double column, double row, double wall)
{
    size_t index = 0;
    const bool kept = KeptIndex(column, row, index);
    const ScriptValue& cell = Cell_Element(m_grid, Element2(column, row));
    if (kept && !m_throughBuiltin[index]) {
        // Found once: an element that exists and names a live list is that list for the rest of
        // the filing (nothing else runs meanwhile).
        const bool exists = &cell != &m_grid && &cell != &ScriptValue_ReadOnlyZero();
        CDS_List* list = exists && fn::ds_list_add.id >= 0 ? DsList_Find(cell) : nullptr;
        if (list != nullptr) {
            m_lists[index] = list;
            list->AddReal(wall);
            return;
        }
        m_throughBuiltin[index] = true;
    }
    m_code.Call(fn::ds_list_add, cell, wall);
}
