#pragma once
// What the level editors share: reaching a layer holder through an editor's `layer` array and a
// group holder through the layer's `group` array, the cell arrays of a group holder indexed
// [column, row], and the names of the level file's sections ("prefix" K "," G).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/counted_array.h"

#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "graphics/kept_pixels.h"

namespace editor_holders {

// Element k of the editor's `layer` array: the layer holder's id.
inline double LayerOf(GameCode& code, double k) { return Cell_ElementReal(code.Var(instance_slot::layer), Element(k)); }
// Element g of the layer holder's `group` array: the group holder's id.
inline double GroupOf(double layer, double g) { return Target_Get(layer, instance_slot::group, Element(g)).Real(); }
inline double GroupOf(GameCode& code, double k, double g) { return GroupOf(LayerOf(code, k), g); }

// The current layer and group, as the editor controller keeps them in the globals.
double CurrentLayer(GameCode& code);
double CurrentGroup(GameCode& code);

// A holder instance found once by its id, whose variables and cell arrays [column, row] a loop
// over many cells reads and writes. A holder that is gone reads 0 and takes no writes; a cell
// its array does not hold reads 0; a cell no array can address (a column or row below 0 or
// beyond 31999) takes no write.
class Holder {
public:
    explicit Holder(double id);

    bool Exists() const { return m_instance != nullptr; }
    double Real(int32_t slot) const;
    void Set(int32_t slot, double value) const;
    double Cell(int32_t slot, double column, double row) const;
    bool CellTrue(int32_t slot, double column, double row) const { return Real_IsTrue(Cell(slot, column, row)); }
    void SetCell(int32_t slot, double column, double row, double value) const;
    // Sets every cell [column, row] of the array with column below `columns` and row below `rows`
    // (counted as the editors' loops count: a part column or row is one more) to
    // value(column, row). Each column of the array is grown once, so filling a grid costs one
    // array write per column instead of one per cell. Columns or rows beyond the arrays' reach are
    // left out.
    template <typename Value>
    void FillCells(int32_t slot, double columns, double rows, Value value) const
    {
        const int32_t wholeRows = WholeCount(rows), wholeColumns = WholeCount(columns);
        for (int32_t column = 0; column < wholeColumns; ++column) {
            ScriptValue* cells = Column(slot, column, wholeRows);
            if (cells == nullptr) return;
            for (int32_t row = 0; row < wholeRows; ++row) cells[row].SetReal(value(double(column), double(row)));
        }
    }

    // Runs visit(column, row) for every true cell of the array with column below `columns` and
    // row below `rows`, row by row from row 0 and by column within a row, as the editors' loops
    // visit them; cells the array does not hold are false. The array is looked up once; the visit
    // writes no cell of it and runs no other EachTrueCell.
    template <typename Visit>
    void EachTrueCell(int32_t slot, double columns, double rows, Visit visit) const
    {
        const CountedArray* cells = Array(slot);
        if (cells == nullptr) return;
        const int32_t wholeRows = WholeCount(rows), wholeColumns = std::min(WholeCount(columns), cells->rowCount);
        // The cells are sorted column by column first, in the order they lie in memory (a walk
        // across the columns row by row misses the cache on most cells); then the rows that hold
        // any are walked in order. A cell that holds no real is read where the loops read it.
        const CellSorting sorting = SortCells(cells, wholeColumns, wholeRows);
        for (int32_t row = sorting.firstRow; row < sorting.endRow; ++row)
            for (int32_t column = 0; column < wholeColumns; ++column) {
                const uint8_t sorted = sorting.sorted ? sorting.sorted[size_t(row) * size_t(wholeColumns) + size_t(column)]
                                                      : kCellNotReal;
                if (sorted == kCellFalse) continue;
                if (sorted == kCellNotReal) {
                    const CountedArrayRow& cellsOfColumn = cells->rows[column];
                    if (row >= cellsOfColumn.length) continue;
                    const ScriptValue& cell = cellsOfColumn.values[row];
                    if (!Real_IsTrue(cell.Is(ValueKind::Real) ? cell.real : Cell_Real(cell))) continue;
                }
                visit(double(column), double(row));
            }
    }

    // Reads cells [0, columns) x [0, rows) of an array as CellIn reads them into `table`, at column *
    // rows + row, as they lie in memory; false (the table then unfinished) when a cell it holds is
    // no real, whose reading is left to CellIn where the game's loops read it.
    static bool ReadRealCells(const CountedArray* cells, int32_t columns, int32_t rows, double* table);

    // The array of the holder's variable, looked up once for CellIn; null when there is none.
    const CountedArray* Array(int32_t slot) const;
    // A cell of such an array as Cell reads it (0 when the array does not hold it).
    static double CellIn(const CountedArray* cells, int32_t column, int32_t row);

    // The number of whole counters below `bound` a loop from 0 visits, at most the arrays' reach.
    static int32_t WholeCount(double bound);

private:
    static constexpr uint8_t kCellFalse = 0, kCellTrue = 1, kCellNotReal = 2;
    // Each cell of EachTrueCell's walk as false, true or not a real, at row * columns + column,
    // and the rows that hold any cell but a false one; without `sorted` (an array too large for the
    // table kept) every cell of those rows is read in the walk.
    struct CellSorting {
        const uint8_t* sorted = nullptr;
        int32_t firstRow = 0, endRow = 0;
    };
    static CellSorting SortCells(const CountedArray* cells, int32_t columns, int32_t rows);

