/*
 * Answers read-only questions about a grid by handing a small visitor object to the grid's own
 * walk over a rectangle or a disk. Each query first has the grid turn its raw coordinates into a
 * region or disk, then walks it, then reads the answer from the visitor's state. A visitor returns
 * false to go on and true to stop, which only the value search does. Since answers are read after
 * the walk, the walk must work on the caller's visitor, not on a copy.
 */
#include "library/ds_grid_queries.h"

#include "core/argument_getters.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "library/ds_grid.h"
#include "library/ds_value.h"

namespace {

bool IsString(const ScriptValue& v) { return v.kindWord == ValueKind::String; }

// With argument checks on, any string beside a non-string counts; in release mode only a string
// met after a non-string best.
bool MixedKinds(const ScriptValue& best, const ScriptValue& cell)
{
    if (g_RunnerOptions.argumentChecks)
        return IsString(best) != IsString(cell);
    return !IsString(best) && IsString(cell);
}

// Tracks the extreme of a walk: sign 1 the largest, -1 the smallest.
struct Extreme {
    int sign;
    // Points at the cell itself, so the grid must not change between the walk and Deliver. Null
    // means no cell has been visited yet.
    const ScriptValue* best = nullptr;
    bool mixed = false;

    bool operator()(int32_t, int32_t, const ScriptValue& cell)
    {
        if (best == nullptr) {
            best = &cell;
            return false;
        }
        // Must come before best can move: the test needs the previous best beside this cell. Once
        // set, the flag stays set for the rest of the walk.
        mixed |= MixedKinds(*best, cell);
        // The sign turns one comparison into both searches: with best 3 and cell 7 the comparison
        // is negative, so sign 1 takes the 7 and sign -1 keeps the 3. A tie gives 0 and keeps the
        // earlier cell.
        if (DS_Compare(*best, cell) * sign < 0)
            best = &cell;
        return false;
    }

    void Deliver(ScriptValue& result, const char* warning) const
    {
        if (best == nullptr)
            return;
        if (mixed)
            ReleaseConsole.Output("%s", warning);
        result.Assign(*best);
    }
};

constexpr const char* kMaxWarning = "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
constexpr const char* kMinWarning = "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n";
constexpr const char* kDiskMinWarning =
    "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n";

// Sum and number of the cells that are plain reals (kind word exactly 0: no bools, no marks).
struct PlainReals {
    double sum = 0.0;
    int64_t count = 0;

    bool operator()(int32_t, int32_t, const ScriptValue& cell)
    {
        if (cell.kindWord == ValueKind::Real) {
            sum += cell.real;
            ++count;
        }
        return false;
    }
    // With no plain real counted the mean is 0, which avoids dividing 0 by 0.
    double Mean() const { return count == 0 ? 0.0 : sum / static_cast<double>(count); }
};

struct FirstEqual {
    // Held by reference, so the caller's value must outlive the walk.
    const ScriptValue& value;
    GridFind found;

    bool operator()(int32_t x, int32_t y, const ScriptValue& cell)
    {
        if (DS_Compare(cell, value) != 0)
            return false;
        found = {true, x, y};
        return true;
    }
};

}  // namespace

double DsGrid_GetSum(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double sum = 0.0;
    grid.WalkRegion(grid.Region(x1, y1, x2, y2), [&](int32_t, int32_t, const ScriptValue& cell) {
        // The cell is passed as a one-element argument list, hence index 0. Cells 2, "4" and 6 sum
        // to 12 here, while the mean of the same cells skips the text and gives 8 / 2 = 4.
        sum += Arg_GetReal(&cell, 0);
        return false;
    });
    return sum;
}

double DsGrid_GetMean(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PlainReals reals;
    grid.WalkRegion(grid.Region(x1, y1, x2, y2), reals);
    return reals.Mean();
}

double DsGrid_GetDiskSum(const CDS_Grid& grid, double xm, double ym, double r)
{
    PlainReals reals;
    grid.WalkDisk(grid.Disk(xm, ym, r), reals);
    return reals.sum;
}

double DsGrid_GetDiskMean(const CDS_Grid& grid, double xm, double ym, double r)
{
    PlainReals reals;
    grid.WalkDisk(grid.Disk(xm, ym, r), reals);
    return reals.Mean();
}

void DsGrid_GetMax(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ScriptValue& result)
{
    Extreme largest{1};
    grid.WalkRegion(grid.Region(x1, y1, x2, y2), largest);
    largest.Deliver(result, kMaxWarning);
}

void DsGrid_GetMin(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ScriptValue& result)
{
    Extreme smallest{-1};
    grid.WalkRegion(grid.Region(x1, y1, x2, y2), smallest);
    smallest.Deliver(result, kMinWarning);
}

void DsGrid_GetDiskMax(const CDS_Grid& grid, double xm, double ym, double r, ScriptValue& result)
{
    Extreme largest{1};
    grid.WalkDisk(grid.Disk(xm, ym, r), largest);
    largest.Deliver(result, kMaxWarning);
}

void DsGrid_GetDiskMin(const CDS_Grid& grid, double xm, double ym, double r, ScriptValue& result)
{
    Extreme smallest{-1};
    grid.WalkDisk(grid.Disk(xm, ym, r), smallest);
    smallest.Deliver(result, kDiskMinWarning);
}

GridFind DsGrid_FindValue(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const ScriptValue& value)
{
    // The empty braces give the not-found answer, false with -1, -1, which stands unless a cell
    // matches.
    FirstEqual first{value, {}};
    grid.WalkRegion(grid.Region(x1, y1, x2, y2), first);
    return first.found;
}

GridFind DsGrid_FindValueInDisk(const CDS_Grid& grid, double xm, double ym, double r, const ScriptValue& value)
{
    FirstEqual first{value, {}};
    grid.WalkDisk(grid.Disk(xm, ym, r), first);
    return first.found;
}
