#pragma once
// The object behind a grid index: width x height script values, cell (x, y) at x + y * width.
// Besides single cells it applies set, add and multiply to rectangles, disks and regions of
// another grid (or of itself), shuffles, sorts rows by a column and has a text record. The
// read-only queries over rectangles and disks are in ds_grid_queries.h.
//
// A width or height of 0 or less gives a grid without storage (the sizes are kept as given, so
// scripts read them back); no coordinate then addresses a cell.
#include <cstddef>
#include <cstdint>

#include "core/value.h"
#include "library/ds_value.h"

// The operation codes of the grid built-ins.
namespace GridOp {
constexpr int32_t Set = 1;
constexpr int32_t Add = 2;
constexpr int32_t Multiply = 3;
}  // namespace GridOp

// An inclusive rectangle of cells already clipped to the grid; empty when a low bound passes its
// high bound.
struct GridRect {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return left > right || top > bottom; }
};

// The cells of a disk: the clipped bounding box, and within it those whose centre distance is at
// most the radius.
struct GridDisk {
    GridRect box;
    double xm = 0, ym = 0, r = 0;
    bool Covers(int32_t x, int32_t y) const
    {
        const double dx = x - xm, dy = y - ym;
        return dy * dy + dx * dx <= r * r;
    }
};

