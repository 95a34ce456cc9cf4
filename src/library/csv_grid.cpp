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
// over many short ones). A file's grid has at most this many cells per byte of the file, beyond a
// floor, which leaves room for rows much shorter than the first.
constexpr int64_t kCellsPerByte = 16;
constexpr int64_t kCellFloor = 65536;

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
    CDS_Grid* grid = g_DataStructures.gridPool.Get(gridIndex);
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
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    // The text ends at its first zero byte.
    const size_t length = strlen(text.data());
    if (length == 0)
        return -1;
    const int lineCount = Text_CountLineBreaks(text.data()) + 1;
    // A text ending with a line end has no line after it.
    const char last = text[length - 1];
    const int rows = (last == '\n' || last == '\r') ? lineCount - 1 : lineCount;
    char** lines = Text_SplitLines(text.data(), lineCount);
    const int32_t width = std::max(CSV_CountFields(lines[0]), 1);
    if (int64_t(width) * rows > kCellFloor + kCellsPerByte * int64_t(length)) {
        DebugConsole.Output("load_csv: %s would make a grid of %d x %d cells, more than its %zu bytes fill; not loaded\n",
                            name, width, rows, length);
        MemFree(lines);
        return -1;
    }
    const int32_t grid = DsGrid_Create(width, rows);
    CSV_FillGridRows(lines, rows, grid);
    MemFree(lines);
    return grid;
}

void Csv_RegisterBuiltins() { Code_Function_RegisterRows(kCsvRows); }
