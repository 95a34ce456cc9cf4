/*
 * Stores a grid's cells in one flat block and carries out the changes scripts ask of it. SetSize
 * and Resize own the block, and SetShape then derives the bounds that cell lookups test. Bulk
 * operations first clip their area to a rectangle or disk, then walk it and apply CellOp to the
 * cells they reach. Cells may hold strings or claims on array records, so code that moves or drops
 * them must release, copy or re-own their contents rather than just overwrite the bytes.
 */
#include "library/ds_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/argument_getters.h"
#include "core/byte_stream.h"
#include "core/console.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "core/script_object.h"
#include "core/value_memory.h"
#include "core/value_string.h"
#include "library/ds_pool.h"
#include "library/ds_value.h"
#include "library/ds_value_text.h"

namespace {

// The id written at the head of a record. Reading also accepts the older id below, which changes
// the mode the values are read in.
constexpr int32_t kGridRecordId = 602;
constexpr int32_t kGridOldRecordId = 601;

// A zero-filled block of cells (each the real 0). A size the memory manager cannot give is the
// out-of-memory end of the process, as for every other allocation of script data.
ScriptValue* AllocCells(int64_t count)
{
    // The count is tested before the multiplication so that the byte size cannot wrap to a small
    // number. With 16-byte values and a 64-bit size_t the limit is about 2^60 cells, while two
    // int32 sizes can ask for nearly 2^62.
    constexpr int64_t kMostCells = static_cast<int64_t>(SIZE_MAX / sizeof(ScriptValue));
    const size_t bytes = count < kMostCells ? static_cast<size_t>(count) * sizeof(ScriptValue) : SIZE_MAX;
    void* block = count < kMostCells ? MemAllocClear(bytes) : nullptr;
    if (block == nullptr)
        MemoryManager_OutOfMemory(bytes);
    return static_cast<ScriptValue*>(block);
}

// The product is taken in 64 bits: 65536 x 65536 is 4294967296 cells, which an int32 would wrap to
// 0.
int64_t CellsFor(int32_t width, int32_t height)
{
    return width > 0 && height > 0 ? static_cast<int64_t>(width) * height : 0;
}

// Moves a cell (its claim on an array record with it) and leaves the real 0 behind.
void MoveCell(ScriptValue& to, ScriptValue& from)
{
    DS_MoveSlots(&to, &from, 1);
    // Resize releases the old cells after moving out of them; the real 0 leaves that pass nothing
    // to give back here.
    from = ScriptValue::MakeReal(0.0);
}

bool IsString(const ScriptValue& v) { return v.kindWord == ValueKind::String; }

const char* TextOrEmpty(const ScriptValue& v)
{
    const char* text = ScriptValue_GetText(v);
    return text != nullptr ? text : "";
}

// The cell becomes a new string of its text followed by the value's, however long.
void JoinStrings(ScriptValue& cell, const ScriptValue& value)
{
    // Both texts may belong to the cell itself, when a region is added onto itself, so they are
    // copied into the new block before the cell is replaced.
    const char* left = TextOrEmpty(cell);
    const char* right = TextOrEmpty(value);
    const size_t leftLength = strlen(left);
    const size_t rightLength = strlen(right);
    char* text = static_cast<char*>(Code_Main_Alloc(leftLength + rightLength + 1));
    memcpy(text, left, leftLength);
    // The extra byte is the right text's terminator, which ends the joined text too.
    memcpy(text + leftLength, right, rightLength + 1);
    ScriptValue_SetAdoptedString(cell, CountedString::Adopt(text, static_cast<int32_t>(leftLength + rightLength)));
}

// The cell becomes a real; its flags stay.
void StoreReal(ScriptValue& cell, double v)
{
    const uint32_t flags = cell.flags;
    cell.Release();
    cell.real = v;
    cell.flags = flags;
    cell.kindWord = ValueKind::Real;
}

// Clips [min(a, b), max(a, b)] to [0, size - 1].
void ClipSpan(int32_t a, int32_t b, int32_t size, int32_t& low, int32_t& high)
{
    // Corners may come in either order: 7 and -2 with size 5 give 0..4. A span wholly outside
    // comes out empty, with low above high: 8 and 9 with size 5 give 8..4.
    low = std::max(0, std::min(a, b));
    high = static_cast<int32_t>(std::min(static_cast<int64_t>(size) - 1, static_cast<int64_t>(std::max(a, b))));
}

// floor(centre - r) .. ceil(centre + r) clipped to [0, size - 1]; empty for NaN.
void ClipDiskSpan(double centre, double r, int32_t size, int32_t& low, int32_t& high)
{
    const double from = std::floor(centre - r);
    const double to = std::ceil(centre + r);
    // Written as a negated <= so that NaN, for which every comparison is false, also lands here.
    if (!(from <= to) || size <= 0) {
        low = 0;
        high = -1;
        return;
    }
    // Compared as doubles before the cast, because casting a real beyond the int32 range is
    // undefined. Centre 2.5 with radius 1 and size 10 gives 1..4; a disk wholly past the end gets
    // low = size, which is above any high.
    low = from <= 0.0 ? 0 : (from >= size ? size : static_cast<int32_t>(from));
    high = to >= size - 1.0 ? size - 1 : (to < 0.0 ? -1 : static_cast<int32_t>(to));
}

// Stable bottom-up merge sort of row numbers. It stays within its arrays whatever the comparison
// answers: script value comparison is not a strict order (tolerances, NaN, mixed kinds).
template <typename Less>
void SortRows(std::vector<int32_t>& order, Less less)
{
    const size_t n = order.size();
    std::vector<int32_t> merged(n);
    for (size_t run = 1; run < n; run *= 2) {
        for (size_t low = 0; low < n; low += 2 * run) {
            // Both ends are cut to n for a short tail: with 5 rows and run 2, the block at 4 has
            // middle = high = 5, so its single row is just copied across.
            const size_t middle = std::min(low + run, n);
            const size_t high = std::min(low + 2 * run, n);
            size_t a = low, b = middle, out = low;
            // The right row goes first only when strictly less, so equal rows keep their order.
            // Whatever less answers, each row number is written once per pass, and the result
            // stays a permutation.
            while (a < middle && b < high)
                merged[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
            while (a < middle)
                merged[out++] = order[a++];
            while (b < high)
                merged[out++] = order[b++];
        }
        order.swap(merged);
    }
}

}  // namespace

// Never given storage: only the pool's memory of its last real index holds it (ds_pool.h).
constinit const CDS_Grid g_EmptyGridStandIn{CDS_Grid::Empty{}};

// The object comes from the same memory manager as its cells; this pair must stay matched.
void* CDS_Grid::operator new(size_t size) { return MemAlloc(size); }
void CDS_Grid::operator delete(void* block) { MemFree(block); }

// Gives back the contents only. The block and the count stay as they are, so the caller must zero,
// replace or free the block before the cells are used again.
void CDS_Grid::ReleaseCells()
{
    for (int64_t i = 0; i < m_cellCount; ++i)
        DS_SlotRelease(m_cells[i]);
}

// Also serves as constructor and destructor body, relying on the null and zero field defaults.
// Going from 4 x 4 to 2 x 3 reuses the 16-cell block; going on to 5 x 4 needs 20 cells and a new
// one.
void CDS_Grid::SetSize(int32_t width, int32_t height)
{
    ReleaseCells();
    const int64_t count = CellsFor(width, height);
    if (count == 0) {
        MemFree(m_cells);
        m_cells = nullptr;
        m_blockCells = 0;
    } else if (count > m_blockCells) {
        MemFree(m_cells);
        m_cells = AllocCells(count);
        m_blockCells = count;
    } else {
        // The released bits must go, or the next release would give them back a second time. Cells
        // beyond count keep old bits, but lie past m_cellCount, where no loop reaches.
        memset(static_cast<void*>(m_cells), 0, static_cast<size_t>(count) * sizeof(ScriptValue));
    }
    m_cellCount = count;
    SetShape(width, height);
}

// Call it after m_cells and m_cellCount are set, since both decide whether the bounds open.
// Negative sizes never reach the unsigned casts, as they leave the grid without storage.
void CDS_Grid::SetShape(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    const bool stored = m_cells != nullptr && m_cellCount > 0;
    m_columns = stored ? static_cast<uint64_t>(width) : 0;
    m_rows = stored ? static_cast<uint64_t>(height) : 0;
}

void CDS_Grid::Resize(int32_t width, int32_t height)
{
    const int64_t count = CellsFor(width, height);
    // A fresh block is needed even when shrinking, because a cell's position depends on the width:
    // (1, 1) sits at 4 in a grid 3 wide and at 6 in one 5 wide.
    ScriptValue* cells = count > 0 ? AllocCells(count) : nullptr;
    const int32_t keepWidth = std::min(m_width, width);
    const int32_t keepHeight = std::min(m_height, height);
    if (m_cells != nullptr && cells != nullptr) {
        for (int32_t y = 0; y < keepHeight; ++y) {
            for (int32_t x = 0; x < keepWidth; ++x)
                MoveCell(cells[x + static_cast<int64_t>(y) * width], m_cells[x + static_cast<int64_t>(y) * m_width]);
        }
    }
    // Must run while m_cells and m_cellCount still describe the old block. Kept cells are real 0
    // by now, so only the cut-off ones have contents to release.
    ReleaseCells();
    MemFree(m_cells);
    m_cells = cells;
    m_cellCount = count;
    m_blockCells = count;
    SetShape(width, height);
}

void CDS_Grid::Assign(const CDS_Grid* source)
{
    // Assigning a grid to itself would have SetSize wipe the cells before they are copied.
    if (source == nullptr || source == this)
        return;
    SetSize(source->m_width, source->m_height);
    for (int64_t i = 0; i < m_cellCount; ++i)
        DS_SlotCopy(m_cells[i], source->m_cells[i]);
}

void CDS_Grid::Clear(const ScriptValue& value)
{
    for (int64_t i = 0; i < m_cellCount; ++i)
        DS_SlotCopy(m_cells[i], value);
}

void CDS_Grid::CellOp(int32_t op, ScriptValue& cell, const ScriptValue& value)
{
    switch (op) {
    case GridOp::Set:
        DS_SlotCopy(cell, value);
        break;
    case GridOp::Add:
        if (IsString(cell) && IsString(value)) {
            JoinStrings(cell, value);
        } else if (!IsString(cell) && !IsString(value)) {
            // Worked out before StoreReal releases the cell, as value may be that same cell.
            const double sum = Arg_GetReal(&cell, 0) + Arg_GetReal(&value, 0);
            StoreReal(cell, sum);
        } else {
            DS_SlotCopy(cell, value);
        }
        break;
    case GridOp::Multiply:
        if (!IsString(cell) && !IsString(value)) {
            const double product = Arg_GetReal(&cell, 0) * Arg_GetReal(&value, 0);
            StoreReal(cell, product);
        }
        break;
    default:
        break;
    }
}

void CDS_Grid::OpCell(int32_t gridIndex, int32_t op, int32_t x, int32_t y, const ScriptValue& value)
{
    ScriptValue* cell = Cell(x, y);
    if (cell == nullptr) {
        DsGrid_ReportOutOfBounds(gridIndex, x, y, m_width, m_height);
        return;
    }
    CellOp(op, *cell, value);
}

// In a 10 x 5 grid the corners (8, 3) and (2, 9) give columns 2..8 and rows 3..4. Without storage
// the default rectangle comes back, which is empty.
GridRect CDS_Grid::Region(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    GridRect rect;
    if (m_cells == nullptr)
        return rect;
    ClipSpan(x1, x2, m_width, rect.left, rect.right);
    ClipSpan(y1, y2, m_height, rect.top, rect.bottom);
    return rect;
}

GridRect CDS_Grid::Whole() const
{
    GridRect rect;
    if (m_cells != nullptr) {
        rect.left = 0;
        rect.top = 0;
        rect.right = m_width - 1;
        rect.bottom = m_height - 1;
    }
    return rect;
}

// The box only narrows the walk; Covers decides cell by cell. Centre (2, 2) with radius 1 boxes 9
// cells and covers 5, since the corners lie at squared distance 2.
GridDisk CDS_Grid::Disk(double xm, double ym, double r) const
{
    GridDisk disk;
    disk.xm = xm;
    disk.ym = ym;
    disk.r = r;
    if (m_cells == nullptr)
        return disk;
    ClipDiskSpan(xm, r, m_width, disk.box.left, disk.box.right);
    ClipDiskSpan(ym, r, m_height, disk.box.top, disk.box.bottom);
    return disk;
}

void CDS_Grid::OpRegion(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue& value)
{
    WalkRegion(Region(x1, y1, x2, y2), [&](int32_t, int32_t, ScriptValue& cell) {
        CellOp(op, cell, value);
        return false;
    });
}

void CDS_Grid::OpDisk(int32_t op, double xm, double ym, double r, const ScriptValue& value)
{
    WalkDisk(Disk(xm, ym, r), [&](int32_t, int32_t, ScriptValue& cell) {
        CellOp(op, cell, value);
        return false;
    });
}

void CDS_Grid::OpGridRegion(int32_t op, const CDS_Grid& source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t xpos, int32_t ypos)
{
    const GridRect from = source.Region(x1, y1, x2, y2);
    // 64-bit edges: a far-off destination must not overflow into the grid.
    int64_t left = from.left, top = from.top;
    const int64_t right = from.right, bottom = from.bottom;
    int64_t destX = xpos, destY = ypos;
    // Source columns that would land left of the grid are skipped: with left = 3 and xpos = -2,
    // left becomes 5 and column 5 lands on column 0. Rows are trimmed likewise.
    if (destX < 0) {
        left -= destX;
        destX = 0;
    }
    if (destY < 0) {
        top -= destY;
        destY = 0;
    }
    // A source without storage has an empty rectangle and leaves here, before its cells are
    // touched.
    if (left > right || top > bottom)
        return;
    // Within one grid, walk away from the destination so that each source cell is read before
    // the copy can reach it.
    const bool rightToLeft = left < destX;
    // Copying columns 0..3 to xpos 1 starts with 3 onto 4 and ends with 0 onto 1; the other way
    // round, column 0 would spread over them all. Row order matters when the columns coincide.
    const bool bottomToTop = top < destY;
    for (int64_t i = 0; i <= right - left; ++i) {
        const int64_t sx = rightToLeft ? right - i : left + i;
        const int64_t dx = destX + sx - left;
        if (dx >= m_width)
            continue;
        for (int64_t j = 0; j <= bottom - top; ++j) {
            const int64_t sy = bottomToTop ? bottom - j : top + j;
            const int64_t dy = destY + sy - top;
            if (dy >= m_height || m_cells == nullptr)
                continue;
            CellOp(op, m_cells[dx + dy * m_width], source.m_cells[sx + sy * source.m_width]);
        }
    }
}

void CDS_Grid::Shuffle()
{
    // A 10 x 10 grid makes 800 exchanges; an empty one makes none and draws no random numbers.
    const int64_t exchanges = m_cellCount * 8;
    for (int64_t i = 0; i < exchanges; ++i) {
        const int32_t x1 = static_cast<int32_t>(Random_Int(m_width));
        const int32_t x2 = static_cast<int32_t>(Random_Int(m_width));
        const int32_t y1 = static_cast<int32_t>(Random_Int(m_height));
        const int32_t y2 = static_cast<int32_t>(Random_Int(m_height));
        if (x1 != x2 || y1 != y2)
            DS_SwapSlots(*Cell(x1, y1), *Cell(x2, y2));
    }
}

void CDS_Grid::SortByColumn(int32_t column, int32_t direction)
{
    if (column < 0 || column >= m_width || m_cells == nullptr)
        return;
    std::vector<int32_t> order(static_cast<size_t>(m_height));
    for (int32_t i = 0; i < m_height; ++i)
        order[static_cast<size_t>(i)] = i;
    // Only row numbers are sorted; the cells stay put while being compared. Column values 30, 10,
    // 20 ascending give the order 1, 2, 0. Descending flips the sign of the comparison, so ties
    // still keep their old order.
    SortRows(order, [&](int32_t a, int32_t b) {
        return DS_Compare(*Cell(column, a), *Cell(column, b)) * direction < 0;
    });

    // Rows move whole: through a copy of every cell, each cell landing at its row's new place and
    // taking its claim on an array record along.
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(ScriptValue);
    auto* before = static_cast<ScriptValue*>(MemAlloc(static_cast<size_t>(m_cellCount) * sizeof(ScriptValue)));
    if (before == nullptr)
        MemoryManager_OutOfMemory(static_cast<size_t>(m_cellCount) * sizeof(ScriptValue));
    // Raw bytes suffice without copying or releasing values: order is a permutation, so each
    // cell's bits end up in the grid exactly once.
    memcpy(static_cast<void*>(before), m_cells, static_cast<size_t>(m_cellCount) * sizeof(ScriptValue));
    for (int32_t row = 0; row < m_height; ++row) {
        const int64_t oldRow = order[static_cast<size_t>(row)];
        memcpy(static_cast<void*>(m_cells + row * static_cast<int64_t>(m_width)), before + oldRow * m_width, rowBytes);
    }
    // Claims are read against the old addresses before any is rewritten, so that two cells sharing
    // a record cannot hand the claim to each other.
    std::vector<ScriptValue*> claimants;
    // Say rows 0 and 1 trade places and both hold a record owned from old row 1. Rewriting at once
    // would make row 0 the owner, and row 1, tested against old row 0's address, would then
    // wrongly match.
    for (int32_t row = 0; row < m_height; ++row) {
        const int64_t oldRow = order[static_cast<size_t>(row)];
        for (int32_t x = 0; x < m_width; ++x) {
            ScriptValue& cell = m_cells[row * static_cast<int64_t>(m_width) + x];
            if (cell.Is(ValueKind::Array) && cell.arr != nullptr && cell.arr->owner == &m_cells[oldRow * m_width + x])
                claimants.push_back(&cell);
        }
    }
    for (ScriptValue* cell : claimants)
        cell->arr->owner = cell;
    // Only the block is freed; the values in it live on in m_cells.
    MemFree(before);
}

char* CDS_Grid::WriteToString() const
{
    CByteStream stream;
    stream.WriteInt32(kGridRecordId);
    stream.WriteInt32(m_width);
    stream.WriteInt32(m_height);
    // Cells go out column by column: a 2 x 3 grid writes (0, 0), (0, 1), (0, 2), then (1, 0).
    // ReadFromString must walk the same way.
    WalkRegion(Whole(), [&](int32_t, int32_t, const ScriptValue& cell) {
        DS_WriteValue(stream, cell);
        return false;
    });
    return DS_StreamToText(stream);
}

bool CDS_Grid::ReadFromString(const char* text, bool legacy)
{
    CByteStream stream;
    DS_TextToStream(text, stream);
    const int32_t id = stream.ReadInt32();
    if (id != kGridRecordId && id != kGridOldRecordId)
        return false;
    const int32_t width = stream.ReadInt32();
    const int32_t height = stream.ReadInt32();
    const int64_t count = CellsFor(width, height);
    // The limit comes before the cast: 65536 x 65536 would become 0 as an int32 and pass the fit
    // test.
    if (count > INT32_MAX || !DS_CountFits(stream, static_cast<int32_t>(count)))
        return false;
    // From here on the old contents are gone, so a later failure can only empty the grid.
    SetSize(width, height);
    const DsReadMode mode = DS_ReadModeFor(legacy, id == kGridOldRecordId);
    bool intact = true;
    WalkRegion(Whole(), [&](int32_t, int32_t, ScriptValue& cell) {
        intact = DS_ReadValue(cell, stream, mode);
        return !intact;
    });
    if (!intact)
        SetSize(0, 0);
    return intact;
}

// Stops at m_cellCount, because a reused block may hold stale bits beyond it.
void CDS_Grid::Mark(uint8_t* mark, int32_t length) const
{
    for (int64_t i = 0; i < m_cellCount; ++i)
        ScriptValue_GCMark(m_cells[i], mark, length);
}

void DsGrid_ReportOutOfBounds(int32_t gridIndex, int32_t x, int32_t y, int32_t width, int32_t height)
{
    ReleaseConsole.Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridIndex, x, y, width,
                          height);
}
