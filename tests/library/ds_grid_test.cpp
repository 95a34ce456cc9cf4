#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "builtin_call_fixture.h"
#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "core/runner_options.h"
#include "library/ds_grid_builtins.h"
#include "library/ds_grid_queries.h"
#include "script/builtin_call.h"

namespace {

using namespace ds_test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// What Reals shows for a cell that holds no real.
constexpr double kNotAReal = -1e9;

class GridTest : public BuiltinCallTest {
protected:
    // A new pass (a fatal error ends the game) with the get and set rows bound as they were.
    void BeginPassWithHandlers(bool guarded)
    {
        BeginAnotherPass();
        DataStructures_RebindGridHandlers(guarded);
    }
    void TearDown() override
    {
        DataStructures_RebindGridHandlers(true);
        g_RunnerOptions.argumentChecks = true;
        BuiltinCallTest::TearDown();
    }

    // Cell (x, y) := x + 10 y, so that every cell tells where it came from.
    static void Number(CDS_Grid& grid)
    {
        for (int32_t y = 0; y < grid.Height(); ++y)
            for (int32_t x = 0; x < grid.Width(); ++x)
                grid.SetCell(x, y, Real(x + 10 * y));
    }
    static std::vector<double> Reals(const CDS_Grid& grid)
    {
        std::vector<double> cells;
        for (int32_t y = 0; y < grid.Height(); ++y)
            for (int32_t x = 0; x < grid.Width(); ++x)
                cells.push_back(grid.Cell(x, y)->Is(ValueKind::Real) ? grid.Cell(x, y)->real : kNotAReal);
        return cells;
    }
    static std::string Texts(const CDS_Grid& grid)
    {
        std::string all;
        for (int32_t y = 0; y < grid.Height(); ++y)
            for (int32_t x = 0; x < grid.Width(); ++x)
                all += TextOf(*grid.Cell(x, y)) + (x + 1 < grid.Width() ? "," : ";");
        return all;
    }
    static int32_t NewGrid(int32_t width, int32_t height)
    {
        return static_cast<int32_t>(CallReal("ds_grid_create", {Real(width), Real(height)}));
    }
    static CDS_Grid& GridAt(int32_t index) { return *DataStructures_Get().gridPool.Get(index); }
};

// Storage and cell operations.

TEST_F(GridTest, NewGridHoldsZerosAndResizeKeepsTheOverlap)
{
    CDS_Grid grid(3, 2);
    EXPECT_EQ(Reals(grid), (std::vector<double>{0, 0, 0, 0, 0, 0}));
    Number(grid);
    Text text("kept");
    grid.SetCell(1, 1, text);
    grid.SetCell(2, 1, text);
    grid.Resize(2, 3);
    EXPECT_EQ(grid.Width(), 2);
    EXPECT_EQ(grid.Height(), 3);
    EXPECT_EQ(grid.Cell(0, 0)->real, 0);
    EXPECT_EQ(grid.Cell(1, 0)->real, 1);
    EXPECT_EQ(grid.Cell(0, 1)->real, 10);
    EXPECT_EQ(TextOf(*grid.Cell(1, 1)), "kept");
    EXPECT_EQ(grid.Cell(0, 2)->real, 0);
    EXPECT_EQ(grid.Cell(1, 2)->real, 0);
    EXPECT_EQ(text.held->str->refCount, 2) << "the dropped cell (2, 1) gave its count back";
}

TEST_F(GridTest, CellOperations)
{
    Text a("a"), b("b");
    const ScriptValue five = Real(5);
    const struct {
        int32_t op;
        ScriptValue cell;
        ScriptValue value;
        const char* text;  // expected text, or null for a real
        double real;
    } cases[] = {
        {GridOp::Add, a, b, "ab", 0},
        {GridOp::Add, a, five, nullptr, 5},
        {GridOp::Add, five, a, "a", 0},
        {GridOp::Add, five, Real(2.5), nullptr, 7.5},
        {GridOp::Add, ScriptValue::MakeBool(true), Real(1), nullptr, 2},
        {GridOp::Add, ScriptValue::MakeInt32(4), ScriptValue::MakeInt64(6), nullptr, 10},
        {GridOp::Multiply, five, a, nullptr, 5},
        {GridOp::Multiply, a, five, "a", 0},
        {GridOp::Multiply, five, Real(3), nullptr, 15},
        {GridOp::Set, five, a, "a", 0},
        {7, five, Real(9), nullptr, 5},
    };
    for (const auto& c : cases) {
        Held cell;
        cell->InitCopy(c.cell);
        CDS_Grid::CellOp(c.op, *cell, c.value);
        if (c.text != nullptr) {
            EXPECT_EQ(TextOf(*cell), c.text) << "op " << c.op;
        } else {
            EXPECT_EQ(cell->kindWord, ValueKind::Real) << "op " << c.op;
            EXPECT_EQ(cell->real, c.real) << "op " << c.op;
        }
    }
    // Adding onto a cell that holds no number is the fatal argument-type error.
    Held undefinedCell;
    CDS_Grid::CellOp(GridOp::Add, *undefinedCell, five);
    ASSERT_EQ(Raised().size(), 1u);
    EXPECT_NE(Raised()[0].find("argument 1 incorrect type (5)"), std::string::npos) << Raised()[0];
}

TEST_F(GridTest, JoinedStringsAreNotCut)
{
    const std::string left(1500, 'l'), right(900, 'r');
    Text l(left.c_str()), r(right.c_str());
    Held cell;
    cell->InitCopy(l);
    CDS_Grid::CellOp(GridOp::Add, *cell, r);
    EXPECT_EQ(TextOf(*cell), left + right);
    EXPECT_EQ(cell->str->length, 2400);
}

TEST_F(GridTest, RegionAndDiskRules)
{
    CDS_Grid grid(4, 4);
    grid.OpRegion(GridOp::Set, 5, 5, -3, 1, Real(1));
    EXPECT_EQ(Reals(grid), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

    CDS_Grid disk(4, 4);
    disk.OpDisk(GridOp::Set, 1.5, 1.5, 1, Real(1));
    EXPECT_EQ(Reals(disk), (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}));
    disk.OpDisk(GridOp::Add, 0, 0, 1, Real(5));
    EXPECT_EQ(Reals(disk), (std::vector<double>{5, 5, 0, 0, 5, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}));

    // Nothing is walked for NaN, an empty or a far-off disk, or a region beyond the grid.
    CDS_Grid untouched(3, 3);
    untouched.OpDisk(GridOp::Set, kNaN, 1, 1, Real(1));
    untouched.OpDisk(GridOp::Set, 1, 1, kNaN, Real(1));
    untouched.OpDisk(GridOp::Set, 1e300, -1e300, 5, Real(1));
    untouched.OpDisk(GridOp::Set, 1.5, 1.5, -1, Real(1));
    untouched.OpRegion(GridOp::Set, 3, 0, INT32_MAX, 2, Real(1));
    untouched.OpRegion(GridOp::Set, INT32_MIN, INT32_MIN, -1, -1, Real(1));
    EXPECT_EQ(Reals(untouched), std::vector<double>(9, 0));
    untouched.OpDisk(GridOp::Set, 0, 0, std::numeric_limits<double>::infinity(), Real(2));
    EXPECT_EQ(Reals(untouched), std::vector<double>(9, 2));
}

// What a copy of a region must give: every source cell read before anything is written.
std::vector<double> ExpectedCopy(std::vector<double> destination, int32_t dw, int32_t dh,
                                 const std::vector<double>& source, int32_t sw, int32_t sh, int32_t x1, int32_t y1,
                                 int32_t x2, int32_t y2, int32_t xpos, int32_t ypos)
{
    int64_t left = std::max(0, std::min(x1, x2)), right = std::min<int64_t>(sw - 1, std::max(x1, x2));
    int64_t top = std::max(0, std::min(y1, y2)), bottom = std::min<int64_t>(sh - 1, std::max(y1, y2));
    int64_t px = xpos, py = ypos;
    if (px < 0) {
        left -= px;
        px = 0;
    }
    if (py < 0) {
        top -= py;
        py = 0;
    }
    for (int64_t sx = left; sx <= right; ++sx) {
        for (int64_t sy = top; sy <= bottom; ++sy) {
            const int64_t dx = px + sx - left, dy = py + sy - top;
            if (dx < dw && dy < dh)
                destination[static_cast<size_t>(dx + dy * dw)] = source[static_cast<size_t>(sx + sy * sw)];
        }
    }
    return destination;
}

TEST_F(GridTest, RegionCopiedOntoItselfInEveryDirection)
{
    const struct {
        int32_t x1, y1, x2, y2, xpos, ypos;
        const char* what;
    } cases[] = {
        {0, 0, 2, 0, 1, 0, "right"},
        {1, 0, 3, 0, 0, 0, "left"},
        {0, 0, 0, 2, 0, 1, "down"},
        {0, 1, 0, 3, 0, 0, "up"},
        {0, 0, 2, 2, 1, 1, "down and right"},
        {1, 1, 4, 3, 0, 0, "up and left"},
        {0, 1, 2, 3, 1, 0, "up and right"},
        {1, 0, 3, 2, 0, 1, "down and left"},
        {0, 0, 4, 3, 2, 1, "whole grid, partly beyond the edge"},
        {-3, -3, 10, 10, 1, 1, "source corners outside"},
        {3, 2, 0, 0, 1, 1, "corners swapped"},
        {0, 0, 4, 3, -2, -1, "negative position"},
        {0, 0, 4, 3, INT32_MAX, 0, "far right"},
        {0, 0, 4, 3, INT32_MIN, INT32_MIN, "far left"},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1, 0, "widest corners"},
        {2, 2, 2, 2, 2, 2, "one cell onto itself"},
    };
    for (const auto& c : cases) {
        CDS_Grid grid(5, 4);
        Number(grid);
        const std::vector<double> before = Reals(grid);
        grid.OpGridRegion(GridOp::Set, grid, c.x1, c.y1, c.x2, c.y2, c.xpos, c.ypos);
        EXPECT_EQ(Reals(grid), ExpectedCopy(before, 5, 4, before, 5, 4, c.x1, c.y1, c.x2, c.y2, c.xpos, c.ypos))
            << c.what;
    }
}

