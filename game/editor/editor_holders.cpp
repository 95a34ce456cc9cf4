/*
 * Resolves layer and group holders from the editors' globals and ids, and reads, fills and sorts
 * the cell arrays they hold. CurrentLayer and CurrentGroup yield ids; a Holder turns an id into an
 * instance once and then works on its variables directly, with the array's first index as the
 * column and the second as the row. SortCells and Column serve the header's EachTrueCell and
 * FillCells. Two static buffers outlive the calls: the sorting table, which the next SortCells
 * overwrites, and the group number texts, which only grow.
 */
#include "game/editor/editor_holders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/counted_array.h"
#include "core/instance_id_map.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace editor_holders {

double CurrentLayer(GameCode& code)
{
    return LayerOf(code, Global_Real(global_slot::editor_currentlayer));
}

// The calling instance must hold the `layer` array. The group number is an index into that layer's
// own `group` array, so the same number means another holder in another layer.
double CurrentGroup(GameCode& code)
{
    return GroupOf(CurrentLayer(code), Global_Real(global_slot::editor_currentgroup));
}

// The instance is not looked up again later, so a Holder is for use on the spot and must not be
// kept past the instance's end.
Holder::Holder(double id) : m_instance(Instance_FindById(Real_TruncateToInt32(id))) {}

double Holder::Real(int32_t slot) const { return m_instance ? Self_Real(m_instance, slot) : 0.0; }

void Holder::Set(int32_t slot, double value) const
{
    if (m_instance) Cell_Set(Self_Cell(m_instance, slot), value);
}

double Holder::Cell(int32_t slot, double column, double row) const
{
    // The range is tested before the truncation, because a column of -0.5 would otherwise become 0
    // and read a real cell.
    if (!m_instance || !Addressable(column, row)) return 0.0;
    return CellIn(Array(slot), Real_TruncateToInt32(column), Real_TruncateToInt32(row));
}

double Holder::CellIn(const CountedArray* cells, int32_t column, int32_t row)
{
    // As CountedArray_Find finds it: the array's rows are the grid's columns.
    if (cells == nullptr || column < 0 || column >= cells->rowCount) return 0.0;
    // Columns have lengths of their own: where column 2 holds 5 cells, its row 5 reads 0 even if
    // column 3 is longer.
    const CountedArrayRow& cellsOfColumn = cells->rows[column];
    if (row < 0 || row >= cellsOfColumn.length) return 0.0;
    const ScriptValue& element = cellsOfColumn.values[row];
    return element.Is(ValueKind::Real) ? element.real : Cell_Real(element);
}

void Holder::SetCell(int32_t slot, double column, double row, double value) const
{
    if (m_instance && Addressable(column, row)) Cell_SetElement(Self_Cell(m_instance, slot), Element2(column, row), value);
}

// Expects an array that is not null and no more columns than it has, which EachTrueCell sees to
// before calling.
Holder::CellSorting Holder::SortCells(const CountedArray* cells, int32_t columns, int32_t rows)
{
    CellSorting sorting;
    int32_t held = 0;
    // The tallest column, cut to `rows`, sets the table's height: lengths 3 and 7 with rows 5 give
    // 5.
    for (int32_t column = 0; column < columns; ++column) held = std::max(held, std::min(rows, cells->rows[column].length));
    constexpr int64_t kMostSorted = int64_t(1) << 20;
    // Above 1,048,576 cells no table is made: 2000 rows by 600 columns leave `sorted` null, and
    // the walk reads the cells of rows 0 to 1999 itself.
    if (int64_t(held) * columns > kMostSorted) {
        sorting.endRow = held;
        return sorting;
    }
    // Kept from call to call so that a warm frame allocates nothing.
    static std::vector<uint8_t> table;
    table.assign(size_t(held) * size_t(columns), kCellFalse);
    // Starting at held with endRow 0 makes the range empty when no cell is found. Cells in rows 4
    // and 9 narrow it to firstRow 4 and endRow 10.
    sorting.firstRow = held;
    for (int32_t column = 0; column < columns; ++column) {
        const ScriptValue* values = cells->rows[column].values;
        const int32_t length = std::min(rows, cells->rows[column].length);
        for (int32_t row = 0; row < length; ++row) {
            const ScriptValue& cell = values[row];
            // A cell that is no real is only marked here, so that its conversion happens in the
            // walk, in the order of the visits.
            const uint8_t sorted = !cell.Is(ValueKind::Real) ? kCellNotReal : Real_IsTrue(cell.real) ? kCellTrue : kCellFalse;
            if (sorted == kCellFalse) continue;
            table[size_t(row) * size_t(columns) + size_t(column)] = sorted;
            sorting.firstRow = std::min(sorting.firstRow, row);
            sorting.endRow = std::max(sorting.endRow, row + 1);
        }
    }
    sorting.sorted = table.data();
    return sorting;
}

