#include "library/csv_grid.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/value_string.h"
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
    bool fieldStart = true;
    for (const char* p = line; *p != '\0'; ++p) {
        const char c = *p;
        if (quoted) {
            if (c == '"') {
                if (p[1] == ',' || p[1] == '\0') {
                    quoted = false;
                } else {
                    field[used++] = '"';
                    if (p[1] == '"')
                        ++p;  // the pair stands for one quote
                }
            } else {
                field[used++] = c;
            }
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == ',') {
            field[used] = '\0';
            CSV_SetGridCell(grid, column++, row, field);
            used = 0;
            fieldStart = true;
        } else {
            field[used++] = c;
            fieldStart = false;
        }
    }
    field[used] = '\0';
    CSV_SetGridCell(grid, column, row, field);
    MemFree(field);
}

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
