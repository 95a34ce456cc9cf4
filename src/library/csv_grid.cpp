#include "library/csv_grid.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/text_routines.h"
#include "core/value_string.h"
#include "io/save_area.h"
#include "library/ds_grid.h"
#include "library/ds_state.h"

namespace {

// Splits one line into its fields, handing each to its cell of the row.
void FillRow(CDS_Grid* grid, int32_t row, const char* line)
{
    const size_t length = strlen(line);
    // A field is never longer than its line.
    char* field = static_cast<char*>(MemAlloc(length + 1));
    size_t used = 0;
    int32_t column = 0;
    bool quoted = false;
    bool keepNextStrayQuote = false;
    for (const char* p = line; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '"') {
            const bool opens = !quoted && (p == line || p[-1] == ',');
            const bool closes = quoted && (p[1] == ',' || p[1] == '\0');
            if (opens || closes) {
                quoted = opens;
            } else {
                if (keepNextStrayQuote)
                    field[used++] = '"';
                keepNextStrayQuote = !keepNextStrayQuote;
            }
        } else if (c == ',' && !quoted) {
            field[used] = '\0';
            CSV_SetGridCell(grid, column++, row, field);
            used = 0;
        } else {
            field[used++] = c;
        }
    }
    field[used] = '\0';
    CSV_SetGridCell(grid, column, row, field);
    MemFree(field);
}

// Every cell of a grid is allocated, while a file may fill only a few of them (one wide first line
// over many short or empty ones). A file's grid has at most this many cells per cell its lines
// hold, beyond a floor, which leaves room for rows a little shorter than the first. The floor
// (64 MiB of cells) lets any grid of an ordinary size load however sparse it is, such as a list
// of one value a row under a wide header.
constexpr int64_t kGridCellsPerFilledCell = 4;
constexpr int64_t kCellFloor = int64_t{1} << 22;

// Calls visit(row, line) for every line that is not empty, the line ended by a zero in place of its
// line end (a CR, an LF or a CR LF) during the call; answers the number of rows, where a text
// ending with a line end has no line after it. The text is as it was afterwards.
template <typename Visit>
int64_t ForEachLine(char* text, Visit visit)
{
    int64_t row = 0;
    char* start = text;
    for (char* p = text;; ++p) {
        const char c = *p;
        if (c != '\0' && c != '\r' && c != '\n') continue;
        if (p > start) {
            *p = '\0';
            visit(row, start);
            *p = c;
        }
        if (c == '\0') return p > start ? row + 1 : row;
        ++row;
        if (c == '\r' && p[1] == '\n') ++p;
        start = p + 1;
    }
}

bool ReadWholeFile(const char* name, std::vector<uint8_t>& bytes)
{
    if (LoadSave_SaveFileExists(name))
        return LoadSave_ReadSaveFile(name, bytes);
    if (LoadSave_BundleFileExists(name))
        return LoadSave_ReadBundleFile(name, bytes);
    return false;
}

void load_csv(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!args[0].Is(ValueKind::String)) {
        Error_ReportRuntime("load_csv - parameter should be a filename", false);
        result.SetReal(-1);
        return;
    }
    result.SetReal(CSV_LoadToGrid(ScriptValue_GetText(args[0])));
}

constexpr BuiltinRow kCsvRows[] = {
    {"load_csv", load_csv, 1, 1},
};

}  // namespace

void CSV_SetGridCell(CDS_Grid* grid, int32_t column, int32_t row, const char* text)
{
    if (grid == nullptr || text == nullptr)
        return;
    ScriptValue* cell = grid->Cell(column, row);
    if (cell != nullptr)
        ScriptValue_SetString(*cell, text);
}

bool CSV_FillGridRows(char** lines, int32_t count, int32_t gridIndex)
{
    CDS_Grid* grid = DataStructures_Get().gridPool.Get(gridIndex);
    if (lines == nullptr || grid == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (lines[i] != nullptr)
            FillRow(grid, i, lines[i]);
    }
    return true;
}

int32_t CSV_LoadToGrid(const char* name)
{
    std::vector<uint8_t> bytes;
    if (name == nullptr || !ReadWholeFile(name, bytes) || bytes.empty())
        return -1;
    bytes.push_back(0);
    // The text ends at its first zero byte.
    char* text = reinterpret_cast<char*>(bytes.data());
    if (text[0] == '\0')
        return -1;
    // The grid is as wide as the first line and as tall as the lines; a first pass finds both and
    // the cells the lines fill, so that a grid far larger than what the file fills is refused
    // before any of it is allocated.
    int64_t width = 0;
    int64_t filled = 0;
    const int64_t rows = ForEachLine(text, [&](int64_t row, const char* line) {
        const int64_t fields = CSV_CountFields(line);
        if (row == 0) width = fields;
        filled += std::min(fields, std::max<int64_t>(width, 1));
    });
    width = std::max<int64_t>(width, 1);
    if (rows > INT32_MAX || width * rows > kCellFloor + kGridCellsPerFilledCell * filled) {
        DebugConsole.Output("load_csv: %s would make a grid of %lld x %lld cells, far more than its lines fill; not loaded\n",
                            name, static_cast<long long>(width), static_cast<long long>(rows));
        return -1;
    }
    const int32_t grid = DsGrid_Create(int32_t(width), int32_t(rows));
    CDS_Grid* cells = DataStructures_Get().gridPool.Get(grid);
    ForEachLine(text, [&](int64_t row, const char* line) { FillRow(cells, int32_t(row), line); });
    return grid;
}

void Csv_RegisterBuiltins() { Code_Function_RegisterRows(kCsvRows); }
