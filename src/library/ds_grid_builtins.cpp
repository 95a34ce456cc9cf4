// The ds_grid_* built-ins: each checks its grid index (ds_pool.h), reads coordinates, corners and
// sizes with the int32 getter and disk centres and radii with the real getter, and hands the work
// to CDS_Grid and the grid queries.
#include "library/ds_grid_builtins.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "library/ds_grid.h"
#include "library/ds_grid_queries.h"
#include "library/ds_handlers.h"
#include "library/ds_state.h"
#include "library/ds_registrars.h"
#include "library/ds_value.h"
#include "script/builtin_call.h"

namespace {

using Args = ScriptValue*;

CDS_Grid* LiveGrid(const ScriptValue* arguments) { return DS_ArgLive(DataStructures_Get().gridPool, arguments, 0); }

// Whole grid.

void ds_grid_create(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    result.SetReal(DsGrid_Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

void ds_grid_resize(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    CDS_Grid* grid = LiveGrid(args);
    if (grid == nullptr)
        return;
    const int32_t width = Arg_GetInt32(args, 1);
    const int32_t height = Arg_GetInt32(args, 2);
    if (width <= 0 || height <= 0) {
        Error_ReportRuntime("Error: Can not resize a grid with a dimension of <=0\n", true);
        return;
    }
    grid->Resize(width, height);
}

void ds_grid_width(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        result.SetReal(grid->Width());
}

void ds_grid_height(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        result.SetReal(grid->Height());
}

void ds_grid_clear(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        grid->Clear(args[1]);
}

void ds_grid_shuffle(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        grid->Shuffle();
}

void ds_grid_sort(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        grid->SortByColumn(Arg_GetInt32(args, 1), Arg_GetBool(args, 2) ? 1 : -1);
}

// Single cells: the guarded forms test the index and the coordinates and print the bounds line.

// The int32 getter with its commonest case, a real, read in place: ds_grid_get and ds_grid_set run
// in the game's inner loops.
inline int32_t CellArgument(const ScriptValue* arguments, int position)
{
    const ScriptValue& a = arguments[position];
    if (a.kindWord == ValueKind::Real)
        return DS_RealToIndex(a.real);
    return Arg_GetInt32(arguments, position);
}

// The cell named by grid, x, y, or null after the message (index) or the bounds line.
ScriptValue* GuardedCell(Args args)
{
    const int32_t index = CellArgument(args, 0);
    const int32_t x = CellArgument(args, 1);
    const int32_t y = CellArgument(args, 2);
    CDS_Grid* grid = DataStructures_Get().gridPool.Get(index);
    if (grid == nullptr) {
        DS_ReportMissingIndex();
        return nullptr;
    }
    ScriptValue* cell = grid->Cell(x, y);
    if (cell == nullptr)
        DsGrid_ReportOutOfBounds(index, x, y, grid->Width(), grid->Height());
    return cell;
}

// The common call's grid and coordinates: its needed arguments are there and the grid, x and y
// are reals. The handlers answer it without the getters; anything else, and a call the common road
// cannot finish, goes to the general path, which reads the arguments again and reports what is
// wrong.
//
// True for an in-place form's arguments (pointers to the caller's values).
template <typename Arguments>
constexpr bool kInPlaceArguments = std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Arguments>>, ScriptValue*>;
// A handler's row: the count and the kinds only; the values are read where they are used.
inline bool ThreeRealsInRow(int32_t argc, int32_t needed, const ScriptValue* args)
{
    return argc >= needed && (args[0].kindWord | args[1].kindWord | args[2].kindWord) == ValueKind::Real;
}

// The grid a real index names, or the pool's empty stand-in grid when it names none here (NaN and
// the infinities among them, which the general path reads as 0): no coordinate is inside the
// stand-in, so such a call goes to the general path with no test of its own. That is a handler's
// lookup (its arguments in a row): the grid the pool remembers is read from the copy it shares
// (ds_pool.h), with no pass to reach first and one load fewer before the grid's own, and any other
// index is looked up in the pool. An in-place form takes only the remembered grid, and hands every
// other call on to the handler, whose lookup the pool then remembers: the form so makes no call
// of its own, and saves no register for one. While no library pass lives the copy names no grid,
// and the handler's lookup begins a pass.
inline CDS_Grid* GridOfReal(const ScriptValue& index)
{
    if (static_cast<uint64_t>(index.i64) == g_SharedGridMemory.bits) [[likely]]
        return g_SharedGridMemory.grid;
    return DataStructures_Get().gridPool.GetByRealOrStandIn(index);
}

// The grid and coordinates of the common call, or false: a handler's from its row, an in-place
// form's from the values where the caller holds them, through the pool's memory only.
template <typename Arguments>
inline bool CommonCall(int32_t argc, int32_t needed, Arguments args, CDS_Grid*& grid, double& x, double& y)
{
    if constexpr (kInPlaceArguments<Arguments>) {
        if (argc < needed)
            return false;
        // The index's bits tested first and the grid read last: so ordered, GCC 12 leaves the
        // form's parameters in the registers they came in (all but one in the set's guarded
        // form), where handing a call on needs them.
        const ScriptValue& index = *args[0];
        const bool remembered = static_cast<uint64_t>(index.i64) == g_SharedGridMemory.bits;
        if (!remembered || (index.kindWord | args[1]->kindWord | args[2]->kindWord) != ValueKind::Real)
            return false;
        grid = g_SharedGridMemory.grid;
        x = args[1]->real;
        y = args[2]->real;
    } else {
        if (!ThreeRealsInRow(argc, needed, args))
            return false;
        grid = GridOfReal(args[0]);
        x = args[1].real;
        y = args[2].real;
    }
    return true;
}

// True, with the cell that reals grid, x and y name, when the call is that. The coordinates are
// truncated in 64 bits: a real that the getter reads as INT32_MIN (beyond the int32 range) or as 0
// (NaN and the infinities) is outside every grid here, and the general path then reads it as the
// getter does.
template <typename Arguments>
inline bool CommonCell(int32_t argc, int32_t needed, Arguments args, ScriptValue*& cell)
{
    CDS_Grid* grid;
    double realX, realY;
    if (!CommonCall(argc, needed, args, grid, realX, realY))
        return false;
    const int64_t x = DS_RealToWideIndexOrMin(realX);
    const int64_t y = DS_RealToWideIndexOrMin(realY);
    if (!grid->InsideWide(x, y))
        return false;
    cell = &grid->CellInsideWide(x, y);
    return true;
}

// The release forms read x + y * width whatever x says; only a NaN or infinite coordinate, read
// as 0 by the general path, must not reach the position as INT32_MIN.
template <typename Arguments>
inline bool CommonPosition(int32_t argc, int32_t needed, Arguments args, ScriptValue*& cell)
{
    CDS_Grid* grid;
    double realX, realY;
    if (!CommonCall(argc, needed, args, grid, realX, realY))
        return false;
    const int32_t x = DS_RealToIndexOrMin(realX);
    const int32_t y = DS_RealToIndexOrMin(realY);
    if (x == INT32_MIN || y == INT32_MIN)
        return false;
    cell = grid->CellAtPosition(x, y);
    return cell != nullptr;
}

// The common call's cell: by the grid's bounds (guarded) or by position x + y * width (release).
template <bool Guarded, typename Arguments>
inline bool CommonCellOf(int32_t argc, int32_t needed, Arguments args, ScriptValue*& cell)
{
    if constexpr (Guarded)
        return CommonCell(argc, needed, args, cell);
    else
        return CommonPosition(argc, needed, args, cell);
}

// act(cell) on the common call's cell, answering true; false, having done nothing, when the call
// is not that.
template <bool Guarded, typename Arguments, typename Act>
inline bool OnCommonCell(int32_t argc, int32_t needed, Arguments args, Act act)
{
    ScriptValue* cell;
    if (!CommonCellOf<Guarded>(argc, needed, args, cell))
        return false;
    act(*cell);
    return true;
}

GS_GENERAL_PATH void GridSetGeneral(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (ScriptValue* cell = GuardedCell(args))
        DS_SlotCopy(*cell, args[3]);
}

void ds_grid_set(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    if (OnCommonCell<true>(argc, 4, args, [args](ScriptValue& cell) { DS_SlotCopy(cell, args[3]); })) [[likely]]
        return;
    GridSetGeneral(result, self, other, argc, args);
}

void ds_grid_set_pre(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (ScriptValue* cell = GuardedCell(args)) {
        DS_SlotCopy(*cell, args[3]);
        DS_ReturnCopy(result, args[3]);
    }
}

void ds_grid_set_post(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (ScriptValue* cell = GuardedCell(args)) {
        DS_ReturnCopy(result, *cell);
        DS_SlotCopy(*cell, args[3]);
    }
}

GS_GENERAL_PATH void GridGetGeneral(ScriptValue& result, CInstance*, CInstance*, int32_t argc,
                                                      Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    DS_ReturnSlot(result, GuardedCell(args));
}

void ds_grid_get(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    const auto hand = [&result](const ScriptValue& cell) {
        // The caller cleared the result (it holds nothing to give back): a real is written over it.
        if (cell.kindWord == ValueKind::Real) [[likely]]
            DS_CopyBits(result, cell);
        else
            DS_ReturnCopySlow(result, cell);
    };
    if (OnCommonCell<true>(argc, 3, args, hand)) [[likely]]
        return;
    GridGetGeneral(result, self, other, argc, args);
}

// Release-mode forms: no message and no bounds line. They act on position x + y * width without
// checking x against the width, but a destroyed grid or a position outside the storage does nothing.
ScriptValue* UncheckedCell(Args args)
{
    CDS_Grid* grid = DataStructures_Get().gridPool.Get(CellArgument(args, 0));
    return grid != nullptr ? grid->CellAtPosition(CellArgument(args, 1), CellArgument(args, 2)) : nullptr;
}

GS_GENERAL_PATH void GridSetUncheckedGeneral(ScriptValue&, CInstance*, CInstance*, int32_t argc,
                                                               Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (ScriptValue* cell = UncheckedCell(args))
        DS_SlotCopy(*cell, args[3]);
}

void ds_grid_set_unchecked(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    if (OnCommonCell<false>(argc, 4, args, [args](ScriptValue& cell) { DS_SlotCopy(cell, args[3]); })) [[likely]]
        return;
    GridSetUncheckedGeneral(result, self, other, argc, args);
}

GS_GENERAL_PATH void GridGetUncheckedGeneral(ScriptValue& result, CInstance*, CInstance*, int32_t argc,
                                                       Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (ScriptValue* cell = UncheckedCell(args))
        DS_ReturnCopy(result, *cell);
}

void ds_grid_get_unchecked(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    if (OnCommonCell<false>(argc, 3, args, [&result](const ScriptValue& cell) { DS_ReturnCopy(result, cell); }))
        [[likely]]
        return;
    GridGetUncheckedGeneral(result, self, other, argc, args);
}

// The in-place forms of the get and set, guarded and release (Builtin_SetInPlaceForm): a real read
// from or written into a real cell, with a result that holds no count or pointer (the call path
// would release it first). Any other call is handed on to the handlers.
template <bool Guarded>
void GridGetInPlace(ScriptValue* result, int32_t argc, ScriptValue** args, const BuiltinFunction& row)
{
    ScriptValue* cell;
    if (result->NeedsRelease() || !CommonCellOf<Guarded>(argc, 3, args, cell)) [[unlikely]]
        return Builtin_HandOn(result, argc, args, row);
    if (cell->kindWord != ValueKind::Real) [[unlikely]]
        return Builtin_HandOn(result, argc, args, row);
    // One 16-byte move, half the moves of two halves: a cell is seldom written just before it is
    // read (the set's form writes it whole), and the caller's read of the real lies inside the
    // one store.
    std::memcpy(static_cast<void*>(result), cell, sizeof(ScriptValue));
}

template <bool Guarded>
void GridSetInPlace(ScriptValue* result, int32_t argc, ScriptValue** args, const BuiltinFunction& row)
{
    ScriptValue* cell;
    if (result->NeedsRelease() || !CommonCellOf<Guarded>(argc, 4, args, cell)) [[unlikely]]
        return Builtin_HandOn(result, argc, args, row);
    const ScriptValue& value = *args[3];
    if ((cell->kindWord | value.kindWord) != ValueKind::Real) [[unlikely]]
        return Builtin_HandOn(result, argc, args, row);
    // The value is most often just stored in halves by the caller; the cell is written whole.
    builtin_call::CopyValue(cell, &value);
    // Written last: result may be one of the arguments. It held nothing to give back (tested
    // above), and only the cell has changed since: the undefined value is written over it as it is,
    // its kind word from an immediate rather than from a constant in memory.
    const uint64_t payload = 0;
    uint64_t words = static_cast<uint64_t>(ValueKind::Undefined) << 32;
    asm("" : "+r"(words));
    std::memcpy(reinterpret_cast<uint8_t*>(result), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(result) + 8, &words, 8);
}

// The quick forms of the get and set, guarded and release (Builtin_SetQuickForm): the in-place
// forms' answers, from the values where the interpreter's loop holds them (the set leaves the
// result as the handler does); false for any other call.
template <bool Guarded>
bool GridGetQuick(ScriptValue* result, const ScriptValue& index, const ScriptValue& x, const ScriptValue& y,
                  const ScriptValue&)
{
    // Only read: the cell comes from the grid.
    ScriptValue* const args[] = {const_cast<ScriptValue*>(&index), const_cast<ScriptValue*>(&x),
                                 const_cast<ScriptValue*>(&y)};
    ScriptValue* cell;
    if (!CommonCellOf<Guarded>(3, 3, args, cell) || cell->kindWord != ValueKind::Real) [[unlikely]]
        return false;
    if (result != nullptr)
        std::memcpy(static_cast<void*>(result), cell, sizeof(ScriptValue));
    return true;
}

template <bool Guarded>
bool GridSetQuick(ScriptValue*, const ScriptValue& index, const ScriptValue& x, const ScriptValue& y,
                  const ScriptValue& value)
{
    ScriptValue* const args[] = {const_cast<ScriptValue*>(&index), const_cast<ScriptValue*>(&x),
                                 const_cast<ScriptValue*>(&y)};
    ScriptValue* cell;
    if (!CommonCellOf<Guarded>(3, 3, args, cell) || (cell->kindWord | value.kindWord) != ValueKind::Real) [[unlikely]]
        return false;
    builtin_call::CopyValue(cell, &value);
    return true;
}

// The rows from firstId on that hold a cell get or set take the in-place and quick forms of their
// handler.
void GiveCellRowsTheirForms(int32_t firstId)
{
    static constexpr struct {
        BuiltinHandler handler;
        BuiltinInPlaceForm form;
        BuiltinQuickForm quick;
    } kForms[] = {
        {ds_grid_get, GridGetInPlace<true>, GridGetQuick<true>},
        {ds_grid_set, GridSetInPlace<true>, GridSetQuick<true>},
        {ds_grid_get_unchecked, GridGetInPlace<false>, GridGetQuick<false>},
        {ds_grid_set_unchecked, GridSetInPlace<false>, GridSetQuick<false>},
    };
    for (int32_t id = firstId; id < Code_Function_Count(); ++id) {
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t argumentCount = 0;
        Code_Function_GetInfo(id, row, handler, argumentCount);
        for (const auto& entry : kForms) {
            if (handler == entry.handler) {
                Builtin_SetInPlaceForm(id, entry.handler, entry.form);
                Builtin_SetQuickForm(id, entry.handler, entry.quick);
            }
        }
    }
}

void OpCell(int32_t op, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        grid->OpCell(DS_ArgIndex(args, 0), op, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), args[3]);
}

void ds_grid_add(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { OpCell(GridOp::Add, argc, args); }
void ds_grid_multiply(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    OpCell(GridOp::Multiply, argc, args);
}

// Regions, disks and grid regions.

void OpRegion(int32_t op, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 6))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        grid->OpRegion(op, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                       args[5]);
}

void ds_grid_set_region(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { OpRegion(GridOp::Set, argc, args); }
void ds_grid_add_region(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { OpRegion(GridOp::Add, argc, args); }
void ds_grid_multiply_region(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    OpRegion(GridOp::Multiply, argc, args);
}

void OpDisk(int32_t op, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 5))
        return;
    if (CDS_Grid* grid = LiveGrid(args))
        grid->OpDisk(op, Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3), args[4]);
}