    // The first of `rows` cells of the array's column, the column grown to hold them; null when
    // there is no holder or no row.
    ScriptValue* Column(int32_t slot, int32_t column, int32_t rows) const;

    CInstance* m_instance;
};

// The largest column or row index a two-dimensional array can address.
constexpr double kMaxCellIndex = 31999.0;
// True when [column, row] names a cell a two-dimensional array can hold: both 0 or more and
// within the array's reach.
inline bool Addressable(double column, double row)
{
    return column >= 0.0 && row >= 0.0 && column < kMaxCellIndex + 1.0 && row < kMaxCellIndex + 1.0;
}

// The flag `active` of another editor, read as the editor controller and the wall editor test it;
// an editor whose create event has not given it one yet counts as inactive.
bool EditorActive(double editor);

// for (counter = 0; counter < bound; counter += 1) body(counter), with the counter kept in a local
// while the loop runs and the instance variable left at the value the loop ends with.
template <typename Body>
void CountLoop(GameCode& code, int32_t counter, double bound, Body body)
{
    double value = 0.0;
    for (; Real_Less(value, bound); value += 1.0) body(value);
    code.Set(counter, value);
}

// counter := counter + 1, the step of every loop of the editors.
inline void Advance(GameCode& code, int32_t counter) { code.Set(counter, code.Real(counter) + 1.0); }

// prefix + string(k) + "," + string(g) + suffix.
std::string PairName(const char* prefix, double k, double g, const char* suffix = "");

// string(g) of a group number, made once for each whole number from 0 to 1024 so that a frame
// that draws many numbers makes no text; any other number is made in `scratch` each time.
const ScriptValue& GroupNumberText(double g, HeldValue& scratch);

// keyboard_check_pressed(key) and mouse_check_button(button) as the editors test them.
bool Pressed(GameCode& code, int32_t key);
bool Held(GameCode& code, int32_t button);

// The walls' colour of the palette in force (the global wallColor).
inline double WallColour() { return Global_Real(global_slot::first_colour + palette::wallColor); }

// Walks two lists held in the same order (before(a, b): a comes first) side by side and calls
// differ(item) for every item only one of them holds, and for both items of a place that same()
// tells apart; false as soon as differ answers false.
template <typename Item, typename Before, typename Same, typename Differ>
bool EachDifference(const std::vector<Item>& one, const std::vector<Item>& other, Before before, Same same, Differ differ)
{
    size_t a = 0, b = 0;
    while (a < one.size() || b < other.size()) {
        if (b == other.size() || (a < one.size() && before(one[a], other[b]))) {
            if (!differ(one[a++])) return false;
        } else if (a == one.size() || before(other[b], one[a])) {
            if (!differ(other[b++])) return false;
        } else {
            if (!same(one[a], other[b]) && (!differ(one[a]) || !differ(other[b]))) return false;
            ++a;
            ++b;
        }
    }
    return true;
}

// The editors' blocks of drawing whose pictures are kept from frame to frame (graphics/kept_pixels.h).
constexpr int32_t kWallsBlock = 0;
constexpr int32_t kTrianglesBlock = 1;
constexpr int32_t kRotatedTrianglesBlock = 2;
constexpr int32_t kTriangleGridBlock = 3;
constexpr int32_t kRotatedTriangleGridBlock = 4;

// Mixes a variable's value into a kept picture's key without reading it as the game does (an unset
// one is an error there, given where the game reads it); false when it holds no real.
inline bool MixRealCell(uint64_t& key, const ScriptValue& cell)
{
    if (!cell.Is(ValueKind::Real)) return false;
    key = KeptPixels_MixDouble(key, cell.real);
    return true;
}

// Key codes and mouse buttons the editors read.
namespace key {
constexpr int32_t space = 32;
constexpr int32_t pageup = 33;
constexpr int32_t pagedown = 34;
constexpr int32_t end = 35;
constexpr int32_t home = 36;
constexpr int32_t left = 37;
constexpr int32_t up = 38;
constexpr int32_t right = 39;
constexpr int32_t down = 40;
constexpr int32_t del = 46;
constexpr int32_t digit5 = 53;
constexpr int32_t multiply = 106;
constexpr int32_t subtract = 109;
constexpr int32_t f1 = 112;
constexpr int32_t f2 = 113;
constexpr int32_t f3 = 114;
constexpr int32_t f4 = 115;
constexpr int32_t f5 = 116;
constexpr int32_t f6 = 117;
constexpr int32_t f7 = 118;
constexpr int32_t f8 = 119;
constexpr int32_t f9 = 120;
constexpr int32_t f10 = 121;
}  // namespace key
constexpr int32_t mb_left = 1;
constexpr int32_t mb_right = 2;
constexpr double c_white = 16777215.0;

// The level file every editor reads and writes.
constexpr const char* kLevelFile = "room_test_group.ini";

}  // namespace editor_holders
