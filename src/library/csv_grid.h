#pragma once
// Filling a grid from CSV lines (load_csv): every field becomes a string cell, no number
// conversion. The lines come from Text_SplitLines and the field count from CSV_CountFields
// (core/text_routines.h).
#include <cstdint>

class CDS_Grid;

// Cell (column, row) becomes a string holding a copy of text; nothing for a null grid or text or
// a cell outside the grid.
void CSV_SetGridCell(CDS_Grid* grid, int32_t column, int32_t row, const char* text);

// Line i fills row i, field j going to column j. A double quote at the start of a field opens a
// quoted field, in which commas are text and a doubled quote stands for one quote; the field ends
// at a quote followed by a comma or the end of the line. An empty line (a null entry) leaves its
// row as it is. False for null lines or a grid index that is not live.
bool CSV_FillGridRows(char** lines, int32_t count, int32_t gridIndex);