void ds_grid_set_disk(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { OpDisk(GridOp::Set, argc, args); }
void ds_grid_add_disk(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { OpDisk(GridOp::Add, argc, args); }
void ds_grid_multiply_disk(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    OpDisk(GridOp::Multiply, argc, args);
}

// grid, source grid, x1, y1, x2, y2, x, y; both grids must be live.
void OpGridRegion(int32_t op, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 8))
        return;
    CDS_Grid* grid = DataStructures_Get().gridPool.Get(DS_ArgIndex(args, 0));
    CDS_Grid* source = DataStructures_Get().gridPool.Get(DS_ArgIndex(args, 1));
    if (grid == nullptr || source == nullptr) {
        DS_ReportMissingIndex();
        return;
    }
    grid->OpGridRegion(op, *source, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                       Arg_GetInt32(args, 5), Arg_GetInt32(args, 6), Arg_GetInt32(args, 7));
}

void ds_grid_set_grid_region(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    OpGridRegion(GridOp::Set, argc, args);
}
void ds_grid_add_grid_region(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    OpGridRegion(GridOp::Add, argc, args);
}
void ds_grid_multiply_grid_region(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    OpGridRegion(GridOp::Multiply, argc, args);
}

// Queries over a rectangle: grid, x1, y1, x2, y2.
struct RegionArgs {
    int32_t x1, y1, x2, y2;
};
RegionArgs ReadRegion(Args args)
{
    return {Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4)};
}

