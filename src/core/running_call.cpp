/*
 * Ends the lending of arguments to a running built-in, and reports a nested run begun where none
 * is allowed.
 */
#include "core/running_call.h"

#include <cstdio>

#include "core/core_process.h"
#include "core/counted_string.h"
#include "core/current_builtin.h"
#include "core/value.h"
#include "platform/gs_assert.h"

void RunningCall_SettleLentArguments()
{
    RunningCall& call = RunningCall_Get();
    ScriptValue* const lent = call.lentArguments;
    if (lent == nullptr)
        return;
    // Cleared before show runs, so that a second settling, even one reached from inside it,
    // returns at once and no text is counted twice.
    call.lentArguments = nullptr;
    call.lentRun->show(*call.lentRun);
    for (int32_t i = 0; i < call.lentCount; ++i)
        if (lent[i].Is(ValueKind::String) && lent[i].str != nullptr)
            lent[i].str->AddRef();
}

void RunningCall_ReportNestedRunInMarkedBuiltin()
{
    std::fprintf(stderr, "%s is marked as running no script code, and a run begins inside it\n", CurrentBuiltin_Name());
    GS_ASSERT(false, "a built-in marked as running no script code began a nested run");
}