TEST_F(GridTest, RowCopyShiftedRightAndLeft)
{
    Text a("a"), b("b"), c("c"), d("d");
    CDS_Grid grid(4, 1);
    auto fill = [&] {
        grid.SetCell(0, 0, a);
        grid.SetCell(1, 0, b);
        grid.SetCell(2, 0, c);
        grid.SetCell(3, 0, d);
    };
    fill();
    grid.OpGridRegion(GridOp::Set, grid, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(Texts(grid), "a,a,b,c;");
    fill();
    grid.OpGridRegion(GridOp::Set, grid, 1, 0, 3, 0, 0, 0);
    EXPECT_EQ(Texts(grid), "b,c,d,d;");
    fill();
    grid.OpGridRegion(GridOp::Add, grid, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(Texts(grid), "a,ba,cb,dc;");
}

TEST_F(GridTest, RegionOfAnotherGrid)
{
    CDS_Grid source(3, 3), destination(4, 2);
    Number(source);
    const std::vector<double> from = Reals(source);
    destination.OpGridRegion(GridOp::Set, source, 0, 0, 2, 2, 2, 0);
    EXPECT_EQ(Reals(destination), ExpectedCopy(std::vector<double>(8, 0), 4, 2, from, 3, 3, 0, 0, 2, 2, 2, 0));
    destination.OpGridRegion(GridOp::Multiply, source, 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(destination.Cell(0, 0)->real, 0);
    destination.SetCell(0, 0, Real(2));
    destination.OpGridRegion(GridOp::Multiply, source, 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(destination.Cell(0, 0)->real, 22);
}

TEST_F(GridTest, ShuffleDrawsFourNumbersPerExchange)
{
    CDS_Grid grid(3, 2);
    Number(grid);
    std::vector<double> expected = Reals(grid);
    Random_SetSeed(42);
    grid.Shuffle();
    Random_SetSeed(42);
    for (int i = 0; i < 3 * 2 * 8; ++i) {
        const uint32_t x1 = Random_Int(3), x2 = Random_Int(3), y1 = Random_Int(2), y2 = Random_Int(2);
        std::swap(expected[x1 + 3 * y1], expected[x2 + 3 * y2]);
    }
    EXPECT_EQ(Reals(grid), expected);

    CDS_Grid empty(0, 5);
    Random_SetSeed(7);
    const uint32_t next = Random_Next();
    Random_SetSeed(7);
    empty.Shuffle();
    EXPECT_EQ(Random_Next(), next) << "no draws for a grid without cells";
}

TEST_F(GridTest, SortByColumnMovesWholeRows)
{
    CDS_Grid grid(2, 4);
    const double keys[] = {3, 1, 4, 1.000000001};
    for (int32_t y = 0; y < 4; ++y) {
        grid.SetCell(0, y, Real(keys[y]));
        grid.SetCell(1, y, Real(y));
    }
    Held array(MakeArray({{Real(1)}}));
    grid.SetCell(1, 2, *array);  // the row holding 4 carries an array
    grid.SortByColumn(0, 1);
    EXPECT_NEAR(grid.Cell(0, 0)->real, 1, 1e-6);
    EXPECT_NEAR(grid.Cell(0, 1)->real, 1, 1e-6);
    EXPECT_EQ(grid.Cell(0, 2)->real, 3);
    EXPECT_EQ(grid.Cell(1, 2)->real, 0);
    EXPECT_EQ(grid.Cell(0, 3)->real, 4);
    ASSERT_TRUE(grid.Cell(1, 3)->Is(ValueKind::Array));
    EXPECT_EQ(grid.Cell(1, 3)->arr, array->arr);
    grid.SortByColumn(0, -1);
    EXPECT_EQ(grid.Cell(0, 0)->real, 4);
    EXPECT_EQ(grid.Cell(0, 1)->real, 3);
    const std::vector<double> sorted = Reals(grid);
    grid.SortByColumn(2, 1);
    grid.SortByColumn(-1, 1);
    EXPECT_EQ(Reals(grid), sorted);
    // A column of mixed kinds is no strict order; the sort still only permutes rows.
    grid.SortByColumn(1, 1);
    std::vector<double> keysAfter;
    for (int32_t y = 0; y < 4; ++y)
        keysAfter.push_back(grid.Cell(0, y)->real);
    std::sort(keysAfter.begin(), keysAfter.end());
    EXPECT_EQ(keysAfter, (std::vector<double>{1, 1.000000001, 3, 4}));
}

// The whole-row permutation of a grid whose cells own array records: each claim follows its cell.
TEST_F(GridTest, SortKeepsArrayOwnership)
{
    CDS_Grid owners(1, 3);
    for (int32_t y = 0; y < 3; ++y) {
        ScriptValue fresh = MakeArray({{Real(2 - y)}});
        owners.SetCell(0, y, fresh);  // the cell takes the count and claims the record
        fresh.Release();
    }
    for (int32_t y = 0; y < 3; ++y)
        ASSERT_EQ(owners.Cell(0, y)->arr->owner, owners.Cell(0, y));
    owners.SortByColumn(0, 1);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(owners.Cell(0, y)->arr->owner, owners.Cell(0, y)) << y;
}

TEST_F(GridTest, TextRoundTripAndFixedForms)
{
    std::vector<ScriptValue> values = EveryWrittenKind();
    CDS_Grid grid(4, 2);
    for (size_t i = 0; i < values.size(); ++i)
        grid.SetCell(static_cast<int32_t>(i / 2), static_cast<int32_t>(i % 2), values[i]);
    char* text = grid.WriteToString();
    // Cells go x outer: (0,0) is the real 2.5, (0,1) the string.
    EXPECT_EQ(std::string(text).substr(0, 32), HexWords({602, 4, 2, ValueKind::Real}));
    CDS_Grid read(1, 1);
    ASSERT_TRUE(read.ReadFromString(text, false));
    MemFree(text);
    ASSERT_EQ(read.Width(), 4);
    ASSERT_EQ(read.Height(), 2);
    for (size_t i = 0; i < values.size(); ++i)
        ExpectSameValue(values[i], *read.Cell(static_cast<int32_t>(i / 2), static_cast<int32_t>(i % 2)),
                        "cell " + std::to_string(i));
    ReleaseAll(values);

    CDS_Grid empty(0, 0);
    char* emptyText = empty.WriteToString();
    EXPECT_STREQ(emptyText, "5A0200000000000000000000");
    MemFree(emptyText);
    CDS_Grid flat(0, 5);
    EXPECT_EQ(flat.CellCount(), 0);
    char* flatText = flat.WriteToString();
    EXPECT_EQ(std::string(flatText), HexWords({602, 0, 5}));
    MemFree(flatText);
}

TEST_F(GridTest, MalformedTextIsRefusedWithoutAllocating)
{
    CDS_Grid grid(2, 2);
    Number(grid);
    const std::vector<double> before = Reals(grid);
    const uint64_t heapBytes = MemoryManager::Stats().heapBytes;
    for (const std::string& text : {HexWords({603, 1, 1, 5}), HexWords({602, 0x10000, 0x10000}),
                                    HexWords({602, 0x7FFFFFFF, 0x7FFFFFFF}), HexWords({602, 3, 3, 5, 5, 5})}) {
        EXPECT_FALSE(grid.ReadFromString(text.c_str(), false)) << text;
        EXPECT_EQ(Reals(grid), before) << text;
        EXPECT_LE(MemoryManager::Stats().heapBytes, heapBytes + 4096) << text;
    }
    // A damaged value inside the cells: refused, and the grid left empty.
    EXPECT_FALSE(grid.ReadFromString(HexWords({602, 1, 2, ValueKind::Array, 0x7000000, 5}).c_str(), false));
    EXPECT_EQ(grid.Width(), 0);
    EXPECT_EQ(grid.Height(), 0);
    // Old record, and negative sizes that hold no cells.
    EXPECT_TRUE(grid.ReadFromString(HexWords({601, 1, 1, ValueKind::Undefined}).c_str(), false));
    EXPECT_TRUE(grid.Cell(0, 0)->Is(ValueKind::Undefined));
    EXPECT_TRUE(grid.ReadFromString(HexWords({602, -2, -3}).c_str(), false));
    EXPECT_EQ(grid.Width(), -2);
    EXPECT_EQ(grid.CellCount(), 0);
}

// Grid queries.

TEST_F(GridTest, SumsAndMeansCountDifferentCells)
{
    CDS_Grid grid(2, 2);
    Text three("3");
    grid.SetCell(0, 0, Real(1));
    grid.SetCell(1, 0, Real(2));
    grid.SetCell(0, 1, three);
    grid.SetCell(1, 1, Real(4));
    EXPECT_DOUBLE_EQ(DsGrid_GetMean(grid, 0, 0, 1, 1), 7.0 / 3.0);
    EXPECT_EQ(DsGrid_GetSum(grid, 0, 0, 1, 1), 10);
    EXPECT_EQ(DsGrid_GetDiskSum(grid, 0.5, 0.5, 1), 7);
    EXPECT_DOUBLE_EQ(DsGrid_GetDiskMean(grid, 0.5, 0.5, 1), 7.0 / 3.0);
    EXPECT_EQ(DsGrid_GetSum(grid, 1, -5, 9, 0), 2) << "region partly outside";

    CDS_Grid bools(2, 1);
    bools.Clear(ScriptValue::MakeBool(true));
    EXPECT_EQ(DsGrid_GetMean(bools, 0, 0, 1, 0), 0);
    EXPECT_EQ(DsGrid_GetDiskSum(bools, 0, 0, 5), 0);
    EXPECT_EQ(DsGrid_GetSum(bools, 0, 0, 1, 0), 2);

    CDS_Grid holes(1, 2);
    holes.SetCell(0, 1, ScriptValue::MakeUndefined());
    EXPECT_EQ(DsGrid_GetMean(holes, 0, 0, 0, 1), 0);
    EXPECT_TRUE(Raised().empty());
    DsGrid_GetSum(holes, 0, 0, 0, 1);
    EXPECT_EQ(Raised().size(), 1u) << "summing an undefined cell is the fatal argument-type error";
}

TEST_F(GridTest, ExtremesTakeTheFirstAndWarnOnMixedKinds)
{
    CDS_Grid close(2, 1);
    close.SetCell(0, 0, Real(5));
    close.SetCell(1, 0, Real(5.000000001));
    Held largest;
    DsGrid_GetMax(close, 0, 0, 1, 0, *largest);
    EXPECT_EQ(largest->real, 5) << "within the precision the first walked wins";

    CDS_Grid mixed(2, 1);
    Text a("a");
    mixed.SetCell(0, 0, Real(1));
    mixed.SetCell(1, 0, a);
    Held max, min, diskMin;
    DsGrid_GetMax(mixed, 0, 0, 1, 0, *max);
    DsGrid_GetMin(mixed, 0, 0, 1, 0, *min);
    DsGrid_GetDiskMin(mixed, 0, 0, 5, *diskMin);
    EXPECT_EQ(TextOf(*max), "a");
    EXPECT_EQ(min->real, 1);
    EXPECT_EQ(diskMin->real, 1);
    EXPECT_EQ(Reports("Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n"), 1);
    EXPECT_EQ(Reports("Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n"), 1);
    EXPECT_EQ(Reports("Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n"), 1);

    // In release mode only a string met after a non-string best counts.
    g_RunnerOptions.argumentChecks = false;
    CDS_Grid stringFirst(2, 1);
    stringFirst.SetCell(0, 0, a);
    stringFirst.SetCell(1, 0, Real(1));
    Held quiet;
    DsGrid_GetMin(stringFirst, 0, 0, 1, 0, *quiet);
    EXPECT_EQ(quiet->real, 1);
    EXPECT_EQ(Reports("ds_grid_get_min called"), 1) << "no second warning";
    DsGrid_GetMin(mixed, 0, 0, 1, 0, *quiet);
    EXPECT_EQ(Reports("ds_grid_get_min called"), 2);

    // Nothing walked: the result is left as it was.
    Held untouched;
    DsGrid_GetMax(mixed, 5, 5, 9, 9, *untouched);
    DsGrid_GetDiskMin(mixed, -10, -10, 1, *untouched);
    EXPECT_TRUE(untouched->Is(ValueKind::Undefined));
}

TEST_F(GridTest, FindsTheFirstInWalkingOrder)
{
    CDS_Grid grid(4, 4);
    grid.SetCell(2, 0, Real(9));
    grid.SetCell(1, 3, Real(9));
    const GridFind found = DsGrid_FindValue(grid, 0, 0, 3, 3, Real(9));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.x, 1) << "x is the outer loop";
    EXPECT_EQ(found.y, 3);
    const GridFind inDisk = DsGrid_FindValueInDisk(grid, 2, 0, 0.5, Real(9.000000001));
    EXPECT_TRUE(inDisk.found);
    EXPECT_EQ(inDisk.x, 2);
    const GridFind outside = DsGrid_FindValueInDisk(grid, 0, 0, 1, Real(9));
    EXPECT_FALSE(outside.found);
    EXPECT_EQ(outside.y, -1);
    const GridFind offGrid = DsGrid_FindValue(grid, 10, 10, 20, 20, Real(0));
    EXPECT_FALSE(offGrid.found);
    EXPECT_EQ(offGrid.x, -1);
}

// The built-ins.

TEST_F(GridTest, SingleCellsAndTheBoundsLine)
{
    const int32_t g = NewGrid(3, 2);
    ASSERT_EQ(g, 0);
    Held(Call("ds_grid_set", {Real(g), Real(2), Real(1), Real(8)}));
    EXPECT_EQ(Reals(GridAt(g))[5], 8);
    EXPECT_EQ(CallReal("ds_grid_get", {Real(g), Real(2.9), Real(1)}), 8) << "coordinates truncate";
    Held(Call("ds_grid_set", {Real(g), Real(3), Real(0), Real(1)}));
    EXPECT_EQ(Reports("Grid 0, index out of bounds writing [3,0] - size is [3,2]\n"), 1);
    EXPECT_EQ(Reals(GridAt(g)), (std::vector<double>{0, 0, 0, 0, 0, 8}));

    // Every road outside the grid: edges, huge and NaN coordinates (NaN reads as 0).
    const struct {
        double x, y;
        bool inside;
    } coordinates[] = {{-1, 0, false}, {0, -1, false}, {3, 0, false},   {0, 2, false},  {1e12, 0, false},
                       {0, -1e12, false}, {INT32_MIN, 1, false}, {3, -1, false}, {kNaN, 1, true}, {2, kNaN, true}};
    for (const auto& c : coordinates) {
        ConsoleLines().clear();
        Held got(Call("ds_grid_get", {Real(g), Real(c.x), Real(c.y)}));
        Held(Call("ds_grid_set", {Real(g), Real(c.x), Real(c.y), Real(c.inside ? 0 : 1)}));
        Held(Call("ds_grid_add", {Real(g), Real(c.x), Real(c.y), Real(1)}));
        Held(Call("ds_grid_multiply", {Real(g), Real(c.x), Real(c.y), Real(0)}));
        Held post(Call("ds_grid_set_post", {Real(g), Real(c.x), Real(c.y), Real(c.inside ? 0 : 1)}));
        EXPECT_EQ(Reports("index out of bounds writing"), c.inside ? 0 : 5) << c.x << "," << c.y;
        EXPECT_EQ(got->Is(ValueKind::Undefined), !c.inside) << c.x << "," << c.y;
        EXPECT_EQ(post->Is(ValueKind::Undefined), !c.inside) << c.x << "," << c.y;
        GridAt(g).SetCell(2, 1, Real(8));
        EXPECT_EQ(Reals(GridAt(g)), (std::vector<double>{0, 0, 0, 0, 0, 8})) << c.x << "," << c.y;
    }
    EXPECT_EQ(MissingIndexReports(), 0);
}

// Arguments that are not plain reals within the int32 range, in the guarded and the release
// forms alike: each reads as the int32 getter reads it, naming the same cell for ds_grid_get and
// ds_grid_set.
TEST_F(GridTest, CellArgumentsOfEveryKindNameTheSameCellForGetAndSet)
{
    const int32_t other = NewGrid(2, 2);
    const int32_t g = NewGrid(3, 2);
    ASSERT_EQ(other, 0);
    ASSERT_EQ(g, 1);
    const double kInfinity = std::numeric_limits<double>::infinity();
    Text one("1"), two("2");
    const ScriptValue undefined = ScriptValue::MakeUndefined();
    const struct {
        const char* name;
        std::vector<ScriptValue> at;   // grid, x, y (fewer: too few arguments)
        int32_t grid, x, y;            // the cell named; grid -1: none
        size_t raised;
    } cases[] = {
        {"reals", {Real(g), Real(2), Real(1)}, g, 2, 1, 0},
        {"reals truncated toward zero", {Real(g + 0.9), Real(2.9), Real(-0.5)}, g, 2, 0, 0},
        {"texts", {one, two, one}, g, 2, 1, 0},
        {"a bool, an int32 and an int64",
         {ScriptValue::MakeBool(true), ScriptValue::MakeInt32(1), ScriptValue::MakeInt64(1)}, g, 1, 1, 0},
        {"NaN and the infinities read as 0", {Real(g), Real(kNaN), Real(kInfinity)}, g, 0, 0, 0},
        {"minus infinity as x", {Real(g), Real(-kInfinity), Real(1)}, g, 0, 1, 0},
        {"a NaN grid index is grid 0", {Real(kNaN), Real(1), Real(1)}, other, 1, 1, 0},
        {"an undefined x reads as 0 after the message", {Real(g), undefined, Real(1)}, g, 0, 1, 1},
        {"too few arguments", {Real(g), Real(1)}, -1, 0, 0, 0},
    };
    for (const bool guarded : {true, false}) {
        DataStructures_RebindGridHandlers(guarded);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (guarded ? ", guarded" : ", release"));
            Number(GridAt(other));
            Number(GridAt(g));
            BeginPassWithHandlers(guarded);   // the get's error and the set's each end the game
            value_test::RaisedMessages().clear();
            Held got(c.at.size() == 3 ? Call("ds_grid_get", {c.at[0], c.at[1], c.at[2]})
                                      : Call("ds_grid_get", {c.at[0], c.at[1]}));
            if (c.grid < 0) {
                EXPECT_TRUE(got->Is(ValueKind::Undefined));
                BeginPassWithHandlers(guarded);
                Held(Call("ds_grid_set", {c.at[0], c.at[1], Real(77)}));
                EXPECT_EQ(Reals(GridAt(g)), (std::vector<double>{0, 1, 2, 10, 11, 12}));
            } else {
                ASSERT_TRUE(got->Is(ValueKind::Real));
                EXPECT_EQ(got->real, c.x + 10 * c.y);
                BeginPassWithHandlers(guarded);
                Held(Call("ds_grid_set", {c.at[0], c.at[1], c.at[2], Real(77)}));
                EXPECT_EQ(GridAt(c.grid).Cell(c.x, c.y)->real, 77);
                GridAt(c.grid).SetCell(c.x, c.y, Real(c.x + 10 * c.y));
                EXPECT_EQ(Reals(GridAt(g)), (std::vector<double>{0, 1, 2, 10, 11, 12}));
                EXPECT_EQ(Reals(GridAt(other)), (std::vector<double>{0, 1, 10, 11}));
            }
            EXPECT_EQ(Raised().size(), 2 * c.raised);
            for (const std::string& message : Raised())
                EXPECT_NE(message.find("argument 2 incorrect type (5)"), std::string::npos) << message;
        }

        // A text stored over a number, read back, and a number stored over it: the cell holds a
        // count of the text while it keeps it, and a read hands out one more.
        SCOPED_TRACE(guarded ? "texts in cells, guarded" : "texts in cells, release");
        Text text("t");
        Held(Call("ds_grid_set", {Real(g), Real(1), Real(0), text}));
        EXPECT_EQ(text.held->str->refCount, 2);
        {
            Held got(Call("ds_grid_get", {Real(g), Real(1), Real(0)}));
            EXPECT_EQ(TextOf(*got), "t");
            EXPECT_EQ(text.held->str->refCount, 3);
        }
        Held(Call("ds_grid_set", {Real(g), Real(1), Real(0), Real(5)}));
        EXPECT_EQ(text.held->str->refCount, 1);
        EXPECT_EQ(GridAt(g).Cell(1, 0)->real, 5);
    }
    EXPECT_EQ(MissingIndexReports(), 0);
    EXPECT_EQ(Reports("index out of bounds"), 0);
}

// One cell takes values of every kind in turn through ds_grid_set, reals over reals and over
// counted values and the other way round: each store gives back what the cell held and counts what
// it takes (the texts' counts show it; AddressSanitizer sees a double release or a leak), and
// ds_grid_get hands out what the cell holds with a count of its own. Guarded and release forms.
TEST_F(GridTest, ValuesOfEveryKindReplaceEachOtherInACell)
{
    const int32_t g = NewGrid(3, 2);
    Text a("a"), b("b");
    const ScriptValue undefined = ScriptValue::MakeUndefined();
    const struct {
        const char* name;
        ScriptValue value;
    } steps[] = {
        {"a real over a real", Real(5)},
        {"a text over a real", a},
        {"the same text over itself", a},
        {"another text over a text", b},
        {"a real over a text", Real(6)},
        {"a text over a real again", a},
        {"a bool over a text", ScriptValue::MakeBool(true)},
        {"an int32 over a bool", ScriptValue::MakeInt32(3)},
        {"a text over an int32", b},
        {"undefined over a text", undefined},
        {"a real over undefined", Real(7)},
        {"an int64 over a real", ScriptValue::MakeInt64(9)},
        {"a real over an int64", Real(8)},
        {"a text to end with", a},
    };
    const auto counts = [&a, &b] { return std::make_pair(a.held->str->refCount, b.held->str->refCount); };
    for (const bool guarded : {true, false}) {
        DataStructures_RebindGridHandlers(guarded);
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.name) + (guarded ? ", guarded" : ", release"));
            Held(Call("ds_grid_set", {Real(g), Real(1), Real(1), step.value}));
            const ScriptValue& cell = *GridAt(g).Cell(1, 1);
            ExpectSameValue(step.value, cell);
            const bool holdsA = cell.Is(ValueKind::String) && cell.str == a.held->str;
            const bool holdsB = cell.Is(ValueKind::String) && cell.str == b.held->str;
            EXPECT_EQ(counts(), std::make_pair(1 + int32_t(holdsA), 1 + int32_t(holdsB)));
            {
                Held got(Call("ds_grid_get", {Real(g), Real(1), Real(1)}));
                ExpectSameValue(step.value, *got);
                EXPECT_EQ(counts(), std::make_pair(1 + 2 * int32_t(holdsA), 1 + 2 * int32_t(holdsB)));
            }
            EXPECT_EQ(counts(), std::make_pair(1 + int32_t(holdsA), 1 + int32_t(holdsB)));
            GridAt(g).SetCell(1, 1, Real(0));
            EXPECT_EQ(Reals(GridAt(g)), (std::vector<double>{0, 0, 0, 0, 0, 0})) << "another cell was written";
            GridAt(g).SetCell(1, 1, step.value);
        }
        GridAt(g).SetCell(1, 1, Real(0));
        EXPECT_EQ(counts(), std::make_pair(1, 1));
    }
    EXPECT_EQ(MissingIndexReports(), 0);
    EXPECT_EQ(Reports("index out of bounds"), 0);
}