// Queries over a disk: grid, x, y, radius.
struct DiskArgs {
    double x, y, r;
};
DiskArgs ReadDisk(Args args) { return {Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3)}; }

void ds_grid_get_sum(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 5))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const RegionArgs r = ReadRegion(args);
        result.SetReal(DsGrid_GetSum(*grid, r.x1, r.y1, r.x2, r.y2));
    }
}

void ds_grid_get_max(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 5))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const RegionArgs r = ReadRegion(args);
        DsGrid_GetMax(*grid, r.x1, r.y1, r.x2, r.y2, result);
    }
}

void ds_grid_get_min(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 5))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const RegionArgs r = ReadRegion(args);
        DsGrid_GetMin(*grid, r.x1, r.y1, r.x2, r.y2, result);
    }
}

void ds_grid_get_mean(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 5))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const RegionArgs r = ReadRegion(args);
        result.SetReal(DsGrid_GetMean(*grid, r.x1, r.y1, r.x2, r.y2));
    }
}

void ds_grid_get_disk_sum(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const DiskArgs d = ReadDisk(args);
        result.SetReal(DsGrid_GetDiskSum(*grid, d.x, d.y, d.r));
    }
}

void ds_grid_get_disk_max(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const DiskArgs d = ReadDisk(args);
        DsGrid_GetDiskMax(*grid, d.x, d.y, d.r, result);
    }
}

