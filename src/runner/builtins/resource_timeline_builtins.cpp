// timeline_*: time lines added, deleted and edited moment by moment. Editors of a missing time
// line do nothing.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/builtins/resource_rows.h"
#include "runner/objects/timeline.h"
#include "runner/objects/timeline_table.h"

namespace {

// The answer is null when the lookup finds no time line, so a handler tests it before use, as
// those below do.
CTimeLine* TimeLineArg(const ScriptValue* args) { return TimeLine_Get(Arg_GetInt32(args, 0)); }

GS_BUILTIN_HANDLER(timeline_exists) { result.SetReal(TimeLine_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(timeline_get_name) { ScriptValue_SetString(result, TimeLine_GetName(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(timeline_add) { result.SetReal(TimeLine_Add()); }

// The existence test comes first so that a missing index is reported as an error. The answer is 0
// both then and when the deletion itself fails; only a completed deletion gives 1.
GS_BUILTIN_HANDLER(timeline_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!TimeLine_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing timeline.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(TimeLine_Delete(index) ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(timeline_clear)
{
    if (CTimeLine* timeline = TimeLineArg(args))
        timeline->Clear();
}

GS_BUILTIN_HANDLER(timeline_moment_clear)
{
    if (CTimeLine* timeline = TimeLineArg(args))
        timeline->ClearMoment(Arg_GetInt32(args, 1));
}

// A step without a moment gains one running the script; a step with one runs the script from now on.
GS_BUILTIN_HANDLER(timeline_moment_add_script)
{
    CTimeLine* timeline = TimeLineArg(args);
    if (timeline == nullptr)
        return;
    const int32_t step = Arg_GetInt32(args, 1);
    const int32_t script = Arg_GetInt32(args, 2);
    // FindMoment answers an index, so 0 is a hit and only a negative number means the step has no
    // moment. With one moment at step 10, adding for step 10 replaces its script, and adding for
    // step 20 makes a second moment.
    if (timeline->FindMoment(step) < 0)
        timeline->AddMomentScript(step, script);
    else
        timeline->SetMomentScript(step, script);
}

// Reads no arguments and changes no time line.
GS_BUILTIN_HANDLER(timeline_moment_add) { DebugConsole.Output("timeline_moment_add :: deprecated function\n"); }

GS_BUILTIN_HANDLER(timeline_size)
{
    const CTimeLine* timeline = TimeLineArg(args);
    // The -1 keeps a missing time line apart from an empty one, which gives 0.
    result.SetReal(timeline != nullptr ? timeline->GetMomentCount() : -1.0);
}

GS_BUILTIN_HANDLER(timeline_max_moment)
{
    const CTimeLine* timeline = TimeLineArg(args);
    if (timeline == nullptr) {
        result.SetReal(-1.0);
        return;
    }
    const int32_t count = timeline->GetMomentCount();
    // Takes the time of the last entry, so it is the greatest step only while the moments are kept
    // in ascending order. Steps 0, 10 and 25 give a count of 3 and the time at index 2, which is
    // 25. An empty time line gives 0, the same as one whose only moment is at step 0.
    result.SetReal(count > 0 ? timeline->GetMomentTime(count - 1) : 0.0);
}

constexpr BuiltinRow kTimeLineRows[] = {
    {"timeline_exists", Builtin_timeline_exists, 1},
    {"timeline_get_name", Builtin_timeline_get_name, 1},
    {"timeline_name", Builtin_timeline_get_name, 1},
    {"timeline_add", Builtin_timeline_add, 0},
    {"timeline_delete", Builtin_timeline_delete, 1},
    {"timeline_clear", Builtin_timeline_clear, 1},
    {"timeline_moment_clear", Builtin_timeline_moment_clear, 2},
    {"timeline_moment_add_script", Builtin_timeline_moment_add_script, 3},
    {"timeline_moment_add", Builtin_timeline_moment_add, 3},
    {"timeline_size", Builtin_timeline_size, 1},
    {"timeline_max_moment", Builtin_timeline_max_moment, 1},
};

}  // namespace

void ResourceTimeLine_RegisterBuiltins() { Code_Function_RegisterRows(kTimeLineRows); }