// Coordinates at the edges of a 3 x 2 grid, whole and not, and reals beyond the int32 range that
// a conversion through a narrower or wider integer than the getter's could carry back inside the
// grid: a coordinate names the cell its truncation toward zero names, and anything else gives the
// bounds line with the coordinates as the int32 getter reads them (INT32_MIN beyond its range).
TEST_F(GridTest, CoordinatesAtTheEdgesNameTheCellsTheGetterReads)
{
    const int32_t g = NewGrid(3, 2);
    ASSERT_EQ(g, 0);
    const struct {
        double x, y;
        int32_t readX, readY;   // as the getter reads them
    } cases[] = {
        {-0.999, 0, 0, 0},
        {2.999, 1.999, 2, 1},
        {0.5, -0.5, 0, 0},
        {3, 0, 3, 0},
        {2, 2, 2, 2},
        {-1, 1, -1, 1},
        {1, -1.0001, 1, -1},
        {4294967297.0, 0, INT32_MIN, 0},      // 2^32 + 1: 1 once cut to 32 bits
        {0, 4294967296.5, 0, INT32_MIN},      // 2^32: 0 once cut to 32 bits
        {-4294967295.0, 1, INT32_MIN, 1},     // -2^32 + 1: 1 once cut to 32 bits
        {2147483648.0, 0, INT32_MIN, 0},
        {0x1p63, 0, INT32_MIN, 0},
        {-0x1p63, 0, INT32_MIN, 0},
        {1e300, 1, INT32_MIN, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Number(GridAt(g));
        ConsoleLines().clear();
        const bool inside = c.readX >= 0 && c.readX < 3 && c.readY >= 0 && c.readY < 2;
        Held got(Call("ds_grid_get", {Real(g), Real(c.x), Real(c.y)}));
        Held(Call("ds_grid_set", {Real(g), Real(c.x), Real(c.y), Real(-1)}));
        std::vector<double> expected{0, 1, 2, 10, 11, 12};
        if (inside) {
            ASSERT_TRUE(got->Is(ValueKind::Real));
            EXPECT_EQ(got->real, c.readX + 10 * c.readY);
            expected[size_t(c.readX + 3 * c.readY)] = -1;
        } else {
            EXPECT_TRUE(got->Is(ValueKind::Undefined));
        }
        EXPECT_EQ(Reals(GridAt(g)), expected);
        const std::string line = "Grid 0, index out of bounds writing [" + std::to_string(c.readX) + "," +
                                 std::to_string(c.readY) + "] - size is [3,2]\n";
        EXPECT_EQ(Reports(line), inside ? 0 : 2);
    }
    EXPECT_EQ(MissingIndexReports(), 0);
}

// A grid without storage (a size of 0 or below, at creation or after a resize) addresses no cell
// whatever its other size says; a grid with storage addresses 0 <= x < width, 0 <= y < height.
// Checked on the class, through the guarded built-ins (the bounds line gives the sizes as they
// were given) and through the release forms (position x + y * width within the storage).
TEST_F(GridTest, OnlyAGridWithStorageAddressesCells)
{
    const struct {
        int32_t width, height;
        bool resized;   // a 5 x 5 grid resized by the class, else created at that size
    } shapes[] = {{3, 2, false},         {-3, 2, false}, {2, -3, false}, {0, 4, false}, {4, 0, false},
                  {INT32_MIN, 1, false}, {1, 1, false},  {-3, 2, true},  {3, 2, true},  {0, 0, true}};
    const struct {
        int32_t x, y;
    } coordinates[] = {{0, 0},  {1, 1},  {2, 1},   {3, 0},         {0, 2},  {-1, 0},
                       {0, -1}, {-3, 1}, {2, -2}, {INT32_MAX, 0}, {-1, -1}, {4, 4}};
    for (const auto& shape : shapes) {
        const int32_t g = NewGrid(shape.resized ? 5 : shape.width, shape.resized ? 5 : shape.height);
        if (shape.resized)
            GridAt(g).Resize(shape.width, shape.height);
        Number(GridAt(g));
        const bool stored = shape.width > 0 && shape.height > 0;
        const int64_t cellCount = stored ? static_cast<int64_t>(shape.width) * shape.height : 0;
        for (const auto& c : coordinates) {
            SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                         (shape.resized ? " by resize" : "") + " at " + std::to_string(c.x) + "," +
                         std::to_string(c.y));
            const bool inside = stored && c.x >= 0 && c.y >= 0 && c.x < shape.width && c.y < shape.height;
            EXPECT_EQ(GridAt(g).Cell(c.x, c.y) != nullptr, inside);

            ConsoleLines().clear();
            Held got(Call("ds_grid_get", {Real(g), Real(c.x), Real(c.y)}));
            EXPECT_EQ(got->Is(ValueKind::Real), inside);
            if (inside) {
                EXPECT_EQ(got->real, c.x + 10 * c.y);
            }
            const std::string line = "Grid " + std::to_string(g) + ", index out of bounds writing [" +
                                     std::to_string(c.x) + "," + std::to_string(c.y) + "] - size is [" +
                                     std::to_string(shape.width) + "," + std::to_string(shape.height) + "]\n";
            EXPECT_EQ(Reports(line), inside ? 0 : 1);

            DataStructures_RebindGridHandlers(false);
            const int64_t position = c.x + static_cast<int64_t>(c.y) * shape.width;
            const bool held = position >= 0 && position < cellCount;
            Held unchecked(Call("ds_grid_get", {Real(g), Real(c.x), Real(c.y)}));
            EXPECT_EQ(unchecked->Is(ValueKind::Real), held);
            if (held) {
                EXPECT_EQ(unchecked->real, position % shape.width + 10 * (position / shape.width));
            }
            Held(Call("ds_grid_set", {Real(g), Real(c.x), Real(c.y), Real(-1)}));
            DataStructures_RebindGridHandlers(true);
            const std::vector<double> cells = Reals(GridAt(g));
            EXPECT_EQ(std::count(cells.begin(), cells.end(), -1.0), held ? 1 : 0);
            Number(GridAt(g));
        }
        Held(Call("ds_grid_destroy", {Real(g)}));
    }
    EXPECT_EQ(MissingIndexReports(), 0);
}