void ds_grid_get_disk_min(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const DiskArgs d = ReadDisk(args);
        DsGrid_GetDiskMin(*grid, d.x, d.y, d.r, result);
    }
}

void ds_grid_get_disk_mean(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 4))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const DiskArgs d = ReadDisk(args);
        result.SetReal(DsGrid_GetDiskMean(*grid, d.x, d.y, d.r));
    }
}

enum class FindAnswer { Exists, X, Y };

void Answer(ScriptValue& result, const GridFind& found, FindAnswer answer)
{
    switch (answer) {
    case FindAnswer::Exists:
        result.SetReal(found.found ? 1.0 : 0.0);
        break;
    case FindAnswer::X:
        result.SetReal(found.x);
        break;
    case FindAnswer::Y:
        result.SetReal(found.y);
        break;
    }
}

// grid, x1, y1, x2, y2, value
void FindInRegion(ScriptValue& result, int32_t argc, Args args, FindAnswer answer)
{
    if (!DS_HasArguments(argc, 6))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const RegionArgs r = ReadRegion(args);
        Answer(result, DsGrid_FindValue(*grid, r.x1, r.y1, r.x2, r.y2, args[5]), answer);
    }
}

// grid, x, y, radius, value
void FindInDisk(ScriptValue& result, int32_t argc, Args args, FindAnswer answer)
{
    if (!DS_HasArguments(argc, 5))
        return;
    if (CDS_Grid* grid = LiveGrid(args)) {
        const DiskArgs d = ReadDisk(args);
        Answer(result, DsGrid_FindValueInDisk(*grid, d.x, d.y, d.r, args[4]), answer);
    }
}

