#pragma once
// load_csv: a comma-separated text file read into a new grid of strings (no number conversion),
// one row per line (CR, LF or CR LF ends one) and as many columns as the first line has fields
// (CSV_CountFields, core/text_routines.h). A first pass over the text sizes the grid and counts the
// cells the lines fill; a grid far larger than that (a wide first line over many empty ones) is
// refused before it is allocated.
//
// Quoting along one line: a double quote opens a quoted part when it is the first character of the
// line or follows a comma, and closes it when it is followed by a comma or the end of the line;
// inside a quoted part commas are text. Opening and closing quotes are dropped. Every other double
// quote of the line is dropped and kept by turns (the first dropped, the next kept, ...), so two
// in a row give one.
#include <cstdint>

class CDS_Grid;

// Cell (column, row) becomes a string holding a copy of text; nothing for a null grid or text or
// a cell outside the grid.
void CSV_SetGridCell(CDS_Grid* grid, int32_t column, int32_t row, const char* text);

// Line i fills row i, field j going to column j; fields beyond the grid's width are dropped. An
// empty line (a null entry) leaves its row as it is. False for null lines or a grid index that is
// not live.
bool CSV_FillGridRows(char** lines, int32_t count, int32_t gridIndex);

// Reads the file (the save area's copy first, then the game's) into a new grid. Line ends are CR,
// LF or CR LF; a last line without a line end is a row too. An empty first line counts as one
// empty field. The index of the new grid, or -1 for a missing, refused or empty file, and for a
// file whose grid would have more than 65,536 cells plus 16 per byte of the file (a line printed).
int32_t CSV_LoadToGrid(const char* name);

void Csv_RegisterBuiltins();