TEST_F(GridTest, SetPreAndSetPost)
{
    const int32_t g = NewGrid(2, 2);
    Text before("before"), after("after");
    Held(Call("ds_grid_set", {Real(g), Real(1), Real(1), before}));
    Held post(Call("ds_grid_set_post", {Real(g), Real(1), Real(1), after}));
    EXPECT_EQ(TextOf(*post), "before");
    Held pre(Call("ds_grid_set_pre", {Real(g), Real(0), Real(1), before}));
    EXPECT_EQ(TextOf(*pre), "before");
    Held got(Call("ds_grid_get", {Real(g), Real(1), Real(1)}));
    EXPECT_EQ(TextOf(*got), "after");
    EXPECT_EQ(after.held->str->refCount, 3);
}

TEST_F(GridTest, ReleaseModeChecksNothingYetStaysInsideTheStorage)
{
    const int32_t g = NewGrid(3, 2);
    DataStructures_RebindGridHandlers(false);
    Held(Call("ds_grid_set", {Real(g), Real(1), Real(1), Real(4)}));
    EXPECT_EQ(CallReal("ds_grid_get", {Real(g), Real(1), Real(1)}), 4);
    // Position x + y * width, x unchecked against the width: (3, 0) is cell (0, 1).
    Held(Call("ds_grid_set", {Real(g), Real(3), Real(0), Real(6)}));
    EXPECT_EQ(GridAt(g).Cell(0, 1)->real, 6);
    for (const double x : {-1.0, 6.0, 1e12, -1e12}) {
        Held(Call("ds_grid_set", {Real(g), Real(x), Real(0), Real(7)}));
        Held got(Call("ds_grid_get", {Real(g), Real(x), Real(0)}));
        EXPECT_TRUE(got->Is(ValueKind::Undefined)) << x;
    }
    Held(Call("ds_grid_set", {Real(g), Real(0), Real(INT32_MAX), Real(7)}));
    // NaN reads as 0, so x + y * width is 3 * 715827883, past the storage; the conversion's own
    // answer for NaN (INT32_MIN) would have landed on cell (1, 0).
    Held(Call("ds_grid_set", {Real(g), Real(kNaN), Real(715827883), Real(7)}));
    Held wrapped(Call("ds_grid_get", {Real(g), Real(kNaN), Real(715827883)}));
    EXPECT_TRUE(wrapped->Is(ValueKind::Undefined));
    Held(Call("ds_grid_set", {Real(g + 5), Real(0), Real(0), Real(7)}));
    Held dead(Call("ds_grid_get", {Real(-1), Real(0), Real(0)}));
    EXPECT_TRUE(dead->Is(ValueKind::Undefined));
    EXPECT_EQ(Reals(GridAt(g)), (std::vector<double>{0, 0, 0, 6, 4, 0}));
    EXPECT_EQ(MissingIndexReports(), 0);
    EXPECT_EQ(Reports("index out of bounds"), 0);

    DataStructures_RebindGridHandlers(true);
    Held(Call("ds_grid_get", {Real(g), Real(3), Real(0)}));
    EXPECT_EQ(Reports("index out of bounds"), 1);
}