void ds_grid_value_exists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    FindInRegion(result, argc, args, FindAnswer::Exists);
}
void ds_grid_value_x(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    FindInRegion(result, argc, args, FindAnswer::X);
}
void ds_grid_value_y(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    FindInRegion(result, argc, args, FindAnswer::Y);
}
void ds_grid_value_disk_exists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    FindInDisk(result, argc, args, FindAnswer::Exists);
}
void ds_grid_value_disk_x(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    FindInDisk(result, argc, args, FindAnswer::X);
}
void ds_grid_value_disk_y(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    FindInDisk(result, argc, args, FindAnswer::Y);
}

}  // namespace

int32_t DsGrid_Create(int32_t width, int32_t height) { return DataStructures_Get().gridPool.Add(new CDS_Grid(width, height)); }

void DataStructures_RebindGridHandlers(bool guarded)
{
    Code_Function_ReplaceHandler("ds_grid_set", guarded ? ds_grid_set : ds_grid_set_unchecked,
                                 BuiltinReach::RunsNoScript);
    Code_Function_ReplaceHandler("ds_grid_get", guarded ? ds_grid_get : ds_grid_get_unchecked,
                                 BuiltinReach::RunsNoScript);
    GiveCellRowsTheirForms(0);
}

void DsGrid_RegisterBuiltins()
{
    const int32_t firstId = Code_Function_Count();
    static constexpr BuiltinRow kRows[] = {
        {"ds_grid_create", ds_grid_create, 2},
        {"ds_grid_destroy", DsBuiltin_Destroy<CDS_Grid>, 1},
        {"ds_grid_copy", DsBuiltin_Copy<CDS_Grid>, 2},
        {"ds_grid_resize", ds_grid_resize, 3},
        RunsNoScript("ds_grid_width", ds_grid_width, 1),
        RunsNoScript("ds_grid_height", ds_grid_height, 1),
        {"ds_grid_clear", ds_grid_clear, 2},
        {"ds_grid_shuffle", ds_grid_shuffle, 1},
        {"ds_grid_sort", ds_grid_sort, 3},
        {"ds_grid_write", DsBuiltin_Write<CDS_Grid>, 1},
        {"ds_grid_read", DsBuiltin_Read<CDS_Grid>, 2},

        RunsNoScript("ds_grid_set", ds_grid_set, 4),
        {"ds_grid_set_pre", ds_grid_set_pre, 4},
        {"ds_grid_set_post", ds_grid_set_post, 4},
        RunsNoScript("ds_grid_get", ds_grid_get, 3),
        {"ds_grid_add", ds_grid_add, 4},
        {"ds_grid_multiply", ds_grid_multiply, 4},

        {"ds_grid_set_region", ds_grid_set_region, 6},
        {"ds_grid_add_region", ds_grid_add_region, 6},
        {"ds_grid_multiply_region", ds_grid_multiply_region, 6},
        {"ds_grid_set_disk", ds_grid_set_disk, 5},
        {"ds_grid_add_disk", ds_grid_add_disk, 5},
        {"ds_grid_multiply_disk", ds_grid_multiply_disk, 5},
        {"ds_grid_set_grid_region", ds_grid_set_grid_region, 8},
        {"ds_grid_add_grid_region", ds_grid_add_grid_region, 8},
        {"ds_grid_multiply_grid_region", ds_grid_multiply_grid_region, 8},
        {"ds_grid_get_sum", ds_grid_get_sum, 5},
        {"ds_grid_get_max", ds_grid_get_max, 5},
        {"ds_grid_get_min", ds_grid_get_min, 5},
        {"ds_grid_get_mean", ds_grid_get_mean, 5},
        {"ds_grid_get_disk_sum", ds_grid_get_disk_sum, 4},
        {"ds_grid_get_disk_max", ds_grid_get_disk_max, 4},
        {"ds_grid_get_disk_min", ds_grid_get_disk_min, 4},
        {"ds_grid_get_disk_mean", ds_grid_get_disk_mean, 4},
        {"ds_grid_value_exists", ds_grid_value_exists, 6},
        {"ds_grid_value_x", ds_grid_value_x, 6},
        {"ds_grid_value_y", ds_grid_value_y, 6},
        {"ds_grid_value_disk_exists", ds_grid_value_disk_exists, 5},
        {"ds_grid_value_disk_x", ds_grid_value_disk_x, 5},
        {"ds_grid_value_disk_y", ds_grid_value_disk_y, 5},
    };
    Code_Function_RegisterRows(kRows);
    GiveCellRowsTheirForms(firstId);
}