class CDS_Grid final {
public:
    CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }
    // A 0 x 0 grid made at compile time (the grid pool's stand-in, DsPoolStandIn).
    struct Empty {};
    constexpr explicit CDS_Grid(Empty) {}
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;
    ~CDS_Grid() { SetSize(0, 0); }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Cells held: width x height when both are above 0, else 0.
    int64_t CellCount() const { return m_cellCount; }

    // The cell at (x, y), or null outside the grid.
    ScriptValue* Cell(int32_t x, int32_t y) { return Inside(x, y) ? &CellInside(x, y) : nullptr; }
    const ScriptValue* Cell(int32_t x, int32_t y) const { return const_cast<CDS_Grid*>(this)->Cell(x, y); }
    // Two unsigned comparisons: a negative coordinate reads as a large one, and a grid without
    // storage addresses nothing (m_columns and m_rows are 0).
    bool Inside(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < m_columns && static_cast<uint32_t>(y) < m_rows;
    }
    // The cell at (x, y) once Inside(x, y) has said yes. Both coordinates are then below 2^31, and
    // the width is m_columns.
    ScriptValue& CellInside(int32_t x, int32_t y)
    {
        return m_cells[static_cast<uint32_t>(x) + static_cast<uint64_t>(static_cast<uint32_t>(y)) * m_columns];
    }
    // Inside and CellInside for coordinates held in 64 bits (reals truncated wide): a coordinate
    // beyond the int32 range is outside like any other.
    bool InsideWide(int64_t x, int64_t y) const
    {
        return static_cast<uint64_t>(x) < m_columns && static_cast<uint64_t>(y) < m_rows;
    }
    ScriptValue& CellInsideWide(int64_t x, int64_t y)
    {
        return m_cells[static_cast<uint64_t>(x) + static_cast<uint64_t>(y) * m_columns];
    }
    // The cell at position x + y * width of the storage, whatever x alone says; null when that
    // position lies outside the storage. The unchecked release-mode cell built-ins use it.
    ScriptValue* CellAtPosition(int32_t x, int32_t y)
    {
        const int64_t position = x + static_cast<int64_t>(y) * m_width;
        return static_cast<uint64_t>(position) < static_cast<uint64_t>(m_cellCount) ? &m_cells[position] : nullptr;
    }

    // Releases every cell; then, when both sizes are above 0, holds width x height reals 0 (the
    // block reused when large enough), else no storage.
    void SetSize(int32_t width, int32_t height);
    void Destroy() { SetSize(0, 0); }
    // New sizes keeping the cells that lie within both the old and the new size; the rest are 0.
    void Resize(int32_t width, int32_t height);
    // Takes the source's size and a copy of each of its cells (nothing for null or itself).
    void Assign(const CDS_Grid* source);
    // Every cell receives a copy of the value.
    void Clear(const ScriptValue& value);
    // The cell (old content released) receives a copy of the value; false outside the grid.
    bool SetCell(int32_t x, int32_t y, const ScriptValue& value)
    {
        ScriptValue* cell = Cell(x, y);
        if (cell == nullptr)
            return false;
        DS_SlotCopy(*cell, value);
        return true;
    }

    // One cell operation: set copies the value; add joins two strings, adds two non-strings as
    // reals and sets the cell to the value when exactly one is a string; multiply multiplies two
    // non-strings and leaves strings alone. Converting a cell or value that is neither number nor
    // text is the fatal argument-type error.
    static void CellOp(int32_t op, ScriptValue& cell, const ScriptValue& value);
    // CellOp on (x, y); outside the grid nothing changes and ReleaseConsole gets the bounds line
    // naming gridIndex.
    void OpCell(int32_t gridIndex, int32_t op, int32_t x, int32_t y, const ScriptValue& value);
    void OpRegion(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue& value);
    void OpDisk(int32_t op, double xm, double ym, double r, const ScriptValue& value);
    // CellOp with each cell of the source rectangle (x1, y1)-(x2, y2) as the value, onto the cell
    // at the same offset from (xpos, ypos) here. The source may be this grid: the walk reads every
    // source cell before anything overwrites it.
    void OpGridRegion(int32_t op, const CDS_Grid& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t xpos, int32_t ypos);

    // width x height x 8 exchanges of two random cells (Random_Int draws x1, x2, y1, y2).
    void Shuffle();
    // Rows reordered by the cells of one column (direction 1 ascending, -1 descending); nothing
    // for a column outside the grid.
    void SortByColumn(int32_t column, int32_t direction);

    // Region rule: the rectangle between two corners, clipped to the grid.
    GridRect Region(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // Every cell (empty without storage).
    GridRect Whole() const;
    // Disk rule: the clipped box floor(xm - r) .. ceil(xm + r) (likewise in y) and the centre test.
    GridDisk Disk(double xm, double ym, double r) const;

    // Walks the cells x outer, y inner, both ascending; a visitor answering true stops the walk.
    template <typename Visit>
    void WalkRegion(const GridRect& rect, Visit&& visit)
    {
        Walk(m_cells, m_width, rect, visit);
    }
    template <typename Visit>
    void WalkRegion(const GridRect& rect, Visit&& visit) const
    {
        Walk(static_cast<const ScriptValue*>(m_cells), m_width, rect, visit);
    }
    template <typename Visit>
    void WalkDisk(const GridDisk& disk, Visit&& visit) const
    {
        WalkRegion(disk.box, [&](int32_t x, int32_t y, const ScriptValue& cell) {
            return disk.Covers(x, y) && visit(x, y, cell);
        });
    }
    template <typename Visit>
    void WalkDisk(const GridDisk& disk, Visit&& visit)
    {
        WalkRegion(disk.box, [&](int32_t x, int32_t y, ScriptValue& cell) {
            return disk.Covers(x, y) && visit(x, y, cell);
        });
    }

    // Record 602: width, height, then the cells x outer, y inner. A new text; the caller frees it.
    char* WriteToString() const;
    // Accepts records 602 and 601. False for any other id or a size whose cells the text's bytes
    // cannot hold (the grid left as it was, nothing allocated), and for a damaged value (the grid
    // left 0 x 0).
    bool ReadFromString(const char* text, bool legacy);

    void Mark(uint8_t* mark, int32_t length) const;

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    template <typename Cell, typename Visit>
    static void Walk(Cell* cells, int32_t width, const GridRect& rect, Visit& visit)
    {
        for (int32_t x = rect.left; x <= rect.right; ++x) {
            for (int32_t y = rect.top; y <= rect.bottom; ++y) {
                if (visit(x, y, cells[x + static_cast<int64_t>(y) * width]))
                    return;
            }
        }
    }
    void ReleaseCells();
    // The sizes as given, and the bounds Inside tests: the sizes when the grid has storage, else 0.
    void SetShape(int32_t width, int32_t height);

    ScriptValue* m_cells = nullptr;
    int64_t m_cellCount = 0;
    int64_t m_blockCells = 0;  // cells the block can hold; SetSize reuses it when large enough
    int32_t m_width = 0;
    int32_t m_height = 0;
    // Held in 64 bits so that a coordinate held wide is compared with them in place.
    uint64_t m_columns = 0;
    uint64_t m_rows = 0;
};

// The bounds line of the guarded cell built-ins and of OpCell.
void DsGrid_ReportOutOfBounds(int32_t gridIndex, int32_t x, int32_t y, int32_t width, int32_t height);

// A new grid of that size in a free grid index (ds_grid_create, the CSV loader); the sizes are
// passed on unchecked (see SetSize).
int32_t DsGrid_Create(int32_t width, int32_t height);