// ds_grid_get and ds_grid_set called by id, as compiled code calls them, answer exactly as their
// handlers do when called on a copy of the arguments: the same result, the same cells, the same
// lines and messages, the same counts of a text, for the calls the call path answers in place
// (reals into and out of real cells) and for every other call, guarded and release forms alike.
TEST_F(GridTest, CalledByIdGetAndSetAnswerAsTheirHandlers)
{
    const int32_t g = NewGrid(3, 2);
    ASSERT_EQ(g, 0);
    Text text("t");
    const ScriptValue undefined = ScriptValue::MakeUndefined();
    const struct {
        const char* name;
        const char* builtin;
        std::vector<ScriptValue> arguments;
    } cases[] = {
        {"a real cell", "ds_grid_get", {Real(g), Real(2), Real(1)}},
        {"coordinates truncated", "ds_grid_get", {Real(g + 0.5), Real(1.9), Real(-0.5)}},
        {"a text cell", "ds_grid_get", {Real(g), Real(1), Real(0)}},
        {"outside the grid", "ds_grid_get", {Real(g), Real(3), Real(0)}},
        {"below the grid", "ds_grid_get", {Real(g), Real(0), Real(-1)}},
        {"no such grid", "ds_grid_get", {Real(4), Real(0), Real(0)}},
        {"NaN coordinates", "ds_grid_get", {Real(g), Real(kNaN), Real(1)}},
        {"a text coordinate", "ds_grid_get", {Real(g), text, Real(1)}},
        {"an undefined coordinate", "ds_grid_get", {Real(g), undefined, Real(1)}},
        {"too few arguments", "ds_grid_get", {Real(g), Real(1)}},
        {"one argument more", "ds_grid_get", {Real(g), Real(2), Real(0), Real(5)}},
        {"a real into a real cell", "ds_grid_set", {Real(g), Real(2), Real(1), Real(9)}},
        {"a real into a text cell", "ds_grid_set", {Real(g), Real(1), Real(0), Real(9)}},
        {"a text into a real cell", "ds_grid_set", {Real(g), Real(0), Real(1), text}},
        {"undefined into a real cell", "ds_grid_set", {Real(g), Real(0), Real(1), undefined}},
        {"a real outside the grid", "ds_grid_set", {Real(g), Real(0), Real(2), Real(9)}},
        {"a real into no grid", "ds_grid_set", {Real(-1), Real(0), Real(0), Real(9)}},
        {"a bool coordinate", "ds_grid_set", {Real(g), ScriptValue::MakeBool(true), Real(1), Real(9)}},
        {"three arguments", "ds_grid_set", {Real(g), Real(0), Real(1)}},
    };
    // What a call left behind: the result, every cell, the lines, the messages, the text's count.
    const auto outcome = [&](const ScriptValue& result) {
        std::string all = std::to_string(result.Kind()) + ":" + TextOf(result) + " | " + Texts(GridAt(g)) + " |";
        for (const std::string& line : ConsoleLines())
            all += " " + line;
        for (const std::string& message : Raised())
            all += " " + message;
        return all;
    };
    // Each call in a pass of its own: an error ends the game.
    // The pool then remembers grid g, as it does once a script has named it: the call by id is
    // answered in place where it can be.
    const auto start = [&](bool guarded) {
        BeginPassWithHandlers(guarded);
        Number(GridAt(g));
        GridAt(g).SetCell(1, 0, text);
        EXPECT_EQ(CallReal("ds_grid_width", {Real(g)}), 3);
        ConsoleLines().clear();
        value_test::RaisedMessages().clear();
    };
    for (const bool guarded : {true, false}) {
        DataStructures_RebindGridHandlers(guarded);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.builtin) + ", " + c.name + (guarded ? ", guarded" : ", release"));
            int32_t id = -1;
            ASSERT_TRUE(Code_Function_IdFromName(c.builtin, id));
            start(guarded);
            std::string byHandler;
            int32_t countByHandler = 0;
            {
                Held result(c.arguments.size() == 2   ? Call(c.builtin, {c.arguments[0], c.arguments[1]})
                            : c.arguments.size() == 3 ? Call(c.builtin, {c.arguments[0], c.arguments[1], c.arguments[2]})
                                                      : Call(c.builtin, {c.arguments[0], c.arguments[1],
                                                                         c.arguments[2], c.arguments[3]}));
                byHandler = outcome(*result);
                countByHandler = text.held->str->refCount;
            }
            start(guarded);
            std::vector<ScriptValue> values(c.arguments);
            std::vector<ScriptValue*> pointers;
            for (ScriptValue& value : values)
                pointers.push_back(&value);
            Held result;
            Builtin_CallById(nullptr, nullptr, &*result, static_cast<int32_t>(pointers.size()), id, pointers.data());
            EXPECT_EQ(outcome(*result), byHandler);
            EXPECT_EQ(text.held->str->refCount, countByHandler);
        }
    }
}

