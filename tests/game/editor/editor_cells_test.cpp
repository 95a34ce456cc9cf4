// The group holders' cell walks: EachTrueCell visits the true cells row by row, and by column within
// a row, whatever the array's shape (short columns, cells of other kinds, bounds past the array),
// and ReadRealCells reads a grid of cells as CellIn reads each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "editor_world.h"
#include "game/editor/editor_holders.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace slot = instance_slot;
using editor_holders::Holder;

using Visits = std::vector<std::pair<int32_t, int32_t>>;

// One cell written: a real, a text, or true (a bool).
struct Written {
    int32_t column, row;
    // Selects the member that counts: value for Real, text for Text, and neither for Bool, which
    // is written as true whatever value holds.
    enum { Real, Text, Bool } kind;
    double value;
    const char* text;
};

struct WalkCase {
    const char* name;
    std::vector<Written> cells;
    // Doubles, because the walk accepts fractional bounds and bounds larger than the array.
    double columns, rows;
};

// The walk as the editors' loops make it, cell by cell across the columns.
Visits LoopVisits(const CountedArray* cells, double columns, double rows)
{
    // The reference result for the walk under test. The array's own rows serve as the walk's
    // columns, so rowCount limits the column and each row's length limits the row.
    Visits visits;
    if (!cells) return visits;
    for (int32_t row = 0; row < Holder::WholeCount(rows); ++row)
        for (int32_t column = 0; column < std::min(Holder::WholeCount(columns), cells->rowCount); ++column) {
            // Skips rather than ends the row, since a later column may be longer than this one.
            if (row >= cells->rows[column].length) continue;
            const ScriptValue& cell = cells->rows[column].values[row];
            // A real is taken directly and other kinds are converted first. A real of 0.5 does not
            // count as true, which the "no cell true" case relies on.
            if (Real_IsTrue(cell.Is(ValueKind::Real) ? cell.real : Cell_Real(cell))) visits.emplace_back(column, row);
        }
    return visits;
}

// Supplies an editor world per test and a group whose cells can be set at will. The group is the
// same one on each call of GroupWith, so a later call also changes what an earlier Holder reads.
class EditorCells : public ::testing::Test {
protected:
    // A group holder of the wall editor with its `xx` array replaced by the case's cells.
    CInstance* GroupWith(const std::vector<Written>& cells)
    {
        // Goes from the rectangle editor to its first layer and on to that layer's first group, by
        // the ids kept in their arrays.
        const double layer = Cell_ElementReal(Self_Cell(world.rectangle, slot::layer), ArrayIndex_Pack(0, 0));
        const double id = Target_Get(layer, slot::group, ArrayIndex_Pack(0, 0)).Real();
        CInstance* group = Instance_FindById(int32_t(id));
        ScriptValue& array = Self_Cell(group, slot::xx);
        // Overwrites the old array with a plain number, so that none of its cells or lengths carry
        // over into the case; the element writes below build a new one.
        Cell_Set(array, 0.0);
        for (const Written& cell : cells) {
            const int32_t index = ArrayIndex_Pack(cell.column, cell.row);
            if (cell.kind == Written::Text) Cell_SetElement(array, index, cell.text);
            else if (cell.kind == Written::Bool) Cell_SetElement(array, index, ScriptValue::MakeBool(true));
            else Cell_SetElement(array, index, cell.value);
        }
        return group;
    }

    editor_kit::EditorWorld world{1, 1, 320, 180};
};

