#pragma once
// The read-only questions scripts ask of a grid over a rectangle (region rule) or a disk (disk
// rule): sums, means, extremes and where a value first occurs, walking x outer and y inner and
// comparing under the data-structure precision. Which cells count differs between them on
// purpose: sums over a rectangle convert every cell (text read as a number, undefined and arrays
// the fatal argument-type error), while means and disk sums count plain reals only.
#include <cstdint>

#include "core/value.h"

class CDS_Grid;

double DsGrid_GetSum(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double DsGrid_GetMean(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double DsGrid_GetDiskSum(const CDS_Grid& grid, double xm, double ym, double r);
double DsGrid_GetDiskMean(const CDS_Grid& grid, double xm, double ym, double r);

// result := a copy of the first largest (smallest) cell; untouched when no cell is walked. A walk
// that met strings beside other kinds prints its warning on ReleaseConsole once.
void DsGrid_GetMax(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ScriptValue& result);
void DsGrid_GetMin(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ScriptValue& result);
void DsGrid_GetDiskMax(const CDS_Grid& grid, double xm, double ym, double r, ScriptValue& result);
void DsGrid_GetDiskMin(const CDS_Grid& grid, double xm, double ym, double r, ScriptValue& result);

// Where the first cell equal to the value lies (the cell on the left of the comparison).
struct GridFind {
    bool found = false;
    int32_t x = -1;
    int32_t y = -1;
};
GridFind DsGrid_FindValue(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const ScriptValue& value);
GridFind DsGrid_FindValueInDisk(const CDS_Grid& grid, double xm, double ym, double r, const ScriptValue& value);