// The result of a call by id is released before anything is written to it, also when the call is
// answered in place, and it may be one of the call's own arguments.
TEST_F(GridTest, CalledByIdTheResultIsReleasedAndMayBeAnArgument)
{
    const int32_t g = NewGrid(3, 2);
    Number(GridAt(g));
    int32_t getId = -1, setId = -1;
    ASSERT_TRUE(Code_Function_IdFromName("ds_grid_get", getId));
    ASSERT_TRUE(Code_Function_IdFromName("ds_grid_set", setId));
    Text text("t");
    {
        Held result(text.held.v.RetainedCopy());
        ASSERT_EQ(text.held->str->refCount, 2);
        Held grid(Real(g)), x(Real(2)), y(Real(1));
        ScriptValue* arguments[] = {&*grid, &*x, &*y};
        Builtin_CallById(nullptr, nullptr, &*result, 3, getId, arguments);
        ASSERT_TRUE(result->Is(ValueKind::Real));
        EXPECT_EQ(result->real, 12);
        EXPECT_EQ(text.held->str->refCount, 1) << "the text the result held is given back";
    }
    // get: the result is the y argument; set: the result is the value stored.
    Held grid(Real(g)), x(Real(1)), y(Real(1)), value(Real(40));
    ScriptValue* getArguments[] = {&*grid, &*x, &*y};
    Builtin_CallById(nullptr, nullptr, &*y, 3, getId, getArguments);
    ASSERT_TRUE(y->Is(ValueKind::Real));
    EXPECT_EQ(y->real, 11);
    y->real = 0;
    ScriptValue* setArguments[] = {&*grid, &*x, &*y, &*value};
    Builtin_CallById(nullptr, nullptr, &*value, 4, setId, setArguments);
    EXPECT_EQ(GridAt(g).Cell(1, 0)->real, 40);
    EXPECT_TRUE(value->Is(ValueKind::Undefined));
    EXPECT_EQ(Reports("index out of bounds"), 0);
}

// The road RealCalledById takes: by id, as compiled code calls (the in-place forms), through the
// row's handler on a copy of the arguments, as the interpreter calls, or asking the row's quick form
// first with the arguments where they are, as the interpreter's loop does for a run of pushes of
// locals (the handler taking the calls the form does not answer).
enum class CellCallRoad { ById, ByHandler, QuickFormFirst };
CellCallRoad g_cellCallRoad = CellCallRoad::ById;

// One call by id, as compiled code makes it (or by another road, above): the result, or kNotAReal
// when it is not a real.
double RealCalledById(int32_t id, std::vector<ScriptValue> arguments)
{
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& value : arguments)
        pointers.push_back(&value);
    Held result;
    const int32_t count = static_cast<int32_t>(pointers.size());
    const BuiltinFunction& row = *Code_Function_Row(id);
    if (g_cellCallRoad == CellCallRoad::ById) {
        Builtin_CallById(nullptr, nullptr, &*result, count, id, pointers.data());
    } else {
        *result = ScriptValue::MakeReal(0);   // as the interpreter gives a handler its result
        const auto argument = [&](int32_t i) -> const ScriptValue& { return *pointers[std::min(i, count - 1)]; };
        const bool asked = g_cellCallRoad == CellCallRoad::QuickFormFirst && count >= row.argumentCount;
        EXPECT_TRUE(!asked || row.quick != nullptr) << row.name << " has no quick form";
        if (!asked || row.quick == nullptr || !row.quick(&*result, argument(0), argument(1), argument(2), argument(3)))
            builtin_call::CallHandler(row, nullptr, nullptr, &*result, count, pointers.data());
    }
    return result->Is(ValueKind::Real) ? result->real : kNotAReal;
}

// Runs `body` on every road of RealCalledById, the road named in the trace.
template <typename Body>
void OnEachCellCallRoad(Body body)
{
    for (const CellCallRoad road : {CellCallRoad::ById, CellCallRoad::ByHandler, CellCallRoad::QuickFormFirst}) {
        SCOPED_TRACE(road == CellCallRoad::ById ? "by id" : road == CellCallRoad::ByHandler ? "by the handler" : "quick form first");
        g_cellCallRoad = road;
        body();
        g_cellCallRoad = CellCallRoad::ById;
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// On every road, the cell get and set follow the grid pool through its changes: a destroyed grid is
// not reached (the guarded forms report its index, the release forms do nothing), a NaN index
// with the very bits the pool keeps while it remembers nothing is read as index 0 as the getter
// reads it, and a grid made again in an index is the one reached, with its own size.
TEST_F(GridTest, CalledByIdGetAndSetFollowTheGridsOfAnIndex)
{
    OnEachCellCallRoad([&] {
        int32_t getId = -1, setId = -1;
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_get", getId));
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_set", setId));
        const double forgottenNaN = std::bit_cast<double>(uint64_t{0x7FF8000000000000});
        for (const bool guarded : {true, false}) {
            SCOPED_TRACE(guarded ? "guarded" : "release");
            DataStructures_RebindGridHandlers(guarded);
            const int32_t first = NewGrid(2, 2);
            const int32_t second = NewGrid(3, 1);
            ASSERT_EQ(first, 0);
            Number(GridAt(first));
            Number(GridAt(second));
            EXPECT_EQ(RealCalledById(getId, {Real(first), Real(1), Real(1)}), 11);
            EXPECT_EQ(RealCalledById(getId, {Real(second), Real(2), Real(0)}), 2);

            // The second grid goes: the pool remembers nothing, and the NaN of those bits names grid 0.
            Held(Call("ds_grid_destroy", {Real(second)}));
            EXPECT_EQ(RealCalledById(getId, {Real(forgottenNaN), Real(1), Real(0)}), 1);
            RealCalledById(setId, {Real(forgottenNaN), Real(0), Real(1), Real(42)});
            EXPECT_EQ(GridAt(first).Cell(0, 1)->real, 42);
            EXPECT_EQ(CallReal("ds_grid_width", {Real(forgottenNaN)}), 2);
            EXPECT_EQ(MissingIndexReports(), 0);

            // A destroyed grid named again by its real index, just after it was reached that way.
            EXPECT_EQ(RealCalledById(getId, {Real(first), Real(1), Real(1)}), 11);
            Held(Call("ds_grid_destroy", {Real(first)}));
            EXPECT_EQ(RealCalledById(getId, {Real(first), Real(1), Real(1)}), kNotAReal);
            RealCalledById(setId, {Real(first), Real(0), Real(0), Real(5)});
            EXPECT_EQ(MissingIndexReports(), guarded ? 2 : 0);

            // A larger grid made again in index 0: its cells, its bounds.
            ASSERT_EQ(NewGrid(3, 3), first);
            RealCalledById(setId, {Real(first), Real(2), Real(2), Real(7)});
            EXPECT_EQ(RealCalledById(getId, {Real(first), Real(2), Real(2)}), 7);
            EXPECT_EQ(Reals(GridAt(first)), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 7}));
            EXPECT_EQ(Reports("index out of bounds"), 0);
            // x past the width: the guarded get prints the bounds line, the release get reads position
            // 3 + 1 * 3, cell (0, 2).
            EXPECT_EQ(RealCalledById(getId, {Real(first), Real(3), Real(1)}), guarded ? kNotAReal : 0);
            EXPECT_EQ(Reports("Grid 0, index out of bounds writing [3,1] - size is [3,3]"), guarded ? 1 : 0);
            Held(Call("ds_grid_destroy", {Real(first)}));
            ConsoleLines().clear();
            value_test::RaisedMessages().clear();
        }
    });
}