// Runs the holder's walk against the plain loops over arrays of awkward shape, then over a full
// grid where the order can be stated directly.
TEST_F(EditorCells, TheWalkVisitsTheTrueCellsInTheLoopsOrder)
{
    const std::vector<WalkCase> cases = {
        {"no cell true", {{9, 5, Written::Real, 0.0, nullptr}, {0, 0, Written::Real, 0.5, nullptr}}, 10, 6},
        {"the last row only", {{3, 5, Written::Real, 1.0, nullptr}, {8, 5, Written::Real, 0.51, nullptr}}, 10, 6},
        {"columns of other lengths",
         {{0, 7, Written::Real, 1.0, nullptr}, {2, 1, Written::Real, 1.0, nullptr}, {5, 3, Written::Real, 2.0, nullptr},
          {1, 7, Written::Real, -1.0, nullptr}},
         10, 8},
        {"texts and a bool",
         {{1, 1, Written::Text, 0, "1"}, {2, 1, Written::Text, 0, "0"}, {0, 2, Written::Bool, 0, nullptr},
          {3, 0, Written::Real, 1.0, nullptr}, {3, 3, Written::Text, 0, "x"}},
         5, 4},
        {"bounds past the array and in parts",
         {{0, 0, Written::Real, 1.0, nullptr}, {6, 9, Written::Real, 1.0, nullptr}, {6, 2, Written::Real, 1.0, nullptr}},
         40.5, 22.5},
        {"bounds that leave cells out", {{4, 4, Written::Real, 1.0, nullptr}, {1, 1, Written::Real, 1.0, nullptr}}, 4, 4},
    };
    for (const WalkCase& c : cases) {
        CInstance* group = GroupWith(c.cells);
        const Holder holder(double(group->id));
        // Taken from the very array the holder walks, so a difference can only come from the
        // walking. With bounds of 4 by 4, for instance, the cell at 4, 4 falls outside and only 1,
        // 1 is visited.
        const Visits expected = LoopVisits(holder.Array(slot::xx), c.columns, c.rows);
        Visits visits;
        // The callback receives doubles; they are turned back into whole indices to compare with
        // the loops' pairs.
        holder.EachTrueCell(slot::xx, c.columns, c.rows, [&](double column, double row) { visits.emplace_back(int32_t(column), int32_t(row)); });
        EXPECT_EQ(visits, expected) << c.name;
        // Two walks known outright, besides the loops' own.
        if (std::string(c.name) == "no cell true") {
            EXPECT_TRUE(visits.empty());
        }
        if (std::string(c.name) == "texts and a bool") {
            // Row order puts 3, 0 first although it was written fourth. The text "1" and the bool
            // count as true; "0" and "x" do not.
            EXPECT_EQ(visits, (Visits{{3, 0}, {1, 1}, {0, 2}}));
        }
    }
    // A full grid.
    std::vector<Written> full;
    for (int32_t column = 0; column < 12; ++column)
        for (int32_t row = 0; row < 7; ++row) full.push_back({column, row, Written::Real, 1.0, nullptr});
    const Holder holder(double(GroupWith(full)->id));
    Visits visits;
    holder.EachTrueCell(slot::xx, 12, 7, [&](double column, double row) { visits.emplace_back(int32_t(column), int32_t(row)); });
    // 12 columns of 7 rows. Fatal, because the two checks below index into the list.
    ASSERT_EQ(visits.size(), size_t(84));
    // The second visit moves one column on, and the thirteenth starts the next row; a walk down
    // the columns would give 0, 1 second.
    EXPECT_EQ(visits[1], std::make_pair(1, 0));
    EXPECT_EQ(visits[12], std::make_pair(0, 1));
}

TEST_F(EditorCells, ReadingAGridGivesWhatEachCellReadsAndStopsAtACellThatIsNoReal)
{
    // Columns 1 and 3 are left unwritten and column 5 lies past the last written one, so the grid
    // has gaps inside the array as well as beyond it.
    const std::vector<Written> cells = {{0, 3, Written::Real, 7.5, nullptr}, {2, 0, Written::Real, -2.0, nullptr},
                                        {2, 5, Written::Real, 9.0, nullptr}, {4, 1, Written::Real, 3.0, nullptr}};
    const Holder holder(double(GroupWith(cells)->id));
    // Wider and taller than the array: the cells it does not hold read 0.
    constexpr int32_t kColumns = 6, kRows = 7;
    // Filled with a value no cell has, so an entry the read passes over stays at -100 instead of
    // looking like an absent cell's 0.
    std::vector<double> table(kColumns * kRows, -100.0);
    ASSERT_TRUE(Holder::ReadRealCells(holder.Array(slot::xx), kColumns, kRows, table.data()));
    // The table is laid out column after column, kRows entries each: column 2, row 5 is entry 2 *
    // 7 + 5 = 19.
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
            EXPECT_EQ(table[size_t(column * kRows + row)], Holder::CellIn(holder.Array(slot::xx), column, row))
                << column << ", " << row;
    EXPECT_EQ(table[size_t(0 * kRows + 3)], 7.5);
    EXPECT_EQ(table[size_t(2 * kRows + 5)], 9.0);
    // No array at all counts as a grid of absent cells: the read succeeds and gives zeros.
    EXPECT_TRUE(Holder::ReadRealCells(nullptr, 2, 2, table.data()));
    EXPECT_EQ(table[0], 0.0);

    // The text lies in the last cell of the 4 by 3 grid, so the read has to examine the whole grid
    // to refuse it. It refuses even though "5" could be converted to a number.
    const Holder withText(double(GroupWith({{1, 1, Written::Real, 1.0, nullptr}, {3, 2, Written::Text, 0, "5"}})->id));
    EXPECT_FALSE(Holder::ReadRealCells(withText.Array(slot::xx), 4, 3, table.data()));
}

}  // namespace
