// path_*: the path table and the points, kind and shape of its paths. Setters and editors of a
// missing path do nothing.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "draw/path_table.h"
#include "runner/builtins/resource_rows.h"

namespace {

// Turns argument 0 into a path through the path table, with null standing for a missing one.
// AnswerPath makes -1 of that null and EditPath skips the edit, while path_get_closed and
// path_append test the pointer themselves.
CMotionPath* PathArg(const ScriptValue* args) { return Path_Get(Arg_GetInt32(args, 0)); }

// A number of the path, -1 when it is missing.
template <typename Read>
void AnswerPath(ScriptValue& result, const ScriptValue* args, Read read)
{
    // By now the handler has read its other arguments into the lambda, so argument 0 is the one
    // thing left to look up here.
    const CMotionPath* path = PathArg(args);
    // The cast lets one template serve readers that return integers, floats or doubles. A script
    // cannot tell the -1 of a missing path from a coordinate that really is -1; path_exists
    // settles that.
    result.SetReal(path != nullptr ? static_cast<double>(read(*path)) : -1.0);
}

// Runs the edit on an existing path.
template <typename Edit>
void EditPath(const ScriptValue* args, Edit edit)
{
    // The edit gets a reference and so needs no null test of its own. The result value is not
    // passed in: an editing row leaves it as the caller set it up.
    if (CMotionPath* path = PathArg(args))
        edit(*path);
}

GS_BUILTIN_HANDLER(path_exists) { result.SetReal(Path_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(path_get_name) { ScriptValue_SetString(result, Path_GetName(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(path_get_length)
{
    AnswerPath(result, args, [](const CMotionPath& p) { return p.GetLength(); });
}

GS_BUILTIN_HANDLER(path_get_time)
{
    const double position = Arg_GetReal(args, 1);
    // The answer is the position's share of Time(): position 0.5 on a path whose Time() is 40
    // gives 20. The position is not limited to 0..1 here, so 2 would give 80.
    AnswerPath(result, args, [position](const CMotionPath& p) { return position * p.Time(); });
}

GS_BUILTIN_HANDLER(path_get_kind)
{
    AnswerPath(result, args, [](const CMotionPath& p) { return p.Kind(); });
}

GS_BUILTIN_HANDLER(path_get_closed)
{
    // This does not go through AnswerPath because a missing path has to answer 0, the same as an
    // open one, and not -1, which a script might take for a yes.
    const CMotionPath* path = PathArg(args);
    result.SetReal(path != nullptr && path->Closed() ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(path_get_precision)
{
    AnswerPath(result, args, [](const CMotionPath& p) { return p.Precision(); });
}

GS_BUILTIN_HANDLER(path_get_number)
{
    AnswerPath(result, args, [](const CMotionPath& p) { return p.Count(); });
}

GS_BUILTIN_HANDLER(path_get_point_x)
{
    const int32_t point = Arg_GetInt32(args, 1);
    // The point is picked by its whole number in the path's list, unlike path_get_x below, which
    // takes a fractional position.
    AnswerPath(result, args, [point](const CMotionPath& p) { return p.GetPoint(point).x; });
}

GS_BUILTIN_HANDLER(path_get_point_y)
{
    const int32_t point = Arg_GetInt32(args, 1);
    AnswerPath(result, args, [point](const CMotionPath& p) { return p.GetPoint(point).y; });
}

GS_BUILTIN_HANDLER(path_get_point_speed)
{
    const int32_t point = Arg_GetInt32(args, 1);
    AnswerPath(result, args, [point](const CMotionPath& p) { return p.GetPoint(point).speed; });
}

GS_BUILTIN_HANDLER(path_get_x)
{
    const float position = Arg_GetFloat(args, 1);
    // The position is read as a float and handed on unchanged; what happens beyond the ends of the
    // path is decided in GetX, not here.
    AnswerPath(result, args, [position](const CMotionPath& p) { return p.GetX(position); });
}

GS_BUILTIN_HANDLER(path_get_y)
{
    const float position = Arg_GetFloat(args, 1);
    AnswerPath(result, args, [position](const CMotionPath& p) { return p.GetY(position); });
}

GS_BUILTIN_HANDLER(path_get_speed)
{
    const float position = Arg_GetFloat(args, 1);
    AnswerPath(result, args, [position](const CMotionPath& p) { return p.GetSpeed(position); });
}

GS_BUILTIN_HANDLER(path_set_kind)
{
    const int32_t kind = Arg_GetInt32(args, 1);
    EditPath(args, [kind](CMotionPath& p) { p.SetKind(kind); });
}

GS_BUILTIN_HANDLER(path_set_closed)
{
    const bool closed = Arg_GetBool(args, 1);
    EditPath(args, [closed](CMotionPath& p) { p.SetClosed(closed); });
}

GS_BUILTIN_HANDLER(path_set_precision)
{
    const int32_t precision = Arg_GetInt32(args, 1);
    EditPath(args, [precision](CMotionPath& p) { p.SetPrecision(precision); });
}

GS_BUILTIN_HANDLER(path_add) { result.SetReal(Path_Add()); }

GS_BUILTIN_HANDLER(path_duplicate)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // The test comes first so that a missing path is reported and answers 0, not the -1 of the
    // getters. Path_Duplicate is then called with existing indexes only.
    if (!Path_Exists(index)) {
        Error_ReportRuntime("Trying to duplicate non-existing path.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(Path_Duplicate(index));
}

GS_BUILTIN_HANDLER(path_assign)
{
    // Both indexes go to the table unchecked, and its false return is the sole sign of failure.
    // The result is not set in either case, so a script learns of a failure from the report alone.
    if (!Path_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportRuntime("Error assigning a path.", false);
}

GS_BUILTIN_HANDLER(path_append)
{
    CMotionPath* destination = PathArg(args);
    const CMotionPath* source = Path_Get(Arg_GetInt32(args, 1));
    // The destination is tested before the source, so when both are missing a single error comes
    // out, the one about the destination. Append runs only once both pointers are known to be
    // valid.
    if (destination == nullptr)
        Error_ReportRuntime("Appending to non-existing path.", false);
    else if (source == nullptr)
        Error_ReportRuntime("Appending a non-existing path.", false);
    else
        destination->Append(*source);
}

GS_BUILTIN_HANDLER(path_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Path_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing path.", false);
        result.SetReal(0.0);
        return;
    }
    // A 0 can therefore mean two things: a missing path, reported above, or a deletion the table
    // refused, which is not reported here.
    result.SetReal(Path_Delete(index) ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(path_add_point)
{
    const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), speed = Arg_GetFloat(args, 3);
    // Capturing by reference works because EditPath runs the lambda before it returns, while x, y
    // and speed are still alive. An edit that was stored for later would have to capture copies.
    EditPath(args, [&](CMotionPath& p) { p.AddPoint(x, y, speed); });
}

GS_BUILTIN_HANDLER(path_insert_point)
{
    // The point number takes argument 1, so the coordinates and speed sit one place further on
    // than in path_add_point: arguments 2, 3 and 4.
    const int32_t point = Arg_GetInt32(args, 1);
    const float x = Arg_GetFloat(args, 2), y = Arg_GetFloat(args, 3), speed = Arg_GetFloat(args, 4);
    EditPath(args, [&](CMotionPath& p) { p.InsertPoint(point, x, y, speed); });
}

GS_BUILTIN_HANDLER(path_change_point)
{
    const int32_t point = Arg_GetInt32(args, 1);
    const float x = Arg_GetFloat(args, 2), y = Arg_GetFloat(args, 3), speed = Arg_GetFloat(args, 4);
    EditPath(args, [&](CMotionPath& p) { p.ChangePoint(point, x, y, speed); });
}

GS_BUILTIN_HANDLER(path_delete_point)
{
    const int32_t point = Arg_GetInt32(args, 1);
    EditPath(args, [point](CMotionPath& p) { p.DeletePoint(point); });
}

GS_BUILTIN_HANDLER(path_clear_points)
{
    EditPath(args, [](CMotionPath& p) { p.Clear(); });
}

GS_BUILTIN_HANDLER(path_reverse)
{
    EditPath(args, [](CMotionPath& p) { p.Reverse(); });
}

GS_BUILTIN_HANDLER(path_mirror)
{
    EditPath(args, [](CMotionPath& p) { p.Mirror(); });
}

GS_BUILTIN_HANDLER(path_flip)
{
    EditPath(args, [](CMotionPath& p) { p.Flip(); });
}

GS_BUILTIN_HANDLER(path_rotate)
{
    const float angle = Arg_GetFloat(args, 1);
    EditPath(args, [angle](CMotionPath& p) { p.Rotate(angle); });
}

GS_BUILTIN_HANDLER(path_rescale)
{
    const float xScale = Arg_GetFloat(args, 1), yScale = Arg_GetFloat(args, 2);
    // The two factors stay separate, so a path can be stretched along one axis: 2 and 1 are passed
    // for double width at the same height.
    EditPath(args, [&](CMotionPath& p) { p.Rescale(xScale, yScale); });
}

GS_BUILTIN_HANDLER(path_shift)
{
    const float dx = Arg_GetFloat(args, 1), dy = Arg_GetFloat(args, 2);
    EditPath(args, [&](CMotionPath& p) { p.Shift(dx, dy); });
}

// The last number of a row counts the arguments, the path index included: path_insert_point reads
// arguments 0 to 4 and so has 5. Keep it in step with the highest argument its handler reads.
// path_name is a second name for the path_get_name handler, and a new handler cannot be reached by
// scripts until it has a row here.
constexpr BuiltinRow kPathRows[] = {
    {"path_exists", Builtin_path_exists, 1},
    {"path_get_name", Builtin_path_get_name, 1},
    {"path_name", Builtin_path_get_name, 1},
    {"path_get_length", Builtin_path_get_length, 1},
    {"path_get_time", Builtin_path_get_time, 2},
    {"path_get_kind", Builtin_path_get_kind, 1},
    {"path_get_closed", Builtin_path_get_closed, 1},
    {"path_get_precision", Builtin_path_get_precision, 1},
    {"path_get_number", Builtin_path_get_number, 1},
    {"path_get_point_x", Builtin_path_get_point_x, 2},
    {"path_get_point_y", Builtin_path_get_point_y, 2},
    {"path_get_point_speed", Builtin_path_get_point_speed, 2},
    {"path_get_x", Builtin_path_get_x, 2},
    {"path_get_y", Builtin_path_get_y, 2},
    {"path_get_speed", Builtin_path_get_speed, 2},
    {"path_set_kind", Builtin_path_set_kind, 2},
    {"path_set_closed", Builtin_path_set_closed, 2},
    {"path_set_precision", Builtin_path_set_precision, 2},
    {"path_add", Builtin_path_add, 0},
    {"path_duplicate", Builtin_path_duplicate, 1},
    {"path_assign", Builtin_path_assign, 2},
    {"path_append", Builtin_path_append, 2},
    {"path_delete", Builtin_path_delete, 1},
    {"path_add_point", Builtin_path_add_point, 4},
    {"path_insert_point", Builtin_path_insert_point, 5},
    {"path_change_point", Builtin_path_change_point, 5},
    {"path_delete_point", Builtin_path_delete_point, 2},
    {"path_clear_points", Builtin_path_clear_points, 1},
    {"path_reverse", Builtin_path_reverse, 1},
    {"path_mirror", Builtin_path_mirror, 1},
    {"path_flip", Builtin_path_flip, 1},
    {"path_rotate", Builtin_path_rotate, 2},
    {"path_rescale", Builtin_path_rescale, 3},
    {"path_shift", Builtin_path_shift, 3},
};

}  // namespace

// The handlers and the table are in the unnamed namespace, so this function is the one way to them
// from outside.
void ResourcePath_RegisterBuiltins() { Code_Function_RegisterRows(kPathRows); }