// On every road, with two grids named in turn, every call answers from the grid its own index
// names, whichever grid the pool remembers from the call before: coordinates inside one grid and
// outside the other tell them apart (the guarded forms print the named grid's bounds line, the
// release forms read position x + y * width of the named grid).
TEST_F(GridTest, CalledByIdTwoGridsNamedInTurnAnswerEachFromItsOwnCells)
{
    OnEachCellCallRoad([&] {
        int32_t getId = -1, setId = -1;
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_get", getId));
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_set", setId));
        const ScriptValue yes = ScriptValue::MakeBool(true);
        const struct {
            int32_t grid;   // 0: 3 x 1, cells 0 1 2; 1: 1 x 3, cells 0 10 20
            ScriptValue x, y;
            double guarded, release;   // the result, kNotAReal when it is no real
            const char* boundsLine;    // guarded only
        } cases[] = {
            {0, Real(2), Real(0), 2, 2, nullptr},
            {1, Real(0), Real(2), 20, 20, nullptr},
            {0, Real(0), Real(1), kNotAReal, kNotAReal, "Grid 0, index out of bounds writing [0,1] - size is [3,1]"},
            {1, Real(0), Real(1.7), 10, 10, nullptr},
            {1, Real(2), Real(0), kNotAReal, 20, "Grid 1, index out of bounds writing [2,0] - size is [1,3]"},
            {0, Real(1), Real(-0.5), 1, 1, nullptr},
            {1, Real(0), yes, 10, 10, nullptr},
            {0, yes, Real(0), 1, 1, nullptr},
            {1, Real(0), Real(3), kNotAReal, kNotAReal, "Grid 1, index out of bounds writing [0,3] - size is [1,3]"},
            {0, Real(2), Real(0), 2, 2, nullptr},
        };
        for (const bool guarded : {true, false}) {
            BeginPassWithHandlers(guarded);
            ASSERT_EQ(NewGrid(3, 1), 0);
            ASSERT_EQ(NewGrid(1, 3), 1);
            Number(GridAt(0));
            Number(GridAt(1));
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(guarded ? "guarded" : "release") + ", grid " + std::to_string(c.grid) + " at " +
                             TextOf(c.x) + ", " + TextOf(c.y));
                ConsoleLines().clear();
                EXPECT_EQ(RealCalledById(getId, {Real(c.grid), c.x, c.y}), guarded ? c.guarded : c.release);
                EXPECT_EQ(Reports("index out of bounds"), guarded && c.boundsLine != nullptr ? 1 : 0);
                if (guarded && c.boundsLine != nullptr) {
                    EXPECT_EQ(Reports(c.boundsLine), 1);
                }
            }
            // Sets in turn: each lands in the grid its index names.
            RealCalledById(setId, {Real(1), Real(0), Real(1), Real(55)});
            RealCalledById(setId, {Real(0), Real(1), Real(0), Real(66)});
            RealCalledById(setId, {Real(1), Real(0), Real(2), Real(77)});
            RealCalledById(setId, {Real(0), Real(2), Real(0), Real(88)});
            EXPECT_EQ(Reals(GridAt(0)), (std::vector<double>{0, 66, 88}));
            EXPECT_EQ(Reals(GridAt(1)), (std::vector<double>{0, 55, 77}));
            EXPECT_EQ(MissingIndexReports(), 0);
            Held(Call("ds_grid_destroy", {Real(0)}));
            Held(Call("ds_grid_destroy", {Real(1)}));
        }
    });
}

// A call by id or by the handler made while no library pass lives answers as the handler does
// then (a pass is begun, its pools are empty): nothing of the ended pass's grids is reached,
// though the pool remembered one of them.
TEST_F(GridTest, CalledByIdWithNoPassLivingReachesNoGridOfTheEndedPass)
{
    OnEachCellCallRoad([&] {
        int32_t getId = -1, setId = -1;
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_get", getId));
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_set", setId));
        for (const bool guarded : {true, false}) {
            SCOPED_TRACE(guarded ? "guarded" : "release");
            BeginPassWithHandlers(guarded);
            ASSERT_EQ(NewGrid(2, 2), 0);
            Number(GridAt(0));
            Held grid(Real(0)), x(Real(1)), y(Real(1)), value(Real(9));
            ScriptValue* getArguments[] = {&*grid, &*x, &*y};
            ScriptValue* setArguments[] = {&*grid, &*x, &*y, &*value};
            {
                Held result;
                Builtin_CallById(nullptr, nullptr, &*result, 3, getId, getArguments);
                ASSERT_TRUE(result->Is(ValueKind::Real));
                ASSERT_EQ(result->real, 11);
            }
            LibraryPass_End();
            ConsoleLines().clear();
            {
                Held result;
                Builtin_CallById(nullptr, nullptr, &*result, 3, getId, getArguments);
                EXPECT_TRUE(result->Is(ValueKind::Undefined));
            }
            LibraryPass_End();
            {
                Held result(Real(3));
                Builtin_CallById(nullptr, nullptr, &*result, 4, setId, setArguments);
                EXPECT_TRUE(result->Is(ValueKind::Undefined));
            }
            EXPECT_EQ(MissingIndexReports(), guarded ? 2 : 0);
            EXPECT_FALSE(DataStructures_Get().gridPool.IsLive(0));
        }
    });
}

// A grid pool other than the living pass's (one a piece of code keeps for itself) names its own
// grids by the same real indices: a look-up in it, set or get of a cell, destroying its grid,
// leaves the cell built-ins called by id or by the handler reaching the pass's grid of that
// index, however often.
TEST_F(GridTest, CalledByIdAnotherGridPoolsLookUpsReachNoneOfItsGrids)
{
    OnEachCellCallRoad([&] {
        int32_t getId = -1, setId = -1;
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_get", getId));
        ASSERT_TRUE(Code_Function_IdFromName("ds_grid_set", setId));
        for (const bool guarded : {true, false}) {
            SCOPED_TRACE(guarded ? "guarded" : "release");
            BeginPassWithHandlers(guarded);
            ASSERT_EQ(NewGrid(3, 1), 0);
            Number(GridAt(0));
            DsPool<CDS_Grid> own;
            ASSERT_EQ(own.Add(new CDS_Grid(3, 1)), 0);
            own.Get(0)->Clear(Real(-5));
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(RealCalledById(getId, {Real(0), Real(2), Real(0)}), 2);
                ASSERT_NE(own.GetByReal(Real(0)), nullptr);
                EXPECT_EQ(RealCalledById(getId, {Real(0), Real(1), Real(0)}), round == 0 ? 1 : 40);
                RealCalledById(setId, {Real(0), Real(1), Real(0), Real(40 + round)});
                EXPECT_EQ(own.GetByReal(Real(0))->Cell(1, 0)->real, -5);
            }
            EXPECT_EQ(Reals(GridAt(0)), (std::vector<double>{0, 41, 2}));
            own.DestroyAll();
            EXPECT_EQ(RealCalledById(getId, {Real(0), Real(1), Real(0)}), 41);
            EXPECT_EQ(MissingIndexReports(), 0);
            EXPECT_EQ(Reports("index out of bounds"), 0);
            Held(Call("ds_grid_destroy", {Real(0)}));
        }
    });
}