// The caller provides room for columns * rows doubles. Cells lie column by column, unlike
// SortCells' table: with 4 rows, cell [2, 1] is at 2 * 4 + 1 = 9. A null array fills the table
// with 0 and answers true.
bool Holder::ReadRealCells(const CountedArray* cells, int32_t columns, int32_t rows, double* table)
{
    for (int32_t column = 0; column < columns; ++column) {
        const bool held = cells != nullptr && column < cells->rowCount;
        const int32_t length = held ? std::min(rows, cells->rows[column].length) : 0;
        const ScriptValue* values = held ? cells->rows[column].values : nullptr;
        for (int32_t row = 0; row < rows; ++row) {
            double value = 0.0;
            if (row < length) {
                if (!values[row].Is(ValueKind::Real)) return false;
                value = values[row].real;
            }
            table[size_t(column) * size_t(rows) + size_t(row)] = value;
        }
    }
    return true;
}

// A bound of 2.5 gives 3 (counters 0, 1 and 2), a bound of 0 or less gives 0, and the largest
// answer is 32000.
int32_t Holder::WholeCount(double bound)
{
    int32_t count = 0;
    while (count <= int32_t(kMaxCellIndex) && Real_Less(double(count), bound)) ++count;
    return count;
}

const CountedArray* Holder::Array(int32_t slot) const
{
    if (!m_instance) return nullptr;
    const ScriptValue& array = Self_Cell(m_instance, slot);
    return array.Is(ValueKind::Array) ? array.arr : nullptr;
}

ScriptValue* Holder::Column(int32_t slot, int32_t column, int32_t rows) const
{
    if (!m_instance || rows <= 0) return nullptr;
    // Asking for the last cell for writing grows the column in one go; stepping back rows - 1
    // cells then reaches row 0, as a column's cells lie side by side.
    ScriptValue* last = ScriptValue_ElementForWrite(Self_Cell(m_instance, slot), ArrayIndex_Pack(column, rows - 1));
    return last - (rows - 1);
}

bool EditorActive(double editor)
{
    const HeldValue active = Target_Get(editor, instance_slot::active);
    // The unset test comes first, so a missing flag is not read as a truth value.
    return !active.value.Is(ValueKind::Unset) && active.True();
}

std::string PairName(const char* prefix, double k, double g, const char* suffix)
{
    // Laid out in one text made at its full length: a loader builds hundreds of these names for
    // every file it reads.
    char first[kNumberTextCapacity], second[kNumberTextCapacity];
    const size_t firstLength = Number_FormatReal(k, first), secondLength = Number_FormatReal(g, second);
    const size_t prefixLength = std::strlen(prefix), suffixLength = std::strlen(suffix);
    // Filling the text with commas puts the separator in place already; the copies step over it.
    // "color 0,13" takes 6 + 1 + 1 + 2 = 10 characters.
    std::string name(prefixLength + firstLength + 1 + secondLength + suffixLength, ',');
    char* out = name.data();
    std::memcpy(out, prefix, prefixLength);
    std::memcpy(out += prefixLength, first, firstLength);
    std::memcpy(out += firstLength + 1, second, secondLength);
    std::memcpy(out + secondLength, suffix, suffixLength);
    return name;
}

const ScriptValue& GroupNumberText(double g, HeldValue& scratch)
{
    static std::vector<HeldValue> texts;
    // Written as a negated range so that a NaN, which fails both comparisons, also goes to
    // `scratch`.
    if (!(g >= 0.0 && g <= 1024.0) || g != std::floor(g)) {
        scratch = HeldValue();
        ScriptValue_SetString(scratch.value, Game_NumberText(g).c_str());
        return scratch.value;
    }
    // Fills the list up to g, so a first call with 5 makes the texts 0 to 5. Growing can move the
    // list, so a returned reference is to be used before the next call.
    while (double(texts.size()) <= g) {
        texts.emplace_back();
        ScriptValue_SetString(texts.back().value, Game_NumberText(double(texts.size() - 1)).c_str());
    }
    return texts[size_t(g)].value;
}

bool Pressed(GameCode& code, int32_t key) { return code.Call(game_function::keyboard_check_pressed, key).True(); }

// True for as long as the button is down, whereas Pressed answers only in the step the key goes
// down.
bool Held(GameCode& code, int32_t button) { return code.Call(game_function::mouse_check_button, button).True(); }

}  // namespace editor_holders