// ds_grid_get and ds_grid_set answer the cells of the grid the pool remembers on a quick road and
// ask the pool for any other index. Each case's calls run twice: with each grid's index the same
// real every time, and with every index a real of new bits that truncates to it, so that no call
// finds the pool's memory. The answers, the cells, the bounds lines, the messages, the texts'
// counts and the blocks given back must agree, and match the case's literal answers.
TEST_F(GridTest, CellCallsAnswerAlikeWhetherOrNotThePoolRemembersTheirGrid)
{
    // A step is "get g x y", "set g x y value", "destroy g" or "create g width height"; g is a (made
    // 3 x 2 at the start) or b (2 x 3); a value is a number, s:<text> (one record per text for the
    // run), i64:<n> or u (undefined).
    const auto describe = [](const ScriptValue& value) {
        char text[64];
        switch (value.kindWord) {
        case ValueKind::Undefined: return std::string("-");
        case ValueKind::Real: std::snprintf(text, sizeof text, "%.17g", value.real); return std::string(text);
        case ValueKind::String: return "'" + TextOf(value) + "'";
        case ValueKind::Int64:
            std::snprintf(text, sizeof text, "i64:%lld", static_cast<long long>(value.i64));
            return std::string(text);
        default: std::snprintf(text, sizeof text, "kind%u", value.kindWord); return std::string(text);
        }
    };
    const auto run = [&](const std::vector<std::string>& steps, bool remembered) {
        std::vector<std::pair<std::string, std::unique_ptr<Held>>> texts;
        int32_t grids[2] = {NewGrid(3, 2), NewGrid(2, 3)};
        int fraction = 0;
        const auto index = [&](const std::string& name) {
            const double whole = grids[name == "b" ? 1 : 0];
            fraction = fraction % 7 + 1;
            return Real(remembered ? whole : whole + fraction / 8.0);
        };
        const auto value = [&](const std::string& word) -> ScriptValue {
            if (word == "u")
                return ScriptValue::MakeUndefined();
            if (word.rfind("s:", 0) == 0) {
                for (const auto& [known, held] : texts)
                    if (known == word)
                        return held->v;
                texts.emplace_back(word, std::make_unique<Held>(word.substr(2).c_str()));
                return texts.back().second->v;
            }
            if (word.rfind("i64:", 0) == 0)
                return ScriptValue::MakeInt64(std::stoll(word.substr(4)));
            return Real(std::stod(word));
        };
        std::string answers;
        for (const std::string& step : steps) {
            std::istringstream in(step);
            std::string op, g, a, b, v;
            in >> op >> g >> a >> b >> v;
            if (op == "get")
                answers += describe(*Held(Call("ds_grid_get", {index(g), Real(std::stod(a)), Real(std::stod(b))})));
            else if (op == "set")
                answers += describe(
                    *Held(Call("ds_grid_set", {index(g), Real(std::stod(a)), Real(std::stod(b)), value(v)})));
            else if (op == "destroy")
                answers += describe(*Held(Call("ds_grid_destroy", {index(g)})));
            else if (op == "create")
                answers += std::to_string(grids[g == "b" ? 1 : 0] = NewGrid(std::stoi(a), std::stoi(b)));
            else
                ADD_FAILURE() << "no such step: " << step;
            answers += " ";
        }
        answers += "|";
        for (const int32_t grid : grids) {
            const CDS_Grid* live = DataStructures_Get().gridPool.Get(grid);
            answers += " ";
            for (int32_t y = 0; live != nullptr && y < live->Height(); ++y)
                for (int32_t x = 0; x < live->Width(); ++x)
                    answers += describe(*live->Cell(x, y)) + (x + 1 < live->Width() ? "," : ";");
        }
        answers += " |";
        for (const auto& [text, held] : texts) answers += " " + text + " x" + std::to_string(held->v.str->refCount - 1);
        for (const int32_t grid : grids) Held(Call("ds_grid_destroy", {Real(grid)}));
        return answers;
    };
    const struct {
        const char* name;
        std::vector<std::string> steps;
        const char* expected;
        int boundsLines, missingIndex;
    } cases[] = {
        {"a real cell read and written", {"set a 1 1 5", "get a 1 1", "set a 1 1 6.5", "get a 1 1", "get a 0 0"},
         "- 5 - 6.5 0 | 0,0,0;0,6.5,0; 0,0;0,0;0,0; |", 0, 0},
        {"two grids in turn",
         {"set a 0 0 1", "set b 0 0 2", "get a 0 0", "get b 0 0", "set a 2 1 3", "get b 1 2", "set b 1 2 4",
          "get a 2 1", "get b 1 2"},
         "- - 1 2 - 0 - 3 4 | 1,0,0;0,0,3; 2,0;0,0;0,4; |", 0, 0},
        {"texts and int64s in cells and over them",
         {"set a 1 0 s:t", "get a 1 0", "set a 1 0 i64:4", "get a 1 0", "set a 1 0 s:t", "set b 0 2 s:t", "get b 0 2",
          "set b 0 2 u", "set a 1 0 7", "set b 1 1 s:t", "set a 2 1 s:u"},
         "- 't' - i64:4 - - 't' - - - - | 0,7,0;0,0,'u'; 0,0;0,'t';-,0; | s:t x1 s:u x1", 0, 0},
        {"coordinates outside each grid", {"get a 3 0", "set a 0 2 1", "get b 2 0", "get b 1 2", "set a -1 0 1"},
         "- - - 0 - | 0,0,0;0,0,0; 0,0;0,0;0,0; |", 4, 0},
        {"a grid destroyed and its index made again",
         {"set a 1 1 5", "destroy a", "get a 1 1", "set a 1 1 6", "get b 1 1", "create a 2 2", "get a 1 1",
          "set a 1 1 7", "get a 1 1"},
         "- - - - 0 0 0 - 7 | 0,0;0,7; 0,0;0,0;0,0; |", 0, 2},
    };
    // The pool's slot table, made by its first grid, stays.
    Held(Call("ds_grid_destroy", {Real(NewGrid(1, 1))}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answers[2], lines[2];
        for (const bool remembered : {true, false}) {
            ConsoleLines().clear();
            const uint64_t blocks = value_test::BlocksInUse();
            answers[remembered] = run(c.steps, remembered);
            EXPECT_EQ(value_test::BlocksInUse(), blocks) << (remembered ? "remembered" : "asked of the pool");
            for (const std::string& line : ConsoleLines()) lines[remembered] += line;
            EXPECT_EQ(Reports("index out of bounds"), c.boundsLines);
            EXPECT_EQ(MissingIndexReports(), c.missingIndex);
        }
        EXPECT_EQ(answers[true], answers[false]);
        EXPECT_EQ(answers[true], c.expected);
        EXPECT_EQ(lines[true], lines[false]);
    }
    EXPECT_TRUE(value_test::RaisedMessages().empty());
}

TEST_F(GridTest, WholeGridBuiltins)
{
    const int32_t big = NewGrid(5, 5);
    const int32_t small = NewGrid(2, 2);
    Held(Call("ds_grid_clear", {Real(big), Real(3)}));
    Held(Call("ds_grid_copy", {Real(small), Real(big)}));
    EXPECT_EQ(CallReal("ds_grid_width", {Real(small)}), 5);
    EXPECT_EQ(CallReal("ds_grid_height", {Real(small)}), 5);
    EXPECT_EQ(CallReal("ds_grid_get_sum", {Real(small), Real(0), Real(0), Real(4), Real(4)}), 75);
    Held(Call("ds_grid_resize", {Real(small), Real(2), Real(3)}));
    EXPECT_EQ(CallReal("ds_grid_get_mean", {Real(small), Real(-9), Real(-9), Real(9), Real(9)}), 3);
    EXPECT_EQ(CallReal("ds_grid_get_disk_sum", {Real(small), Real(0), Real(0), Real(1)}), 9);
    Held(Call("ds_grid_set_region", {Real(small), Real(0), Real(0), Real(1), Real(0), Real(1)}));
    Held(Call("ds_grid_add_disk", {Real(small), Real(0), Real(2), Real(0), Real(4)}));
    EXPECT_EQ(Reals(GridAt(small)), (std::vector<double>{1, 1, 3, 3, 7, 3}));
    EXPECT_EQ(CallReal("ds_grid_value_x", {Real(small), Real(0), Real(0), Real(1), Real(2), Real(7)}), 0);
    EXPECT_EQ(CallReal("ds_grid_value_y", {Real(small), Real(0), Real(0), Real(1), Real(2), Real(7)}), 2);
    EXPECT_EQ(CallReal("ds_grid_value_disk_exists", {Real(small), Real(1), Real(0), Real(0.5), Real(7)}), 0);
    EXPECT_EQ(CallReal("ds_grid_get_max", {Real(small), Real(0), Real(0), Real(1), Real(2)}), 7);
    Held(Call("ds_grid_sort", {Real(small), Real(0), Real(0)}));
    EXPECT_EQ(Reals(GridAt(small)), (std::vector<double>{7, 3, 3, 3, 1, 1}));

    Held(Call("ds_grid_destroy", {Real(small)}));
    EXPECT_EQ(CallReal("ds_grid_width", {Real(small)}), 0);
    EXPECT_EQ(MissingIndexReports(), 1);
    Held(Call("ds_grid_destroy", {Real(small)}));
    EXPECT_EQ(MissingIndexReports(), 2);
    Held(Call("ds_grid_set_grid_region", {Real(big), Real(small), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0)}));
    EXPECT_EQ(MissingIndexReports(), 3);
}

TEST_F(GridTest, ResizeToNothingIsFatal)
{
    const int32_t g = NewGrid(2, 2);
    Held(Call("ds_grid_resize", {Real(g), Real(0), Real(3)}));
    EXPECT_TRUE(ErrorState_Get().endedByError);
    EXPECT_NE(Error_LastText().find("Error: Can not resize a grid with a dimension of <=0"), std::string::npos);
    EXPECT_EQ(GridAt(g).Width(), 2);
}

// Sizes whose cells no memory block can hold (their byte count even beyond size_t) end the process
// as running out of memory does, never with a short block.
TEST_F(GridTest, SizeBeyondMemoryIsTheOutOfMemoryEnd)
{
    EXPECT_EXIT(DsGrid_Create(100000, 100000), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(DsGrid_Create(INT32_MAX, INT32_MAX), ::testing::ExitedWithCode(255), "");
    CDS_Grid grid(2, 2);
    EXPECT_EXIT(grid.Resize(INT32_MAX, 3), ::testing::ExitedWithCode(255), "");
}

// Negative sizes pass to the grid unchecked; every operation then finds no cell.
TEST_F(GridTest, NegativeSizesHoldNoCells)
{
    const int32_t g = NewGrid(-2, -3);
    EXPECT_EQ(CallReal("ds_grid_width", {Real(g)}), -2);
    EXPECT_EQ(GridAt(g).CellCount(), 0);
    Held(Call("ds_grid_set", {Real(g), Real(0), Real(0), Real(1)}));
    Held(Call("ds_grid_set_region", {Real(g), Real(-5), Real(-5), Real(5), Real(5), Real(1)}));
    Held(Call("ds_grid_set_disk", {Real(g), Real(0), Real(0), Real(9), Real(1)}));
    Held(Call("ds_grid_shuffle", {Real(g)}));
    Held(Call("ds_grid_sort", {Real(g), Real(0), Real(1)}));
    EXPECT_EQ(CallReal("ds_grid_get_sum", {Real(g), Real(-5), Real(-5), Real(5), Real(5)}), 0);
    const int32_t other = NewGrid(2, 2);
    Held(Call("ds_grid_set_grid_region", {Real(other), Real(g), Real(0), Real(0), Real(5), Real(5), Real(0), Real(0)}));
    Held(Call("ds_grid_set_grid_region", {Real(g), Real(other), Real(0), Real(0), Real(5), Real(5), Real(0), Real(0)}));
    Held text(Call("ds_grid_write", {Real(g)}));
    EXPECT_EQ(TextOf(*text), HexWords({602, -2, -3}));
    EXPECT_EQ(Reports("index out of bounds writing [0,0] - size is [-2,-3]"), 1);
}

}  // namespace
